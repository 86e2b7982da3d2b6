// Rendering speed of the windowed run: a dark house (rooms of boxes, furniture, lamps, the
// flashlight) and a HUD canvas, stepped and drawn for a fixed number of frames in a
// 1280x720 window. Reports frames per second and the share of each frame spent in the
// engine's Step. Needs a display: run under `xvfb-run -a -s "-screen 0 1280x720x24"`.
// HV_BENCH_RENDER_SCENE=path/to/Scene.json draws that scene file instead of the built one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Render.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/UI.h"
#include "platform/window/GameWindow.h"
#include "game/GameTypes.h"

namespace {

constexpr int kFrames = 300;

std::shared_ptr<engine::Material> Mat(glm::vec3 c, glm::vec3 emissive = glm::vec3(0.f)) {
  auto m = std::make_shared<engine::Material>();
  m->color = glm::vec4(c, 1.f);
  m->emissive = emissive;
  return m;
}

void Box(engine::Engine& e, glm::vec3 at, glm::vec3 size, std::shared_ptr<const engine::Material> m,
         const char* shape = "box") {
  auto& o = e.CreateObject("Box");
  o.SetLocalPosition(at);
  auto* mr = o.AddComponent<engine::MeshRenderer>();
  mr->shape = shape;
  mr->size = size;
  mr->material = std::move(m);
}

// A corridor of six rooms with furniture and a lamp each; the player at one end.
void BuildHouse(engine::Engine& e) {
  auto wall = Mat({0.5f, 0.48f, 0.45f}), floor = Mat({0.33f, 0.26f, 0.2f}), wood = Mat({0.36f, 0.22f, 0.12f});
  auto bulb = Mat({1.f, 0.9f, 0.6f}, {1.f, 0.75f, 0.4f}), cloth = Mat({0.45f, 0.08f, 0.08f});
  for (int room = 0; room < 6; ++room) {
    const float z = static_cast<float>(room) * 8.f;
    Box(e, {0, -0.05f, z}, {8, 0.1f, 8}, floor);
    Box(e, {0, 3.05f, z}, {8, 0.1f, 8}, wall);
    Box(e, {-4, 1.5f, z}, {0.2f, 3, 8}, wall);
    Box(e, {4, 1.5f, z}, {0.2f, 3, 8}, wall);
    Box(e, {-2.5f, 1.5f, z + 4}, {3, 3, 0.2f}, wall);
    Box(e, {2.5f, 1.5f, z + 4}, {3, 3, 0.2f}, wall);
    for (int i = 0; i < 8; ++i) {
      const float x = -3.f + static_cast<float>(i % 4) * 2.f, zz = z - 2.f + static_cast<float>(i / 4) * 3.f;
      Box(e, {x, 0.4f, zz}, {0.6f, 0.8f, 0.6f}, wood);
      Box(e, {x, 0.95f, zz}, {0.25f, 0.25f, 0.25f}, cloth, i % 2 ? "sphere" : "cylinder");
    }
    Box(e, {2.5f, 0.9f, z + 1.f}, {0.6f, 1.8f, 0.6f}, cloth, "capsule");
    auto& lamp = e.CreateObject("Lamp");
    lamp.SetLocalPosition({3.f, 2.5f, z});
    auto* light = lamp.AddComponent<engine::Light>();
    light->range = 5.f;
    light->intensity = 0.6f;
    lamp.AddComponent<engine::MeshRenderer>()->material = bulb;
    lamp.GetComponent<engine::MeshRenderer>()->shape = "sphere";
    lamp.GetComponent<engine::MeshRenderer>()->size = glm::vec3(0.12f);
  }
  auto& player = e.CreateObject("Player");
  player.SetLocalPosition({0, 0, -3});
  auto& eye = e.CreateObject("Main Camera", &player);
  eye.SetLocalPosition({0, 1.6f, 0});
  eye.AddComponent<engine::Camera>();
  auto& torch = e.CreateObject("Flashlight", &eye);
  auto* spot = torch.AddComponent<engine::Light>();
  spot->type = "spot";
  spot->intensity = 2.6f;
  spot->range = 16.f;
  spot->spotAngle = 42.f;

  auto& canvas = e.CreateObject("HUD");
  canvas.AddComponent<engine::Canvas>();
  auto& mission = e.CreateObject("Mission", &canvas);
  auto* text = mission.AddComponent<engine::Text>();
  text->anchor = {0.f, 1.f};
  text->pivot = {0.f, 1.f};
  text->size = {600, 80};
  text->alignment = "left";
  text->text = "Mission 1: find the brass key\nand bring it to the cellar door";
  auto& health = e.CreateObject("Health", &canvas);
  auto* bar = health.AddComponent<engine::Image>();
  bar->anchor = {0.f, 0.f};
  bar->pivot = {0.f, 0.f};
  bar->position = {24, 24};
  bar->size = {300, 18};
  bar->color = {0.6f, 0.08f, 0.06f, 1.f};
  bar->filled = true;
  bar->SetFillAmount(0.7f);
}

void BM_RenderFrames(benchmark::State& state) {
  engine::EngineConfig cfg;
  cfg.loadBuildList = false;
  cfg.modules.push_back(RegisterGameTypes);
  engine::Engine e(cfg);
  if (const char* file = std::getenv("HV_BENCH_RENDER_SCENE"); file && *file) {
    engine::StagedScene staged;
    std::string error;
    if (!engine::StageSceneFile(e, file, staged, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    e.AttachStaged(std::move(staged));
  } else {
    BuildHouse(e);
  }
  engine::WindowConfig config;
  config.vsync = false;  // measure the work, not the display's refresh
  config.audio = false;
  std::string error;
  auto window = engine::GameWindow::Open(e, config, error);
  if (!window) {
    state.SkipWithError(("no window (run under xvfb-run): " + error).c_str());
    return;
  }
  using Clock = std::chrono::steady_clock;
  double stepSeconds = 0.0, frameSeconds = 0.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    window->PumpEvents();
    e.Step(1.f / 60.f);
    const auto stepped = Clock::now();
    window->AfterStep();
    window->Render();
    window->Present();
    const auto end = Clock::now();
    stepSeconds += std::chrono::duration<double>(stepped - start).count();
    frameSeconds += std::chrono::duration<double>(end - start).count();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()) / frameSeconds);
  state.counters["step_share"] = benchmark::Counter(frameSeconds > 0.0 ? stepSeconds / frameSeconds : 0.0);
}
BENCHMARK(BM_RenderFrames)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
