#pragma once
// Helpers for the placement tests: the real ad manager started against the scripted networks
// (see MediationAds.h), screens built from scene-file text, and what the manager was asked for
// (the mediation interstitial's show call, the direct interstitial's request).

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "../ads/MediationAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace placement_test {

using ads_test::Format;
using ads_test::R;

struct PlacementAds : ads_test::MediationAds {
  /// @brief Adds a root object `name` holding `components` (scene-file text of the
  /// components array), inactive, and returns it.
  engine::SceneObject& Screen(const std::string& components, const std::string& name = "Screen") {
    Attach(R"({"objects": [{"name": ")" + name + R"(", "active": false, "components": )" + components + "}]}");
    engine::SceneObject* found = nullptr;
    for (engine::SceneObject* root : engine.RootObjects())
      if (root->Name() == name) found = root;  // the last one: the one just added
    EXPECT_NE(found, nullptr);
    return *found;
  }

  /// @brief Both full-screen formats of the mediation network ready to show.
  void FullScreenReady() {
    s.mediation().SetReady(Format::Interstitial, M().LovinInterstitial, true);
    s.mediation().SetReady(Format::Rewarded, M().LovinRewarded, true);
  }

  /// @brief Mediation interstitial shows asked of the network, and direct interstitials asked
  /// of the manager.
  [[nodiscard]] int MediationInterstitials() const {
    return s.mediation().CallCount("ShowInterstitial " + M().LovinInterstitial);
  }
  [[nodiscard]] int DirectInterstitials() const { return log->Count("asked ShowAdmobInterstitial"); }
  /// @brief Rewarded videos put on screen.
  [[nodiscard]] int RewardedShows() const { return s.mediation().CallCount("ShowRewardedAd " + M().LovinRewarded); }

  /// @brief The rewarded video on screen reports the reward, then closes (or only closes).
  void FinishVideo(bool earned) {
    if (earned) s.mediation().FireRewardReceived(M().LovinRewarded, {"coins", 2});
    s.mediation().FireHidden(Format::Rewarded, M().LovinRewarded);
    Deliver();
  }
};

}  // namespace placement_test
