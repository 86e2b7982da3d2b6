// The direct network's scripted ad objects (banner view, interstitial and app-open ads): call
// lines into their network's record, events delivered through the main loop while the object
// lives and is not destroyed.
#include <fmt/format.h>

#include "platform/services/ServiceText.h"
#include "platform/services/scripted/ScriptedDirectBannerView.h"
#include "platform/services/scripted/ScriptedDirectFullScreenAd.h"

namespace services {

namespace {
// Delivers `fire` on the main loop while the object is alive and not destroyed.
template <class Ad>
void DeliverFor(const std::weak_ptr<ScriptedCore>& core, std::shared_ptr<Ad> self, std::string line,
                std::function<void(Ad&)> fire) {
  // The core is locked only to queue the event; once it is gone the lock fails and the event is
  // dropped.
  auto c = core.lock();
  if (!c) return;
  // The ad is captured weakly, so a queued event does not keep it alive after its owners let go.
  c->channel.Deliver(std::move(line), [weak = std::weak_ptr<Ad>(self), fire = std::move(fire)] {
    auto ad = weak.lock();
    // Checked when the event runs, not when it is queued: an ad destroyed between the Fire call
    // and the main loop's turn stays silent, although its line has already gone to the channel.
    if (ad && !ad->Destroyed()) fire(*ad);
  });
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Banner view

ScriptedDirectBannerView::ScriptedDirectBannerView(std::weak_ptr<ScriptedCore> core, int number, std::string adUnit,
                                                   DirectAdSize size, DirectAdPosition position)
    : core_(std::move(core)),
      label_("banner#" + std::to_string(number)),
      adUnit_(std::move(adUnit)),
      size_(size),
      position_(position) {}

void ScriptedDirectBannerView::Record(std::string_view call) {
  // Locked anew on each call, so a view that outlives its network still updates its own state but
  // writes nothing.
  if (auto c = core_.lock()) c->Record(fmt::format("{} {}", label_, call));
}

// The request's content is not recorded, and no result follows by itself: the test answers with
// FireLoaded or FireLoadFailed. Loads() counts the calls made before Destroy.
void ScriptedDirectBannerView::LoadAd(const DirectAdRequest&) {
  if (destroyed_) return;
  Record("LoadAd");
  ++loads_;
}

void ScriptedDirectBannerView::Show() {
  if (destroyed_) return;
  Record("Show");
  visible_ = true;
}

void ScriptedDirectBannerView::Hide() {
  if (destroyed_) return;
  Record("Hide");
  visible_ = false;
}

void ScriptedDirectBannerView::SetPosition(DirectAdPosition position) {
  if (destroyed_) return;
  Record(fmt::format("SetPosition {}", DirectAdPositionName(position)));
  position_ = position;
}

// A second call returns at once, so a view writes at most one Destroy line. Setting the flag also
// silences events already queued, since DeliverFor tests it at delivery.
void ScriptedDirectBannerView::Destroy() {
  if (destroyed_) return;
  Record("Destroy");
  destroyed_ = true;
  visible_ = false;
}

// shared_from_this needs the view to be owned by a shared_ptr, as CreateBannerView makes it; on a
// view built any other way it throws std::bad_weak_ptr.
void ScriptedDirectBannerView::Deliver(std::string_view name, std::function<void(ScriptedDirectBannerView&)> fire) {
  DeliverFor<ScriptedDirectBannerView>(core_, shared_from_this(), fmt::format("{} {}", label_, name), std::move(fire));
}

void ScriptedDirectBannerView::FireLoaded() {
  Deliver("loaded", [](ScriptedDirectBannerView& v) { v.loaded.Fire(); });
}
void ScriptedDirectBannerView::FireLoadFailed(DirectLoadAdError error) {
  // The error is described now for the line and copied into the lambda for the handlers, which run
  // later.
  Deliver("loadFailed " + Describe(error), [error](ScriptedDirectBannerView& v) { v.loadFailed.Fire(error); });
}
void ScriptedDirectBannerView::FireImpression() {
  Deliver("impressionRecorded", [](ScriptedDirectBannerView& v) { v.impressionRecorded.Fire(); });
}
void ScriptedDirectBannerView::FireClicked() {
  Deliver("clicked", [](ScriptedDirectBannerView& v) { v.clicked.Fire(); });
}
void ScriptedDirectBannerView::FireOpened() {
  Deliver("fullScreenContentOpened", [](ScriptedDirectBannerView& v) { v.fullScreenContentOpened.Fire(); });
}
void ScriptedDirectBannerView::FireClosed() {
  Deliver("fullScreenContentClosed", [](ScriptedDirectBannerView& v) { v.fullScreenContentClosed.Fire(); });
}
void ScriptedDirectBannerView::FirePaid(DirectAdValue value) {
  Deliver("paid " + Describe(value), [value](ScriptedDirectBannerView& v) { v.paid.Fire(value); });
}

// ---------------------------------------------------------------------------------------
// Interstitial and app-open ads

ScriptedDirectFullScreenAd::ScriptedDirectFullScreenAd(std::weak_ptr<ScriptedCore> core, DirectAdFormat format,
                                                       int number, std::string adUnit)
    : core_(std::move(core)),
      format_(format),
      label_((format == DirectAdFormat::Interstitial ? "interstitial#" : "appOpen#") + std::to_string(number)),
      adUnit_(std::move(adUnit)) {}

// Const because CanShowAd, a const query, also writes to the record; the line goes into the core,
// so no member of the ad changes.
void ScriptedDirectFullScreenAd::Record(std::string_view call) const {
  if (auto c = core_.lock()) c->Record(fmt::format("{} {}", label_, call));
}

bool ScriptedDirectFullScreenAd::CanShowAd() const {
  const bool can = canShow_ && !destroyed_;
  // The answer is part of the line, as in "interstitial#2 CanShowAd -> false" after a show. Unlike
  // Show and Destroy, the query is still written down once the ad is destroyed.
  Record(fmt::format("CanShowAd -> {}", can));
  return can;
}

// canShow_ is not consulted, so a caller that shows twice without asking leaves two lines and
// Shows() == 2. No event follows by itself; the test fires opened, closed or failed.
void ScriptedDirectFullScreenAd::Show() {
  if (destroyed_) return;
  Record("Show");
  ++shows_;
  canShow_ = false;
}

// canShow_ is left as it is, because CanShowAd also tests destroyed_: a later SetCanShow(true)
// cannot bring the ad back.
void ScriptedDirectFullScreenAd::Destroy() {
  if (destroyed_) return;
  Record("Destroy");
  destroyed_ = true;
}

void ScriptedDirectFullScreenAd::Deliver(std::string_view name,
                                         std::function<void(ScriptedDirectFullScreenAd&)> fire) {
  DeliverFor<ScriptedDirectFullScreenAd>(core_, shared_from_this(), fmt::format("{} {}", label_, name),
                                         std::move(fire));
}

void ScriptedDirectFullScreenAd::FireOpened() {
  Deliver("fullScreenContentOpened", [](ScriptedDirectFullScreenAd& a) { a.fullScreenContentOpened.Fire(); });
}
// Delivers the event and nothing more: closing does not destroy the ad, so further events still
// reach it until the game calls Destroy.
void ScriptedDirectFullScreenAd::FireClosed() {
  Deliver("fullScreenContentClosed", [](ScriptedDirectFullScreenAd& a) { a.fullScreenContentClosed.Fire(); });
}
void ScriptedDirectFullScreenAd::FireImpression() {
  Deliver("impressionRecorded", [](ScriptedDirectFullScreenAd& a) { a.impressionRecorded.Fire(); });
}
void ScriptedDirectFullScreenAd::FireClicked() {
  Deliver("clicked", [](ScriptedDirectFullScreenAd& a) { a.clicked.Fire(); });
}
// Does not give the show back: after Show the ad stays used up whether it opened or failed, unless
// the test calls SetCanShow(true).
void ScriptedDirectFullScreenAd::FireShowFailed(DirectAdError error) {
  Deliver("fullScreenContentFailed " + Describe(error),
          [error](ScriptedDirectFullScreenAd& a) { a.fullScreenContentFailed.Fire(error); });
}
void ScriptedDirectFullScreenAd::FirePaid(DirectAdValue value) {
  Deliver("paid " + Describe(value), [value](ScriptedDirectFullScreenAd& a) { a.paid.Fire(value); });
}

}  // namespace services
