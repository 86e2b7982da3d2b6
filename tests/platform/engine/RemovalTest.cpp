// Removal is closed under what its own callbacks do: whatever an OnDisable or OnDestroy
// creates under, enables on or attaches to a dying object dies with it, nothing revives a
// dying component, and no list of the engine keeps a removed one. Run under the sanitizers,
// a breach shows as a use after free; in a plain build, as the rules below.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "support/LifecycleRecorder.h"
#include "support/TestEngine.h"

using testing_support::AddRecorder;
using testing_support::kFrame;
using testing_support::TestEngine;

namespace {

using Probe = testing_support::LifecycleRecorder;

// What the dying component does from one of its removal callbacks.
struct Scene;
using Act = void (*)(Scene&);

// A recorder that also acts on the scene from inside its own removal. The base call writes the
// journal entry before the act runs, so whatever the act causes is journalled after the removal
// call that caused it.
struct Dier : Probe {
  Scene* scene = nullptr;
  Act onDisable = nullptr;
  Act onDestroy = nullptr;
  void OnDisable() override {
    Probe::OnDisable();
    if (onDisable) onDisable(*scene);
  }
  void OnDestroy() override {
    Probe::OnDestroy();
    if (onDestroy) onDestroy(*scene);
  }
};

// Runs in the new scene, so a Start or Update phase after an unload walks the engine's lists.
struct Bystander : engine::Component {
  int updates = 0;
  void Update() override { ++updates; }
};

// The objects of one case, shared by the fixture, the dying component and the acts. Acts are plain
// function pointers and cannot capture anything, so they get all they need through this struct.
struct Scene {
  engine::Engine* engine = nullptr;
  Dier* dier = nullptr;
  engine::SceneObject* host = nullptr;
  engine::SceneObject* sleeper = nullptr;  // inactive, started, dies in the same removal
  engine::SceneObject* stray = nullptr;    // live survivor, not part of the removal
  // Holds Refs instead of raw pointers because the tests look at these entries after the objects
  // should have died; a Ref then tests false.
  std::vector<engine::Ref<engine::Object>> touched;
};

// --- What a removal callback does ---

void CreateChild(Scene& s) {
  // The host is already being removed when this runs, so both the new object and its recorder have
  // to join that removal.
  auto& child = s.engine->CreateObject("child", s.host);
  s.touched.emplace_back(&child);
  s.touched.emplace_back(AddRecorder(child, "child"));
}

void CreateChildAndDestroyIt(Scene& s) {
  auto& child = s.engine->CreateObject("child", s.host);
  s.touched.emplace_back(&child);
  s.touched.emplace_back(AddRecorder(child, "child"));
  // The child is now due to die twice over, by this request and with its host. It must still get
  // OnDestroy only once.
  s.engine->Destroy(&child);
}

void AddComponent(Scene& s) { s.touched.emplace_back(AddRecorder(*s.host, "added")); }

void AddComponentAndDestroyIt(Scene& s) {
  Probe* p = AddRecorder(*s.host, "added");
  s.touched.emplace_back(p);
  s.engine->Destroy(p);
}

// The stray was marked to survive scene loads, so becoming a child of the dying host is the one
// thing that can remove it.
void AdoptStray(Scene& s) { s.stray->SetParent(s.host); }

// The sleeper has already started, so showing it would normally bring OnEnable and further
// updates. It is dying as well and must get neither.
void ShowSleeper(Scene& s) { s.sleeper->SetActive(true); }

void EnableSelfAgain(Scene& s) {
  // Switching off first makes the second call a real change from off to on, even if the component
  // still counts as enabled at this point.
  s.dier->SetEnabled(false);
  s.dier->SetEnabled(true);
}

void ShowHostAgain(Scene& s) {
  // Off and on again for the same reason as with the component. Here the host survives and only
  // its component is dying, so showing the host must pass that component by.
  s.host->SetActive(false);
  s.host->SetActive(true);
}

enum class Removal { DestroyObject, DestroyComponent, UnloadScene };

// One row sets exactly one of the two acts. The flags must match it: ShowSleeper uses the sleeper
// and AdoptStray the stray without a null check, so a row with either act needs that object built.
struct RemovalCase {
  const char* name;
  Removal removal;
  Act onDisable;
  Act onDestroy;
  bool sleeper;
  bool stray;
};

void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const RemovalCase kCases[] = {
    {"ObjectDestroyed_ChildCreatedInOnDisable",               Removal::DestroyObject,    CreateChild, nullptr,                  false, false},
    {"ObjectDestroyed_ChildCreatedInOnDestroy",               Removal::DestroyObject,    nullptr,     CreateChild,              false, false},
    {"ObjectDestroyed_ChildCreatedAndDestroyedInOnDestroy",   Removal::DestroyObject,    nullptr,     CreateChildAndDestroyIt,  false, false},
    {"ObjectDestroyed_ComponentAddedInOnDisable",             Removal::DestroyObject,    AddComponent, nullptr,                 false, false},
    {"ObjectDestroyed_ComponentAddedInOnDestroy",             Removal::DestroyObject,    nullptr,     AddComponent,             false, false},
    {"ObjectDestroyed_ComponentAddedAndDestroyedInOnDestroy", Removal::DestroyObject,    nullptr,     AddComponentAndDestroyIt, false, false},
    {"ObjectDestroyed_LiveObjectAdoptedInOnDestroy",          Removal::DestroyObject,    nullptr,     AdoptStray,               false, true},
    {"ObjectDestroyed_OtherDyingObjectShownInOnDisable",      Removal::DestroyObject,    ShowSleeper, nullptr,                  true,  false},
    {"SceneUnloaded_ChildCreatedInOnDestroy",                 Removal::UnloadScene,      nullptr,     CreateChild,              false, false},
    {"SceneUnloaded_ComponentAddedInOnDestroy",               Removal::UnloadScene,      nullptr,     AddComponent,             false, false},
    {"SceneUnloaded_SurvivorAdoptedInOnDisable",              Removal::UnloadScene,      AdoptStray,  nullptr,                  false, true},
    {"SceneUnloaded_OtherDyingObjectShownInOnDisable",        Removal::UnloadScene,      ShowSleeper, nullptr,                  true,  false},
    {"ComponentDestroyed_EnabledAgainInOnDisable",            Removal::DestroyComponent, EnableSelfAgain, nullptr,              false, false},
    {"ComponentDestroyed_ObjectShownAgainInOnDestroy",        Removal::DestroyComponent, nullptr,     ShowHostAgain,            false, false},
};
// clang-format on

// Lifecycle calls of a live component; none may follow the first removal callback.
bool IsLiveCall(const std::string& entry) {
  // Entries read "<label>.<call>". Awake is left out on purpose: a component added during a
  // removal may still awake, and the last test then demands its OnDestroy.
  return entry.ends_with(".OnEnable") || entry.ends_with(".Start") || entry.ends_with(".Update");
}

bool IsRemovalCall(const std::string& entry) { return entry.ends_with(".OnDisable") || entry.ends_with(".OnDestroy"); }

class RemovalIsClosed : public ::testing::TestWithParam<RemovalCase> {
 public:
  // The journal pointer is shared by all recorders, so it must be set before a case creates any.
  void SetUp() override { Probe::journal = &journal; }
  // This runs before the fixture's members are destroyed, so callbacks from the engine's own
  // teardown no longer reach this test's journal.
  void TearDown() override { Probe::journal = nullptr; }

