// The service log's file and standard-output sink. Standard C streams only.
#include "platform/services/FileServiceLogSink.h"

#include <cerrno>
#include <cstring>

namespace services {

// Picks the C stream that Write appends to, and notes in owned_ whether the destructor closes it:
// a file is closed, standard output is left open for the rest of the process.
std::shared_ptr<FileServiceLogSink> FileServiceLogSink::Open(const std::string& target, std::string& error) {
  if (target == "-") return std::shared_ptr<FileServiceLogSink>(new FileServiceLogSink(stdout, false));
  std::FILE* f = std::fopen(target.c_str(), "we");
  if (!f) {
    error = "cannot write " + target + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::shared_ptr<FileServiceLogSink>(new FileServiceLogSink(f, true));
}

FileServiceLogSink::~FileServiceLogSink() {
  if (owned_) std::fclose(file_);
}

void FileServiceLogSink::Write(std::string_view line) {
  // Held across text, newline and flush, so lines from different threads cannot mix.
  std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

}  // namespace services
