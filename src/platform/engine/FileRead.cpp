// Capped whole-file reads with POSIX I/O: opened without blocking (a FIFO with no writer would
// hang a plain open), checked to be a regular file of a size within the cap, then read.
#include "platform/engine/FileRead.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace engine {

namespace {

FileBytes Failed(ReadFailure failure, std::string error) {
  FileBytes out;
  out.failure = failure;
  out.error = std::move(error);
  return out;
}

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Closes the descriptor on every way out.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string TooLargeText(std::size_t cap) {
  constexpr std::size_t kKiB = 1024;
  constexpr std::size_t kMiB = kKiB * kKiB;
  if (cap >= kMiB && cap % kMiB == 0) return fmt::format("larger than the limit of {} MiB", cap / kMiB);
  if (cap >= kKiB && cap % kKiB == 0) return fmt::format("larger than the limit of {} KiB", cap / kKiB);
  return fmt::format("larger than the limit of {} bytes", cap);
}

FileBytes ReadFileCapped(const std::filesystem::path& file, std::size_t cap) {
  Fd in{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
  if (in.fd < 0) {
    const int err = errno;
    // As std::filesystem sees it: a path through a plain file names nothing.
    if (err == ENOENT || err == ENOTDIR) return Failed(ReadFailure::Missing, ErrnoText(err));
    return Failed(ReadFailure::Unreadable, ErrnoText(err));
  }
  struct stat st {};
  if (::fstat(in.fd, &st) != 0) return Failed(ReadFailure::Unreadable, ErrnoText(errno));
  if (!S_ISREG(st.st_mode)) return Failed(ReadFailure::NotAFile, "not a regular file");
  if (st.st_size < 0 || static_cast<std::size_t>(st.st_size) > cap)
    return Failed(ReadFailure::TooLarge, TooLargeText(cap));
  // Plain blocking reads from here on (the flag means nothing to most regular files anyway).
  ::fcntl(in.fd, F_SETFL, ::fcntl(in.fd, F_GETFL) & ~O_NONBLOCK);

  FileBytes out;
  std::string& bytes = out.bytes;
  constexpr std::size_t kChunk = 64 * 1024;
  bytes.reserve(std::min(static_cast<std::size_t>(st.st_size), cap) + 1);
  for (;;) {
    const std::size_t have = bytes.size();
    // Never more than one byte past the cap: enough to know the file is too large.
    const std::size_t want = std::min(kChunk, cap + 1 - have);
    bytes.resize(have + want);
    const ssize_t n = ::read(in.fd, bytes.data() + have, want);
    if (n < 0) {
      bytes.resize(have);
      if (errno == EINTR) continue;
      return Failed(ReadFailure::Unreadable, ErrnoText(errno));
    }
    bytes.resize(have + static_cast<std::size_t>(n));
    if (n == 0) break;
    if (bytes.size() > cap) return Failed(ReadFailure::TooLarge, TooLargeText(cap));
  }
  return out;
}

}  // namespace engine
