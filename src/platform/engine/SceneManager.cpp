// Build list and deferred scene-load requests.
#include "platform/engine/SceneManager.h"

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

// Holds the build list, the scene builders and one pending load request. Both LoadScene overloads
// end in the same pending name, which a later request overwrites. BuildIndexOf returns the first
// match, or -1 when the name is not listed.
int SceneManager::BuildIndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

void SceneManager::LoadScene(const std::string& name) {
  pending_ = name;
}

void SceneManager::LoadScene(int buildIndex) {
  // A rejected index leaves an earlier request pending; with three scenes, 0 to 2 pass.
  if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= buildList_.size()) {
    if (engine_)
      engine_->log().Error(fmt::format("LoadScene: build index {} is outside the build list (0..{})", buildIndex,
                                       static_cast<int>(buildList_.size()) - 1));
    return;
  }
  pending_ = buildList_[static_cast<std::size_t>(buildIndex)];
}

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
  for (auto& [n, b] : builders_)
    if (n == name) {
      b = std::move(builder);
      return;
    }
  builders_.emplace_back(name, std::move(builder));
}

// The pointer leads into builders_, so registering another new name may invalidate it.
const SceneManager::Builder* SceneManager::FindBuilder(const std::string& name) const {
  for (const auto& [n, b] : builders_)
    if (n == name) return &b;
  return nullptr;
}

}  // namespace engine
