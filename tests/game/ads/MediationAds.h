#pragma once
// Helpers for the tests of the mediation network's formats: the real ad manager (which writes
// down in the log when it asks for the direct interstitial or an app-open request, operations
// of another concern) on Boot's three long-lived components plus the no-ad notice, started as
// a fetch and a started notification start it, with the remote switches a test names; the
// mediation calls about one ad unit; and the engine's log lines in order.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "AdsScene.h"

namespace ads_test {

/// The real manager; the direct interstitial and the app-open requests log "asked <operation>".
class WatchingAdsManager final : public Ads_Manager {
 public:
  void ShowAdmobInterstitial() override { Asked("ShowAdmobInterstitial"); }
  void ShowAppOpenAdBeforeInter() override { Asked("ShowAppOpenAdBeforeInter"); }
  void ShowAppOpenAd2() override { Asked("ShowAppOpenAd2"); }

 private:
  void Asked(const std::string& op) { engine().log().Info("asked " + op); }
};

inline void RegisterMediationTestTypes(engine::TypeRegistry& r) {
  RegisterAdsTestTypes(r);
  r.Component<WatchingAdsManager>("WatchingAdsManager").Base<Ads_Manager>();
}

inline constexpr const char* kMediationBootText = R"({"objects": [
    {"name": "Ads", "components": [{"type": "WatchingAdsManager", "remoteSetting": {"ref": "Remote"},
                                    "NoAdLoaded": {"ref": "Notice"}}]},
    {"name": "Notice", "active": false},
    {"name": "Remote", "components": [{"type": "RemoteConfigurationSetting", "adsManager": {"ref": "Ads"}}]},
    {"name": "Analytics", "components": [{"type": "FirebaseManager"}]}]})";

struct MediationAds : AdsEngine {
  MediationAds() : AdsEngine(RegisterMediationTestTypes) {}

  /// @brief Boot, the fetch completed with `switches` on, then the manager's own settings
  /// applied by `configure`, then the started notification (the formats set up), calls cleared.
  template <class Configure>
  void Start(std::initializer_list<const char*> switches, Configure configure) {
    Attach(kMediationBootText);
    Steps(1);
    s.initializer().Succeed();
    Steps(1);
    for (const char* name : switches) s.remoteConfig().SetValue(name, true);
    CompleteFetch();
    configure(M());
    s.mediation().FireStarted();
    Steps(1);
    s.mediation().ClearCalls();
    log->Clear();
  }
  void Start(std::initializer_list<const char*> switches = {}) {
    Start(switches, [](Ads_Manager&) {});
  }

  [[nodiscard]] Ads_Manager& M() const {
    EXPECT_TRUE(Ads_Manager::instance);
    return *Ads_Manager::instance.Get();
  }
  void Reach(engine::NetworkReachability r) { engine.device().OverrideReachability(r); }
  /// @brief Turns a remote switch on or off by its key.
  void Switch(std::string_view key, bool on) {
    for (const RemoteConfigKey& k : RemoteConfigurationSetting::Keys())
      if (key == k.name && k.boolField) Remote().*k.boolField = on;
  }
  /// @brief Steps frames until `seconds` of game time have passed.
  void Seconds(float seconds) { Steps(static_cast<int>(std::lround(seconds / kFrame))); }

  /// @brief The mediation calls that name `adUnit`, in order.
  [[nodiscard]] std::vector<std::string> CallsFor(const std::string& adUnit) const {
    std::vector<std::string> out;
    for (const std::string& c : s.mediation().Calls())
      if (c.find(" " + adUnit) != std::string::npos) out.push_back(c);
    return out;
  }
  /// @brief The engine's log messages so far, in order.
  [[nodiscard]] std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& e : log->Entries()) out.push_back(e.message);
    return out;
  }
  /// @brief Delivers what the scripted network was told to fire.
  void Deliver() { Steps(1); }
};

using Format = services::MediationAdFormat;
using R = engine::NetworkReachability;

inline services::MediationErrorInfo Error(services::MediationErrorCode code) {
  services::MediationErrorInfo e;
  e.code = code;
  return e;
}

}  // namespace ads_test
