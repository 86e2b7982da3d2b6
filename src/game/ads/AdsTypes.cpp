// Registration of the ad manager. The account values (SDK key, ad unit ids, the direct
// network's ids) are build settings, not scene fields, so a scene cannot hold them.
#include "game/ads/AdsTypes.h"

#include "game/LongLived.h"
#include "game/ads/Ads_Manager.h"
#include "platform/engine/TypeRegistry.h"

namespace {

// Describes the ad manager to the type registry: a reset hook, three enumerations, the fields a
// scene may set, the operations callable by name and a check of the component. The enumerations
// supply the names for position and size values. CheckManager is handed over last as the
// validation step; its two tests are independent, so a manager that sits below another object and
// also lacks its remoteSetting gets both problems in one report. The quoted names are the outward
// side of this table: a C++ member can be renamed without touching them, while changing a quoted
// name changes what scenes must write.
void CheckManager(const Ads_Manager& m, engine::ValidationReport& report) {
  long_lived::NeedRootObject(m, report);
  // At run time the same gap shows as a single logged error from RemoteOrReport, after which
  // RemoteSwitch keeps answering false.
  if (!m.remoteSetting)
    report.Problem(m, "remoteSetting is not set: every remote switch would count as off, so no ad would show");
}

}  // namespace

void RegisterAdsTypes(engine::TypeRegistry& registry) {
  // The manager's shared fields are static, so they outlive its objects; this hook lets the
  // registry put them back to their starting values.
  registry.OnReset(Ads_Manager::ResetShared);

  using P = MediationScreenPosition;
  // The type is an alias of the mediation service's own enumeration, so a name stands for the
  // network's number with no mapping step: "BottomCenter" is 7.
  registry.Enum<MediationScreenPosition>(
      "MediationScreenPosition", {{"TopLeft", P::TopLeft}, {"TopCenter", P::TopCenter}, {"TopRight", P::TopRight},
                                  {"Centered", P::Centered}, {"CenterLeft", P::CenterLeft},
                                  {"CenterRight", P::CenterRight}, {"BottomLeft", P::BottomLeft},
                                  {"BottomCenter", P::BottomCenter}, {"BottomRight", P::BottomRight}});
  // Shares some names with the set above but not the numbers: "BottomLeft" is 4 here and 6 there.
  // DirectPositionOf translates these values for the direct network, so a new position needs a
  // case there as well as a name here.
  registry.Enum<BannerPos>("BannerPos", {{"Top", BannerPos::Top}, {"TopLeft", BannerPos::TopLeft},
                                         {"TopRight", BannerPos::TopRight}, {"Bottom", BannerPos::Bottom},
                                         {"BottomLeft", BannerPos::BottomLeft},
                                         {"BottomRight", BannerPos::BottomRight}});
  // ChooseDirectBanner turns each of these into a size of the direct network; a size added here
  // needs a case in its switch too.
  registry.Enum<BannerSize>("BannerSize", {{"Small", BannerSize::Small}, {"Smart", BannerSize::Smart},
                                           {"LeaderBoard", BannerSize::LeaderBoard},
                                           {"Adaptive", BannerSize::Adaptive}});

  // Operations are bound as member pointers, so a name with several overloads needs a cast to pick
  // one: ShowAdmobSmallBanner is cast to the form without parameters, as its bare address would be
  // ambiguous. An operation left out of this list stays callable from code but not by name.
  registry.Component<Ads_Manager>("Ads_Manager")
      .Field("remoteSetting", &Ads_Manager::remoteSetting)
      .Field("isShowBanner", &Ads_Manager::isShowBanner)
      .Field("isDoubleBannerBanner", &Ads_Manager::isDoubleBannerBanner)
      .Field("_BannerPosition", &Ads_Manager::_BannerPosition)
      .Field("_BannerPosition2", &Ads_Manager::_BannerPosition2)
      .Field("_MRecPosition", &Ads_Manager::_MRecPosition)
      .Field("NoAdLoaded", &Ads_Manager::NoAdLoaded)
      .Field("isAdmobBanner", &Ads_Manager::isAdmobBanner)
      .Field("isAdmobAppOpen", &Ads_Manager::isAdmobAppOpen)
      .Field("isAdmobInter", &Ads_Manager::isAdmobInter)
      .Field("_AdmobBannerPos", &Ads_Manager::_AdmobBannerPos)
      .Field("_AdmobBannerSize", &Ads_Manager::_AdmobBannerSize)
      .Op("InitializeAdmob", &Ads_Manager::InitializeAdmob)
      .Op("InitializeMaxlovin", &Ads_Manager::InitializeMaxlovin)
      .Op("InitializeSmallBanner", &Ads_Manager::InitializeSmallBanner)
      .Op("InitializeSmallBanner2", &Ads_Manager::InitializeSmallBanner2)
      .Op("InitializeMediumBanner", &Ads_Manager::InitializeMediumBanner)
      .Op("LoadAdmobSmallBanner", &Ads_Manager::LoadAdmobSmallBanner)
      .Op("LoadAdmobAppOpenAd", &Ads_Manager::LoadAdmobAppOpenAd)
      .Op("LoadAdmobAppOpenAd2", &Ads_Manager::LoadAdmobAppOpenAd2)
      .Op("LoadAdmobAppOpenAd3", &Ads_Manager::LoadAdmobAppOpenAd3)
      .Op("LoadAdmobInterstitial", &Ads_Manager::LoadAdmobInterstitial)
      .Op("DestroyBannerAd", &Ads_Manager::DestroyBannerAd)
      // The direct network's formats and the app-open requests (ops with a position take an
      // enumeration, which scene bindings cannot pass: code calls those).
      .Op("ShowAdmobSmallBanner", static_cast<void (Ads_Manager::*)()>(&Ads_Manager::ShowAdmobSmallBanner))
      .Op("HideAdmobSmallBanner", &Ads_Manager::HideAdmobSmallBanner)
      .Op("ShowAdmobInterstitial", &Ads_Manager::ShowAdmobInterstitial)
      .Op("DestroyInterstitialAd", &Ads_Manager::DestroyInterstitialAd)
      .Op("ShowAdmobAppOpenAd", &Ads_Manager::ShowAdmobAppOpenAd)
      .Op("ShowAdmobAppOpenAd2", &Ads_Manager::ShowAdmobAppOpenAd2)
      .Op("ShowAdmobAppOpenAd3", &Ads_Manager::ShowAdmobAppOpenAd3)
      .Op("DestroyAppOpenAd", &Ads_Manager::DestroyAppOpenAd)
      .Op("DestroyAppOpenAd2", &Ads_Manager::DestroyAppOpenAd2)
      .Op("DestroyAppOpenAd3", &Ads_Manager::DestroyAppOpenAd3)
      .Op("ShowAppOpenAd2", &Ads_Manager::ShowAppOpenAd2)
      .Op("ShowAppOpenAdBeforeInter", &Ads_Manager::ShowAppOpenAdBeforeInter)
      .Op("setTime1ForAds", &Ads_Manager::setTime1ForAds)
      .Op("setTime1ForInterAds", &Ads_Manager::setTime1ForInterAds)
      // The mediation network's formats.
      .Op("LoadSmallBanner", &Ads_Manager::LoadSmallBanner)
      .Op("ShowSmallBanner", &Ads_Manager::ShowSmallBanner)
      .Op("HideSmallBanner", &Ads_Manager::HideSmallBanner)
      .Op("ResetBannerPos", &Ads_Manager::ResetBannerPos)
      .Op("LoadSmallBanner2", &Ads_Manager::LoadSmallBanner2)
      .Op("ShowSmallBanner2", &Ads_Manager::ShowSmallBanner2)
      .Op("HideSmallBanner2", &Ads_Manager::HideSmallBanner2)
      .Op("ResetBanner2Pos", &Ads_Manager::ResetBanner2Pos)
      .Op("LoadMediumBanner", &Ads_Manager::LoadMediumBanner)
      .Op("ShowMediumBanner", &Ads_Manager::ShowMediumBanner)
      .Op("HideMediumBanner", &Ads_Manager::HideMediumBanner)
      .Op("ResetMediumBannerPos", &Ads_Manager::ResetMediumBannerPos)
      .Op("LoadInterstitial", &Ads_Manager::LoadInterstitial)
      .Op("ShowInterstitial", &Ads_Manager::ShowInterstitial)
      .Op("LoadRewardedVideo", &Ads_Manager::LoadRewardedVideo)
      .Op("LoadAppOpen", &Ads_Manager::LoadAppOpen)
      .Op("ShowAppOpen", &Ads_Manager::ShowAppOpen)
      .Op("DisanleNoAd", &Ads_Manager::DisanleNoAd)
      .Validate(CheckManager);
}
