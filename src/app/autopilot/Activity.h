#pragma once
// Activity: what the autopilot says it is doing, "fetching \"Candle\" at (3.0, 0.5, -2.1)
// because ...". It changes every frame but is read only when a run is stuck or ends, so the
// place is kept as a point and put into words only then.

#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace app::autopilot {

class Activity {
 public:
  Activity() = default;
  Activity(std::string text) : text_(std::move(text)) {}  // NOLINT: a plain sentence reads as one
  Activity(const char* text) : text_(text) {}             // NOLINT
  /// @brief `what` at `where`, then `after` (which starts with its own separator, if any).
  Activity(const std::string& what, const glm::vec3& where, std::string after)
      : text_(what), where_(where), after_(std::move(after)) {}

  /// @brief The sentence.
  [[nodiscard]] std::string Text() const;

 private:
  std::string text_;
  std::optional<glm::vec3> where_;
  std::string after_;
};

}  // namespace app::autopilot
