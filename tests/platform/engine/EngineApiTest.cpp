// The engine's bookkeeping calls are for its own components and objects: game code, the
// kit, the window and the app reach lifecycle and tasks only through Component and
// SceneObject. Checked at compile time; a call made public again fails the build here.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::SceneObject;

template <class E>
concept CanRegisterComponent = requires(E& e, Component& c) {
  e.RegisterComponent(c);
};
template <class E>
concept CanRefreshComponent = requires(E& e, Component& c) {
  e.RefreshComponent(c);
};
template <class E>
concept CanReportHierarchyChange = requires(E& e, SceneObject& o) {
  e.OnHierarchyActiveChanged(o);
};
template <class E>
concept CanStartTaskFor = requires(E& e, Component& c, engine::FrameTask t) {
  e.StartTask(c, std::move(t));
};
template <class E>
concept CanStopTasksOf = requires(E& e, Component& c) {
  e.StopAllTasks(c);
};
template <class E>
concept CanInvokeFor = requires(E& e, Component& c) {
  e.Invoke(c, "op", 0.f);
};
template <class E>
concept CanCancelInvokeFor = requires(E& e, Component& c) {
  e.CancelInvoke(c);
};
template <class E>
concept CanAskIsInvokingFor = requires(const E& e, const Component& c) {
  e.IsInvoking(c, "op");
};
// Control: a public call passes the same kind of check, so the ones above test access.
template <class E>
concept CanCountTasks = requires(const E& e) {
  e.TaskCount();
};

TEST(EngineApi, BookkeepingCallsAreReachableOnlyByTheEnginesOwnClasses) {
  static_assert(CanCountTasks<Engine>);
  static_assert(!CanRegisterComponent<Engine>, "RegisterComponent is engine-internal");
  static_assert(!CanRefreshComponent<Engine>, "RefreshComponent is engine-internal");
  static_assert(!CanReportHierarchyChange<Engine>, "OnHierarchyActiveChanged is engine-internal");
  static_assert(!CanStartTaskFor<Engine>, "tasks start through Component::StartTask");
  static_assert(!CanStopTasksOf<Engine>, "tasks stop through Component::StopAllTasks");
  static_assert(!CanInvokeFor<Engine>, "delayed calls go through Component::Invoke");
  static_assert(!CanCancelInvokeFor<Engine>, "delayed calls go through Component::CancelInvoke");
  static_assert(!CanAskIsInvokingFor<Engine>, "delayed calls go through Component::IsInvoking");
  SUCCEED();
}

}  // namespace
