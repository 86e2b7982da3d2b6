// The ad screen as the networks' stand-ins use it and as a player sees it: one full-screen ad
// at a time, in the order asked, with a game frame between two; the countdown on the ad's own
// clock, the close control after it, the reward only at the end; banners as labelled
// rectangles at their places on the reference canvas, below a full-screen ad.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UI.h"
#include "platform/services/AdScreen.h"
#include "platform/services/scripted/ScriptedServices.h"
#include "support/TestEngine.h"

using services::AdScreen;
using services::BannerSize;
using services::BannerSpot;
using services::FullScreenAdFormat;
using services::FullScreenHandlers;
using services::FullScreenPresentation;
using testing_support::kFrame;
using testing_support::TestEngine;

namespace {

/// The game as the ad screen meets it: Update and focus, noted with their frame.
struct Game : engine::Component {
  // Entries read "blur@N" or "focus@N", with N the engine's frame count at the moment of the call,
  // so one comparison of the whole list checks the order, the number and the frame of the focus
  // changes.
  std::vector<std::string> journal;
  // Counts the frames in which the game really ran. Tests take a snapshot while an ad is up and
  // compare it later, so one Update slipping through a suspended frame would show.
  int updates = 0;
  void Note(const std::string& what) { journal.push_back(what + "@" + std::to_string(engine().time().frameCount())); }
  void Update() override { ++updates; }
  void OnApplicationFocus(bool focused) override { Note(focused ? "focus" : "blur"); }
};

// Passed to the TestEngine constructor so that the engine knows the Game component by name from
// the start.
void Register(engine::TypeRegistry& r) { r.Component<Game>("Game"); }

// Shared ground for the full-screen tests: an engine with one Game component in it, the engine's
// ad screen, and a list of what the network's handlers heard. Tests ask for ads on the screen,
// step the engine by hand and compare frame numbers, so no step may be added or dropped without
// recounting the expected values.
struct AdScreenFixture : ::testing::Test {
  // The members are built before this body runs, so the Game component is already there for these
  // two frames. A test therefore begins at frame 2, and an ad asked for at once opens in frame 3.
  AdScreenFixture() { t.Steps(2); }

  /// Handlers that note what the network hears, with the frame, under `name`.
  FullScreenHandlers Noting(const std::string& name) {
    // The three handlers stand in the order opened, reward, closed. Each reads Frame() when it is
    // called and not when it is made, so the number is that of the event. The name is captured by
    // value because the handlers outlive this call.
    return {[this, name] { heard.push_back(name + " opened@" + Frame()); },
            [this, name] { heard.push_back(name + " reward@" + Frame()); },
            [this, name](bool watched) {
              // The flag tells a close after the end of the countdown from an early one, and the
              // two texts differ so that a test comparing the whole line checks the flag too.
              heard.push_back(name + (watched ? " closed watched@" : " closed early@") + Frame());
            }};
  }
  static FullScreenPresentation Interstitial(float seconds = 5.f) {
    return {.network = "mediation network", .format = FullScreenAdFormat::Interstitial, .countdownSeconds = seconds};
  }
  // With the default values the close control comes at 2 s and the reward at 5 s, which leaves a
  // span of 3 s in which a player can leave without the reward.
  static FullScreenPresentation Rewarded(float seconds = 5.f, float skipAfter = 2.f) {
    return {.network = "mediation network",
            .format = FullScreenAdFormat::Rewarded,
            .countdownSeconds = seconds,
            .rewarded = true,
            .skipAfterSeconds = skipAfter};
  }
  std::string Frame() const { return std::to_string(t.engine.time().frameCount()); }
  /// Steps until the close control shows; the frames it took, or -1.
  int StepsUntilClosable(int limit = 2000) {
    // The step comes before the look, so the result is at least 1 even if the control was showing
    // already. The limit of 2000 frames is about 33 s at 60 frames per second, well past the
    // longest countdown used here, and keeps a control that fails to appear from hanging the run.
    for (int i = 1; i <= limit; ++i) {
      t.engine.Step(kFrame);
      if (screen.CloseControl()) return i;
    }
    return -1;
  }
  void PressClose() {
    engine::Button* close = screen.CloseControl();
    // A fatal assertion leaves this helper but not the test that called it. It is here to keep the
    // click below from going through a null pointer.
    ASSERT_NE(close, nullptr) << "no close control shown";
    close->Click();
  }
  std::string Countdown() const {
    // The lookup goes by the path of object names, so renaming a part of the ad's card breaks it.
    // A missing object gives "(no countdown)", which keeps it apart from a countdown that is there
    // with an empty text.
    const auto* root = t.engine.Find("Full-screen ad/Card/Countdown");
    return root ? root->GetComponent<engine::Text>()->text : "(no countdown)";
  }

