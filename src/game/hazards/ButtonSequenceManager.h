#pragma once
// A chain of three buttons touched in turn; the third touch opens the big door.

#include <array>
#include <memory>

#include "platform/engine/Animation.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

class ButtonSequenceManager : public engine::Component {
 public:
  // Buttons, in the order in which they must be touched.
  engine::Ref<engine::SceneObject> button1;
  engine::Ref<engine::SceneObject> button2;
  engine::Ref<engine::SceneObject> button3;
  // Door
  /// Must be set; the scene check reports it when it is not.
  engine::Ref<engine::Animator> doorAnimator;
  // Audio
  engine::Ref<engine::AudioSource> triggerAudioSource;
  std::shared_ptr<const engine::AudioClip> triggerSound;
  engine::Ref<engine::AudioSource> doorAudioSource;
  std::shared_ptr<const engine::AudioClip> doorOpenSound;

  /// How many buttons the chain has.
  static constexpr int kButtonCount = 3;

  /// Touches since the chain was last enabled.
  int currentStep = 0;

  /// @brief The buttons in touch order; an unset or destroyed one reads as nullptr.
  [[nodiscard]] std::array<engine::SceneObject*, kButtonCount> Buttons() const {
    return {button1.Get(), button2.Get(), button3.Get()};
  }
  /// @brief Every button has been touched: the door has been told to open.
  [[nodiscard]] bool Complete() const { return currentStep >= kButtonCount; }

  /// @brief Each enable starts the chain again at the first button (the door stays as it is).
  void OnEnable() override;
  /// @brief One touch of whichever sensor of the chain; the chain does not ask which.
  void NextStep();
};
