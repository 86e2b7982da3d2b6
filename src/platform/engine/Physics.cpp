// Colliders and the physics' records of them: world shapes kept in a spatial grid (triggers
// and solids on layers of their own) and worked out again when their objects move, the
// trigger phase that reports each overlap on the frame it begins, and ray casts. Depends on
// the scene objects' transforms and the exact shape tests.
#include "platform/engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "BuildConfig.h"
#include "platform/engine/CollisionShape.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SpatialGrid.h"

namespace engine {
namespace {

constexpr std::uint32_t kNone = 0xffffffffu;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Bit for bit, so that a setting that is not a number still equals itself.
template <class T>
[[maybe_unused]] bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// `alive`: the collider's own answer, or its token's where the collider may be gone.
bool Usable(const Collider* c, bool alive) {
  return alive && c->isActiveAndEnabled() && c->sceneObject().ActiveInHierarchy();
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
// The records

/// Every enabled collider has a body: its bounds as last worked out, its place in a grid and
/// lists, and beside it (same slot) its shape and the settings it was worked out from. `seq`
/// numbers bodies in the order their colliders were enabled; every answer that lists or
/// ranks colliders follows it.
struct Physics::World {
  // What a neighbour found in the grid is asked first, one cache line a body: the many
  // bodies near a moving trigger are mostly ruled out by this alone.
  struct alignas(64) Body {
    Collider* collider = nullptr;  // null: a free slot
    std::uint64_t seq = 0;
    std::pair<glm::vec3, glm::vec3> bounds{glm::vec3(0.f), glm::vec3(0.f)};
    bool placed = false;  // in the grid: a shape with volume and finite bounds
    bool stale = false;   // waits in `stale` to be worked out again
    // The settings as last read (the rest are in its Shape).
    bool isTrigger = false;
    bool isStatic = false;
    std::uint32_t prevOnObject = kNone;  // the bodies of one object are chained from it
    std::uint32_t nextOnObject = kNone;
    std::uint32_t orderIndex = kNone;   // place in `order`
    std::uint32_t movingIndex = kNone;  // place in `moving`, while not static
    std::uint32_t looseIndex = kNone;   // place in `loose`, while its bounds are not finite
  };
  struct Shape {
    WorldShape shape;
    // The settings as last read.
    glm::vec3 center{0.f};
    glm::vec3 size{0.f};
    float radius = 0.f;
  };

  std::vector<Body> bodies;
  std::vector<Shape> shapes;  // by slot, as bodies
  std::vector<std::uint32_t> freeSlots;
  std::vector<std::uint32_t> stale;
  // Bodies of colliders that are not static: the trigger phase starts from them.
  std::vector<std::uint32_t> moving;
  // Shapes with volume whose bounds are not finite: in no cell, looked at by every query.
  std::vector<std::uint32_t> loose;
  // Enabled colliders in the order enabled; null where one left, until tidied.
  std::vector<Collider*> order;
  std::size_t orderHoles = 0;
  // Solid colliders on one layer, triggers on the other: most questions are about one kind
  // only (a ray, the mover's walls, what a moving solid may have walked into).
  static constexpr int kSolidLayer = 0;
  static constexpr int kTriggerLayer = 1;
  static constexpr SpatialGrid::Layers kSolids = 1u << kSolidLayer;
  static constexpr SpatialGrid::Layers kTriggers = 1u << kTriggerLayer;
  // Rows of cells centred on height 0, where floors are: a floor and what stands low on it
  // share one row, and a view at eye height looks through the row above.
  SpatialGrid grid{2.f, 64, glm::vec3(0.f, -1.f, 0.f)};
  std::uint64_t nextSeq = 0;
  std::uint64_t version = 0;
  // Overlaps under way, (trigger's seq, other's seq), sorted. A collider enabled again has a
  // new seq, so its old overlaps never match again and drop out at the next trigger phase.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> overlapping;
  // The trigger phase's working lists, kept so that a frame allocates nothing once they
  // have grown.
  struct Overlap {
    std::uint64_t triggerSeq;
    std::uint64_t otherSeq;
    std::uint32_t trigger;
    std::uint32_t other;
  };
  struct Began {
    Collider* trigger;
    std::shared_ptr<LifeToken> triggerToken;
    Collider* other;
    std::shared_ptr<LifeToken> otherToken;
    std::pair<std::uint64_t, std::uint64_t> key;
  };
  std::vector<Overlap> overlaps;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> nowOverlapping;
  std::vector<Began> began;

  [[nodiscard]] Body& Of(const Collider& c) { return bodies[c.body_]; }

  void MarkStale(std::uint32_t slot) {
    ++version;
    Body& b = bodies[slot];
    if (b.stale) return;
    b.stale = true;
    stale.push_back(slot);
  }

  // Membership of an unordered list, each body knowing its place in it.
  static void Join(std::vector<std::uint32_t>& list, std::uint32_t& index, std::uint32_t slot) {
    if (index != kNone) return;
    index = static_cast<std::uint32_t>(list.size());
    list.push_back(slot);
  }
  void Leave(std::vector<std::uint32_t>& list, std::uint32_t Body::*index, std::uint32_t slot) {
    const std::uint32_t at = bodies[slot].*index;
    if (at == kNone) return;
    const std::uint32_t last = list.back();
    list[at] = last;
    bodies[last].*index = at;
    list.pop_back();
    bodies[slot].*index = kNone;
  }

  /// Works the shape out again from the collider's settings and its object's place.
  void Update(std::uint32_t slot) {
    Body& b = bodies[slot];
    Shape& sh = shapes[slot];
    const Collider& c = *b.collider;
    b.isTrigger = c.isTrigger;
    b.isStatic = c.isStatic;
    sh.center = c.center;
    if (c.Shape() == ColliderShape::Box) sh.size = static_cast<const BoxCollider&>(c).size;
    if (c.Shape() == ColliderShape::Sphere) sh.radius = static_cast<const SphereCollider&>(c).radius;
    sh.shape = ShapeOf(c);
    b.bounds = BoundsOf(sh.shape);
    if (b.isStatic)
      Leave(moving, &Body::movingIndex, slot);
    else
      Join(moving, b.movingIndex, slot);
    const bool volume = sh.shape.kind != ColliderShape::None;
    const bool placed = volume && Finite(b.bounds.first) && Finite(b.bounds.second);
    if (volume && !placed)
      Join(loose, b.looseIndex, slot);
    else
      Leave(loose, &Body::looseIndex, slot);
    b.placed = placed;
    if (placed)
      grid.Place(slot, Aabb{b.bounds.first, b.bounds.second}, b.isTrigger ? kTriggerLayer : kSolidLayer);
    else
      grid.Remove(slot);
  }

  /// Before every query: what moved or was enabled since the last one is worked out.
  void Refresh() {
    for (std::size_t i = 0; i < stale.size(); ++i) {
      const std::uint32_t slot = stale[i];
      Body& b = bodies[slot];
      if (!b.collider || !b.stale) continue;  // left meanwhile (the slot may be taken again)
      b.stale = false;
      Update(slot);
    }
    stale.clear();
#if HV_CHECKED_CACHES
    CheckSettings();
#endif
  }

  // Checked builds: a setting changed behind the physics' back is a fault in the caller.
  void CheckSettings() const {
    for (std::size_t slot = 0; slot < bodies.size(); ++slot) {
      const Body& b = bodies[slot];
      const Shape& sh = shapes[slot];
      const Collider* c = b.collider;
      if (!c) continue;
      const char* what = nullptr;
      if (c->isTrigger != b.isTrigger) what = "isTrigger";
      if (c->isStatic != b.isStatic) what = "isStatic";
      if (!SameBits(c->center, sh.center)) what = "center";
      if (c->Shape() == ColliderShape::Box && !SameBits(static_cast<const BoxCollider*>(c)->size, sh.size))
        what = "size";
      if (c->Shape() == ColliderShape::Sphere && !SameBits(static_cast<const SphereCollider*>(c)->radius, sh.radius))
        what = "radius";
      if (!what) continue;
      std::fprintf(stderr,
                   "physics: %s on '%s' changed its %s while enabled; call SettingsChanged() after such a change\n",
                   c->TypeName().c_str(), c->sceneObject().Path().c_str(), what);
      std::abort();
    }
  }

  void TidyOrder() {
    if (orderHoles == 0) return;
    std::erase(order, nullptr);
    for (std::size_t i = 0; i < order.size(); ++i) Of(*order[i]).orderIndex = static_cast<std::uint32_t>(i);
    orderHoles = 0;
  }

  /// Bodies by the order their colliders were enabled.
  void SortBySeq(std::vector<std::uint32_t>& slots) const {
    std::sort(slots.begin(), slots.end(),
              [this](std::uint32_t a, std::uint32_t b) { return bodies[a].seq < bodies[b].seq; });
  }
};

// ---------------------------------------------------------------------------------------
// Colliders

void Collider::OnEnable() { engine().physics().Register(this); }

void Collider::OnDisable() { engine().physics().Unregister(this); }

void Collider::SettingsChanged() {
  if (body_ != kNoBody) engine().physics().Reread(*this);
}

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

Physics::Physics(Engine& engine) : engine_(engine), world_(std::make_unique<World>()) {}

Physics::~Physics() = default;

void Physics::Register(Collider* c) {
  if (!c || c->body_ != Collider::kNoBody) return;
  World& w = *world_;
  std::uint32_t slot = 0;
  if (w.freeSlots.empty()) {
    slot = static_cast<std::uint32_t>(w.bodies.size());
    w.bodies.emplace_back();
    w.shapes.emplace_back();  // worked out at the next query
  } else {
    slot = w.freeSlots.back();
    w.freeSlots.pop_back();
  }
  World::Body& b = w.bodies[slot];
  b = World::Body{};
  b.collider = c;
  b.seq = ++w.nextSeq;
  b.orderIndex = static_cast<std::uint32_t>(w.order.size());
  w.order.push_back(c);
  c->body_ = slot;
  SceneObject& object = c->sceneObject();
  b.nextOnObject = object.firstBody_;
  if (object.firstBody_ != kNone) w.bodies[object.firstBody_].prevOnObject = slot;
  object.firstBody_ = slot;
  // Its settings are read at the next query, so a collider set up right after it is added
  // takes part as set up.
  w.MarkStale(slot);
}

void Physics::Unregister(Collider* c) {
  if (!c || c->body_ == Collider::kNoBody) return;
  World& w = *world_;
  ++w.version;
  const std::uint32_t slot = c->body_;
  World::Body& b = w.bodies[slot];
  w.grid.Remove(slot);
  w.Leave(w.moving, &World::Body::movingIndex, slot);
  w.Leave(w.loose, &World::Body::looseIndex, slot);
  SceneObject& object = c->sceneObject();
  if (b.prevOnObject != kNone)
    w.bodies[b.prevOnObject].nextOnObject = b.nextOnObject;
  else
    object.firstBody_ = b.nextOnObject;
  if (b.nextOnObject != kNone) w.bodies[b.nextOnObject].prevOnObject = b.prevOnObject;
  w.order[b.orderIndex] = nullptr;
  ++w.orderHoles;
  b = World::Body{};
  w.freeSlots.push_back(slot);
  c->body_ = Collider::kNoBody;
  // A collider that stops taking part ends its overlaps (its seq is never used again).
  if (w.orderHoles > 64 && w.orderHoles * 2 > w.order.size()) w.TidyOrder();
}

void Physics::Forget(Component* c) {
  if (!c) return;
  // Only colliders have bodies, chained from their object: no type test needed.
  World& w = *world_;
  for (std::uint32_t slot = c->sceneObject().firstBody_; slot != kNone; slot = w.bodies[slot].nextOnObject)
    if (static_cast<Component*>(w.bodies[slot].collider) == c) {
      Unregister(w.bodies[slot].collider);
      return;
    }
}

void Physics::ObjectMoved(const SceneObject& object) {
  World& w = *world_;
  for (std::uint32_t slot = object.firstBody_; slot != kNone; slot = w.bodies[slot].nextOnObject) w.MarkStale(slot);
}

void Physics::Reread(Collider& c) { world_->MarkStale(c.body_); }

std::uint64_t Physics::Version() const { return world_->version; }

const std::vector<Collider*>& Physics::Colliders() const {
  world_->TidyOrder();
  return world_->order;
}

bool Physics::Overlaps(const Collider& a, const Collider& b) { return ShapesOverlap(ShapeOf(a), ShapeOf(b)); }

// ---------------------------------------------------------------------------------------
// Trigger phase

void Physics::TriggerPhase() {
  World& w = *world_;
  w.Refresh();
  // Every overlap that can fire has a collider that is not static on one side and a trigger
  // on at least one: the moving colliders find them all near themselves. Everything is
  // decided before any callback runs; callbacks may then destroy, disable or add colliders.
  using Overlap = World::Overlap;
  std::vector<Overlap>& overlaps = w.overlaps;
  overlaps.clear();
  auto usable = [&](std::uint32_t slot) {
    const World::Body& b = w.bodies[slot];
    return b.collider && b.placed && Usable(b.collider, b.collider->IsAlive());
  };
  auto consider = [&](std::uint32_t ti, std::uint32_t oi) {
    const World::Body& t = w.bodies[ti];
    const World::Body& o = w.bodies[oi];
    if (t.isStatic && o.isStatic) return;
    if (!BoundsOverlap(t.bounds, o.bounds)) return;
    // Only now the collider itself: most neighbours are ruled out by the body alone.
    if (!usable(ti) || !usable(oi)) return;
    if (&t.collider->sceneObject() == &o.collider->sceneObject()) return;
    if (!ShapesOverlap(w.shapes[ti].shape, w.shapes[oi].shape)) return;
    overlaps.push_back({t.seq, o.seq, ti, oi});
  };
  for (const std::uint32_t m : w.moving) {
    // The body alone: consider() asks the collider on both sides of a pair it finds, so a
    // body with no neighbour costs no look at its collider and object.
    if (!w.bodies[m].placed) continue;
    const World::Body& mb = w.bodies[m];
    const Aabb near{mb.bounds.first, mb.bounds.second};
    // Every collider near meets a moving trigger; a moving solid meets only triggers.
    w.grid.Query(near, mb.isTrigger ? World::kSolids | World::kTriggers : World::kTriggers, [&](std::uint32_t x) {
      if (x == m) return;
      const World::Body& xb = w.bodies[x];
      if (!xb.isTrigger)
        consider(m, x);
      else if (!mb.isTrigger)
        consider(x, m);
      else if (mb.seq < xb.seq)  // two triggers: the pair belongs to the one enabled first (met from both)
        consider(m, x);
      else
        consider(x, m);
    });
  }
  // Trigger by trigger in the order enabled, and for each the others in that order.
  std::sort(overlaps.begin(), overlaps.end(), [](const Overlap& a, const Overlap& b) {
    return a.triggerSeq != b.triggerSeq ? a.triggerSeq < b.triggerSeq : a.otherSeq < b.otherSeq;
  });

  using Key = std::pair<std::uint64_t, std::uint64_t>;
  using Began = World::Began;
  std::vector<Key>& now = w.nowOverlapping;
  now.clear();
  // Taken out for the callbacks: one of them may start another trigger phase.
  std::vector<Began> began;
  began.swap(w.began);
  began.clear();
  for (std::size_t i = 0; i < overlaps.size(); ++i) {
    const Overlap& p = overlaps[i];
    if (i > 0 && overlaps[i - 1].triggerSeq == p.triggerSeq && overlaps[i - 1].otherSeq == p.otherSeq) continue;
    const Key key{p.triggerSeq, p.otherSeq};
    now.push_back(key);
    if (!std::binary_search(w.overlapping.begin(), w.overlapping.end(), key)) {
      Collider* t = w.bodies[p.trigger].collider;
      Collider* o = w.bodies[p.other].collider;
      began.push_back({t, t->Token(), o, o->Token(), key});
    }
  }
  // Pairs that stopped overlapping are forgotten here, so a later overlap begins again.
  w.overlapping.swap(now);

  for (const Began& b : began) {
    if (!Usable(b.trigger, b.triggerToken->alive) || !Usable(b.other, b.otherToken->alive)) {
      const auto it = std::lower_bound(w.overlapping.begin(), w.overlapping.end(), b.key);
      if (it != w.overlapping.end() && *it == b.key) w.overlapping.erase(it);
      continue;
    }
    NotifyObject(b.trigger->sceneObject(), *b.other, b.otherToken);
    // The other side hears of it as long as both colliders still exist, even if the first
    // side's callback has since switched something off.
    if (!b.triggerToken->alive || !b.otherToken->alive) continue;
    NotifyObject(b.other->sceneObject(), *b.trigger, b.triggerToken);
  }
  began.clear();  // lets go of the tokens; the list is kept for the next frame
  if (w.began.capacity() < began.capacity()) w.began.swap(began);
}

// ---------------------------------------------------------------------------------------
// Queries

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           bool includeTriggers, const SceneObject* ignore) const {
  const float len = glm::length(direction);
  if (!(len > 0.f) || !(maxDistance >= 0.f)) return std::nullopt;
  const glm::vec3 dir = direction / len;
  World& w = *world_;
  w.Refresh();
  // Whether the collider takes part in this ray at all.
  auto counts = [&](const World::Body& b) {
    const Collider* c = b.collider;
    if (!c || !c->IsAlive() || !c->isActiveAndEnabled()) return false;
    if (c->isTrigger && !includeTriggers) return false;
    const SceneObject& obj = c->sceneObject();
    return !(ignore && (&obj == ignore || obj.IsDescendantOf(ignore)));
  };
  auto entry = [&](std::uint32_t slot) -> std::optional<float> {
    if (!counts(w.bodies[slot])) return std::nullopt;
    const auto t = RayEntry(w.shapes[slot].shape, origin, dir);
    if (!t || *t > maxDistance) return std::nullopt;
    return t;
  };

  const bool finiteRay = Finite(origin) && Finite(dir);
  if (finiteRay && w.loose.empty()) {
    // The nearest hit, the earlier enabled on a tie; cells beyond the nearest so far are
    // passed over.
    const World::Body* best = nullptr;
    float bestDistance = 0.f;
    auto visit = [&](std::uint32_t slot) {
      // The shape first (the body alone), the collider only for a hit that would be the best.
      const auto t = RayEntry(w.shapes[slot].shape, origin, dir);
      if (!t || *t > maxDistance) return best ? bestDistance : maxDistance;
      const World::Body& b = w.bodies[slot];
      if ((!best || *t < bestDistance || (*t == bestDistance && b.seq < best->seq)) && counts(b)) {
        best = &b;
        bestDistance = *t;
      }
      return best ? bestDistance : maxDistance;
    };
    w.grid.Ray(origin, dir, maxDistance, includeTriggers ? World::kSolids | World::kTriggers : World::kSolids, visit);
    if (!best) return std::nullopt;
    return RaycastHit{best->collider, origin + dir * bestDistance, bestDistance};
  }

  // A ray or a shape that is not finite: every candidate in the order enabled, the first
  // nearest kept, exactly as a walk over all of them would.
  std::vector<std::uint32_t> slots;
  if (finiteRay) {
    auto collect = [&](std::uint32_t slot) {
      slots.push_back(slot);
      return maxDistance;
    };
    w.grid.Ray(origin, dir, maxDistance, includeTriggers ? World::kSolids | World::kTriggers : World::kSolids, collect);
    slots.insert(slots.end(), w.loose.begin(), w.loose.end());
    w.SortBySeq(slots);
  } else {
    for (const Collider* c : w.order)
      if (c) slots.push_back(c->body_);
  }
  std::optional<RaycastHit> best;
  for (const std::uint32_t slot : slots) {
    const World::Body& b = w.bodies[slot];
    const auto t = entry(slot);
    if (!t) continue;
    if (!best || *t < best->distance) best = RaycastHit{b.collider, origin + dir * *t, *t};
  }
  return best;
}

std::vector<Physics::NearBox> Physics::StaticBoxesNear(const glm::vec3& lo, const glm::vec3& hi) const {
  World& w = *world_;
  w.Refresh();
  std::vector<std::uint32_t> slots;
  auto take = [&](std::uint32_t slot) {
    const Collider* c = w.bodies[slot].collider;
    if (!c || !c->IsAlive() || !c->isActiveAndEnabled() || !c->isStatic || c->isTrigger) return;
    if (c->Shape() == ColliderShape::Box) slots.push_back(slot);
  };
  if (Finite(lo) && Finite(hi)) {
    w.grid.Query(Aabb{lo, hi}, World::kSolids, take);
    for (const std::uint32_t slot : w.loose) take(slot);
  } else {
    // A region that is not finite rules nothing out.
    for (const Collider* c : w.order)
      if (c) take(c->body_);
  }
  w.SortBySeq(slots);
  std::vector<NearBox> out;
  out.reserve(slots.size());
  for (const std::uint32_t slot : slots) {
    const World::Body& b = w.bodies[slot];
    out.push_back({static_cast<const BoxCollider*>(b.collider), &w.shapes[slot].shape, b.bounds});
  }
  return out;
}

}  // namespace engine
