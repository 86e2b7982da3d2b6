// Scene graph node: transform maths, hierarchy, activation and component ownership.
#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

// Keeps local position, rotation and scale as the source values and works out world values on
// demand from the parent's, marking each kept one with a bit in worldValid_. Changing a local
// value or the parent clears those bits down the subtree through WorldChanged, which also informs
// the physics. The active state is instead recomputed at once for the whole subtree. Children are
// plain pointers, while components are owned here.
SceneObject::SceneObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

// Defined here because destroying components_ needs the complete Component type, which the header
// only forward-declares.
SceneObject::~SceneObject() = default;

void SceneObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  tag_ = std::move(tag);
  engine_->OnTagChanged(*this);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The whole subtree is brought up to date before the engine is told, so it sees the final flags.
  // A root counts as having an active parent.
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
  engine_->OnHierarchyActiveChanged(*this);
}

void SceneObject::RefreshActive(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (auto* c : children_) c->RefreshActive(activeInHierarchy_);
}

// The kept world values are computed by exactly the expressions a fresh walk up the parents
// would use, so keeping them changes no result, only how often they are worked out.
glm::mat4 SceneObject::LocalToWorld() const {
  if (!(worldValid_ & kMatrix)) {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (1,0,0), the local point (1,0,0) lands at (3,0,0).
    const glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.f), localScale_);
    localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
    worldValid_ |= kMatrix;
  }
  return localToWorld_;
}

glm::vec3 SceneObject::Position() const {
  if (!(worldValid_ & kPosition)) {
    // Going through the parent's matrix also marks that matrix as kept, which upholds the rule
    // WorldChanged relies on to stop early.
    worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    worldValid_ |= kPosition;
  }
  return worldPosition_;
}

glm::quat SceneObject::Rotation() const {
  if (!(worldValid_ & kRotation)) {
    worldRotation_ = parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
    worldValid_ |= kRotation;
  }
  return worldRotation_;
}

glm::vec3 SceneObject::LossyScale() const {
  if (!(worldValid_ & kScale)) {
    // A plain product per axis, so 2 under a parent of 3 gives 6; skew from rotated parents is not
    // represented.
    lossyScale_ = parent_ ? parent_->LossyScale() * localScale_ : localScale_;
    worldValid_ |= kScale;
  }
  return lossyScale_;
}

void SceneObject::WorldChanged() {
  // Nothing kept here means nothing kept below either (see WorldValue), and the colliders
  // here were already told.
  if (worldValid_ == 0) return;
  // Cleared before the physics is told, so a pose read from this object during that call is
  // computed from the new values.
  worldValid_ = 0;
  if (firstBody_ != kNoBody) engine_->physics().ObjectMoved(*this);
  for (SceneObject* c : children_) c->WorldChanged();
}

void SceneObject::SetPosition(const glm::vec3& world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  WorldChanged();
}

void SceneObject::SetRotation(const glm::quat& world) {
  // World rotation is parent times local, so the local one is the parent's inverse times the
  // wanted rotation.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * world) : glm::normalize(world);
  WorldChanged();
}

glm::vec3 SceneObject::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.f));
}

glm::vec3 SceneObject::InverseTransformPoint(const glm::vec3& world) const {
  if (!(worldValid_ & kInverse)) {
    worldToLocal_ = glm::inverse(LocalToWorld());
    worldValid_ |= kInverse;
  }
  return glm::vec3(worldToLocal_ * glm::vec4(world, 1.f));
}

glm::vec3 SceneObject::Forward() const { return glm::normalize(Rotation() * glm::vec3(0.f, 0.f, 1.f)); }
glm::vec3 SceneObject::Up() const { return glm::normalize(Rotation() * glm::vec3(0.f, 1.f, 0.f)); }
glm::vec3 SceneObject::Right() const { return glm::normalize(Rotation() * glm::vec3(1.f, 0.f, 0.f)); }

void SceneObject::RotateLocal(const glm::vec3& axis, float degrees) {
  // Multiplying on the right turns about the object's own axis: after a 90 degree turn about Y,
  // local X points along world -Z. The axis may have any length but zero.
  localRotation_ = glm::normalize(localRotation_ * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
  WorldChanged();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  // Refusing itself and its descendants keeps the graph free of cycles, which would make the walks
  // up and down endless.
  if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(this))) return;
  // Read before unlinking, while the old parent still applies. These reads also set bits in
  // worldValid_, so the WorldChanged call below cannot return early.
  glm::vec3 worldPos = Position();
  glm::quat worldRot = Rotation();
  glm::vec3 worldScale = LossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  ++engine_->structureChanges_;
  WorldChanged();
  if (keepWorldPose) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // Divides out the new parent's scale per axis: world scale 6 under a parent of 3 gives local
    // 2. A zero parent axis gives 0 instead of a division by zero.
    glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.f);
    SetLocalScale(glm::vec3(ps.x != 0.f ? worldScale.x / ps.x : 0.f, ps.y != 0.f ? worldScale.y / ps.y : 0.f,
                            ps.z != 0.f ? worldScale.z / ps.z : 0.f));
  }
  // A survivor's children survive with it; a child adopted into a scene object does not.
  survivesLoad_ = parent_ ? parent_->survivesLoad_ : survivesLoad_;
  bool wasActive = activeInHierarchy_;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
  // Only a change of the effective state is reported; moving between two active parents is silent.
  if (wasActive != activeInHierarchy_) engine_->OnHierarchyActiveChanged(*this);
}

SceneObject* SceneObject::Root() {
  SceneObject* s = this;
  while (s->parent_) s = s->parent_;
  return s;
}

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  // Each round matches one path segment against the direct children and takes the first living
  // match, without backtracking to a later sibling of the same name. "A/B" looks for A here, then
  // B below A; "A/" yields A, and an empty path yields nullptr.
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto* c : cur->children_)
      if (c->IsAlive() && c->name_ == head) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return cur == this ? nullptr : const_cast<SceneObject*>(cur);
}

std::string SceneObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Component* SceneObject::AddComponentInstance(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  ++engine_->structureChanges_;
  // Known from the start, so checks of a staged scene name the component's type.
  if (!raw->type_) raw->AssignType(engine_->registry().TypeOf(*raw));
  components_.push_back(std::move(c));
  // On a detached or template object the component is only stored, with its owner and type set; no
  // lifecycle call runs.
  if (attached_ && !isTemplate_) {
    engine_->RegisterComponent(*raw);
    // Fetched before Awake, which may destroy the component, so that afterwards the token can be
    // asked whether it is still alive. Only a survivor is refreshed.
    auto token = raw->Token();
    raw->awoken_ = true;
    raw->Awake();
    if (token->alive) engine_->RefreshComponent(*raw);
  }
  return raw;
}

Component* SceneObject::GetComponentByTypeName(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->IsAlive() && c->Type() && c->Type()->IsA(typeName)) return c.get();
  return nullptr;
}

void SceneObject::SendMessage(std::string_view op) {
  // The pointers are copied first because an operation may add components and reallocate
  // components_. Ones added meanwhile are not called, and liveness is checked again at each one's
  // turn.
  std::vector<Component*> list;
  for (auto& c : components_) list.push_back(c.get());
  for (Component* c : list) {
    if (!c->IsAlive() || !c->Type()) continue;
    const OpInfo* info = c->Type()->FindOp(op);
    // An operation of this name that takes an argument is skipped, as there is no value to pass.
    if (info && info->arg == ArgKind::None) info->call(*c, {});
  }
}

}  // namespace engine
