#pragma once
// A component that asks the ad screen for test ads at set moments of the game's scaled time,
// the way the game's ad breaks do, and notes how each ended.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/services/AdScreen.h"

namespace testing_support {

struct AdMoments : engine::Component {
  /// @brief When (game seconds) and what; each shown once, in order.
  std::vector<std::pair<double, services::FullScreenPresentation>> moments;
  /// @brief Where "opened <n>", "reward <n>", "closed <n> watched|early" go (n from 0); it
  /// outlives the component, which goes with its scene.
  std::shared_ptr<std::vector<std::string>> heard = std::make_shared<std::vector<std::string>>();

  void Update() override {
    while (next_ < moments.size() && engine().time().time() >= moments[next_].first) {
      const std::string n = std::to_string(next_);
      services::AdScreenOf(engine()).ShowFullScreen(
          moments[next_].second,
          {[h = heard, n] { h->push_back("opened " + n); }, [h = heard, n] { h->push_back("reward " + n); },
           [h = heard, n](bool watched) { h->push_back("closed " + n + (watched ? " watched" : " early")); }});
      ++next_;
    }
  }

 private:
  std::size_t next_ = 0;
};

/// @brief A test ad of `format` with a `seconds` countdown (rewarded videos reward).
inline services::FullScreenPresentation TestAd(services::FullScreenAdFormat format, float seconds = 3.f) {
  return {.network = "test network",
          .format = format,
          .countdownSeconds = seconds,
          .rewarded = format == services::FullScreenAdFormat::Rewarded,
          .skipAfterSeconds = 1.f};
}

}  // namespace testing_support
