// The quiet service set: what a run without installed services gets. Every call does nothing,
// queries answer "no" or the caller's default, completions and notifications never come.
#include <memory>

#include "platform/services/ServiceSet.h"

namespace services {

namespace {

// Null objects behind the service interfaces, so a component can call through ServicesOf without
// first testing whether anything was installed. MakeQuietServiceSet builds them, adds a real
// ServiceLog, and hands the lot to ServiceSet, whose constructor throws when a member is missing.
// The classes keep no state of their own. Callbacks passed in are dropped, not stored, so a caller
// must not depend on one to make progress.
class QuietInitializer final : public ServicesInitializer {
 public:
  engine::Completion<ServicesInitResult> Initialize() override { return {}; }
};

class QuietRemoteConfig final : public RemoteConfigClient {
 public:
  // Neither starts a request nor fires fetchCompleted, so a subscriber hears nothing and the
  // getters keep answering with the caller's default.
  void FetchConfigs(const UserAttributes&, const AppAttributes&) override {}
  bool GetBool(const std::string&, bool def) override { return def; }
  float GetFloat(const std::string&, float def) override { return def; }
  std::string GetString(const std::string&, const std::string& def) override { return def; }
};

class QuietAnalytics final : public AnalyticsSdk {
 public:
  // The callback is discarded without being run, not even with a failure status; start-up code
  // chained to it stops here.
  void CheckAndFixDependencies(DependencyCallback) override {}
  void SetAnalyticsCollectionEnabled(bool) override {}
  void BringUpDefaultApp() override {}
  void LogEvent(const std::string&) override {}
  void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}
};

class QuietAttribution final : public AttributionReporter {
 public:
  void LogAdRevenue(const AdRevenueRecord&) override {}
};

class QuietMediation final : public MediationNetwork {
 public:
  void SetHasUserConsent(bool) override {}
  void SetSdkKey(const std::string&) override {}
  void InitializeSdk() override {}
  // Stays false even after InitializeSdk, in line with the three ready queries below: a caller
  // that tests readiness before showing never reaches the show call.
  bool IsInitialized() const override { return false; }
  void CreateBanner(const std::string&, MediationScreenPosition) override {}
  void SetBannerExtraParameter(const std::string&, const std::string&, const std::string&) override {}
  void SetBannerBackgroundColor(const std::string&, MediationColor) override {}
  void SetBannerWidth(const std::string&, float) override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner(const std::string&) override {}
  void UpdateBannerPosition(const std::string&, MediationScreenPosition) override {}
  void CreateMRec(const std::string&, MediationScreenPosition) override {}
  void ShowMRec(const std::string&) override {}
  void HideMRec(const std::string&) override {}
  void UpdateMRecPosition(const std::string&, MediationScreenPosition) override {}
  void LoadInterstitial(const std::string&) override {}
  bool IsInterstitialReady(const std::string&) override { return false; }
  void ShowInterstitial(const std::string&) override {}
  void LoadRewardedAd(const std::string&) override {}
  bool IsRewardedAdReady(const std::string&) override { return false; }
  void ShowRewardedAd(const std::string&) override {}
  void LoadAppOpenAd(const std::string&) override {}
  bool IsAppOpenAdReady(const std::string&) override { return false; }
  void ShowAppOpenAd(const std::string&) override {}
};

class QuietBannerView final : public DirectBannerView {
 public:
  void LoadAd(const DirectAdRequest&) override {}
  void Show() override {}
  void Hide() override {}
  void SetPosition(DirectAdPosition) override {}
  void Destroy() override {}
  // No ad is ever loaded into this view, so there is no response to describe; callers must handle
  // the empty optional.
  std::optional<DirectAdapterResponseInfo> ResponseInfo() const override { return std::nullopt; }
};

class QuietDirect final : public DirectNetwork {
 public:
  void Initialize(InitializeCallback) override {}
  // Hands out a real object instead of null, so the caller can load, show and destroy the view
  // without a test. Each call makes a new one, and the arguments are ignored.
  std::shared_ptr<DirectBannerView> CreateBannerView(const std::string&, DirectAdSize, DirectAdPosition) override {
    return std::make_shared<QuietBannerView>();
  }
  DirectAdSize AnchoredAdaptiveBannerSize(int width) override {
    // The width passes through unchanged and the height is fixed, so layout code still gets a
    // usable size: 320 gives an adaptive 320 by 50.
    return {DirectAdSizeKind::AnchoredAdaptive, width, 50};
  }
  void LoadInterstitial(const std::string&, const DirectAdRequest&, DirectLoadCallback) override {}
  void LoadAppOpen(const std::string&, const DirectAdRequest&, DirectLoadCallback) override {}
};

}  // namespace

std::shared_ptr<ServiceSet> MakeQuietServiceSet(engine::Engine& engine) {
  ServiceSet::Members m;
  // The stamp refers to the engine, not a copy of it, so the log must not write a line after the
  // engine is gone. No sink is added here, and without one ServiceLog::Write returns before it
  // calls the stamp.
  m.log = std::make_shared<ServiceLog>(ServiceLog::GameTimeOf(engine));
  m.initializer = std::make_unique<QuietInitializer>();
  m.remoteConfig = std::make_unique<QuietRemoteConfig>();
  m.analytics = std::make_unique<QuietAnalytics>();
  m.attribution = std::make_unique<QuietAttribution>();
  m.mediation = std::make_unique<QuietMediation>();
  m.direct = std::make_unique<QuietDirect>();
  // Members holds unique_ptr fields and cannot be copied, so it has to be moved in.
  return std::make_shared<ServiceSet>(std::move(m));
}

}  // namespace services
