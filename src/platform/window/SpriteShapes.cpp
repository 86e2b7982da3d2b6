// Sprite shapes drawn from signed distance functions into coverage masks (no image files).
#include "platform/window/SpriteShapes.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace engine {

namespace {

// Signed distances in a unit square centred on the origin (x right, y up, -0.5..0.5):
// negative inside.
float Box(glm::vec2 p, glm::vec2 half) {
  // Builds coverage masks for named sprite shapes from distance formulas. GenerateSpriteMask maps
  // each pixel's centre into a unit square and asks Distance how far it lies from the shape's
  // outline; that distance, measured in pixels, becomes an antialiased byte. Figures are put
  // together from a few primitives, with the minimum as union and the maximum as overlap or cut.
  // The vignette has no outline and takes a coverage formula of its own. A new shape needs a
  // branch in Distance and an entry in SpriteShapeNames, since a name without a branch is drawn as
  // a rectangle.
  const glm::vec2 d = glm::abs(p) - half;
  // The first term is the distance outside the box, the second the depth inside it; one of them is
  // always zero. With half extents of 0.5, the centre gives -0.5 and the point (0.8, 0) gives 0.3.
  return glm::length(glm::max(d, glm::vec2(0.f))) + std::min(std::max(d.x, d.y), 0.f);
}
// Shrinks the box by r and grows the result by r again, so the outer size stays the same and the
// corners become arcs. r must not exceed the smaller half extent.
float RoundBox(glm::vec2 p, glm::vec2 half, float r) { return Box(p, half - glm::vec2(r)) - r; }
float Circle(glm::vec2 p, float r) { return glm::length(p) - r; }
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  const glm::vec2 pa = p - a, ba = b - a;
  // How far along from a to b the nearest point lies; holding it to 0..1 gives round ends. The two
  // points must differ, or this divides by zero.
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
  return glm::length(pa - ba * h) - r;
}
float Union(float a, float b) { return std::min(a, b); }
// Negating b's distance swaps its inside and outside, so what remains is in a and not in b.
float Subtract(float a, float b) { return std::max(a, -b); }

float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  // Distance to the edges, negative inside (either winding).
  auto edge = [](glm::vec2 q, glm::vec2 e0, glm::vec2 e1) {
    const glm::vec2 e = e1 - e0, w = q - e0;
    const glm::vec2 d = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
    // Left squared, so that one root is enough once the nearest edge is known.
    return glm::dot(d, d);
  };
  const float d = std::sqrt(std::min({edge(p, a, b), edge(p, b, c), edge(p, c, a)}));
  auto side = [](glm::vec2 q, glm::vec2 e0, glm::vec2 e1) {
    return (e1.x - e0.x) * (q.y - e0.y) - (e1.y - e0.y) * (q.x - e0.x);
  };
  const float s0 = side(p, a, b), s1 = side(p, b, c), s2 = side(p, c, a);
  // The three cross products agree in sign only when the point is on the same side of each edge; a
  // zero, on the edge's line, fits either sign.
  const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
  return inside ? -d : d;
}

float Star(glm::vec2 p, float outer, float inner) {
  // Five points: the distance to the star polygon as the union of its ten triangles' fan.
  float d = 1e9f;
  // The tips stand 72 degrees apart from straight up, with an inner corner 36 degrees to either
  // side. Each tip makes two triangles with the centre.
  for (int i = 0; i < 5; ++i) {
    const float a0 = glm::radians(90.f + 72.f * static_cast<float>(i));
    const float a1 = a0 + glm::radians(36.f), am = a0 - glm::radians(36.f);
    const glm::vec2 tip{outer * std::cos(a0), outer * std::sin(a0)};
    const glm::vec2 v1{inner * std::cos(a1), inner * std::sin(a1)};
    const glm::vec2 v0{inner * std::cos(am), inner * std::sin(am)};
    d = Union(d, Triangle(p, tip, v1, {0, 0}));
    d = Union(d, Triangle(p, tip, v0, {0, 0}));
  }
  return d;
}

float Heart(glm::vec2 p) {
  const float lobes = Union(Circle(p - glm::vec2(-0.17f, 0.12f), 0.2f), Circle(p - glm::vec2(0.17f, 0.12f), 0.2f));
  // At height 0.06 the lobes reach x = 0.17 + sqrt(0.04 - 0.0036), about 0.361, so the triangle's
  // corners at 0.36 meet their outline without a step.
  return Union(lobes, Triangle(p, {-0.36f, 0.06f}, {0.36f, 0.06f}, {0.f, -0.4f}));
}

float Key(glm::vec2 p) {
  const float bow = Subtract(Circle(p - glm::vec2(-0.24f, 0.f), 0.2f), Circle(p - glm::vec2(-0.24f, 0.f), 0.09f));
  // The shaft starts at x = -0.1, within the bow's band from -0.15 to -0.04, so it joins the bow
  // without entering the hole.
  float k = Union(bow, Box(p - glm::vec2(0.12f, 0.f), {0.22f, 0.05f}));
  k = Union(k, Box(p - glm::vec2(0.26f, -0.09f), {0.04f, 0.08f}));
  k = Union(k, Box(p - glm::vec2(0.14f, -0.07f), {0.03f, 0.06f}));
  return k;
}

