// World transforms are kept between changes: every way of changing a local value or a parent
// must show in the world values of the object and of everything below it, and never in
// anything else. Each test reads the world values first (so they are kept), changes one
// thing, and compares with a walk up the parents done by hand.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <ostream>
#include <string>

#include "platform/engine/Engine.h"
#include "support/TestEngine.h"

using engine::SceneObject;
using testing_support::TestEngine;

namespace {

// The world matrix from the local values alone, parents first.
glm::mat4 ByHand(const SceneObject& o) {
  const glm::mat4 local = glm::translate(glm::mat4(1.f), o.LocalPosition()) * glm::mat4_cast(o.LocalRotation()) *
                          glm::scale(glm::mat4(1.f), o.LocalScale());
  return o.Parent() ? ByHand(*o.Parent()) * local : local;
}

glm::quat RotationByHand(const SceneObject& o) {
  return o.Parent() ? glm::normalize(RotationByHand(*o.Parent()) * o.LocalRotation()) : o.LocalRotation();
}

glm::vec3 ScaleByHand(const SceneObject& o) {
  return o.Parent() ? ScaleByHand(*o.Parent()) * o.LocalScale() : o.LocalScale();
}

// Exactly equal: kept values are the same arithmetic as a fresh walk, not merely close.
void ExpectWorldIsCurrent(const SceneObject& o, const std::string& rule) {
  const glm::mat4 m = ByHand(o);
  EXPECT_EQ(o.LocalToWorld(), m) << o.Name() << ": " << rule;
  const glm::vec3 p =
      o.Parent() ? glm::vec3(ByHand(*o.Parent()) * glm::vec4(o.LocalPosition(), 1.f)) : o.LocalPosition();
  EXPECT_EQ(o.Position(), p) << o.Name() << ": " << rule;
  EXPECT_EQ(o.Rotation(), RotationByHand(o)) << o.Name() << ": " << rule;
  EXPECT_EQ(o.LossyScale(), ScaleByHand(o)) << o.Name() << ": " << rule;
  const glm::vec3 probe(0.3f, -1.2f, 2.f);
  EXPECT_EQ(o.InverseTransformPoint(probe), glm::vec3(glm::inverse(m) * glm::vec4(probe, 1.f)))
      << o.Name() << ": " << rule;
}

// A chain root > middle > leaf, and a sibling of the middle, all read once.
struct Chain {
  explicit Chain(engine::Engine& e)
      : root(e.CreateObject("root")),
        middle(e.CreateObject("middle", &root)),
        leaf(e.CreateObject("leaf", &middle)),
        sibling(e.CreateObject("sibling", &root)),
        other(e.CreateObject("other")) {
    root.SetLocalPosition({1.f, 2.f, 3.f});
    root.SetLocalRotation(glm::angleAxis(0.4f, glm::normalize(glm::vec3(0.f, 1.f, 0.2f))));
    root.SetLocalScale({2.f, 1.f, 0.5f});
    middle.SetLocalPosition({0.f, 1.f, -2.f});
    middle.SetLocalRotation(glm::angleAxis(-0.9f, glm::vec3(1.f, 0.f, 0.f)));
    leaf.SetLocalPosition({0.5f, 0.f, 0.25f});
    sibling.SetLocalPosition({-3.f, 0.f, 0.f});
    other.SetLocalPosition({7.f, 0.f, 0.f});
    ReadAll();
  }
  void ReadAll() const {
    for (const SceneObject* o : {&root, &middle, &leaf, &sibling, &other}) {
      (void)o->LocalToWorld();
      (void)o->Position();
      (void)o->Rotation();
      (void)o->LossyScale();
      (void)o->InverseTransformPoint(glm::vec3(0.f));
    }
  }
  void ExpectAllCurrent(const std::string& rule) const {
    for (const SceneObject* o : {&root, &middle, &leaf, &sibling, &other}) ExpectWorldIsCurrent(*o, rule);
  }
  SceneObject& root;
  SceneObject& middle;
  SceneObject& leaf;
  SceneObject& sibling;
  SceneObject& other;
};

struct ChangeCase {
  const char* name;
  void (*change)(Chain&);
};

const ChangeCase kChanges[] = {
    {"RootLocalPosition",
     [](Chain& c) {
       c.root.SetLocalPosition({-4.f, 0.5f, 9.f});
     }},
    {"RootLocalRotation", [](Chain& c) { c.root.SetLocalRotation(glm::angleAxis(1.3f, glm::vec3(0.f, 0.f, 1.f))); }},
    {"RootLocalScale",
     [](Chain& c) {
       c.root.SetLocalScale({1.f, 3.f, 1.f});
     }},
    {"RootWorldPosition",
     [](Chain& c) {
       c.root.SetPosition({0.f, 0.f, 1.f});
     }},
    {"RootWorldRotation", [](Chain& c) { c.root.SetRotation(glm::angleAxis(2.f, glm::vec3(0.f, 1.f, 0.f))); }},
    {"RootRotateLocal",
     [](Chain& c) {
       c.root.RotateLocal({0.f, 1.f, 0.f}, 30.f);
     }},
    {"MiddleWorldPosition",
     [](Chain& c) {
       c.middle.SetPosition({5.f, 5.f, 5.f});
     }},
    {"MiddleWorldRotation", [](Chain& c) { c.middle.SetRotation(glm::angleAxis(0.7f, glm::vec3(0.f, 1.f, 0.f))); }},
    {"MiddleToOtherKeepingPose", [](Chain& c) { c.middle.SetParent(&c.other, true); }},
    {"MiddleToOtherKeepingLocals", [](Chain& c) { c.middle.SetParent(&c.other, false); }},
    {"MiddleToTheTop", [](Chain& c) { c.middle.SetParent(nullptr, false); }},
    {"LeafUnderSibling", [](Chain& c) { c.leaf.SetParent(&c.sibling, false); }},
    {"TwoChangesWithoutAReadBetween",
     [](Chain& c) {
       c.root.SetLocalPosition({3.f, 3.f, 3.f});
       c.middle.SetLocalRotation(glm::angleAxis(0.2f, glm::vec3(0.f, 1.f, 0.f)));
     }},
    {"ChildReadThenParentMoved",
     [](Chain& c) {
       c.root.SetLocalPosition({0.f, 9.f, 0.f});
       (void)c.leaf.Position();  // kept again below a parent that changes next
       c.root.SetLocalPosition({0.f, -9.f, 0.f});
     }},
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class TransformKept : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(TransformKept, EveryWorldValueFollowsTheChange) {
  TestEngine t;
  Chain chain(t.engine);
  chain.ExpectAllCurrent("before any change");
  chain.ReadAll();
  GetParam().change(chain);
  chain.ExpectAllCurrent(std::string("after ") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Changes, TransformKept, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TransformKeptByInstantiate, CopyUnderAParentIsPlacedByTheParent) {
  TestEngine t;
  SceneObject& holder = t.engine.CreateObject("holder");
  holder.SetLocalPosition({10.f, 0.f, 0.f});
  (void)holder.Position();
  SceneObject& original = t.engine.CreateObject("original");
  t.engine.CreateObject("part", &original).SetLocalPosition({0.f, 1.f, 0.f});
  SceneObject* copy = t.engine.Instantiate(original, {1.f, 0.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f), &holder);
  ASSERT_NE(copy, nullptr);
  ExpectWorldIsCurrent(*copy, "copy placed under a parent");
  ExpectWorldIsCurrent(*copy->Child(0), "child of the copy");
  holder.SetLocalPosition({-10.f, 0.f, 0.f});
  ExpectWorldIsCurrent(*copy->Child(0), "child of the copy after the holder moved");
}

}  // namespace
