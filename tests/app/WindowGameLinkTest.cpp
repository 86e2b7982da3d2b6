// What the window learns of the game and asks of it through the app's link: Esc pauses the
// running level's mission manager (the first active, enabled one) and resume undoes it;
// nothing to pause is not an error; the player is in control while an active, enabled
// controller is there; the prompt is the thing in view's, else the pick-up's, and none when
// the scene shows it in its own label.
#include "app/WindowGameLink.h"

#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/gameplay/MissionManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/UI.h"
#include "platform/fpkit/FirstPersonController.h"
#include "platform/fpkit/PickUpInteraction.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

class WindowGameLinkTest : public ::testing::Test {
 protected:
  // A manager whose pause panel says whether it was the one paused.
  MissionManager* Manager(const std::string& name) {
    auto& o = t.engine.CreateObject(name);
    auto* m = o.AddComponent<MissionManager>();
    auto& panel = t.engine.CreateObject(name + "PausePanel");
    panel.SetActive(false);
    m->pausePanel = &panel;
    return m;
  }
  static bool Paused(const MissionManager* m) { return m->pausePanel->ActiveSelf(); }

  engine::FirstPersonController* Player() {
    auto& body = t.engine.CreateObject("Player");
    auto* controller = body.AddComponent<engine::FirstPersonController>();
    pick = body.AddComponent<engine::PickUpInteraction>();
    return controller;
  }

  TestEngine t{RegisterGameTypes};
  app::WindowGameLink link{t.engine};
  engine::PickUpInteraction* pick = nullptr;
};

TEST_F(WindowGameLinkTest, PauseCallsTheFirstActiveEnabledManager) {
  auto* hidden = Manager("OldLevel");
  hidden->sceneObject().SetActive(false);
  auto* disabled = Manager("Disabled");
  disabled->SetEnabled(false);
  auto* first = Manager("MissionManager");
  auto* second = Manager("Other");
  EXPECT_FALSE(link.Paused());
  EXPECT_TRUE(link.Pause());
  EXPECT_TRUE(link.Paused());
  EXPECT_TRUE(Paused(first));
  EXPECT_FLOAT_EQ(t.engine.time().timeScale(), 0.f);
  EXPECT_FALSE(Paused(second));
  EXPECT_FALSE(Paused(hidden));
  EXPECT_FALSE(Paused(disabled));

  EXPECT_TRUE(link.Resume());
  EXPECT_FALSE(link.Paused());
  EXPECT_FALSE(Paused(first));
  EXPECT_FLOAT_EQ(t.engine.time().timeScale(), 1.f);
}

TEST_F(WindowGameLinkTest, NothingToPauseIsNotAnError) {
  t.engine.CreateObject("Menu");
  EXPECT_FALSE(link.Paused());
  EXPECT_FALSE(link.Pause());
  EXPECT_FALSE(link.Resume());
  EXPECT_FLOAT_EQ(t.engine.time().timeScale(), 1.f);
}

TEST_F(WindowGameLinkTest, ThePlayerIsInControlWhileAnActiveEnabledControllerIsThere) {
  EXPECT_FALSE(link.PlayerInControl()) << "a menu has no player";
  auto* player = Player();
  EXPECT_TRUE(link.PlayerInControl());
  player->SetEnabled(false);
  EXPECT_FALSE(link.PlayerInControl());
  player->SetEnabled(true);
  player->sceneObject().SetActive(false);
  EXPECT_FALSE(link.PlayerInControl());
}

TEST_F(WindowGameLinkTest, ThePromptIsTheThingInViewsElseThePickUpsUnlessTheSceneShowsIt) {
  EXPECT_EQ(link.Prompt(), "");
  auto* player = Player();
  pick->prompt = "Pick up";
  EXPECT_EQ(link.Prompt(), "Pick up");
  player->prompt = "Press the switch";
  EXPECT_EQ(link.Prompt(), "Press the switch");
  player->prompt.clear();
  pick->SetEnabled(false);
  EXPECT_EQ(link.Prompt(), "");
  pick->SetEnabled(true);
  // The scene's own label shows it: the window draws none.
  player->promptLabel = t.engine.CreateObject("Prompt").AddComponent<engine::Text>();
  EXPECT_EQ(link.Prompt(), "");
  player->SetEnabled(false);
  player->promptLabel = nullptr;
  EXPECT_EQ(link.Prompt(), "");
}

}  // namespace
