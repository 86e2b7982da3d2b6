// The simulated direct network's banner view: calls into the service log.
#include "platform/services/simulated/SimulatedDirectBannerView.h"

#include <fmt/format.h>

namespace services {

SimulatedDirectBannerView::SimulatedDirectBannerView(std::weak_ptr<const ServiceChannel> channel, int number)
    : channel_(std::move(channel)), label_("banner#" + std::to_string(number)) {}

void SimulatedDirectBannerView::Called(std::string_view call) const {
  if (destroyed_) return;
  if (auto c = channel_.lock()) c->Called(fmt::format("{} {}", label_, call));
}

void SimulatedDirectBannerView::LoadAd(const DirectAdRequest&) { Called("LoadAd"); }
void SimulatedDirectBannerView::Show() { Called("Show"); }
void SimulatedDirectBannerView::Hide() { Called("Hide"); }
void SimulatedDirectBannerView::SetPosition(DirectAdPosition position) {
  Called(fmt::format("SetPosition {}", DirectAdPositionName(position)));
}
void SimulatedDirectBannerView::Destroy() {
  Called("Destroy");
  destroyed_ = true;
}

}  // namespace services
