// The character mover: an upright cylinder that walks in sub-steps and is pushed out of the
// static walls near its path, sliding along them. Depends on the physics for those walls.
#include "platform/engine/CharacterMover.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/CollisionShape.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"

namespace engine {

namespace {

/// A wall as the mover sees it: a rectangle on the ground (yaw only) and a vertical extent.
struct Footprint {
  glm::vec2 center;
  glm::vec2 u;  // the box's local X on the ground
  glm::vec2 v;  // the box's local Z on the ground
  glm::vec2 half;
  float minY;
  float maxY;
};

Footprint FootprintOf(const WorldShape& s, const std::pair<glm::vec3, glm::vec3>& bounds) {
  const auto& [lo, hi] = bounds;
  glm::vec2 u(s.axes[0].x, s.axes[0].z);
  const float ul = glm::length(u);
  u = ul > 1e-4f ? u / ul : glm::vec2(1.f, 0.f);
  // Yaw by θ takes X to (cos θ, -sin θ) and Z to (sin θ, cos θ) on the (x, z) ground plane.
  const glm::vec2 v(-u.y, u.x);
  return {glm::vec2(s.center.x, s.center.z), u, v, glm::vec2(s.half.x, s.half.z), lo.y, hi.y};
}

/// Pushes the circle out of the rectangle along the shortest way; true if it moved.
bool PushOut(glm::vec2& p, float radius, const Footprint& f) {
  const glm::vec2 d = p - f.center;
  const glm::vec2 local(glm::dot(d, f.u), glm::dot(d, f.v));
  const glm::vec2 closest = glm::clamp(local, -f.half, f.half);
  const glm::vec2 diff = local - closest;
  const float dist2 = glm::dot(diff, diff);
  glm::vec2 pushLocal(0.f);
  if (dist2 > 0.f) {
    if (dist2 >= radius * radius) return false;
    const float dist = std::sqrt(dist2);
    pushLocal = diff / dist * (radius - dist);
  } else {
    // Centre inside the rectangle: leave through the nearest side.
    const float px = f.half.x - std::fabs(local.x) + radius;
    const float pz = f.half.y - std::fabs(local.y) + radius;
    if (px <= pz)
      pushLocal.x = local.x >= 0.f ? px : -px;
    else
      pushLocal.y = local.y >= 0.f ? pz : -pz;
  }
  p += f.u * pushLocal.x + f.v * pushLocal.y;
  return true;
}

}  // namespace

float CharacterMover::Move(const glm::vec3& delta) {
  constexpr float kFootClearance = 0.05f;  // floors and steps this low never block
  constexpr int kPushIterations = 4;
  SceneObject& self = sceneObject();
  const glm::vec3 start = self.Position();
  const float r = std::max(radius, 0.f);
  const glm::vec2 horizontal(delta.x, delta.z);
  const float length = glm::length(horizontal);

  // Walls near the whole move, found once; the vertical window is checked per sub-step.
  const float reach = 2.f * r + length + 0.1f;
  const float lowY = std::min(start.y, start.y + delta.y);
  const float highY = std::max(start.y, start.y + delta.y) + height;
  const glm::vec2 mid((start.x + start.x + delta.x) * 0.5f, (start.z + start.z + delta.z) * 0.5f);
  const glm::vec3 nearLo(mid.x - reach, lowY + kFootClearance, mid.y - reach);
  const glm::vec3 nearHi(mid.x + reach, highY, mid.y + reach);
  std::vector<Footprint> walls;
  for (const Physics::NearBox& near : engine().physics().StaticBoxesNear(nearLo, nearHi)) {
    const auto& [lo, hi] = near.bounds;
    if (hi.y <= lowY + kFootClearance || lo.y >= highY) continue;
    if (lo.x > mid.x + reach || hi.x < mid.x - reach || lo.z > mid.y + reach || hi.z < mid.y - reach) continue;
    const SceneObject& obj = near.box->sceneObject();
    if (&obj == &self || obj.IsDescendantOf(&self)) continue;
    walls.push_back(FootprintOf(*near.shape, near.bounds));
  }

  // Sub-steps no longer than half the radius: a thin wall can never be stepped over.
  const float maxStep = std::max(r * 0.5f, 0.01f);
  const int steps = length > 0.f ? static_cast<int>(std::ceil(length / maxStep)) : 0;
  glm::vec2 p(start.x, start.z);
  float y = start.y;
  if (steps == 0) {
    y += delta.y;
  } else {
    const glm::vec2 stepXZ = horizontal / static_cast<float>(steps);
    const float stepY = delta.y / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
      p += stepXZ;
      y += stepY;
      for (int it = 0; it < kPushIterations; ++it) {
        bool moved = false;
        for (const Footprint& w : walls) {
          if (w.maxY <= y + kFootClearance || w.minY >= y + height) continue;
          moved |= PushOut(p, r, w);
        }
        if (!moved) break;
      }
    }
  }
  self.SetPosition(glm::vec3(p.x, y, p.y));
  return glm::length(p - glm::vec2(start.x, start.z));
}

}  // namespace engine
