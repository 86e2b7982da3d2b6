#pragma once
// Noticing what happens in the level, as a player would, from one frame to the next: hits
// taken, pick-ups, deliveries, missions and doors, the chain, rats taking things, death.
// Each event is reported once; the pilot learns of progress and death and decides what to
// do about them.

#include <limits>
#include <utility>
#include <vector>

#include "app/autopilot/RunContext.h"
#include "app/autopilot/Sight.h"
#include "game/hazards/ButtonSequenceManager.h"
#include "platform/engine/Ref.h"

namespace app::autopilot {

class LevelWatch {
 public:
  /// What this frame brought that matters to the pilot.
  struct Noticed {
    bool progress = false;  // picked up, delivered, or a chain button pressed
    bool died = false;      // the player died (once a visit)
  };

  explicit LevelWatch(RunContext& ctx) : ctx_(ctx) {}

  /// @brief Compares this frame with the last one and reports what changed.
  Noticed Notice(const Sight& s);

 private:
  /// Deliveries, completed missions and opened mission doors; true on a delivery.
  bool NoticeMissions(const Sight& s);

  RunContext& ctx_;
  float lastHealth_ = std::numeric_limits<float>::quiet_NaN();  // none seen yet
  int lastMission_ = -1;
  std::vector<bool> lastCollected_;
  std::vector<bool> doorShown_;
  std::vector<std::pair<engine::Ref<ButtonSequenceManager>, int>> chains_;
  std::vector<engine::Ref<engine::SceneObject>> stolen_;
  engine::Ref<engine::SceneObject> lastCarried_;
  bool dead_ = false;
};

}  // namespace app::autopilot
