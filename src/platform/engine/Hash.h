#pragma once
// A fixed, platform-independent 64-bit hash of bytes (FNV-1a), for seeds and cache keys:
// never for anything an attacker chooses to collide.

#include <cstdint>
#include <string_view>

namespace engine {

/// @brief FNV-1a over `bytes`, continuing from `seed` (the FNV offset basis by default).
[[nodiscard]] std::uint64_t Fnv1a64(std::string_view bytes, std::uint64_t seed = 0xcbf29ce484222325ULL);

}  // namespace engine