  // The order of these members matters: the engine must exist before the screen is taken from it
  // and before the Game object is created in it.
  TestEngine t{Register};
  AdScreen& screen = services::AdScreenOf(t.engine);
  Game* game = t.engine.CreateObject("Level").AddComponent<Game>();
  std::vector<std::string> heard;
};

TEST_F(AdScreenFixture, TheRunHasOneAdScreenHeldByTheEngine) {
  EXPECT_EQ(&services::AdScreenOf(t.engine), &screen);
  EXPECT_EQ(services::FindAdScreen(t.engine), &screen);
  // The screen is also the engine's overlay, which is how the engine reaches it from its own
  // frame.
  EXPECT_EQ(t.engine.overlay(), &screen);
  TestEngine other;
  // AdScreenOf creates the screen when there is none, while FindAdScreen just looks. A second
  // engine without a screen shows the difference, and also that the screen belongs to its engine
  // and is not shared by the process.
  EXPECT_EQ(services::FindAdScreen(other.engine), nullptr) << "looking does not install one";
}

TEST_F(AdScreenFixture, AnAdAppearsInTheNextFrameSuspendsTheGameAndShowsItsCloseControlAfterTheCountdown) {
  // The request is made in frame 2 and the ad opens in frame 3. The countdown starts at zero in
  // that opening frame, so the control is due 300 steps later, in frame 303, and the game gets its
  // focus back in frame 304.
  screen.ShowFullScreen(Interstitial(5.f), Noting("ad"));
  EXPECT_FALSE(screen.FullScreenUp()) << "never inside the call that asks";
  t.engine.Step(kFrame);
  const std::string opened = Frame();
  ASSERT_TRUE(screen.FullScreenUp());
  EXPECT_TRUE(t.engine.Suspended());
  EXPECT_EQ(heard, std::vector<std::string>{"ad opened@" + opened});
  EXPECT_EQ(screen.Current()->format, FullScreenAdFormat::Interstitial);
  EXPECT_EQ(t.engine.Find("Full-screen ad/Card/Title")->GetComponent<engine::Text>()->text, "Test ad");
  EXPECT_EQ(t.engine.Find("Full-screen ad/Card/What")->GetComponent<engine::Text>()->text,
            "mediation network - interstitial");
  EXPECT_EQ(Countdown(), "Close in 5");
  // Taken after the opening frame, so whatever that frame did is already counted and the later
  // comparison covers the suspended frames alone.
  const int updates = game->updates;

  EXPECT_EQ(StepsUntilClosable(), 300) << "5 s of the ad's own clock at 60 frames per second";
  EXPECT_EQ(game->updates, updates) << "the game stood still under the ad";
  EXPECT_TRUE(screen.WatchedToEnd());
  EXPECT_EQ(t.engine.Find("Full-screen ad/Close/Label")->GetComponent<engine::Text>()->text, "Close");
  EXPECT_EQ(Countdown(), "");

  PressClose();
  EXPECT_FALSE(screen.FullScreenUp());
  // The closed handler runs inside the click. No step lies between the click and this line, so
  // Frame() still gives the frame of the close.
  EXPECT_EQ(heard.back(), "ad closed watched@" + Frame());
  EXPECT_EQ(t.engine.Find("Full-screen ad"), nullptr) << "the ad is off the screen";
  t.engine.Step(kFrame);
  EXPECT_FALSE(t.engine.Suspended());
  // The game hears of the close one frame later than the network does: closing takes the ad down
  // at once, but focus and Update return with the next step.
  EXPECT_EQ(game->journal, (std::vector<std::string>{"blur@" + opened, "focus@" + Frame()}));
  EXPECT_EQ(game->updates, updates + 1);
}

TEST_F(AdScreenFixture, TwoShowsInOneFrameAppearOneAfterTheOtherInTheOrderAsked) {
  // With countdowns of 1 s the frames run like this: the first ad opens in 3 and can be closed in
  // 63, frame 64 belongs to the game, the second opens in 65 and can be closed in 125, and the
  // focus returns in 126.
  screen.ShowFullScreen(Interstitial(1.f), Noting("first"));
  screen.ShowFullScreen(Interstitial(1.f), Noting("second"));
  EXPECT_EQ(screen.WaitingCount(), 2u);
  t.engine.Step(kFrame);
  const std::string firstUp = Frame();
  EXPECT_EQ(screen.WaitingCount(), 1u);
  ASSERT_GT(StepsUntilClosable(), 0);
  PressClose();
  const std::string firstClosed = Frame();
  t.engine.Step(kFrame);
  const std::string gameFrame = Frame();
  EXPECT_FALSE(screen.FullScreenUp()) << "the frame after a close is the game's";
  t.engine.Step(kFrame);
  const std::string secondUp = Frame();
  ASSERT_TRUE(screen.FullScreenUp());
  ASSERT_GT(StepsUntilClosable(), 0);
  PressClose();
  const std::string secondClosed = Frame();
  t.Steps(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"first opened@" + firstUp, "first closed watched@" + firstClosed,
                                             "second opened@" + secondUp, "second closed watched@" + secondClosed}));
  // The expected focus frames are worked out from the recorded ones. The last is the close plus
  // one, because the three steps that follow have moved Frame() too far to be used directly.
  EXPECT_EQ(game->journal, (std::vector<std::string>{"blur@" + firstUp, "focus@" + gameFrame, "blur@" + secondUp,
                                                     "focus@" + std::to_string(std::stoi(secondClosed) + 1)}))
      << "each ad takes the focus and gives it back";
  EXPECT_EQ(screen.ShownCount(), 2u);
}

