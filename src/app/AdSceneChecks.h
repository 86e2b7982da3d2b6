#pragma once
// Scene checks of what the ads put on screen and what the player can do about it: the gameplay
// ad break's panels drawn above the HUD with both close controls, the manager's no-ad notice
// on the tree that survives scene loads, banners and the medium rectangle clear of the buttons
// they could cover, and coins doubled only through a watched rewarded video.
//
// Banners need facts from more than one scene: the manager that places them lives in the
// start-up scene, the screens that ask for them elsewhere, and a banner stays on screen after
// the screen that asked for it closes (nothing takes it down), so the build's scenes are read
// first and the facts handed to the check of each.

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/services/AdScreenTypes.h"

namespace app {

/// @brief One place where the run's ad manager shows a banner or the medium rectangle.
struct AdSpot {
  std::string what;    // "the banner (Ads_Manager._BannerPosition)"
  bool banner = true;  // a banner slot, else the medium rectangle
  services::BannerSpot spot = services::BannerSpot::BottomCenter;
  services::BannerSize size;
};

/// @brief What the check of one scene needs to know about the whole build.
struct AdBuildFacts {
  /// Where the long-lived manager (the first one of the build list's scenes) shows its ads.
  std::vector<AdSpot> spots;
  /// Some scene of the build asks for banners, which then stay up in every later scene.
  bool bannersShown = false;
};

/// @brief Where the first Ads_Manager of the scene (the one that survives when a run starts
/// there) shows its banners and medium rectangle; empty without one.
[[nodiscard]] std::vector<AdSpot> ManagerAdSpots(const engine::StagedScene& staged);
/// @brief Whether the scene carries a banner placement (ShowBannerAds, BannerAdz).
[[nodiscard]] bool CarriesBannerPlacement(const engine::StagedScene& staged);

/// @brief Reports, one line each ("<scene>: <object path>: <type>: <what>"): an InapLoop
/// without break panels, a break panel that is not on a canvas, that draws below a HUD element
/// of its canvas, or that lacks a pressable button bound to the loop's InapCross or Cross; the
/// scene's surviving Ads_Manager without a NoAdLoaded notice, or with one off its own object
/// tree or off any canvas; a button a banner or the medium rectangle covers, at 1280x720 and
/// 1680x720; a button bound to GetEnoughMoneyRewarded2x.
void CheckAdScreens(engine::Engine& engine, const engine::StagedScene& staged, const AdBuildFacts& build,
                    engine::ValidationReport& report);

}  // namespace app
