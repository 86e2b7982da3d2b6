// Surface detail: which kind a shape gets when its material leaves the choice (by its role in
// the house and its colour), and the generated textures (they tile without a seam, keep the
// material's colour on average, plain is the colour exactly, the same every time, and their
// mip levels are the means of the level above).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/window/SurfaceChoice.h"
#include "platform/window/SurfaceTextures.h"
#include <string>

using engine::ShapeKind;
using engine::SurfaceKind;

namespace {

// Checks two separate steps: picking a surface kind from a shape's declared kind, matrix and
// colours, and generating the texels for a kind. The choice runs as a table of cases through one
// parameterised test, with matrices built by Box, which scales first, then turns, then moves, so a
// turned box keeps its proportions. The texture tests read square, row-major arrays of four bytes
// per texel through small helpers that average channels and compare rows or columns. Mip levels
// are checked against HalveTexels, which has its own worked example.
glm::mat4 Box(glm::vec3 centre, glm::vec3 size, float yawDegrees = 0.f) {
  glm::mat4 m = glm::translate(glm::mat4(1.f), centre);
  m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
  return glm::scale(m, size);
}

// The expected kinds hang on small differences between these channels. kGrey's lie within 0.02 of
// each other, while kRed and kDoor both lead with red, but kDoor steps down evenly to 0.08 where
// kRed's green and blue nearly match. Changing a value can move a case to another kind.
constexpr glm::vec3 kWood{0.17f, 0.11f, 0.07f}, kGrey{0.2f, 0.21f, 0.22f}, kRed{0.2f, 0.12f, 0.11f},
    kCarpet{0.16f, 0.05f, 0.05f}, kDoor{0.24f, 0.14f, 0.08f};

// The name becomes part of the generated test's name, so it must be unique in the table and made
// of letters and digits.
struct ChoiceCase {
  const char* name;
  SurfaceKind declared;
  ShapeKind shape;
  glm::mat4 model;
  glm::vec3 color;
  glm::vec3 emissive;
  SurfaceKind expected;
};
// GoogleTest finds this overload by argument lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class SurfaceChoices : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(SurfaceChoices, ByRoleAndColour) {
  const ChoiceCase& c = GetParam();
  EXPECT_EQ(engine::ChooseSurface(c.declared, c.shape, c.model, c.color, c.emissive), c.expected);
}

