#pragma once
// The boot step: after a delay set in the scene, it moves on to the "Splash" scene.

#include "platform/engine/Component.h"

class FirebaseInitializeCustom final : public engine::Component {
 public:
  /// Seconds of scaled time before "Splash" is loaded; scene data, 0 when not set.
  float loadAfter = 0.f;

  void Start() override;
  /// @brief Loads "Splash"; scheduled by name from Start.
  void InitializeFirebase();
};