TEST_F(AdScreenFixture, AShowAskedWhileOneIsUpWaitsForItToClose) {
  screen.ShowFullScreen(Interstitial(1.f), Noting("first"));
  t.engine.Step(kFrame);
  screen.ShowFullScreen(Interstitial(1.f), Noting("second"));
  // Thirty frames are half a second, less than the 1 s countdown, so the first ad is still up and
  // the second has to be waiting.
  t.Steps(30);
  EXPECT_EQ(screen.ShownCount(), 1u);
  EXPECT_EQ(screen.WaitingCount(), 1u);
  ASSERT_GT(StepsUntilClosable(), 0);
  PressClose();
  // Two steps are needed: the first is the game's own frame after the close, and the waiting ad
  // opens in the second.
  t.Steps(2);
  EXPECT_EQ(screen.ShownCount(), 2u);
  EXPECT_EQ(heard.back(), "second opened@" + Frame());
}

TEST_F(AdScreenFixture, ARewardedVideoWatchedToTheEndGrantsOnceBeforeItCloses) {
  // The marks on the ad's clock are 60 steps for the skip control at 1 s, 120 more for the end at
  // 3 s, and 60 more to reach 4 s before the close. That the control showed early must not bring
  // the reward forward.
  screen.ShowFullScreen(Rewarded(3.f, 1.f), Noting("video"));
  t.engine.Step(kFrame);
  EXPECT_EQ(Countdown(), "Reward in 3");
  EXPECT_EQ(StepsUntilClosable(), 60) << "the skip control shows after 1 s";
  EXPECT_EQ(t.engine.Find("Full-screen ad/Close/Label")->GetComponent<engine::Text>()->text, "Skip");
  t.Steps(120);
  const std::string end = Frame();
  EXPECT_TRUE(screen.WatchedToEnd());
  EXPECT_EQ(Countdown(), "Reward earned");
  EXPECT_EQ(t.engine.Find("Full-screen ad/Close/Label")->GetComponent<engine::Text>()->text, "Close");
  t.Steps(60);
  EXPECT_NEAR(screen.OnScreenSeconds(), 4.0, 1e-4) << "the ad's clock runs on after the end";
  PressClose();
  // The opening frame is found by counting back 180 frames, or 3 s, from the end. The reward must
  // carry the frame of the end itself and not that of the close, which comes 60 frames later.
  const std::vector<std::string> want = {"video opened@" + std::to_string(std::stoi(end) - 180),
                                         "video reward@" + end, "video closed watched@" + Frame()};
  EXPECT_EQ(heard, want);
}

