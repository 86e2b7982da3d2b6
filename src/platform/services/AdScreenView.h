#pragma once
// The ad screen's drawing, as engine UI the renderer draws like any other and tests read:
// two canvases that survive scene loads, above every canvas of the game. The banners' canvas
// holds one labelled rectangle per banner; the full-screen canvas on top holds a dim panel
// over the whole screen, "Test ad" with the network and format, a countdown and the close
// control. It only draws and reports the close control's click; AdScreen decides.

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/UI.h"
#include "platform/services/AdScreenTypes.h"

namespace services {

class AdScreenView {
 public:
  /// Above the game's canvases; the full-screen ad above the banners.
  static constexpr int kBannerSortOrder = std::numeric_limits<int>::max() - 1;
  static constexpr int kFullScreenSortOrder = std::numeric_limits<int>::max();

  /// @brief `onClose` runs when the close control is clicked (by a pointer or by code).
  AdScreenView(engine::Engine& engine, std::function<void()> onClose);
  /// @brief Takes its objects off the screen; they are removed in the next destruction phase.
  ~AdScreenView();
  AdScreenView(const AdScreenView&) = delete;
  AdScreenView& operator=(const AdScreenView&) = delete;

  // --- Full-screen ad ---
  /// @brief Shows the full-screen canvas for `presentation`, close control hidden.
  void OpenFullScreen(const FullScreenPresentation& presentation);
  void SetCountdown(const std::string& text);
  /// @brief Shows the close control with `label` ("Close", "Skip").
  void ShowCloseControl(const std::string& label);
  void CloseFullScreen();
  /// @brief The close control while it is shown, else null.
  [[nodiscard]] engine::Button* CloseControl() const;
  /// @brief The full-screen canvas's root while an ad is shown, else null.
  [[nodiscard]] engine::SceneObject* FullScreenRoot() const;

  // --- Banners ---
  /// @brief Places banner `id` (made on first use) at `spot` with `size`, shown or hidden.
  void DrawBanner(const std::string& id, BannerSpot spot, BannerSize size, bool shown);
  /// @brief The banner's rectangle object, shown or not; null when never drawn.
  [[nodiscard]] engine::Image* Banner(const std::string& id) const;

 private:
  void BuildFullScreen();
  engine::SceneObject& BannerCanvas();

  engine::Engine& engine_;
  std::function<void()> onClose_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);  // the close listener outlives nothing
  engine::Ref<engine::SceneObject> fullRoot_;
  engine::Ref<engine::Text> what_;
  engine::Ref<engine::Text> countdown_;
  engine::Ref<engine::Button> close_;
  engine::Ref<engine::Text> closeLabel_;
  engine::Ref<engine::SceneObject> bannerRoot_;
  std::map<std::string, engine::Ref<engine::Image>> banners_;
};

}  // namespace services
