#pragma once
// Hides or destroys its own object a set time after each enable (timed panels, one-off props).

#include "platform/engine/Component.h"

class offobject : public engine::Component {
 public:
  bool off = false;      // hide the object after `time`
  bool destory = false;  // destroy the object after `time`
  float time = 0.f;      // seconds of scaled time

  /// @brief Schedules the switch-off; runs each time the component is enabled.
  void OnEnable() override;
  /// @brief Scheduled by name: hides this object.
  void offtime();
  /// @brief Scheduled by name: destroys this object.
  void offtime1();
};
