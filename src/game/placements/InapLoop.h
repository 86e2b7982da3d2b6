#pragma once
// InapLoop: the gameplay ad break. A repeating countdown shows "Ad in: " and the seconds left,
// an overlay in its last five seconds, then one break panel picked at random; the game freezes
// one second later, the break is counted in prefs and reported to analytics. A close action on
// the panel ends the break, restarts the countdown and resumes time; InapCross may also ask
// for an interstitial.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UI.h"

class InapLoop final : public engine::Component {
 public:
  /// Seconds left until the next break; counts down on scaled time.
  float MissionTimer = 0.f;
  /// The interval between breaks, set at each enable.
  float SetTimer = 0.f;
  /// The countdown has been found below zero: ready to break.
  bool OnceActive = false;
  /// A break is under way (a panel is shown).
  bool stop = false;
  /// The break panels (scene data); one is shown per break.
  std::vector<engine::Ref<engine::SceneObject>> inappanels;
  /// Index in `inappanels` of the panel of the current break.
  int currentpanel = 0;
  /// The overlay of the countdown's last seconds, and its seconds label (scene data).
  engine::Ref<engine::SceneObject> adbreak;
  engine::Ref<engine::Text> breaktime;
  /// The "Ad in: " label (scene data).
  engine::Ref<engine::Text> time;

  static constexpr float kDefaultInterval = 60.f;
  static constexpr float kOverlaySeconds = 5.f;
  static constexpr float kLabelSeconds = 60.f;
  static constexpr float kFreezeDelay = 1.f;

  /// Once at creation: the break count back to 0.
  void Awake() override;
  /// Each enable: the interval from the remote configuration, the countdown restarted.
  void OnEnable() override;
  /// Each frame: counts down, updates the labels, starts a break.
  void Update() override;

  /// @brief Scheduled one second (scaled) after a break starts: freezes time.
  void timestop();
  /// @brief A close control: ends the break, may ask for an interstitial, resumes time.
  void InapCross();
  /// @brief A close control: ends the break without an ad, resumes time.
  void Cross();

 private:
  void StartBreak();
  void EndBreak();
};
