#pragma once
// Scene files: JSON trees of objects and components turned into staged objects. Every error
// names the file, the JSON path and what was expected; nothing is attached on error.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

/// @brief Files larger than these are not read.
inline constexpr std::size_t kMaxSceneFileBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxBuildListBytes = std::size_t{1} << 20;

/// @brief Reads and stages a scene file; false with `error` ("<file>: <json path>: <what>").
bool StageSceneFile(Engine& engine, const std::filesystem::path& file, StagedScene& out, std::string& error);
/// @brief Same from text already in memory (tests); `fileName` is used in messages.
bool StageSceneText(Engine& engine, const std::string& text, const std::string& fileName, StagedScene& out,
                    std::string& error);
/// @brief Reads assets/scenes/build.json: {"scenes": ["Boot", "MainMenu", ...]}.
bool ReadBuildList(const std::filesystem::path& file, std::vector<std::string>& names, std::string& error);

/// @brief Runs every registered validator over staged objects (and the built-in link checks).
void ValidateStaged(Engine& engine, const StagedScene& staged, ValidationReport& report);

}  // namespace engine
