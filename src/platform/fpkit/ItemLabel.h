#pragma once
// What a carriable thing is called where the player reads about it: the pick-up's prompt
// ("Take" + " " + label) and the level's hints. Plain data on the "pick" object.

#include <string>

#include "platform/engine/Component.h"

namespace engine {

class ItemLabel final : public Component {
 public:
  /// As it reads after a verb: "the candle", "the rusty key". Empty: the object has no name.
  std::string label;

  /// @brief The label on `object` (the first enabled ItemLabel), or empty.
  [[nodiscard]] static std::string Of(const SceneObject& object);
};

}  // namespace engine
