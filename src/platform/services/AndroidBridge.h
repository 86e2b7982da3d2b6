#pragma once
// The bridge to the Android runtime: the few Java calls the game makes (the current activity,
// a new object, a method call) behind a small interface. On the desktop there is no Android
// runtime, so the stand-in raises AndroidError on every call and callers log it. The game
// reaches the bridge through CurrentAndroidBridge(); tests install their own.

#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace services {

/// @brief What a failed bridge call raises; the message says what went wrong.
class AndroidError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// @brief A Java object held by the bridge until it is released; 0 is no object.
struct JavaObject {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  /// @brief The activity the game runs in.
  virtual JavaObject CurrentActivity() = 0;
  /// @brief `new className(text)`, for classes built from one string (an intent from its action).
  virtual JavaObject NewObject(const std::string& className, const std::string& text) = 0;
  /// @brief `target.method(argument)` with no result.
  virtual void CallVoid(JavaObject target, const std::string& method, JavaObject argument) = 0;
  /// @brief Lets the runtime free the object; never raises.
  virtual void Release(JavaObject object) noexcept = 0;
};

/// @brief Releases its object through the bridge when it goes out of scope, on success or error.
class ScopedJavaObject {
 public:
  ScopedJavaObject(AndroidBridge& bridge, JavaObject object) : bridge_(bridge), object_(object) {}
  ~ScopedJavaObject() {
    if (object_) bridge_.Release(object_);
  }
  ScopedJavaObject(const ScopedJavaObject&) = delete;
  ScopedJavaObject& operator=(const ScopedJavaObject&) = delete;
  [[nodiscard]] JavaObject get() const { return object_; }

 private:
  AndroidBridge& bridge_;
  JavaObject object_;
};

/// @brief The desktop build: there is no Android runtime, every call raises AndroidError.
class DesktopAndroidBridge final : public AndroidBridge {
 public:
  JavaObject CurrentActivity() override;
  JavaObject NewObject(const std::string& className, const std::string& text) override;
  void CallVoid(JavaObject target, const std::string& method, JavaObject argument) override;
  void Release(JavaObject object) noexcept override { (void)object; }
};

/// @brief Tests: writes every call down as a line, hands out fresh objects, and raises
/// AndroidError at the call the test names (failOn: "CurrentActivity", "NewObject", "CallVoid").
class ScriptedAndroidBridge final : public AndroidBridge {
 public:
  JavaObject CurrentActivity() override;
  JavaObject NewObject(const std::string& className, const std::string& text) override;
  void CallVoid(JavaObject target, const std::string& method, JavaObject argument) override;
  void Release(JavaObject object) noexcept override;

  /// @brief The calls so far, e.g. "NewObject android.content.Intent android.settings.WIFI_SETTINGS".
  [[nodiscard]] std::vector<std::string> Calls() const;
  /// @brief Objects handed out and not released yet.
  [[nodiscard]] std::size_t LiveObjects() const;
  void FailOn(std::string call, std::string message);

 private:
  JavaObject Hand();
  void Record(std::string line);
  void MaybeFail(const std::string& call);

  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<std::uint64_t> live_;
  std::uint64_t next_ = 0;
  std::string failOn_;
  std::string failMessage_;
};

/// @brief The bridge in use: the desktop stand-in unless one was installed. Safe from any thread.
[[nodiscard]] std::shared_ptr<AndroidBridge> CurrentAndroidBridge();
/// @brief Installs `bridge` (null restores the desktop stand-in); returns the one it replaces.
std::shared_ptr<AndroidBridge> SetAndroidBridge(std::shared_ptr<AndroidBridge> bridge);

/// @brief Installs a bridge for the lifetime of a scope (tests), then puts the previous one back.
class ScopedAndroidBridge {
 public:
  explicit ScopedAndroidBridge(std::shared_ptr<AndroidBridge> bridge)
      : previous_(SetAndroidBridge(std::move(bridge))) {}
  ~ScopedAndroidBridge() { SetAndroidBridge(std::move(previous_)); }
  ScopedAndroidBridge(const ScopedAndroidBridge&) = delete;
  ScopedAndroidBridge& operator=(const ScopedAndroidBridge&) = delete;

 private:
  std::shared_ptr<AndroidBridge> previous_;
};

}  // namespace services
