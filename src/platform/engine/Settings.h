#pragma once
// Settings: the build's settings (web addresses, account ids, simulation knobs), one JSON
// document read once at start. Values are addressed by dotted keys ("web.privacyPolicy"); a
// number part indexes an array ("simulation.direct.adapters.0.className"). A missing key quietly gives the caller's default; a key of the wrong type gives the default
// and logs an error naming the file and the key. Main thread only.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"

namespace engine {

class Settings {
 public:
  explicit Settings(Log& log);
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  /// @brief Settings files larger than this are not read.
  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

  /// @brief Replaces the settings with the file's. On error logs "settings: <file>: <what>",
  /// keeps no values and returns false.
  bool Load(const std::filesystem::path& file);
  /// @brief Same from text already in memory; `fileName` is used in messages.
  bool LoadText(const std::string& text, const std::string& fileName);
  /// @brief No values; File() becomes empty.
  void Clear();

  [[nodiscard]] bool Has(std::string_view key) const;
  /// @brief The value at `key` is a number (for values that may be a name or a number).
  [[nodiscard]] bool IsNumber(std::string_view key) const;
  /// @brief How many elements the array at `key` holds; 0 when missing, and when the value is
  /// not an array (logged like a wrong type).
  [[nodiscard]] std::size_t Count(std::string_view key) const;
  [[nodiscard]] std::string GetString(std::string_view key, const std::string& def = {}) const;
  [[nodiscard]] int GetInt(std::string_view key, int def = 0) const;
  [[nodiscard]] float GetFloat(std::string_view key, float def = 0.f) const;
  /// @brief A number at full precision (money, rates), where a float would round it.
  [[nodiscard]] double GetDouble(std::string_view key, double def = 0.0) const;
  [[nodiscard]] bool GetBool(std::string_view key, bool def = false) const;

  /// @brief Sets a value, creating the objects on its dotted path (tests, command-line overrides).
  void SetString(std::string_view key, std::string value);
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetDouble(std::string_view key, double value);
  void SetBool(std::string_view key, bool value);

  /// @brief Where the values came from ("" when none were loaded), for messages.
  [[nodiscard]] const std::string& File() const { return file_; }

 private:
  struct Doc;
  void WrongType(std::string_view key, std::string_view expected, std::string_view found) const;
  template <class T, class Convert>
  T Read(std::string_view key, T def, Convert convert) const;

  Log& log_;
  std::string file_;
  std::unique_ptr<Doc> doc_;
};

}  // namespace engine
