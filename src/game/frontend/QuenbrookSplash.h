#pragma once
// The connectivity check: a bar fills over `loadingWaitTime`; past 30 % the device's
// reachability is checked every frame and a no-internet panel follows it; once the bar is
// full and the device is online, "MainMenu" is loaded one second later.

#include "platform/engine/Component.h"
#include "platform/engine/FrameTask.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UI.h"

namespace Quenbrook {

class Splash final : public engine::Component {
 public:
  engine::Ref<engine::Image> loadingSlider;
  engine::Ref<engine::Text> loadingBarText;
  float loadingWaitTime = 14.f;
  /// Shown while the device is offline; holds the try-again button.
  engine::Ref<engine::SceneObject> noInternetPanel;

  void Start() override;
  void Update() override;
  /// @brief The try-again button: empties the bar and hides the panel.
  void OnClick_TryAgain();

  [[nodiscard]] float ElapsedTime() const { return elapsedTime; }
  [[nodiscard]] bool SceneCalled() const { return sceneCalled; }
  [[nodiscard]] bool InternetAvailable() const { return internetAvialable; }

 private:
  [[nodiscard]] engine::FrameTask Loading();
  void ShowProgress(float progress);

  float elapsedTime = 0.f;
  bool sceneCalled = false;
  bool internetAvialable = false;
};

}  // namespace Quenbrook