TEST_F(AdScreenFixture, ARewardedVideoClosedBeforeTheEndGrantsNothing) {
  screen.ShowFullScreen(Rewarded(5.f, 2.f), Noting("video"));
  ASSERT_GT(StepsUntilClosable(), 0);
  EXPECT_FALSE(screen.WatchedToEnd());
  PressClose();
  // 400 frames would carry the clock past the 5 s mark if it still ran, so this also shows that an
  // abandoned ad does not grant its reward late.
  t.Steps(400);
  ASSERT_EQ(heard.size(), 2u);
  // "video opened@" is 13 characters long, so substr(13) leaves the frame number. The skip control
  // is due after 2 s, which puts the close 120 frames after the opening.
  EXPECT_EQ(heard.back(), "video closed early@" + std::to_string(std::stoi(heard.front().substr(13)) + 120));
  for (const auto& h : heard) EXPECT_EQ(h.find("reward"), std::string::npos) << h;
}

TEST_F(AdScreenFixture, TheCloseControlTakesNoClickBeforeItShows) {
  screen.ShowFullScreen(Interstitial(5.f), Noting("ad"));
  t.Steps(10);
  // The control exists from the start as an inactive child, so it is looked up from its parent
  // here; CloseControl() gives null for as long as it is hidden.
  auto* hidden = t.engine.Find("Full-screen ad")->Find("Close");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->ActiveSelf());
  // The click goes straight to the Button component, past CloseControl(), to prove that hiding the
  // control also makes it deaf.
  hidden->GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(screen.FullScreenUp());
  EXPECT_EQ(screen.CloseControl(), nullptr);
}

TEST_F(AdScreenFixture, SecondsThatAreNotSecondsCountAsZero) {
  // NaN compares false with every number, so a countdown that was not cleaned first might never be
  // seen to end. Taken as zero, it makes the ad closable in its opening frame.
  screen.ShowFullScreen(Interstitial(std::numeric_limits<float>::quiet_NaN()), Noting("ad"));
  t.engine.Step(kFrame);
  EXPECT_NE(screen.CloseControl(), nullptr) << "closable at once";
  screen.CloseControl()->Click();
  screen.ShowFullScreen(Rewarded(-3.f), Noting("video"));
  // The first step is the game's frame after the close, the second opens the video. With -3 taken
  // as 0 the end falls in that same frame, so the reward is the last thing heard.
  t.Steps(2);
  EXPECT_TRUE(screen.WatchedToEnd());
  EXPECT_EQ(heard.back(), "video reward@" + Frame());
}

TEST_F(AdScreenFixture, ThePauseOfTheGameIsLeftAsItWas) {
  // A time scale of zero stops the game's clock. The countdown must still finish, and the
  // suspension must not set the scale back to 1 when it ends.
  t.engine.time().SetTimeScale(0.f);
  screen.ShowFullScreen(Interstitial(1.f), Noting("ad"));
  ASSERT_GT(StepsUntilClosable(), 0);
  PressClose();
  t.Steps(5);
  EXPECT_EQ(t.engine.time().timeScale(), 0.f);
}

TEST_F(AdScreenFixture, TheGamesSoundIsPausedUnderAnAdAndLeftAsItWasAfter) {
  // Both starting values are needed: false shows that the sound is switched back on, and true
  // catches a screen that simply clears the flag on closing instead of putting back what it found.
  for (const bool pausedBefore : {false, true}) {
    t.engine.audio().pause = pausedBefore;
    screen.ShowFullScreen(Interstitial(1.f), Noting("ad"));
    t.Steps(2);
    EXPECT_TRUE(t.engine.audio().pause) << "paused before: " << pausedBefore;
    ASSERT_GT(StepsUntilClosable(), 0);
    PressClose();
    t.Steps(2);
    EXPECT_EQ(t.engine.audio().pause, pausedBefore);
  }
}

