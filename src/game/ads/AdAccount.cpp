// The account values from the build settings, one table row per setting: its key, its form
// and where it goes. Depends on the engine's settings only.
#include "game/ads/AdAccount.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/Settings.h"

namespace {

// Plain ASCII tests: the forms are ASCII whatever the locale says.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Capitals A to F fail, so an id written in upper case is reported as malformed.
bool IsLowerHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }
bool IsKeyChar(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// An empty text passes, since all_of over nothing is true. The callers check the exact length
// first, which rules that out.
bool AllOf(std::string_view text, bool (*test)(char)) { return std::all_of(text.begin(), text.end(), test); }

// The length test comes first so that the fixed offsets stay inside the text. The prefix has 11
// characters, so an id has 11 + 16 + 1 + 10 = 38: account digits at 11 to 26, the separator at 27,
// unit digits at 28 to 37.
bool IsDirectId(std::string_view text, char separator) {
  constexpr std::string_view kPrefix = "ca-app-pub-";
  if (text.size() != kPrefix.size() + 16 + 1 + 10 || text.substr(0, kPrefix.size()) != kPrefix) return false;
  const std::string_view account = text.substr(kPrefix.size(), 16);
  const std::string_view unit = text.substr(kPrefix.size() + 17);
  return text[kPrefix.size() + 16] == separator && AllOf(account, IsDigit) && AllOf(unit, IsDigit);
}

// Ties a setting to its check, the wording for a failed check and its destination. A row sets one
// of the two member pointers: `field` for a string of AdAccount itself, `id` for one inside its
// nested `admob`.
struct Row {
  const char* key;
  bool (*valid)(std::string_view);
  const char* form;
  std::string AdAccount::*field = nullptr;
  std::string AdmobId::*id = nullptr;
};

// These texts only feed the messages. The checks carry their own lengths and character sets, so a
// changed form has to be edited in both places.
constexpr const char* kKeyForm = "86 letters, digits and underscores";
constexpr const char* kUnitForm = "16 lower-case hexadecimal digits";
constexpr const char* kAppForm = "ca-app-pub-<16 digits>~<10 digits>";
constexpr const char* kDirectUnitForm = "ca-app-pub-<16 digits>/<10 digits>";

const Row kRows[] = {
    {"ads.mediation.sdkKey", IsMediationSdkKey, kKeyForm, &AdAccount::maxSdkKey},
    {"ads.mediation.bannerId", IsMediationAdUnit, kUnitForm, &AdAccount::lovinBanner},
    {"ads.mediation.banner2Id", IsMediationAdUnit, kUnitForm, &AdAccount::lovinBanner2},
    {"ads.mediation.mrecId", IsMediationAdUnit, kUnitForm, &AdAccount::lovinMRec},
    {"ads.mediation.interstitialId", IsMediationAdUnit, kUnitForm, &AdAccount::lovinInterstitial},
    {"ads.mediation.rewardedId", IsMediationAdUnit, kUnitForm, &AdAccount::lovinRewarded},
    {"ads.mediation.appOpenId", IsMediationAdUnit, kUnitForm, &AdAccount::lovinAppOpen},
    {"ads.direct.appId", IsDirectAppId, kAppForm, nullptr, &AdmobId::ADMOB_APP_ID},
    {"ads.direct.bannerId", IsDirectAdUnit, kDirectUnitForm, nullptr, &AdmobId::ADMOB_BANNER_AD_ID},
    {"ads.direct.interstitialId", IsDirectAdUnit, kDirectUnitForm, nullptr, &AdmobId::ADMOB_INTERTITIAL_AD_ID},
    {"ads.direct.appOpenId", IsDirectAdUnit, kDirectUnitForm, nullptr, &AdmobId::ADMOB_AppOpen_AD_ID},
    {"ads.direct.appOpenId2", IsDirectAdUnit, kDirectUnitForm, nullptr, &AdmobId::ADMOB_AppOpen_AD_ID2},
    {"ads.direct.appOpenId3", IsDirectAdUnit, kDirectUnitForm, nullptr, &AdmobId::ADMOB_AppOpen_AD_ID3},
};

}  // namespace

bool IsMediationSdkKey(std::string_view text) { return text.size() == 86 && AllOf(text, IsKeyChar); }
bool IsMediationAdUnit(std::string_view text) { return text.size() == 16 && AllOf(text, IsLowerHex); }
bool IsDirectAppId(std::string_view text) { return IsDirectId(text, '~'); }
bool IsDirectAdUnit(std::string_view text) { return IsDirectId(text, '/'); }

// Appends to `problems` without clearing it. A bad setting does not end the loop, so one call
// reports them all, in table order.
AdAccount AdAccount::Read(const engine::Settings& settings, std::vector<std::string>& problems) {
  const std::string file = settings.File().empty() ? "(no file)" : settings.File();
  AdAccount account;
  for (const Row& row : kRows) {
    std::string value = settings.GetString(row.key);
    std::string problem;
    if (value.empty())
      problem = "missing or empty";
    else if (!row.valid(value))
      problem = fmt::format("not of the form {}", row.form);
    if (!problem.empty()) {
      // The value itself stays out of the message: the key is a secret.
      problems.push_back(fmt::format("settings: {}: {}: {}", file, row.key, problem));
      // The assignments below run for bad rows too, so this is what keeps a malformed value out of
      // the account.
      value.clear();
    }
    // Both lines move from the same string, which works because a row sets just one pointer; with
    // both set, the second could receive an emptied value.
    if (row.field) account.*row.field = std::move(value);
    if (row.id) account.admob.*row.id = std::move(value);
  }
  return account;
}
