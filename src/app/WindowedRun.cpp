// Windowed run: loads the window module and plays in its window; when the module, its
// libraries or a display are missing, the autopilot plays headless instead. Depends on the
// dynamic loader only: nothing here links SDL or GL.
#include "app/WindowedRun.h"

#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <system_error>

#include "app/AutopilotRun.h"
#include "app/ProblemSink.h"
#include "platform/engine/Log.h"

namespace app {

namespace {

using PlayInWindow = decltype(&hv_play_in_window);

// The module stays loaded to the end of the process: its code may sit on the stack of any
// later frame (atexit handlers of the window libraries), so it is never unloaded.
PlayInWindow LoadWindowModule(std::string& error) {
  const std::filesystem::path file = WindowModulePath();
  void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = ::dlerror();
    error = "cannot load the window module: " + std::string(why ? why : file.string());
    return nullptr;
  }
  auto* play = reinterpret_cast<PlayInWindow>(::dlsym(module, "hv_play_in_window"));
  if (!play) error = "the window module " + file.string() + " has no entry point";
  return play;
}

}  // namespace

std::filesystem::path WindowModulePath() {
  std::error_code failed;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  return (failed ? std::filesystem::path() : self.parent_path()) / "hollowvigil-window.so";
}

int RunWindowed(const RunOptions& options) {
  int code = 0;
  auto run = GameRun::Open(options, std::make_shared<engine::ConsoleSink>(), GameRun::Data::AsGiven, code);
  if (!run) return code;
  std::string error;
  if (PlayInWindow play = LoadWindowModule(error); play && play(*run, options, error, code)) return code;

  std::fprintf(stderr, "hollowvigil: cannot open the game window: %s; the autopilot plays headless instead\n",
               error.c_str());
  // The same engine carries on: the autopilot's lines are the report now, and it plays as a
  // first-time player on data of its own unless --data-dir named some.
  run->SetLogSink(std::make_shared<ProblemSink>());
  if (!run->UseFreshDataUnlessGiven()) return 1;
  AutopilotRun pilot(run->engine(), options);
  code = run->Play(pilot);
  if (!options.screenshots.empty()) {
    std::fprintf(stderr, "hollowvigil: no screenshots written (they need the window)\n");
    return code ? code : 1;
  }
  return code;
}

}  // namespace app
