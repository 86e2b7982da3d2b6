#pragma once
// The timed loading screen: fills its bar with the shared loading routine, then loads the
// scene at build index `scene`. The screen itself is the loading view, so no panel is shown.

#include "platform/engine/Component.h"
#include "platform/engine/FrameTask.h"
#include "platform/engine/Ref.h"
#include "platform/engine/UI.h"

class Splash final : public engine::Component {
 public:
  engine::Ref<engine::Image> FillBar;
  engine::Ref<engine::Text> percentageText;
  /// Build index of the scene loaded once the bar is full.
  int scene = 0;
  // Time to Load
  float timeToLoad = 2.f;

  void Start() override;

 private:
  [[nodiscard]] engine::FrameTask LoadingScene(int target);
};
