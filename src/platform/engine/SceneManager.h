#pragma once
// Build list and scene-load requests. Loads are always deferred to the scene-change phase
// of the next frame; they never happen inside the call that asks for them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;
class StagedScene;

class SceneManager {
 public:
  /// @brief Builds a scene in code (tests, generated levels) instead of reading a file.
  using Builder = std::function<void(Engine&)>;

  void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  [[nodiscard]] const std::vector<std::string>& BuildList() const { return buildList_; }
  [[nodiscard]] int BuildIndexOf(const std::string& name) const;

  /// @brief Requests a single-scene load by name for the next frame; the last request wins.
  void LoadScene(const std::string& name);
  /// @brief Requests a load by build index; an index outside the build list logs an error.
  void LoadScene(int buildIndex);
  [[nodiscard]] bool HasPendingLoad() const { return pending_.has_value(); }
  [[nodiscard]] const std::optional<std::string>& PendingLoad() const { return pending_; }

  [[nodiscard]] const std::string& ActiveSceneName() const { return active_; }
  [[nodiscard]] int ActiveSceneBuildIndex() const { return BuildIndexOf(active_); }
  /// @brief Number of scene loads completed so far.
  [[nodiscard]] int LoadCount() const { return loadCount_; }

  void RegisterBuilder(const std::string& name, Builder builder);
  [[nodiscard]] const Builder* FindBuilder(const std::string& name) const;

 private:
  friend class Engine;
  Engine* engine_ = nullptr;
  std::vector<std::string> buildList_;
  std::optional<std::string> pending_;
  std::string active_;
  int loadCount_ = 0;
  std::vector<std::pair<std::string, Builder>> builders_;
};

}  // namespace engine
