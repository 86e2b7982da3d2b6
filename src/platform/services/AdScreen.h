#pragma once
// AdScreen: ads shown as on a phone, for the stand-ins of the ad networks to show every format
// on. A full-screen ad is another screen: while one is up the game is suspended (the engine's
// overlay phase; see Engine.h) and only the ad runs, on real time. One is on screen at a
// time; a show asked while one is up, or waiting, waits its turn, in the order asked, and
// the game runs at least one frame between two ads (the one in which it gets focus back).
// The engine's audio is paused while one is up and left as it was after.
// Banners and the medium rectangle are labelled rectangles at their places, drawn above the
// game and below a full-screen ad. Everything is engine UI (AdScreenView): the renderer draws
// it, the window's pointer and the autopilot press its close control, tests read it.
//
//   services::AdScreen& screen = services::AdScreenOf(engine);
//   screen.ShowFullScreen({.network = "mediation network", .format = FullScreenAdFormat::Rewarded,
//                          .countdownSeconds = 15.f, .rewarded = true},
//                         {.opened = ..., .rewardEarned = ..., .closed = [](bool watched) { ... }});
//   screen.ShowBanner(adUnit, BannerSpotOf(position), BannerSize::Banner());
//
// Main loop only, like everything the engine owns.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/FrameOverlay.h"
#include "platform/engine/UI.h"
#include "platform/services/AdScreenTypes.h"
#include "platform/services/AdScreenView.h"

namespace services {

class AdScreen final : public engine::FrameOverlay {
 public:
  explicit AdScreen(engine::Engine& engine);
  ~AdScreen() override;
  AdScreen(const AdScreen&) = delete;
  AdScreen& operator=(const AdScreen&) = delete;

  // --- Full-screen ads ---
  /// @brief Asks for an ad on screen: it appears in the overlay phase of the next frame when
  /// none is up or waiting, else after those asked before it. Seconds that are negative or
  /// not finite count as 0.
  void ShowFullScreen(FullScreenPresentation presentation, FullScreenHandlers handlers);
  [[nodiscard]] bool FullScreenUp() const { return current_.has_value(); }
  /// @brief What the ad on screen shows; null when none is up.
  [[nodiscard]] const FullScreenPresentation* Current() const;
  /// @brief Ads brought on screen so far; the one up is number ShownCount().
  [[nodiscard]] std::uint64_t ShownCount() const { return shown_; }
  /// @brief Shows asked for and not on screen yet.
  [[nodiscard]] std::size_t WaitingCount() const { return waiting_.size(); }
  /// @brief Real seconds the ad has been up (0 when none is).
  [[nodiscard]] double OnScreenSeconds() const;
  /// @brief The ad on screen has played its countdown out (a rewarded video has granted).
  [[nodiscard]] bool WatchedToEnd() const;
  /// @brief The close control while it is shown ("Close", or a rewarded video's "Skip"); a
  /// click on it closes the ad. Null while the countdown runs or no ad is up.
  [[nodiscard]] engine::Button* CloseControl() const;

  // --- Banners and the medium rectangle (by an id of the caller's: its ad unit) ---
  /// @brief Shows banner `id` at `spot` with `size` (again: moved and resized).
  void ShowBanner(const std::string& id, BannerSpot spot, BannerSize size);
  /// @brief Takes it off the screen; it keeps its place and size for the next show.
  void HideBanner(const std::string& id);
  /// @brief A new place, shown or hidden as it was; an id never shown is ignored.
  void MoveBanner(const std::string& id, BannerSpot spot);
  [[nodiscard]] bool BannerShown(const std::string& id) const;
  /// @brief (x, y, w, h) on the 1280 x 720 reference canvas, origin bottom-left, while shown.
  [[nodiscard]] std::optional<glm::vec4> BannerRect(const std::string& id) const;

  // --- FrameOverlay (called by the engine) ---
  void OverlayUpdate(float realDeltaSeconds) override;
  [[nodiscard]] bool SuspendsGame() const override { return FullScreenUp(); }

 private:
  struct Ad {
    FullScreenPresentation presentation;
    FullScreenHandlers handlers;
  };
  struct OnScreen {
    Ad ad;
    double seconds = 0.0;
    bool watched = false;
    bool closeShown = false;
  };
  struct BannerState {
    BannerSpot spot = BannerSpot::BottomCenter;
    BannerSize size;
    bool shown = false;
  };

  void BringUp(Ad ad);
  void Play(float seconds);
  void Close();
  void Draw(const std::string& id, const BannerState& banner);

  engine::Engine& engine_;
  AdScreenView view_;
  std::optional<OnScreen> current_;
  std::deque<Ad> waiting_;
  bool gameFrameOwed_ = false;  // an ad just closed: the next frame is the game's
  bool audioWasPaused_ = false;  // the game's audio pause before the ad came up
  std::uint64_t shown_ = 0;
  std::map<std::string, BannerState> banners_;
};

/// @brief The run's ad screen: the one the engine holds, else a new one installed now.
[[nodiscard]] AdScreen& AdScreenOf(engine::Engine& engine);
/// @brief The engine's ad screen when one was installed, else null (readers that must not
/// make one: the headless viewer, the autopilot).
[[nodiscard]] AdScreen* FindAdScreen(const engine::Engine& engine);

}  // namespace services
