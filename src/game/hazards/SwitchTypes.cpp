// Registration of the spawn and escape switch and the drop-zone helper the pick-up calls,
// with the switch's layout check for the scene validator.
#include "game/hazards/SwitchTypes.h"

#include "game/hazards/DemoSwitchActivationScript.h"
#include "game/hazards/ShowCurrentDropZone.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/fpkit/ActivatableInteractable.h"

// Ties the scene names of the switch and the drop-zone helper to their C++ members, and gives the
// switch a check that reads the object's layout as well as its fields.
void RegisterSwitchTypes(engine::TypeRegistry& registry) {
  registry.Component<DemoSwitchActivationScript>("DemoSwitchActivationScript")
      .Base<engine::ActivatableInteractable>()
      // Visual Settings
      .Field("lightOnMaterial", &DemoSwitchActivationScript::lightOnMaterial)
      .Field("lightOffMaterial", &DemoSwitchActivationScript::lightOffMaterial)
      // Spawn Settings
      .Field("objectToSpawn", &DemoSwitchActivationScript::objectToSpawn)
      .Field("spawnPoint", &DemoSwitchActivationScript::spawnPoint)
      // Escape Settings
      .Field("isEscapeButton", &DemoSwitchActivationScript::isEscapeButton)
      .Field("winSceneName", &DemoSwitchActivationScript::winSceneName)
      .Op("buttonAction", &DemoSwitchActivationScript::buttonAction)
      .Op("Spawn", &DemoSwitchActivationScript::Spawn)
      .Validate([](const DemoSwitchActivationScript& s, engine::ValidationReport& report) {
        // Each missing piece becomes a problem of its own, so a single validation lists them all;
        // an empty result reports nothing.
        for (const std::string& piece : DemoSwitchActivationScript::MissingLayoutPieces(s.sceneObject()))
          report.Problem(s, "missing " + piece);
        // An empty winSceneName is reported only when isEscapeButton is set; a switch that merely
        // spawns may leave it blank.
        if (s.isEscapeButton && s.winSceneName.empty()) report.Problem(s, "an escape switch needs a winSceneName");
      });

  // It has no fields, since the zone is looked up through MissionManager at the moment of the
  // call.
  registry.Component<ShowCurrentDropZone>("ShowCurrentDropZone").Op("ShowDropZone", &ShowCurrentDropZone::ShowDropZone);
}
