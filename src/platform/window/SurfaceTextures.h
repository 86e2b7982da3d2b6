#pragma once
// The surface detail drawn on floors, walls and ceilings: small square textures made at
// start (no image files), one per surface kind, that tile without a seam. Each texel is a
// multiplier of the material's colour (128 is 1: the colour as it is) and, in alpha, of its
// highlight (128: the usual gloss), so a material keeps its colour on average and the
// texture adds only the boards' joints and grain, the tiles' grout, the plaster's mottling,
// the wallpaper's stripes. Pure CPU work, tested without a screen.

#include <cstdint>
#include <vector>

#include "platform/engine/Assets.h"

namespace engine {

/// @brief Texels on a side of every surface texture (a power of two).
inline constexpr int kSurfaceTextureSize = 128;
/// @brief The kinds drawn with a texture of their own, in layer order (Auto draws as Plain).
inline constexpr SurfaceKind kSurfaceLayers[] = {SurfaceKind::Plain, SurfaceKind::Boards, SurfaceKind::Tiles,
                                                 SurfaceKind::Plaster, SurfaceKind::Wallpaper};

/// @brief Where a kind's texture lies in the array (its layer) and how many metres of the
/// surface one repeat of it covers.
struct SurfaceLook {
  int layer = 0;
  float metres = 1.f;
};
[[nodiscard]] SurfaceLook LookOf(SurfaceKind kind);

/// @brief The texture's value that stands for 1 (the colour or the gloss as it is).
inline constexpr int kSurfaceOne = 128;

/// @brief Mip level 0 of `kind`'s texture: `size` x `size` RGBA8 texels, row by row, whose
/// colour averages 1 on every channel. The same every time.
[[nodiscard]] std::vector<std::uint8_t> MakeSurfaceTexels(SurfaceKind kind, int size = kSurfaceTextureSize);

/// @brief The next mip level of a square RGBA8 image of `size` texels on a side (even): each
/// texel the mean of the four it covers, rounded.
[[nodiscard]] std::vector<std::uint8_t> HalveTexels(const std::vector<std::uint8_t>& texels, int size);

/// @brief Every layer's mip chain, level 0 first, down to 1 x 1: [layer][level] texels.
[[nodiscard]] std::vector<std::vector<std::vector<std::uint8_t>>> MakeSurfaceMipChains(int size = kSurfaceTextureSize);

}  // namespace engine
