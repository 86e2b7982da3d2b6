// Registry-driven commands of the window: the pause key and the scene's clips.
#include "platform/window/WindowCommands.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

// Reaches game components through their registered types, so no game class is named here. The
// pause search stops at the first shown, enabled component with a matching operation, and
// CallPauseBinding runs it by name. SceneClips instead walks every object and gathers clips from
// the registered fields.
Component* FindPauseTarget(const Engine& engine) {
  for (const auto& up : engine.AllObjects()) {
    const SceneObject& o = *up;
    if (!o.IsAlive() || o.IsTemplate() || !o.IsAttached() || !o.ActiveInHierarchy()) continue;
    for (const auto& c : o.Components()) {
      if (!c->IsAlive() || !c->enabled() || !c->Type()) continue;
      const OpInfo* op = c->Type()->FindOp("Pause");
      if (op && op->arg == ArgKind::None) return c.get();
    }
  }
  return nullptr;
}

bool CallPauseBinding(Engine& engine) {
  Component* c = FindPauseTarget(engine);
  // The result is also false when CallOperation itself returns false.
  return c && CallOperation(*c, "Pause");
}

std::vector<std::shared_ptr<const AudioClip>> SceneClips(const Engine& engine) {
  std::vector<std::shared_ptr<const AudioClip>> clips;
  auto add = [&](const std::shared_ptr<const AudioClip>& clip) {
    // Compares pointers, not contents, and keeps the order in which clips are found.
    if (clip && std::find(clips.begin(), clips.end(), clip) == clips.end()) clips.push_back(clip);
  };
  for (const auto& up : engine.AllObjects()) {
    for (const auto& c : up->Components()) {
      // Disabled components and inactive objects count too, since they may play their clips once
      // enabled.
      if (!c->IsAlive() || !c->Type()) continue;
      for (const TypeInfo* t : c->Type()->Chain())
        for (const FieldInfo& f : t->fields) {
          const FieldType& ft = *f.type;
          void* at = f.address(c.get());
          // The kind checks must come before the casts: `at` is untyped and only the field's type
          // says what it points to.
          if (ft.kind == FieldKind::Asset && ft.assetKind == AssetKind::AudioClip) {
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
