// Procedural surface textures: periodic value noise (lattices whose period divides the
// texture, so every pattern wraps), shaped into boards, tiles, plaster and wallpaper. The
// numbers are chosen by eye on the house at night; seeds are fixed, so the textures are the
// same every start.
#include "platform/window/SurfaceTextures.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// An integer hash to 0..1 (a finaliser of murmur's kind): no state, the same on every run.
float Hash(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^
                    static_cast<std::uint32_t>(seed) * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return static_cast<float>(h >> 8) / 16777216.f;
}

int Wrap(int i, int period) { return ((i % period) + period) % period; }

// Value noise on a lattice of `period` cells across the unit square, smoothly interpolated,
// 0..1; u and v in texture units, so the noise wraps at 1.
float Noise(float u, float v, int period, int seed) {
  const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3.f - 2.f * tx);
  ty = ty * ty * (3.f - 2.f * ty);
  const int x0 = Wrap(ix, period), x1 = Wrap(ix + 1, period), y0 = Wrap(iy, period), y1 = Wrap(iy + 1, period);
  const float a = Hash(x0, y0, seed), b = Hash(x1, y0, seed), c = Hash(x0, y1, seed), d = Hash(x1, y1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Octaves of noise from `period` up, each twice as fine and half as strong; about 0..1.
float Fbm(float u, float v, int period, int octaves, int seed) {
  float sum = 0.f, weight = 0.f, amplitude = 1.f;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * Noise(u, v, period << o, seed + 101 * o);
    weight += amplitude;
    amplitude *= 0.5f;
  }
  return sum / weight;
}

struct Texel {
  glm::vec3 color{1.f};  // multiplier of the material's colour
  float gloss = 1.f;     // multiplier of its highlight
};

// Floorboards along u: eight rows across the repeat, two boards to a row meeting where the
// row's hash says, a tone and tint per board, grain that wanders along the board, dark gaps
// between them.
Texel Boards(float u, float v, float texel) {
  constexpr int kRows = 8, kPerRow = 2;
  const float row = v * kRows;
  const int r = static_cast<int>(std::floor(row));
  const float across = row - static_cast<float>(r);  // 0..1 across the board
  float run = (u - Hash(r, 7, 11)) * kPerRow;        // boards from this row's first joint
  run -= std::floor(run / kPerRow) * kPerRow;        // 0..kPerRow, wrapping with the texture
  const int segment = static_cast<int>(run);
  const float along = run - static_cast<float>(segment);  // 0..1 along the board
  const int board = Wrap(r, kRows) * kPerRow + segment;
  const float tone = 0.82f + 0.36f * Hash(board, r, 13);
  const glm::vec3 tint(1.f + 0.06f * (Hash(board, 1, 17) - 0.5f), 1.f, 1.f - 0.08f * (Hash(board, 2, 19) - 0.5f));
  // Grain: stripes along the board, bent by slow noise, with fine streaks.
  const float warp = 6.f * Fbm(u, v, 4, 3, 23 + board);
  const float stripes = 0.5f + 0.5f * std::sin((across * 9.f + warp) * 6.2831853f);
  const float streaks = Fbm(u, v * 8.f, 16, 2, 29);
  float grain = 0.9f + 0.12f * stripes * stripes + 0.1f * (streaks - 0.5f);
  // Knots now and then: a dark ring where a hash says so.
  const float knotU = Hash(board, 3, 31), knotOn = Hash(board, 4, 37);
  if (knotOn > 0.7f) {
    const float du = (along - knotU) * 7.f, dv = (across - 0.5f) * 1.2f;
    const float d = std::sqrt(du * du + dv * dv);
    grain *= 1.f - 0.25f * std::exp(-d * d * 18.f);
  }
  Texel t;
  t.color = tint * (tone * grain);
  t.gloss = 0.55f + 0.7f * Fbm(u, v, 8, 3, 41);  // worn where people walked
  // Gaps: the board's long edges and its joint, a texel or two wide.
  const float edge = std::min(across, 1.f - across) / (texel * kRows);
  const float end = std::min(along, 1.f - along) / (texel * kPerRow);
  const float gap = std::min(edge, end);
  if (gap < 1.6f) {
    const float k = std::clamp(gap / 1.6f, 0.f, 1.f);
    t.color *= 0.35f + 0.65f * k;
    t.gloss *= 0.2f + 0.8f * k;
  }
  return t;
}

// Square tiles, two by two in a repeat, with grout lines, a tone per tile and a faint bevel.
Texel Tiles(float u, float v, float texel) {
  constexpr int kTiles = 2;
  const float x = u * kTiles, y = v * kTiles;
  const int tx = static_cast<int>(std::floor(x)), ty = static_cast<int>(std::floor(y));
  const float lx = x - static_cast<float>(tx), ly = y - static_cast<float>(ty);
  const float edge = std::min({lx, 1.f - lx, ly, 1.f - ly}) / (texel * kTiles);  // texels to the grout's middle
  Texel t;
  const float mottle = Fbm(u, v, 8, 4, 53);
  if (edge < 1.5f) {  // grout, grimy
    t.color = glm::vec3(0.55f + 0.15f * Fbm(u, v, 32, 2, 59));
    t.gloss = 0.25f;
    return t;
  }
  const float tone = 0.94f + 0.12f * Hash(Wrap(tx, kTiles), Wrap(ty, kTiles), 61);
  const float bevel = std::clamp((edge - 1.5f) / 3.f, 0.f, 1.f);
  t.color = glm::vec3(tone * (0.96f + 0.08f * mottle) * (0.86f + 0.14f * bevel));
  t.gloss = 1.7f * (0.85f + 0.3f * mottle);
  return t;
}

