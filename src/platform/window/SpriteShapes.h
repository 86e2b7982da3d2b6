#pragma once
// Generated pictures for UI images: sprites name a shape (rect, circle, key, candle, bell,
// vignette ...) rather than a file. Each becomes a square coverage mask that the image's
// colour tints.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

/// @brief The shapes a sprite may name.
[[nodiscard]] const std::vector<std::string_view>& SpriteShapeNames();
[[nodiscard]] bool IsKnownSpriteShape(std::string_view shape);

/// @brief A size x size coverage mask (0..255, row 0 at the top) of `shape`, antialiased.
/// Unknown shapes give the full rectangle.
[[nodiscard]] std::vector<std::uint8_t> GenerateSpriteMask(std::string_view shape, int size);

}  // namespace engine
