#pragma once
// AdMobMediation: a complete settings record for the direct network, kept as data only (no
// operation of the ad layer reads it). Each switch sits right before the id it turns on. The
// test units at the end are program-internal: not part of the record's stored form.

#include <string>

#include "game/ads/AdEnums.h"

struct AdMobMediation {
  bool isAdAdmobTestAds = false;
  AdmobBannerPosition AdmobBanner_1_AdsPosition = AdmobBannerPosition::TopLeft;
  AdmobBannerPosition AdmobBanner_2_AdsPosition = AdmobBannerPosition::TopRight;
  MRecAdsPosition AdmobMRecPosition = MRecAdsPosition::BottomLeft;
  bool isAdMobBannerShowing1 = false;
  std::string AdMobBannerId_1;
  bool isAdMobBannerShowing2 = false;
  std::string AdMobBannerId_2;
  bool isAdMobMRecShowing = false;
  std::string AdMobMRecId;
  bool isAdMobInterstitialShowing_1 = false;
  std::string AdMobInterstitialId_1;
  bool isAdMobInterstitialShowing_2 = false;
  std::string AdMobInterstitialId_2;
  bool isAdMobRewardedinterstitialShowing = false;
  std::string AdMobRewardedinterstitialId;
  bool isAdMobRewardedShowing = false;
  std::string AdMobRewardedid;
  bool isAdMobAppOpenShowing = false;
  std::string AdMobAppOpen;

  // The direct network's test units, one per format.
  std::string TestAppId = "ca-app-pub-0000000000000000~9999999999";
  std::string TestBannerID = "ca-app-pub-0000000000000000/9999999991";
  std::string TestMediumRectangleID = "ca-app-pub-0000000000000000/9999999992";
  std::string TestInterstitalID = "ca-app-pub-0000000000000000/9999999993";
  std::string TestRewardedInterstitialID = "ca-app-pub-0000000000000000/9999999994";
  std::string TestRewardedID = "ca-app-pub-0000000000000000/9999999995";
  std::string TestAppOpenID = "ca-app-pub-0000000000000000/9999999996";
};
