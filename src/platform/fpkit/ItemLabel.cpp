// Item labels: read by the pick-up's prompt and the level's hints.
#include "platform/fpkit/ItemLabel.h"

#include "platform/engine/SceneObject.h"

namespace engine {

std::string ItemLabel::Of(const SceneObject& object) {
  for (const ItemLabel* l : object.GetComponents<ItemLabel>())
    if (l->IsAlive() && l->enabled() && !l->label.empty()) return l->label;
  return {};
}

}  // namespace engine
