#pragma once
// A scene text or file taken through the steps a scene load takes: staged by the scene
// loader, checked by the scene check, attached to the engine. Tests use the steps one at a
// time (a bad value refused with its message, a check's lines, a staged field) or all at
// once (AttachScene).

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"

namespace testing_support {

/// @brief A check over staged objects, as `engine::ValidateStaged` or the app's reachability check.
using SceneCheck = std::function<void(engine::Engine&, const engine::StagedScene&, engine::ValidationReport&)>;

class SceneFixture {
 public:
  /// @brief `fileName` is what the loader's messages name; the check's lines start with its last part.
  explicit SceneFixture(engine::Engine& engine, std::string fileName = "T.json");

  /// @brief Stages `text`; false with `error` ("<file>: <json path>: <what>") and nothing staged.
  bool Stage(const std::string& text);
  /// @brief Stages a scene file; its messages name the file as the loader does.
  bool StageFile(const std::filesystem::path& file);
  /// @brief The lines of the given checks (by default the registered validators) over what is staged.
  [[nodiscard]] std::vector<std::string> Problems(std::initializer_list<SceneCheck> checks = {}) const;
  /// @brief Hands the staged objects to the engine; they are created and run from the next frame on.
  void Attach();

  /// @brief A staged object by its path ("Root/Child"), or nullptr.
  [[nodiscard]] engine::SceneObject* Staged(const std::string& path) const;
  template <class T>
  [[nodiscard]] T* Staged(const std::string& path) const {
    engine::SceneObject* o = Staged(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  engine::StagedScene staged;
  std::string error;

 private:
  engine::Engine& engine_;
  std::string fileName_;
};

/// @brief Stages `text` (a failure of the test if it does not stage) and returns the check's lines.
[[nodiscard]] std::vector<std::string> CheckScene(engine::Engine& engine, const std::string& text,
                                                  const std::string& fileName = "T.json");
/// @brief Stages and attaches `text`; a failure of the test, and nothing attached, if it does not stage.
void AttachScene(engine::Engine& engine, const std::string& text, const std::string& fileName = "T.json");

}  // namespace testing_support
