// The physics' answers in scenes with many colliders that move, turn, come and go: each must
// equal the answer of a plain walk over every enabled collider in the order they were enabled
// (nearest ray hit with the earliest enabled on a tie; trigger events trigger by trigger, then
// other by other), and a collider must be found where it is now, not where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BuildConfig.h"
#include "platform/engine/CollisionShape.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "support/TestEngine.h"

using engine::BoxCollider;
using engine::Collider;
using engine::SceneObject;
using engine::SphereCollider;
using testing_support::kFrame;
using testing_support::TestEngine;

namespace {

// The ray cast of a walk over every collider in order, the first of the nearest kept.
std::optional<engine::RaycastHit> WalkRay(engine::Engine& e, glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                          bool includeTriggers) {
  const glm::vec3 dir = direction / glm::length(direction);  // as the physics makes it unit
  std::optional<engine::RaycastHit> best;
  for (Collider* c : e.physics().Colliders()) {
    if (!c->isActiveAndEnabled() || (c->isTrigger && !includeTriggers)) continue;
    const auto t = engine::RayEntry(engine::ShapeOf(*c), origin, dir);
    if (!t || *t > maxDistance) continue;
    if (!best || *t < best->distance) best = engine::RaycastHit{c, origin + dir * *t, *t};
  }
  return best;
}

std::vector<std::string>* gHeard = nullptr;

struct Listener : engine::Component {
  void OnTriggerEnter(Collider& other) override {
    if (gHeard) gHeard->push_back(sceneObject().Name() + "<" + other.sceneObject().Name());
  }
};

// A scene of boxes and balls scattered over a 40 m square, some of them triggers, some
// static, some under a turning parent.
class Crowd : public ::testing::Test {
 protected:
  void SetUp() override {
    gHeard = &heard;
    std::uniform_real_distribution<float> at(-20.f, 20.f);
    std::uniform_real_distribution<float> size(0.2f, 3.f);
    std::uniform_int_distribution<int> kind(0, 5);
    SceneObject& turner = t.engine.CreateObject("turner");
    turner.SetPosition({3.f, 0.f, -2.f});
    parent = &turner;
    for (int i = 0; i < 300; ++i) {
      const int k = kind(rng);
      SceneObject& o = t.engine.CreateObject("c" + std::to_string(i), k == 5 ? &turner : nullptr);
      o.SetPosition({at(rng), at(rng) * 0.1f, at(rng)});
      o.SetRotation(glm::angleAxis(at(rng), glm::normalize(glm::vec3(at(rng), at(rng), at(rng)) + glm::vec3(0.01f))));
      Collider* c = nullptr;
      if (k % 2 == 0) {
        auto* box = o.AddComponent<BoxCollider>();
        box->size = {size(rng), size(rng), size(rng)};
        c = box;
      } else {
        auto* ball = o.AddComponent<SphereCollider>();
        ball->radius = size(rng) * 0.5f;
        c = ball;
      }
      c->isTrigger = k == 1 || k == 2;
      c->isStatic = k >= 3;
      o.AddComponent<Listener>();
      objects.push_back(&o);
    }
  }
  void TearDown() override { gHeard = nullptr; }

  void ExpectRaysMatchTheWalk(int count, const std::string& when) {
    std::uniform_real_distribution<float> at(-25.f, 25.f);
    for (int i = 0; i < count; ++i) {
      const glm::vec3 origin(at(rng), at(rng) * 0.1f, at(rng));
      glm::vec3 dir(at(rng), at(rng) * 0.05f, at(rng));
      if (i % 5 == 0) dir.y = 0.f;
      const float reach = i % 2 ? 8.f : 100.f;
      const bool triggers = i % 3 == 0;
      const auto expected = WalkRay(t.engine, origin, dir, reach, triggers);
      const auto got = t.engine.physics().Raycast(origin, dir, reach, triggers);
      ASSERT_EQ(got.has_value(), expected.has_value()) << when << ", ray " << i;
      if (!got) continue;
      ASSERT_EQ(got->collider, expected->collider) << when << ", ray " << i;
      ASSERT_EQ(got->distance, expected->distance) << when << ", ray " << i;
      ASSERT_EQ(got->point, expected->point) << when << ", ray " << i;
    }
  }

