#pragma once
// What the command line asks for; parsed by ParseCommandLine.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Device.h"

namespace app {

struct RunOptions {
  bool headless = false;
  bool checkScenes = false;
  bool autopilot = false;
  std::optional<std::uint64_t> frames;
  std::optional<double> seconds;
  std::filesystem::path dataDir;
  bool dataDirGiven = false;  // --data-dir was on the command line (else dataDir is the default)
  /// Derived files kept between runs (navigation meshes): the --data-dir folder, else the
  /// default cache folder; a run on fresh data keeps using it. Empty: none kept.
  std::filesystem::path cacheDir;
  std::filesystem::path assetsDir;
  std::filesystem::path settingsFile;
  std::uint64_t seed = 1;
  /// The network the game sees (--network, --offline); empty: the machine's own routes.
  std::optional<engine::NetworkReachability> network;
  std::string remoteConfigUrl;  // --remote-config; empty: the build setting remoteConfig.url
  std::string serviceLog;       // --service-log FILE, "-" for standard output; empty: none
  std::optional<int> memoryMb;
  std::string startScene;
  // Windowed run.
  bool fullscreen = false;
  std::vector<std::filesystem::path> screenshots;  // each written when the run's clock reaches
  std::vector<double> screenshotAt;                // the moment at the same place (seconds)
  bool quitAfterScreenshots = false;
};

/// @brief Result of parsing: options, or an exit code with what to print (help, version, error).
struct ParseResult {
  RunOptions options;
  std::optional<int> exitCode;
  std::string message;
};

[[nodiscard]] ParseResult ParseCommandLine(int argc, const char* const* argv);
/// @brief $XDG_DATA_HOME/hollowvigil, else ~/.local/share/hollowvigil, else ./hollowvigil-data.
[[nodiscard]] std::filesystem::path DefaultDataDir();
/// @brief $XDG_CACHE_HOME/hollowvigil, else ~/.cache/hollowvigil, else empty (nothing is kept).
[[nodiscard]] std::filesystem::path DefaultCacheDir();

}  // namespace app
