#pragma once
// Log: one line per message, fanned out to sinks (console, file, memory capture for tests).
// Safe to call from any thread; a sink that throws is skipped and the others still get the line.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// @brief "info", "warning" or "error".
[[nodiscard]] const char* LogLevelName(LogLevel level);

/// @brief Where log lines go. Log calls Write under its own lock, one message at a time.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
};

/// @brief Appends `text` with its control characters escaped (\n, \r, \t, \xNN), as FileSink
/// writes messages: for text from outside that must stay on one line.
void AppendEscaped(std::string& out, std::string_view text);

/// @brief Info to `out` as the plain line; warnings and errors to `err` prefixed "warning: " /
/// "error: ". Defaults to stdout and stderr; the streams are not owned.
class ConsoleSink final : public LogSink {
 public:
  explicit ConsoleSink(std::FILE* out = stdout, std::FILE* err = stderr) : out_(out), err_(err) {}
  void Write(LogLevel level, std::string_view message) override;

 private:
  std::FILE* out_;
  std::FILE* err_;
};

/// @brief Appends "<level> <message>" lines to a file, flushing each one. Control characters
/// in a message are escaped (\n, \r, \t, \xNN) so every message stays exactly one line.
class FileSink final : public LogSink {
 public:
  /// @brief Opens `file` for appending once; throws std::runtime_error naming the file and the
  /// reason when it cannot.
  explicit FileSink(std::filesystem::path file);
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  void Write(LogLevel level, std::string_view message) override;
  [[nodiscard]] const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
  std::FILE* stream_ = nullptr;
};

/// @brief Keeps every message in memory so tests can look at what was logged.
class MemorySink final : public LogSink {
 public:
  struct Entry {
    LogLevel level;
    std::string message;
  };

  void Write(LogLevel level, std::string_view message) override;

  /// @brief A copy of the messages so far, oldest first.
  [[nodiscard]] std::vector<Entry> Entries() const;
  /// @brief True when some whole message equals `exact`.
  [[nodiscard]] bool Contains(std::string_view exact) const;
  /// @brief True when some message contains `text`.
  [[nodiscard]] bool ContainsSubstring(std::string_view text) const;
  /// @brief How many whole messages equal `exact`.
  [[nodiscard]] int Count(std::string_view exact) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

/// @brief The engine's log. Without sinks messages go nowhere.
class Log {
 public:
  void Info(std::string_view message) { Write(LogLevel::Info, message); }
  void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  void Error(std::string_view message) { Write(LogLevel::Error, message); }
  /// @brief Hands the message to every sink in the order they were added. A sink that logs
  /// through the same Log from inside Write has that nested message dropped (no deadlock);
  /// a sink must not add or remove sinks from inside Write.
  void Write(LogLevel level, std::string_view message);

  void AddSink(std::shared_ptr<LogSink> sink);
  void RemoveSink(const LogSink* sink);
  void ClearSinks();

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<LogSink>> sinks_;
};

}  // namespace engine