// Old plaster: broad mottling, fine grain, a few damp stains.
Texel Plaster(float u, float v) {
  const float broad = Fbm(u, v, 4, 5, 71);
  const float fine = Noise(u, v, 128, 73);
  const float damp = std::clamp((Fbm(u, v, 2, 3, 79) - 0.62f) * 6.f, 0.f, 1.f);
  Texel t;
  t.color = glm::vec3((0.86f + 0.28f * broad) * (0.97f + 0.06f * fine) * (1.f - 0.18f * damp));
  t.color.b *= 1.f - 0.05f * damp;  // stains go yellow-brown
  t.gloss = 0.35f + 0.3f * broad;
  return t;
}

// Striped wallpaper: a broad light band with a small diamond motif, pinstripes at its edges,
// a darker band, and the fading of years in slow noise.
Texel Wallpaper(float u, float v, float texel) {
  constexpr int kMotifs = 2;  // motifs up a repeat
  Texel t;
  const bool light = u >= 0.25f && u < 0.75f;  // the bands meet inside the repeat, not at its edge
  float c = light ? 1.1f : 0.9f;
  const float toEdge = std::min(std::abs(u - 0.25f), std::abs(u - 0.75f)) / texel;
  if (toEdge > 2.f && toEdge < 3.5f) c *= 0.78f;  // pinstripes
  if (light) {
    const float my = v * kMotifs - std::floor(v * kMotifs);
    const float d = std::abs(u - 0.5f) * 2.2f + std::abs(my - 0.5f) * 1.1f;  // a diamond
    if (d < 0.22f) c *= d > 0.17f ? 0.8f : 1.12f;
  }
  const float fade = Fbm(u, v, 2, 4, 89);
  const float streak = Noise(u * 1.f, v * 0.f, 32, 97);  // faint vertical streaks
  t.color = glm::vec3(c * (0.84f + 0.24f * fade) * (0.97f + 0.06f * streak));
  t.color.b *= 0.96f + 0.04f * fade;
  t.gloss = 0.6f + 0.2f * fade;
  return t;
}

std::uint8_t Encode(float multiplier) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(multiplier * kSurfaceOne), 0L, 255L));
}

}  // namespace

SurfaceLook LookOf(SurfaceKind kind) {
  switch (kind) {
    case SurfaceKind::Boards: return {1, 1.2f};
    case SurfaceKind::Tiles: return {2, 0.6f};
    case SurfaceKind::Plaster: return {3, 2.f};
    case SurfaceKind::Wallpaper: return {4, 0.53f};
    case SurfaceKind::Auto:
    case SurfaceKind::Plain: break;
  }
  return {0, 1.f};
}

std::vector<std::uint8_t> MakeSurfaceTexels(SurfaceKind kind, int size) {
  size = std::max(size, 1);
  const std::size_t count = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
  std::vector<Texel> texels(count);
  const float texel = 1.f / static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) * texel, v = (static_cast<float>(y) + 0.5f) * texel;
      Texel t;
      switch (kind) {
        case SurfaceKind::Boards: t = Boards(u, v, texel); break;
        case SurfaceKind::Tiles: t = Tiles(u, v, texel); break;
        case SurfaceKind::Plaster: t = Plaster(u, v); break;
        case SurfaceKind::Wallpaper: t = Wallpaper(u, v, texel); break;
        case SurfaceKind::Auto:
        case SurfaceKind::Plain: break;
      }
      texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] = t;
    }
  // The detail only: on average every channel multiplies the material's colour by 1.
  glm::dvec3 sum(0.0);
  for (const Texel& t : texels) sum += glm::dvec3(t.color);
  const glm::vec3 scale = glm::vec3(static_cast<double>(count) / glm::max(sum, glm::dvec3(1e-9)));
  std::vector<std::uint8_t> out(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    const glm::vec3 c = texels[i].color * scale;
    out[i * 4 + 0] = Encode(c.r);
    out[i * 4 + 1] = Encode(c.g);
    out[i * 4 + 2] = Encode(c.b);
    out[i * 4 + 3] = Encode(texels[i].gloss);
  }
  return out;
}

std::vector<std::uint8_t> HalveTexels(const std::vector<std::uint8_t>& texels, int size) {
  const int half = std::max(size / 2, 1);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(half) * static_cast<std::size_t>(half) * 4);
  auto at = [&](int x, int y, int c) {
    x = std::min(x, size - 1);
    y = std::min(y, size - 1);
    return static_cast<int>(texels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)]);
  };
  for (int y = 0; y < half; ++y)
    for (int x = 0; x < half; ++x)
      for (int c = 0; c < 4; ++c) {
        const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
        out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(half) + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>((sum + 2) / 4);
      }
  return out;
}

std::vector<std::vector<std::vector<std::uint8_t>>> MakeSurfaceMipChains(int size) {
  std::vector<std::vector<std::vector<std::uint8_t>>> layers;
  for (SurfaceKind kind : kSurfaceLayers) {
    std::vector<std::vector<std::uint8_t>> chain{MakeSurfaceTexels(kind, size)};
    for (int s = size; s > 1; s /= 2) chain.push_back(HalveTexels(chain.back(), s));
    layers.push_back(std::move(chain));
  }
  return layers;
}

}  // namespace engine
