// Scene texts through the loader, the scene check and attachment, for tests; see the header.
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include "platform/engine/SceneLoader.h"

namespace testing_support {

// Carries one scene from staging to the engine, with the objects held in `staged` between steps.
// Stage and StageFile fill it and leave any message in `error`, Problems and the path lookup read
// it without changing it, and Attach moves it out, so checks and lookups belong before Attach.
// CheckScene and AttachScene each run that path on a fixture of their own.
SceneFixture::SceneFixture(engine::Engine& engine, std::string fileName)
    : engine_(engine), fileName_(std::move(fileName)) {}

bool SceneFixture::Stage(const std::string& text) {
  error.clear();
  return engine::StageSceneText(engine_, text, fileName_, staged, error);
}

bool SceneFixture::StageFile(const std::filesystem::path& file) {
  error.clear();
  // Replaces the constructor's name, so a later Problems call heads its report with this file.
  fileName_ = file.string();
  return engine::StageSceneFile(engine_, file, staged, error);
}

std::vector<std::string> SceneFixture::Problems(std::initializer_list<SceneCheck> checks) const {
  engine::ValidationReport report;
  report.scene = std::filesystem::path(fileName_).filename().string();
  if (checks.size() == 0)
    engine::ValidateStaged(engine_, staged, report);
  else
    for (const SceneCheck& check : checks) check(engine_, staged, report);
  return report.Problems();
}

void SceneFixture::Attach() { engine_.AttachStaged(std::move(staged)); }

engine::SceneObject* SceneFixture::Staged(const std::string& path) const {
  for (const auto& o : staged.objects)
    if (o->Path() == path) return o.get();
  return nullptr;
}

std::vector<std::string> CheckScene(engine::Engine& engine, const std::string& text, const std::string& fileName) {
  SceneFixture scene(engine, fileName);
  // Does not stop the function: after a failed staging the checks still run over whatever `staged`
  // holds.
  EXPECT_TRUE(scene.Stage(text)) << scene.error;
  return scene.Problems();
}

void AttachScene(engine::Engine& engine, const std::string& text, const std::string& fileName) {
  SceneFixture scene(engine, fileName);
  if (!scene.Stage(text)) {
    ADD_FAILURE() << scene.error;
    return;
  }
  scene.Attach();
}

}  // namespace testing_support
