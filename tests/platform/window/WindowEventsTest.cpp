// The game window's event handling, in process under a virtual display: SDL events pushed
// into the real window reach the game as they would from a player. A click on a menu
// button calls its binding, Esc pauses through the game's link and a second Esc resumes, W walks, focus lost and
// gained reach the components, and a press takes back the keyboard another window left with
// nobody. Without a display these tests re-run themselves in a virtual display (scripts/with-xvfb.sh).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "XvfbRun.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Render.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UI.h"
#include "platform/fpkit/FirstPersonController.h"
#include "platform/fpkit/KitTypes.h"
#include "platform/window/GameLink.h"
#include "platform/window/GameWindow.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace {

struct Listener : engine::Component {
  std::vector<std::string> calls;
  void Play() { calls.push_back("Play"); }
  void Pause() { calls.push_back("Pause"); }
  void OnApplicationFocus(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
};

void Register(engine::TypeRegistry& r) {
  engine::RegisterKitTypes(r);
  r.Component<Listener>("Listener").Op("Play", &Listener::Play);
}

std::string ReadAll(const std::string& file) {
  std::string text;
  if (FILE* f = std::fopen(file.c_str(), "r")) {
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
    std::fclose(f);
  }
  return text;
}

// The game as the window sees it, for these tests: the kit's controller is the player, and
// Esc pauses through the listener.
struct TestLink final : engine::GameLink {
  TestLink(engine::Engine& e, Listener*& l) : engine(e), listener(l) {}
  bool PlayerInControl() const override {
    const auto* player = engine.FindObjectOfType<engine::FirstPersonController>();
    return player && player->enabled();
  }
  std::string Prompt() const override { return {}; }
  bool Pause() override {
    listener->Pause();
    paused = true;
    return true;
  }
  bool Resume() override {
    listener->calls.push_back("Resume");
    paused = false;
    return true;
  }
  bool Paused() const override { return paused; }
  bool paused = false;
  engine::Engine& engine;
  Listener*& listener;
};

bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display here; WindowEventsUnderXvfb runs these in a virtual display";
    listener = t.engine.CreateObject("Listener").AddComponent<Listener>();
  }
  void Open() {
    engine::WindowConfig config;
    config.audio = false;
    config.vsync = false;
    std::string error;
    window = engine::GameWindow::Open(t.engine, config, error);
    ASSERT_TRUE(window) << error;
    window->SetGame(std::make_shared<TestLink>(t.engine, listener));
  }
  void Frames(int n) {
    ASSERT_TRUE(window) << "no window to step";
    for (int i = 0; i < n; ++i) {
      window->PumpEvents();
      t.engine.Step(1.f / 60.f);
      window->AfterStep();
      window->Render();
      window->Present();
    }
  }
  // Frames on the wall clock: SDL reports a focus change a fifth of a second after X does.
  void RealFrames(double seconds) {
    const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000.0);
    while (SDL_GetTicks64() < until) {
      Frames(1);
      SDL_Delay(10);
    }
  }
  // Another program's window on the same display for a moment: the game itself, showing the
  // test house for a screenshot, as a benchmark or a second run would.
  static void AnotherWindowComesAndGoes() {
    const std::string dir = "/tmp/hv_window_other_" + std::to_string(getpid());
    const std::string cmd = "mkdir -p '" + dir + "' && " + window_test::kNoLeakCheck + "SDL_AUDIODRIVER=dummy '" + HV_HOLLOWVIGIL_EXE +
                            "' --assets '" + HV_TEST_DATA_DIR + "/window' --start-scene WindowHouse --data-dir '" + dir +
                            "' --screenshot '" + dir + "/shot.png' --at 0.2 --quit-after > '" + dir + ".log' 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string output = ReadAll(dir + ".log");
    std::filesystem::remove_all(dir);
    std::filesystem::remove(dir + ".log");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << "\n" << output;
  }
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void Click(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = 1;
    Push(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    Push(e);
  }
  static void Key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    Push(e);
  }
  static void WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    Push(e);
  }
  engine::Binding Bind(const std::string& op) {
    engine::Binding b;
    b.target = &listener->sceneObject();
    b.component = "Listener";
    b.op = op;
    return b;
  }
  void BuildMenu() {
    auto& canvas = t.engine.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& panel = t.engine.CreateObject("Panel", &canvas);
    panel.AddComponent<engine::Image>()->size = {800, 500};
    auto& play = t.engine.CreateObject("Play", &panel);
    auto* b = play.AddComponent<engine::Button>();
    b->size = {300, 80};
    b->position = {0, 100};  // window pixels 490..790 x 220..300
    b->onClick.push_back(Bind("Play"));
  }
  void BuildPlayer() {
    auto& floor = t.engine.CreateObject("Floor");
    floor.SetLocalPosition({0, -0.5f, 0});
    floor.SetLocalScale({20, 1, 20});
    floor.AddComponent<engine::BoxCollider>()->isStatic = true;
    auto& body = t.engine.CreateObject("Player");
    body.AddComponent<engine::CharacterMover>();
    auto& eye = t.engine.CreateObject("Eye", &body);
    eye.SetLocalPosition({0, 1.6f, 0});
    eye.AddComponent<engine::Camera>();
    controller = body.AddComponent<engine::FirstPersonController>();
  }

  testing_support::TestEngine t{Register};
  Listener* listener = nullptr;
  engine::FirstPersonController* controller = nullptr;
  std::unique_ptr<engine::GameWindow> window;
};

