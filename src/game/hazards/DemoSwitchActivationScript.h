#pragma once
// The level's wall switch, built on the first-person kit's activatable interactable. A press
// pushes the switch, lights its lamp and plays its sound; the escape switch then loads the
// win scene, an ordinary switch hides the running mission's button points, turns the player
// towards its spawn point and half a second later spawns a copy of its object there.
//
// Required layout: the switch's parent holds the switch sound (an AudioSource) and a child
// "LightFixture" with "demoSwitchLightBulb" (a MeshRenderer) and "demoSwitchLightSource" (a
// Light); below the switch, "testSwitch" carries a ClipAnimation with the clip
// "SwitchTop|PushButton" and an Animator with the state "press". A missing piece is logged at
// set-up and reported by the scene check; the press then does what it can.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/fpkit/ActivatableInteractable.h"

class DemoSwitchActivationScript : public engine::ActivatableInteractable {
 public:
  static constexpr const char* kPushClip = "SwitchTop|PushButton";
  static constexpr const char* kPressState = "press";
  static constexpr float kPushClipSpeed = 1.5f;
  static constexpr float kTurnSeconds = 0.3f;
  static constexpr float kSpawnDelay = 0.5f;
  static constexpr const char* kPressAgainPrompt = "Press me again?";

  // Visual Settings
  std::shared_ptr<const engine::Material> lightOnMaterial;
  std::shared_ptr<const engine::Material> lightOffMaterial;
  // Spawn Settings
  engine::Ref<engine::SceneObject> objectToSpawn;  // a template to copy
  engine::Ref<engine::SceneObject> spawnPoint;
  // Escape Settings
  bool isEscapeButton = false;
  std::string winSceneName = "WinScene";

  // Internal state, found by the set-up.
  engine::Ref<engine::SceneObject> childSwitch;  // the moving part "testSwitch"
  bool buttonActionInProgress = false;           // from a press until the switch sound has ended
  engine::Ref<engine::SceneObject> demoSwitchLightBulb;
  engine::Ref<engine::SceneObject> demoSwitchLightSource;

  /// @brief The press; called through the activation event bound in the scene.
  void buttonAction();
  /// @brief Copies objectToSpawn at spawnPoint; called by name 0.5 s after a press.
  void Spawn();

  /// Creation: the kit's set-up, then the switch's own parts are looked up.
  void Setup() override;
  /// Every frame: the release check.
  void Update() override;

  /// @brief What the required layout lacks around `switchObject`, one description per piece.
  [[nodiscard]] static std::vector<std::string> MissingLayoutPieces(const engine::SceneObject& switchObject);

 private:
  void SetLamp(bool lit);
};
