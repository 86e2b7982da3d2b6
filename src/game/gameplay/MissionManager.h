#pragma once
// The gameplay scene's mission list and progress, plus the play-control panels, sounds and
// loading-bar elements the rest of the scene reaches through MissionManager::instance.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/FrameTask.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UI.h"

/// @brief One object to deliver: matched by its exact SceneObject name.
struct MissionItem {
  std::string objectName;
  std::shared_ptr<const engine::Sprite> objectSprite;
  bool collected = false;  // progress of the running mission; never part of the scene data
};

/// @brief One mission. items, missionUIImageSlots and tickObjects are parallel arrays.
struct Mission {
  // Mission Items
  std::vector<MissionItem> items;
  // UI For This Mission
  std::vector<engine::Ref<engine::Image>> missionUIImageSlots;
  std::vector<engine::Ref<engine::SceneObject>> tickObjects;
  // Scene Objects For This Mission
  std::vector<engine::Ref<engine::SceneObject>> buttonPoints;
  engine::Ref<engine::SceneObject> dropZone;
  engine::Ref<engine::SceneObject> dummyDoor;
  engine::Ref<engine::SceneObject> doorAnimator;  // the opened door object, not a controller
  engine::Ref<engine::SceneObject> spawnPoint;
};

class MissionManager : public engine::Component {
 public:
  /// Set at creation; absent once that manager has been removed.
  static engine::Ref<MissionManager> instance;

  // All Missions
  std::vector<Mission> missions;
  int currentMissionIndex = 0;  // equals missions.size() once the last mission is done
  int collectedCount = 0;

  // Panels
  engine::Ref<engine::SceneObject> acceptedPanel;
  engine::Ref<engine::SceneObject> rejectedPanel;
  engine::Ref<engine::SceneObject> missionCompletePanel;
  engine::Ref<engine::SceneObject> pausePanel;
  engine::Ref<engine::SceneObject> failPanel;
  engine::Ref<engine::SceneObject> bloodPanel;
  engine::Ref<engine::SceneObject> loadingPanel;
  engine::Ref<engine::SceneObject> interactionButton;
  engine::Ref<engine::SceneObject> closeButton;

  // Audio
  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<const engine::AudioClip> acceptedSound;
  std::shared_ptr<const engine::AudioClip> rejectedSound;
  std::shared_ptr<const engine::AudioClip> dieSound;
  engine::Ref<engine::Image> FillBar;
  engine::Ref<engine::Text> percentageText;

  // Time to Load
  float timeToLoad = 4.f;

  /// @brief The running mission, or nullptr once every mission has been completed.
  [[nodiscard]] Mission* CurrentMission();
  [[nodiscard]] const Mission* CurrentMission() const;

  /// @brief Delivers an object of that name to the running mission; true if an item took it.
  bool CheckObject(const std::string& objectName);
  /// @brief Completes the running mission when all its items are delivered.
  void CompleteCheck();

  void Pause();
  void Resume();
  void Home();
  void Retry();
  /// @brief The loading routine towards `scene`, bound to this manager's panel, bar and label.
  [[nodiscard]] engine::FrameTask LoadingScene(std::string scene);

  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  void InitializeMission();
  void PlayAccepted();
  void PlayRejected();
};
