// The fail and pause panels of the level, through their buttons. Depends on the mission
// manager's panel links and the screen reading.
#include "app/autopilot/LevelPanels.h"

#include <vector>

#include "app/autopilot/ScreenReading.h"

namespace app::autopilot {

// Starts the clock that AfterDeath waits on. Call it once per death, as each call starts the wait
// again.
void LevelPanels::Died() {
  dead_ = true;
  diedAt_ = ctx_.Now();
}

// Meant to be called each frame. Until 1.5 seconds have passed and the fail panel shows, it only
// waits; after the one click, retried_ keeps it waiting for good.
std::string LevelPanels::AfterDeath(const Sight& s) {
  if (retried_ || !s.manager || ctx_.Now() - diedAt_ < 1.5) return "dead, waiting to retry";
  engine::SceneObject* panel = s.manager->failPanel.Get();
  if (!Shown(panel)) return "dead, waiting to retry";
  const auto buttons = PressableButtons(ctx_.engine, panel);
  // Looks for a button by its visible label first, and only then by what it does, so a panel with
  // other wording still works.
  engine::Button* retry = ButtonLabelled(buttons, {"retry", "again", "restart"});
  if (!retry) retry = ButtonDoing(buttons, "Retry");
  if (!retry) return "dead, and the fail panel has no Retry button";
  const std::string label = LabelOf(*retry);
  retry->Click();
  retried_ = true;
  ++ctx_.retries;
  ctx_.narrator.RetryPressed(label, "fail");
  return "dead, waiting to retry";
}

bool LevelPanels::ResumeIfPaused(const Sight& s) {
  // The run itself never pauses, except to restart: whoever did, play on.
  if (!s.manager || !Shown(s.manager->pausePanel.Get())) return false;
  const auto buttons = PressableButtons(ctx_.engine, s.manager->pausePanel.Get());
  engine::Button* resume = ButtonLabelled(buttons, {"resume", "continue"});
  if (!resume) resume = ButtonDoing(buttons, "Resume");
  // The button is offered each frame and Resumed is told only when the offer goes through. The
  // method returns true either way, because the game is still paused in this frame.
  if (resume_.Offer(ctx_, resume, 0.5)) ctx_.narrator.Resumed();
  return true;
}

void LevelPanels::StartRestart(const std::string& why) {
  ctx_.narrator.Restarting(why);
  restarting_ = true;
  restartPaused_ = false;
  restartAt_ = ctx_.Now();
  ++ctx_.restarts;
}

// Goes by what is on screen: with no pause panel it presses the pause button, with one it presses
// Retry there. restartAt_ is set at the start and again at the pause click, so the half-second
// wait applies before both presses.
std::string LevelPanels::Restart(const Sight& s) {
  const std::string restarting = "restarting the level from the pause menu";
  if (!s.manager || ctx_.Now() - restartAt_ < 0.5) return restarting;
  engine::SceneObject* pause = s.manager->pausePanel.Get();
  if (!Shown(pause)) {
    std::vector<engine::Button*> hud;
    // Buttons on a visible fail panel are left out, so that only those outside it can be taken for
    // the pause button.
    for (engine::Button* b : PressableButtons(ctx_.engine))
      if (!Shown(s.manager->failPanel.Get()) || !b->sceneObject().IsDescendantOf(s.manager->failPanel.Get()))
        hud.push_back(b);
    engine::Button* pauseButton = ButtonLabelled(hud, {"pause"});
    if (!pauseButton) pauseButton = ButtonDoing(hud, "Pause");
    if (!pauseButton) {
      restarting_ = false;
      return "wants to restart, but there is no pause button";
    }
    if (!restartPaused_) {
      pauseButton->Click();
      restartPaused_ = true;
      // Also starts the three-second limit for the panel: after a click at 20.0, the restart is
      // dropped at the first frame past 23.0 without one.
      restartAt_ = ctx_.Now();
    } else if (ctx_.Now() - restartAt_ > 3.0) {
      restarting_ = false;
      return "wanted to restart, but the pause button brought up no pause panel";
    }
    return restarting;
  }
  const auto buttons = PressableButtons(ctx_.engine, pause);
  engine::Button* retry = ButtonLabelled(buttons, {"retry", "restart", "start over", "again"});
  if (!retry) retry = ButtonDoing(buttons, "Retry");
  // Unlike the failures above, this leaves restarting_ set, so the panel is searched again next
  // frame.
  if (!retry) return "wants to restart, but the pause panel has no Retry button";
  // Once: the loading bar takes a while, and a second press would start a second one.
  if (restartClicked_ || ctx_.Now() - restartAt_ < 0.5) return restarting;
  const std::string label = LabelOf(*retry);
  retry->Click();
  restartClicked_ = true;
  ++ctx_.retries;
  ctx_.narrator.RetryPressed(label, "pause");
  return restarting;
}

}  // namespace app::autopilot
