// Colliders and their world shapes, exact overlap tests (oriented boxes and spheres), the
// trigger phase that reports each overlap on the frame it begins, ray casts, and the
// character mover that slides an upright cylinder along the static level walls.
#include "platform/engine/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>

#include "platform/engine/Engine.h"

namespace engine {
namespace {

/// A collider resolved to world space once, so a frame's tests share the transform work.
struct Shape {
  enum class Kind { None, Box, Sphere };
  Kind kind = Kind::None;
  glm::vec3 center{0.f};
  std::array<glm::vec3, 3> axes{glm::vec3(1.f, 0.f, 0.f), glm::vec3(0.f, 1.f, 0.f), glm::vec3(0.f, 0.f, 1.f)};
  glm::vec3 half{0.f};
  float radius = 0.f;
};

Shape ShapeOf(const Collider& c) {
  Shape s;
  s.center = c.WorldCenter();
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    s.kind = Shape::Kind::Box;
    const glm::mat3 r = glm::mat3_cast(c.sceneObject().Rotation());
    s.axes = {r[0], r[1], r[2]};
    s.half = box->WorldHalfExtents();
  } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    s.kind = Shape::Kind::Sphere;
    s.radius = sphere->WorldRadius();
  }
  return s;
}

std::pair<glm::vec3, glm::vec3> BoundsOf(const Shape& s) {
  glm::vec3 extent(0.f);
  if (s.kind == Shape::Kind::Box) {
    for (int i = 0; i < 3; ++i) extent += glm::abs(s.axes[i]) * s.half[i];
  } else if (s.kind == Shape::Kind::Sphere) {
    extent = glm::vec3(s.radius);
  }
  return {s.center - extent, s.center + extent};
}

bool AabbOverlap(const std::pair<glm::vec3, glm::vec3>& a, const std::pair<glm::vec3, glm::vec3>& b) {
  return a.first.x <= b.second.x && b.first.x <= a.second.x && a.first.y <= b.second.y && b.first.y <= a.second.y &&
         a.first.z <= b.second.z && b.first.z <= a.second.z;
}

// Separating-axis test over the 15 candidate axes. The small epsilon on |R| keeps the
// edge-cross-edge axes from reporting a false separation when two edges are parallel and
// their cross product degenerates to (almost) nothing.
bool BoxBox(const Shape& a, const Shape& b) {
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

bool SphereBox(const Shape& s, const Shape& b) {
  const glm::vec3 d = s.center - b.center;
  float dist2 = 0.f;
  for (int i = 0; i < 3; ++i) {
    const float p = glm::dot(d, b.axes[i]);
    const float q = std::clamp(p, -b.half[i], b.half[i]);
    dist2 += (p - q) * (p - q);
  }
  return dist2 <= s.radius * s.radius;
}

bool SphereSphere(const Shape& a, const Shape& b) {
  const glm::vec3 d = a.center - b.center;
  const float r = a.radius + b.radius;
  return glm::dot(d, d) <= r * r;
}

bool ShapesOverlap(const Shape& a, const Shape& b) {
  using K = Shape::Kind;
  if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b);
  if (a.kind == K::Sphere && b.kind == K::Box) return SphereBox(a, b);
  if (a.kind == K::Box && b.kind == K::Sphere) return SphereBox(b, a);
  if (a.kind == K::Sphere && b.kind == K::Sphere) return SphereSphere(a, b);
  return false;
}

