// A run's set-up: data folder, engine and log sink, settings, start scene; and the fresh
// private data folder an autopilot plays on. Depends on the engine's scenes, prefs and log.
#include "app/GameRun.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/RunLoop.h"
#include "app/Runs.h"
#include "game/remoteconfig/RemoteConfigurationSetting.h"
#include "platform/engine/Settings.h"
#include "platform/services/FileServiceLogSink.h"
#include "platform/services/simulated/SimulatedServices.h"

namespace app {

namespace {

namespace fs = std::filesystem;

/// The run's data folder is a folder that can be written (made when missing); otherwise says
/// what is wrong. Prefs are saved by renaming a new file into place: making a file must work.
bool DataDirUsable(const RunOptions& options) {
  const fs::path& dir = options.dataDir;
  const std::string flag = options.dataDirGiven ? "--data-dir: " : "";
  const std::string folder = (options.dataDirGiven ? "" : "the data folder ") + dir.string();
  const std::string hint = options.dataDirGiven ? "" : " (choose another with --data-dir)";
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
    std::fprintf(stderr, "hollowvigil: %s%s is not a folder%s\n", flag.c_str(), folder.c_str(), hint.c_str());
    return false;
  }
  fs::create_directories(dir, ec);
  std::string probe = (dir / ".hollowvigil-write-check-XXXXXX").string();
  const int fd = ec ? -1 : ::mkstemp(probe.data());
  if (fd < 0) {
    const std::string reason = ec ? ec.message() : std::error_code(errno, std::generic_category()).message();
    std::fprintf(stderr, "hollowvigil: %scannot write in %s: %s%s\n", flag.c_str(), folder.c_str(), reason.c_str(),
                 hint.c_str());
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

/// The game's remote-configuration keys with the types it reads them as: a document holding
/// one of them with a value of another type is refused as a whole.
std::vector<services::RemoteConfigKey> GameRemoteConfigKeys() {
  std::vector<services::RemoteConfigKey> keys;
  for (const RemoteConfigKey& k : RemoteConfigurationSetting::Keys())
    keys.push_back({k.name, k.type == RemoteConfigKeyType::Float ? services::RemoteConfigValueType::Float
                                                                 : services::RemoteConfigValueType::Bool});
  return keys;
}

/// The build list is there and `startScene` (empty: build index 0) is in it.
std::optional<int> CheckStartScene(engine::Engine& e, const std::string& startScene) {
  const auto& scenes = e.scenes();
  if (scenes.BuildList().empty()) {
    std::fprintf(stderr, "hollowvigil: the build list is empty or missing (%s)\n",
                 (e.AssetsDir() / "scenes" / "build.json").c_str());
    return 1;
  }
  if (!startScene.empty() && scenes.BuildIndexOf(startScene) < 0) {
    std::fprintf(stderr, "hollowvigil: --start-scene: '%s' is not in the build list\n", startScene.c_str());
    return 2;
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<GameRun> GameRun::Open(const RunOptions& options, std::shared_ptr<engine::LogSink> sink, Data data,
                                       int& exitCode) {
  exitCode = 1;
  std::unique_ptr<GameRun> run(new GameRun(options));
  if (data == Data::FreshUnlessGiven && !options.dataDirGiven) {
    if (!run->MakeFreshDataDir()) return nullptr;
    run->options_.dataDir = run->fresh_;
  } else if (!DataDirUsable(options)) {
    return nullptr;
  }
  run->sink_ = sink;
  run->engine_ = MakeGameEngine(run->options_, std::move(sink));
  if (!run->engine_) return nullptr;
  if (!options.serviceLog.empty()) {
    std::string error;
    run->serviceLog_ = services::FileServiceLogSink::Open(options.serviceLog, error);
    if (!run->serviceLog_) {
      std::fprintf(stderr, "hollowvigil: --service-log: %s\n", error.c_str());
      exitCode = 2;
      return nullptr;
    }
  }
  run->InstallServices();
  if (auto code = CheckStartScene(*run->engine_, options.startScene)) {
    exitCode = *code;
    return nullptr;
  }
  auto& scenes = run->engine_->scenes();
  if (options.startScene.empty())
    scenes.LoadScene(0);
  else
    scenes.LoadScene(options.startScene);
  exitCode = 0;
  return run;
}

GameRun::~GameRun() {
  engine_.reset();
  std::error_code ignored;
  if (!fresh_.empty()) fs::remove_all(fresh_, ignored);
}

void GameRun::SetLogSink(std::shared_ptr<engine::LogSink> sink) {
  engine_->log().RemoveSink(sink_.get());
  engine_->log().AddSink(sink);
  sink_ = std::move(sink);
}

bool GameRun::UseFreshDataUnlessGiven() {
  if (options_.dataDirGiven) return true;
  if (!MakeFreshDataDir()) return false;
  options_.dataDir = fresh_;
  engine_->UseDataDir(fresh_);
  InstallServices();  // their files and caches move too
  return true;
}

void GameRun::InstallServices() {
  if (!options_.remoteConfigUrl.empty()) engine_->settings().SetString("remoteConfig.url", options_.remoteConfigUrl);
  services::SimulatedServices installed(*engine_, {GameRemoteConfigKeys()});
  if (serviceLog_) installed.log().AddSink(serviceLog_);
}

int GameRun::Play(RunDriver& driver) { return RunFrames(*engine_, driver); }

// A first-time player's data that leaves the player's own prefs alone.
bool GameRun::MakeFreshDataDir() {
  std::string pattern = (fs::temp_directory_path() / "hollowvigil-autopilot-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::fprintf(stderr, "hollowvigil: cannot make a fresh data directory in %s\n", fs::temp_directory_path().c_str());
    return false;
  }
  fresh_ = pattern;
  return true;
}

}  // namespace app
