// The autopilot at the menu's coin offer and at the level's ad break. The coin offer: a small
// menu built in code whose buttons call a stand-in (the coin button opens the overlay, the
// overlay's watch control shows a rewarded test video or nothing); the pilot presses the coin
// button, then the watch control, watches the video to the end whatever the seed, closes the
// overlay if it is still up, then presses Play. The ad break: a level screen with the game's
// own InapLoop and its panels; the pilot ends each break with a button chosen by seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "game/GameTypes.h"
#include "game/placements/InapLoop.h"
#include "platform/engine/Engine.h"
#include "platform/engine/UI.h"
#include "platform/services/AdScreen.h"
#include "support/AdMoments.h"
#include "support/TestEngine.h"

namespace {

using testing_support::kFrame;
using testing_support::TestEngine;

/// Stands in for the menu manager, the overlay and the rewards: notes what was pressed.
struct CoinMenuStub final : engine::Component {
  engine::Ref<engine::SceneObject> overlay;
  bool overlayOpens = true;
  bool videoFills = true;
  std::shared_ptr<std::vector<std::string>> heard = std::make_shared<std::vector<std::string>>();

  void AdsCalling() {
    heard->push_back("coin button");
    if (overlayOpens && overlay) overlay->SetActive(true);
  }
  void setvalue(int code) {
    heard->push_back("code " + std::to_string(code));
    if (!videoFills) return;
    auto h = heard;
    services::AdScreenOf(engine()).ShowFullScreen(
        testing_support::TestAd(services::FullScreenAdFormat::Rewarded, 4.f),
        {[h] { h->push_back("video opened"); }, [h] { h->push_back("reward"); },
         [h](bool watched) { h->push_back(watched ? "video closed watched" : "video closed early"); }});
  }
  void CloseOverlay() {
    heard->push_back("overlay closed");
    if (overlay) overlay->SetActive(false);
  }
  void Play() { heard->push_back("play"); }
};

void RegisterWithStub(engine::TypeRegistry& registry) {
  RegisterGameTypes(registry);
  registry.Component<CoinMenuStub>("CoinMenuStub")
      .Op("AdsCalling", &CoinMenuStub::AdsCalling)
      .Op("setvalue", &CoinMenuStub::setvalue)
      .Op("CloseOverlay", &CoinMenuStub::CloseOverlay)
      .Op("Play", &CoinMenuStub::Play);
}

engine::Button& AddButton(engine::Engine& e, engine::SceneObject& parent, const std::string& label,
                          engine::SceneObject& target, const std::string& component, const std::string& op,
                          int arg = 0) {
  engine::SceneObject& o = e.CreateObject(label, &parent);
  auto* button = o.AddComponent<engine::Button>();
  engine::Binding b;
  b.target = &target;
  b.component = component;
  b.op = op;
  b.intArg = arg;
  button->onClick.push_back(b);
  o.AddComponent<engine::Text>()->text = label;
  return *button;
}

/// A run of the autopilot over one scene built in code, with its event lines.
struct Room {
  Room(const std::string& scene, std::uint64_t seed, engine::TypeModule types,
       std::function<void(engine::Engine&)> build)
      : t(std::move(types)) {
    t.engine.scenes().RegisterBuilder(scene, std::move(build));
    app::AutopilotConfig config;
    config.seed = seed;
    pilot = std::make_unique<app::Autopilot>(t.engine, config, [this](const std::string& l) { lines.push_back(l); });
    t.engine.scenes().LoadScene(scene);
  }
  void Frames(int n) {
    for (int i = 0; i < n && !pilot->Done(); ++i) {
      pilot->BeforeFrame();
      t.engine.Step(kFrame);
    }
  }
  [[nodiscard]] std::vector<std::string> Lines(const std::string& part) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) out.push_back(l.substr(l.find("] ") + 2));
    return out;
  }

  TestEngine t;
  std::unique_ptr<app::Autopilot> pilot;
  std::vector<std::string> lines;
};

// --- The coin offer ---------------------------------------------------------------------------

struct CoinMenu : Room {
  CoinMenu(std::uint64_t seed, bool overlayOpens, bool videoFills)
      : Room("MainMenu", seed, RegisterWithStub, [this, overlayOpens, videoFills](engine::Engine& e) {
          engine::SceneObject& logic = e.CreateObject("Logic");
          auto* stub = logic.AddComponent<CoinMenuStub>();
          stub->overlayOpens = overlayOpens;
          stub->videoFills = videoFills;
          heard = stub->heard;
          engine::SceneObject& canvas = e.CreateObject("Canvas");
          canvas.AddComponent<engine::Canvas>();
          AddButton(e, canvas, "Double your coins", logic, "CoinMenuStub", "AdsCalling");
          AddButton(e, canvas, "Play", logic, "CoinMenuStub", "Play");
          engine::SceneObject& overlay = e.CreateObject("LoadingAds", &canvas);
          AddButton(e, overlay, "Watch the video", logic, "CoinMenuStub", "setvalue", 15);
          AddButton(e, overlay, "Get 2000 coins", logic, "CoinMenuStub", "setvalue", 19);
          AddButton(e, overlay, "No, thanks", logic, "CoinMenuStub", "CloseOverlay");
          overlay.SetActive(false);
          stub->overlay = &overlay;
        }) {}
  std::shared_ptr<std::vector<std::string>> heard;
};

