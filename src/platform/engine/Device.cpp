// Device: total memory from /proc/meminfo, reachability from the kernel's route tables,
// focus and screen-sleep state, and web addresses handed to xdg-open without a shell.
// Depends on Log, fmt and POSIX spawning.
#include "platform/engine/Device.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/engine/FileRead.h"

// Small stateless parsers cut text into lines, fields and numbers, and the memory and route
// functions build on them without touching files themselves. Device's queries read the files
// afresh on each call and pass the text down, unless an override is set, which skips the reading.
// Malformed input becomes an empty optional, and the queries turn that into 0 MB or NotReachable.
// Web addresses take a separate path: OpenURL checks the address first, then gives it to the
// installed opener or, without one, starts a child process.
extern char** environ;

namespace engine {

namespace {

constexpr std::size_t kMaxSystemFileBytes = 1 << 20;

// Whole contents of a small system file; empty when it cannot be read. /proc files report
// size 0, so the read goes on to the end (or the cap) rather than trusting the size.
std::string ReadSmallFile(const std::filesystem::path& file) { return ReadFileCapped(file, kMaxSystemFileBytes).bytes; }

// The views point into text, which must outlive them. Blank lines inside are kept as empty views,
// but a final newline adds none: "a\n\nb\n" gives "a", "", "b".
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto end = text.find('\n');
    lines.push_back(text.substr(0, end));
    // Without this exit, end + 1 would wrap from npos to 0, nothing would be removed and the loop
    // would never end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A run of blanks counts as one separator, so column padding never produces empty fields.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// The whole string must be the number: "12kB" stops early and gives nothing, as do a "0x" prefix,
// a sign or a value beyond 64 bits.
std::optional<std::uint64_t> ParseNumber(std::string_view s, int base) {
  std::uint64_t v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (ec != std::errc() || ptr != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

constexpr std::uint64_t kRouteUp = 0x0001;      // RTF_UP
constexpr std::uint64_t kRouteReject = 0x0200;  // RTF_REJECT: "unreachable" placeholders

// iface is a view into the route text, so a DefaultRoute must not outlive that text.
struct DefaultRoute {
  std::string_view iface;
  std::uint64_t metric = 0;
};

bool Usable(std::uint64_t flags, std::string_view iface) {
  return (flags & kRouteUp) && !(flags & kRouteReject) && iface != "lo";
}

// The strict comparison keeps the earlier route when metrics are equal.
void Consider(std::optional<DefaultRoute>& best, std::string_view iface, std::uint64_t metric) {
  if (!best || metric < best->metric) best = DefaultRoute{iface, metric};
}

// Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT (hex but metric).
std::optional<DefaultRoute> DefaultRouteV4(std::string_view text) {
  std::optional<DefaultRoute> best;
  for (auto line : Lines(text)) {
    auto f = Fields(line);
    // The size check guards the highest index used below, f[7].
    if (f.size() < 8 || f[0] == "Iface") continue;
    auto dest = ParseNumber(f[1], 16);
    auto flags = ParseNumber(f[3], 16);
    auto metric = ParseNumber(f[6], 10);
    auto mask = ParseNumber(f[7], 16);
    if (!dest || !flags || !metric || !mask) continue;
    // Zero destination and zero mask together mean "matches every address". With flags 0003 the up
    // bit is set and the route counts; with 0201 the reject bit rules it out.
    if (*dest == 0 && *mask == 0 && Usable(*flags, f[0])) Consider(best, f[0], *metric);
  }
  return best;
}

// dest plen src plen next-hop metric refcnt use flags iface (all hex).
std::optional<DefaultRoute> DefaultRouteV6(std::string_view text) {
  std::optional<DefaultRoute> best;
  for (auto line : Lines(text)) {
    auto f = Fields(line);
    // An IPv6 address is 16 bytes, written here as 32 hex digits without colons.
    if (f.size() < 10 || f[0].size() != 32) continue;
    if (f[0].find_first_not_of('0') != std::string_view::npos) continue;
    auto plen = ParseNumber(f[1], 16);
    auto metric = ParseNumber(f[5], 16);
    auto flags = ParseNumber(f[8], 16);
    // A zero address alone is not enough: only prefix length 0 makes it the default route. The
    // metric is hex here, so "00000400" is 1024.
    if (!plen || !metric || !flags || *plen != 0) continue;
    if (Usable(*flags, f[9])) Consider(best, f[9], *metric);
  }
  return best;
}

// Matches by prefix, so "wwan0" is carrier data, while "wlan0", "eth0" and any unlisted name count
// as local network.
NetworkReachability Classify(std::string_view iface) {
  for (std::string_view carrier : {"ww", "rmnet", "ppp", "wwan"}) {
    if (iface.substr(0, carrier.size()) == carrier) {
      return NetworkReachability::ReachableViaCarrierDataNetwork;
    }
  }
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}

// Only s is folded to lower case, so prefix must already be lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// An address as it may appear in a log line: quoted, controls escaped, long ones cut.
std::string Quoted(std::string_view url) {
  // The limit counts input bytes; an escaped byte takes four characters, so the result is at most
  // 805 long.
  constexpr std::size_t kMaxShown = 200;
  std::string out = "\"";
  for (std::size_t i = 0; i < url.size() && i < kMaxShown; ++i) {
    auto u = static_cast<unsigned char>(url[i]);
    // Quote and backslash are escaped too, so the closing quote stays unambiguous.
    if (u < 0x20 || u == 0x7f || u == '"' || u == '\\') {
      out += fmt::format("\\x{:02x}", u);
    } else {
      out += url[i];
    }
  }
  if (url.size() > kMaxShown) out += "...";
  out += '"';
  return out;
}

}  // namespace

// The first MemTotal line decides, even when malformed. "MemTotal: 16384000 kB" gives 16000; the
// unit may be absent, but any other than kB is refused.
std::optional<int> ParseMemTotalMB(std::string_view meminfo) {
  constexpr std::string_view kKey = "MemTotal:";
  for (auto line : Lines(meminfo)) {
    if (line.substr(0, kKey.size()) != kKey) continue;
    auto f = Fields(line.substr(kKey.size()));
    if (f.empty() || f.size() > 2) return std::nullopt;
    if (f.size() == 2 && f[1] != "kB") return std::nullopt;
    auto kb = ParseNumber(f[0], 10);
    // Checked in 64 bits before the cast, so the int cannot overflow.
    if (!kb || *kb / 1024 > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
    return static_cast<int>(*kb / 1024);
  }
  return std::nullopt;
}

// IPv6 is consulted only when IPv4 has no usable default route; metrics are not compared across
// the two.
NetworkReachability ReachabilityFromRoutes(std::string_view ipv4Routes, std::string_view ipv6Routes) {
  auto route = DefaultRouteV4(ipv4Routes);
  if (!route) route = DefaultRouteV6(ipv6Routes);
  return route ? Classify(route->iface) : NetworkReachability::NotReachable;
}

bool IsOpenableUrl(std::string_view url) {
  for (char c : url) {
    // With a signed char, bytes above 0x7f would be negative and be refused as controls.
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  std::string_view rest;
  if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else {
    return false;
  }
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  std::string_view host;
  std::string_view port;
  // A bracketed IPv6 host contains colons itself, so the port can only be sought after the closing
  // bracket.
  if (!authority.empty() && authority.front() == '[') {
    auto close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(1, close - 1);
    auto after = authority.substr(close + 1);
    if (!after.empty() && after.front() != ':') return false;
    port = after.empty() ? after : after.substr(1);
  } else {
    auto colon = authority.find(':');
    host = authority.substr(0, colon);
    port = colon == std::string_view::npos ? std::string_view() : authority.substr(colon + 1);
  }
  if (port.find_first_not_of("0123456789") != std::string_view::npos) return false;
  return !host.empty();
}

Device::Device(Log& log) : log_(log) {}

void Device::SetRouteFiles(std::filesystem::path ipv4, std::filesystem::path ipv6) {
  ipv4RouteFile_ = std::move(ipv4);
  ipv6RouteFile_ = std::move(ipv6);
}

int Device::SystemMemorySizeMB() const {
  if (memoryOverride_) return *memoryOverride_;
  return ParseMemTotalMB(ReadSmallFile(memInfoFile_)).value_or(0);
}

NetworkReachability Device::InternetReachability() const {
  if (reachabilityOverride_) return *reachabilityOverride_;
  // The temporary strings live until the full expression ends, which covers the views taken into
  // them.
  return ReachabilityFromRoutes(ReadSmallFile(ipv4RouteFile_), ReadSmallFile(ipv6RouteFile_));
}

void Device::SetSleepTimeout(int timeout) {
  // kSystemSetting (-2) is the lowest accepted value, so -2, -1 and seconds from 0 pass; -3 is
  // refused and the previous setting stays.
  if (timeout < kSystemSetting) {
    log_.Warning(
        fmt::format("device: sleep timeout {} refused: use seconds >= 0, "
                    "kNeverSleep or kSystemSetting",
                    timeout));
    return;
  }
  sleepTimeout_ = timeout;
}

bool Device::OpenURL(const std::string& url) {
  // Checked before the choice of opener, so a replacement opener receives only accepted addresses.
  if (!IsOpenableUrl(url)) {
    log_.Warning(
        fmt::format("device: refused to open {}: only http and https addresses with a "
                    "host and without spaces or control characters are opened",
                    Quoted(url)));
    return false;
  }
  return opener_ ? opener_(url) : SpawnOpener(url);
}

// True means the launcher process started, not that a page was shown; its exit status is
// discarded.
bool Device::SpawnOpener(const std::string& url) {
  std::string program = "xdg-open";
  std::string argument = url;
  // argv wants mutable char pointers, hence the local string copies, which must last until the
  // spawn call.
  char* argv[] = {program.data(), argument.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The launcher should not inherit our blocked signals or ignored SIGPIPE.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // Without these flags the mask and default set above would be ignored.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  // The error number is the return value, not errno, so rc is what gets logged.
  int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    log_.Warning(fmt::format("device: cannot start xdg-open for {}: {}", Quoted(url),
                             std::error_code(rc, std::generic_category()).message()));
    return false;
  }
  // Wait for this one child only (never other children's status), off the frame, so it is
  // reaped as soon as it exits and no zombie is left behind.
  try {
    // pid is captured by value because the thread outlives this call; it must be detached, as
    // destroying a joinable std::thread terminates the program.
    std::thread([pid] {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the child stays a zombie until we exit; nothing else breaks.
  }
  return true;
}

}  // namespace engine
