// The real executable in a virtual display (scripts/with-xvfb.sh): screenshots of a menu and of a lit
// room, judged by their pixels. Each case names an assets folder and a start scene, so the
// shipped "MainMenu" and "Gameplay" scenes can be pointed at the same way. Also the run
// without any display, which says so and plays headless.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "XvfbRun.h"
#include "game/SettingsKeys.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kTestAssets = fs::path(HV_TEST_DATA_DIR) / "window";
const fs::path kShippedAssets;  // empty: the executable's own assets

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  [[nodiscard]] glm::vec3 At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i] / 255.f, rgb[i + 1] / 255.f, rgb[i + 2] / 255.f};
  }
  [[nodiscard]] static float Luma(glm::vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
  /// Mean brightness over a rectangle given in shares of the picture (0..1).
  [[nodiscard]] float MeanLuma(float x0, float y0, float x1, float y1) const {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x, ++n) sum += Luma(At(x, y));
    return n ? static_cast<float>(sum / n) : 0.f;
  }
  /// Share of pixels in the rectangle whose colour is far from `c`.
  [[nodiscard]] float ShareUnlike(glm::vec3 c, float x0, float y0, float x1, float y1, float tolerance = 0.12f) const {
    int unlike = 0, n = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x, ++n)
        if (glm::length(At(x, y) - c) > tolerance) ++unlike;
    return n ? static_cast<float>(unlike) / static_cast<float>(n) : 0.f;
  }
  [[nodiscard]] int DistinctColours() const {
    std::vector<int> seen;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3 * 97)  // a sample is plenty
      seen.push_back((rgb[i] >> 3) << 10 | (rgb[i + 1] >> 3) << 5 | (rgb[i + 2] >> 3));
    std::sort(seen.begin(), seen.end());
    return static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
  }
};

bool LoadPicture(const fs::path& file, Picture& out) {
  int w = 0, h = 0, n = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> data(stbi_load(file.c_str(), &w, &h, &n, 3), stbi_image_free);
  if (!data) return false;
  out.width = w;
  out.height = h;
  out.rgb.assign(data.get(), data.get() + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  return true;
}

std::string GameCommand(const fs::path& assets, const std::string& scene, const fs::path& data) {
  std::string cmd = testing_support::GameExecutable() + " --data-dir '" + data.string() + "' --start-scene " + scene;
  if (!assets.empty()) cmd += " --assets '" + assets.string() + "'";
  return cmd;
}

// --- Screenshot cases ---

struct ShotCase {
  const char* name;
  fs::path assets;
  const char* scene;
  double at;
  std::function<void(const Picture&)> judge;
  const char* env = "";  // extra environment for the run
  const char* glContext = "OpenGL ES 3.0 context";  // the kind of context the run must get
  glm::ivec2 screen{1280, 720};  // the virtual display; the picture is this size
  const char* args = "";         // extra command line (--fullscreen)
};
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name << " (" << c.scene << ")"; }

void NotOneFlatColour(const Picture& p) {
  EXPECT_GT(p.DistinctColours(), 12) << "the picture is (nearly) one flat colour";
}

/// The brightest pixel in a rectangle given in shares of the picture.
float Brightest(const Picture& p, float x0, float y0, float x1, float y1) {
  float brightest = 0.f;
  for (int y = static_cast<int>(y0 * p.height); y < static_cast<int>(y1 * p.height); ++y)
    for (int x = static_cast<int>(x0 * p.width); x < static_cast<int>(x1 * p.width); ++x)
      brightest = std::max(brightest, Picture::Luma(p.At(x, y)));
  return brightest;
}