  // Moves some of the crowd by a little or a lot, turns the parent, and switches some off and on.
  void Stir() {
    std::uniform_real_distribution<float> step(-0.5f, 0.5f);
    std::uniform_real_distribution<float> jump(-20.f, 20.f);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(objects.size()) - 1);
    for (int i = 0; i < 60; ++i) {
      SceneObject* o = objects[static_cast<std::size_t>(pick(rng))];
      if (i % 4 == 0)
        o->SetPosition({jump(rng), o->Position().y, jump(rng)});
      else
        o->SetPosition(o->Position() + glm::vec3(step(rng), 0.f, step(rng)));
    }
    parent->RotateLocal({0.f, 1.f, 0.f}, 17.f);
    for (int i = 0; i < 10; ++i) {
      SceneObject* o = objects[static_cast<std::size_t>(pick(rng))];
      auto* c = o->GetComponent<Collider>();
      c->SetEnabled(!c->enabled());
      if (i % 3 == 0) o->SetActive(!o->ActiveSelf());
    }
  }

  TestEngine t;
  std::mt19937 rng{11};
  std::vector<SceneObject*> objects;
  SceneObject* parent = nullptr;
  std::vector<std::string> heard;
};

TEST_F(Crowd, RaysMatchAWalkOverEveryCollider) {
  ExpectRaysMatchTheWalk(300, "as built");
  for (int round = 0; round < 5; ++round) {
    Stir();
    ExpectRaysMatchTheWalk(150, "after stirring " + std::to_string(round + 1) + " time(s)");
  }
}

TEST_F(Crowd, TriggerEventsMatchAWalkOverEveryPair) {
  // The walk: for each trigger in the order enabled, every other collider in that order
  // (static triggers meet only what is not static; a pair of triggers belongs to the one
  // enabled first); an event for each overlap that was not there the frame before.
  std::set<std::pair<const Collider*, const Collider*>> before;
  for (int frame = 0; frame < 12; ++frame) {
    const std::vector<Collider*> all = t.engine.physics().Colliders();
    std::set<std::pair<const Collider*, const Collider*>> now;
    std::vector<std::string> expected;
    for (std::size_t ti = 0; ti < all.size(); ++ti) {
      const Collider* tc = all[ti];
      if (!tc->isTrigger) continue;
      for (std::size_t oi = 0; oi < all.size(); ++oi) {
        const Collider* oc = all[oi];
        if (oi == ti || (oc->isTrigger && oi < ti) || (tc->isStatic && oc->isStatic)) continue;
        if (&tc->sceneObject() == &oc->sceneObject()) continue;
        const engine::WorldShape ts = engine::ShapeOf(*tc);
        const engine::WorldShape os = engine::ShapeOf(*oc);
        if (!engine::BoundsOverlap(engine::BoundsOf(ts), engine::BoundsOf(os)) || !engine::ShapesOverlap(ts, os))
          continue;
        now.insert({tc, oc});
        if (before.count({tc, oc})) continue;
        expected.push_back(tc->sceneObject().Name() + "<" + oc->sceneObject().Name());
        expected.push_back(oc->sceneObject().Name() + "<" + tc->sceneObject().Name());
      }
    }
    heard.clear();
    t.engine.Step(kFrame);
    ASSERT_EQ(heard, expected) << "frame " << frame;
    before = std::move(now);
    // Moves only: a collider switched off and on begins its overlaps again, which the walk
    // above does not model.
    std::uniform_real_distribution<float> step(-0.7f, 0.7f);
    for (SceneObject* o : objects)
      if (!o->GetComponent<Collider>()->isStatic) o->SetPosition(o->Position() + glm::vec3(step(rng), 0.f, step(rng)));
    parent->RotateLocal({0.f, 1.f, 0.f}, 9.f);
  }
}