TEST_F(AdScreenFixture, TheOverlaySurvivesSceneLoadsAndDrawsAboveEveryCanvas) {
  t.engine.scenes().RegisterBuilder("Next", [](engine::Engine& e) {
    e.CreateObject("Hud").AddComponent<engine::Canvas>()->sortOrder = 1000;
  });
  // Both the banner and the ad are asked for before the load, so they must outlive the scene that
  // was current at the time. The new scene brings a canvas with a high sort order of 1000, which
  // the two overlay canvases still have to beat.
  screen.ShowBanner("unit", BannerSpot::BottomCenter, BannerSize::Banner());
  screen.ShowFullScreen(Interstitial(1.f), Noting("ad"));
  t.engine.scenes().LoadScene("Next");
  t.Steps(2);
  ASSERT_TRUE(screen.FullScreenUp());
  ASSERT_TRUE(screen.BannerRect("unit").has_value()) << "the banner survived the load";
  // The overlay's canvases are told apart by object name, and any other canvas counts as the
  // game's. A canvas that was missing would leave its value at 0 and fail one of the comparisons
  // below.
  int game = 0, banners = 0, full = 0;
  for (auto* c : t.engine.FindObjectsOfType<engine::Canvas>()) {
    if (c->sceneObject().Name() == "Full-screen ad") full = c->sortOrder;
    else if (c->sceneObject().Name() == "Ad banners") banners = c->sortOrder;
    else game = c->sortOrder;
  }
  EXPECT_LT(game, banners);
  EXPECT_LT(banners, full);
}

// ---------------------------------------------------------------------------------------
// Banners

struct BannerCase {
  // Also becomes part of the test's name, so it must be unique in the table and made of letters
  // and digits, as googletest demands.
  std::string name;
  BannerSpot spot;
  BannerSize size;
  glm::vec4 rect;  // x, y, w, h on the 1280 x 720 canvas, origin bottom-left
};

// googletest prints a parameter through this operator when a case fails; without it the report
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const BannerCase& c) { return os << c.name; }

using services::BannerSpotOf;
using services::DirectAdPosition;
using services::MediationScreenPosition;
// These stand above the table because namespace-level variables of one file are initialised from
// top to bottom, and the table copies them.
const BannerSize kBanner = BannerSize::Banner();
const BannerSize kMRec = BannerSize::MediumRectangle();

