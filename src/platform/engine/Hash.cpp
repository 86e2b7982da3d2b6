// FNV-1a, 64 bits: small, fast enough for a few hundred kilobytes, the same on every platform.
#include "platform/engine/Hash.h"

namespace engine {

std::uint64_t Fnv1a64(std::string_view bytes, std::uint64_t seed) {
  std::uint64_t h = seed;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  return h;
}

}  // namespace engine
