#pragma once
// A creak from the place of a mission's door when it opens: watches the closed door and plays
// its sound on this object's (placed) audio source the frame the door goes out of sight.
// Sits beside the door (its frame), which stays in the scene.

#include <memory>

#include "platform/engine/Assets.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

class DoorOpenCue final : public engine::Component {
 public:
  /// The closed door; its hiding is its opening.
  engine::Ref<engine::SceneObject> door;
  std::shared_ptr<const engine::AudioClip> openSound;
  /// This object's source when unset.
  engine::Ref<engine::AudioSource> audioSource;

  [[nodiscard]] int Cues() const { return cues_; }

  void Start() override;
  /// Update phase: compares the door with the last frame's.
  void Update() override;

 private:
  bool wasShown_ = false;
  bool seen_ = false;
  int cues_ = 0;
};
