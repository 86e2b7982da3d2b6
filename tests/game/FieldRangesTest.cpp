// The editor ranges a scene author meets: for every ranged field, a scene file holding the
// value at either edge loads it as written, and one holding a value just past an edge is
// refused with a message naming the file, the field and the range, and stages nothing.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/engine/TypeRegistry.h"
#include "support/SceneFixture.h"
#include "support/TestEngine.h"

using testing_support::SceneFixture;
using testing_support::TestEngine;

namespace {

// Checks both ends of each listed field's range by loading a one-object scene for every probe.
// Probes crosses the 16 rows of kRanges with the four Edge values, giving 64 tests, and each Probe
// works out its own value, test name and expected verdict. The test body writes the value into
// scene JSON, stages it in a new engine, then checks either the refusal's text or the float stored
// in the component.
struct FieldRange {
  const char* type;
  const char* field;
  double low;
  double high;
};

const FieldRange kRanges[] = {
    {"Image", "fillAmount", 0, 1},
    {"AudioSource", "volume", 0, 1},
    {"FirstPersonController", "walkSpeed", 0, 20},
    {"FirstPersonController", "runSpeed", 0, 20},
    {"FirstPersonController", "lookSensitivity", 0, 10},
    {"FirstPersonController", "minPitch", -90, 0},
    {"FirstPersonController", "maxPitch", 0, 90},
    {"FirstPersonController", "interactDistance", 0, 20},
    {"PickUpInteraction", "pickDistance", 0, 20},
    {"PickUpInteraction", "dropSearchDistance", 0, 100},
    {"PlayerHands", "reachDistance", 0, 5},
    {"PlayerHands", "reachTime", 0.01, 5},
    {"Splash", "timeToLoad", 1, 10},
    {"MenuManager", "timeToLoad", 1, 6},
    {"MissionManager", "timeToLoad", 1, 10},
    {"RewardedLoadingAds", "loadingTime", 1, 30},
};

// Probe::Name uses these as indices into kEdges, so the two lists must keep the same order.
enum class Edge { AtLow, BelowLow, AtHigh, AboveHigh };

struct Probe {
  FieldRange range;
  Edge edge;

  [[nodiscard]] bool Accepted() const { return edge == Edge::AtLow || edge == Edge::AtHigh; }
  // A hundredth past an edge: well inside what a float holds, well outside rounding.
  [[nodiscard]] double Value() const {
    switch (edge) {
      case Edge::AtLow: return range.low;
      case Edge::BelowLow: return range.low - 0.01;
      case Edge::AtHigh: return range.high;
      case Edge::AboveHigh: return range.high + 0.01;
    }
    return 0;
  }
  [[nodiscard]] std::string Name() const {
    static const char* const kEdges[] = {"AtLow", "BelowLow", "AtHigh", "AboveHigh"};
    return fmt::format("{}_{}_{}", range.type, range.field, kEdges[static_cast<int>(edge)]);
  }
};

void PrintTo(const Probe& p, std::ostream* os) { *os << p.Name() << " (" << p.Value() << ")"; }

std::vector<Probe> Probes() {
  std::vector<Probe> out;
  for (const FieldRange& r : kRanges)
    for (Edge e : {Edge::AtLow, Edge::BelowLow, Edge::AtHigh, Edge::AboveHigh}) out.push_back({r, e});
  return out;
}

class FieldRangeEdge : public ::testing::TestWithParam<Probe> {};

TEST_P(FieldRangeEdge, LoadsValuesWithinTheRangeAsWrittenAndRefusesTheRest) {
  const Probe& p = GetParam();
  const nlohmann::json value = p.Value();
  // nlohmann makes an object of a braced list whose entries are all pairs starting with a string,
  // and an array of other lists. The extra braces therefore make "objects" and "components" arrays
  // of one, which the [0] indices in the expected message rely on.
  const nlohmann::json scene = {
      {"objects", {{{"name", "Probe"}, {"components", {{{"type", p.range.type}, {p.range.field, value}}}}}}}};
  TestEngine t{RegisterGameTypes};
  SceneFixture s(t.engine);
  const bool staged = s.Stage(scene.dump());
  if (!p.Accepted()) {
    EXPECT_FALSE(staged) << "a value past the edge was taken";
    // For AudioSource's volume at AboveHigh this ends in "within 0..1, found 1.01". The found part
    // is the value's own dump, so it follows whatever digits the sum in Value comes out with.
    EXPECT_EQ(s.error, fmt::format("T.json: objects[0].components[0].{}: expected a number within {}..{}, found {}",
                                   p.range.field, p.range.low, p.range.high, value.dump()));
    EXPECT_TRUE(s.staged.objects.empty());
    return;
  }
  ASSERT_TRUE(staged) << s.error;
  ASSERT_EQ(s.staged.objects.size(), 1u);
  engine::Component& c = *s.staged.objects[0]->Components().at(0);
  const engine::FieldInfo* field = t.engine.registry().Find(p.range.type)->FindField(p.range.field);
  ASSERT_NE(field, nullptr);
  // The cast below reads the address as a float, which is valid only for a field of this kind.
  ASSERT_EQ(field->type->kind, engine::FieldKind::Float);
  // The expected double is narrowed first: 0.01, reachTime's low edge, has no exact float, so
  // comparing it as a double would fail.
  EXPECT_EQ(*static_cast<const float*>(field->address(&c)), static_cast<float>(p.Value())) << "not loaded as written";
}

INSTANTIATE_TEST_SUITE_P(Ranges, FieldRangeEdge, ::testing::ValuesIn(Probes()),
                         [](const ::testing::TestParamInfo<Probe>& info) { return info.param.Name(); });

}  // namespace
