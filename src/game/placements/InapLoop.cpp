// The gameplay ad break: countdown on scaled time, labels, overlay, a random break panel, the
// freeze one second later, the break count in prefs and its analytics event, and the two close
// actions. Depends on the ad manager, the remote switches, analytics, prefs, the engine's
// seeded random numbers, delayed calls and the time scale.
#include "game/placements/InapLoop.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "game/OptionalLinks.h"
#include "game/ads/Ads_Manager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/placements/Online.h"
#include "game/remoteconfig/RemoteConfigurationSetting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"

namespace {

constexpr const char* kBreakCountKey = "AdBreaktime";
constexpr const char* kEventPrefix = "hollowvigil";
constexpr const char* kTimeStop = "timestop";

using optional_links::Show;

// The whole seconds of a countdown, truncated toward zero; the labels only ever show values
// below 60, but a huge frame (a large time scale) must not overflow the conversion.
int WholeSeconds(float seconds) {
  if (!(seconds > -1e6f)) return -1000000;
  return static_cast<int>(std::trunc(seconds));
}

}  // namespace

void InapLoop::Awake() { engine().prefs().SetInt(kBreakCountKey, 0); }

void InapLoop::OnEnable() {
  float interval = kDefaultInterval;
  if (const RemoteConfigurationSetting* remote = RemoteConfigurationSetting::instance.Get()) {
    interval = remote->inGameAD;
    // Not above 0 (NaN included): the default.
    if (!(interval > 0.f)) interval = kDefaultInterval;
  }
  SetTimer = interval;
  MissionTimer = interval;
}

void InapLoop::Update() {
  if (MissionTimer >= 0.f && !OnceActive)
    MissionTimer -= engine().time().deltaTime();
  else
    OnceActive = true;
  const float t = MissionTimer;
  if (t < kOverlaySeconds && !stop) {
    Show(adbreak, true);
    if (breaktime) breaktime->text = std::to_string(WholeSeconds(MissionTimer));
  }
  if (t < kLabelSeconds && !stop && time) time->text = "Ad in: " + std::to_string(WholeSeconds(t));
  if (t <= 0.f && OnceActive && !stop) StartBreak();
}

void InapLoop::StartBreak() {
  // Only panels that are there and would be seen when shown take part in the draw.
  std::vector<int> usable;
  for (std::size_t i = 0; i < inappanels.size(); ++i) {
    const engine::SceneObject* panel = inappanels[i].Get();
    if (panel && (!panel->Parent() || panel->Parent()->ActiveInHierarchy())) usable.push_back(static_cast<int>(i));
  }
  if (usable.empty()) {
    // No break without a panel to close it from: the game would freeze for good. The
    // countdown starts over instead.
    engine().log().Error(
        fmt::format("InapLoop on '{}': no break panel can be shown ({} listed); the ad break is skipped",
                    sceneObject().Name(), inappanels.size()));
    OnceActive = false;
    MissionTimer = SetTimer;
    Show(adbreak, false);
    return;
  }
  currentpanel = usable[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(usable.size())))];
  stop = true;
  Show(inappanels[static_cast<std::size_t>(currentpanel)], true);
  Show(adbreak, false);
  Invoke(kTimeStop, kFreezeDelay);
  engine::Prefs& prefs = engine().prefs();
  const int count = prefs.GetInt(kBreakCountKey, 0) + 1;
  prefs.SetInt(kBreakCountKey, count);
  if (FirebaseManager* analytics = FirebaseManager::instance.Get())
    analytics->LogEvent(kEventPrefix + std::to_string(count));
}

void InapLoop::timestop() { engine().time().SetTimeScale(0.f); }

void InapLoop::EndBreak() {
  OnceActive = false;
  stop = false;
  MissionTimer = SetTimer;
  // A close before the freeze has come must not leave it pending: the game would freeze
  // with no panel on screen.
  CancelInvoke(kTimeStop);
  if (currentpanel >= 0 && static_cast<std::size_t>(currentpanel) < inappanels.size())
    Show(inappanels[static_cast<std::size_t>(currentpanel)], false);
  Show(adbreak, false);
}

void InapLoop::InapCross() {
  EndBreak();
  Ads_Manager* manager = Ads_Manager::instance.Get();
  const RemoteConfigurationSetting* remote = RemoteConfigurationSetting::instance.Get();
  if (manager && placements::Online(engine()) && remote && remote->IsOtherAds) manager->ShowInterstitial();
  engine().time().SetTimeScale(1.f);
}

void InapLoop::Cross() {
  EndBreak();
  engine().time().SetTimeScale(1.f);
}
