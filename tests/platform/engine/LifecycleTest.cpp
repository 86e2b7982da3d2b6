// The engine's lifecycle rules: order of callbacks on creation, activation, scene load and
// destruction; Start once before the first Update; destroyed objects answer until removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "support/LifecycleRecorder.h"
#include "support/TestEngine.h"

using testing_support::kFrame;
using testing_support::TestEngine;

namespace {

using Recorder = testing_support::LifecycleRecorder;

// The label is registered as a field because Instantiate carries registered fields into a copy;
// the deep copy test relies on this when it reads "tail" back from the clone.
void RegisterRecorder(engine::TypeRegistry& r) { r.Component<Recorder>("Recorder").Field("label", &Recorder::label); }

// Recorder::journal is a static pointer, so the fixture lends it its own vector for the length of
// one test. The engine member is built before SetUp sets the pointer and destroyed after TearDown
// clears it, so callbacks fired by the engine's own teardown find null instead of a vector that is
// about to go away.
class Lifecycle : public ::testing::Test {
 public:
  void SetUp() override { Recorder::journal = &journal; }
  void TearDown() override { Recorder::journal = nullptr; }
  Recorder* Add(engine::SceneObject& o, const std::string& label) { return testing_support::AddRecorder(o, label); }
  // Returns the lines recorded so far and leaves the journal empty, so each expectation covers
  // just what happened since the previous Take. Calling it without using the result discards setup
  // noise.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
  std::vector<std::string> journal;
  TestEngine t{RegisterRecorder};
};

using V = std::vector<std::string>;

TEST_F(Lifecycle, CreationCallsAwakeAndOnEnableAtOnceThenStartBeforeFirstUpdate) {
  auto& o = t.engine.CreateObject("A");
  Add(o, "a");
  // Both lines are there before any Step: attaching the component runs them synchronously, while
  // Start waits for the next frame.
  EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
  t.engine.Step(kFrame);
  EXPECT_EQ(Take(), (V{"a.Start", "a.Update"}));
  t.engine.Step(kFrame);
  EXPECT_EQ(Take(), (V{"a.Update"}));  // Start only once
}

TEST_F(Lifecycle, ComponentCreatedDuringUpdateStartsNextFrame) {
  struct Spawner : engine::Component {
    Lifecycle* fixture = nullptr;
    bool done = false;
    void Update() override {
      // Without this guard the second Step would spawn another object, and its Awake and OnEnable
      // would appear in the list expected at the end.
      if (done) return;
      done = true;
      fixture->Add(engine().CreateObject("late"), "late");
    }
  };
  auto* s = t.engine.CreateObject("S").AddComponent<Spawner>();
  // Update dereferences this pointer, so it has to be set before the first Step.
  s->fixture = this;
  t.engine.Step(kFrame);
  // The new object wakes inside the Update that made it, but this frame gives it neither Start nor
  // Update; both come with the next Step.
  EXPECT_EQ(Take(), (V{"late.Awake", "late.OnEnable"}));
  t.engine.Step(kFrame);
  EXPECT_EQ(Take(), (V{"late.Start", "late.Update"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesButEnablesAndStartsOnlyWhenActivated) {
  auto& parent = t.engine.CreateObject("P");
  // Only the parent is switched off. The child keeps its own active flag and is inactive through
  // its parent, which is why activating the parent alone later enables both.
  parent.SetActive(false);
  auto& child = t.engine.CreateObject("C", &parent);
  Add(parent, "p");
  Add(child, "c");
  EXPECT_EQ(Take(), (V{"p.Awake", "c.Awake"}));
  t.engine.Step(kFrame);
  EXPECT_TRUE(Take().empty());

  parent.SetActive(true);  // parent first, then child, in hierarchy order
  EXPECT_EQ(Take(), (V{"p.OnEnable", "c.OnEnable"}));
  t.engine.Step(kFrame);
  // Starts run as a phase of their own: every pending Start comes before the first Update, not
  // Start and Update in turn for each component.
  EXPECT_EQ(Take(), (V{"p.Start", "c.Start", "p.Update", "c.Update"}));

  parent.SetActive(false);
  EXPECT_EQ(Take(), (V{"p.OnDisable", "c.OnDisable"}));
  // No Take between here and the Step, so the next list holds the OnEnable calls and the Updates
  // together, and a repeated Start would show up between them.
  parent.SetActive(true);
  t.engine.Step(kFrame);
  EXPECT_EQ(Take(), (V{"p.OnEnable", "c.OnEnable", "p.Update", "c.Update"}));  // no second Start
}

TEST_F(Lifecycle, DisabledComponentNeitherStartsNorUpdates) {
  auto& o = t.engine.CreateObject("A");
  auto* r = Add(o, "a");
  r->SetEnabled(false);
  // Drops what creation and disabling recorded; the point is what the two Steps after it add.
  Take();
  t.Steps(2);
  EXPECT_TRUE(Take().empty());
  r->SetEnabled(true);
  t.engine.Step(kFrame);
  // The Start left pending at creation is not lost while the component is disabled. It runs in the
  // first frame in which the component is enabled, ahead of that frame's Update.
  EXPECT_EQ(Take(), (V{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(Lifecycle, DestroyedObjectAnswersDuringTheFrameAndReadsAbsentAfter) {
  struct Killer : engine::Component {
    engine::Ref<engine::SceneObject> victim;
    bool sawAliveAfterDestroy = false;
    void Update() override {
      // Once the victim has been removed the reference reads as empty, so further Updates do
      // nothing.
      if (!victim) return;
      engine().Destroy(victim.Get());
      // Destroy only schedules the removal: within the same Update the reference is still true and
      // the object's name can still be read. Code that runs later in the frame may depend on that.
      sawAliveAfterDestroy = static_cast<bool>(victim) && victim->Name() == "V";
    }
  };
  auto& v = t.engine.CreateObject("V");
  auto& child = t.engine.CreateObject("VC", &v);
  Add(v, "v");
  Add(child, "vc");
  // A Ref rather than a raw pointer, because it can still be asked after the child is gone; a raw
  // pointer would dangle.
  engine::Ref<engine::SceneObject> childRef(&child);
  // Created after V, so its Update comes after those of v and vc. That is why both still record an
  // Update in the frame that destroys them.
  auto* k = t.engine.CreateObject("K").AddComponent<Killer>();
  k->victim = &v;
  Take();
  t.engine.Step(kFrame);
  EXPECT_TRUE(k->sawAliveAfterDestroy);
  EXPECT_FALSE(k->victim);
  EXPECT_FALSE(childRef);  // children go with their parent
  // Teardown goes through the hierarchy twice, parent first each time: everything is disabled
  // before anything gets OnDestroy.
  EXPECT_EQ(Take(), (V{"v.Start", "vc.Start", "v.Update", "vc.Update", "v.OnDisable", "vc.OnDisable", "v.OnDestroy",
                       "vc.OnDestroy"}));
  EXPECT_EQ(t.engine.Find("V"), nullptr);
}

TEST_F(Lifecycle, SceneLoadRequestedMidFrameHappensNextFrameAndKeepsSurvivors) {
  t.engine.scenes().RegisterBuilder("One", [this](engine::Engine& e) {
    Add(e.CreateObject("OneA"), "oneA");
    Add(e.CreateObject("OneB"), "oneB");
  });
  t.engine.scenes().RegisterBuilder("Two", [this](engine::Engine& e) { Add(e.CreateObject("TwoA"), "twoA"); });
  t.engine.scenes().LoadScene("One");
  EXPECT_TRUE(Take().empty());  // never inside the request
  // The queued load is carried out early in the Step, so objects of the new scene get Awake,
  // OnEnable, Start and Update all within this one frame.
  t.engine.Step(kFrame);
  EXPECT_EQ(Take(), (V{"oneA.Awake", "oneA.OnEnable", "oneB.Awake", "oneB.OnEnable", "oneA.Start", "oneB.Start",
                       "oneA.Update", "oneB.Update"}));

  auto& keeper = t.engine.CreateObject("Keeper");
  Add(keeper, "keep");
  // Marks the keeper as a survivor. It has to outlive scene One, because it will carry the
  // component that asks for scene Two.
  t.engine.DontDestroyOnLoad(&keeper);
  engine::Ref<engine::SceneObject> oneA(t.engine.Find("OneA"));
  t.engine.Step(kFrame);
  Take();

  struct Loader : engine::Component {
    void Update() override {
      // The keeper survives the load, so without this guard its Update would request scene Two
      // again in every later frame.
      if (asked) return;
      asked = true;
      engine().scenes().LoadScene("Two");
      // Read straight after the request to show that LoadScene has not switched scenes while an
      // Update is still running.
      loadedInside = engine().scenes().ActiveSceneName() == "Two";
    }
    bool asked = false;
    bool loadedInside = false;
  };
  auto* loader = keeper.AddComponent<Loader>();
  t.engine.Step(kFrame);
  EXPECT_FALSE(loader->loadedInside);
  // Even at the end of the requesting frame the old scene is intact; the switch belongs to the
  // next Step.
  EXPECT_TRUE(oneA);
  Take();
  t.engine.Step(kFrame);
  EXPECT_EQ(t.engine.scenes().ActiveSceneName(), "Two");
  EXPECT_FALSE(oneA);
  ASSERT_NE(t.engine.Find("Keeper"), nullptr);
  auto j = Take();
  // Guards the iterator range below, which would run past the end of a shorter journal.
  ASSERT_GE(j.size(), 6u);
  // Just the first six lines are compared: the old scene is disabled, then destroyed, and only
  // then is the new one built. What follows is the ordinary Start and Update traffic, the keeper's
  // included. No "keep" line among the six shows that the survivor was not disabled by the switch.
  EXPECT_EQ((V(j.begin(), j.begin() + 6)),
            (V{"oneA.OnDisable", "oneB.OnDisable", "oneA.OnDestroy", "oneB.OnDestroy", "twoA.Awake", "twoA.OnEnable"}));
}

TEST_F(Lifecycle, FindByPathTagAndType) {
  auto& root = t.engine.CreateObject("Lamp");
  auto& fixture = t.engine.CreateObject("LightFixture", &root);
  auto& bulb = t.engine.CreateObject("demoSwitchLightBulb", &fixture);
  bulb.SetTag("pick");
  auto& other = t.engine.CreateObject("Other");
  other.SetTag("pick");
  Add(other, "o");
  // A path given to an object starts below that object, so "Lamp" is left out here; the
  // engine-wide Find two checks further down starts with the root's own name.
  EXPECT_EQ(root.Find("LightFixture/demoSwitchLightBulb"), &bulb);
  EXPECT_EQ(root.Find("LightFixture/nothing"), nullptr);
  EXPECT_EQ(t.engine.Find("Lamp/LightFixture/demoSwitchLightBulb"), &bulb);
  // Two objects carry this tag, and the single lookup gives the one created first. Deactivating it
  // below makes the same call fall through to the other.
  EXPECT_EQ(t.engine.FindWithTag("pick"), &bulb);
  EXPECT_EQ(t.engine.FindObjectsWithTag("pick").size(), 2u);
  bulb.SetActive(false);
  EXPECT_EQ(t.engine.FindWithTag("pick"), &other);  // inactive objects are not found by tag
  EXPECT_EQ(root.Find("LightFixture/demoSwitchLightBulb"), &bulb);  // but by path below an object
  EXPECT_NE(t.engine.FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(Lifecycle, InstantiateDeepCopiesAndRemapsInternalLinks) {
  // One link of each kind: to an object inside the template, to one outside it, to a component
  // inside it, and a list that mixes inside and outside.
  struct Linker : engine::Component {
    engine::Ref<engine::SceneObject> inside;
    engine::Ref<engine::SceneObject> outside;
    engine::Ref<Recorder> rec;
    std::vector<engine::Ref<engine::SceneObject>> many;
    int internalState = 0;  // not a registered field: starts fresh in the copy
  };
  // The fixture's engine knows only Recorder, so this test builds a second one with Linker's
  // fields registered. It is local to the test body and thus destroyed while the journal pointer
  // still targets the living fixture.
  TestEngine t2([](engine::TypeRegistry& r) {
    RegisterRecorder(r);
    r.Component<Linker>("Linker")
        .Field("inside", &Linker::inside)
        .Field("outside", &Linker::outside)
        .Field("rec", &Linker::rec)
        .Field("many", &Linker::many);
  });
  auto& world = t2.engine.CreateObject("World");
  auto& tmpl = t2.engine.CreateObject("Rat");
  tmpl.SetTag("enemy");
  auto& part = t2.engine.CreateObject("Tail", &tmpl);
  auto* rec = part.AddComponent<Recorder>();
  rec->label = "tail";
  auto* l = tmpl.AddComponent<Linker>();
  l->inside = &part;
  l->outside = &world;
  l->rec = rec;
  l->many = {&part, &world};
  // A value other than the default, so that the 0 found in the copy proves it was not carried
  // over.
  l->internalState = 7;

  // glm's quaternion constructor takes w first, so this is the identity rotation.
  auto* copy = t2.engine.Instantiate(tmpl, {1, 2, 3}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Rat (Clone)");
  EXPECT_EQ(copy->Tag(), "enemy");
  EXPECT_EQ(copy->Position(), glm::vec3(1, 2, 3));
  auto* cl = copy->GetComponent<Linker>();
  ASSERT_NE(cl, nullptr);
  engine::SceneObject* copiedTail = copy->Find("Tail");
  ASSERT_NE(copiedTail, nullptr);
  EXPECT_NE(copiedTail, &part);
  // A link into the template must lead to the matching part of the copy. Were it left as it was,
  // the clone would act on the original's tail.
  EXPECT_EQ(cl->inside.Get(), copiedTail);
  // The world is not part of what was copied, so the link to it stays as it is.
  EXPECT_EQ(cl->outside.Get(), &world);
  // Component links are remapped like object links: this one ends at the Recorder on the copied
  // tail.
  EXPECT_EQ(cl->rec.Get(), copiedTail->GetComponent<Recorder>());
  EXPECT_EQ(cl->rec->label, "tail");
  ASSERT_EQ(cl->many.size(), 2u);
  EXPECT_EQ(cl->many[0].Get(), copiedTail);
  EXPECT_EQ(cl->many[1].Get(), &world);
  EXPECT_EQ(cl->internalState, 0);
}

TEST_F(Lifecycle, SendMessageCallsNamedOperationOnEveryComponentThatHasOne) {
  struct Hearer : engine::Component {
    int heard = 0;
    void UpdateUI() { ++heard; }
  };
  TestEngine t2([](engine::TypeRegistry& r) { r.Component<Hearer>("Hearer").Op("UpdateUI", &Hearer::UpdateUI); });
  auto& o = t2.engine.CreateObject("Wallet");
  auto* a = o.AddComponent<Hearer>();
  // Two components of the same class on one object, so a SendMessage that stopped at the first
  // receiver would leave this one at 0.
  auto* b = o.AddComponent<Hearer>();
  o.SendMessage("UpdateUI");
  o.SendMessage("NoSuchOperation");  // no receiver is not an error
  EXPECT_EQ(a->heard, 1);
  EXPECT_EQ(b->heard, 1);
  // The unknown name must not even leave a log entry.
  EXPECT_TRUE(t2.log->Entries().empty());
}

}  // namespace

namespace {

// Disables `target` from inside its own Update, and re-enables it on request.
struct Switcher : engine::Component {
  engine::Component* target = nullptr;
  bool disable = false;
  bool enable = false;
  void Update() override {
    if (Recorder::journal) Recorder::journal->push_back("s.Update");
    if (target && disable) target->SetEnabled(false);
    if (target && enable) target->SetEnabled(true);
    // Requests are good for one Update. They are cleared even when there is no target, so a flag
    // cannot act again in a later frame.
    disable = enable = false;
  }
};

}  // namespace

TEST_F(Lifecycle, UpdateOrderIsCreationOrderThroughDisableAndReEnable) {
  auto& o = t.engine.CreateObject("A");
  auto* a = Add(o, "a");
  // Attached between a and b on purpose: its Update runs after a's and before b's, so it can
  // switch b while b's turn is still to come. The call returns a more general pointer, hence the
  // cast.
  auto* s = static_cast<Switcher*>(o.AddComponentInstance(std::make_unique<Switcher>()));
  auto* b = Add(o, "b");
  s->target = b;
  t.engine.Step(kFrame);
  Take();

  // Disabled by an earlier component in the same Update phase: no Update this frame.
  s->disable = true;
  t.engine.Step(kFrame);
  EXPECT_EQ(Take(), (V{"a.Update", "s.Update", "b.OnDisable"}));

  // Re-enabled mid-phase: its Update resumes from the next frame, still after the others.
  s->enable = true;
  t.engine.Step(kFrame);
  EXPECT_EQ(Take(), (V{"a.Update", "s.Update", "b.OnEnable"}));
  a->SetEnabled(false);
  a->SetEnabled(true);  // back at the end of the list, yet it runs first: creation order
  Take();
  t.engine.Step(kFrame);
  EXPECT_EQ(Take(), (V{"a.Update", "s.Update", "b.Update"}));
}

// A class keeps the empty Update of Component (the engine leaves it out of the update walk),
// inherits one from a class between, or declares its own where the registry cannot see it.
struct Silent : engine::Component {
  void Start() override {
    if (Recorder::journal) Recorder::journal->push_back("silent.Start");
  }
};
// Adds nothing of its own; its Update is found one class up, in Recorder.
struct InheritsUpdate : Recorder {};
class HiddenUpdate : public engine::Component {
 protected:
  // Protected, so code outside the class cannot name &HiddenUpdate::Update; the registry must
  // still count the class as having an Update.
  void Update() override {
    if (Recorder::journal) Recorder::journal->push_back("hidden.Update");
  }
};

void RegisterUpdateKinds(engine::TypeRegistry& r) {
  RegisterRecorder(r);
  r.Component<Silent>("Silent");
  r.Component<InheritsUpdate>("InheritsUpdate").Base<Recorder>();
  r.Component<HiddenUpdate>("HiddenUpdate");
}

// Uses a plain TEST with its own journal, because it needs an engine with other registrations. The
// inner block destroys that engine first, while the vector and the pointer to it are still valid;
// only then is the pointer cleared.
TEST(LifecycleUpdates, EveryClassThatHasAnUpdateGetsItAndTheOthersStartAsBefore) {
  std::vector<std::string> journal;
  Recorder::journal = &journal;
  {
    TestEngine t{RegisterUpdateKinds};
    const engine::TypeRegistry& reg = t.engine.registry();
    EXPECT_FALSE(reg.Find(typeid(Silent))->updates);
    EXPECT_TRUE(reg.Find(typeid(Recorder))->updates);
    EXPECT_TRUE(reg.Find(typeid(InheritsUpdate))->updates);
    EXPECT_TRUE(reg.Find(typeid(HiddenUpdate))->updates);

    auto& o = t.engine.CreateObject("O");
    testing_support::AddRecorder(o, "a");
    o.AddComponent<Silent>();
    auto inherits = std::make_unique<InheritsUpdate>();
    // Set before the instance is attached, because attaching runs Awake at once and the label is
    // part of the recorded line "i.Awake".
    inherits->label = "i";
    o.AddComponentInstance(std::move(inherits));
    o.AddComponent<HiddenUpdate>();
    t.engine.Step(kFrame);
    // Silent takes its place in the Start phase by creation order, between a and i, and is absent
    // from the Update phase. HiddenUpdate records only its Update, so it first shows at the end.
    EXPECT_EQ(journal, (V{"a.Awake", "a.OnEnable", "i.Awake", "i.OnEnable", "a.Start", "silent.Start", "i.Start",
                          "a.Update", "i.Update", "hidden.Update"}));
    // Disabled and enabled again, the one without an Update still has none to call; the
    // others keep their creation order.
    journal.clear();
    auto* silent = o.GetComponent<Silent>();
    silent->SetEnabled(false);
    // Enabling again is a second way into the update walk, so the check on a class without an
    // Update has to hold here too.
    silent->SetEnabled(true);
    t.engine.Step(kFrame);
    EXPECT_EQ(journal, (V{"a.Update", "i.Update", "hidden.Update"}));
  }
  Recorder::journal = nullptr;
}

// A component removed while it waits for its Start leaves the queue with it: it never
// starts, and the queue never reads it again (the sanitizer builds see any such read). It is
// created in an Update, so its Start waits for the next frame, and removed before that.
enum class RemovedHow { ObjectDestroyed, ComponentDestroyed, SceneUnloaded };

struct Spawner : engine::Component {
  RemovedHow how = RemovedHow::ObjectDestroyed;
  bool done = false;
  void Update() override {
    // std::exchange returns the old value and sets the flag in one go, so the body runs in the
    // first Update and never again.
    if (std::exchange(done, true)) return;
    auto& gone = engine().CreateObject("Gone");
    auto* doomed = testing_support::AddRecorder(gone, "gone");
    switch (how) {
      case RemovedHow::ObjectDestroyed: engine().Destroy(&gone); break;
      case RemovedHow::ComponentDestroyed: engine().Destroy(doomed); break;
      // The new object is not marked to survive loads, so it goes with the old scene at the start
      // of the next frame, just when its Start would be due.
      case RemovedHow::SceneUnloaded: engine().scenes().LoadScene("Next"); break;
    }
  }
};

class RemovedBeforeStart : public ::testing::TestWithParam<RemovedHow> {};

TEST_P(RemovedBeforeStart, NeverStartsAndTheOthersStillDo) {
  std::vector<std::string> journal;
  Recorder::journal = &journal;
  {
    TestEngine t{RegisterRecorder};
    t.engine.scenes().RegisterBuilder("Next", [](engine::Engine& e) {
      testing_support::AddRecorder(e.CreateObject("Later"), "later");
    });
    auto& keep = t.engine.CreateObject("Keep");
    // The keeper holds both the spawner and the recorder whose Updates are counted, so it must
    // outlive the scene load case.
    t.engine.DontDestroyOnLoad(&keep);
    testing_support::AddRecorder(keep, "keep");
    // The choice is stored right after attaching, in time for the first Step, whose Update reads
    // it.
    keep.AddComponent<Spawner>()->how = GetParam();
    // The first frame creates the object and asks for its removal, the second is the one in which
    // its Start would be due, and the third shows that the queue still works afterwards.
    t.Steps(3);
    const auto has = [&](const std::string& line) { return std::count(journal.begin(), journal.end(), line); };
    EXPECT_EQ(has("gone.Awake"), 1);
    EXPECT_EQ(has("gone.Start"), 0);
    EXPECT_EQ(has("gone.Update"), 0);
    EXPECT_EQ(has("gone.OnDestroy"), 1);
    EXPECT_EQ(has("keep.Start"), 1);
    // One Update for each of the three Steps, whichever way the other object was removed.
    EXPECT_EQ(has("keep.Update"), 3);
    // "Later" is made by the builder of scene Next, which runs only in this case.
    if (GetParam() == RemovedHow::SceneUnloaded) {
      EXPECT_EQ(has("later.Start"), 1);
    }
  }
  Recorder::journal = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Ways, RemovedBeforeStart,
                         ::testing::Values(RemovedHow::ObjectDestroyed, RemovedHow::ComponentDestroyed,
                                           RemovedHow::SceneUnloaded));
