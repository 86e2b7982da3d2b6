#pragma once
// The loading bar shared by every screen that changes scenes: a frame task that fills a bar
// over a set time, shows the percentage beside it and loads the target scene once full.
// Hosts (the mission manager, the main menu, the splash screen) differ only in the overlay,
// the target and the fill time they pass in.

#include <string>
#include <variant>

#include "platform/engine/Engine.h"
#include "platform/engine/FrameTask.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UI.h"

/// @brief The scene a loading bar ends in: by name or by build index.
using LoadingTarget = std::variant<std::string, int>;

/// @brief The routine; start it with the host's StartTask so it stops with the host.
/// Links are taken by value: the task outlives the call that creates it.
[[nodiscard]] engine::FrameTask LoadingRoutine(engine::Engine& engine, engine::Ref<engine::SceneObject> overlay,
                                               engine::Ref<engine::Image> bar, engine::Ref<engine::Text> label,
                                               float timeToLoad, LoadingTarget target);
