#pragma once
// Picks up the "pick"-tagged object in view, carries it in front of the camera and drops
// it on the pick input. The player's FirstPersonController (on this object or above it)
// supplies the input and the view. Picking up calls the "on pick" bindings, through which
// the scene shows the current mission's drop zone. A carried object can be taken away
// (a rat re-parents it onto its back, a drop zone consumes it): the pick-up then simply
// lets go of it.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/UI.h"  // Binding

namespace engine {

class FirstPersonController;

class PickUpInteraction final : public Component {
 public:
  /// The tag of the objects that can be carried.
  static constexpr const char* kPickTag = "pick";

  /// How far along the view an object can be taken, metres.
  float pickDistance = 2.f;
  /// Where a carried object hangs, in the camera's axes (x right, y up, z forward).
  glm::vec3 holdOffset{0.f, -0.25f, 0.9f};
  /// A dropped object settles on the first solid surface this far below it, if any.
  float dropSearchDistance = 3.f;
  /// The prompt while a pickable object is in view and the hands are free; followed by the
  /// object's ItemLabel when it has one ("Take" + "the candle").
  std::string pickPrompt = "Pick up";
  /// Called in order after each pick-up.
  std::vector<Binding> onPick;

  // What a HUD and an autopilot read; refreshed every Update.
  Ref<SceneObject> objectInView;  // the pickable object in view within reach, if any
  std::string prompt;             // pickPrompt (and label) while objectInView is set and nothing is carried

  /// @brief The object being carried, or nullptr.
  [[nodiscard]] SceneObject* Carried() const;
  /// @brief Takes `object` (it must carry the "pick" tag); false when it cannot be taken.
  bool PickUp(SceneObject& object);
  /// @brief Puts the carried object down where it hangs, settled on the surface below.
  void Drop();

  void Update() override;
  void OnDisable() override;

 private:
  [[nodiscard]] FirstPersonController* Controller() const;
  void CheckStillCarried();
  void Settle(SceneObject& object) const;

  Ref<SceneObject> carried_;
  Ref<SceneObject> carriedFrom_;  // its parent before the pick-up, restored on drop
  Ref<SceneObject> holder_;       // what it hangs from while carried
};

}  // namespace engine
