#pragma once
// Helpers for the direct network's ad tests: Boot with the real ad manager (or a type given),
// the remote switches served by the first fetch, the direct network started with its own
// adapter ready, and the manager's "GG >> " lines in order.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "AdsScene.h"

namespace ads_test {

struct DirectAds : AdsEngine {
  using Switches = std::initializer_list<std::pair<const char*, bool>>;

  /// @brief Boot with a manager of `type`, the fetch answered with `switches`, the log cleared.
  void BootWith(Switches switches, const std::string& type = "Ads_Manager") {
    Attach(R"({"objects": [
        {"name": "Ads", "components": [{"type": ")" + type + R"(", "remoteSetting": {"ref": "Remote"}}]},
        {"name": "Remote", "components": [{"type": "RemoteConfigurationSetting", "adsManager": {"ref": "Ads"}}]}]})");
    Steps(1);
    s.initializer().Succeed();
    Steps(1);
    for (const auto& [key, on] : switches) s.remoteConfig().SetValue(key, on);
    CompleteFetch();
    log->Clear();
  }
  /// @brief BootWith, then the direct network reports its own adapter ready (both start-ups the
  /// fetch asked for), and the log and the call record are cleared.
  void StartWith(Switches switches, const std::string& type = "Ads_Manager") {
    BootWith(switches, type);
    while (s.direct().CompleteInitialize()) {
    }
    Steps(1);
    log->Clear();
    s.direct().ClearCalls();
  }

  /// @brief Answers the oldest pending load of `format` (and `adUnit`) with an ad, delivered.
  std::shared_ptr<services::ScriptedDirectFullScreenAd> LoadedAd(services::DirectAdFormat format,
                                                                 const std::string& adUnit = {}) {
    auto ad = s.direct().CompleteLoad(format, adUnit);
    Steps(1);
    return ad;
  }

  [[nodiscard]] Ads_Manager& M() const {
    EXPECT_TRUE(Ads_Manager::instance);
    return *Ads_Manager::instance.Get();
  }
  [[nodiscard]] services::ScriptedDirectNetwork& direct() const { return s.direct(); }

  /// @brief The messages logged since the last clear that begin with "GG >> ".
  [[nodiscard]] std::vector<std::string> GG() const {
    std::vector<std::string> out;
    for (const auto& e : log->Entries())
      if (e.message.rfind("GG >> ", 0) == 0) out.push_back(e.message);
    return out;
  }
  /// @brief Every message logged since the last clear, and clears.
  std::vector<std::string> TakeLog() {
    std::vector<std::string> out;
    for (const auto& e : log->Entries()) out.push_back(e.message);
    log->Clear();
    return out;
  }
};

}  // namespace ads_test
