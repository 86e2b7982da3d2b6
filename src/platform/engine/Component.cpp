// Component base: enable flag, and the task and delayed-call calls it forwards to the engine.
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_ && object_->IsAttached()) engine().RefreshComponent(*this);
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
