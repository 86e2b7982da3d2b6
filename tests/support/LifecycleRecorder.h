#pragma once
// A component that notes each lifecycle call it gets as "label.Call" in a journal the test
// points it at, so a test can assert the order of callbacks across components.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace testing_support {

struct LifecycleRecorder : engine::Component {
  /// @brief Where every recorder notes its calls; null notes nothing.
  inline static std::vector<std::string>* journal = nullptr;

  std::string label = "r";
  void Note(const char* what) {
    if (journal) journal->push_back(label + "." + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

/// @brief Adds a recorder to `o`, labelled before creation so its Awake is noted under `label`.
inline LifecycleRecorder* AddRecorder(engine::SceneObject& o, std::string label) {
  auto r = std::make_unique<LifecycleRecorder>();
  r->label = std::move(label);
  return static_cast<LifecycleRecorder*>(o.AddComponentInstance(std::move(r)));
}

}  // namespace testing_support
