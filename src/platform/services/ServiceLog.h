#pragma once
// ServiceLog: the one place every call the game makes to an outside service, and every
// notification it receives, passes. Each becomes one line with the game time:
//   "[f12 0.183s] call mediation LoadInterstitial 4f1c..."
//   "[f14 0.217s] note mediation interstitial.loaded 4f1c..."
// Registered secrets (the SDK key) are masked in every line. Without sinks nothing is written.
// Main loop only: calls and deliveries both happen there.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace services {

class ServiceLogSink {
 public:
  virtual ~ServiceLogSink() = default;
  virtual void Write(std::string_view line) = 0;
};

/// @brief Keeps the lines in memory (tests).
class MemoryServiceLogSink final : public ServiceLogSink {
 public:
  void Write(std::string_view line) override;
  [[nodiscard]] std::vector<std::string> Lines() const;
  /// @brief True when some line contains `text`.
  [[nodiscard]] bool Contains(std::string_view text) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

class ServiceLog {
 public:
  /// @brief What a line starts with: the game time.
  using Stamp = std::function<std::string()>;

  explicit ServiceLog(Stamp stamp = {});
  /// @brief "[f<frame> <scaled time>s]" of the engine.
  [[nodiscard]] static Stamp GameTimeOf(const engine::Engine& engine);

  /// @brief "call <service> <text>".
  void Call(std::string_view service, std::string_view text);
  /// @brief "note <service> <text>".
  void Notification(std::string_view service, std::string_view text);

  /// @brief From now on `secret` is written as "***" wherever it appears (4 characters or more).
  void AddSecret(std::string secret);
  [[nodiscard]] std::string Mask(std::string_view text) const;

  void AddSink(std::shared_ptr<ServiceLogSink> sink);
  void RemoveSink(const ServiceLogSink* sink);
  [[nodiscard]] bool HasSinks() const;

 private:
  void Write(std::string_view kind, std::string_view service, std::string_view text);

  Stamp stamp_;
  mutable std::mutex mutex_;
  std::vector<std::string> secrets_;
  std::vector<std::shared_ptr<ServiceLogSink>> sinks_;
};

}  // namespace services
