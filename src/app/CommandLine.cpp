// Command line of the hollowvigil executable (CLI11). Bad flags and values exit with 2.
// Numbers are read here rather than by CLI11, which takes hex, saturates out-of-range
// values and lets "nan" through range checks: a value is plain decimal, finite, in range,
// with nothing after it, or the run does not start.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "BuildConfig.h"
#include "app/RunLoop.h"
#include "app/RunOptions.h"
#include "platform/services/simulated/RemoteAddress.h"

namespace app {

namespace {

/// A number flag: its name, the range its value must fall in, and what the value is (for the
/// message).
template <class T>
struct NumberFlag {
  const char* name;
  // Both ends are accepted: Parse compares with >= and <=, so --frames 1 and --frames 1000000000
  // both pass.
  T min, max;
  const char* what;  // "a whole number", "seconds"
};

// Compares characters directly, so the locale plays no part and a char with a negative value is
// simply not a digit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns a value only when the whole text is one number of type T. std::from_chars skips no
// leading space and takes no plus sign, so " 5" and "+5" are refused, while leading zeros are
// fine: "007" reads as 7. The range of the flag is left to Parse.
template <class T>
std::optional<T> ReadNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  T value{};
  const char* end = text.data() + text.size();
  std::from_chars_result r{};
  if constexpr (std::is_integral_v<T>) {
    // from_chars would take a minus sign for a signed type; digits only, whatever the type.
    if (!std::all_of(text.begin(), text.end(), IsDigit)) return std::nullopt;
    // Digits alone can still overflow T: 3000000000 for an int comes back with an error code,
    // which the test after the branches turns into nullopt.
    r = std::from_chars(text.data(), end, value, 10);
  } else {
    // "general" leaves out hex floats; "inf" and "nan" come through and are refused below.
    r = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (r.ec == std::errc() && !std::isfinite(value)) return std::nullopt;
  }
  // The error code covers text with no number at its start and values T can't hold; the pointer
  // covers leftovers, as in "2.5s", where reading stops at the "s" before the end.
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return value;
}

// Unreadable text and an out-of-range value give the same message, built from the flag's own
// limits: --frames 0 yields "--frames: expected a whole number from 1 to 1000000000, got '0'". On
// success error is left untouched, so one string can serve several calls.
template <class T>
std::optional<T> Parse(const NumberFlag<T>& flag, const std::string& text, std::string& error) {
  const std::optional<T> value = ReadNumber<T>(text);
  if (value && *value >= flag.min && *value <= flag.max) return value;
  error = fmt::format("{}: expected {} from {} to {}, got '{}'", flag.name, flag.what, flag.min, flag.max, text);
  return std::nullopt;
}

constexpr NumberFlag<std::uint64_t> kFrames{"--frames", 1, 1000000000, "a whole number"};
// The lower limit is less than a frame of 1/60 s, so passing this range is not enough;
// ParseCommandLine also refuses a time that comes to zero headless frames.
constexpr NumberFlag<double> kSeconds{"--seconds", 0.001, 1e7, "seconds"};
// The range is the whole type, so only ReadNumber can refuse a seed, for instance one past
// UINT64_MAX.
constexpr NumberFlag<std::uint64_t> kSeed{"--seed", 0, UINT64_MAX, "a whole number"};
constexpr NumberFlag<int> kMemoryMb{"--memory-mb", 1, 1 << 24, "a whole number of megabytes"};
constexpr NumberFlag<double> kAt{"--at", 0.0, 1e7, "seconds"};

// Has to list the same names as the add_flag calls in ParseCommandLine: a switch left out here
// would have its "=value" read by CLI11 instead of refused.
constexpr const char* kSwitches[] = {"--headless", "--check-scenes", "--autopilot",
                                     "--offline",  "--fullscreen",   "--quit-after"};

/// --network's words and what the game then sees.
std::optional<engine::NetworkReachability> NetworkNamed(std::string_view word) {
  // The match is exact, so "LAN" gives nullopt, which the caller reports as a mistake.
  if (word == "none") return engine::NetworkReachability::NotReachable;
  if (word == "carrier") return engine::NetworkReachability::ReachableViaCarrierDataNetwork;
  if (word == "lan") return engine::NetworkReachability::ReachableViaLocalAreaNetwork;
  return std::nullopt;
}

// Takes the result by value and hands it back with exit code 2, so a caller can return it in one
// statement; options already filled in stay in it.
ParseResult BadCommandLine(ParseResult result, const std::string& message) {
  result.exitCode = 2;
  result.message = "hollowvigil: " + message + "\nRun with --help for the options.\n";
  return result;
}

}  // namespace

