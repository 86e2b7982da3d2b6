// Registration of the ad placements, the rewarded-video requests, the reward overlay and the
// gameplay ad break. Links found by type at creation (`mediation`) and the ad break's own
// state are not scene fields. The coin-doubling grant is not an operation by name: coins are
// doubled only through a watched rewarded video.
#include "game/placements/PlacementTypes.h"

#include "game/placements/BannerAdz.h"
#include "game/placements/InapLoop.h"
#include "game/placements/RewardedLoadingAds.h"
#include "game/placements/RewardedVideoAdz.h"
#include "game/placements/ShowBannerAds.h"
#include "game/placements/ShowInterstitialAdsScipt.h"
#include "game/placements/ShowMediumBanner.h"
#include "game/placements/ShowMediumBannerAds.h"
#include "game/placements/ShowMediumRectangle.h"
#include "game/placements/Show_Admob_InterstitialAd.h"
#include "platform/engine/TypeRegistry.h"

// Binds each component's scene name to its class, with the fields a scene may set and the
// operations that can be called by name. The string and the member pointer are separate arguments,
// so renaming a C++ member need not change the name used by scenes.
void RegisterPlacementTypes(engine::TypeRegistry& registry) {
  // Both `ins` pointers are static and outlive the components they point at; clearing them on
  // reset keeps a later run from finding an old object through them.
  registry.OnReset([] {
    RewardedVideoAdz::ins = nullptr;
    RewardedLoadingAds::ins = nullptr;
  });

  using I = ShowInterstitialAdsScipt;
  registry.Component<I>("ShowInterstitialAdsScipt")
      .Field("IsMainMenuOneAds", &I::IsMainMenuOneAds)
      .Field("IsMainMenuTwoAds", &I::IsMainMenuTwoAds)
      .Field("IsMainMenuThreeAds", &I::IsMainMenuThreeAds)
      .Field("IsMainMenuFourthAds", &I::IsMainMenuFourthAds)
      .Field("IsMainMenuFiveAds", &I::IsMainMenuFiveAds)
      .Field("IsExitAds", &I::IsExitAds)
      .Field("IsPauesAds", &I::IsPauesAds)
      .Field("IsLevelFailAds", &I::IsLevelFailAds)
      .Field("IsLevelCompleteAds", &I::IsLevelCompleteAds)
      .Field("IsGameOtherAds", &I::IsGameOtherAds)
      .Field("IsFirstGameIntroAd", &I::IsFirstGameIntroAd)
      .Field("IsSecondGameIntroAd", &I::IsSecondGameIntroAd);

  registry.Component<ShowBannerAds>("ShowBannerAds");
  // No fields: Awake finds the manager by type, so there is nothing to link in the scene.
  registry.Component<BannerAdz>("BannerAdz");
  registry.Component<ShowMediumBanner>("ShowMediumBanner");
  registry.Component<ShowMediumBannerAds>("ShowMediumBannerAds");
  registry.Component<ShowMediumRectangle>("ShowMediumRectangle");
  registry.Component<Show_Admob_InterstitialAd>("Show_Admob_InterstitialAd");

  using R = RewardedVideoAdz;
  // Operations only, as this component takes no scene data. Several names differ by just a suffix,
  // such as OnEvolutionReward and OnEvolutionReward50, so check the pair when editing a line.
  registry.Component<R>("RewardedVideoAdz")
      .Op("CustomizeReward", &R::CustomizeReward)
      .Op("PetReward", &R::PetReward)
      .Op("SpinWheelReward", &R::SpinWheelReward)
      .Op("WheelReward", &R::WheelReward)
      .Op("GetEnoughMoneyRewarded2x", &R::GetEnoughMoneyRewarded2x)
      .Op("CharacterSelectReward", &R::CharacterSelectReward)
      .Op("MoneyRewarded2k", &R::MoneyRewarded2k)
      .Op("GetEnoughMoneyRewarded", &R::GetEnoughMoneyRewarded)
      .Op("GiveReviveRewarded", &R::GiveReviveRewarded)
      .Op("OnEvolutionReward50", &R::OnEvolutionReward50)
      .Op("Reward2x", &R::Reward2x)
      .Op("OnEvolutionReward", &R::OnEvolutionReward)
      .Op("GetReviveRewarded", &R::GetReviveRewarded)
      .Op("GetMoneyRewarded", &R::GetMoneyRewarded);

  using L = RewardedLoadingAds;
  // Range belongs to the field named just before it, loadingTime; a field inserted between the two
  // would take over the limits of 1 to 30.
  registry.Component<L>("RewardedLoadingAds")
      .Field("loadingSlider", &L::loadingSlider)
      .Field("loadingText", &L::loadingText)
      .Field("loadingTime", &L::loadingTime)
      .Range(1, 30)
      .Op("setvalue", &L::setvalue)
      .Op("updatepref", &L::updatepref)
      .Op("rewardshowstart", &L::rewardshowstart)
      .Op("CloseOverlay", &L::CloseOverlay);

  // "timestop" must stay equal to the name StartBreak schedules and EndBreak cancels. InapCross
  // and Cross are the two ways out of a break: both run EndBreak and set the time scale back to 1
  // after timestop has set it to 0, so a break panel needs a control bound to one of them.
  registry.Component<InapLoop>("InapLoop")
      .Field("inappanels", &InapLoop::inappanels)
      .Field("adbreak", &InapLoop::adbreak)
      .Field("breaktime", &InapLoop::breaktime)
      .Field("time", &InapLoop::time)
      .Op("timestop", &InapLoop::timestop)
      .Op("InapCross", &InapLoop::InapCross)
      .Op("Cross", &InapLoop::Cross);
}
