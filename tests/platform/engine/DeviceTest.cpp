// Device: meminfo parsing, reachability from route-table fixtures, address checks before
// opening, and the default launcher getting the address as one argument without a shell.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/engine/Device.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testing_support::TempDir;

// Gives the device code inputs that the test controls, then compares its answer with a known one.
// Memory and route tests write text into a temporary folder, point a Device at it through a setter
// and query it; the parser table skips the Device and calls ParseMemTotalMB directly. Address
// tests install an opener that records or refuses, while the last two go through the default
// launcher and steer it with PATH. Setters must run before the query they affect. PATH is the one
// state shared by the whole process, so ScopedPath restores it.
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// ---- memory ----

struct MemCase {
  // Also becomes the suffix of the test's name, so it must be unique within its table and made of
  // letters and digits.
  const char* name;
  const char* text;
  // Empty means the text must be refused, which is a different answer from a parsed 0.
  std::optional<int> mb;
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const MemCase& c, std::ostream* os) { *os << c.name; }

class DeviceMemInfoTest : public ::testing::TestWithParam<MemCase> {};

TEST_P(DeviceMemInfoTest, ParsesMemTotal) { EXPECT_EQ(ParseMemTotalMB(GetParam().text), GetParam().mb); }

// Kilobytes are divided by 1024 and rounded down: 16318480 / 1024 is 15936.02, giving 15936, and
// 2047 gives 1. TooLarge fits 64 bits but still leaves about 9.8e13 MB, more than an int holds;
// Overflow does not fit 64 bits at all. A missing unit is read as kB, while any other unit, as in
// OtherUnit, is refused rather than converted.
INSTANTIATE_TEST_SUITE_P(
    Texts, DeviceMemInfoTest,
    ::testing::Values(
        MemCase{"Typical", "MemTotal:       16318480 kB\nMemFree:         1234567 kB\n", 15936},
        MemCase{"NotFirstLine", "MemFree: 1 kB\nMemTotal: 2048 kB\n", 2},
        MemCase{"RoundsDown", "MemTotal: 2047 kB\n", 1}, MemCase{"NoTrailingNewline", "MemTotal: 4194304 kB", 4096},
        MemCase{"CarriageReturn", "MemTotal: 4194304 kB\r\n", 4096}, MemCase{"NoUnit", "MemTotal: 4194304\n", 4096},
        MemCase{"Missing", "MemFree: 1 kB\nSwapTotal: 8 kB\n", std::nullopt}, MemCase{"Empty", "", std::nullopt},
        MemCase{"NotANumber", "MemTotal: lots kB\n", std::nullopt},
        MemCase{"Negative", "MemTotal: -5 kB\n", std::nullopt}, MemCase{"OtherUnit", "MemTotal: 16 MB\n", std::nullopt},
        MemCase{"NoValue", "MemTotal:\n", std::nullopt},
        MemCase{"TooLarge", "MemTotal: 99999999999999999 kB\n", std::nullopt},
        MemCase{"Overflow", "MemTotal: 999999999999999999999999 kB\n", std::nullopt},
        MemCase{"SimilarKey", "MemTotalish: 2048 kB\n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceTest, MemoryComesFromTheFileUnlessOverridden) {
  TempDir dir;
  WriteText(dir.Path() / "meminfo", "MemTotal:        3145728 kB\n");
  Log log;
  Device device(log);
  device.SetMemInfoFile(dir.Path() / "meminfo");
  // 3145728 / 1024 = 3072.
  EXPECT_EQ(device.SystemMemorySizeMB(), 3072);
  device.OverrideSystemMemoryMB(512);
  EXPECT_EQ(device.SystemMemorySizeMB(), 512);
  // Clearing the override brings the file back into use. With the file now absent the answer must
  // be 0, neither the overridden 512 nor the 3072 read earlier.
  device.OverrideSystemMemoryMB(std::nullopt);
  device.SetMemInfoFile(dir.Path() / "absent");
  EXPECT_EQ(device.SystemMemorySizeMB(), 0);
}

TEST(DeviceTest, RealMemInfoReadsWhenPresent) {
  if (!fs::exists("/proc/meminfo")) GTEST_SKIP() << "no /proc/meminfo here";
  Log log;
  EXPECT_GT(Device(log).SystemMemorySizeMB(), 0);
}

// ---- reachability ----

constexpr const char* kV4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// Builds one row in the column order of kV4Header, separated by tabs. Destination, flags and mask
// are hexadecimal text while the metric is decimal, which is why only the metric is passed as a
// number. The gateway is fixed because the cases do not vary it.
std::string V4(const char* iface, const char* dest, const char* flags, int metric, const char* mask) {
  return std::string(iface) + "\t" + dest + "\t0100A8C0\t" + flags + "\t0\t0\t" + std::to_string(metric) + "\t" + mask +
         "\t0\t0\t0\n";
}

// Builds one row of the IPv6 table, which has no header line and separates its columns with
// spaces. The metric is hexadecimal here, unlike in the IPv4 table, so it is passed as text.
std::string V6(const char* dest, const char* plen, const char* metric, const char* flags, const char* iface) {
  return std::string(dest) + " " + plen + " 00000000000000000000000000000000 00 " +
         "fe800000000000000000000000000001 " + metric + " 00000001 00000000 " + flags + " " + iface + "\n";
}

// Together with prefix length "00", this destination matches every address, which makes the row a
// default route.
constexpr const char* kZero6 = "00000000000000000000000000000000";

struct RouteCase {
  const char* name;
  std::string v4;
  std::string v6;
  NetworkReachability expected;
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class DeviceRouteTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(DeviceRouteTest, ReachabilityFromFixtureFiles) {
  const auto& c = GetParam();
  TempDir dir;
  // Both files are written even when a case leaves one empty, so the table covers empty files and
  // MissingRouteFilesMeanNotReachable covers absent ones.
  WriteText(dir.Path() / "route", c.v4);
  WriteText(dir.Path() / "ipv6_route", c.v6);
  Log log;
  Device device(log);
  device.SetRouteFiles(dir.Path() / "route", dir.Path() / "ipv6_route");
  EXPECT_EQ(device.InternetReachability(), c.expected);
}

using NR = NetworkReachability;
// The interface is up, but destination and mask are not zero, so the row reaches only the local
// subnet and must not count as a way to the internet.
const std::string kSubnetOnly = std::string(kV4Header) + V4("eth0", "0000A8C0", "0001", 100, "00FFFFFF");

// A route counts when its destination is all zero, it is up, it is not a reject route and it is
// not on loopback. In the flags 0001 is up, 0002 is gateway and 0200 is reject, so 0002 alone is
// not up, 0201 is up but rejecting, and Ppp's 0001 is enough without a gateway. The interface name
// then picks the kind: wwan, rmnet and ppp are carrier. With several default routes the lowest
// metric decides: 100 on eth0 beats 700 on wwan0, and the reverse pair gives carrier.
INSTANTIATE_TEST_SUITE_P(
    Tables, DeviceRouteTest,
    ::testing::Values(
        RouteCase{"Ethernet", kV4Header + V4("eth0", "00000000", "0003", 100, "00000000"), "",
                  NR::ReachableViaLocalAreaNetwork},
        RouteCase{"Wifi", kV4Header + V4("wlp2s0", "00000000", "0003", 600, "00000000"), "",
                  NR::ReachableViaLocalAreaNetwork},
        RouteCase{"Wwan", kV4Header + V4("wwan0", "00000000", "0003", 100, "00000000"), "",
                  NR::ReachableViaCarrierDataNetwork},
        RouteCase{"Rmnet", kV4Header + V4("rmnet_data0", "00000000", "0003", 0, "00000000"), "",
                  NR::ReachableViaCarrierDataNetwork},
        RouteCase{"Ppp", kV4Header + V4("ppp0", "00000000", "0001", 0, "00000000"), "",
                  NR::ReachableViaCarrierDataNetwork},
        RouteCase{"SubnetOnly", kSubnetOnly, "", NR::NotReachable},
        RouteCase{"DefaultOnLoopback", kV4Header + V4("lo", "00000000", "0003", 0, "00000000"), "", NR::NotReachable},
        RouteCase{"DefaultNotUp", kV4Header + V4("eth0", "00000000", "0002", 0, "00000000"), "", NR::NotReachable},
        RouteCase{"DefaultRejected", kV4Header + V4("eth0", "00000000", "0201", 0, "00000000"), "", NR::NotReachable},
        RouteCase{"LowestMetricWins",
                  kV4Header + V4("wwan0", "00000000", "0003", 700, "00000000") +
                      V4("eth0", "00000000", "0003", 100, "00000000"),
                  "", NR::ReachableViaLocalAreaNetwork},
        RouteCase{"LowestMetricWinsCarrier",
                  kV4Header + V4("eth0", "00000000", "0003", 700, "00000000") +
                      V4("wwan0", "00000000", "0003", 100, "00000000"),
                  "", NR::ReachableViaCarrierDataNetwork},
        RouteCase{"Ipv6Only", kSubnetOnly, V6(kZero6, "00", "00000400", "00450003", "eth0"),
                  NR::ReachableViaLocalAreaNetwork},
        RouteCase{"Ipv6Carrier", "", V6(kZero6, "00", "00000400", "00000003", "rmnet0"),
                  NR::ReachableViaCarrierDataNetwork},
        RouteCase{"Ipv6LoopbackUnreachable", "",
                  V6(kZero6, "00", "ffffffff", "00200200", "lo") +
                      V6("fe800000000000000000000000000000", "40", "00000100", "00000001", "eth0"),
                  NR::NotReachable},
        RouteCase{"EmptyFiles", "", "", NR::NotReachable}, RouteCase{"HeaderOnly", kV4Header, "", NR::NotReachable},
        RouteCase{"Garbage", "Iface\nthis is not\ta route table at all\n\n\t\t\n", "zz yy\n", NR::NotReachable},
        RouteCase{"BadHexFields", kV4Header + V4("eth0", "0000000G", "0003", 0, "00000000"), "", NR::NotReachable}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceTest, MissingRouteFilesMeanNotReachable) {
  Log log;
  Device device(log);
  device.SetRouteFiles("/nonexistent/route", "/nonexistent/ipv6_route");
  EXPECT_EQ(device.InternetReachability(), NR::NotReachable);
}

TEST(DeviceTest, ReachabilityOverrideWinsUntilCleared) {
  TempDir dir;
  WriteText(dir.Path() / "route", kV4Header + V4("eth0", "00000000", "0003", 100, "00000000"));
  Log log;
  Device device(log);
  // The IPv6 path names a file that does not exist, which must not spoil the answer found in the
  // IPv4 table.
  device.SetRouteFiles(dir.Path() / "route", dir.Path() / "none");
  device.OverrideReachability(NR::NotReachable);
  EXPECT_EQ(device.InternetReachability(), NR::NotReachable);
  // The route file has not changed since the override was set, so clearing it must bring back the
  // table's own answer.
  device.OverrideReachability(std::nullopt);
  EXPECT_EQ(device.InternetReachability(), NR::ReachableViaLocalAreaNetwork);
}

// ---- focus, sleep, quit ----

TEST(DeviceTest, FocusSleepAndQuitAreStored) {
  Log log;
  auto sink = std::make_shared<MemorySink>();
  log.AddSink(sink);
  Device device(log);
  EXPECT_TRUE(device.HasFocus());
  device.SetFocus(false);
  EXPECT_FALSE(device.HasFocus());
  EXPECT_EQ(device.SleepTimeout(), Device::kSystemSetting);
  device.SetSleepTimeout(Device::kNeverSleep);
  EXPECT_EQ(device.SleepTimeout(), Device::kNeverSleep);
  device.SetSleepTimeout(30);
  EXPECT_EQ(device.SleepTimeout(), 30);
  // An unsupported negative value is logged and dropped, leaving the last accepted 30 in place
  // rather than going back to the system setting.
  device.SetSleepTimeout(-7);
  EXPECT_EQ(device.SleepTimeout(), 30);
  EXPECT_TRUE(sink->ContainsSubstring("sleep timeout -7"));
  EXPECT_FALSE(device.QuitRequested());
  device.Quit();
  EXPECT_TRUE(device.QuitRequested());
}

// ---- opening addresses ----

struct UrlCase {
  const char* name;
  // A std::string rather than a C string, because the Nul case carries a zero byte in the middle.
  std::string url;
  bool opened;
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }

class DeviceOpenUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(DeviceOpenUrlTest, OnlyWebAddressesReachTheOpener) {
  const auto& c = GetParam();
  Log log;
  auto sink = std::make_shared<MemorySink>();
  log.AddSink(sink);
  Device device(log);
  // The opener writes here through a reference, so this vector has to stay alive through the
  // OpenURL call.
  std::vector<std::string> opened;
  device.SetUrlOpener([&opened](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  EXPECT_EQ(device.OpenURL(c.url), c.opened);
  if (c.opened) {
    ASSERT_EQ(opened.size(), 1u);
    // The address arrives exactly as given: HttpsUpper keeps its capitals, its query and its
    // fragment.
    EXPECT_EQ(opened[0], c.url);
    EXPECT_TRUE(sink->Entries().empty());
  } else {
    EXPECT_TRUE(opened.empty());
    auto entries = sink->Entries();
    // A refusal is one warning and the opener is not called at all, so the caller's false and the
    // log agree.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, LogLevel::Warning);
    EXPECT_NE(entries[0].message.find("refused to open \""), std::string::npos);
    // One entry with no raw line breaks, whatever the address held.
    EXPECT_EQ(entries[0].message.find('\n'), std::string::npos);
  }
}

// The scheme is matched without regard to case, and a host is required: user info alone does not
// count as one. Shell characters pass because the launcher gets the address as a single argument,
// but spaces, control characters and the delete character are refused. Nul needs its explicit
// length of 22, which is 20 characters of address, the zero byte and the x; without it the string
// would end at the zero byte and be a valid address.
INSTANTIATE_TEST_SUITE_P(
    Addresses, DeviceOpenUrlTest,
    ::testing::Values(
        UrlCase{"Http", "http://example.com", true}, UrlCase{"HttpsUpper", "HTTPS://Example.com/path?q=1#top", true},
        UrlCase{"MixedCase", "hTTp://example.com/", true}, UrlCase{"Port", "https://example.com:8443/x", true},
        UrlCase{"UserInfo", "https://user@example.com/", true}, UrlCase{"Ipv6Host", "http://[::1]:8080/", true},
        UrlCase{"ShellCharacters", "https://example.com/?a=$(id)&b=`id`;c='x'", true},
        UrlCase{"Javascript", "javascript:alert(1)", false}, UrlCase{"File", "file:///etc/passwd", false},
        UrlCase{"EmptyHost", "http://", false}, UrlCase{"EmptyHostWithPath", "http:///etc/passwd", false},
        UrlCase{"OnlyUserInfo", "http://user@/", false}, UrlCase{"BadPort", "http://example.com:80x/", false},
        UrlCase{"UnclosedIpv6", "http://[::1/", false}, UrlCase{"Space", "https://example.com/a b", false},
        UrlCase{"Newline", "https://example.com/\nhttps://evil.example", false},
        UrlCase{"Tab", "https://example.com/\t", false}, UrlCase{"Delete", "https://example.com/\x7f", false},
        UrlCase{"Nul", std::string("https://example.com/\0x", 22), false},
        UrlCase{"NoSlashes", "http:example.com", false}, UrlCase{"OptionLike", "--help", false},
        UrlCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceTest, OpenerResultIsReturned) {
  Log log;
  Device device(log);
  // The address is acceptable here, so the false can only come from the opener.
  device.SetUrlOpener([](const std::string&) { return false; });
  EXPECT_FALSE(device.OpenURL("https://example.com"));
}

// Swaps PATH for the test so the default launcher finds a stand-in instead of a browser.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& path) {
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv("PATH")) old_ = old;
    ::setenv("PATH", path.c_str(), 1);
  }
  ~ScopedPath() {
    // A PATH that was not set is removed again rather than left empty, since the two can be
    // searched differently.
    if (old_) {
      ::setenv("PATH", old_->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }

 private:
  // Empty when PATH was not set at construction.
  std::optional<std::string> old_;
};

TEST(DeviceTest, DefaultOpenerPassesTheAddressAsOneArgumentWithoutAShell) {
  TempDir dir;
  const auto out = dir.Path() / "args";
  const auto script = dir.Path() / "xdg-open";
  // The stand-in records its argument count and first argument, then renames into place so
  // the test never reads half a file.
  WriteText(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out.string() + ".tmp' && mv '" + out.string() +
                        ".tmp' '" + out.string() + "'\n");
  ::chmod(script.c_str(), 0755);
  // If a shell ever parsed this address, the touch would create the "pwned" file. ${IFS} stands in
  // for a space, because OpenURL refuses an address with a real one.
  const std::string url = "https://example.com/?a=$(touch${IFS}" + (dir.Path() / "pwned").string() + ")&b=`id`;c='x'|d";

  Log log;
  Device device(log);
  {
    ScopedPath path(dir.Path().string() + ":/usr/bin:/bin");
    ASSERT_TRUE(device.OpenURL(url));
  }
  // Bounded wait for the stand-in to finish; this is not a speed check.
  for (int i = 0; i < 1000 && !fs::exists(out); ++i) ::usleep(10000);
  // The loop above allows 1000 waits of 10 milliseconds, so about 10 seconds pass before this
  // fails.
  ASSERT_TRUE(fs::exists(out)) << "the launcher never ran";
  // The first line is the argument count: 1 shows the address was not split, and the second line
  // shows it was not altered.
  EXPECT_EQ(ReadText(out), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(dir.Path() / "pwned"));
}

TEST(DeviceTest, MissingLauncherIsAWarningNotACrash) {
  TempDir dir;
  Log log;
  auto sink = std::make_shared<MemorySink>();
  log.AddSink(sink);
  Device device(log);
  // PATH holds only an empty folder, so an xdg-open installed on the machine cannot be found. The
  // failed start has to be known before OpenURL returns, since its result is checked at once.
  ScopedPath path(dir.Path().string());
  EXPECT_FALSE(device.OpenURL("https://example.com"));
  EXPECT_TRUE(sink->ContainsSubstring("cannot start xdg-open for \"https://example.com\""));
}

}  // namespace
}  // namespace engine