struct CoinCase {
  const char* name;
  bool overlayOpens;
  bool videoFills;
  std::vector<std::string> heard;
  const char* says;  // a line of the narration
};

void PrintTo(const CoinCase& c, std::ostream* os) { *os << c.name; }

const CoinCase kCoinCases[] = {
    {"TheVideoIsWatchedThenTheOverlayClosed",
     true,
     true,
     {"coin button", "code 15", "video opened", "reward", "video closed watched", "overlay closed", "play"},
     "ad: the coin video: watching it to the end"},
    {"NoVideoComesAndTheOverlayIsClosed",
     true,
     false,
     {"coin button", "code 15", "overlay closed", "play"},
     "reward overlay: no rewarded video came in 3.0 s"},
    {"TheOverlayNeverShowsAndTheMenuGoesOn", false, true, {"coin button", "play"}, "menu: pressed \"Play\""},
};

class CoinOffer : public testing::TestWithParam<CoinCase> {};

TEST_P(CoinOffer, IsTakenOnceBeforePlayWhateverTheSeed) {
  // Seeds 1 to 12 include ones whose ad pilot would skip an ordinary rewarded video.
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    CoinMenu menu(seed, GetParam().overlayOpens, GetParam().videoFills);
    menu.Frames(60 * 20);
    EXPECT_EQ(*menu.heard, GetParam().heard) << "seed " << seed;
    const auto said = menu.Lines("");
    EXPECT_NE(std::find(said.begin(), said.end(), GetParam().says), said.end())
        << "seed " << seed << ": " << testing::PrintToString(said);
  }
}

INSTANTIATE_TEST_SUITE_P(MenuPilot, CoinOffer, testing::ValuesIn(kCoinCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoinOfferNarration, SaysEachStepInOrder) {
  CoinMenu menu(4, true, true);
  menu.Frames(60 * 20);
  const auto said = menu.Lines("");
  const std::vector<std::string> expected = {
      "scene \"MainMenu\"",
      "menu: pressed \"Double your coins\"",
      "reward overlay: pressed \"Watch the video\" (reward code 15)",
      "ad: \"Test ad\" on screen (test network - rewarded video)",
      "ad: the coin video: watching it to the end",
      "ad: pressed \"Close\" after 4.6 s (watched to the end)",
      "reward overlay: pressed \"No, thanks\"",
      "menu: pressed \"Play\"",
  };
  EXPECT_EQ(said, expected);
}

// --- The level's ad break ---------------------------------------------------------------------

constexpr float kInterval = 3.f;

/// A level screen with the game's InapLoop, its countdown cut to a few seconds, and its panels.
struct BreakLevel : Room {
  explicit BreakLevel(std::uint64_t seed, bool bothButtons = true)
      : Room("Gameplay", seed, RegisterGameTypes, [this, bothButtons](engine::Engine& e) {
          engine::SceneObject& hud = e.CreateObject("HUD");
          hud.AddComponent<engine::Canvas>();
          engine::SceneObject& adBreak = e.CreateObject("AdBreak", &hud);
          loop = adBreak.AddComponent<InapLoop>();
          for (const char* name : {"BreakPanel0", "BreakPanel1"}) {
            engine::SceneObject& panel = e.CreateObject(name, &adBreak);
            if (bothButtons) AddButton(e, panel, "Watch an ad, then go on", adBreak, "InapLoop", "InapCross");
            AddButton(e, panel, "Go on", adBreak, "InapLoop", "Cross");
            panel.SetActive(false);
            loop->inappanels.emplace_back(&panel);
          }
          loop->MissionTimer = loop->SetTimer = kInterval;
        }) {}
  engine::Ref<InapLoop> loop;
};

std::vector<std::string> Presses(const BreakLevel& level) { return level.Lines("ad break: pressed"); }

TEST(AdBreakPilot, EndsEveryBreakWithAButtonTheSeedChoosesTheSameWayEachTime) {
  std::set<std::string> chosen;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    std::vector<std::string> presses[2];
    for (auto& p : presses) {
      BreakLevel level(seed);
      level.Frames(60 * 20);
      p = Presses(level);
      ASSERT_TRUE(level.loop);
      EXPECT_FALSE(level.loop->stop && level.t.engine.time().timeScale() == 0.f) << "left frozen in a break";
      // Each break shown is ended, but for one that may still be up when the run is cut.
      EXPECT_LE(level.Lines("ad break: \"BreakPanel").size() - p.size(), 1u);
    }
    EXPECT_EQ(presses[0], presses[1]) << "seed " << seed;
    EXPECT_GE(presses[0].size(), 3u) << "seed " << seed << ": a break every few seconds";
    chosen.insert(presses[0].begin(), presses[0].end());
  }
  EXPECT_EQ(chosen, (std::set<std::string>{"ad break: pressed \"Watch an ad, then go on\" (InapCross)",
                                           "ad break: pressed \"Go on\" (Cross)"}));
}

TEST(AdBreakPilot, APanelWithOnlyOneCloseButtonIsEndedWithThatOne) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    BreakLevel level(seed, false);
    level.Frames(60 * 10);
    const auto presses = Presses(level);
    ASSERT_FALSE(presses.empty()) << "seed " << seed;
    for (const auto& p : presses) EXPECT_EQ(p, "ad break: pressed \"Go on\" (Cross)") << "seed " << seed;
  }
}

}  // namespace