TEST_F(WindowEvents, AClickOnAMenuButtonCallsItsBinding) {
  BuildMenu();
  Open();
  Frames(2);
  Click(20, 20);  // the background: nothing
  Frames(1);
  EXPECT_TRUE(listener->calls.empty());
  Click(640, 260);
  Frames(1);
  EXPECT_EQ(listener->calls, std::vector<std::string>{"Play"});
  EXPECT_FALSE(SDL_GetRelativeMouseMode()) << "a menu leaves the mouse free";
}

TEST_F(WindowEvents, EscapeCallsThePauseBindingWhilePlaying) {
  BuildPlayer();
  Open();
  Frames(2);
  Key(SDL_SCANCODE_ESCAPE, true);
  Key(SDL_SCANCODE_ESCAPE, false);
  Frames(1);
  EXPECT_EQ(listener->calls, std::vector<std::string>{"Pause"});
}

TEST_F(WindowEvents, ASecondEscapeResumes) {
  BuildPlayer();
  Open();
  Frames(2);
  for (int i = 0; i < 3; ++i) {
    Key(SDL_SCANCODE_ESCAPE, true);
    Key(SDL_SCANCODE_ESCAPE, false);
    Frames(1);
  }
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"Pause", "Resume", "Pause"}));
}

TEST_F(WindowEvents, EscapeInAMenuDoesNothing) {
  BuildMenu();
  Open();
  Frames(2);
  Key(SDL_SCANCODE_ESCAPE, true);
  Frames(1);
  EXPECT_TRUE(listener->calls.empty());
}

TEST_F(WindowEvents, HeldKeysReachThePlayer) {
  BuildPlayer();
  Open();
  Frames(2);
  const float startZ = controller->sceneObject().Position().z;
  Key(SDL_SCANCODE_W, true);
  Frames(30);
  EXPECT_GT(controller->sceneObject().Position().z, startZ + 0.3f) << "W did not walk forward";
  Key(SDL_SCANCODE_W, false);
  Frames(1);
  const float stopped = controller->sceneObject().Position().z;
  Frames(10);
  EXPECT_FLOAT_EQ(controller->sceneObject().Position().z, stopped);
}

TEST_F(WindowEvents, FocusLostAndGainedReachTheComponents) {
  BuildMenu();
  Open();
  Frames(1);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Frames(1);
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);  // still minimised: no change yet
  Frames(1);
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  Frames(1);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"blur", "focus"}));
  EXPECT_TRUE(t.engine.device().HasFocus());
}

// With no window manager a window that opens takes the keyboard, and when it closes the
// keyboard is left with no window at all: keys, the mouse and Esc reach nobody. A press on
// the game's window takes it back.
TEST_F(WindowEvents, APressTakesTheKeyboardBackFromAWindowThatCameAndWent) {
  BuildPlayer();
  Open();
  Frames(2);
  AnotherWindowComesAndGoes();
  RealFrames(0.5);
  ASSERT_EQ(SDL_GetKeyboardFocus(), nullptr) << "the other window did not take the keyboard";
  EXPECT_EQ(listener->calls, std::vector<std::string>{"blur"});
  const float startZ = controller->sceneObject().Position().z;
  Key(SDL_SCANCODE_W, true);
  Frames(20);
  Key(SDL_SCANCODE_W, false);
  Frames(1);
  EXPECT_FLOAT_EQ(controller->sceneObject().Position().z, startZ) << "played on without the keyboard";

  Click(640, 360);
  RealFrames(0.5);
  EXPECT_NE(SDL_GetKeyboardFocus(), nullptr) << "the press did not take the keyboard back";
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"blur", "focus"}));
  EXPECT_TRUE(t.engine.device().HasFocus());
  Key(SDL_SCANCODE_W, true);
  Frames(30);
  Key(SDL_SCANCODE_W, false);
  EXPECT_GT(controller->sceneObject().Position().z, startZ + 0.3f) << "W did not walk after the press";
  Key(SDL_SCANCODE_ESCAPE, true);
  Key(SDL_SCANCODE_ESCAPE, false);
  Frames(1);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"blur", "focus", "Pause"}));
}

TEST_F(WindowEvents, TheWindowIsTheEnginesInputSourceWhileOpen) {
  Open();
  EXPECT_NE(t.engine.inputSource(), nullptr);
  window.reset();
  EXPECT_EQ(t.engine.inputSource(), nullptr);
}

// Re-runs the tests above inside a virtual display when this process has none.
TEST(WindowEventsUnderXvfb, PassInAVirtualDisplay) {
  if (HaveDisplay()) GTEST_SKIP() << "a display is here: WindowEvents ran directly";
  if (!window_test::HaveXvfbRun())
    GTEST_SKIP() << "Xvfb is not installed: the window's event handling cannot be tried here";
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  const auto r = testing_support::RunCommand(std::string(window_test::kNoLeakCheck) +
                                             "SDL_AUDIODRIVER=dummy " + window_test::InVirtualDisplay("1280x720x24") + "'" + self +
                                             "' --gtest_filter='WindowEvents.*'");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("[  SKIPPED ]"), std::string::npos) << r.output;
}

}  // namespace
