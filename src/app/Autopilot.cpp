// The autopilot: one small pilot per scene name (start-up screens, consent, connectivity
// check, main menu, the level, the win scene), each reading what a player would see and
// answering with the player's inputs or a click on a shown button. Depends on the engine's
// public state, the first-person kit and the public fields of the game's components.
#include "app/Autopilot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <utility>
#include <vector>

#include "game/frontend/QuenbrookSplash.h"
#include "game/gameplay/MissionManager.h"
#include "game/gameplay/PlayerHealth.h"
#include "game/hazards/ButtonSequenceManager.h"
#include "game/hazards/ChasingEnemy.h"
#include "game/hazards/DemoSwitchActivationScript.h"
#include "game/hazards/EnterTriggerOff.h"
#include "game/hazards/Rat.h"
#include "platform/engine/Device.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Random.h"
#include "platform/engine/UI.h"
#include "platform/fpkit/FirstPersonController.h"
#include "platform/fpkit/PickUpInteraction.h"
#include "platform/fpkit/PlayerHands.h"

namespace app {

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// ---------------------------------------------------------------------------------------
// Small geometry

float Wrap(float d) {
  d = std::fmod(d, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d <= -180.f) d += 360.f;
  return d;
}

float YawTowards(const glm::vec3& from, const glm::vec3& to) {
  return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

float PitchTowards(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 d = to - from;
  return glm::degrees(std::atan2(d.y, glm::length(glm::vec2(d.x, d.z))));
}

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

glm::vec3 FlatDir(const glm::vec3& from, const glm::vec3& to) {
  glm::vec3 d(to.x - from.x, 0.f, to.z - from.z);
  const float l = glm::length(d);
  return l > 1e-5f ? d / l : glm::vec3(0.f);
}

glm::vec3 Heading(float yawDegrees) {
  const float y = glm::radians(yawDegrees);
  return {std::sin(y), 0.f, std::cos(y)};
}

/// The view rotation the controller gives the camera: yaw on the body, pitch on the camera.
glm::quat ViewRotation(float yaw, float pitch) {
  return glm::angleAxis(glm::radians(yaw), glm::vec3(0.f, 1.f, 0.f)) *
         glm::angleAxis(glm::radians(-pitch), glm::vec3(1.f, 0.f, 0.f));
}

bool Inside(const glm::vec3& p, const std::pair<glm::vec3, glm::vec3>& box, float margin) {
  return p.x >= box.first.x - margin && p.x <= box.second.x + margin && p.y >= box.first.y - margin &&
         p.y <= box.second.y + margin && p.z >= box.first.z - margin && p.z <= box.second.z + margin;
}

std::string Where(const glm::vec3& p) { return fmt::format("({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z); }

std::string Clock(double seconds) {
  const int whole = static_cast<int>(seconds);
  return fmt::format("{:02d}:{:04.1f}", whole / 60, seconds - 60.0 * (whole / 60));
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// ---------------------------------------------------------------------------------------
// What is on the screen

/// The text a player reads on a button: its first shown label.
std::string LabelOf(const engine::Button& button) {
  const auto* text = button.sceneObject().GetComponentInChildren<engine::Text>();
  return text ? text->text : std::string();
}

bool Shown(const engine::SceneObject* o) { return o && o->ActiveInHierarchy() && !o->IsDestroyRequested(); }

/// Buttons a player can press now, optionally only those on `panel`.
std::vector<engine::Button*> PressableButtons(const engine::Engine& e, const engine::SceneObject* panel = nullptr) {
  std::vector<engine::Button*> out;
  for (engine::Button* b : e.FindObjectsOfType<engine::Button>()) {
    if (!b->interactable || !b->enabled()) continue;
    const engine::SceneObject& o = b->sceneObject();
    if (panel && &o != panel && !o.IsDescendantOf(panel)) continue;
    out.push_back(b);
  }
  return out;
}

/// The first pressable button whose label contains one of `words` (in order of preference).
engine::Button* ButtonLabelled(const std::vector<engine::Button*>& buttons, std::initializer_list<const char*> words) {
  for (const char* w : words)
    for (engine::Button* b : buttons)
      if (Lower(LabelOf(*b)).find(w) != std::string::npos) return b;
  return nullptr;
}

/// A button that does `op` when clicked (for unlabelled ones).
engine::Button* ButtonDoing(const std::vector<engine::Button*>& buttons, const char* op) {
  for (engine::Button* b : buttons)
    for (const engine::Binding& binding : b->onClick)
      if (binding.op == op) return b;
  return nullptr;
}

engine::Collider* TriggerOf(const engine::SceneObject& o) {
  for (engine::Collider* c : o.GetComponents<engine::Collider>())
    if (c->IsAlive() && c->isTrigger) return c;
  for (engine::SceneObject* child : o.Children())
    if (engine::Collider* c = TriggerOf(*child)) return c;
  return nullptr;
}

engine::Collider* SolidOf(const engine::SceneObject& o) {
  for (engine::Collider* c : o.GetComponents<engine::Collider>())
    if (c->IsAlive() && !c->isTrigger && c->isActiveAndEnabled()) return c;
  for (engine::SceneObject* child : o.Children())
    if (engine::Collider* c = SolidOf(*child)) return c;
  return nullptr;
}

/// Where to look at an object: the middle of its solid collider, else its position.
glm::vec3 CentreOf(const engine::SceneObject& o) {
  if (engine::Collider* c = SolidOf(o)) return c->WorldCenter();
  return o.Position();
}

bool CarriedByRat(const engine::SceneObject& o) {
  for (const engine::SceneObject* p = o.Parent(); p; p = p->Parent())
    if (p->GetComponent<Rat>()) return true;
  return false;
}

// ---------------------------------------------------------------------------------------
// The run's shared state

struct Context {
  Context(engine::Engine& e, AutopilotConfig c, Autopilot::Reporter r)
      : engine(e), config(std::move(c)), report(std::move(r)), rng(config.seed), start(e.time().unscaledTime()) {}

  engine::Engine& engine;
  AutopilotConfig config;
  Autopilot::Reporter report;
  engine::Random rng;
  double start;
  int deaths = 0;
  int retries = 0;
  int restarts = 0;  // from the pause menu, when stuck
  bool won = false;
  bool done = false;
  bool succeeded = false;
  std::string verdict;

  [[nodiscard]] double Now() const { return engine.time().unscaledTime() - start; }
  void Say(const std::string& line) const {
    if (report) report(fmt::format("[{}] {}", Clock(Now()), line));
  }
  void Finish(bool ok, std::string why) {
    if (done) return;
    done = true;
    succeeded = ok;
    verdict = std::move(why);
  }
};

/// Clicks a button once it has been on screen for a moment, as a player reading it would;
/// clicks again if it is still there a few seconds later (the first click did nothing).
class Clicker {
 public:
  /// True in the frame the click happens.
  bool Offer(const Context& ctx, engine::Button* button, double dwellSeconds) {
    if (!button) {
      seen_ = nullptr;
      return false;
    }
    if (seen_.Get() != button) {
      seen_ = button;
      since_ = ctx.Now();
      clickedAt_ = -1.0;
    }
    const double now = ctx.Now();
    if (now - since_ < dwellSeconds) return false;
    if (clickedAt_ >= 0.0 && now - clickedAt_ < kRepeatSeconds) return false;
    clickedAt_ = now;
    button->Click();
    return true;
  }

 private:
  static constexpr double kRepeatSeconds = 4.0;
  engine::Ref<engine::Button> seen_;
  double since_ = 0.0;
  double clickedAt_ = -1.0;
};

// ---------------------------------------------------------------------------------------
// Pilots, one per scene

class ScenePilot {
 public:
  explicit ScenePilot(Context& ctx) : ctx_(ctx), entered_(ctx.Now()) {}
  virtual ~ScenePilot() = default;
  /// Between frames: look, decide, click; leaves the coming frame's input in `input`.
  virtual void Frame() = 0;
  /// What it is doing, for the report of a run that got stuck.
  [[nodiscard]] virtual std::string Doing() const = 0;

  engine::InputState input;

 protected:
  [[nodiscard]] double InScene() const { return ctx_.Now() - entered_; }
  [[nodiscard]] const std::string& Scene() const { return ctx_.engine.scenes().ActiveSceneName(); }

  Context& ctx_;
  double entered_;
};

/// Screens that move on by themselves (boot step, timed loading screen, anything unknown).
class WaitingPilot final : public ScenePilot {
 public:
  using ScenePilot::ScenePilot;
  void Frame() override {}
  [[nodiscard]] std::string Doing() const override {
    return fmt::format("waiting in {} for {:.0f} s", Quoted(Scene()), InScene());
  }
};

/// The consent screen: reads it, then presses OK.
class ConsentPilot final : public ScenePilot {
 public:
  using ScenePilot::ScenePilot;
  void Frame() override {
    engine::Button* ok = ButtonLabelled(PressableButtons(ctx_.engine), {"ok", "accept", "agree"});
    const std::string label = ok ? LabelOf(*ok) : std::string();
    if (clicker_.Offer(ctx_, ok, kReadSeconds)) ctx_.Say("consent: pressed " + Quoted(label));
  }
  [[nodiscard]] std::string Doing() const override { return "on the consent screen " + Quoted(Scene()); }

 private:
  static constexpr double kReadSeconds = 1.0;
  Clicker clicker_;
};

/// The connectivity check: waits for its bar; a no-internet panel ends the run.
class ConnectivityPilot final : public ScenePilot {
 public:
  using ScenePilot::ScenePilot;
  void Frame() override {
    auto* check = ctx_.engine.FindObjectOfType<Quenbrook::Splash>();
    if (!check || !Shown(check->noInternetPanel.Get())) return;
    const auto* heading = check->noInternetPanel->GetComponentInChildren<engine::Text>();
    const std::string what = heading ? heading->text : std::string("the no-internet panel");
    ctx_.Say("no internet: the connectivity check shows " + Quoted(what));
    ctx_.Finish(false, "stopped at the connectivity check in " + Quoted(Scene()) + ": " + Quoted(what) +
                           " (the device is offline)");
  }
  [[nodiscard]] std::string Doing() const override { return "waiting for the connectivity check " + Quoted(Scene()); }
};

/// The main menu: Play, then one of the modes; after the win, arriving here ends the run.
class MenuPilot final : public ScenePilot {
 public:
  explicit MenuPilot(Context& ctx) : ScenePilot(ctx) {
    if (ctx_.won && ctx_.config.returnToMenu) {
      ctx_.Say("back at the main menu");
      ctx_.Finish(true, "escaped and came back to the main menu");
    }
  }
  void Frame() override {
    const auto buttons = PressableButtons(ctx_.engine);
    if (!played_) {
      engine::Button* play = ButtonLabelled(buttons, {"play", "start"});
      const std::string label = play ? LabelOf(*play) : std::string();
      if (clicker_.Offer(ctx_, play, kReadSeconds)) {
        ctx_.Say("menu: pressed " + Quoted(label));
        played_ = true;
        before_.clear();
        for (engine::Button* b : buttons) before_.emplace_back(b);
      }
      return;
    }
    if (chosen_) return;
    // The modes are the buttons the Play press brought up (going back is not a mode).
    std::vector<engine::Button*> modes;
    for (engine::Button* b : buttons) {
      const bool wasThere = std::any_of(before_.begin(), before_.end(), [b](const auto& r) { return r.Get() == b; });
      const std::string label = Lower(LabelOf(*b));
      if (!wasThere && label.find("back") == std::string::npos && label.find("continue") == std::string::npos)
        modes.push_back(b);
    }
    if (modes.empty()) return;
    if (pick_ < 0) pick_ = ctx_.rng.Range(0, static_cast<int>(modes.size()));
    engine::Button* mode = modes[static_cast<std::size_t>(pick_) % modes.size()];
    const std::string label = LabelOf(*mode);
    if (modeClicker_.Offer(ctx_, mode, kReadSeconds)) {
      ctx_.Say("menu: chose the mode " + Quoted(label));
      chosen_ = true;
    }
  }
  [[nodiscard]] std::string Doing() const override {
    return chosen_ ? "waiting for the level to load from the menu"
                   : (played_ ? "choosing a mode in the menu" : "looking for the Play button in the menu");
  }

 private:
  static constexpr double kReadSeconds = 1.0;
  Clicker clicker_;
  Clicker modeClicker_;
  bool played_ = false;
  bool chosen_ = false;
  int pick_ = -1;
  std::vector<engine::Ref<engine::Button>> before_;
};

/// The win scene: the escape; back to the menu when the run came through it.
class WinPilot final : public ScenePilot {
 public:
  explicit WinPilot(Context& ctx) : ScenePilot(ctx) {
    ctx_.won = true;
    ctx_.Say("escaped: " + Quoted(Scene()) + " is loaded");
    if (!ctx_.config.returnToMenu) ctx_.Finish(true, "escaped");
  }
  void Frame() override {
    const auto buttons = PressableButtons(ctx_.engine);
    engine::Button* back = ButtonLabelled(buttons, {"menu", "home", "back", "continue"});
    if (!back && buttons.size() == 1) back = buttons.front();
    const std::string label = back ? LabelOf(*back) : std::string();
    if (clicker_.Offer(ctx_, back, kReadSeconds)) ctx_.Say("win scene: pressed " + Quoted(label));
  }
  [[nodiscard]] std::string Doing() const override { return "looking for the way back to the menu in the win scene"; }

 private:
  static constexpr double kReadSeconds = 2.0;
  Clicker clicker_;
};

// ---------------------------------------------------------------------------------------
// The level

/// Walks mesh paths: plans with the navigation mesh's path query, re-plans as it goes.
class PathFollower {
 public:
  struct Step {
    glm::vec3 direction{0.f};  // horizontal unit vector towards the next corner
    float remaining = 0.f;     // along the path to its end (the goal or the nearest reachable point)
  };

  void Reset() { planned_ = false; }

  Step Next(const engine::NavMesh& mesh, const glm::vec3& from, const glm::vec3& goal, double now) {
    if (!planned_ || glm::distance(goal, goal_) > kGoalMoved || now - plannedAt_ > kReplanSeconds)
      Plan(mesh, from, goal, now);
    while (next_ + 1 < corners_.size() && Flat(from, corners_[next_]) < kCornerReached) ++next_;
    Step s;
    if (corners_.empty()) {
      s.direction = FlatDir(from, goal);
      s.remaining = Flat(from, goal);  // no path: straight on
      return s;
    }
    s.direction = FlatDir(from, corners_[next_]);
    s.remaining = Flat(from, corners_[next_]);
    for (std::size_t i = next_ + 1; i < corners_.size(); ++i) s.remaining += Flat(corners_[i - 1], corners_[i]);
    return s;
  }

 private:
  static constexpr float kGoalMoved = 0.3f;
  static constexpr double kReplanSeconds = 0.75;
  static constexpr float kCornerReached = 0.2f;

  void Plan(const engine::NavMesh& mesh, const glm::vec3& from, const glm::vec3& goal, double now) {
    planned_ = true;
    plannedAt_ = now;
    goal_ = goal;
    corners_.clear();
    next_ = 0;
    if (!mesh.FindPath(from, goal, corners_)) corners_.clear();
  }

  bool planned_ = false;
  double plannedAt_ = 0.0;
  glm::vec3 goal_{0.f};
  std::vector<glm::vec3> corners_;
  std::size_t next_ = 0;
};

class GameplayPilot final : public ScenePilot {
 public:
  explicit GameplayPilot(Context& ctx);
  void Frame() override;
  [[nodiscard]] std::string Doing() const override;

 private:
  enum class Kind { None, Fetch, Deliver, Chain, Switch, WalkIn };

  static constexpr float kReachMargin = 0.25f;     // aim to stand this well within a reach
  static constexpr float kArrive = 0.35f;          // close enough to the end of a path
  static constexpr float kWalkNear = 0.8f;         // walk, not run, for the last metres
  static constexpr float kDeliverApproach = 2.5f;  // from here on, the carried object is aimed in
  static constexpr float kCloseWork = 1.2f;        // from here on, the hands are aimed at a button
  static constexpr int kPressAttempts = 6;
  static constexpr float kNoPathPenalty = 50.f;  // metres added to targets without a whole path
  static constexpr float kJitterMetres = 4.f;    // how much a run's own taste sways its choices
  static constexpr double kBanSeconds = 30.0;    // a goal given up is left alone this long
  static constexpr double kNothingToDoSeconds = 20.0;
  static constexpr double kNoProgressSeconds = 60.0;  // without a pick-up, delivery or press
  static constexpr int kMaxRestarts = 5;              // per run; then it waits for the time limit
  static constexpr float kFleeHealth = 35.f;          // below this the monster is run from
  static constexpr double kFleeSeconds = 8.0;         // at most this long at a time
  static constexpr float kTooClose = 4.f;             // metres: within this a hurt player runs
  static constexpr float kSafeDistance = 10.f;        // metres: far enough to stop running
  static constexpr double kSpeedSample = 0.5;         // seconds between looks at its speed
  static constexpr double kStuckSeconds = 1.5;
  static constexpr int kStuckTries = 4;

  struct Goal {
    Kind kind = Kind::None;
    engine::Ref<engine::SceneObject> object;
    std::string what;     // for reports: what the player is after
    std::string because;  // and why, when it is not plain
  };

  // What the player sees this frame.
  struct Sight {
    engine::SceneObject* body = nullptr;
    engine::FirstPersonController* controller = nullptr;
    engine::PickUpInteraction* pickUp = nullptr;
    engine::PlayerHands* hands = nullptr;
    PlayerHealth* health = nullptr;
    MissionManager* manager = nullptr;
    Mission* mission = nullptr;
    glm::vec3 feet{0.f};
    glm::vec3 eye{0.f};
  };

  struct Ban {
    engine::Ref<engine::SceneObject> object;
    double until = 0.0;
  };

  // Seeing and noticing.
  bool Look(Sight& s) const;
  void Notice(const Sight& s);
  void NoticeMissions(const Sight& s);
  [[nodiscard]] std::vector<std::string> NeededNames(const Sight& s) const;

  // Deciding.
  void Decide(const Sight& s);
  Goal Choose(const Sight& s);
  Goal ChooseItem(const Sight& s);
  Goal ChooseAfterMissions(const Sight& s, const std::string& why);
  [[nodiscard]] bool Banned(const engine::SceneObject* o) const;
  [[nodiscard]] bool Pressed(const engine::SceneObject* o) const;  // an ordinary switch, in this visit
  [[nodiscard]] static bool PointShown(const Mission& mission, const engine::SceneObject& target);
  void BanGoal(const std::string& why);
  void StartRestart(const std::string& why);
  void Restart(const Sight& s);
  void HandleDeath(const Sight& s);

  // Doing.
  void Fetch(const Sight& s);
  void Deliver(const Sight& s);
  void PressChain(const Sight& s);
  void PressSwitch(const Sight& s);
  void WalkIn(const Sight& s);
  void Idle(const Sight& s);
  /// Walks the mesh towards `goal`; true once within `arrive` of the path's end.
  bool WalkTo(const Sight& s, const glm::vec3& goal, float arrive);
  /// Steps straight towards `point` (close range, no path), at most `speedScale` of walking.
  void StepTowards(const Sight& s, const glm::vec3& point, float speedScale);
  void Face(float yaw, float pitch) {
    wantYaw_ = yaw;
    wantPitch_ = pitch;
  }
  void FacePoint(const Sight& s, const glm::vec3& point) { Face(YawTowards(s.eye, point), PitchTowards(s.eye, point)); }
  [[nodiscard]] bool InReach(const Sight& s, const engine::SceneObject& target, float reach) const;
  /// Where to stand and how to look so that a point fixed in the view's axes (the hands'
  /// reach, the carried object) lands on `target`.
  struct Placement {
    glm::vec3 stand{0.f};  // feet
    float yaw = 0.f;
    float pitch = 0.f;
  };
  [[nodiscard]] static Placement PlaceFor(const Sight& s, const glm::vec3& target, const glm::vec3& inView,
                                          float minPitch, float maxPitch);
  void KeepAwayFromMonster(const Sight& s);
  /// Sets fleeTo_; false when there is nowhere to run.
  bool PickFleePoint(const Sight& s, const glm::vec3& enemy);
  /// The fastest the monster has been seen to go so far, metres per second.
  float WatchSpeed(engine::SceneObject& monster);
  void WatchProgress(const Sight& s);
  /// Turns the wanted view and world movement into this frame's input.
  void Compose(const Sight& s);

  [[nodiscard]] glm::vec3 NavPoint(const glm::vec3& p) const;
  [[nodiscard]] float PathLength(const glm::vec3& from, const glm::vec3& to) const;
  [[nodiscard]] float Jitter(engine::SceneObject* o);

  // Event memory.
  float lastHealth_ = kNaN;
  int lastMission_ = -1;
  std::vector<bool> lastCollected_;
  std::vector<bool> doorShown_;
  std::vector<std::pair<engine::Ref<ButtonSequenceManager>, int>> chains_;
  std::vector<engine::Ref<engine::SceneObject>> stolen_;
  engine::Ref<engine::SceneObject> lastCarried_;
  bool dead_ = false;
  double diedAt_ = 0.0;
  bool retried_ = false;
  Clicker clicker_;

  // Decisions.
  Goal goal_;
  std::string activity_ = "looking around";
  std::vector<Ban> bans_;
  std::vector<std::pair<engine::Ref<engine::SceneObject>, float>> jitter_;
  std::vector<engine::Ref<engine::SceneObject>> pressedSwitches_;
  PathFollower path_;
  double hesitateUntil_ = 0.0;
  double lastProgressAt_ = 0.0;
  double nothingSince_ = -1.0;
  bool restarting_ = false;
  bool restartPaused_ = false;
  bool restartClicked_ = false;
  double restartAt_ = 0.0;
  // Progress watch: is the player getting anywhere?
  glm::vec3 watchFrom_{0.f};
  double watchSince_ = 0.0;
  int stuckCount_ = 0;
  double unstickUntil_ = 0.0;
  glm::vec3 unstickDir_{0.f};
  // Close-range work: aiming, pressing, waiting to see the effect.
  double droppedAt_ = -1.0;
  int attempts_ = 0;
  double pressedAt_ = -1.0;
  int chainStepBefore_ = -1;
  double closeSince_ = -1.0;
  double insideSince_ = -1.0;
  // Fleeing from the monster.
  struct Watched {
    engine::Ref<engine::SceneObject> object;
    glm::vec3 from{0.f};
    double since = 0.0;
    float topSpeed = 0.f;
  };
  std::vector<Watched> monsters_;
  double fleeUntil_ = 0.0;
  double nextFleeAllowed_ = 0.0;
  glm::vec3 fleeTo_{0.f};

  // This frame's wishes.
  float wantYaw_ = kNaN;
  float wantPitch_ = kNaN;
  glm::vec3 wantMove_{0.f};  // world, horizontal; length up to 1 (fraction of the chosen speed)
  bool wantRun_ = false;
  float maxTurn_ = 12.f;  // degrees per frame
};

GameplayPilot::GameplayPilot(Context& ctx) : ScenePilot(ctx) {
  // Each run hesitates differently, as players do, and turns at its own pace.
  hesitateUntil_ = ctx_.Now() + ctx_.rng.Range(0.2f, 1.5f);
  lastProgressAt_ = ctx_.Now();
  maxTurn_ = ctx_.rng.Range(9.f, 15.f);
}

bool GameplayPilot::Look(Sight& s) const {
  engine::SceneObject* body = ctx_.engine.FindWithTag("Player");
  if (!body) return false;
  s.body = body;
  s.controller = engine::FirstPersonController::Of(*body);
  if (!s.controller) s.controller = body->GetComponentInChildren<engine::FirstPersonController>();
  if (!s.controller) return false;
  s.pickUp = body->GetComponentInChildren<engine::PickUpInteraction>();
  s.hands = body->GetComponentInChildren<engine::PlayerHands>();
  s.health = body->GetComponent<PlayerHealth>();
  s.manager = MissionManager::instance.Get();
  s.mission = s.manager ? s.manager->CurrentMission() : nullptr;
  s.feet = body->Position();
  s.eye = s.controller->ViewOrigin();
  return true;
}

std::vector<std::string> GameplayPilot::NeededNames(const Sight& s) const {
  std::vector<std::string> names;
  if (!s.mission) return names;
  for (const MissionItem& item : s.mission->items)
    if (!item.collected) names.push_back(item.objectName);
  return names;
}

// --- Noticing -------------------------------------------------------------------------

void GameplayPilot::Notice(const Sight& s) {
  if (s.health) {
    const float h = s.health->health;
    if (!std::isnan(lastHealth_) && h < lastHealth_) ctx_.Say(fmt::format("hit taken: health {:g}", h));
    lastHealth_ = h;
  }
  if (s.pickUp) {
    engine::SceneObject* carried = s.pickUp->Carried();
    if (carried && carried != lastCarried_.Get()) {
      ctx_.Say("picked up " + Quoted(carried->Name()));
      lastProgressAt_ = ctx_.Now();
    }
    lastCarried_ = carried;
  }
  NoticeMissions(s);

  for (ButtonSequenceManager* chain : ctx_.engine.FindObjectsOfType<ButtonSequenceManager>()) {
    auto it = std::find_if(chains_.begin(), chains_.end(), [chain](const auto& e) { return e.first.Get() == chain; });
    if (it == chains_.end()) {
      chains_.emplace_back(chain, chain->currentStep);
      continue;
    }
    if (chain->currentStep > it->second && chain->currentStep <= 3) {
      lastProgressAt_ = ctx_.Now();
      if (chain->currentStep == 3)
        ctx_.Say("door opened: the chain of three buttons is complete");
      else
        ctx_.Say(fmt::format("pressed chain button {} of 3", chain->currentStep));
    }
    it->second = chain->currentStep;
  }

  for (engine::SceneObject* o : ctx_.engine.FindObjectsWithTag(engine::PickUpInteraction::kPickTag)) {
    if (!CarriedByRat(*o)) continue;
    if (std::any_of(stolen_.begin(), stolen_.end(), [o](const auto& r) { return r.Get() == o; })) continue;
    stolen_.emplace_back(o);
    ctx_.Say("a rat took " + Quoted(o->Name()));
  }

  const bool failShown = s.manager && Shown(s.manager->failPanel.Get());
  if ((failShown || (s.health && s.health->health <= 0.f)) && !dead_) {
    dead_ = true;
    diedAt_ = ctx_.Now();
    ++ctx_.deaths;
    ctx_.Say(fmt::format("died at {} (health {:g})", Where(s.feet), s.health ? s.health->health : 0.f));
  }
}

void GameplayPilot::NoticeMissions(const Sight& s) {
  MissionManager* m = s.manager;
  if (!m) return;
  const int total = static_cast<int>(m->missions.size());
  const int index = m->currentMissionIndex;
  auto flags = [](const Mission& mission) {
    std::vector<bool> out;
    for (const MissionItem& item : mission.items) out.push_back(item.collected);
    return out;
  };
  auto reportDeliveries = [&](int missionIndex, const std::vector<bool>& now) {
    const Mission& mission = m->missions[static_cast<std::size_t>(missionIndex)];
    auto delivered = static_cast<int>(std::count(lastCollected_.begin(), lastCollected_.end(), true));
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (!now[i] || (i < lastCollected_.size() && lastCollected_[i])) continue;
      ctx_.Say(fmt::format("item delivered: {} (mission {} of {}: {} of {})", Quoted(mission.items[i].objectName),
                           missionIndex + 1, total, ++delivered, now.size()));
      lastProgressAt_ = ctx_.Now();
    }
  };

  if (lastMission_ < 0) {
    lastMission_ = index;
    if (s.mission) lastCollected_ = flags(*s.mission);
  } else if (index != lastMission_) {
    if (lastMission_ < total)
      reportDeliveries(lastMission_, flags(m->missions[static_cast<std::size_t>(lastMission_)]));
    for (int k = lastMission_; k < index && k < total; ++k)
      ctx_.Say(fmt::format("mission {} of {} complete", k + 1, total));
    if (index >= total) ctx_.Say("all missions complete");
    lastMission_ = index;
    lastCollected_ = s.mission ? flags(*s.mission) : std::vector<bool>{};
  } else if (s.mission) {
    const auto now = flags(*s.mission);
    reportDeliveries(index, now);
    lastCollected_ = now;
  }

  doorShown_.resize(m->missions.size(), false);
  for (std::size_t k = 0; k < m->missions.size(); ++k) {
    const engine::SceneObject* door = m->missions[k].dummyDoor.Get();
    const bool shown = Shown(door);
    if (doorShown_[k] && !shown && static_cast<int>(k) < index)
      ctx_.Say("door opened: " + Quoted(door ? door->Name() : "door"));
    doorShown_[k] = shown;
  }
}

// --- Deciding -------------------------------------------------------------------------

void GameplayPilot::Frame() {
  input = {};
  wantYaw_ = wantPitch_ = kNaN;
  wantMove_ = glm::vec3(0.f);
  wantRun_ = false;

  Sight s;
  if (!Look(s)) {
    activity_ = "looking for the player in the level";
    return;
  }
  Notice(s);
  if (dead_) {
    HandleDeath(s);
    return;
  }
  if (restarting_) {
    Restart(s);
    return;
  }
  // Someone else paused (the run itself never does, except to restart): play on.
  if (s.manager && Shown(s.manager->pausePanel.Get())) {
    const auto buttons = PressableButtons(ctx_.engine, s.manager->pausePanel.Get());
    engine::Button* resume = ButtonLabelled(buttons, {"resume", "continue"});
    if (!resume) resume = ButtonDoing(buttons, "Resume");
    if (clicker_.Offer(ctx_, resume, 0.5)) ctx_.Say("resumed the game");
    activity_ = "resuming the paused game";
    return;
  }
  if (ctx_.Now() < hesitateUntil_) {
    activity_ = "getting its bearings";
    return;
  }
  Decide(s);
  Compose(s);
}

void GameplayPilot::Decide(const Sight& s) {
  Goal next = Choose(s);
  if (next.kind != goal_.kind || next.object.Get() != goal_.object.Get()) {
    goal_ = next;
    path_.Reset();
    attempts_ = 0;
    pressedAt_ = -1.0;
    closeSince_ = -1.0;
    insideSince_ = -1.0;
    stuckCount_ = 0;
    watchFrom_ = s.feet;
    watchSince_ = ctx_.Now();
  } else {
    goal_.what = next.what;
    goal_.because = next.because;
  }
  switch (goal_.kind) {
    case Kind::Fetch:
      Fetch(s);
      break;
    case Kind::Deliver:
      Deliver(s);
      break;
    case Kind::Chain:
      PressChain(s);
      break;
    case Kind::Switch:
      PressSwitch(s);
      break;
    case Kind::WalkIn:
      WalkIn(s);
      break;
    case Kind::None:
      Idle(s);
      break;
  }
  if (goal_.kind != Kind::None) nothingSince_ = -1.0;
  // Trying one thing after another and getting nowhere: start the level again.
  if (!restarting_ && s.mission && ctx_.Now() - lastProgressAt_ > kNoProgressSeconds && ctx_.restarts < kMaxRestarts)
    StartRestart(fmt::format("nothing gained in {:.0f} s; last {}", kNoProgressSeconds, activity_));
  KeepAwayFromMonster(s);
  WatchProgress(s);
}

GameplayPilot::Goal GameplayPilot::Choose(const Sight& s) {
  Goal g;
  if (s.pickUp) {
    if (engine::SceneObject* carried = s.pickUp->Carried()) {
      const auto needed = NeededNames(s);
      if (std::find(needed.begin(), needed.end(), carried->Name()) != needed.end()) {
        g.kind = Kind::Deliver;
        g.object = carried;
        g.what = "carrying " + Quoted(carried->Name()) + " to the drop zone";
        return g;
      }
      // Not wanted by the running mission: put it down where it is.
      if (droppedAt_ < 0.0 || ctx_.Now() - droppedAt_ > 0.5) {
        input.pick = true;
        droppedAt_ = ctx_.Now();
        ctx_.Say("dropped " + Quoted(carried->Name()) + " (not needed now)");
      }
      return g;
    }
  }
  if (s.mission) return ChooseItem(s);
  return ChooseAfterMissions(s, "nothing left to do after the missions");
}

GameplayPilot::Goal GameplayPilot::ChooseItem(const Sight& s) {
  const auto needed = NeededNames(s);
  auto wanted = [&](const engine::SceneObject* o) {
    return o && Shown(o) && o->CompareTag(engine::PickUpInteraction::kPickTag) && !CarriedByRat(*o) && !Banned(o) &&
           std::find(needed.begin(), needed.end(), o->Name()) != needed.end();
  };
  auto pointedSwitch = [&](engine::SceneObject* o) {
    auto* sw = o ? o->GetComponent<DemoSwitchActivationScript>() : nullptr;
    return sw && sw->isActiveAndEnabled() && !sw->isEscapeButton && !Pressed(o) && !Banned(o) &&
           PointShown(*s.mission, *o);
  };
  // Stick with the one chosen.
  if (goal_.kind == Kind::Fetch && wanted(goal_.object.Get())) return goal_;
  if (goal_.kind == Kind::Switch && (pointedSwitch(goal_.object.Get()) || pressedAt_ >= 0.0)) return goal_;

  Goal g;
  float best = std::numeric_limits<float>::infinity();
  // A switch whose point the mission shows is there to be pressed.
  for (DemoSwitchActivationScript* sw : ctx_.engine.FindObjectsOfType<DemoSwitchActivationScript>()) {
    engine::SceneObject* o = &sw->sceneObject();
    if (!pointedSwitch(o)) continue;
    const float score = PathLength(s.feet, NavPoint(o->Position())) + Jitter(o);
    if (score < best) {
      best = score;
      g.kind = Kind::Switch;
      g.object = o;
      g.what = "pressing the switch " + Quoted(o->Path()) + ", its point shows";
    }
  }
  const auto enemies = ctx_.engine.FindObjectsOfType<ChasingEnemy>();
  for (engine::SceneObject* o : ctx_.engine.FindObjectsWithTag(engine::PickUpInteraction::kPickTag)) {
    if (!wanted(o)) continue;
    const glm::vec3 p = o->Position();
    float score = PathLength(s.feet, NavPoint(p)) + Jitter(o);
    // Items the monster stands next to wait until last.
    for (const ChasingEnemy* e : enemies)
      if (glm::distance(e->sceneObject().Position(), p) < 3.f) score += 15.f;
    if (score < best) {
      best = score;
      g.kind = Kind::Fetch;
      g.object = o;
      g.what = "fetching " + Quoted(o->Name());
    }
  }
  if (g.kind != Kind::None) return g;
  std::string missing;
  for (const std::string& n : needed) missing += (missing.empty() ? "" : ", ") + Quoted(n);
  return ChooseAfterMissions(s, "mission " + std::to_string(s.manager->currentMissionIndex + 1) + " needs " + missing +
                                    " and none is left that it can get to");
}

GameplayPilot::Goal GameplayPilot::ChooseAfterMissions(const Sight& s, const std::string& why) {
  Goal g;
  // A chain whose next button is shown.
  for (ButtonSequenceManager* chain : ctx_.engine.FindObjectsOfType<ButtonSequenceManager>()) {
    if (chain->currentStep >= 3) continue;
    for (engine::SceneObject* b : {chain->button1.Get(), chain->button2.Get(), chain->button3.Get()}) {
      if (!Shown(b) || Banned(b) || !TriggerOf(*b)) continue;
      if (goal_.kind == Kind::Chain && goal_.object.Get() == b) return goal_;
      g.kind = Kind::Chain;
      g.object = b;
      g.what = "pressing the chain button " + Quoted(b->Name());
      return g;
    }
  }
  // Switches: the escape switch once the missions are done; an ordinary one (once) when stuck.
  DemoSwitchActivationScript* ordinary = nullptr;
  for (DemoSwitchActivationScript* sw : ctx_.engine.FindObjectsOfType<DemoSwitchActivationScript>()) {
    engine::SceneObject* o = &sw->sceneObject();
    if (Banned(o)) continue;
    if (sw->isEscapeButton) {
      if (s.mission) continue;
      g.kind = Kind::Switch;
      g.object = o;
      g.what = "walking to the escape switch";
      return g;
    }
    if (!Pressed(o) && !ordinary) ordinary = sw;
  }
  // During a mission these are what is left to try; say why.
  const std::string since = s.mission ? ", since " + why : std::string();
  if (ordinary) {
    g.kind = Kind::Switch;
    g.object = &ordinary->sceneObject();
    g.what = "pressing the switch " + Quoted(ordinary->sceneObject().Path());
    g.because = since;
    return g;
  }
  // Walk-in triggers reveal the running mission's points.
  if (s.mission) {
    for (EnterTriggerOff* t : ctx_.engine.FindObjectsOfType<EnterTriggerOff>()) {
      engine::SceneObject* o = &t->sceneObject();
      if (Banned(o) || !TriggerOf(*o)) continue;
      g.kind = Kind::WalkIn;
      g.object = o;
      g.what = "walking into " + Quoted(o->Name());
      g.because = since;
      return g;
    }
  }
  g.what = why;
  return g;
}

bool GameplayPilot::Pressed(const engine::SceneObject* o) const {
  return std::any_of(pressedSwitches_.begin(), pressedSwitches_.end(), [o](const auto& r) { return r.Get() == o; });
}

bool GameplayPilot::PointShown(const Mission& mission, const engine::SceneObject& target) {
  // The point may be the switch itself, something on it or above it, or a marker beside it.
  for (const auto& ref : mission.buttonPoints) {
    const engine::SceneObject* p = ref.Get();
    if (!Shown(p)) continue;
    if (p == &target || target.IsDescendantOf(p) || p->IsDescendantOf(&target) ||
        (p->Parent() && p->Parent() == target.Parent()))
      return true;
  }
  return false;
}

bool GameplayPilot::Banned(const engine::SceneObject* o) const {
  const double now = ctx_.Now();
  return std::any_of(bans_.begin(), bans_.end(), [&](const Ban& b) { return b.object.Get() == o && b.until > now; });
}

void GameplayPilot::BanGoal(const std::string& why) {
  if (goal_.object) {
    ctx_.Say("gave up " + goal_.what + " for now: " + why);
    bans_.push_back({goal_.object, ctx_.Now() + kBanSeconds});
  }
  goal_ = {};
  path_.Reset();
}

void GameplayPilot::HandleDeath(const Sight& s) {
  activity_ = "dead, waiting to retry";
  if (retried_ || !s.manager || ctx_.Now() - diedAt_ < 1.5) return;
  engine::SceneObject* panel = s.manager->failPanel.Get();
  if (!Shown(panel)) return;
  const auto buttons = PressableButtons(ctx_.engine, panel);
  engine::Button* retry = ButtonLabelled(buttons, {"retry", "again", "restart"});
  if (!retry) retry = ButtonDoing(buttons, "Retry");
  if (!retry) {
    activity_ = "dead, and the fail panel has no Retry button";
    return;
  }
  const std::string label = LabelOf(*retry);
  retry->Click();
  retried_ = true;
  ++ctx_.retries;
  ctx_.Say("retry: pressed " + Quoted(label.empty() ? std::string("Retry") : label) + " on the fail panel");
}

void GameplayPilot::StartRestart(const std::string& why) {
  ctx_.Say("restarting the level: " + why);
  restarting_ = true;
  restartPaused_ = false;
  restartAt_ = ctx_.Now();
  ++ctx_.restarts;
}

void GameplayPilot::Restart(const Sight& s) {
  activity_ = "restarting the level from the pause menu";
  if (!s.manager || ctx_.Now() - restartAt_ < 0.5) return;
  engine::SceneObject* pause = s.manager->pausePanel.Get();
  if (!Shown(pause)) {
    std::vector<engine::Button*> hud;
    for (engine::Button* b : PressableButtons(ctx_.engine))
      if (!Shown(s.manager->failPanel.Get()) || !b->sceneObject().IsDescendantOf(s.manager->failPanel.Get()))
        hud.push_back(b);
    engine::Button* pauseButton = ButtonLabelled(hud, {"pause"});
    if (!pauseButton) pauseButton = ButtonDoing(hud, "Pause");
    if (!pauseButton) {
      activity_ = "wants to restart, but there is no pause button";
      restarting_ = false;
      return;
    }
    if (!restartPaused_) {
      pauseButton->Click();
      restartPaused_ = true;
      restartAt_ = ctx_.Now();
    } else if (ctx_.Now() - restartAt_ > 3.0) {
      activity_ = "wanted to restart, but the pause button brought up no pause panel";
      restarting_ = false;
    }
    return;
  }
  const auto buttons = PressableButtons(ctx_.engine, pause);
  engine::Button* retry = ButtonLabelled(buttons, {"retry", "restart", "start over", "again"});
  if (!retry) retry = ButtonDoing(buttons, "Retry");
  if (!retry) {
    activity_ = "wants to restart, but the pause panel has no Retry button";
    return;
  }
  // Once: the loading bar takes a while, and a second press would start a second one.
  if (restartClicked_ || ctx_.Now() - restartAt_ < 0.5) return;
  const std::string label = LabelOf(*retry);
  retry->Click();
  restartClicked_ = true;
  ++ctx_.retries;
  ctx_.Say("retry: pressed " + Quoted(label.empty() ? std::string("Retry") : label) + " on the pause panel");
}

// --- Doing ----------------------------------------------------------------------------

bool GameplayPilot::InReach(const Sight& s, const engine::SceneObject& target, float reach) const {
  const glm::vec3 c = CentreOf(target);
  if (glm::distance(s.eye, c) > reach) return false;
  const auto hit = ctx_.engine.physics().Raycast(s.eye, c - s.eye, reach, false, s.body);
  if (!hit) return false;
  const engine::SceneObject& o = hit->collider->sceneObject();
  return &o == &target || o.IsDescendantOf(&target);
}

GameplayPilot::Placement GameplayPilot::PlaceFor(const Sight& s, const glm::vec3& target, const glm::vec3& inView,
                                                 float minPitch, float maxPitch) {
  // First the pitch that brings the point to the target's height, then the distance and
  // heading that bring it onto the target from where the player is now.
  Placement place;
  float bestErr = std::numeric_limits<float>::infinity();
  for (float p = minPitch; p <= maxPitch; p += 0.5f) {
    const float err = std::fabs(s.eye.y + (ViewRotation(0.f, p) * inView).y - target.y);
    if (err < bestErr) {
      bestErr = err;
      place.pitch = p;
    }
  }
  const glm::vec3 v = ViewRotation(0.f, place.pitch) * inView;
  const float ahead = glm::length(glm::vec2(v.x, v.z));
  const float bearing = YawTowards(s.eye, target);
  place.yaw = bearing - glm::degrees(std::atan2(v.x, v.z));
  const glm::vec3 eye = target - Heading(bearing) * ahead;
  place.stand = glm::vec3(eye.x - (s.eye.x - s.feet.x), s.feet.y, eye.z - (s.eye.z - s.feet.z));
  return place;
}

void GameplayPilot::Fetch(const Sight& s) {
  engine::SceneObject* item = goal_.object.Get();
  if (!item || !s.pickUp) return;
  activity_ = goal_.what + " at " + Where(item->Position()) + goal_.because;
  const float reach = s.pickUp->pickDistance - kReachMargin;
  if (!InReach(s, *item, reach)) {
    closeSince_ = -1.0;
    if (WalkTo(s, NavPoint(item->Position()), kArrive)) StepTowards(s, item->Position(), 0.5f);
    if (Flat(s.feet, item->Position()) < 3.f) FacePoint(s, CentreOf(*item));
    return;
  }
  // Within reach: stand still, look at it, take it once it is the object in view.
  if (closeSince_ < 0.0) closeSince_ = ctx_.Now();
  if (s.pickUp->objectInView.Get() == item) {
    input.pick = true;
    return;
  }
  FacePoint(s, CentreOf(*item));
  if (ctx_.Now() - closeSince_ > 1.5) {
    // Something else keeps getting in the view: step in a little.
    StepTowards(s, item->Position(), 0.3f);
    if (ctx_.Now() - closeSince_ > 4.0) BanGoal("it never came into view at " + Where(item->Position()));
  }
}

void GameplayPilot::Deliver(const Sight& s) {
  engine::SceneObject* carried = goal_.object.Get();
  engine::SceneObject* zone = s.mission ? s.mission->dropZone.Get() : nullptr;
  if (!carried || !zone) {
    activity_ = goal_.what + ", but the mission has no drop zone";
    return;
  }
  engine::Collider* trigger = TriggerOf(*zone);
  const glm::vec3 centre = trigger ? trigger->WorldCenter() : zone->Position();
  activity_ =
      goal_.what + " at " + Where(centre) + (Shown(zone) ? "" : " (the drop zone is not shown)") + goal_.because;
  if (Flat(s.feet, centre) > kDeliverApproach || !trigger) {
    WalkTo(s, NavPoint(centre), kArrive);
    return;
  }
  // Close by: hold it low enough to go into the zone's volume, and walk it in.
  const auto box = trigger->Bounds();
  const glm::vec3 hold = s.pickUp->holdOffset;
  const glm::vec3 aim(centre.x, std::clamp(centre.y, box.first.y + 0.1f, box.second.y - 0.1f), centre.z);
  const Placement place = PlaceFor(s, aim, hold, -75.f, 30.f);
  Face(place.yaw, place.pitch);
  const glm::vec3 predicted = s.eye + ViewRotation(s.controller->Yaw(), s.controller->Pitch()) * hold;
  if (Inside(predicted, box, -0.05f)) {
    if (insideSince_ < 0.0) insideSince_ = ctx_.Now();
    // Held inside the zone and not taken: put it down there.
    if (ctx_.Now() - insideSince_ > 1.0) {
      input.pick = true;
      insideSince_ = -1.0;
    }
    return;
  }
  insideSince_ = -1.0;
  StepTowards(s, place.stand, 1.f);
}

void GameplayPilot::PressChain(const Sight& s) {
  engine::SceneObject* button = goal_.object.Get();
  if (!button || !s.hands) {
    activity_ = goal_.what + (s.hands ? "" : ", but the player has no hands");
    return;
  }
  engine::Collider* trigger = TriggerOf(*button);
  if (!trigger) return;
  const glm::vec3 centre = trigger->WorldCenter();
  activity_ = goal_.what + " at " + Where(centre) + goal_.because;

  ButtonSequenceManager* chain = nullptr;
  for (ButtonSequenceManager* c : ctx_.engine.FindObjectsOfType<ButtonSequenceManager>())
    if (c->button1.Get() == button || c->button2.Get() == button || c->button3.Get() == button) chain = c;
  // While the hands are out, stand still: swinging them round presses whatever they meet.
  if (s.hands->IsReaching()) return;
  if (pressedAt_ >= 0.0) {
    // The touch is back; see whether the chain moved on.
    if (ctx_.Now() - pressedAt_ < s.hands->reachTime + 0.15) return;
    pressedAt_ = -1.0;
    if (chain && chain->currentStep != chainStepBefore_) return;  // the next button is the next goal
    if (++attempts_ >= kPressAttempts) BanGoal("the touch never pressed it");
    return;
  }
  if (Flat(s.feet, centre) > kCloseWork) {
    WalkTo(s, NavPoint(centre), kArrive);
    return;
  }

  // Where the hands would reach from the view as it is now, and the same in the view's axes.
  engine::SceneObject& hands = s.hands->sceneObject();
  engine::SceneObject* holder = hands.Parent();
  if (!holder) return;
  const engine::SceneObject& view = s.controller->ViewObject();
  const glm::vec3 reachWorld =
      holder->TransformPoint(hands.LocalPosition() + glm::vec3(0.f, 0.f, s.hands->reachDistance));
  const glm::vec3 reach = glm::inverse(view.Rotation()) * (reachWorld - view.Position());
  float radius = 0.1f;
  if (auto* sphere = hands.GetComponentInChildren<engine::SphereCollider>(true)) radius = sphere->WorldRadius();

  if (Inside(reachWorld, trigger->Bounds(), radius * 0.7f)) {
    input.touch = true;
    pressedAt_ = ctx_.Now();
    chainStepBefore_ = chain ? chain->currentStep : -1;
    return;
  }
  const Placement place = PlaceFor(s, centre, reach, std::min(s.controller->minPitch, s.controller->maxPitch),
                                   std::max(s.controller->minPitch, s.controller->maxPitch));
  Face(place.yaw, place.pitch);
  StepTowards(s, place.stand, 0.6f);
}

void GameplayPilot::PressSwitch(const Sight& s) {
  engine::SceneObject* target = goal_.object.Get();
  if (!target) return;
  auto* sw = target->GetComponent<DemoSwitchActivationScript>();
  activity_ = goal_.what + " at " + Where(target->Position()) + goal_.because;
  if (pressedAt_ >= 0.0) {
    // Give the press a moment to show what it did (turn, spawn, scene change).
    if (ctx_.Now() - pressedAt_ < 1.5) return;
    pressedAt_ = -1.0;
    if (sw && !sw->isEscapeButton) {
      goal_ = {};
    } else if (++attempts_ >= kPressAttempts) {
      BanGoal("pressing it did nothing");
    }
    return;
  }
  const float reach = s.controller->interactDistance - kReachMargin;
  if (!InReach(s, *target, reach)) {
    closeSince_ = -1.0;
    if (WalkTo(s, NavPoint(target->Position()), kArrive)) StepTowards(s, target->Position(), 0.5f);
    if (Flat(s.feet, target->Position()) < 3.f) FacePoint(s, CentreOf(*target));
    return;
  }
  if (closeSince_ < 0.0) closeSince_ = ctx_.Now();
  engine::Interactable* inView = s.controller->interactableInView.Get();
  if (inView && &inView->sceneObject() == target && (!sw || !sw->buttonActionInProgress)) {
    input.interact = true;
    pressedAt_ = ctx_.Now();
    if (sw && !sw->isEscapeButton) pressedSwitches_.emplace_back(target);
    ctx_.Say(sw && sw->isEscapeButton ? "pressed the escape switch" : "pressed the switch " + Quoted(target->Path()));
    return;
  }
  FacePoint(s, CentreOf(*target));
  if (ctx_.Now() - closeSince_ > 1.5) {
    StepTowards(s, target->Position(), 0.3f);
    if (ctx_.Now() - closeSince_ > 4.0) BanGoal("it never came into view");
  }
}

void GameplayPilot::WalkIn(const Sight& s) {
  engine::SceneObject* target = goal_.object.Get();
  if (!target) return;
  engine::Collider* trigger = TriggerOf(*target);
  const glm::vec3 centre = trigger ? trigger->WorldCenter() : target->Position();
  activity_ = goal_.what + " at " + Where(centre) + goal_.because;
  if (WalkTo(s, NavPoint(centre), 0.1f)) StepTowards(s, centre, 0.5f);
}

void GameplayPilot::Idle(const Sight& s) {
  activity_ = goal_.what.empty() ? std::string("looking around") : goal_.what;
  if (nothingSince_ < 0.0) nothingSince_ = ctx_.Now();
  // Keep looking about while waiting for something to turn up.
  Face(s.controller->Yaw() + 1.5f, 0.f);
  if (s.mission && ctx_.Now() - nothingSince_ > kNothingToDoSeconds && ctx_.restarts < kMaxRestarts) {
    nothingSince_ = -1.0;
    StartRestart(goal_.what);
  }
}

bool GameplayPilot::WalkTo(const Sight& s, const glm::vec3& goal, float arrive) {
  const PathFollower::Step step = path_.Next(ctx_.engine.navigation().Mesh(), s.feet, goal, ctx_.Now());
  if (step.remaining <= arrive) return true;
  wantMove_ = step.direction * std::min(1.f, step.remaining / (s.controller->runSpeed * kFrame));
  wantRun_ = step.remaining > kWalkNear;
  if (std::isnan(wantYaw_)) Face(YawTowards(s.feet, s.feet + step.direction), 0.f);
  return false;
}

void GameplayPilot::StepTowards(const Sight& s, const glm::vec3& point, float speedScale) {
  const float d = Flat(s.feet, point);
  if (d < 0.01f) return;
  const float perFrame = s.controller->walkSpeed * kFrame;
  wantMove_ = FlatDir(s.feet, point) * std::min(speedScale, d / perFrame);
  wantRun_ = false;
}

void GameplayPilot::KeepAwayFromMonster(const Sight& s) {
  const double now = ctx_.Now();
  const ChasingEnemy* nearest = nullptr;
  float nearestDist = std::numeric_limits<float>::infinity();
  for (const ChasingEnemy* e : ctx_.engine.FindObjectsOfType<ChasingEnemy>()) {
    const float d = glm::distance(e->sceneObject().Position(), s.feet);
    if (d < nearestDist) {
      nearestDist = d;
      nearest = e;
    }
  }
  if (!nearest) return;
  const glm::vec3 enemy = nearest->sceneObject().Position();
  const float topSpeed = WatchSpeed(nearest->sceneObject());

  if (now < fleeUntil_) {
    if (nearestDist > kSafeDistance) {
      fleeUntil_ = 0.0;
      path_.Reset();
      return;
    }
    // Arrived, or the monster is cutting it off: somewhere else, still away from it.
    if ((Flat(s.feet, fleeTo_) < 1.f || Flat(enemy, fleeTo_) < Flat(s.feet, fleeTo_)) && !PickFleePoint(s, enemy)) {
      fleeUntil_ = 0.0;
      return;
    }
    wantYaw_ = wantPitch_ = kNaN;
    input = {};
    WalkTo(s, fleeTo_, 0.3f);
    wantRun_ = true;
    activity_ = "keeping away from the monster";
    return;
  }
  // Running away only helps from a monster slower than the player's run, as seen so far.
  const bool outrun = topSpeed < s.controller->runSpeed - 0.1f;
  const bool working = closeSince_ >= 0.0 || insideSince_ >= 0.0 || pressedAt_ >= 0.0;
  const bool hurt = s.health && s.health->health <= kFleeHealth;
  if (hurt && outrun && !working && nearestDist < kTooClose && now >= nextFleeAllowed_ && PickFleePoint(s, enemy)) {
    fleeUntil_ = now + kFleeSeconds;
    nextFleeAllowed_ = now + kFleeSeconds + 6.0;
    ctx_.Say("running from the monster at " + Where(enemy));
  }
}

bool GameplayPilot::PickFleePoint(const Sight& s, const glm::vec3& enemy) {
  // A reachable point on the mesh well away from the monster, not past it.
  float best = -std::numeric_limits<float>::infinity();
  const auto& mesh = ctx_.engine.navigation().Mesh();
  for (int i = 0; i < 32; ++i) {
    const glm::vec3 probe = s.feet + Heading(22.5f * static_cast<float>(i)) * (i < 16 ? 7.f : 12.f);
    const auto onMesh = mesh.ClosestPoint(probe);
    if (!onMesh || Flat(*onMesh, s.feet) < 2.f) continue;
    const float walk = PathLength(s.feet, *onMesh);
    if (walk > 18.f || glm::dot(FlatDir(s.feet, *onMesh), FlatDir(s.feet, enemy)) > 0.2f) continue;
    const float score = glm::distance(*onMesh, enemy) - 0.3f * walk;
    if (score > best) {
      best = score;
      fleeTo_ = *onMesh;
    }
  }
  path_.Reset();
  return best > -std::numeric_limits<float>::infinity();
}

float GameplayPilot::WatchSpeed(engine::SceneObject& monster) {
  const double now = ctx_.Now();
  auto it = std::find_if(monsters_.begin(), monsters_.end(), [&](const Watched& w) { return w.object == &monster; });
  if (it == monsters_.end()) {
    monsters_.push_back({&monster, monster.Position(), now, 0.f});
    return 0.f;
  }
  if (now - it->since >= kSpeedSample) {
    const glm::vec3 p = monster.Position();
    it->topSpeed = std::max(it->topSpeed, Flat(p, it->from) / static_cast<float>(now - it->since));
    it->from = p;
    it->since = now;
  }
  return it->topSpeed;
}

void GameplayPilot::WatchProgress(const Sight& s) {
  const double now = ctx_.Now();
  if (now < unstickUntil_) {
    wantMove_ = unstickDir_;
    wantRun_ = false;
    return;
  }
  const bool walking = glm::length(wantMove_) > 0.4f;
  if (!walking) {
    watchFrom_ = s.feet;
    watchSince_ = now;
    return;
  }
  if (glm::distance(watchFrom_, s.feet) > 0.3f) {
    watchFrom_ = s.feet;
    watchSince_ = now;
    return;
  }
  if (now - watchSince_ < kStuckSeconds) return;
  // Pressed against something: step aside and back, then try again.
  watchFrom_ = s.feet;
  watchSince_ = now;
  if (++stuckCount_ >= kStuckTries) {
    BanGoal("no way through at " + Where(s.feet));
    return;
  }
  const float side = ctx_.rng.Value() < 0.5f ? -1.f : 1.f;
  const glm::vec3 dir = glm::length(wantMove_) > 0.f ? glm::normalize(wantMove_) : glm::vec3(0.f, 0.f, 1.f);
  unstickDir_ = glm::normalize(glm::vec3(-dir.z * side, 0.f, dir.x * side) - dir * 0.6f);
  unstickUntil_ = now + 0.6;
  path_.Reset();
}

void GameplayPilot::Compose(const Sight& s) {
  engine::FirstPersonController& c = *s.controller;
  float yaw = c.Yaw();
  const float sensitivity = std::fabs(c.lookSensitivity) > 1e-4f ? c.lookSensitivity : 1.f;
  if (!c.IsTurning()) {
    if (!std::isnan(wantYaw_)) {
      const float turn = std::clamp(Wrap(wantYaw_ - c.Yaw()), -maxTurn_, maxTurn_);
      input.look.x = turn / sensitivity;
      yaw = Wrap(yaw + turn);
    }
    if (!std::isnan(wantPitch_)) {
      const float lo = std::min(c.minPitch, c.maxPitch), hi = std::max(c.minPitch, c.maxPitch);
      const float turn = std::clamp(std::clamp(wantPitch_, lo, hi) - c.Pitch(), -maxTurn_, maxTurn_);
      input.look.y = turn / sensitivity;
    }
  }
  // A press wants the view it was aimed with: nothing moves in that frame.
  if (input.pick || input.interact || input.touch) {
    input.look = glm::vec2(0.f);
    return;
  }
  // The controller turns first, then walks along its new heading: move in its axes.
  const glm::vec3 forward = Heading(yaw);
  const glm::vec3 right(forward.z, 0.f, -forward.x);
  input.move = glm::vec2(glm::dot(wantMove_, right), glm::dot(wantMove_, forward));
  input.run = wantRun_;
}

glm::vec3 GameplayPilot::NavPoint(const glm::vec3& p) const {
  if (auto onMesh = ctx_.engine.navigation().Mesh().ClosestPoint(p)) return *onMesh;
  return p;
}

float GameplayPilot::PathLength(const glm::vec3& from, const glm::vec3& to) const {
  std::vector<glm::vec3> corners;
  bool complete = false;
  if (!ctx_.engine.navigation().Mesh().FindPath(from, to, corners, &complete) || corners.empty())
    return Flat(from, to) + kNoPathPenalty;
  float length = Flat(from, corners.front());
  for (std::size_t i = 1; i < corners.size(); ++i) length += Flat(corners[i - 1], corners[i]);
  return complete ? length : length + kNoPathPenalty;
}

float GameplayPilot::Jitter(engine::SceneObject* o) {
  for (const auto& [ref, value] : jitter_)
    if (ref.Get() == o) return value;
  const float value = ctx_.rng.Range(0.f, kJitterMetres);
  jitter_.emplace_back(o, value);
  return value;
}

std::string GameplayPilot::Doing() const {
  std::string mission;
  if (MissionManager* m = MissionManager::instance.Get()) {
    const int total = static_cast<int>(m->missions.size());
    mission = m->currentMissionIndex < total ? fmt::format(", mission {} of {}", m->currentMissionIndex + 1, total)
                                             : std::string(", all missions done");
  }
  const engine::SceneObject* body = ctx_.engine.FindWithTag("Player");
  return "in " + Quoted(Scene()) + (body ? " at " + Where(body->Position()) : std::string()) + mission + ": " +
         activity_;
}

std::unique_ptr<ScenePilot> PilotFor(Context& ctx, const std::string& scene) {
  const AutopilotConfig& c = ctx.config;
  if (scene == c.gameplayScene) return std::make_unique<GameplayPilot>(ctx);
  if (scene == c.winScene) return std::make_unique<WinPilot>(ctx);
  if (scene == c.menuScene) return std::make_unique<MenuPilot>(ctx);
  if (scene == "Consent") return std::make_unique<ConsentPilot>(ctx);
  if (scene == "Connectivity") return std::make_unique<ConnectivityPilot>(ctx);
  return std::make_unique<WaitingPilot>(ctx);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Autopilot

struct Autopilot::Impl {
  Impl(engine::Engine& e, AutopilotConfig c, Reporter r) : ctx(e, std::move(c), std::move(r)) {}
  Context ctx;
  std::unique_ptr<ScenePilot> pilot;
  int seenLoads = 0;
  engine::InputState next;
};

Autopilot::Autopilot(engine::Engine& engine, AutopilotConfig config, Reporter report)
    : impl_(std::make_unique<Impl>(engine, std::move(config), std::move(report))) {}

Autopilot::~Autopilot() = default;

void Autopilot::BeforeFrame() {
  Impl& m = *impl_;
  m.next = {};
  if (m.ctx.done) return;
  engine::SceneManager& scenes = m.ctx.engine.scenes();
  if (scenes.LoadCount() != m.seenLoads) {
    m.seenLoads = scenes.LoadCount();
    m.ctx.Say("scene " + Quoted(scenes.ActiveSceneName()));
    m.pilot = PilotFor(m.ctx, scenes.ActiveSceneName());
    if (m.ctx.done) return;
  }
  if (m.ctx.Now() >= m.ctx.config.timeLimitSeconds) {
    const std::string where = m.pilot ? m.pilot->Doing() : std::string("before any scene loaded");
    m.ctx.Finish(false, fmt::format("stuck: no escape within {} of game time; last {}", Clock(m.ctx.Now()), where));
    return;
  }
  if (m.ctx.engine.device().QuitRequested()) {
    m.ctx.Finish(false, "the game quit before the escape");
    return;
  }
  if (!m.pilot) return;
  m.pilot->Frame();
  m.next = m.pilot->input;
}

engine::InputState Autopilot::Poll() {
  engine::InputState s = impl_->next;
  impl_->next.interact = impl_->next.pick = impl_->next.touch = false;
  return s;
}

bool Autopilot::Done() const { return impl_->ctx.done; }
bool Autopilot::Succeeded() const { return impl_->ctx.succeeded; }
const std::string& Autopilot::Verdict() const { return impl_->ctx.verdict; }
int Autopilot::Deaths() const { return impl_->ctx.deaths; }
int Autopilot::Retries() const { return impl_->ctx.retries; }

}  // namespace app
