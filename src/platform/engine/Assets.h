#pragma once
// Assets referred to by name from scene data: sprites, materials and audio clips. Nothing is
// loaded from binary files; each asset is a small description the renderer and the mixer
// turn into pixels and sound.

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class AssetKind { Sprite, Material, AudioClip };

[[nodiscard]] const char* AssetKindName(AssetKind kind);

struct Asset {
  virtual ~Asset() = default;
  std::string name;
};

/// @brief A picture for UI images: a solid colour, or a generated shape (icon) by name.
struct Sprite final : Asset {
  static constexpr AssetKind kKind = AssetKind::Sprite;
  glm::vec4 color{1.f};
  std::string shape = "rect";  // generated icon shape: rect, circle, key, ring, ...
};

/// @brief What a surface is made of, for the detail the renderer draws on it. "auto" leaves
/// the choice to the renderer (by the shape's colour and whether it is a floor, a wall or a
/// ceiling); "plain" draws the colour alone.
enum class SurfaceKind { Auto, Plain, Boards, Tiles, Plaster, Wallpaper };

/// @brief The kind named in scene data (auto, plain, boards, tiles, plaster, wallpaper);
/// false for others.
bool ParseSurfaceKind(std::string_view name, SurfaceKind& out);
/// @brief The names ParseSurfaceKind takes, for messages.
[[nodiscard]] const char* SurfaceKindNames();

/// @brief Surface colour, glow and kind of 3D shapes.
struct Material final : Asset {
  static constexpr AssetKind kKind = AssetKind::Material;
  glm::vec4 color{0.8f, 0.8f, 0.8f, 1.f};
  glm::vec3 emissive{0.f};
  SurfaceKind surface = SurfaceKind::Auto;
};

/// @brief A sound: its length drives isPlaying; `synth` names how the mixer makes it.
struct AudioClip final : Asset {
  static constexpr AssetKind kKind = AssetKind::AudioClip;
  float length = 1.f;  // seconds
  std::string synth = "click";
};

/// @brief Named assets of a run; scenes add theirs when they load.
class AssetStore {
 public:
  void Add(std::shared_ptr<Asset> asset, AssetKind kind);
  [[nodiscard]] std::shared_ptr<const Asset> Find(AssetKind kind, const std::string& name) const;
  template <class T>
  [[nodiscard]] std::shared_ptr<const T> Get(const std::string& name) const {
    return std::static_pointer_cast<const T>(Find(T::kKind, name));
  }

 private:
  std::map<std::pair<AssetKind, std::string>, std::shared_ptr<const Asset>> assets_;
};

}  // namespace engine
