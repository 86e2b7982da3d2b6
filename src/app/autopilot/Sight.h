#pragma once
// What the player sees of the level in one frame: its body, view and hands, its health and
// the running mission.

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/gameplay/MissionManager.h"
#include "game/gameplay/PlayerHealth.h"
#include "platform/engine/Engine.h"
#include "platform/fpkit/FirstPersonController.h"
#include "platform/fpkit/PickUpInteraction.h"
#include "platform/fpkit/PlayerHands.h"

namespace app::autopilot {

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

  /// @brief This frame's sight; nullopt without a player body that has a controller.
  [[nodiscard]] static std::optional<Sight> Look(const engine::Engine& engine);
  /// @brief The running mission's items not delivered yet, by name.
  [[nodiscard]] std::vector<std::string> NeededNames() const;
};

}  // namespace app::autopilot
