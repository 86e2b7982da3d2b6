#pragma once
// Prefs: the game's persistent typed key-value store (int, float, string by string key).
// Writes stay in memory until Save, which replaces the file atomically. Main thread only.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include "platform/engine/Log.h"

namespace engine {

class Prefs {
 public:
  /// @brief An empty `file` keeps the store in memory only (Save does nothing and succeeds).
  Prefs(std::filesystem::path file, Log& log);

  /// @brief Files larger than this are not read (and not written: the next start could not read them).
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

  /// @brief Replaces the store with the file's contents; a missing file is an empty store. A
  /// corrupt file is moved aside to "<file>.corrupt" with a warning; its valid entries are kept.
  /// A copy set aside before is renamed "<file>.corrupt-<when it was written, UTC>[-n]". A file
  /// that cannot be read (permissions, not a regular file, over the cap) stays in place with a
  /// warning, and Save refuses to replace it while it is there.
  void Load();

  /// @brief The stored value, or `def` when the key is missing or holds another type.
  [[nodiscard]] int GetInt(const std::string& key, int def = 0) const;
  [[nodiscard]] float GetFloat(const std::string& key, float def = 0.f) const;
  [[nodiscard]] std::string GetString(const std::string& key, const std::string& def = "") const;

  /// @brief Sets the value and its type, replacing whatever the key held.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, std::string value);

  [[nodiscard]] bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  /// @brief Writes the store to the file atomically (WriteFileAtomically: a second game on the
  /// same data directory waits its turn). On failure logs an error naming the file and the
  /// reason, keeps the old file, returns false.
  bool Save();

  /// @brief True when the store holds changes that Save has not written yet.
  [[nodiscard]] bool IsDirty() const { return dirty_; }
  [[nodiscard]] const std::filesystem::path& File() const { return file_; }

 private:
  using Value = std::variant<int, float, std::string>;

  void Set(const std::string& key, Value value);
  void SetAside(const std::string& problem, std::size_t kept);
  bool MoveAside(std::string& reason, std::filesystem::path& earlier);

  std::filesystem::path file_;
  Log& log_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  bool setAsidePending_ = false;  // a corrupt file is still in place and must not be overwritten
  bool unreadable_ = false;       // the file could not be read and must not be overwritten
};

}  // namespace engine