float Intersect(float a, float b) { return std::max(a, b); }
float Ring(glm::vec2 p, glm::vec2 c, float outer, float inner) { return Subtract(Circle(p - c, outer), Circle(p - c, inner)); }

// The things of the house, drawn as the player will see them lying about.
float Candle(glm::vec2 p) {
  // The wax runs from -0.36 to 0.16, so the dish's top edge meets its foot and the wick starts at
  // its top.
  float d = RoundBox(p - glm::vec2(0.f, -0.1f), {0.1f, 0.26f}, 0.02f);                         // the wax
  d = Union(d, RoundBox(p - glm::vec2(0.f, -0.4f), {0.24f, 0.04f}, 0.02f));                     // its dish
  d = Union(d, Segment(p, {0.f, 0.16f}, {0.f, 0.22f}, 0.015f));                                 // the wick
  d = Union(d, Union(Circle(p - glm::vec2(0.f, 0.3f), 0.075f),                                  // the flame
                     Triangle(p, {-0.07f, 0.32f}, {0.07f, 0.32f}, {0.f, 0.48f})));
  return d;
}

float MusicBox(glm::vec2 p) {
  float d = RoundBox(p - glm::vec2(-0.04f, -0.2f), {0.36f, 0.18f}, 0.03f);                     // the box
  // The groove's half width of 0.37 exceeds the box's 0.36, so the cut runs out through both
  // sides.
  d = Subtract(d, Box(p - glm::vec2(-0.04f, -0.1f), {0.37f, 0.012f}));                          // under its lid
  d = Union(d, Segment(p, {0.32f, -0.2f}, {0.44f, -0.2f}, 0.025f));                             // the crank
  d = Union(d, Segment(p, {0.44f, -0.2f}, {0.44f, -0.06f}, 0.025f));
  d = Union(d, Circle(p - glm::vec2(-0.08f, 0.2f), 0.075f));                                    // a note above it
  d = Union(d, Segment(p, {-0.015f, 0.2f}, {-0.015f, 0.46f}, 0.022f));
  d = Union(d, Segment(p, {-0.015f, 0.46f}, {0.12f, 0.38f}, 0.022f));
  return d;
}

float Photograph(glm::vec2 p) {
  const float frame = Subtract(RoundBox(p, {0.42f, 0.34f}, 0.03f), Box(p, {0.33f, 0.25f}));
  // Head and shoulders are clipped to the frame's opening; unclipped, the lower circle would reach
  // -0.44, past the frame's outer edge at -0.34.
  const float sitter = Intersect(Union(Circle(p - glm::vec2(0.f, 0.05f), 0.09f), Circle(p - glm::vec2(0.f, -0.26f), 0.18f)),
                                 Box(p, {0.33f, 0.25f}));
  return Union(frame, sitter);
}

float Rattle(glm::vec2 p) {
  // Cutting out the ring leaves a gap between radii 0.12 and 0.16, with the ball's core standing
  // inside it.
  float d = Subtract(Circle(p - glm::vec2(0.f, 0.17f), 0.25f), Ring(p, {0.f, 0.17f}, 0.16f, 0.12f));  // a banded ball
  d = Union(d, Segment(p, {0.f, -0.08f}, {0.f, -0.38f}, 0.055f));                                       // the handle
  d = Union(d, Circle(p - glm::vec2(0.f, -0.41f), 0.08f));
  return d;
}

float Locket(glm::vec2 p) {
  const glm::vec2 at{0.f, -0.12f};
  constexpr float k = 0.78f;
  // Dividing the point by k draws the heart at 0.78 of its size. Multiplying by k turns the result
  // back into the square's units; without that the soft edge would be only 0.78 of a pixel wide.
  float d = Heart((p - at) / k) * k;                                                            // the case
  d = Union(d, Ring(p, {0.f, 0.2f}, 0.07f, 0.035f));                                            // its loop
  d = Union(d, Segment(p, {-0.05f, 0.25f}, {-0.34f, 0.46f}, 0.018f));                           // the chain
  d = Union(d, Segment(p, {0.05f, 0.25f}, {0.34f, 0.46f}, 0.018f));
  return d;
}