// The expected places follow from the 1280 x 720 canvas. For a 320 x 50 banner, centred x is (1280
// - 320) / 2 = 480, right is 1280 - 320 = 960, top is 720 - 50 = 670 and the middle is (720 - 50)
// / 2 = 335. A 300 x 250 rectangle gives 490, 980, 470 and 235 in the same way. The adaptive and
// smart sizes take the full width, so their x is 0.
const BannerCase kBannerCases[] = {
    {"MediationTopLeft", BannerSpotOf(MediationScreenPosition::TopLeft), kBanner, {0, 670, 320, 50}},
    {"MediationTopCenter", BannerSpotOf(MediationScreenPosition::TopCenter), kBanner, {480, 670, 320, 50}},
    {"MediationTopRight", BannerSpotOf(MediationScreenPosition::TopRight), kBanner, {960, 670, 320, 50}},
    {"MediationCentered", BannerSpotOf(MediationScreenPosition::Centered), kBanner, {480, 335, 320, 50}},
    {"MediationCenterLeft", BannerSpotOf(MediationScreenPosition::CenterLeft), kBanner, {0, 335, 320, 50}},
    {"MediationCenterRight", BannerSpotOf(MediationScreenPosition::CenterRight), kBanner, {960, 335, 320, 50}},
    {"MediationBottomLeft", BannerSpotOf(MediationScreenPosition::BottomLeft), kBanner, {0, 0, 320, 50}},
    {"MediationBottomCenter", BannerSpotOf(MediationScreenPosition::BottomCenter), kBanner, {480, 0, 320, 50}},
    {"MediationBottomRight", BannerSpotOf(MediationScreenPosition::BottomRight), kBanner, {960, 0, 320, 50}},
    {"MRecTopLeft", BannerSpotOf(MediationScreenPosition::TopLeft), kMRec, {0, 470, 300, 250}},
    {"MRecCentered", BannerSpotOf(MediationScreenPosition::Centered), kMRec, {490, 235, 300, 250}},
    {"MRecBottomRight", BannerSpotOf(MediationScreenPosition::BottomRight), kMRec, {980, 0, 300, 250}},
    {"DirectTop", BannerSpotOf(DirectAdPosition::Top), kBanner, {480, 670, 320, 50}},
    {"DirectBottom", BannerSpotOf(DirectAdPosition::Bottom), kBanner, {480, 0, 320, 50}},
    {"DirectTopLeft", BannerSpotOf(DirectAdPosition::TopLeft), kBanner, {0, 670, 320, 50}},
    {"DirectTopRight", BannerSpotOf(DirectAdPosition::TopRight), kBanner, {960, 670, 320, 50}},
    {"DirectBottomLeft", BannerSpotOf(DirectAdPosition::BottomLeft), kBanner, {0, 0, 320, 50}},
    {"DirectBottomRight", BannerSpotOf(DirectAdPosition::BottomRight), kBanner, {960, 0, 320, 50}},
    {"DirectCenter", BannerSpotOf(DirectAdPosition::Center), kBanner, {480, 335, 320, 50}},
    {"DirectMediumRectangle", BannerSpotOf(DirectAdPosition::Bottom),
     services::BannerSizeOf(services::DirectAdSize::MediumRectangle()), {490, 0, 300, 250}},
    {"AdaptiveTopCenter", BannerSpot::TopCenter, BannerSize::Adaptive(), {0, 670, 1280, 50}},
    {"DirectSmartBottom", BannerSpotOf(DirectAdPosition::Bottom),
     services::BannerSizeOf(services::DirectAdSize::SmartBanner()), {0, 0, 1280, 50}},
};

// Each case gets an engine and a screen of its own, so no banner of an earlier case can be found
// by mistake.
struct BannerPlaces : ::testing::TestWithParam<BannerCase> {
  TestEngine t;
  AdScreen& screen = services::AdScreenOf(t.engine);
};

TEST_P(BannerPlaces, ABannerIsALabelledRectangleAtItsPlaceInsideTheCanvas) {
  const BannerCase& c = GetParam();
  screen.ShowBanner("unit", c.spot, c.size);
  // No step is needed before this: unlike a full-screen ad, a banner is up as soon as ShowBanner
  // returns.
  const auto rect = screen.BannerRect("unit");
  ASSERT_TRUE(rect.has_value());
  EXPECT_EQ(*rect, c.rect);
  EXPECT_GE(rect->x, 0.f);
  EXPECT_GE(rect->y, 0.f);
  // In this vector z is the width and w the height, so x + z is the right edge and y + w the top
  // edge.
  EXPECT_LE(rect->x + rect->z, 1280.f);
  EXPECT_LE(rect->y + rect->w, 720.f);
  const engine::SceneObject* banner = t.engine.Find("Ad banners/Banner unit");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->Find("Label")->GetComponent<engine::Text>()->text, "Test ad");
}

INSTANTIATE_TEST_SUITE_P(Places, BannerPlaces, ::testing::ValuesIn(kBannerCases),
                         [](const auto& info) { return info.param.name; });