void JudgeMenu(const Picture& p) {
  NotOneFlatColour(p);
  // WindowMenu: a 640x460 panel in the middle of a near-black background, its title on top.
  const glm::vec3 panel = p.At(p.width / 2 - 250, p.height / 2 + 120);
  const glm::vec3 background = p.At(20, p.height - 80);
  EXPECT_GT(glm::length(panel - background), 0.05f) << "the panel does not stand out from the background";
  EXPECT_LT(Picture::Luma(background), 0.06f) << "the background should be dark";
  // Around the panel's centre-left (no buttons there) it is the panel colour throughout.
  EXPECT_LT(p.ShareUnlike(panel, 0.27f, 0.55f, 0.33f, 0.65f, 0.06f), 0.02f);
  // The title strip holds light text on the panel: plenty of pixels unlike the panel, and bright ones.
  const float title = p.ShareUnlike(panel, 0.3f, 0.21f, 0.7f, 0.33f);
  EXPECT_GT(title, 0.06f) << "no title text drawn";
  EXPECT_LT(title, 0.7f) << "the title region is a block, not text";
  EXPECT_GT(Brightest(p, 0.3f, 0.21f, 0.7f, 0.33f), 0.6f) << "the title is not readable";
}

void JudgeLitRoom(const Picture& p) {
  NotOneFlatColour(p);
  // The flashlight's cone lights the middle; the house around it stays dark.
  const float cone = p.MeanLuma(0.4f, 0.38f, 0.6f, 0.62f);
  const float left = p.MeanLuma(0.f, 0.f, 0.08f, 1.f);
  const float right = p.MeanLuma(0.92f, 0.f, 1.f, 1.f);
  const float top = p.MeanLuma(0.f, 0.f, 1.f, 0.08f);
  const float bottom = p.MeanLuma(0.f, 0.92f, 1.f, 1.f);
  const float edges = (left + right + top + bottom) / 4.f;
  EXPECT_GT(cone, 0.12f) << "the flashlight does not light what it points at";
  EXPECT_GT(cone, edges * 2.5f) << "cone " << cone << " vs edges " << edges;
  EXPECT_LT(edges, 0.12f) << "the house is not dark";
}

void JudgeAnyScene(const Picture& p) { NotOneFlatColour(p); }

// The shipped level full screen on a display of any shape: the HUD reaches the picture's top
// corners (the item slots at the left, the pause button's bars at the right), the objective
// under the slots is text of a readable height, and no band of the picture is left black.
void JudgeLevelHud(const Picture& p) {
  NotOneFlatColour(p);
  const float band = 0.1f * 720.f / static_cast<float>(p.height);  // the HUD's top strip
  EXPECT_GT(p.ShareUnlike(p.At(p.width / 2, 2), 0.f, 0.f, 0.3f, band), 0.05f) << "no item slots in the top left";
  float bars = 0.f;
  for (int y = 0; y < static_cast<int>(band * p.height); ++y)
    for (int x = static_cast<int>(0.8f * p.width); x < p.width; ++x) bars = std::max(bars, Picture::Luma(p.At(x, y)));
  EXPECT_GT(bars, 0.6f) << "no pause button in the top right";
  // The objective's letters: rows with light pixels between the slots and the lamp.
  int first = -1, last = -1;
  for (int y = static_cast<int>(band * p.height); y < static_cast<int>(2.f * band * p.height); ++y)
    for (int x = 0; x < static_cast<int>(0.4f * p.width); ++x)
      if (Picture::Luma(p.At(x, y)) > 0.45f) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  EXPECT_GE(last - first + 1, 12) << "the objective is missing or too small to read";
  for (float y0 = 0.f; y0 < 1.f; y0 += 0.25f)
    EXPECT_GT(p.MeanLuma(0.f, y0, 1.f, y0 + 0.25f), 0.01f) << "a black band from " << y0 << " of the height";
}

