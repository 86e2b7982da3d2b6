// SDL2 window, GL context, event handling and the frame's drawing for the windowed run.
#include "platform/window/GameWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Audio.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/window/AudioOut.h"
#include "platform/window/ClipPreparer.h"
#include "platform/window/FocusState.h"
#include "platform/window/Font.h"
#include "platform/window/GameLink.h"
#include "platform/window/GlApi.h"
#include "platform/window/Hud.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/SceneTarget.h"
#include "platform/window/SceneView.h"
#include "platform/window/UiFrame.h"
#include "platform/window/UiPointer.h"
#include "platform/window/UiRenderer.h"
#include "platform/window/SceneClips.h"
#include "platform/window/WindowInput.h"

namespace engine {

namespace {

// The player's brightness setting, stored by the menu under this key (1 as the house was made).
constexpr const char* kBrightnessKey = "Brightness";

float Brightness(Engine& engine) {
  const float b = engine.prefs().GetFloat(kBrightnessKey, 1.f);
  return std::isfinite(b) ? std::clamp(b, 0.25f, 4.f) : 1.f;
}

bool HeldKeyFor(SDL_Scancode sc, HeldKey& out) {
  switch (sc) {
    case SDL_SCANCODE_W: case SDL_SCANCODE_UP: out = HeldKey::Forward; return true;
    case SDL_SCANCODE_S: case SDL_SCANCODE_DOWN: out = HeldKey::Back; return true;
    case SDL_SCANCODE_A: case SDL_SCANCODE_LEFT: out = HeldKey::Left; return true;
    case SDL_SCANCODE_D: case SDL_SCANCODE_RIGHT: out = HeldKey::Right; return true;
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: out = HeldKey::Run; return true;
    default: return false;
  }
}

}  // namespace

struct GameWindow::Impl {
  Engine& engine;
  std::shared_ptr<GameLink> game;  // what the window knows of the game; none: a scene without play
  WindowConfig config;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GlFlavor flavor = GlFlavor::Es30;
  std::string glVersion;
  bool ownsVideo = false;
  SDL_Rect windowed{0, 0, 0, 0};  // where the window was before F11 took it full screen

  Font font;
  SceneRenderer scene;
  SceneTarget sceneTarget;  // the 3D view of a window with more pixels than the lit pass affords
  UiRenderer ui;
  AudioOut audio;
  std::unique_ptr<ClipPreparer> clips;  // makes the mixer's sounds off the frame
  std::shared_ptr<WindowInput> input = std::make_shared<WindowInput>();
  UiPointer pointer;
  UiFrame frame;
  bool haveFrame = false;
  SceneView view;  // the frame just stepped, gathered once for the mode and the drawing

  glm::ivec2 pixels{1280, 720};  // drawable size
  glm::vec2 pointScale{1.f};     // window coordinates to drawable pixels
  FocusState focus;
  bool appFocus = true;
  bool uiMode = true;       // a menu or pause screen has the mouse
  bool mouseFreed = false;  // Esc with nothing to pause: the player asked for the cursor
  bool relative = false;
  int sleepSetting = Device::kSystemSetting;
  int lastLoadCount = -1;
  std::int64_t uiFinger = 0;  // the finger the UI pointer follows (one at a time)
  bool uiFingerDown = false;

  explicit Impl(Engine& e) : engine(e) {}

  ~Impl() {
    clips.reset();
    audio.Close();
    if (engine.inputSource() == input.get()) engine.SetInputSource(nullptr);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
  }

