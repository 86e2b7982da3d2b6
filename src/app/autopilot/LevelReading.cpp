// Geometry, colliders and mesh queries the level's pilot reads. Depends on the engine's
// physics, navigation mesh and the rats (whose carried items are out of reach).
#include "app/autopilot/LevelReading.h"

#include <vector>

#include "game/hazards/Rat.h"

namespace app::autopilot {

namespace {

constexpr float kNoPathPenalty = 50.f;  // metres added to targets without a whole path

}  // namespace

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

glm::vec3 FlatDir(const glm::vec3& from, const glm::vec3& to) {
  glm::vec3 d(to.x - from.x, 0.f, to.z - from.z);
  const float l = glm::length(d);
  // Points closer than 0.01 mm give zero instead of a division by almost nothing.
  return l > 1e-5f ? d / l : glm::vec3(0.f);
}

bool Inside(const glm::vec3& p, const std::pair<glm::vec3, glm::vec3>& box, float margin) {
  return p.x >= box.first.x - margin && p.x <= box.second.x + margin && p.y >= box.first.y - margin &&
         p.y <= box.second.y + margin && p.z >= box.first.z - margin && p.z <= box.second.z + margin;
}

// Searches depth first, with the object's own colliders before its children's. A disabled trigger
// counts too, whereas SolidOf also asks for an active and enabled collider.
engine::Collider* TriggerOf(const engine::SceneObject& o) {
  for (engine::Collider* c : o.GetComponents<engine::Collider>())
    if (c->IsAlive() && c->isTrigger) return c;
  for (engine::SceneObject* child : o.Children())
    if (engine::Collider* c = TriggerOf(*child)) return c;
  return nullptr;
}

engine::Collider* SolidOf(const engine::SceneObject& o) {
  for (engine::Collider* c : o.GetComponents<engine::Collider>())
    if (c->IsAlive() && !c->isTrigger && c->isActiveAndEnabled()) return c;
  for (engine::SceneObject* child : o.Children())
    if (engine::Collider* c = SolidOf(*child)) return c;
  return nullptr;
}

glm::vec3 CentreOf(const engine::SceneObject& o) {
  if (engine::Collider* c = SolidOf(o)) return c->WorldCenter();
  return o.Position();
}

// Starts at the parent and climbs to the root, so an item nested deep under a rat is found, but a
// rat itself does not count as carried.
bool CarriedByRat(const engine::SceneObject& o) {
  for (const engine::SceneObject* p = o.Parent(); p; p = p->Parent())
    if (p->GetComponent<Rat>()) return true;
  return false;
}

glm::vec3 NavPoint(const engine::NavMesh& mesh, const glm::vec3& p) {
  if (auto onMesh = mesh.ClosestPoint(p)) return *onMesh;
  return p;
}

// Adds up the flat legs between the corners, starting from `from` itself. A target 8 m off with no
// path costs 58, and so does a partial path of 8 m, so a whole walk of up to 58 m still ranks no
// worse. The result is a cost for comparing targets, not always a true distance.
float PathLength(const engine::NavMesh& mesh, const glm::vec3& from, const glm::vec3& to) {
  std::vector<glm::vec3> corners;
  bool complete = false;
  if (!mesh.FindPath(from, to, corners, &complete) || corners.empty()) return Flat(from, to) + kNoPathPenalty;
  float length = Flat(from, corners.front());
  for (std::size_t i = 1; i < corners.size(); ++i) length += Flat(corners[i - 1], corners[i]);
  return complete ? length : length + kNoPathPenalty;
}

}  // namespace app::autopilot