// A full-screen test ad over the menu, its countdown over: the screen dimmed, the card in the
// middle with "Test ad" on it, the close control lit in the top right corner.
void JudgeFullScreenAd(const Picture& p) {
  NotOneFlatColour(p);
  EXPECT_LT(p.MeanLuma(0.f, 0.85f, 0.1f, 1.f), 0.05f) << "the screen around the ad is not dimmed";
  const glm::vec3 card = p.At(static_cast<int>(0.23f * p.width), p.height / 2);
  EXPECT_GT(Picture::Luma(card), 0.08f) << "no card";
  EXPECT_LT(p.ShareUnlike(card, 0.22f, 0.45f, 0.28f, 0.7f, 0.04f), 0.02f) << "the card is not one colour";
  EXPECT_GT(Brightest(p, 0.35f, 0.3f, 0.65f, 0.42f), 0.8f) << "\"Test ad\" is not readable";
  EXPECT_GT(p.MeanLuma(0.83f, 0.06f, 0.96f, 0.13f), 0.6f) << "no close control in the corner";
}

class WindowScreenshots : public ::testing::TestWithParam<ShotCase> {};

TEST_P(WindowScreenshots, PictureLooksRight) {
  if (!window_test::HaveXvfbRun()) GTEST_SKIP() << "Xvfb is not installed: the windowed screenshots cannot be taken here";
  const ShotCase& c = GetParam();
  testing_support::TempDir tmp("hv-window");
  tmp.keepIfFailed = true;  // the pictures, for a look
  const fs::path& dir = tmp.path;
  const fs::path shot = dir / "shot.png";
  const fs::path early = dir / "early.png";
  // Two shots, paired with their times in order; the dummy audio driver runs the mixer's
  // thread without a sound card.
  const std::string screen = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
  const std::string cmd = std::string(c.env) + " " + window_test::kNoLeakCheck + "SDL_AUDIODRIVER=dummy " +
                          window_test::InVirtualDisplay(screen + "x24") + GameCommand(c.assets, c.scene, dir / "data") + " " + c.args + " --screenshot '" + early.string() +
                          "' --at 0.1 --screenshot '" + shot.string() + "' --at " + std::to_string(c.at) +
                          " --quit-after";
  const auto r = testing_support::RunCommand(cmd);
  ASSERT_EQ(r.exitCode, 0) << cmd << "\n" << r.output;
  EXPECT_NE(r.output.find("window: screenshot " + shot.string()), std::string::npos) << r.output;
  EXPECT_TRUE(fs::exists(early));
  EXPECT_NE(r.output.find(std::string(", ") + c.glContext), std::string::npos) << "wrong GL context:\n" << r.output;
  Picture p;
  ASSERT_TRUE(LoadPicture(shot, p)) << "cannot read " << shot;
  EXPECT_EQ(p.width, c.screen.x);
  EXPECT_EQ(p.height, c.screen.y);
  c.judge(p);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, WindowScreenshots,
    ::testing::Values(ShotCase{"Menu", kTestAssets, "WindowMenu", 0.6, JudgeMenu},
                      ShotCase{"LitRoom", kTestAssets, "WindowHouse", 0.6, JudgeLitRoom},
                      ShotCase{"LitRoomOnDesktopGl", kTestAssets, "WindowHouse", 0.6, JudgeLitRoom,
                               "HOLLOWVIGIL_GL=desktop", "OpenGL 3.3 core context"},
                      ShotCase{"ShippedMainMenu", kShippedAssets, "MainMenu", 0.6, JudgeAnyScene},
                      ShotCase{"LevelFullScreenPortrait9x16", kShippedAssets, "Gameplay", 1.0, JudgeLevelHud, "",
                               "OpenGL ES 3.0 context", {720, 1280}, "--fullscreen"},
                      ShotCase{"LevelFullScreenTall9x21", kShippedAssets, "Gameplay", 1.0, JudgeLevelHud, "",
                               "OpenGL ES 3.0 context", {720, 1680}, "--fullscreen"},
                      ShotCase{"LevelFullScreenUltraWide21x9", kShippedAssets, "Gameplay", 1.0, JudgeLevelHud, "",
                               "OpenGL ES 3.0 context", {1680, 720}, "--fullscreen"},
                      ShotCase{"FullScreenAd", kTestAssets, "WindowMenu", 5.6, JudgeFullScreenAd,
                               "HOLLOWVIGIL_TEST_AD=interstitial"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The player's brightness ---

// The brightness the menu stores (under the game's own key) lights the 3D view: the same lit
// room is brighter at 2 and darker at 0.5 than at the house's own 1, and the HUD is not.
TEST(WindowBrightness, TheStoredSettingLightsTheView) {
  if (!window_test::HaveXvfbRun()) GTEST_SKIP() << "Xvfb is not installed: the windowed screenshots cannot be taken here";
  testing_support::TempDir tmp("hv-window");
  tmp.keepIfFailed = true;
  auto shoot = [&](const char* name, float brightness) {
    const fs::path data = tmp.path / name;
    fs::create_directories(data);
    if (brightness > 0.f) {
      std::FILE* f = std::fopen((data / "prefs.json").c_str(), "w");
      std::fprintf(f, "{\"%s\": {\"float\": %g}}\n", settings_keys::kBrightness, static_cast<double>(brightness));
      std::fclose(f);
    }
    const fs::path shot = tmp.path / (std::string(name) + ".png");
    const std::string cmd = std::string(window_test::kNoLeakCheck) + "SDL_AUDIODRIVER=dummy " + window_test::InVirtualDisplay("1280x720x24") +
                            GameCommand(kTestAssets, "WindowHouse", data) + " --screenshot '" + shot.string() +
                            "' --at 0.6 --quit-after";
    const auto r = testing_support::RunCommand(cmd);
    EXPECT_EQ(r.exitCode, 0) << cmd << "\n" << r.output;
    Picture p;
    EXPECT_TRUE(LoadPicture(shot, p)) << "cannot read " << shot;
    return p.width > 0 ? p.MeanLuma(0.2f, 0.2f, 0.8f, 0.8f) : -1.f;
  };
  const float asMade = shoot("default", 0.f);
  const float bright = shoot("bright", 2.f);
  const float dim = shoot("dim", 0.5f);
  EXPECT_GT(bright, asMade * 1.15f) << "at 2 the room should be brighter";
  EXPECT_LT(dim, asMade * 0.9f) << "at 0.5 the room should be darker";
}

// --- Without a display ---

// Without a display SDL either fails outright (a driver asked for by name) or falls back to
// one that draws where nobody sees ("offscreen"); both mean no window, and the autopilot plays.
class WindowWithoutDisplay : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowWithoutDisplay, SaysSoAndTheAutopilotPlaysHeadless) {
  const testing_support::TempDir tmp("hv-window");
  const fs::path& dir = tmp.path;
  const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + GetParam() + " " +
                          GameCommand(kTestAssets, "WindowMenu", dir / "data") + " --seconds 0.2";
  const auto r = testing_support::RunCommand(cmd);
  EXPECT_NE(r.output.find("the autopilot plays headless instead"), std::string::npos) << r.output;
  // The test menu has no way on, so the autopilot's time runs out: its verdict, exit 1.
  EXPECT_NE(r.output.find("autopilot: stuck"), std::string::npos) << r.output;
  EXPECT_EQ(r.exitCode, 1) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Drivers, WindowWithoutDisplay, ::testing::Values("SDL_VIDEODRIVER=x11", ""),
                         [](const auto& info) { return std::string(*info.param ? "namedX11" : "fallback"); });

TEST(WindowWithoutDisplayShots, ScreenshotsThatCannotBeTakenFailTheRun) {
  const testing_support::TempDir tmp("hv-window");
  const fs::path& dir = tmp.path;
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " +
                          GameCommand(kTestAssets, "WindowMenu", dir / "data") + " --seconds 0.2 --screenshot '" +
                          (dir / "x.png").string() + "' --at 0.1";
  const auto r = testing_support::RunCommand(cmd);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("no screenshots written"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(dir / "x.png"));
}

}  // namespace