  bool CreateContext(std::string& error) {
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (config.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    struct Attempt {
      GlFlavor flavor;
      int profile, major, minor;
    };
    const Attempt attempts[] = {{GlFlavor::Es30, SDL_GL_CONTEXT_PROFILE_ES, 3, 0},
                                {GlFlavor::Desktop33, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}};
    std::string reasons;
    for (const Attempt& a : attempts) {
      if (config.desktopGl && a.flavor == GlFlavor::Es30) continue;
      SDL_GL_ResetAttributes();
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
      // Full screen starts as a window over the whole display: without a window manager
      // nobody resizes it, and SDL would report the display's size for a smaller window.
      const SDL_Rect place = config.fullscreen ? DisplayBounds(0) : SDL_Rect{static_cast<int>(SDL_WINDOWPOS_CENTERED),
                                                                             static_cast<int>(SDL_WINDOWPOS_CENTERED),
                                                                             config.width, config.height};
      window = SDL_CreateWindow(config.title.c_str(), place.x, place.y, place.w, place.h, flags);
      if (config.fullscreen)
        windowed = {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), config.width,
                    config.height};
      if (!window) {
        reasons += std::string(reasons.empty() ? "" : "; ") + "window: " + SDL_GetError();
        continue;
      }
      context = SDL_GL_CreateContext(window);
      std::string missing;
      if (context && gl::LoadFunctions(missing)) {
        flavor = a.flavor;
        return true;
      }
      reasons += std::string(reasons.empty() ? "" : "; ") +
                 (a.flavor == GlFlavor::Es30 ? "OpenGL ES 3.0: " : "OpenGL 3.3 core: ") +
                 (context ? "missing " + missing : std::string(SDL_GetError()));
      if (context) SDL_GL_DeleteContext(context);
      context = nullptr;
      SDL_DestroyWindow(window);
      window = nullptr;
    }
    error = "no usable GL context (" + reasons + ")";
    return false;
  }

  SDL_Rect DisplayBounds(int display) const {
    SDL_Rect r{0, 0, config.width, config.height};
    if (SDL_GetDisplayBounds(std::max(display, 0), &r) != 0) r = {0, 0, config.width, config.height};
    return r;
  }

  void ToggleFullscreen() {
    config.fullscreen = !config.fullscreen;
    if (config.fullscreen) {
      // Cover the display first, as at creation; the window comes back to this size after.
      SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
      SDL_GetWindowSize(window, &windowed.w, &windowed.h);
      const SDL_Rect b = DisplayBounds(SDL_GetWindowDisplayIndex(window));
      SDL_SetWindowPosition(window, b.x, b.y);
      SDL_SetWindowSize(window, b.w, b.h);
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(window, 0);
      if (windowed.w > 0 && windowed.h > 0) {
        SDL_SetWindowSize(window, windowed.w, windowed.h);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
      }
    }
    UpdateSizes();
  }

  void UpdateSizes() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    SDL_GetWindowSize(window, &ww, &wh);
    pixels = {std::max(dw, 1), std::max(dh, 1)};
    pointScale = {ww > 0 ? static_cast<float>(pixels.x) / static_cast<float>(ww) : 1.f,
                  wh > 0 ? static_cast<float>(pixels.y) / static_cast<float>(wh) : 1.f};
    input->touch().SetWindow(glm::vec2(pixels));
  }

  glm::vec2 Point(int x, int y) const { return glm::vec2{static_cast<float>(x), static_cast<float>(y)} * pointScale; }

  void RebuildFrame() {
    frame = BuildUiFrame(engine, glm::vec2(pixels), pointer.Look());
    haveFrame = true;
  }

  void OnFocusEvent(WindowFocusEvent e) {
    const std::optional<bool> changed = focus.Apply(e);
    if (!changed) return;
    appFocus = *changed;
    if (!appFocus) {
      // Keys released while away never come back up: let go of everything now.
      input->ReleaseAll();
      pointer.Cancel();
    }
    engine.SetApplicationFocus(appFocus);
  }

  // Without a window manager nobody gives the keyboard back when another program's window
  // that took it goes away (it is left with no window at all): a press on the game's window
  // asks for it, as a window manager would. Harmless with one.
  void ClaimKeyboard() {
    if (appFocus) return;
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
  }

  // Esc pauses play and, on the pause screen, resumes it; other screens (menus, the fail
  // panel, an ad break) keep it for nothing.
  void Escape() {
    if (game && game->Paused()) {
      game->Resume();
      return;
    }
    if (uiMode) return;
    if (!game || !game->Pause()) mouseFreed = true;  // nothing pauses: at least free the mouse
  }

  void PointerDown(std::int64_t id, glm::vec2 p) {
    if (!haveFrame) RebuildFrame();
    const bool mouse = id == TouchControls::kMouse;
    bool taken = false;
    if (mouse || !uiFingerDown) {
      taken = pointer.Down(frame, p);
      if (taken && !mouse) {
        uiFinger = id;
        uiFingerDown = true;
      }
      RebuildFrame();
    }
    if (!taken && input->touchMode && !uiMode) input->touch().Down(id, p);
  }

