// The clips a scene may play, read from its components' registered fields.
#include "platform/window/SceneClips.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

// Walks every object's components and, through each type's chain of registered fields, gathers the
// audio clips they hold. Single clip fields and arrays of clips both go through one helper, which
// drops null pointers and clips already listed. Two clips count as the same only when they are the
// same object, and the result keeps the order of first finding.
std::vector<std::shared_ptr<const AudioClip>> SceneClips(const Engine& engine) {
  std::vector<std::shared_ptr<const AudioClip>> clips;
  auto add = [&](const std::shared_ptr<const AudioClip>& clip) {
    if (clip && std::find(clips.begin(), clips.end(), clip) == clips.end()) clips.push_back(clip);
  };
  for (const auto& up : engine.AllObjects()) {
    for (const auto& c : up->Components()) {
      if (!c->IsAlive() || !c->Type()) continue;
      for (const TypeInfo* t : c->Type()->Chain())
        for (const FieldInfo& f : t->fields) {
          const FieldType& ft = *f.type;
          void* at = f.address(c.get());
          if (ft.kind == FieldKind::Asset && ft.assetKind == AssetKind::AudioClip) {
            // The address is untyped, so this cast relies on the kind and asset kind tested just
            // above.
            add(*static_cast<const std::shared_ptr<const AudioClip>*>(at));
          } else if (ft.kind == FieldKind::Array && ft.element && ft.element->kind == FieldKind::Asset &&
                     ft.element->assetKind == AssetKind::AudioClip) {
            const std::size_t n = ft.size(at);
            for (std::size_t i = 0; i < n; ++i) add(*static_cast<const std::shared_ptr<const AudioClip>*>(ft.at(at, i)));
          }
        }
    }
  }
  return clips;
}

}  // namespace engine
