#pragma once
// Device: what the game asks about the machine it runs on (memory, network, focus, screen
// sleep) and the few things it asks the machine to do (open a web address, quit).

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// @brief MemTotal of /proc/meminfo text in MB (kB / 1024); empty when absent or malformed.
[[nodiscard]] std::optional<int> ParseMemTotalMB(std::string_view meminfo);

/// @brief Reachability from the text of /proc/net/route and /proc/net/ipv6_route: the usable
/// default route with the lowest metric (IPv4 first) on a non-loopback interface decides.
[[nodiscard]] NetworkReachability ReachabilityFromRoutes(std::string_view ipv4Routes, std::string_view ipv6Routes);

/// @brief True for addresses OpenURL accepts: http or https, a host, no spaces or controls.
[[nodiscard]] bool IsOpenableUrl(std::string_view url);

class Device {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;
  using UrlOpener = std::function<bool(const std::string& url)>;

  explicit Device(Log& log);

  /// @brief Total memory in MB, from the override or /proc/meminfo; 0 when unreadable.
  [[nodiscard]] int SystemMemorySizeMB() const;
  void OverrideSystemMemoryMB(std::optional<int> mb) { memoryOverride_ = mb; }

  /// @brief The override when set, else read from the system's routes on every call.
  [[nodiscard]] NetworkReachability InternetReachability() const;
  void OverrideReachability(std::optional<NetworkReachability> r) { reachabilityOverride_ = r; }

  /// @brief Where memory and routes are read from (tests point these at fixture files).
  void SetMemInfoFile(std::filesystem::path file) { memInfoFile_ = std::move(file); }
  void SetRouteFiles(std::filesystem::path ipv4, std::filesystem::path ipv6);

  /// @brief Stored only; the engine calls OnApplicationFocus on components when it changes.
  [[nodiscard]] bool HasFocus() const { return focus_; }
  void SetFocus(bool focus) { focus_ = focus; }

  /// @brief Screen sleep in seconds, or kNeverSleep / kSystemSetting. Other negatives are
  /// refused with a warning.
  [[nodiscard]] int SleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(int timeout);

  /// @brief Opens an http/https address with the opener; anything else is refused with a
  /// warning. Returns whether it was handed over.
  bool OpenURL(const std::string& url);
  /// @brief Replaces the launcher (default: xdg-open, no shell); an empty opener restores it.
  void SetUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

  /// @brief Asks the run to end after the current frame. Safe from any thread.
  void Quit() { quit_ = true; }
  [[nodiscard]] bool QuitRequested() const { return quit_; }

 private:
  bool SpawnOpener(const std::string& url);

  Log& log_;
  std::optional<int> memoryOverride_;
  std::optional<NetworkReachability> reachabilityOverride_;
  std::filesystem::path memInfoFile_ = "/proc/meminfo";
  std::filesystem::path ipv4RouteFile_ = "/proc/net/route";
  std::filesystem::path ipv6RouteFile_ = "/proc/net/ipv6_route";
  bool focus_ = true;
  int sleepTimeout_ = kSystemSetting;
  UrlOpener opener_;
  std::atomic<bool> quit_{false};
};

}  // namespace engine
