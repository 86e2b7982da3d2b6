// Command line of the hollowvigil executable (CLI11). Bad flags and values exit with 2.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <sstream>

#include "BuildConfig.h"
#include "app/RunOptions.h"

namespace app {

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "hollowvigil";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "hollowvigil";
  return std::filesystem::current_path() / "hollowvigil-data";
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
  ParseResult result;
  RunOptions& o = result.options;
  CLI::App cli{"Hollow Vigil: a first-person horror escape game.", "hollowvigil"};
  cli.set_version_flag("--version", std::string("hollowvigil ") + HV_VERSION);

  std::uint64_t frames = 0;
  double seconds = 0;
  int memoryMb = 0;
  std::string dataDir, assetsDir, settings;
  cli.add_flag("--headless", o.headless, "Run without a window at 60 frames per second of game time");
  cli.add_flag("--check-scenes", o.checkScenes, "Load and validate every scene of the build list, then exit");
  cli.add_flag("--autopilot", o.autopilot, "Let the autopilot play (headless run)");
  auto* framesOpt = cli.add_option("--frames", frames, "Frames to run headless")->check(CLI::Range(1ull, 1000000000ull));
  auto* secondsOpt = cli.add_option("--seconds", seconds, "Game seconds to run headless")->check(CLI::Range(0.001, 1e7));
  framesOpt->excludes(secondsOpt);
  cli.add_option("--data-dir", dataDir, "Where prefs and caches are kept");
  cli.add_option("--assets", assetsDir, "Folder with scenes/ and settings/ (default: the shipped assets)")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--settings", settings, "Build settings file")->check(CLI::ExistingFile);
  cli.add_option("--seed", o.seed, "Seed of the run's random numbers");
  cli.add_flag("--offline", o.offline, "Report the network as not reachable");
  auto* memOpt = cli.add_option("--memory-mb", memoryMb, "Report this much system memory")->check(CLI::Range(1, 1 << 24));
  cli.add_option("--start-scene", o.startScene, "Scene to start in instead of build index 0");
  cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
  auto* shotOpt = cli.add_option("--screenshot", o.screenshots, "Write the window's image to FILE.png (repeatable)")
                      ->type_name("FILE.png")
                      ->check(CLI::Validator(
                          [](std::string& f) -> std::string {
                            const auto ext = std::filesystem::path(f).extension().string();
                            if (ext != ".png" && ext != ".PNG") return "a screenshot is a .png file: " + f;
                            return {};
                          },
                          "FILE.png"));
  auto* atOpt = cli.add_option("--at", o.screenshotAt, "When to take each --screenshot, in seconds of the run (repeatable, in order)")
                    ->check(CLI::Range(0.0, 1e7));
  auto* quitAfterOpt = cli.add_flag("--quit-after", o.quitAfterScreenshots, "Quit after the last screenshot");
  atOpt->needs(shotOpt);
  quitAfterOpt->needs(shotOpt);

  try {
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
    result.exitCode = 2;
    result.message = std::string("hollowvigil: ") + e.what() + "\nRun with --help for the options.\n";
    return result;
  }
  if (o.screenshots.size() != o.screenshotAt.size()) {
    result.exitCode = 2;
    result.message = "hollowvigil: each --screenshot needs its --at (got " + std::to_string(o.screenshots.size()) +
                     " screenshot(s) and " + std::to_string(o.screenshotAt.size()) + " time(s))\nRun with --help for the options.\n";
    return result;
  }
  if (!o.screenshots.empty() && (o.headless || o.checkScenes || o.autopilot)) {
    result.exitCode = 2;
    result.message = std::string("hollowvigil: --screenshot needs the windowed run (not ") +
                     (o.headless ? "--headless" : o.checkScenes ? "--check-scenes" : "--autopilot") +
                     ")\nRun with --help for the options.\n";
    return result;
  }
  if (*framesOpt) o.frames = frames;
  if (*secondsOpt) o.seconds = seconds;
  if (*memOpt) o.memoryMb = memoryMb;
  o.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
  o.dataDirGiven = !dataDir.empty();
  if (!assetsDir.empty()) o.assetsDir = assetsDir;
  if (!settings.empty()) o.settingsFile = settings;
  return result;
}

}  // namespace app