  // Builds the case's objects, lets them start, starts the removal and runs a few frames.
  void Run() {
    const RemovalCase& c = GetParam();
    scene.engine = &t.engine;
    t.engine.scenes().RegisterBuilder("Next",
                                      [](engine::Engine& e) { e.CreateObject("bystander").AddComponent<Bystander>(); });
    if (c.sleeper) {
      scene.sleeper = &t.engine.CreateObject("sleeper");
      scene.touched.emplace_back(scene.sleeper);
      scene.touched.emplace_back(AddRecorder(*scene.sleeper, "sleeper"));
    }
    if (c.stray) {
      scene.stray = &t.engine.CreateObject("stray");
      // Keeps the stray out of a scene unload, so that its death can be put down to the adoption.
      t.engine.DontDestroyOnLoad(scene.stray);
      scene.touched.emplace_back(scene.stray);
      scene.touched.emplace_back(AddRecorder(*scene.stray, "stray"));
    }
    scene.host = &t.engine.CreateObject("host");
    // Built by hand so that its label, scene and acts are in place before it joins the host and
    // the engine can call it.
    auto d = std::make_unique<Dier>();
    d->label = "d";
    d->scene = &scene;
    d->onDisable = c.onDisable;
    d->onDestroy = c.onDestroy;
    scene.dier = static_cast<Dier*>(scene.host->AddComponentInstance(std::move(d)));
    scene.touched.emplace_back(scene.dier);
    // When only the component is destroyed the host lives on, so it must not be among the objects
    // expected to die.
    if (c.removal != Removal::DestroyComponent) scene.touched.emplace_back(scene.host);
    // One frame lets everything awake and start. The sleeper is hidden only afterwards, because it
    // has to be a component that already ran.
    t.engine.Step(kFrame);
    if (scene.sleeper) scene.sleeper->SetActive(false);

    switch (c.removal) {
      case Removal::DestroyObject:
        if (scene.sleeper) t.engine.Destroy(scene.sleeper);
        t.engine.Destroy(scene.host);
        break;
      case Removal::DestroyComponent:
        t.engine.Destroy(scene.dier);
        break;
      case Removal::UnloadScene:
        t.engine.scenes().LoadScene("Next");
        break;
    }
    // Destroy and LoadScene only ask for the removal; its callbacks come in the steps below.
    // Clearing here also drops the OnDisable from hiding the sleeper, which would otherwise pass
    // for the first removal call.
    journal.clear();
    // More than one frame, so that a component left in one of the engine's lists gets a chance to
    // start or update after the removal.
    t.Steps(3);
  }

