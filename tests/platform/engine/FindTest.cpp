// Finding by tag and by type: whatever happened to the scene (objects made, tagged and
// tagged again, hidden, destroyed, components added and removed, scene loads), the answers
// must be those of a walk over every object and component: active ones only, no templates,
// in creation order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"
#include "support/TestEngine.h"

using engine::Component;
using engine::SceneObject;
using testing_support::kFrame;
using testing_support::TestEngine;

namespace {

// Compares the engine's find calls with a slow reference that walks all objects afresh. WalkTag
// and WalkType build the expected lists, and ExpectFindsMatchTheWalk puts them beside the engine's
// answers for a set of tags and types. The first tests pin single rules with hand-written results,
// and the last applies random changes and compares after each one. Comparing that often matters
// because the engine keeps lists between calls, and a list made before a change can go stale.
// These component types carry no data; only their inheritance and registration matter.
struct Part : Component {};
struct Gear : Part {};  // found as a Part too
struct Spring : Part {};
struct Label : Component {};

// Base<Part>() tells the registry that a Gear or Spring also answers a search for Part, so a new
// derived type needs the same link here.
void RegisterParts(engine::TypeRegistry& r) {
  r.Component<Part>("Part");
  r.Component<Gear>("Gear").Base<Part>();
  r.Component<Spring>("Spring").Base<Part>();
  r.Component<Label>("Label");
}

// The result is not sorted: it relies on AllObjects being in creation order. A later change of tag
// therefore does not move an object within the list.
std::vector<SceneObject*> WalkTag(const engine::Engine& e, const std::string& tag) {
  std::vector<SceneObject*> out;
  for (const auto& o : e.AllObjects())
    if (!o->IsTemplate() && o->IsAlive() && o->ActiveInHierarchy() && o->Tag() == tag) out.push_back(o.get());
  return out;
}

template <class T>
std::vector<T*> WalkType(const engine::Engine& e) {
  // Gathered as plain components first, because objects are visited in their own order and a
  // component added late to an early object would otherwise come too soon.
  std::vector<Component*> all;
  for (const auto& o : e.AllObjects())
    if (!o->IsTemplate() && o->IsAlive() && o->ActiveInHierarchy())
      for (const auto& c : o->Components())
        if (c->IsAlive()) all.push_back(c.get());
  // Creation order of components is their serial order, whatever object they are on.
  std::sort(all.begin(), all.end(), [](const Component* a, const Component* b) { return a->Serial() < b->Serial(); });
  // The cast keeps derived classes, so a walk for Part also returns each Gear and Spring.
  std::vector<T*> out;
  for (Component* c : all)
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  return out;
}

template <class T>
void ExpectTypeFinds(const engine::Engine& e, const std::string& when) {
  // Both calls are checked against one walk: the single find must be the first of the list, or
  // null when the list is empty.
  const std::vector<T*> walk = WalkType<T>(e);
  EXPECT_EQ(e.FindObjectsOfType<T>(), walk) << when;
  EXPECT_EQ(e.FindObjectOfType<T>(), walk.empty() ? nullptr : walk.front()) << when;
}

void ExpectFindsMatchTheWalk(const engine::Engine& e, const std::string& when) {
  // No object is given the tag "none", so it covers the empty result.
  for (const std::string tag : {"pick", "Player", "Hands", "Untagged", "none"}) {
    const auto walk = WalkTag(e, tag);
    EXPECT_EQ(e.FindObjectsWithTag(tag), walk) << when << ", tag " << tag;
    EXPECT_EQ(e.FindWithTag(tag), walk.empty() ? nullptr : walk.front()) << when << ", tag " << tag;
  }
  ExpectTypeFinds<Part>(e, when + ", type Part");
  ExpectTypeFinds<Gear>(e, when + ", type Gear");
  ExpectTypeFinds<Label>(e, when + ", type Label");
}

TEST(Find, TagGivenLaterToAnEarlierObjectPutsItFirst) {
  TestEngine t(RegisterParts);
  SceneObject& early = t.engine.CreateObject("early");
  SceneObject& late = t.engine.CreateObject("late");
  late.SetTag("pick");
  EXPECT_EQ(t.engine.FindWithTag("pick"), &late);
  // Tagged second but created first, so it has to go in ahead of an entry that is already listed.
  early.SetTag("pick");
  EXPECT_EQ(t.engine.FindObjectsWithTag("pick"), (std::vector<SceneObject*>{&early, &late}));
  early.SetTag("Player");
  EXPECT_EQ(t.engine.FindObjectsWithTag("pick"), (std::vector<SceneObject*>{&late}));
  EXPECT_EQ(t.engine.FindWithTag("Player"), &early);
}

TEST(Find, ComponentAddedLaterToAnEarlierObjectComesLater) {
  TestEngine t(RegisterParts);
  SceneObject& first = t.engine.CreateObject("first");
  SceneObject& second = t.engine.CreateObject("second");
  auto* a = second.AddComponent<Gear>();
  EXPECT_EQ(t.engine.FindObjectOfType<Part>(), a);  // the list for Part is made here
  // The new Spring must join a list that already exists, and it goes after a although its object
  // is older, because components are ordered by their own creation.
  auto* b = first.AddComponent<Spring>();
  EXPECT_EQ(t.engine.FindObjectsOfType<Part>(), (std::vector<Part*>{a, b}));
  EXPECT_EQ(t.engine.FindObjectsOfType<Spring>(), (std::vector<Spring*>{b}));
  // Hiding the object hides its Gear too, though the component itself was not touched, so the
  // answer moves on to b.
  second.SetActive(false);
  EXPECT_EQ(t.engine.FindObjectOfType<Part>(), b);
}

// Not registered: the registry files it under Gear, the class it comes from.
struct SpecialGear : Gear {};

TEST(Find, ComponentsOnAnObjectAnswerByTheirOwnClass) {
  // Casts are remembered per class; a class the registry does not know must not lend its
  // answer to the registered class it is filed under, nor borrow that one's.
  TestEngine t(RegisterParts);
  SceneObject& special = t.engine.CreateObject("special");
  SceneObject& plain = t.engine.CreateObject("plain");
  auto* s = special.AddComponent<SpecialGear>();
  auto* g = plain.AddComponent<Gear>();
  for (int round = 0; round < 2; ++round) {  // the second round answers from what was remembered
    EXPECT_EQ(special.GetComponent<SpecialGear>(), s);
    EXPECT_EQ(plain.GetComponent<SpecialGear>(), nullptr);
    EXPECT_EQ(plain.GetComponent<Gear>(), g);
    EXPECT_EQ(special.GetComponent<Part>(), s);
    EXPECT_EQ(plain.GetComponent<Spring>(), nullptr);
    EXPECT_EQ(plain.GetComponent<Label>(), nullptr);
    EXPECT_EQ(special.GetComponents<Gear>(), (std::vector<Gear*>{s}));
  }
  // The plain Gear must not appear here even though the registry files both under the same class.
  // The Gear search below returns both, with s first because it was added first.
  EXPECT_EQ(t.engine.FindObjectsOfType<SpecialGear>(), (std::vector<SpecialGear*>{s}));
  EXPECT_EQ(t.engine.FindObjectsOfType<Gear>(), (std::vector<Gear*>{s, g}));
}

TEST(Find, TemplatesAreNeverFound) {
  TestEngine t(RegisterParts);
  engine::StagedScene staged;
  auto shown = t.engine.NewDetachedObject("shown");
  shown->SetTag("pick");
  shown->AddComponent<Label>();
  auto prefab = t.engine.NewDetachedObject("prefab");
  prefab->SetTag("pick");
  prefab->AddComponent<Label>();
  // Taken before the move hands over ownership; the object keeps its address, so the pointer still
  // identifies it after AttachStaged.
  SceneObject* shownRaw = shown.get();
  staged.objects.push_back(std::move(shown));
  staged.templates.push_back(std::move(prefab));
  t.engine.AttachStaged(std::move(staged));
  EXPECT_EQ(t.engine.FindObjectsWithTag("pick"), (std::vector<SceneObject*>{shownRaw}));
  EXPECT_EQ(t.engine.FindObjectsOfType<Label>().size(), 1u);
  SceneObject* prefabRaw = t.engine.FindTemplate("prefab");
  ASSERT_NE(prefabRaw, nullptr);
  // Tagging a template after it is attached takes the same path as tagging a scene object, and
  // must still not make it findable.
  prefabRaw->SetTag("Player");
  EXPECT_EQ(t.engine.FindWithTag("Player"), nullptr);
  // The copy takes the tag and the Label from the template but is an ordinary object, so the Label
  // count rises from 1 to 2.
  SceneObject* copy = t.engine.Instantiate(*prefabRaw, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
  EXPECT_EQ(t.engine.FindWithTag("Player"), copy);
  EXPECT_EQ(t.engine.FindObjectsOfType<Label>().size(), 2u);
}

TEST(Find, AnythingThatHappensToTheSceneMatchesTheWalk) {
  TestEngine t(RegisterParts);
  // The seed is fixed and the raw output is used with a modulo, so a failure repeats with the same
  // frame and step.
  std::mt19937 rng(5);
  const std::string tags[] = {"pick", "Player", "Hands", "Untagged"};
  // Entries are not removed when an object is destroyed; a dead reference gives null. The list
  // therefore only grows, which keeps the names built from its size unique.
  std::vector<engine::Ref<SceneObject>> objects;
  // Tries up to 8 random entries and may still return null, early on or when many are dead, so
  // each operation has to check its object.
  auto any = [&]() -> SceneObject* {
    for (int tries = 0; tries < 8 && !objects.empty(); ++tries)
      if (SceneObject* o = objects[rng() % objects.size()].Get()) return o;
    return nullptr;
  };
  for (int frame = 0; frame < 60; ++frame) {
    for (int op = 0; op < 12; ++op) {
      SceneObject* o = any();
      // Two of the nine values create an object and one destroys, which keeps the scene from
      // running empty.
      switch (rng() % 9) {
        case 0:
        case 1: {
          // About a third of new objects go under an existing one, so hiding or destroying a
          // parent also affects its children.
          SceneObject* parent = rng() % 3 == 0 ? o : nullptr;
          SceneObject& made = t.engine.CreateObject("o" + std::to_string(objects.size()), parent);
          made.SetTag(tags[rng() % 4]);
          objects.emplace_back(&made);
          break;
        }
        case 2:
          if (o) o->SetTag(tags[rng() % 4]);
          break;
        case 3:
          if (o) o->SetActive(!o->ActiveSelf());
          break;
        case 4:
          if (o) t.engine.Destroy(o);
          break;
        case 5:
          if (o) {
            if (rng() % 2)
              o->AddComponent<Gear>();
            else
              o->AddComponent<Spring>();
          }
          break;
        case 6:
          if (o) o->AddComponent<Label>();
          break;
        case 7:
          if (o && !o->Components().empty()) t.engine.Destroy(o->Components()[rng() % o->Components().size()].get());
          break;
        case 8:
          // Disabling a Label must not remove it from the results: the walk asks whether the
          // component is alive and its object active, not whether it is enabled.
          if (o) o->GetComponent<Label>() ? o->GetComponent<Label>()->SetEnabled(false) : (void)0;
          break;
      }
      // Checked before the frame is stepped, so objects and components destroyed during this frame
      // must already be gone from the answers.
      ExpectFindsMatchTheWalk(t.engine, "frame " + std::to_string(frame) + ", step " + std::to_string(op));
    }
    t.engine.Step(kFrame);
    ExpectFindsMatchTheWalk(t.engine, "after frame " + std::to_string(frame));
    // Stops at the first bad frame, since a list that has gone wrong would fail most later checks
    // and bury the step that broke it.
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