// --- A collider is found where it is now ---

TEST(PhysicsFollowsItsObjects, StaticWallMovedAfterARayIsHitWhereItIsNow) {
  TestEngine t;
  SceneObject& wall = t.engine.CreateObject("wall");
  wall.SetPosition({5.f, 0.f, 0.f});
  wall.AddComponent<BoxCollider>()->isStatic = true;
  ASSERT_TRUE(t.engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, 10.f));
  wall.SetPosition({0.f, 0.f, 5.f});
  EXPECT_FALSE(t.engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, 10.f)) << "rule: the old place is empty";
  const auto hit = t.engine.physics().Raycast({0, 0, 0}, {0, 0, 1}, 10.f);
  ASSERT_TRUE(hit) << "rule: the new place is hit";
  EXPECT_NEAR(hit->distance, 4.5f, 1e-5f);
}

TEST(PhysicsFollowsItsObjects, ChildColliderFollowsAParentThatMovesTurnsAndScales) {
  TestEngine t;
  SceneObject& parent = t.engine.CreateObject("parent");
  SceneObject& child = t.engine.CreateObject("child", &parent);
  child.SetLocalPosition({0.f, 0.f, 4.f});
  child.AddComponent<BoxCollider>()->isStatic = true;
  ASSERT_TRUE(t.engine.physics().Raycast({0, 0, 0}, {0, 0, 1}, 10.f));
  parent.SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f)));  // +Z turns to +X
  EXPECT_FALSE(t.engine.physics().Raycast({0, 0, 0}, {0, 0, 1}, 10.f));
  auto hit = t.engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, 10.f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 3.5f, 1e-4f);
  parent.SetLocalScale({2.f, 2.f, 2.f});  // the child now sits 8 m out, 2 m wide
  hit = t.engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, 10.f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7.f, 1e-4f);
  child.SetParent(nullptr, true);  // keeps its place
  parent.SetPosition({0.f, 0.f, -50.f});
  hit = t.engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, 10.f);
  ASSERT_TRUE(hit) << "rule: an object that left its parent no longer follows it";
  EXPECT_NEAR(hit->distance, 7.f, 1e-4f);
}

TEST(PhysicsFollowsItsObjects, EqualDistancesGoToTheColliderEnabledFirst) {
  TestEngine t;
  SceneObject& a = t.engine.CreateObject("a");
  a.SetPosition({5.f, 0.f, 0.f});
  auto* first = a.AddComponent<BoxCollider>();
  SceneObject& b = t.engine.CreateObject("b");
  b.SetPosition({5.f, 0.f, 0.f});
  auto* second = b.AddComponent<BoxCollider>();
  EXPECT_EQ(t.engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, 10.f)->collider, first);
  first->SetEnabled(false);
  first->SetEnabled(true);  // now enabled after the other
  EXPECT_EQ(t.engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, 10.f)->collider, second);
}

TEST(PhysicsFollowsItsObjects, SettingsChangedWhileEnabledCountOnceAnnounced) {
  TestEngine t;
  SceneObject& o = t.engine.CreateObject("ball");
  o.SetPosition({5.f, 0.f, 0.f});
  auto* ball = o.AddComponent<SphereCollider>();
  ball->radius = 0.5f;
  ASSERT_NEAR(t.engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, 10.f)->distance, 4.5f, 1e-5f);
  ball->radius = 2.f;
  ball->SettingsChanged();
  EXPECT_NEAR(t.engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, 10.f)->distance, 3.f, 1e-5f);
  ball->isTrigger = true;
  ball->SettingsChanged();
  EXPECT_FALSE(t.engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, 10.f));
  EXPECT_TRUE(t.engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, 10.f, true));
}

