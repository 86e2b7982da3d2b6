#pragma once
// The baseline of the engine benchmark: objects with one virtual Update, made in another
// translation unit and of a kind chosen at run time, so the loop that calls them pays a real
// indirect call per object, as the engine's update loop does, and cannot be devirtualised.

#include <cstddef>
#include <memory>
#include <vector>

namespace bench {

class BareObject {
 public:
  virtual ~BareObject() = default;
  virtual void Update() = 0;
};

/// @brief `n` objects, each exactly the size of the engine benchmark's component; `kind`
/// (0 or 1, read at run time) picks which of two classes they are.
[[nodiscard]] std::vector<std::unique_ptr<BareObject>> MakeBareObjects(std::size_t n, int kind);
/// @brief Bytes of one bare object: the same as the engine benchmark's component.
[[nodiscard]] std::size_t BareObjectSize(int kind);

}  // namespace bench
