// The Android bridge's stand-ins (desktop: always fails; scripted: records for tests) and the
// process-wide slot through which the game reaches whichever bridge is installed.
#include "platform/services/AndroidBridge.h"

#include <algorithm>

namespace services {

namespace {

// Callers reach a bridge through a mutex-guarded slot and get a shared_ptr, so one that is
// replaced while in use lives until its last holder drops it. The scripted bridge's object and
// method calls take its own mutex, record a line, then raise if told to, and only after that hand
// out an object: a failed call still shows in the record but leaves nothing to release.
constexpr const char* kNoRuntime = "no Android runtime in this desktop build";

std::mutex& SlotMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<AndroidBridge>& Slot() {
  static std::shared_ptr<AndroidBridge> bridge;
  return bridge;
}

}  // namespace

JavaObject DesktopAndroidBridge::CurrentActivity() { throw AndroidError(kNoRuntime); }

JavaObject DesktopAndroidBridge::NewObject(const std::string& className, const std::string& text) {
  (void)text;
  throw AndroidError(std::string(kNoRuntime) + " (cannot create " + className + ")");
}

void DesktopAndroidBridge::CallVoid(JavaObject target, const std::string& method, JavaObject argument) {
  (void)target;
  (void)argument;
  throw AndroidError(std::string(kNoRuntime) + " (cannot call " + method + ")");
}

// The caller must already hold mutex_, which is not recursive. Incrementing first makes the first
// id 1, so 0 stays free to mean no object.
JavaObject ScriptedAndroidBridge::Hand() {
  JavaObject o{++next_};
  live_.push_back(o.id);
  return o;
}

void ScriptedAndroidBridge::Record(std::string line) { calls_.push_back(std::move(line)); }

// An empty failOn_ matches no call. A match does not clear it, so the named call keeps failing
// until FailOn sets another name.
void ScriptedAndroidBridge::MaybeFail(const std::string& call) {
  if (call == failOn_) throw AndroidError(failMessage_);
}

JavaObject ScriptedAndroidBridge::CurrentActivity() {
  std::lock_guard lock(mutex_);
  Record("CurrentActivity");
  MaybeFail("CurrentActivity");
  return Hand();
}

JavaObject ScriptedAndroidBridge::NewObject(const std::string& className, const std::string& text) {
  std::lock_guard lock(mutex_);
  Record("NewObject " + className + " " + text);
  MaybeFail("NewObject");
  return Hand();
}

void ScriptedAndroidBridge::CallVoid(JavaObject target, const std::string& method, JavaObject argument) {
  std::lock_guard lock(mutex_);
  Record("CallVoid " + std::to_string(target.id) + " " + method + " " + std::to_string(argument.id));
  MaybeFail("CallVoid");
}

void ScriptedAndroidBridge::Release(JavaObject object) noexcept {
  std::lock_guard lock(mutex_);
  try {
    Record("Release " + std::to_string(object.id));
  } catch (...) {
    // Out of memory while writing the line down: the release itself still counts.
  }
  // An id that is not live, such as one released twice, is still recorded but removes nothing
  // here.
  live_.erase(std::remove(live_.begin(), live_.end(), object.id), live_.end());
}

std::vector<std::string> ScriptedAndroidBridge::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::size_t ScriptedAndroidBridge::LiveObjects() const {
  std::lock_guard lock(mutex_);
  return live_.size();
}

void ScriptedAndroidBridge::FailOn(std::string call, std::string message) {
  std::lock_guard lock(mutex_);
  failOn_ = std::move(call);
  failMessage_ = std::move(message);
}

std::shared_ptr<AndroidBridge> CurrentAndroidBridge() {
  std::lock_guard lock(SlotMutex());
  // Filled on first use, and again after a null was installed.
  if (!Slot()) Slot() = std::make_shared<DesktopAndroidBridge>();
  return Slot();
}

std::shared_ptr<AndroidBridge> SetAndroidBridge(std::shared_ptr<AndroidBridge> bridge) {
  std::lock_guard lock(SlotMutex());
  std::shared_ptr<AndroidBridge> previous = std::move(Slot());
  Slot() = std::move(bridge);
  return previous;
}

}  // namespace services
