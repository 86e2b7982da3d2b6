#pragma once
// The line that tells the player what to do next, kept up to date: the running mission's
// missing items by name and where to look, where the red circle is while one of them is
// carried, and the way out once every mission is done. Reads the mission manager, the
// player's pick-up and the items' labels; sits on the HUD's objective text.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/UI.h"
#include "platform/fpkit/PickUpInteraction.h"

class ObjectiveHint final : public engine::Component {
 public:
  /// This object's Text when unset.
  engine::Ref<engine::Text> label;
  /// The player's pick-up; the "Player"-tagged object's when unset.
  engine::Ref<engine::PickUpInteraction> pickUp;
  /// Per mission, in mission order: where its items are to be found.
  std::vector<std::string> searchHints;
  /// Per mission: where its red circle is ("in the foyer").
  std::vector<std::string> dropZoneHints;
  /// Once every mission is done.
  std::string finalHint;

  /// @brief The hint for the level as it is now (what the label shows).
  [[nodiscard]] std::string Compose() const;

  void Start() override;
  /// Update phase: writes the hint again when the mission, its progress or what is carried changed.
  void Update() override;

 private:
  [[nodiscard]] std::string Missing() const;

  int shownMission_ = -2;
  int shownCollected_ = -1;
  const void* shownCarried_ = nullptr;
};
