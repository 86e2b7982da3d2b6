#pragma once
// A player rig for kit tests: a scripted input source, and a player body with a camera child
// built in code the way a scene file lays it out (body: controller, mover; camera at eye
// height; optional pick-up and hands).

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Render.h"
#include "platform/fpkit/FirstPersonController.h"
#include "platform/fpkit/KitTypes.h"
#include "platform/fpkit/PickUpInteraction.h"
#include "platform/fpkit/PlayerHands.h"
#include "support/TestEngine.h"

namespace kit_testing {

inline constexpr float kEyeHeight = 1.6f;

/// Held values stay until changed; presses last for the next poll only.
class ScriptedInput final : public engine::InputSource {
 public:
  engine::InputState held;
  engine::InputState Poll() override {
    ++polls;
    engine::InputState s = held;
    s.interact = pressInteract;
    s.pick = pressPick;
    s.touch = pressTouch;
    pressInteract = pressPick = pressTouch = false;
    return s;
  }
  bool pressInteract = false;
  bool pressPick = false;
  bool pressTouch = false;
  int polls = 0;
};

struct PlayerParts {
  engine::SceneObject* body = nullptr;
  engine::SceneObject* camera = nullptr;
  engine::SceneObject* hands = nullptr;
  engine::FirstPersonController* controller = nullptr;
  engine::PickUpInteraction* pickUp = nullptr;
  engine::PlayerHands* playerHands = nullptr;
};

struct RigOptions {
  glm::vec3 position{0.f};
  bool pickUp = false;
  bool hands = false;
};

/// A player facing +Z at `position` (feet), eyes kEyeHeight above.
inline PlayerParts BuildPlayer(engine::Engine& e, const RigOptions& options = {}) {
  PlayerParts p;
  p.body = &e.CreateObject("Player");
  p.body->SetTag("Player");
  p.body->SetPosition(options.position);
  p.body->AddComponent<engine::CharacterMover>();
  p.camera = &e.CreateObject("Camera", p.body);
  p.camera->SetLocalPosition({0.f, kEyeHeight, 0.f});
  p.camera->AddComponent<engine::Camera>();
  if (options.hands) {
    p.hands = &e.CreateObject("Hands", p.camera);
    p.hands->SetTag("Hands");
    p.hands->SetLocalPosition({0.f, -0.3f, 0.2f});
    p.hands->AddComponent<engine::SphereCollider>()->radius = 0.1f;
  }
  // The controller looks for its camera at creation, so it comes after the camera.
  p.controller = p.body->AddComponent<engine::FirstPersonController>();
  if (options.pickUp) p.pickUp = p.body->AddComponent<engine::PickUpInteraction>();
  if (options.hands) p.playerHands = p.hands->AddComponent<engine::PlayerHands>();
  return p;
}

/// A static solid box of level geometry.
inline engine::SceneObject& Wall(engine::Engine& e, const std::string& name, glm::vec3 center, glm::vec3 size) {
  engine::SceneObject& o = e.CreateObject(name);
  o.SetPosition(center);
  auto* box = o.AddComponent<engine::BoxCollider>();
  box->size = size;
  box->isStatic = true;
  return o;
}

/// A kit test engine with the input installed.
struct KitEngine : testing_support::TestEngine {
  explicit KitEngine(engine::TypeModule extra = {})
      : testing_support::TestEngine([extra](engine::TypeRegistry& r) {
          engine::RegisterKitTypes(r);
          if (extra) extra(r);
        }),
        input(std::make_shared<ScriptedInput>()) {
    engine.SetInputSource(input);
  }
  std::shared_ptr<ScriptedInput> input;
};

}  // namespace kit_testing