  void PointerMove(std::int64_t id, glm::vec2 p) {
    const bool mouse = id == TouchControls::kMouse;
    if (haveFrame && (mouse || (uiFingerDown && uiFinger == id))) pointer.Move(frame, p);
    if (input->touchMode) input->touch().Move(id, p);
  }

  void PointerUp(std::int64_t id, glm::vec2 p) {
    const bool mouse = id == TouchControls::kMouse;
    if (haveFrame && (mouse || (uiFingerDown && uiFinger == id))) {
      pointer.Up(frame, p);
      if (!mouse) uiFingerDown = false;
      RebuildFrame();
    }
    input->touch().Up(id);
  }

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: OnFocusEvent(WindowFocusEvent::FocusGained); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: OnFocusEvent(WindowFocusEvent::FocusLost); break;
          case SDL_WINDOWEVENT_MINIMIZED: OnFocusEvent(WindowFocusEvent::Minimized); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED: OnFocusEvent(WindowFocusEvent::Restored); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSizes(); break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        HeldKey held;
        if (HeldKeyFor(e.key.keysym.scancode, held)) {
          input->SetHeld(held, down);
          break;
        }
        if (!down || e.key.repeat) break;
        switch (e.key.keysym.scancode) {
          case SDL_SCANCODE_E: input->Press(PressKey::Interact); break;
          case SDL_SCANCODE_F: input->Press(PressKey::Touch); break;
          case SDL_SCANCODE_ESCAPE: Escape(); break;
          case SDL_SCANCODE_TAB:
            input->touchMode = !input->touchMode;
            input->touch().ReleaseAll();
            break;
          case SDL_SCANCODE_F11: ToggleFullscreen(); break;
          default: break;
        }
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        if (relative)
          input->AddMouseMotion({static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)});
        else
          PointerMove(TouchControls::kMouse, Point(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        ClaimKeyboard();
        if (e.button.button != SDL_BUTTON_LEFT) break;
        if (relative)
          input->Press(PressKey::Pick);
        else if (mouseFreed && !uiMode && !input->touchMode)
          mouseFreed = false;  // a click back into the game takes the mouse again
        else
          PointerDown(TouchControls::kMouse, Point(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (!relative) PointerUp(TouchControls::kMouse, Point(e.button.x, e.button.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        input->touchMode = true;  // a touch screen in use: show the on-screen controls
        const glm::vec2 p{e.tfinger.x * static_cast<float>(pixels.x), e.tfinger.y * static_cast<float>(pixels.y)};
        const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
          ClaimKeyboard();
          PointerDown(id, p);
        } else if (e.type == SDL_FINGERMOTION) {
          PointerMove(id, p);
        } else {
          PointerUp(id, p);
        }
        break;
      }
      default: break;
    }
  }

  void UpdateMode() {
    // Play needs someone to play: without a player in control (menus, start-up screens) the
    // mouse belongs to the UI; so does a full-screen ad (the game suspended).
    const bool playing = game && game->PlayerInControl() && view.camera.present;
    uiMode = !playing || frame.panelWithButtons || engine.time().timeScale() <= 0.f || engine.Suspended();
    input->SetGameInput(!uiMode && appFocus);
    if (uiMode) mouseFreed = false;
    const bool wantRelative = !uiMode && !input->touchMode && !mouseFreed && appFocus;
    if (wantRelative != relative) {
      relative = wantRelative;
      SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
      pointer.Cancel();
    }
  }
};

std::unique_ptr<GameWindow> GameWindow::Open(Engine& engine, const WindowConfig& config, std::string& error) {
  auto impl = std::make_unique<Impl>(engine);
  impl->config = config;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("no display (") + SDL_GetError() + ")";
      return nullptr;
    }
    impl->ownsVideo = true;
    // With no display SDL falls back to drivers that draw where nobody can see; only a
    // driver asked for by name (SDL_VIDEODRIVER) counts then.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy" || name == "evdev") && !SDL_getenv("SDL_VIDEODRIVER")) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      impl->ownsVideo = false;
      error = "no display (only the '" + std::string(name) + "' video driver is available)";
      return nullptr;
    }
  }
  if (!impl->CreateContext(error)) return nullptr;
  const auto* version = reinterpret_cast<const char*>(gl::glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(gl::glGetString(GL_RENDERER));
  impl->glVersion = std::string(impl->flavor == GlFlavor::Es30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context: " +
                    (version ? version : "?") + " (" + (renderer ? renderer : "?") + ")";
  if (config.vsync && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
  if (!config.vsync) SDL_GL_SetSwapInterval(0);

  std::string fontError;
  if (!impl->font.LoadFirst(DefaultFontPaths(), fontError))
    engine.log().Warning("window: no UI font, text is not drawn (" + fontError + ")");
  if (!impl->scene.Init(impl->flavor, error) || !impl->ui.Init(impl->flavor, impl->font, error)) return nullptr;

  if (config.audio) {
    std::string audioError;
    if (!impl->audio.Open(audioError)) engine.log().Warning("window: playing without sound: " + audioError);
  }
  impl->clips = std::make_unique<ClipPreparer>(impl->audio.mixer());  // after Open, which makes the mixer
  impl->UpdateSizes();
  SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "0");
  engine.SetInputSource(impl->input);
  engine.log().Info("window: " + std::to_string(impl->pixels.x) + "x" + std::to_string(impl->pixels.y) + ", " +
                    impl->glVersion);
  return std::unique_ptr<GameWindow>(new GameWindow(std::move(impl)));
}

GameWindow::GameWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GameWindow::~GameWindow() = default;

bool GameWindow::PumpEvents() {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) open = false;
    impl_->Handle(e);
  }
  return open;
}