const glm::vec3 kNoGlow{0.f};
// Heights place the boxes in a storey from y = 0 to 3. A floor centred at -0.1 and 0.2 thick has
// its top at 0, the ceiling's underside is at 3, and the lintel spans 2.2 to 3. The door spans 0
// to 2.4 and stops short of the ceiling.
INSTANTIATE_TEST_SUITE_P(
    Cases, SurfaceChoices,
    ::testing::Values(
        ChoiceCase{"BrownFloorIsBoards", SurfaceKind::Auto, ShapeKind::Box, Box({4, -0.1f, 4}, {8, 0.2f, 6.8f}), kWood, kNoGlow, SurfaceKind::Boards},
        ChoiceCase{"GreyFloorIsTiles", SurfaceKind::Auto, ShapeKind::Box, Box({4, -0.1f, 4}, {8, 0.2f, 6.8f}), kGrey, kNoGlow, SurfaceKind::Tiles},
        ChoiceCase{"ColouredFloorIsACarpet", SurfaceKind::Auto, ShapeKind::Box, Box({4, -0.1f, 4}, {8, 0.2f, 6.8f}), kCarpet, kNoGlow, SurfaceKind::Plain},
        ChoiceCase{"FloorPlane", SurfaceKind::Auto, ShapeKind::Plane, Box({0, 0, 0}, {5, 1, 5}), kWood, kNoGlow, SurfaceKind::Boards},
        ChoiceCase{"CeilingIsPlaster", SurfaceKind::Auto, ShapeKind::Box, Box({4, 3.05f, 4}, {8, 0.1f, 6.8f}), kWood, kNoGlow, SurfaceKind::Plaster},
        ChoiceCase{"TableTopIsNeitherFloorNorCeiling", SurfaceKind::Auto, ShapeKind::Box, Box({4, 0.75f, 4}, {1.6f, 0.05f, 1.f}), kWood, kNoGlow, SurfaceKind::Plain},
        ChoiceCase{"GreyWallIsPlaster", SurfaceKind::Auto, ShapeKind::Box, Box({0, 1.5f, 0}, {0.2f, 3, 16}), kGrey, kNoGlow, SurfaceKind::Plaster},
        ChoiceCase{"ColouredWallIsWallpaper", SurfaceKind::Auto, ShapeKind::Box, Box({8, 1.5f, 1.2f}, {6.6f, 3, 0.2f}), kRed, kNoGlow, SurfaceKind::Wallpaper},
        ChoiceCase{"TurnedWallIsStillAWall", SurfaceKind::Auto, ShapeKind::Box, Box({8, 1.5f, 1.2f}, {6.6f, 3, 0.2f}, 90.f), kRed, kNoGlow, SurfaceKind::Wallpaper},
        ChoiceCase{"LintelIsWall", SurfaceKind::Auto, ShapeKind::Box, Box({8, 2.6f, 4.8f}, {0.2f, 0.8f, 1.2f}), kRed, kNoGlow, SurfaceKind::Wallpaper},
        ChoiceCase{"BrownUprightSlabIsADoor", SurfaceKind::Auto, ShapeKind::Box, Box({16, 1.2f, 0}, {0.12f, 2.4f, 2.2f}), kDoor, kNoGlow, SurfaceKind::Plain},
        ChoiceCase{"FurnitureIsPlain", SurfaceKind::Auto, ShapeKind::Box, Box({7.5f, 0.95f, 2.2f}, {0.7f, 1.9f, 0.8f}), kGrey, kNoGlow, SurfaceKind::Plain},
        ChoiceCase{"RoundShapesArePlain", SurfaceKind::Auto, ShapeKind::Cylinder, Box({4, -0.1f, 4}, {8, 0.2f, 6.8f}), kWood, kNoGlow, SurfaceKind::Plain},
        ChoiceCase{"GlowingThingsArePlain", SurfaceKind::Auto, ShapeKind::Box, Box({2.5f, 1.6f, 7.9f}, {1.2f, 1.1f, 0.04f}), kGrey, glm::vec3(0.03f), SurfaceKind::Plain},
        ChoiceCase{"DeclaredKindWins", SurfaceKind::Wallpaper, ShapeKind::Box, Box({0, 1.5f, 0}, {0.2f, 3, 16}), kGrey, kNoGlow, SurfaceKind::Wallpaper},
        ChoiceCase{"DeclaredPlainWins", SurfaceKind::Plain, ShapeKind::Box, Box({4, -0.1f, 4}, {8, 0.2f, 6.8f}), kWood, kNoGlow, SurfaceKind::Plain}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Textures ---

struct Stats {
  double mean[4] = {0, 0, 0, 0};
};

// Sums each byte's share of the mean per channel. An empty array skips the loop and gives zeros,
// so the zero divisor is not used.
Stats StatsOf(const std::vector<std::uint8_t>& t) {
  Stats s;
  const double n = static_cast<double>(t.size() / 4);
  for (std::size_t i = 0; i < t.size(); i += 4)
    for (int c = 0; c < 4; ++c) s.mean[c] += t[i + static_cast<std::size_t>(c)] / n;
  return s;
}

// Texel (2, 1) of a 16-wide texture, channel 3, is byte (1 * 16 + 2) * 4 + 3 = 75. There is no
// range check: x and y must lie in 0..size-1.
int At(const std::vector<std::uint8_t>& t, int size, int x, int y, int c) {
  return t[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)];
}

// Mean difference in brightness between neighbouring columns (or rows) `a` and `b`.
double Step(const std::vector<std::uint8_t>& t, int size, int a, int b, bool columns) {
  double sum = 0;
  for (int i = 0; i < size; ++i)
    for (int c = 0; c < 3; ++c)
      sum += std::abs(columns ? At(t, size, a, i, c) - At(t, size, b, i, c) : At(t, size, i, a, c) - At(t, size, i, b, c));
  // Three colour channels for each of size texels; the fourth channel is left out of the
  // comparison.
  return sum / (3.0 * size);
}

TEST(SurfaceTextures, EveryKindTilesWithoutASeam) {
  constexpr int n = engine::kSurfaceTextureSize;
  for (SurfaceKind kind : engine::kSurfaceLayers) {
    const auto t = engine::MakeSurfaceTexels(kind, n);
    for (bool columns : {true, false}) {
      double inside = 0;
      for (int i = 0; i + 1 < n; ++i) inside += Step(t, n, i, i + 1, columns) / (n - 1);
      // When the texture repeats, the last column or row lies next to the first, so that step is
      // held against the average step inside. With an inside average of 4 the limit is 11; the
      // extra 1.0 leaves room where the texture is almost flat.
      EXPECT_LE(Step(t, n, n - 1, 0, columns), 2.5 * inside + 1.0)
          << "layer " << engine::LookOf(kind).layer << (columns ? ": left and right" : ": top and bottom") << " edges do not meet";
    }
  }
}

TEST(SurfaceTextures, KeepTheMaterialsColourOnAverageAndAddDetail) {
  for (SurfaceKind kind : engine::kSurfaceLayers) {
    const auto t = engine::MakeSurfaceTexels(kind);
    const Stats s = StatsOf(t);
    for (int c = 0; c < 3; ++c) {
      // kSurfaceOne is the byte that leaves the material's colour unchanged, so the mean factor
      // must lie between 0.85 and 1.15.
      EXPECT_NEAR(s.mean[c] / engine::kSurfaceOne, 1.0, 0.15) << "layer " << engine::LookOf(kind).layer << " channel " << c;
    }
    EXPECT_GT(s.mean[3], 0.2 * engine::kSurfaceOne) << "no highlight at all";
    double spread = 0;
    // Mean distance of the red channel from its own average, in byte steps.
    for (std::size_t i = 0; i < t.size(); i += 4) spread += std::abs(t[i] - s.mean[0]) / static_cast<double>(t.size() / 4);
    if (kind == SurfaceKind::Plain) {
      // The exact zero needs a mean without rounding error, which a power-of-two texel count
      // gives, as each share then divides exactly in binary.
      EXPECT_EQ(spread, 0.0);
    } else {
      EXPECT_GT(spread, 2.0) << "layer " << engine::LookOf(kind).layer << " has no detail";
    }
  }
}

TEST(SurfaceTextures, PlainIsTheColourAsItIs) {
  for (std::uint8_t v : engine::MakeSurfaceTexels(SurfaceKind::Plain, 8)) EXPECT_EQ(v, engine::kSurfaceOne);
}

TEST(SurfaceTextures, TheSameEveryTime) {
  EXPECT_EQ(engine::MakeSurfaceTexels(SurfaceKind::Boards), engine::MakeSurfaceTexels(SurfaceKind::Boards));
}

TEST(SurfaceTextures, EachMipLevelIsTheMeanOfTheOneAbove) {
  const std::vector<std::uint8_t> two = {0, 10, 20, 255, 4, 10, 20, 255, 8, 10, 21, 0, 1, 10, 20, 0};
  // Four texels become one. Red is 13 / 4 = 3.25, giving 3, and alpha is 510 / 4 = 127.5, giving
  // 128, so the mean is rounded to nearest and not cut off.
  EXPECT_EQ(engine::HalveTexels(two, 2), (std::vector<std::uint8_t>{3, 10, 20, 128}));
  const auto chains = engine::MakeSurfaceMipChains(16);
  ASSERT_EQ(chains.size(), std::size(engine::kSurfaceLayers));
  for (const auto& chain : chains) {
    ASSERT_EQ(chain.size(), 5u);  // 16, 8, 4, 2, 1
    EXPECT_EQ(chain.back().size(), 4u);
    EXPECT_EQ(chain[1], engine::HalveTexels(chain[0], 16));
  }
}

TEST(SurfaceLooks, EachKindItsOwnLayer) {
  std::vector<int> layers;
  for (SurfaceKind kind : engine::kSurfaceLayers) layers.push_back(engine::LookOf(kind).layer);
  EXPECT_EQ(layers, (std::vector<int>{0, 1, 2, 3, 4}));
  // Auto has no entry of its own in the list above, yet still maps to a valid layer.
  EXPECT_EQ(engine::LookOf(SurfaceKind::Auto).layer, 0);
}

}  // namespace
