// Asset store: the run's named sprites, materials and clips, looked up by kind and name.
#include "platform/engine/Assets.h"

namespace engine {

const char* AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Sprite: return "sprite";
    case AssetKind::Material: return "material";
    case AssetKind::AudioClip: return "clip";
  }
  return "asset";
}

// The match is exact and case-sensitive, so "Tiles" fails; on failure `out` keeps whatever the
// caller had in it.
bool ParseSurfaceKind(std::string_view name, SurfaceKind& out) {
  struct Named {
    std::string_view name;
    SurfaceKind kind;
  };
  static constexpr Named kKinds[] = {{"auto", SurfaceKind::Auto},       {"plain", SurfaceKind::Plain},
                                     {"boards", SurfaceKind::Boards},   {"tiles", SurfaceKind::Tiles},
                                     {"plaster", SurfaceKind::Plaster}, {"wallpaper", SurfaceKind::Wallpaper}};
  for (const Named& k : kKinds)
    if (k.name == name) {
      out = k.kind;
      return true;
    }
  return false;
}

// Written by hand apart from kKinds, so a new kind has to be added to both.
const char* SurfaceKindNames() { return "auto, plain, boards, tiles, plaster or wallpaper"; }

// `asset` must not be null, and `kind` must match its real type, because Get casts by kind without
// checking. A second asset of the same kind and name replaces the first; holders of the old one
// keep it alive.
void AssetStore::Add(std::shared_ptr<Asset> asset, AssetKind kind) {
  auto key = std::make_pair(kind, asset->name);
  assets_[key] = std::move(asset);
}

std::shared_ptr<const Asset> AssetStore::Find(AssetKind kind, const std::string& name) const {
  auto it = assets_.find({kind, name});
  return it == assets_.end() ? nullptr : it->second;
}

}  // namespace engine