TEST(PhysicsFollowsItsObjects, ASettingChangedUnannouncedStopsACheckedBuild) {
#if HV_CHECKED_CACHES
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        TestEngine t;
        SceneObject& o = t.engine.CreateObject("ball");
        auto* ball = o.AddComponent<SphereCollider>();
        (void)t.engine.physics().Raycast({0, 0, -5}, {0, 0, 1}, 10.f);
        ball->radius = 3.f;  // no SettingsChanged()
        (void)t.engine.physics().Raycast({0, 0, -5}, {0, 0, 1}, 10.f);
      },
      "SphereCollider on 'ball' changed its radius while enabled");
#else
  GTEST_SKIP() << "only checked builds (the sanitizer build) watch the settings";
#endif
}

TEST(PhysicsFollowsItsObjects, ShapesThatAreNotFiniteAnswerAsAWalkWould) {
  // A ball at a position that is not a number is in no bounds; a walk over every collider
  // still meets it, and so must the ray and the mover.
  TestEngine t;
  SceneObject& lost = t.engine.CreateObject("lost");
  lost.SetPosition({std::nanf(""), 0.f, 0.f});
  lost.AddComponent<SphereCollider>();
  SceneObject& wall = t.engine.CreateObject("wall");
  wall.SetPosition({5.f, 0.f, 0.f});
  wall.AddComponent<BoxCollider>()->isStatic = true;
  const auto expected = WalkRay(t.engine, {0, 0, 0}, {1, 0, 0}, 10.f, false);
  const auto got = t.engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, 10.f);
  ASSERT_EQ(got.has_value(), expected.has_value());
  if (got) {
    EXPECT_EQ(got->collider, expected->collider);
  }
  // A wall that is not finite stands in every mover's way, as it does in a walk over them all.
  SceneObject& body = t.engine.CreateObject("body");
  body.AddComponent<engine::CharacterMover>()->Move({1.f, 0.f, 0.f});
  const glm::vec3 freeWalk = body.Position();
  SceneObject& broken = t.engine.CreateObject("broken");
  broken.SetPosition({std::nanf(""), 0.f, 0.f});
  broken.AddComponent<BoxCollider>()->isStatic = true;
  SceneObject& other = t.engine.CreateObject("other");
  other.AddComponent<engine::CharacterMover>()->Move({1.f, 0.f, 0.f});
  EXPECT_FALSE(std::isfinite(other.Position().x)) << "walked to " << other.Position().x << " instead of " << freeWalk.x;
}

TEST(PhysicsFollowsItsObjects, MoverMeetsAWallAmongThousandsFarAway) {
  TestEngine t;
  for (int i = 0; i < 2000; ++i) {
    SceneObject& o = t.engine.CreateObject("far" + std::to_string(i));
    o.SetPosition({100.f + static_cast<float>(i % 50) * 3.f, 1.f, static_cast<float>(i / 50) * 3.f});
    o.AddComponent<BoxCollider>()->isStatic = true;
  }
  SceneObject& wall = t.engine.CreateObject("wall");
  wall.SetPosition({2.5f, 1.f, 0.f});
  wall.SetLocalScale({1.f, 3.f, 10.f});
  wall.AddComponent<BoxCollider>()->isStatic = true;
  SceneObject& body = t.engine.CreateObject("body");
  auto* mover = body.AddComponent<engine::CharacterMover>();
  mover->Move({5.f, 0.f, 0.f});
  EXPECT_NEAR(body.Position().x, 1.7f, 1e-3f);
  // The wall moves away: the next move is free.
  wall.SetPosition({30.f, 1.f, 0.f});
  mover->Move({5.f, 0.f, 0.f});
  EXPECT_NEAR(body.Position().x, 6.7f, 1e-3f);
}

}  // namespace