void GameWindow::AfterStep() {
  Impl& w = *impl_;
  w.input->EndFrame();
  // A new scene: its sounds are made on a worker rather than when they first play; a voice
  // starts once its sound is there.
  if (w.engine.scenes().LoadCount() != w.lastLoadCount) {
    w.lastLoadCount = w.engine.scenes().LoadCount();
    w.clips->Prepare(SceneClips(w.engine));
  }
  MixSnapshot sound = SnapshotAudio(w.engine.audio());
  w.clips->HoldBack(sound);
  w.audio.mixer().Submit(sound);
  const int sleep = w.engine.device().SleepTimeout();
  if (sleep != w.sleepSetting) {
    w.sleepSetting = sleep;
    if (sleep == Device::kNeverSleep)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
  w.view = GatherSceneView(w.engine, static_cast<float>(w.pixels.x) / static_cast<float>(w.pixels.y));
  w.scene.brightness = Brightness(w.engine);
  w.RebuildFrame();
  w.UpdateMode();
}

void GameWindow::Render() {
  Impl& w = *impl_;
  const glm::vec2 size(w.pixels);
  const SceneView& view = w.view;
  const auto seconds = static_cast<float>(std::fmod(w.engine.time().unscaledTime(), 1000.0));
  // A large window's 3D view is drawn at fewer pixels and stretched over it; the UI stays sharp.
  const glm::ivec2 lit = LitResolution(w.pixels);
  if (lit != w.pixels && view.camera.present && w.sceneTarget.Bind(lit)) {
    w.scene.Draw(view, lit, seconds);
    w.sceneTarget.StretchTo(w.pixels);
  } else {
    w.scene.Draw(view, w.pixels, seconds);
  }
  if (!w.haveFrame) w.RebuildFrame();
  w.ui.Begin(w.pixels);
  w.ui.Draw(w.frame);
  HudState hud;
  hud.crosshair = !w.uiMode && view.camera.present;
  if (hud.crosshair && w.game) hud.prompt = w.game->Prompt();
  hud.touch = w.input->touchMode && !w.uiMode ? &w.input->touch() : nullptr;
  DrawHud(w.ui, size, hud);
  w.ui.End();
}

Image8 GameWindow::Capture() const { return ReadFramebuffer(impl_->pixels.x, impl_->pixels.y); }

void GameWindow::Present() { SDL_GL_SwapWindow(impl_->window); }

void GameWindow::SetGame(std::shared_ptr<GameLink> game) { impl_->game = std::move(game); }

const std::string& GameWindow::GlVersion() const { return impl_->glVersion; }
bool GameWindow::AudioOpen() const { return impl_->audio.open(); }

}  // namespace engine
