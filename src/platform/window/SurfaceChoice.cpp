// The default surface detail from a shape's role in the house and its colour.
#include "platform/window/SurfaceChoice.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kSlab = 0.35f;         // thicker than this is furniture, not a floor or a wall
constexpr float kFloorWidth = 1.f;     // a floor or ceiling is at least this wide both ways
constexpr float kFloorTop = 0.15f;     // a floor's top is at the ground
constexpr float kCeilingBottom = 2.f;  // a ceiling's underside is above head height
constexpr float kWallWidth = 0.5f;
constexpr float kWallHeight = 0.6f;    // a lintel over a door is still wall
constexpr float kNeutral = 0.2f;       // saturation below this is grey

// Brown: red over green over blue, green a third to four fifths of red, blue under half.
bool Brown(glm::vec3 c) {
  return c.r > 0.f && c.r >= c.g && c.g >= c.b && c.g >= 0.35f * c.r && c.g <= 0.8f * c.r && c.b < 0.5f * c.r;
}

float Saturation(glm::vec3 c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi > 0.f ? (hi - lo) / hi : 0.f;
}

}  // namespace

SurfaceRole RoleOf(ShapeKind shape, const glm::mat4& model) {
  if (shape != ShapeKind::Box && shape != ShapeKind::Plane) return SurfaceRole::Other;
  // The world box around the unit shape: each axis's extent sums the columns' reach on it.
  glm::vec3 extent(0.f);
  for (int column = 0; column < 3; ++column) extent += glm::abs(glm::vec3(model[column]));
  if (shape == ShapeKind::Plane) extent -= glm::abs(glm::vec3(model[1]));  // a plane has no thickness
  const glm::vec3 centre(model[3]);
  if (!std::isfinite(extent.x + extent.y + extent.z + centre.y)) return SurfaceRole::Other;
  const float narrow = std::min(extent.x, extent.z), wide = std::max(extent.x, extent.z);
  if (extent.y <= kSlab && narrow >= kFloorWidth) {
    if (centre.y + 0.5f * extent.y <= kFloorTop) return SurfaceRole::Floor;
    if (centre.y - 0.5f * extent.y >= kCeilingBottom) return SurfaceRole::Ceiling;
    return SurfaceRole::Other;
  }
  if (narrow <= kSlab && wide >= kWallWidth && extent.y >= kWallHeight) return SurfaceRole::Wall;
  return SurfaceRole::Other;
}

SurfaceKind ChooseSurface(SurfaceKind declared, ShapeKind shape, const glm::mat4& model, glm::vec3 color,
                          glm::vec3 emissive) {
  if (declared != SurfaceKind::Auto) return declared;
  if (std::max({emissive.r, emissive.g, emissive.b}) > 0.f) return SurfaceKind::Plain;
  const bool grey = Saturation(color) < kNeutral;
  switch (RoleOf(shape, model)) {
    case SurfaceRole::Floor:
      if (Brown(color)) return SurfaceKind::Boards;
      return grey ? SurfaceKind::Tiles : SurfaceKind::Plain;  // a coloured floor is a carpet
    case SurfaceRole::Ceiling: return SurfaceKind::Plaster;
    case SurfaceRole::Wall:
      if (Brown(color)) return SurfaceKind::Plain;  // doors, frames, panels
      return grey ? SurfaceKind::Plaster : SurfaceKind::Wallpaper;
    case SurfaceRole::Other: break;
  }
  return SurfaceKind::Plain;
}

}  // namespace engine
