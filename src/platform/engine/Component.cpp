// Component base: enable flag, and the task and delayed-call calls it forwards to the engine.
#include "platform/engine/Component.h"

#include <typeindex>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

// Enable changes, tasks and delayed calls are handed to the engine, which is reached through the
// owning object. The kind functions keep cast answers on the type record, where ComponentAs finds
// them for later objects of the same class.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_ && object_->IsAttached()) engine().RefreshComponent(*this);
}

void Component::AssignType(const TypeInfo* type) {
  type_ = type;
  // A record that describes only a base class must not collect cast answers, because different
  // subclasses sharing it could answer differently.
  typeExact_ = type && type->type == std::type_index(typeid(*this));
}

int Component::KnownKind(const void* key) const {
  if (!typeExact_) return -1;
  for (const auto& [k, isA] : type_->kinds)
    if (k == key) return isA ? 1 : 0;
  // Unknown, so ComponentAs does the dynamic_cast itself and then calls RememberKind.
  return -1;
}

void Component::RememberKind(const void* key, bool isA) const {
  if (typeExact_) type_->kinds.emplace_back(key, isA);
}

std::string Component::TypeName() const {
  return type_ ? type_->name : std::string("Component");
}

TaskHandle Component::StartTask(FrameTask task) { return engine().StartTask(*this, std::move(task)); }
void Component::StopTask(TaskHandle handle) { engine().StopTask(handle); }
void Component::StopAllTasks() { engine().StopAllTasks(*this); }
void Component::Invoke(std::string_view op, float delay) { engine().Invoke(*this, op, delay); }
void Component::CancelInvoke(std::string_view op) { engine().CancelInvoke(*this, op); }
void Component::CancelInvoke() { engine().CancelInvoke(*this); }
bool Component::IsInvoking(std::string_view op) const { return engine().IsInvoking(*this, op); }

}  // namespace engine
