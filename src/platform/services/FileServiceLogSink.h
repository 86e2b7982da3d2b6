#pragma once
// FileServiceLogSink: the service log written to a file (replaced at start) or to standard
// output ("-"), one flushed line per call and notification, as --service-log asks.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/services/ServiceLog.h"

namespace services {

class FileServiceLogSink final : public ServiceLogSink {
 public:
  /// @brief The sink for `target` ("-": standard output), or null with `error` naming the file.
  [[nodiscard]] static std::shared_ptr<FileServiceLogSink> Open(const std::string& target, std::string& error);
  ~FileServiceLogSink() override;
  FileServiceLogSink(const FileServiceLogSink&) = delete;
  FileServiceLogSink& operator=(const FileServiceLogSink&) = delete;

  void Write(std::string_view line) override;

 private:
  FileServiceLogSink(std::FILE* file, bool owned) : file_(file), owned_(owned) {}

  std::mutex mutex_;
  std::FILE* file_;
  bool owned_;
};

}  // namespace services