// A variable that is set but empty counts as unset, so the search moves on instead of building a
// path from nothing. With neither variable usable, the folder goes under the working directory.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "hollowvigil";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "hollowvigil";
  return std::filesystem::current_path() / "hollowvigil-data";
}

// Same order as DefaultDataDir, but with neither variable usable the result is an empty path, not
// a folder in the working directory, so users of cacheDir have to allow for that.
std::filesystem::path DefaultCacheDir() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "hollowvigil";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / "hollowvigil";
  return {};
}

// Works in stages: a scan of the raw arguments, the CLI11 parse, then number reading and checks
// between options, and last the folders. The first mistake returns at once, so one message is
// reported per run. Nothing is printed here; the text and exit code travel in the result.
ParseResult ParseCommandLine(int argc, const char* const* argv) {
  ParseResult result;
  RunOptions& o = result.options;
  CLI::App cli{"Hollow Vigil: a first-person horror escape game.", "hollowvigil"};
  cli.set_version_flag("--version", std::string("hollowvigil ") + HV_VERSION);

  // Numbers are bound as text so that Parse sees exactly what was typed.
  std::string frames, seconds, seed, memoryMb;
  std::vector<std::string> at;
  std::string dataDir, assetsDir, settings, network;
  bool offline = false;
  // A switch takes no value ("--offline=3" is a mistake, not "on"); CLI11 would read one.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    for (const char* name : kSwitches)
      if (arg.size() > std::strlen(name) && arg.rfind(name, 0) == 0 && arg[std::strlen(name)] == '=')
        return BadCommandLine(std::move(result), fmt::format("{}: takes no value, got '{}'", name, arg));
  }

  cli.add_flag("--headless", o.headless, "Run without a window at 60 frames per second of game time");
  cli.add_flag("--check-scenes", o.checkScenes, "Load and validate every scene of the build list, then exit");
  cli.add_flag("--autopilot", o.autopilot, "Let the autopilot play (headless run)");
  // The option pointers are kept because they test true when the option was given, which tells an
  // empty value from an absent option.
  auto* framesOpt = cli.add_option("--frames", frames, "Frames to run headless")->type_name("N");
  auto* secondsOpt = cli.add_option("--seconds", seconds, "Game seconds to run headless")->type_name("S");
  framesOpt->excludes(secondsOpt);
  auto* dataDirOpt = cli.add_option("--data-dir", dataDir, "Where prefs and caches are kept")->type_name("DIR");
  cli.add_option("--assets", assetsDir, "Folder with scenes/ and settings/ (default: the shipped assets)")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--settings", settings, "Build settings file")->check(CLI::ExistingFile);
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of the run's random numbers")->type_name("N");
  cli.add_flag("--offline", offline, "Report the network as not reachable (--network none)");
  auto* networkOpt =
      cli.add_option("--network", network, "The network the game sees: none, carrier or lan (default: the machine's)")
          ->type_name("none|carrier|lan");
  auto* remoteOpt = cli.add_option("--remote-config", o.remoteConfigUrl,
                                   "Fetch the remote configuration from URL instead of the build setting")
                        ->type_name("URL");
  auto* serviceLogOpt =
      cli.add_option("--service-log", o.serviceLog, "Write every service call and notification to FILE (- : stdout)")
          ->type_name("FILE|-");
  auto* memOpt = cli.add_option("--memory-mb", memoryMb, "Report this much system memory")->type_name("N");
  auto* startOpt = cli.add_option("--start-scene", o.startScene, "Scene to start in instead of build index 0");
  cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
  auto* shotOpt = cli.add_option("--screenshot", o.screenshots, "Write the window's image to FILE.png (repeatable)")
                      ->type_name("FILE.png")
                      ->check(CLI::Validator(
                          [](std::string& f) -> std::string {
                            // A non-empty return is the validator's error. Only these two
                            // spellings pass: "a.Png" is refused, and so is a file named just
                            // ".png", which std::filesystem treats as having no extension.
                            const auto ext = std::filesystem::path(f).extension().string();
                            if (ext != ".png" && ext != ".PNG") return "a screenshot is a .png file: " + f;
                            return {};
                          },
                          "FILE.png"));
  auto* atOpt = cli.add_option("--at", at, "When to take each --screenshot, in seconds of the run (repeatable, in order)")
                    ->type_name("S");
  auto* quitAfterOpt = cli.add_flag("--quit-after", o.quitAfterScreenshots, "Quit after the last screenshot");
  // This works one way: --at without --screenshot fails in the parse, while a --screenshot without
  // its --at is caught later by comparing the counts.
  atOpt->needs(shotOpt);
  quitAfterOpt->needs(shotOpt);

  try {
    // CLI11 reports help and version by throwing too, with types derived from ParseError, so their
    // handlers must come first or --help would exit with 2.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.exitCode = 0;
    result.message = cli.help();
    return result;
  } catch (const CLI::CallForVersion&) {
    result.exitCode = 0;
    result.message = std::string("hollowvigil ") + HV_VERSION + "\n";
    return result;
  } catch (const CLI::ParseError& e) {
    return BadCommandLine(std::move(result), e.what());
  }

  std::string error;
  // The option is tested first, so an absent flag leaves o.frames unset, while a given but empty
  // value reaches Parse and is refused.
  if (*framesOpt && !(o.frames = Parse(kFrames, frames, error))) return BadCommandLine(std::move(result), error);
  if (*secondsOpt && !(o.seconds = Parse(kSeconds, seconds, error))) return BadCommandLine(std::move(result), error);
  // Headless frames are whole: a run that rounds to none would report a scene it never loaded.
  if (o.seconds && HeadlessFrames(*o.seconds) == 0)
    return BadCommandLine(std::move(result), fmt::format("--seconds: {} is shorter than one frame (1/60 s)", seconds));
  if (*seedOpt) {
    const auto value = Parse(kSeed, seed, error);
    if (!value) return BadCommandLine(std::move(result), error);
    o.seed = *value;
  }
  if (*memOpt && !(o.memoryMb = Parse(kMemoryMb, memoryMb, error))) return BadCommandLine(std::move(result), error);
  for (const std::string& text : at) {
    const auto value = Parse(kAt, text, error);
    if (!value) return BadCommandLine(std::move(result), error);
    o.screenshotAt.push_back(*value);
  }
  // An empty value would quietly mean the default: the player's own prefs, build index 0.
  if (*dataDirOpt && dataDir.empty()) return BadCommandLine(std::move(result), "--data-dir: expected a folder, got ''");
  if (*startOpt && o.startScene.empty())
    return BadCommandLine(std::move(result), "--start-scene: expected a scene name, got ''");

  if (*networkOpt) {
    // --offline may accompany --network none, since both say the same, but not carrier or lan.
    // With neither option o.network stays unset.
    o.network = NetworkNamed(network);
    if (!o.network)
      return BadCommandLine(std::move(result), fmt::format("--network: expected none, carrier or lan, got '{}'", network));
    if (offline && *o.network != engine::NetworkReachability::NotReachable)
      return BadCommandLine(std::move(result),
                            fmt::format("--offline means --network none, which disagrees with --network {}", network));
  } else if (offline) {
    o.network = engine::NetworkReachability::NotReachable;
  }
  if (*remoteOpt) {
    if (o.remoteConfigUrl.empty())
      return BadCommandLine(std::move(result), "--remote-config: expected an address such as http://host/config.json, got ''");
    // The parsed address is used only for this check; the options keep the text as typed.
    if (auto check = services::ParseRemoteAddress(o.remoteConfigUrl); !check.address)
      return BadCommandLine(std::move(result), "--remote-config: the address " + check.problem);
  }
  if (*serviceLogOpt && o.serviceLog.empty())
    return BadCommandLine(std::move(result), "--service-log: expected a file or -, got ''");

  if (o.screenshots.size() != o.screenshotAt.size())
    return BadCommandLine(std::move(result), "each --screenshot needs its --at (got " +
                                                 std::to_string(o.screenshots.size()) + " screenshot(s) and " +
                                                 std::to_string(o.screenshotAt.size()) + " time(s))");
  if (!o.screenshots.empty() && (o.headless || o.checkScenes || o.autopilot))
    return BadCommandLine(std::move(result),
                          std::string("--screenshot needs the windowed run (not ") +
                              (o.headless ? "--headless" : o.checkScenes ? "--check-scenes" : "--autopilot") + ")");
  o.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
  o.dataDirGiven = !dataDir.empty();
  // With --data-dir the caches go in the same folder, so --data-dir /tmp/run keeps both there and
  // the user's own cache folder is not chosen.
  o.cacheDir = o.dataDirGiven ? o.dataDir : DefaultCacheDir();
  if (!assetsDir.empty()) o.assetsDir = assetsDir;
  if (!settings.empty()) o.settingsFile = settings;
  return result;
}

}  // namespace app
