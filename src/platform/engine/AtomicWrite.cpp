// Atomic file replacement with POSIX I/O: flock on a lock file beside the target, a uniquely
// named temporary opened with O_CREAT | O_EXCL | O_NOFOLLOW (a planted file or link of either
// kind is refused, never written through), fsync, rename, fsync of the folder.
#include "platform/engine/AtomicWrite.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <system_error>
#include <thread>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr auto kLockWait = std::chrono::seconds(10);
constexpr int kNameTries = 16;

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

fs::path WithSuffix(fs::path file, std::string_view suffix) {
  file += suffix;
  return file;
}

// Held for the whole write; closing the descriptor releases it, also when the process dies.
class WriterLock {
 public:
  ~WriterLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Empty on success, else why the turn could not be had.
  std::string Take(const fs::path& lockFile) {
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) return fmt::format("cannot open the lock {}: {}", lockFile.string(), ErrnoText(errno));
    const auto giveUp = std::chrono::steady_clock::now() + kLockWait;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) return fmt::format("cannot lock {}: {}", lockFile.string(), ErrnoText(errno));
      if (std::chrono::steady_clock::now() >= giveUp)
        return fmt::format("another process has held the lock {} for {} s", lockFile.string(), kLockWait.count());
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {};
  }

 private:
  int fd_ = -1;
};

// Only writers holding the lock create temporaries, so any found under it are a dead writer's.
void RemoveDeadTemporaries(const fs::path& dir, const std::string& prefix) {
  std::error_code ec;
  for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().rfind(prefix, 0) == 0) ::unlink(it->path().c_str());
  }
}

}  // namespace

WriteOutcome WriteFileAtomically(const fs::path& file, std::string_view bytes) {
  WriteOutcome out;
  const fs::path dir = file.parent_path();
  if (!dir.empty()) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
      out.error = fmt::format("cannot create folder {}: {}", dir.string(), ec.message());
      return out;
    }
  }
  WriterLock lock;
  out.error = lock.Take(WithSuffix(file, ".lock"));
  if (!out.error.empty()) return out;
  const std::string prefix = file.filename().string() + ".tmp-";
  RemoveDeadTemporaries(dir, prefix);

  // A name of its own: the exclusive open refuses anything already there, a planted link included.
  std::random_device entropy;
  fs::path tmp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < kNameTries; ++attempt) {
    tmp = WithSuffix(file, fmt::format(".tmp-{}-{:08x}", ::getpid(), entropy()));
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    out.error = fmt::format("cannot create {}: {}", tmp.string(), ErrnoText(errno));
    return out;
  }
  auto fail = [&](const char* what, int err, bool open) {
    if (open) ::close(fd);
    ::unlink(tmp.c_str());
    out.error = fmt::format("{} {}: {}", what, tmp.string(), ErrnoText(err));
    return out;
  };
  std::size_t off = 0;
  while (off < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write", errno, true);
    }
    off += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("cannot sync", errno, true);
  if (::close(fd) != 0) return fail("cannot close", errno, false);
  if (::rename(tmp.c_str(), file.c_str()) != 0) return fail("cannot rename over the file:", errno, false);
  // Syncing the folder makes the rename itself survive a power cut.
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0 || ::fsync(dfd) != 0) {
    if (errno != EINVAL) out.warning = fmt::format("could not sync folder: {}", ErrnoText(errno));
  }
  if (dfd >= 0) ::close(dfd);
  return out;
}

}  // namespace engine
