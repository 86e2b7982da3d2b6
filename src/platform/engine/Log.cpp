// Log and its sinks. Messages are written under one lock so lines from worker threads never
// interleave, and sinks need not be thread-safe themselves (MemorySink is, for readers).
// Depends on the C stdio streams only.
#include "platform/engine/Log.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

// The Log whose sinks this thread is inside, so a sink that logs again is caught.
thread_local const Log* tWritingLog = nullptr;

}  // namespace

void AppendEscaped(std::string& out, std::string_view message) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (char c : message) {
    auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7f) {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 0xf];
    } else {
      out += c;
    }
  }
}

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void ConsoleSink::Write(LogLevel level, std::string_view message) {
  std::string line;
  line.reserve(message.size() + 10);
  if (level != LogLevel::Info) {
    line += LogLevelName(level);
    line += ": ";
  }
  line += message;
  line += '\n';
  std::FILE* stream = level == LogLevel::Info ? out_ : err_;
  // One fwrite per line, flushed, so stdout and stderr stay in order when both go to a pipe.
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
}

FileSink::FileSink(std::filesystem::path file) : file_(std::move(file)) {
  stream_ = std::fopen(file_.c_str(), "ae");  // append, close-on-exec
  if (!stream_) {
    throw std::runtime_error("log: cannot open " + file_.string() + ": " + std::strerror(errno));
  }
}

FileSink::~FileSink() {
  if (stream_) std::fclose(stream_);
}

void FileSink::Write(LogLevel level, std::string_view message) {
  std::string line = LogLevelName(level);
  line += ' ';
  AppendEscaped(line, message);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stream_);
  std::fflush(stream_);
}

void MemorySink::Write(LogLevel level, std::string_view message) {
  std::lock_guard lock(mutex_);
  entries_.push_back({level, std::string(message)});
}

std::vector<MemorySink::Entry> MemorySink::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

bool MemorySink::Contains(std::string_view exact) const { return Count(exact) > 0; }

bool MemorySink::ContainsSubstring(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const auto& e : entries_) {
    if (e.message.find(text) != std::string::npos) return true;
  }
  return false;
}

int MemorySink::Count(std::string_view exact) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& e : entries_) {
    if (e.message == exact) ++n;
  }
  return n;
}

void MemorySink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

void Log::Write(LogLevel level, std::string_view message) {
  if (tWritingLog == this) return;  // re-entered from one of our own sinks
  std::lock_guard lock(mutex_);
  const Log* outer = tWritingLog;
  tWritingLog = this;
  for (const auto& sink : sinks_) {
    try {
      sink->Write(level, message);
    } catch (...) {
      // A broken sink must not cost the other sinks their line, nor the caller its frame.
    }
  }
  tWritingLog = outer;
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  if (!sink) return;
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

void Log::RemoveSink(const LogSink* sink) {
  std::lock_guard lock(mutex_);
  std::erase_if(sinks_, [sink](const auto& s) { return s.get() == sink; });
}

void Log::ClearSinks() {
  std::lock_guard lock(mutex_);
  sinks_.clear();
}

}  // namespace engine
