// World shapes of colliders and the exact tests on them: separating axes for two oriented
// boxes, closest points for a sphere and a box, slabs for a ray into a box. Depends on the
// colliders' transforms only.
#include "platform/engine/CollisionShape.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace engine {

namespace {

// Separating-axis test over the 15 candidate axes. The small epsilon on |R| keeps the
// edge-cross-edge axes from reporting a false separation when two edges are parallel and
// their cross product degenerates to (almost) nothing.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  constexpr float kEpsilon = 1e-5f;
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::fabs(r[i][j]) + kEpsilon;
    }
  const glm::vec3 d = b.center - a.center;
  const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};

  for (int i = 0; i < 3; ++i) {
    const float ra = a.half[i];
    const float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
    const float rb = b.half[j];
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
      const float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

bool SphereBox(const WorldShape& s, const WorldShape& b) {
  const glm::vec3 d = s.center - b.center;
  float dist2 = 0.f;
  for (int i = 0; i < 3; ++i) {
    const float p = glm::dot(d, b.axes[i]);
    const float q = std::clamp(p, -b.half[i], b.half[i]);
    dist2 += (p - q) * (p - q);
  }
  return dist2 <= s.radius * s.radius;
}

bool SphereSphere(const WorldShape& a, const WorldShape& b) {
  const glm::vec3 d = a.center - b.center;
  const float r = a.radius + b.radius;
  return glm::dot(d, d) <= r * r;
}

}  // namespace

WorldShape ShapeOf(const Collider& c) {
  WorldShape s;
  s.center = c.WorldCenter();
  s.kind = c.Shape();
  if (s.kind == ColliderShape::Box) {
    const glm::mat3 r = glm::mat3_cast(c.sceneObject().Rotation());
    s.axes = {r[0], r[1], r[2]};
    s.half = static_cast<const BoxCollider&>(c).WorldHalfExtents();
  } else if (s.kind == ColliderShape::Sphere) {
    s.radius = static_cast<const SphereCollider&>(c).WorldRadius();
  }
  return s;
}

std::pair<glm::vec3, glm::vec3> BoundsOf(const WorldShape& s) {
  glm::vec3 extent(0.f);
  if (s.kind == ColliderShape::Box) {
    for (int i = 0; i < 3; ++i) extent += glm::abs(s.axes[i]) * s.half[i];
  } else if (s.kind == ColliderShape::Sphere) {
    extent = glm::vec3(s.radius);
  }
  return {s.center - extent, s.center + extent};
}

bool BoundsOverlap(const std::pair<glm::vec3, glm::vec3>& a, const std::pair<glm::vec3, glm::vec3>& b) {
  return a.first.x <= b.second.x && b.first.x <= a.second.x && a.first.y <= b.second.y && b.first.y <= a.second.y &&
         a.first.z <= b.second.z && b.first.z <= a.second.z;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  using K = ColliderShape;
  if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b);
  if (a.kind == K::Sphere && b.kind == K::Box) return SphereBox(a, b);
  if (a.kind == K::Box && b.kind == K::Sphere) return SphereBox(b, a);
  if (a.kind == K::Sphere && b.kind == K::Sphere) return SphereSphere(a, b);
  return false;
}

// Entry distance of a ray (unit direction) into a shape. A ray that starts inside the shape
// does not hit it: it only leaves.
std::optional<float> RayEntry(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir) {
  if (s.kind == ColliderShape::Box) {
    const glm::vec3 rel = origin - s.center;
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
      const float o = glm::dot(rel, s.axes[i]);
      const float v = glm::dot(dir, s.axes[i]);
      if (std::fabs(v) < 1e-8f) {
        if (o < -s.half[i] || o > s.half[i]) return std::nullopt;  // parallel and outside the slab
        continue;
      }
      float t0 = (-s.half[i] - o) / v;
      float t1 = (s.half[i] - o) / v;
      if (t0 > t1) std::swap(t0, t1);
      tNear = std::max(tNear, t0);
      tFar = std::min(tFar, t1);
      if (tNear > tFar) return std::nullopt;
    }
    if (tNear < 0.f) return std::nullopt;
    return tNear;
  }
  if (s.kind == ColliderShape::Sphere) {
    const glm::vec3 m = origin - s.center;
    const float b = glm::dot(m, dir);
    const float c = glm::dot(m, m) - s.radius * s.radius;
    if (c < 0.f) return std::nullopt;  // inside
    if (b > 0.f) return std::nullopt;  // outside and pointing away
    const float disc = b * b - c;
    if (disc < 0.f) return std::nullopt;
    return -b - std::sqrt(disc);
  }
  return std::nullopt;
}

}  // namespace engine