  // Declared before the engine so that it is destroyed after it.
  std::vector<std::string> journal;
  TestEngine t{[](engine::TypeRegistry& r) {
    r.Component<Probe>("Probe");
    r.Component<Dier>("Dier");
    r.Component<Bystander>("Bystander");
  }};
  Scene scene;
};

TEST_P(RemovalIsClosed, NothingTouchedByARemovalRunsAgain) {
  Run();
  // Calls before the first removal callback are legal, since objects may still update earlier in
  // the same frame. Everything from that entry on is checked.
  auto first = std::find_if(journal.begin(), journal.end(), IsRemovalCall);
  ASSERT_NE(first, journal.end()) << "the removal ran no callback";
  for (auto it = first; it != journal.end(); ++it)
    EXPECT_FALSE(IsLiveCall(*it)) << "rule: a dying component, or one created under, enabled on or attached to a "
                                     "dying object, gets no OnEnable, Start or Update; got "
                                  << *it;
}

TEST_P(RemovalIsClosed, WhatARemovalTouchesIsRemovedWithIt) {
  Run();
  // Indexes follow the order of Run and then the act. With ChildCreatedInOnDisable, #0 is the
  // dying component, #1 the host, #2 the child and #3 the child's recorder.
  for (std::size_t i = 0; i < scene.touched.size(); ++i)
    EXPECT_FALSE(scene.touched[i]) << "rule: what is created under or attached to a dying object dies with it; "
                                      "touched object #"
                                   << i << " is still alive";
}

TEST_P(RemovalIsClosed, FindingReturnsNoRemovedComponent) {
  Run();
  // By now the expected number of recorders is zero in every case, unloads included, because the
  // new scene's Bystander is not a Probe.
  EXPECT_TRUE(t.engine.FindObjectsOfType<Probe>().empty()) << "rule: no list of the engine keeps a removed component";
  EXPECT_EQ(t.engine.FindObjectOfType<Probe>(), nullptr) << "rule: no list of the engine keeps a removed component";
}

TEST_P(RemovalIsClosed, EveryComponentThatAwokeGetsOnDestroyOnce) {
  Run();
  // Awake of components made before the removal was recorded earlier; count from both sides.
  std::vector<std::string> awoken{"d"};
  if (GetParam().sleeper) awoken.push_back("sleeper");
  if (GetParam().stray) awoken.push_back("stray");
  // ".Awake" has 6 characters, so "child.Awake" yields "child", and the loop below wants exactly
  // one "child.OnDestroy". Labels differ within a case, so the counts cannot mix.
  for (const auto& e : journal)
    if (e.ends_with(".Awake")) awoken.push_back(e.substr(0, e.size() - 6));
  for (const auto& label : awoken)
    EXPECT_EQ(std::count(journal.begin(), journal.end(), label + ".OnDestroy"), 1)
        << "rule: every component removed after Awake gets OnDestroy once; " << label;
}

INSTANTIATE_TEST_SUITE_P(Removals, RemovalIsClosed, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
