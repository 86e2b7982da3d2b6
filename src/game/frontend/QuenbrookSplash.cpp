// The connectivity check. Progress is scaled time over the wait time, so a frozen game does
// not advance it; reachability counts any network route as online. Depends on the engine's
// UI model, device reachability, frame tasks and scene requests.
#include "game/frontend/QuenbrookSplash.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"

namespace Quenbrook {

namespace {
// Reachability is not looked at before the bar has passed this share.
constexpr float kCheckAfter = 0.3f;
}  // namespace

void Splash::Start() {
  if (loadingSlider) loadingSlider->SetFillAmount(0.f);
  if (loadingBarText) loadingBarText->text = "00%";
}

void Splash::Update() {
  elapsedTime += engine().time().deltaTime();
  const float progress = elapsedTime / loadingWaitTime;
  ShowProgress(progress);

  if (progress > kCheckAfter) {
    internetAvialable = engine().device().InternetReachability() != engine::NetworkReachability::NotReachable;
    if (noInternetPanel) noInternetPanel->SetActive(!internetAvialable);
  }
  if (internetAvialable && !sceneCalled && progress >= 1.f) {
    sceneCalled = true;
    StartTask(Loading());
  }
}

void Splash::ShowProgress(float progress) {
  if (loadingSlider) loadingSlider->SetFillAmount(progress);
  const float scaled = progress * 100.f;
  // An infinite or undefined product (a zero wait time) reads as 0.
  const int percent = std::isfinite(scaled) ? static_cast<int>(std::clamp(std::trunc(scaled), 0.f, 100.f)) : 0;
  if (loadingBarText) loadingBarText->text = fmt::format("{:02}%", percent);
}

void Splash::OnClick_TryAgain() {
  if (loadingSlider) loadingSlider->SetFillAmount(0.f);
  if (loadingBarText) loadingBarText->text = "00%";
  elapsedTime = 0.f;
  if (noInternetPanel) noInternetPanel->SetActive(false);
}

engine::FrameTask Splash::Loading() {
  co_await engine::WaitForSeconds{1.f};
  engine().scenes().LoadScene("MainMenu");
}

}  // namespace Quenbrook