float Bell(glm::vec2 p) {
  // The box's top edge lies at the circle's centre, 0.06, and both are 0.24 to the side, so the
  // dome runs straight on into the walls.
  float d = Union(Circle(p - glm::vec2(0.f, 0.06f), 0.24f), Box(p - glm::vec2(0.f, -0.1f), {0.24f, 0.16f}));
  d = Union(d, Triangle(p, {-0.24f, -0.12f}, {-0.36f, -0.3f}, {-0.2f, -0.3f}));                 // the flare
  d = Union(d, Triangle(p, {0.24f, -0.12f}, {0.36f, -0.3f}, {0.2f, -0.3f}));
  d = Union(d, RoundBox(p - glm::vec2(0.f, -0.29f), {0.36f, 0.035f}, 0.02f));                   // the lip
  d = Union(d, Circle(p - glm::vec2(0.f, -0.4f), 0.07f));                                       // the clapper
  d = Union(d, Ring(p, {0.f, 0.36f}, 0.08f, 0.04f));                                            // the handle
  return d;
}

float Distance(std::string_view shape, glm::vec2 p) {
  // The radius leaves 0.02 to the mask's border, room for the half pixel of soft edge outside the
  // outline from 25 pixels a side.
  if (shape == "circle" || shape == "dot") return Circle(p, 0.48f);
  if (shape == "ring") return Subtract(Circle(p, 0.48f), Circle(p, 0.36f));
  if (shape == "rounded") return RoundBox(p, {0.5f, 0.5f}, 0.18f);
  if (shape == "key") return Key(p);
  if (shape == "heart") return Heart(p);
  if (shape == "star") return Star(p, 0.48f, 0.2f);
  if (shape == "triangle") return Triangle(p, {-0.45f, -0.4f}, {0.45f, -0.4f}, {0.f, 0.42f});
  if (shape == "arrow") return Union(Box(p - glm::vec2(-0.14f, 0.f), {0.24f, 0.1f}), Triangle(p, {0.04f, 0.3f}, {0.04f, -0.3f}, {0.44f, 0.f}));
  if (shape == "cross")
    return Union(Segment(p, {-0.34f, -0.34f}, {0.34f, 0.34f}, 0.08f), Segment(p, {-0.34f, 0.34f}, {0.34f, -0.34f}, 0.08f));
  if (shape == "check") return Union(Segment(p, {-0.36f, 0.02f}, {-0.1f, -0.26f}, 0.08f), Segment(p, {-0.1f, -0.26f}, {0.38f, 0.3f}, 0.08f));
  // The sum grows by the square root of 2 for each unit moved straight away from an edge; the
  // factor turns it back into a distance there.
  if (shape == "diamond") return (std::abs(p.x) + std::abs(p.y) - 0.48f) * 0.70710678f;
  if (shape == "coin") return Union(Subtract(Circle(p, 0.48f), Circle(p, 0.4f)), Circle(p, 0.3f));
  if (shape == "candle") return Candle(p);
  if (shape == "musicbox") return MusicBox(p);
  if (shape == "photograph") return Photograph(p);
  if (shape == "rattle") return Rattle(p);
  if (shape == "locket") return Locket(p);
  if (shape == "bell") return Bell(p);
  // The outermost pixel centres lie half a pixel inside this box, which still counts as full
  // coverage, so the mask is solid up to its border.
  return Box(p, {0.5f, 0.5f});  // rect, and anything unknown
}

// The edge of the view: clear in the middle, deepening smoothly towards the corners.
float VignetteCoverage(glm::vec2 p) {
  const float r = glm::length(p * glm::vec2(1.f, 1.15f));
  // The middle of the left or right side has r = 0.5, so t = 0.56 and a coverage of about 0.59; a
  // corner has r of about 0.76 and is held at 1.
  const float t = std::clamp((r - 0.22f) / 0.5f, 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

}  // namespace

const std::vector<std::string_view>& SpriteShapeNames() {
  static const std::vector<std::string_view> names = {"rect",     "rounded", "circle", "dot",   "ring",  "key",
                                                      "heart",    "star",    "triangle", "arrow", "cross", "check",
                                                      "diamond",  "coin",    "candle", "musicbox", "photograph",
                                                      "rattle",   "locket",  "bell",   "vignette"};
  return names;
}

bool IsKnownSpriteShape(std::string_view shape) {
  const auto& n = SpriteShapeNames();
  return std::find(n.begin(), n.end(), shape) != n.end();
}

std::vector<std::uint8_t> GenerateSpriteMask(std::string_view shape, int size) {
  // A size of zero or less gives a mask of one pixel, which also keeps the division below valid.
  size = std::max(size, 1);
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  const float pixel = 1.f / static_cast<float>(size);
  const bool soft = shape == "vignette";
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Row 0 is the top, so y is turned over. With a size of 4, pixel (0, 0) is sampled at
      // (-0.375, 0.375).
      const glm::vec2 p{(static_cast<float>(x) + 0.5f) * pixel - 0.5f, 0.5f - (static_cast<float>(y) + 0.5f) * pixel};
      // A centre on the outline is half covered, and half a pixel to either side makes it full or
      // empty. A quarter of a pixel outside gives 0.25, stored as 64.
      const float coverage = soft ? VignetteCoverage(p) : std::clamp(0.5f - Distance(shape, p) / pixel, 0.f, 1.f);
      mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(std::lround(coverage * 255.f));
    }
  return mask;
}

}  // namespace engine
