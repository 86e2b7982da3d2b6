#pragma once
// Which surface detail a shape gets when its material leaves the choice to the renderer:
// floors are boards (brown) or tiles (grey), walls plaster (grey) or wallpaper (coloured),
// ceilings plaster, and everything else plain. Pure maths on the shape's size in the world
// and its colour, tested without a screen.

#include <glm/glm.hpp>

#include "platform/engine/Assets.h"
#include "platform/window/Meshes.h"

namespace engine {

/// @brief What a large flat shape is in the house, by its size and height in the world.
enum class SurfaceRole { Other, Floor, Wall, Ceiling };

/// @brief The role of a box or plane whose unit shape `model` carries into the world: a thin
/// level slab at least a metre wide whose top is at the ground is a floor, one whose underside
/// is above head height a ceiling; an upright slab at least half a metre wide and 0.6 m high
/// a wall. Other shapes and sizes: Other.
[[nodiscard]] SurfaceRole RoleOf(ShapeKind shape, const glm::mat4& model);

/// @brief `declared` unless it is Auto; then by role and colour (glowing things are plain,
/// brown walls are wood: doors and frames).
[[nodiscard]] SurfaceKind ChooseSurface(SurfaceKind declared, ShapeKind shape, const glm::mat4& model,
                                        glm::vec3 color, glm::vec3 emissive);

}  // namespace engine
