#pragma once
// The game's rule for optional links (panels, sounds, sources): test for presence, and skip
// the step silently when the link is absent.

#include <memory>

#include "platform/engine/Assets.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace optional_links {

inline void Show(const engine::Ref<engine::SceneObject>& object, bool visible) {
  if (object) object->SetActive(visible);
}

inline void PlayOnce(const engine::Ref<engine::AudioSource>& source,
                     const std::shared_ptr<const engine::AudioClip>& clip) {
  if (source && clip) source->PlayOneShot(clip);
}

}  // namespace optional_links
