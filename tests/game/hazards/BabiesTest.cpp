// The babies' reveal: child 0 in the first frame, then one more every half second of scaled
// time; an empty or absent group ends at once; the child count is read before each reveal.
#include "game/hazards/Babies.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/hazards/HazardTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

class BabiesReveal : public ::testing::Test {
 protected:
  void Group(int children) {
    group = &t.engine.CreateObject("Babies");
    for (int i = 0; i < children; ++i) AddBaby();
    babies = t.engine.CreateObject("Nursery").AddComponent<Babies>();
    babies->babiesPrefab = group;
  }
  void AddBaby() { t.engine.CreateObject("Baby" + std::to_string(group->ChildCount()), group).SetActive(false); }
  [[nodiscard]] std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (auto* c : group->Children()) out.push_back(c->ActiveSelf());
    return out;
  }

  TestEngine t{RegisterHazardTypes};
  engine::SceneObject* group = nullptr;
  Babies* babies = nullptr;
};

using Flags = std::vector<bool>;

TEST_F(BabiesReveal, ShowsOneChildEveryHalfSecond) {
  // Frames of 0.03 s never land on a due time, so each reveal has one clear frame.
  constexpr float kDt = 0.03f;
  Group(3);
  EXPECT_EQ(Shown(), (Flags{false, false, false}));  // nothing before the first frame
  t.Steps(1, kDt);                                   // 0.03 s: the task starts
  EXPECT_EQ(Shown(), (Flags{true, false, false}));
  t.Steps(16, kDt);  // 0.51 s
  EXPECT_EQ(Shown(), (Flags{true, false, false}));
  t.Steps(1, kDt);  // 0.54 s
  EXPECT_EQ(Shown(), (Flags{true, true, false}));
  t.Steps(16, kDt);  // 1.02 s
  EXPECT_EQ(Shown(), (Flags{true, true, false}));
  t.Steps(1, kDt);  // 1.05 s
  EXPECT_EQ(Shown(), (Flags{true, true, true}));
  EXPECT_EQ(t.engine.TaskCount(), 1u);
  t.Steps(17, kDt);  // after one more wait the count check ends the task
  EXPECT_EQ(t.engine.TaskCount(), 0u);
}

TEST_F(BabiesReveal, EmptyGroupRevealsNothingAndEndsAtOnce) {
  Group(0);
  t.Steps(1);
  EXPECT_EQ(t.engine.TaskCount(), 0u);
  EXPECT_EQ(group->ChildCount(), 0u);
}

TEST_F(BabiesReveal, AbsentGroupEndsAtOnce) {
  babies = t.engine.CreateObject("Nursery").AddComponent<Babies>();
  t.Steps(1);
  EXPECT_EQ(t.engine.TaskCount(), 0u);
}

TEST_F(BabiesReveal, ChildrenAddedMeanwhileAreRevealedToo) {
  Group(1);
  t.Steps(1);
  AddBaby();
  t.Steps(31);
  EXPECT_EQ(Shown(), (Flags{true, true}));
}

TEST_F(BabiesReveal, GroupDestroyedMeanwhileEndsTheReveal) {
  Group(3);
  t.Steps(1);
  t.engine.Destroy(group);
  t.Steps(31);
  EXPECT_EQ(t.engine.TaskCount(), 0u);
}

TEST_F(BabiesReveal, StandsStillWhileTimeDoes) {
  Group(2);
  t.Steps(1);
  t.engine.time().SetTimeScale(0.f);
  t.Steps(60);
  EXPECT_EQ(Shown(), (Flags{true, false}));
  t.engine.time().SetTimeScale(1.f);
  t.Steps(31);
  EXPECT_EQ(Shown(), (Flags{true, true}));
}

TEST_F(BabiesReveal, RunsOncePerSceneStartNotPerEnable) {
  Group(2);
  t.Steps(1);
  babies->SetEnabled(false);  // the task stops with its component
  babies->SetEnabled(true);
  t.Steps(60);
  EXPECT_EQ(Shown(), (Flags{true, false}));
}

TEST_F(BabiesReveal, ActivateBabiesByNameStartsAReveal) {
  Group(2);
  t.Steps(1);
  babies->SetEnabled(false);
  babies->SetEnabled(true);
  ASSERT_TRUE(engine::CallOperation(*babies, "ActivateBabies"));
  t.Steps(31);
  EXPECT_EQ(Shown(), (Flags{true, true}));
}

}  // namespace
