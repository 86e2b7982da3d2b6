#pragma once
// Something the player can use by looking at it and pressing the interact input: a prompt
// for the HUD, an interaction sound, and an activation event bound by name in the scene.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/UI.h"  // Binding

namespace engine {

class Interactable : public Component {
 public:
  /// Shown to the player while the interactable is in view and within reach.
  std::string promptText = "Interact";
  /// Played as a one-shot by the standard interaction step; none is silent.
  std::shared_ptr<const AudioClip> interactionSound;
  /// Where the interaction sound plays; the set-up takes this object's source when unset.
  Ref<AudioSource> audioSource;
  /// The activation event: called in order each time the interactable is activated.
  std::vector<Binding> onActivate;

  /// Creation: runs the set-up.
  void Awake() override { Setup(); }

  /// @brief The kit's set-up of an interactable; derived components run it first in theirs.
  virtual void Setup();
  /// @brief What the interact input does: the standard interaction step, then the event.
  virtual void Interact();
  /// @brief The standard interaction step: plays the interaction sound, if any.
  void StandardInteraction();
  /// @brief Calls every binding of the activation event.
  void FireActivation();
};

}  // namespace engine
