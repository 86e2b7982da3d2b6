// The spawn and escape switch: set-up of its parts, the press, the release once the sound has
// ended, and the delayed spawn. Depends on the first-person kit (interactable base, player
// controller), the mission manager's current mission and the rat's home point.
#include "game/hazards/DemoSwitchActivationScript.h"

#include "game/gameplay/MissionManager.h"
#include "game/hazards/Rat.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Render.h"
#include "platform/fpkit/FirstPersonController.h"

namespace {

constexpr const char* kBulbPath = "LightFixture/demoSwitchLightBulb";
constexpr const char* kSourcePath = "LightFixture/demoSwitchLightSource";
constexpr const char* kMovingPartName = "testSwitch";

/// Every object named "testSwitch" on `o` or below it, through active objects only; the last
/// one found in depth-first order wins. Works on staged objects too (own flags only).
engine::SceneObject* FindMovingPart(engine::SceneObject& o) {
  if (!o.ActiveSelf()) return nullptr;
  engine::SceneObject* found = o.Name() == kMovingPartName ? &o : nullptr;
  for (engine::SceneObject* child : o.Children())
    if (engine::SceneObject* below = FindMovingPart(*child)) found = below;
  return found;
}

engine::SceneObject* MovingPartBelow(const engine::SceneObject& switchObject) {
  // The switch itself counts whether or not it is shown; below it only shown parts do.
  auto& self = const_cast<engine::SceneObject&>(switchObject);
  engine::SceneObject* found = self.Name() == kMovingPartName ? &self : nullptr;
  for (engine::SceneObject* child : self.Children())
    if (engine::SceneObject* below = FindMovingPart(*child)) found = below;
  return found;
}

}  // namespace

std::vector<std::string> DemoSwitchActivationScript::MissingLayoutPieces(const engine::SceneObject& switchObject) {
  std::vector<std::string> missing;
  const engine::SceneObject* parent = switchObject.Parent();
  if (!parent) {
    missing.emplace_back("a parent holding the switch sound and \"LightFixture\"");
  } else {
    if (!parent->GetComponent<engine::AudioSource>())
      missing.push_back("an AudioSource (the switch sound) on the parent '" + parent->Path() + "'");
    const engine::SceneObject* bulb = parent->Find(kBulbPath);
    if (!bulb)
      missing.push_back(std::string("\"") + kBulbPath + "\" below the parent '" + parent->Path() + "'");
    else if (!bulb->GetComponent<engine::MeshRenderer>())
      missing.push_back("a MeshRenderer on '" + bulb->Path() + "'");
    const engine::SceneObject* source = parent->Find(kSourcePath);
    if (!source)
      missing.push_back(std::string("\"") + kSourcePath + "\" below the parent '" + parent->Path() + "'");
    else if (!source->GetComponent<engine::Light>())
      missing.push_back("a Light on '" + source->Path() + "'");
  }
  const engine::SceneObject* moving = MovingPartBelow(switchObject);
  if (!moving) {
    missing.emplace_back(std::string("an active \"") + kMovingPartName + "\" below the switch");
    return missing;
  }
  const auto* clips = moving->GetComponent<engine::ClipAnimation>();
  if (!clips)
    missing.push_back("a ClipAnimation on '" + moving->Path() + "'");
  else if (!clips->HasClip(kPushClip))
    missing.push_back(std::string("the clip \"") + kPushClip + "\" on '" + moving->Path() + "'");
  const auto* animator = moving->GetComponent<engine::Animator>();
  if (!animator)
    missing.push_back("an Animator on '" + moving->Path() + "'");
  else if (!animator->HasState(kPressState))
    missing.push_back(std::string("the Animator state \"") + kPressState + "\" on '" + moving->Path() + "'");
  return missing;
}

void DemoSwitchActivationScript::Setup() {
  ActivatableInteractable::Setup();
  childSwitch = MovingPartBelow(sceneObject());
  if (engine::SceneObject* parent = sceneObject().Parent()) {
    demoSwitchLightBulb = parent->Find(kBulbPath);
    demoSwitchLightSource = parent->Find(kSourcePath);
  }
  for (const std::string& piece : MissingLayoutPieces(sceneObject()))
    engine().log().Error("DemoSwitchActivationScript on '" + sceneObject().Path() + "': missing " + piece);
}

void DemoSwitchActivationScript::buttonAction() {
  if (buttonActionInProgress) return;
  StandardInteraction();
  buttonActionInProgress = true;

  if (engine::SceneObject* moving = childSwitch.Get()) {
    if (auto* clips = moving->GetComponent<engine::ClipAnimation>()) {
      clips->SetSpeed(kPushClip, kPushClipSpeed);
      clips->Play(kPushClip);
    }
    if (auto* animator = moving->GetComponent<engine::Animator>(); animator && animator->HasState(kPressState))
      animator->Play(kPressState);
  }
  SetLamp(true);
  if (engine::SceneObject* parent = sceneObject().Parent())
    if (auto* sound = parent->GetComponent<engine::AudioSource>()) sound->Play();

  if (isEscapeButton) {
    // Straight to the win scene: no loading screen, the time scale untouched, missions ignored.
    engine().scenes().LoadScene(winSceneName);
    return;
  }

  // After the last mission there is none: only the steps that need it are skipped.
  Mission* mission = MissionManager::instance ? MissionManager::instance->CurrentMission() : nullptr;
  if (mission)
    for (const auto& point : mission->buttonPoints)
      if (point) point->SetActive(false);

  if (auto* controller = engine().FindObjectOfType<engine::FirstPersonController>();
      controller && mission && mission->spawnPoint) {
    if (spawnPoint)
      controller->TurnToFace(spawnPoint->Position(), kTurnSeconds);
    else
      engine().log().Error("DemoSwitchActivationScript on '" + sceneObject().Path() +
                           "': the mission has a spawn point but this switch's spawnPoint is not set; "
                           "the player is not turned");
  }
  Invoke("Spawn", kSpawnDelay);
}

void DemoSwitchActivationScript::Update() {
  if (!buttonActionInProgress) return;
  engine::SceneObject* parent = sceneObject().Parent();
  auto* sound = parent ? parent->GetComponent<engine::AudioSource>() : nullptr;
  if (sound && sound->isPlaying()) return;
  buttonActionInProgress = false;
  SetLamp(false);
  promptText = kPressAgainPrompt;
}

void DemoSwitchActivationScript::Spawn() {
  if (!objectToSpawn || !spawnPoint) return;
  engine::SceneObject* copy = engine().Instantiate(*objectToSpawn, spawnPoint->Position(), spawnPoint->Rotation());
  if (!copy) return;
  // Deliveries match by name: the copy must count exactly like the template.
  copy->SetName(objectToSpawn->Name());
  if (auto* rat = copy->GetComponent<Rat>()) rat->homePoint = spawnPoint;
}

void DemoSwitchActivationScript::SetLamp(bool lit) {
  if (engine::SceneObject* bulb = demoSwitchLightBulb.Get())
    if (auto* renderer = bulb->GetComponent<engine::MeshRenderer>())
      renderer->material = lit ? lightOnMaterial : lightOffMaterial;
  if (engine::SceneObject* source = demoSwitchLightSource.Get())
    if (auto* light = source->GetComponent<engine::Light>()) light->SetEnabled(lit);
}