// Entry distance of a ray (unit direction) into a shape. A ray that starts inside the shape
// does not hit it: it only leaves.
std::optional<float> RayEntry(const Shape& s, const glm::vec3& origin, const glm::vec3& dir) {
  if (s.kind == Shape::Kind::Box) {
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
  if (s.kind == Shape::Kind::Sphere) {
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

bool Usable(const Collider* c, const std::shared_ptr<LifeToken>& token) {
  return token->alive && c->isActiveAndEnabled() && c->sceneObject().ActiveInHierarchy();
}

/// OnTriggerEnter(other) on every enabled component of `receiver`. The component list is
/// copied first: a callback may add or destroy components.
void NotifyObject(SceneObject& receiver, Collider& other, const std::shared_ptr<LifeToken>& otherToken) {
  std::vector<std::pair<Component*, std::shared_ptr<LifeToken>>> list;
  list.reserve(receiver.Components().size());
  for (const auto& c : receiver.Components()) list.emplace_back(c.get(), c->Token());
  for (auto& [c, token] : list) {
    if (!otherToken->alive) return;
    if (!token->alive || !c->isActiveAndEnabled()) continue;
    c->OnTriggerEnter(other);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Colliders

void Collider::OnEnable() { engine().physics().Register(this); }

void Collider::OnDisable() { engine().physics().Unregister(this); }

NavArea Collider::Area() const {
  if (navArea == "walkable") return NavArea::Walkable;
  if (navArea == "obstacle") return NavArea::Obstacle;
  if (navArea == "none") return NavArea::None;
  // "auto" (and anything the validator rejects): solid level geometry blocks, the rest is ignored.
  return isStatic && !isTrigger ? NavArea::Obstacle : NavArea::None;
}

glm::vec3 Collider::WorldCenter() const { return sceneObject().TransformPoint(center); }

std::pair<glm::vec3, glm::vec3> Collider::Bounds() const {
  const glm::vec3 c = WorldCenter();
  return {c, c};
}

std::pair<glm::vec3, glm::vec3> BoxCollider::Bounds() const { return BoundsOf(ShapeOf(*this)); }

glm::vec3 BoxCollider::WorldHalfExtents() const { return glm::abs(size * sceneObject().LossyScale()) * 0.5f; }

std::pair<glm::vec3, glm::vec3> SphereCollider::Bounds() const { return BoundsOf(ShapeOf(*this)); }

float SphereCollider::WorldRadius() const {
  const glm::vec3 s = glm::abs(sceneObject().LossyScale());
  return std::fabs(radius) * std::max({s.x, s.y, s.z});
}

// ---------------------------------------------------------------------------------------
// Registration

void Physics::Register(Collider* c) {
  if (c && std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}

void Physics::Unregister(Collider* c) {
  if (!c) return;
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  // A collider that stops taking part ends its overlaps: enabling it again starts new ones.
  const std::uint64_t s = c->Serial();
  for (auto it = overlapping_.begin(); it != overlapping_.end();) {
    if (it->first == s || it->second == s)
      it = overlapping_.erase(it);
    else
      ++it;
  }
}

void Physics::Forget(Component* c) {
  if (auto* collider = dynamic_cast<Collider*>(c)) Unregister(collider);
}

bool Physics::Overlaps(const Collider& a, const Collider& b) { return ShapesOverlap(ShapeOf(a), ShapeOf(b)); }

// ---------------------------------------------------------------------------------------
// Trigger phase

void Physics::TriggerPhase() {
  // Everything is decided on a snapshot; callbacks may then destroy, disable or add colliders.
  struct Entry {
    Collider* collider;
    std::shared_ptr<LifeToken> token;
    Shape shape;
    std::pair<glm::vec3, glm::vec3> bounds;
  };
  std::vector<Entry> snap;
  snap.reserve(colliders_.size());
  for (Collider* c : colliders_) {
    if (!c || !Usable(c, c->Token())) continue;
    Shape s = ShapeOf(*c);
    if (s.kind == Shape::Kind::None) continue;
    snap.push_back({c, c->Token(), s, BoundsOf(s)});
  }
  std::vector<std::size_t> triggers;
  std::vector<std::size_t> moving;
  for (std::size_t i = 0; i < snap.size(); ++i) {
    if (snap[i].collider->isTrigger) triggers.push_back(i);
    if (!snap[i].collider->isStatic) moving.push_back(i);
  }

  using Key = std::pair<std::uint64_t, std::uint64_t>;
  struct Began {
    std::size_t trigger;
    std::size_t other;
    Key key;
  };
  std::set<Key> now;
  std::vector<Began> began;
  auto consider = [&](std::size_t ti, std::size_t oi) {
    if (ti == oi) return;
    const Entry& t = snap[ti];
    const Entry& o = snap[oi];
    const bool otherIsTrigger = o.collider->isTrigger;
    if (otherIsTrigger && oi < ti) return;  // two triggers: the pair is handled from the earlier one
    if (t.collider->isStatic && o.collider->isStatic) return;
    if (&t.collider->sceneObject() == &o.collider->sceneObject()) return;
    if (!AabbOverlap(t.bounds, o.bounds) || !ShapesOverlap(t.shape, o.shape)) return;
    const std::uint64_t ts = t.collider->Serial();
    const std::uint64_t os = o.collider->Serial();
    const Key key = otherIsTrigger ? Key{std::min(ts, os), std::max(ts, os)} : Key{ts, os};
    now.insert(key);
    if (!overlapping_.contains(key)) began.push_back({ti, oi, key});
  };
  for (std::size_t ti : triggers) {
    // Static triggers only meet moving colliders; most of the level never needs a test.
    if (snap[ti].collider->isStatic) {
      for (std::size_t oi : moving) consider(ti, oi);
    } else {
      for (std::size_t oi = 0; oi < snap.size(); ++oi) consider(ti, oi);
    }
  }
  // Pairs that stopped overlapping are forgotten here, so a later overlap begins again.
  overlapping_ = std::move(now);

  for (const Began& b : began) {
    Entry& t = snap[b.trigger];
    Entry& o = snap[b.other];
    if (!Usable(t.collider, t.token) || !Usable(o.collider, o.token)) {
      overlapping_.erase(b.key);
      continue;
    }
    NotifyObject(t.collider->sceneObject(), *o.collider, o.token);
    // The other side hears of it as long as both colliders still exist, even if the first
    // side's callback has since switched something off.
    if (!t.token->alive || !o.token->alive) continue;
    NotifyObject(o.collider->sceneObject(), *t.collider, t.token);
  }
}

// ---------------------------------------------------------------------------------------
// Ray casts

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           bool includeTriggers, const SceneObject* ignore) const {
  const float len = glm::length(direction);
  if (!(len > 0.f) || !(maxDistance >= 0.f)) return std::nullopt;
  const glm::vec3 dir = direction / len;
  std::optional<RaycastHit> best;
  for (Collider* c : colliders_) {
    if (!c || !c->IsAlive() || !c->isActiveAndEnabled()) continue;
    if (c->isTrigger && !includeTriggers) continue;
    const SceneObject& obj = c->sceneObject();
    if (ignore && (&obj == ignore || obj.IsDescendantOf(ignore))) continue;
    const auto t = RayEntry(ShapeOf(*c), origin, dir);
    if (!t || *t > maxDistance) continue;
    if (!best || *t < best->distance) best = RaycastHit{c, origin + dir * *t, *t};
  }
  return best;
}

// ---------------------------------------------------------------------------------------
// Character mover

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

Footprint FootprintOf(const BoxCollider& box) {
  const Shape s = ShapeOf(box);
  const auto [lo, hi] = BoundsOf(s);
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
  std::vector<Footprint> walls;
  for (Collider* c : engine().physics().Colliders()) {
    if (!c || !c->IsAlive() || !c->isActiveAndEnabled() || !c->isStatic || c->isTrigger) continue;
    const auto* box = dynamic_cast<const BoxCollider*>(c);
    if (!box) continue;
    const SceneObject& obj = c->sceneObject();
    if (&obj == &self || obj.IsDescendantOf(&self)) continue;
    const auto [lo, hi] = box->Bounds();
    if (hi.y <= lowY + kFootClearance || lo.y >= highY) continue;
    const glm::vec2 mid((start.x + start.x + delta.x) * 0.5f, (start.z + start.z + delta.z) * 0.5f);
    if (lo.x > mid.x + reach || hi.x < mid.x - reach || lo.z > mid.y + reach || hi.z < mid.y - reach) continue;
    walls.push_back(FootprintOf(*box));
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
