// Scripted direct network (tests): pending start-ups and loads that the test answers, and the
// ad objects it hands out.
#include "platform/services/scripted/ScriptedDirectNetwork.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/services/ServiceText.h"

namespace services {

namespace {
// Used in the lines of answered loads, for example "interstitial loaded unit-1 -> interstitial#2".
const char* FormatName(DirectAdFormat f) { return f == DirectAdFormat::Interstitial ? "interstitial" : "appOpen"; }
}  // namespace

void ScriptedDirectNetwork::Initialize(InitializeCallback done) {
  core_->Record("Initialize");
  // Repeated calls queue up, and each waits for its own CompleteInitialize.
  pendingInit_.push_back(std::move(done));
}

DirectInitializationStatus ScriptedDirectNetwork::OwnAdapterReady() {
  DirectInitializationStatus s;
  s.adapters.push_back({kOwnAdapter, {DirectAdapterState::Ready, "Ready", 0}});
  return s;
}

bool ScriptedDirectNetwork::CompleteInitialize(DirectInitializationStatus status) {
  if (pendingInit_.empty()) return false;
  // The callback leaves the queue before its answer is posted, so PendingInitializations() drops
  // at once and no call is answered twice.
  InitializeCallback done = std::move(pendingInit_.front());
  pendingInit_.pop_front();
  return core_->channel.Deliver("initialized " + Describe(status), [done = std::move(done), status] {
    // Initialize accepts an empty callback; its answer is still logged, but nothing is called.
    if (done) done(status);
  });
}

std::shared_ptr<DirectBannerView> ScriptedDirectNetwork::CreateBannerView(const std::string& adUnit,
                                                                          DirectAdSize size,
                                                                          DirectAdPosition position) {
  // Banner views and full-screen ads draw on one counter, so a number is not reused across kinds:
  // after banner#1 the next completed interstitial is interstitial#2.
  auto view = std::make_shared<ScriptedDirectBannerView>(core_, ++nextObject_, adUnit, size, position);
  core_->Record(fmt::format("CreateBannerView {} {} {} -> {}", adUnit, DirectAdSizeText(size),
                            DirectAdPositionName(position), view->Label()));
  // The network shares ownership, so the test can still inspect a view after the game has dropped
  // it.
  banners_.push_back(view);
  return view;
}

DirectAdSize ScriptedDirectNetwork::AnchoredAdaptiveBannerSize(int width) {
  DirectAdSize size{DirectAdSizeKind::AnchoredAdaptive, width, 50};
  // The full-width constant is written as "full" instead of its number, which keeps the line
  // readable; other widths appear as given.
  core_->Record(fmt::format("AnchoredAdaptiveBannerSize {} -> {}",
                            width == DirectAdSize::kFullWidth ? std::string("full") : std::to_string(width),
                            DirectAdSizeText(size)));
  return size;
}

void ScriptedDirectNetwork::LoadInterstitial(const std::string& adUnit, const DirectAdRequest&,
                                             DirectLoadCallback done) {
  Load(DirectAdFormat::Interstitial, adUnit, std::move(done));
}

void ScriptedDirectNetwork::LoadAppOpen(const std::string& adUnit, const DirectAdRequest&, DirectLoadCallback done) {
  Load(DirectAdFormat::AppOpen, adUnit, std::move(done));
}

// Both kinds of load end here and wait in one queue in call order, with the format kept beside
// each so answers can be picked by kind.
void ScriptedDirectNetwork::Load(DirectAdFormat format, const std::string& adUnit, DirectLoadCallback done) {
  core_->Record(fmt::format("{} {}", format == DirectAdFormat::Interstitial ? "LoadInterstitial" : "LoadAppOpen",
                            adUnit));
  pendingLoads_.push_back({format, adUnit, std::move(done)});
}

std::deque<ScriptedDirectNetwork::PendingLoad>::iterator ScriptedDirectNetwork::FindLoad(DirectAdFormat format,
                                                                                      const std::string& adUnit) {
  // An empty adUnit matches any unit of the format. The search runs from the oldest: with a, b, a
  // pending, "b" finds the second load and an empty unit the first.
  return std::find_if(pendingLoads_.begin(), pendingLoads_.end(), [&](const PendingLoad& p) {
    return p.format == format && (adUnit.empty() || p.adUnit == adUnit);
  });
}

std::size_t ScriptedDirectNetwork::PendingLoads(DirectAdFormat format, const std::string& adUnit) const {
  return static_cast<std::size_t>(std::count_if(pendingLoads_.begin(), pendingLoads_.end(), [&](const PendingLoad& p) {
    // Has to stay the same test as in FindLoad, so that a count above zero means CompleteLoad or
    // FailLoad will find a load.
    return p.format == format && (adUnit.empty() || p.adUnit == adUnit);
  }));
}

std::shared_ptr<ScriptedDirectFullScreenAd> ScriptedDirectNetwork::CompleteLoad(DirectAdFormat format,
                                                                              const std::string& adUnit) {
  auto it = FindLoad(format, adUnit);
  if (it == pendingLoads_.end()) return nullptr;
  // Takes the unit from the pending load, since adUnit may be empty. The ad is created only after
  // a match, so a miss uses up no number.
  auto ad = std::make_shared<ScriptedDirectFullScreenAd>(core_, format, ++nextObject_, it->adUnit);
  // The test gets the ad back at once, while the game receives the same object only when the
  // delivery runs.
  Answer(format, adUnit, ad, std::nullopt, fmt::format("{} loaded {} -> {}", FormatName(format), it->adUnit, ad->Label()));
  return ad;
}

bool ScriptedDirectNetwork::FailLoad(DirectAdFormat format, DirectLoadAdError error, const std::string& adUnit) {
  auto it = FindLoad(format, adUnit);
  if (it == pendingLoads_.end()) return false;
  // Built before Answer, which erases the entry `it` points to, and before the error is moved
  // away.
  std::string line = fmt::format("{} loadFailed {} {}", FormatName(format), it->adUnit, Describe(error));
  return Answer(format, adUnit, nullptr, std::move(error), std::move(line));
}

bool ScriptedDirectNetwork::CompleteLoadWithNothing(DirectAdFormat format, const std::string& adUnit) {
  auto it = FindLoad(format, adUnit);
  if (it == pendingLoads_.end()) return false;
  std::string line = fmt::format("{} loaded nothing {}", FormatName(format), it->adUnit);
  return Answer(format, adUnit, nullptr, std::nullopt, std::move(line));
}

// Expects a matching load to be pending, as the callers have checked: the result of FindLoad is
// used without a test. Nothing changes the queue in between, so this search finds the same entry
// the caller saw.
bool ScriptedDirectNetwork::Answer(DirectAdFormat format, const std::string& adUnit,
                                   std::shared_ptr<ScriptedDirectFullScreenAd> ad,
                                   std::optional<DirectLoadAdError> error, std::string line) {
  auto it = FindLoad(format, adUnit);
  // Moved out first, because the erase destroys the entry that holds it.
  DirectLoadCallback done = std::move(it->done);
  pendingLoads_.erase(it);
  // The lambda shares ownership of the ad until it has run, so the ad reaches the game even if the
  // test ignores the returned pointer.
  return core_->channel.Deliver(std::move(line), [done = std::move(done), ad = std::move(ad), error] {
    if (done) done(ad, error);
  });
}

}  // namespace services