TEST(Banners, HideKeepsThePlaceForTheNextShowAndMoveKeepsItHidden) {
  TestEngine t;
  AdScreen& screen = services::AdScreenOf(t.engine);
  screen.ShowBanner("a", BannerSpot::TopLeft, BannerSize::Banner());
  screen.ShowBanner("b", BannerSpot::BottomRight, BannerSize::MediumRectangle());
  screen.HideBanner("a");
  EXPECT_FALSE(screen.BannerShown("a"));
  EXPECT_FALSE(screen.BannerRect("a").has_value());
  EXPECT_EQ(t.engine.Find("Ad banners/Banner a"), nullptr) << "off the screen";
  EXPECT_TRUE(screen.BannerShown("b")) << "banners are shown and hidden one by one";
  // A move changes the place of a hidden banner without bringing it back; that takes another
  // ShowBanner.
  screen.MoveBanner("a", BannerSpot::BottomLeft);
  EXPECT_FALSE(screen.BannerShown("a"));
  screen.ShowBanner("a", BannerSpot::BottomLeft, BannerSize::Banner());
  EXPECT_EQ(*screen.BannerRect("a"), glm::vec4(0, 0, 320, 50));
  screen.MoveBanner("a", BannerSpot::TopRight);
  EXPECT_EQ(*screen.BannerRect("a"), glm::vec4(960, 670, 320, 50));
  // Moving or hiding a unit that was not shown before is accepted quietly and must not create a
  // banner for it.
  screen.MoveBanner("never shown", BannerSpot::Center);
  screen.HideBanner("never shown");
  EXPECT_FALSE(screen.BannerShown("never shown"));
  EXPECT_EQ(t.engine.Find("Ad banners/Banner never shown"), nullptr);
}

TEST(Banners, ASizeThatIsNoSizeIsShownAsABannerWithAWarning) {
  TestEngine t;
  AdScreen& screen = services::AdScreenOf(t.engine);
  // Neither value can be a width or a height. The whole size is replaced by 320 x 50, which at the
  // bottom centre gives x = 480 and y = 0, and the warning repeats the values that were passed.
  screen.ShowBanner("odd", BannerSpot::BottomCenter, {std::nanf(""), -5.f});
  EXPECT_EQ(*screen.BannerRect("odd"), glm::vec4(480, 0, 320, 50));
  EXPECT_TRUE(t.log->ContainsSubstring("ad screen: banner 'odd': nan x -5 is not a size; shown at 320 x 50"));
}

// ---------------------------------------------------------------------------------------
// A scripted network on the ad screen: its notifications ride on the screen's handlers.

TEST(ScriptedOnTheAdScreen, AShownAdTellsTheGameItWasDisplayedAndHiddenInTheNextFrames) {
  TestEngine t;
  // Must come before ServicesOf below, which would otherwise install the quiet set, and the
  // subscriptions would then sit on services that the script does not drive.
  services::ScriptedServices s(t.engine);
  auto& game = services::ServicesOf(t.engine).mediation();
  std::vector<std::string> events;
  game.interstitial.displayed.Subscribe([&](const std::string& unit, const services::MediationAdInfo&) {
    events.push_back("displayed " + unit + (t.engine.Suspended() ? " (suspended)" : ""));
  });
  game.interstitial.hidden.Subscribe([&](const std::string& unit, const services::MediationAdInfo&) {
    events.push_back("hidden " + unit + (t.engine.Suspended() ? " (suspended)" : ""));
  });
  AdScreen& screen = services::AdScreenOf(t.engine);
  auto& scripted = s.mediation();
  // The handlers pass the screen's events on to the scripted network, which posts its
  // notifications for the next frame. The middle handler stays empty because an interstitial has
  // no reward.
  screen.ShowFullScreen(AdScreenFixture::Interstitial(1.f),
                        {[&] { scripted.FireDisplayed(services::MediationAdFormat::Interstitial, "i1"); }, {},
                         [&](bool) { scripted.FireHidden(services::MediationAdFormat::Interstitial, "i1"); }});
  // The ad opens in the first step and its opened handler posts the notification; a later step
  // delivers it while the game is still suspended.
  t.Steps(3);
  EXPECT_EQ(events, std::vector<std::string>{"displayed i1 (suspended)"}) << "posted work runs under the ad";
  t.Steps(60);
  screen.CloseControl()->Click();
  // The hidden notification was posted inside the click. The missing "(suspended)" shows that the
  // engine has already resumed when it delivers the posted work of this frame.
  t.engine.Step(kFrame);
  EXPECT_EQ(events.back(), "hidden i1") << "heard in the frame the game resumes";
}

}  // namespace
