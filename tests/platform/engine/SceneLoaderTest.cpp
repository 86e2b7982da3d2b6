// Scene files: what a good file builds (objects, transforms, every field kind, links of every
// sort), the message for each kind of bad input, failed loads that leave the running scene
// alone, the build list, and the validator's checks of staged objects and bindings.
#include "platform/engine/SceneLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/gtc/epsilon.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/UI.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

using testing::HasSubstr;
using testing_support::kFrame;
using testing_support::TestEngine;

namespace {

// Counts Awake calls over all Probes. It is a global because the loader creates the components and
// a test has no other hold on them; the SceneFiles fixture resets it before each test.
int gAwakes = 0;

// A plain record, not a component. It appears in a file as an element of Probe's items, which
// takes the loader through a nested path such as items[1].spot, including links inside an array.
struct Item {
  std::string name;
  int count = 0;
  engine::Ref<engine::SceneObject> spot;
};

// Carries a field of each kind the tests set from JSON, plus operations for the binding checks.
// Several defaults are deliberately unlike the values the files set, so a field the loader skipped
// shows up as a wrong value.
struct Probe : engine::Component {
  bool flag = false;
  int count = 0;
  float speed = 0.f;
  float volume = 0.5f;
  std::string label;
  glm::vec2 v2{0.f};
  glm::vec3 v3{0.f};
  glm::vec4 tint{0.f};
  // glm takes w first, so this is a half turn about X. The sample file is expected to set the
  // identity, which this default cannot be mistaken for.
  glm::quat turn{0.f, 1.f, 0.f, 0.f};
  engine::Ref<engine::SceneObject> target;
  engine::Ref<Probe> peer;
  engine::Ref<engine::Component> any;
  engine::Ref<engine::Component> anyDefault;
  engine::Ref<engine::SceneObject> prefab;
  engine::Ref<engine::SceneObject> placed;
  std::shared_ptr<const engine::Material> material;
  std::shared_ptr<const engine::Sprite> icon;
  std::shared_ptr<const engine::AudioClip> clip;
  // Three elements, while the sample file gives two. Appending to the default would leave five and
  // overwriting in place would leave a third 7, so only a real replacement matches {1, 2}.
  std::vector<int> numbers{7, 7, 7};
  std::vector<Item> items;
  std::vector<engine::Ref<engine::SceneObject>> spots;
  // Bindings on a component that is not a UI control, used to show that the validator looks at any
  // binding field and not just those of buttons and sliders.
  std::vector<engine::Binding> onPress;
  int updates = 0;

  void Awake() override { ++gAwakes; }
  void Update() override { ++updates; }
  void Ping() {}
  // Together with Ping, one operation for each argument form: integer, float, string and none. The
  // slider cases depend on these differences; the bodies are empty because nothing here invokes a
  // binding.
  void SetLevel(int) {}
  void SetRatio(float) {}
  void SetWord(std::string) {}
};

// A second component type. It gives component links something of the wrong class to point at, and
// an object that has a component but no Probe.
struct Marker : engine::Component {
  int id = 0;
};

// Numbers with gaps and a negative one: names and numbers must not be confused with positions.
enum class Shade : std::int32_t { Dusk = 2, Night = 7, Dawn = -1 };
// Left out of RegisterTestTypes on purpose: setting a field of this type must be reported as an
// enumeration that is not registered.
enum class Unlisted { One };

struct Lamp : engine::Component {
  Shade shade = Shade::Dusk;
  std::vector<Shade> steps;
  Unlisted unlisted = Unlisted::One;
};

// Range applies to the field named just before it: Item's count is limited to 0..99 and Probe's
// volume to 0..1. Probe's own count has no such limit, and the sample sets it to -42.
void RegisterTestTypes(engine::TypeRegistry& r) {
  r.Record<Item>("Item").Field("name", &Item::name).Field("count", &Item::count).Range(0, 99).Field("spot", &Item::spot);
  r.Component<Probe>("Probe")
      .Field("flag", &Probe::flag)
      .Field("count", &Probe::count)
      .Field("speed", &Probe::speed)
      .Field("volume", &Probe::volume)
      .Range(0, 1)
      .Field("label", &Probe::label)
      .Field("v2", &Probe::v2)
      .Field("v3", &Probe::v3)
      .Field("tint", &Probe::tint)
      .Field("turn", &Probe::turn)
      .Field("target", &Probe::target)
      .Field("peer", &Probe::peer)
      .Field("any", &Probe::any)
      .Field("anyDefault", &Probe::anyDefault)
      .Field("prefab", &Probe::prefab)
      .Field("placed", &Probe::placed)
      .Field("material", &Probe::material)
      .Field("icon", &Probe::icon)
      .Field("clip", &Probe::clip)
      .Field("numbers", &Probe::numbers)
      .Field("items", &Probe::items)
      .Field("spots", &Probe::spots)
      .Field("onPress", &Probe::onPress)
      .Op("Ping", &Probe::Ping)
      .Op("SetLevel", &Probe::SetLevel)
      .Op("SetRatio", &Probe::SetRatio)
      .Op("SetWord", &Probe::SetWord)
      .Validate([](const Probe& p, engine::ValidationReport& rep) {
        // A validator reports and does not reject: a file with this label still stages, and the
        // text turns up only in the list of problems.
        if (p.label == "bad") rep.Problem(p, "label must not be 'bad'");
      });
  r.Component<Marker>("Marker").Field("id", &Marker::id);
  // The order of this list is the order in which error messages offer the values: Dusk (2), Night
  // (7), Dawn (-1).
  r.Enum<Shade>("Shade", {{"Dusk", Shade::Dusk}, {"Night", Shade::Night}, {"Dawn", Shade::Dawn}});
  r.Component<Lamp>("Lamp")
      .Field("shade", &Lamp::shade)
      .Field("steps", &Lamp::steps)
      .Field("unlisted", &Lamp::unlisted);
}

// Compares each axis within 1e-4, because turning a vector by a quaternion leaves small rounding
// errors.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// Stages scene text without running it. The engine is declared before the scene helper because the
// helper is built from it. The name "scenes/T.json" given to the helper is the prefix of the
// loader's error messages in these tests.
class SceneFiles : public ::testing::Test {
 protected:
  void SetUp() override { gAwakes = 0; }
  // Hands back the helper's error text along with the result, so that a test can print it or
  // compare it.
  bool Stage(const std::string& text, std::string& error) {
    const bool ok = scene.Stage(text);
    error = scene.error;
    return ok;
  }
  engine::SceneObject* Staged(const std::string& path) const { return scene.Staged(path); }
  TestEngine t{RegisterTestTypes};
  testing_support::SceneFixture scene{t.engine, "scenes/T.json"};
  // Another name for the helper's own staged scene, not a copy: moving from it, as the attach test
  // does, takes the objects out of the helper too.
  engine::StagedScene& staged = scene.staged;
};

// ---------------------------------------------------------------------------------------
// A good file

TEST_F(SceneFiles, GoodFileStagesEveryObjectWithItsValuesAndLinks) {
  std::string error;
  // Fills the fixture's staged scene directly from a file on disk, so Staged() can look up its
  // objects just as it does for scenes given as text.
  ASSERT_TRUE(engine::StageSceneFile(t.engine, std::filesystem::path(HV_TEST_DATA_DIR) / "scenes/LoaderSample.json",
                                     staged, error))
      << error;
  std::vector<std::string> order, templates;
  for (const auto& o : staged.objects) order.push_back(o->Path());
  for (const auto& o : staged.templates) templates.push_back(o->Path());
  // Both lists run depth first, a parent before its children. "Rat" stands in both: once as a
  // placed object and once as a prefab.
  EXPECT_EQ(order, (std::vector<std::string>{"Hall", "Hall/Door", "Hall/Door/Knob", "Managers", "Managers/Mission", "Rat"}));
  EXPECT_EQ(templates, (std::vector<std::string>{"Rat", "Rat/Tail"}));
  EXPECT_EQ(gAwakes, 0);  // staged objects run nothing

  engine::SceneObject* hall = Staged("Hall");
  engine::SceneObject* door = Staged("Hall/Door");
  engine::SceneObject* knob = Staged("Hall/Door/Knob");
  engine::SceneObject* mission = Staged("Managers/Mission");
  engine::SceneObject* placedRat = Staged("Rat");
  // Prefab objects are picked by their position in the order checked above, because the path "Rat"
  // given to Staged returns the placed object.
  engine::SceneObject* prefabRat = staged.templates[0].get();
  engine::SceneObject* tail = staged.templates[1].get();
  ASSERT_TRUE(hall && door && knob && mission && placedRat);

  EXPECT_EQ(hall->Tag(), "room");
  EXPECT_EQ(door->Tag(), "Untagged");
  EXPECT_EQ(prefabRat->Tag(), "vermin");
  EXPECT_TRUE(hall->ActiveSelf());
  EXPECT_FALSE(door->ActiveSelf());
  // ActiveSelf is the object's own switch: the knob reports true although its parent, the door, is
  // off.
  EXPECT_TRUE(knob->ActiveSelf());
  EXPECT_TRUE(Near(hall->LocalPosition(), {1, 2, 3}));
  EXPECT_TRUE(Near(hall->LocalScale(), {2, 2, 2}));
  EXPECT_TRUE(Near(door->LocalScale(), {1, 1, 1}));
  // Yaw 90: forward (+Z) turns to +X.
  EXPECT_TRUE(Near(hall->LocalRotation() * glm::vec3(0, 0, 1), {1, 0, 0}));
  // Quaternion [x, y, z, w] = [0, 0, 2, 2], normalised: 90 degrees about Z.
  EXPECT_NEAR(glm::length(door->LocalRotation()), 1.f, 1e-5f);
  // Dividing by the length sqrt(8) makes z and w both 0.7071, the sine and cosine of 45 degrees.
  // That is half the angle, so the full turn of 90 degrees takes +X to +Y.
  EXPECT_TRUE(Near(door->LocalRotation() * glm::vec3(1, 0, 0), {0, 1, 0}));
  // [90, 90, 0]: pitch about X first, then yaw about Y (the other order sends up to +Z).
  EXPECT_TRUE(Near(knob->LocalRotation() * glm::vec3(0, 1, 0), {1, 0, 0}));
  // Traced for +Z: the pitch about X takes it to -Y, and the yaw about Y leaves it there. The +Y
  // check above goes to +Z and then to +X.
  EXPECT_TRUE(Near(knob->LocalRotation() * glm::vec3(0, 0, 1), {0, -1, 0}));

  ASSERT_EQ(hall->Components().size(), 1u);
  auto* p = dynamic_cast<Probe*>(hall->Components()[0].get());
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->enabled());
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, -42);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  // 1 is the upper end of the registered range 0..1, so this also shows that the end itself is
  // accepted.
  EXPECT_FLOAT_EQ(p->volume, 1.f);
  EXPECT_EQ(p->label, "hello");
  EXPECT_EQ(p->v2, glm::vec2(1, 2));
  EXPECT_EQ(p->v3, glm::vec3(4, 5, 6));
  EXPECT_EQ(p->tint, glm::vec4(0.1f, 0.2f, 0.3f, 1.f));  // alpha defaults to 1
  EXPECT_EQ(p->turn, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2}));  // replaces the default contents

  // Links: forward to an object, to a component by class, to a named component type, and the
  // default component of a generic link (the first one on the target).
  auto* missionProbe = dynamic_cast<Probe*>(mission->Components()[1].get());
  // Hall comes before Managers in the file's order, so this link can be resolved only once the
  // later objects exist.
  EXPECT_EQ(p->target.Get(), mission);
  // The Probe is the second component on the target. A link by class therefore has to search for
  // it, and taking the first component would give a different pointer.
  EXPECT_EQ(p->peer.Get(), missionProbe);
  EXPECT_EQ(p->any.Get(), missionProbe);
  // With no component named and a field that accepts any class, the first component on the target
  // is chosen, unlike the link just above.
  EXPECT_EQ(p->anyDefault.Get(), mission->Components()[0].get());
  EXPECT_EQ(p->prefab.Get(), prefabRat);
  EXPECT_EQ(p->placed.Get(), placedRat);  // "ref" means a scene object even when a prefab shares the name

  ASSERT_TRUE(p->material && p->icon && p->clip);
  EXPECT_EQ(p->material->name, "wall");
  EXPECT_EQ(p->material->color, glm::vec4(0.3f, 0.3f, 0.3f, 1.f));
  EXPECT_EQ(p->material->emissive, glm::vec3(0.1f, 0.f, 0.f));
  EXPECT_EQ(p->material->surface, engine::SurfaceKind::Wallpaper);
  EXPECT_EQ(t.engine.assets().Get<engine::Material>("moss")->surface, engine::SurfaceKind::Auto);  // by default
  EXPECT_EQ(p->icon->shape, "key");
  EXPECT_EQ(p->icon->color, glm::vec4(1, 1, 0, 1));
  EXPECT_FLOAT_EQ(p->clip->length, 0.4f);
  EXPECT_EQ(p->clip->synth, "chime");
  // Compares pointers, not contents: the field and the engine's asset store must share one
  // material.
  EXPECT_EQ(t.engine.assets().Get<engine::Material>("wall"), p->material);  // the file's assets join the run's

  ASSERT_EQ(p->items.size(), 2u);
  EXPECT_EQ(p->items[0].name, "a");
  EXPECT_EQ(p->items[0].count, 1);
  EXPECT_EQ(p->items[0].spot.Get(), door);
  EXPECT_EQ(p->items[1].name, "b");
  EXPECT_EQ(p->items[1].count, 0);
  // The second item leaves out its count and link, so both keep the defaults of a fresh Item: 0
  // and no object.
  EXPECT_EQ(p->items[1].spot.Get(), nullptr);
  ASSERT_EQ(p->spots.size(), 3u);
  EXPECT_EQ(p->spots[0].Get(), hall);
  // A null link keeps its place in the array, so the entries after it do not move up.
  EXPECT_EQ(p->spots[1].Get(), nullptr);
  EXPECT_EQ(p->spots[2].Get(), knob);

  // Inside a prefab, "Rat/Tail" is the prefab's own child; other paths reach the scene.
  auto* ratProbe = dynamic_cast<Probe*>(prefabRat->Components()[0].get());
  ASSERT_NE(ratProbe, nullptr);
  // Compared with the template's own child. A prefab that linked to a scene object here would hand
  // every copy the wrong target.
  EXPECT_EQ(ratProbe->target.Get(), tail);
  ASSERT_EQ(ratProbe->spots.size(), 1u);
  EXPECT_EQ(ratProbe->spots[0].Get(), mission);
  EXPECT_EQ(dynamic_cast<Marker*>(tail->Components()[0].get())->id, 9);
}

TEST_F(SceneFiles, AttachedSceneRunsEnabledComponentsOfActiveObjectsOnly) {
  std::string error;
  // Covers each reason not to update: a disabled component, an object below an inactive parent,
  // and a prefab. Only the first Probe on "On" is free of all three.
  ASSERT_TRUE(Stage(R"({"prefabs": [{"name": "Rat", "components": [{"type": "Probe"}]}],
    "objects": [{"name": "On", "components": [{"type": "Probe"}, {"type": "Probe", "enabled": false}]},
                {"name": "Off", "active": false, "children": [{"name": "Below", "components": [{"type": "Probe"}]}]}]})",
                    error))
      << error;
  // Attaching takes ownership of the staged objects and hands them to the running engine; from
  // here on they are looked up through the engine and no longer through Staged().
  t.engine.AttachStaged(std::move(staged));
  t.Steps(2);
  auto* on = t.engine.Find("On");
  ASSERT_NE(on, nullptr);
  auto probes = on->GetComponents<Probe>();
  ASSERT_EQ(probes.size(), 2u);
  // Two steps give two updates, so the component already runs in the first frame after attaching.
  EXPECT_EQ(probes[0]->updates, 2);
  EXPECT_EQ(probes[1]->updates, 0);
  EXPECT_FALSE(probes[1]->isActiveAndEnabled());
  EXPECT_EQ(t.engine.Find("Off"), nullptr);  // inactive objects are not found
  ASSERT_NE(t.engine.FindTemplate("Rat"), nullptr);
  EXPECT_EQ(t.engine.FindTemplate("Rat")->GetComponent<Probe>()->updates, 0);
  // The three are both Probes on "On", the disabled one included, and the one on "Below". The Rat
  // prefab would make it four.
  EXPECT_EQ(gAwakes, 3);  // inactive objects are created too; templates never
}

TEST_F(SceneFiles, EnumerationValuesByNameOrNumber) {
  std::string error;
  ASSERT_TRUE(Stage(R"({"objects": [
      {"name": "A", "components": [{"type": "Lamp", "shade": "Night", "steps": ["Dawn", 7, -1, 2]}]},
      {"name": "B", "components": [{"type": "Lamp"}]}]})",
                    error))
      << error;
  auto* a = Staged("A")->GetComponent<Lamp>();
  EXPECT_EQ(a->shade, Shade::Night);
  // Read as numbers, 7 is Night, -1 is Dawn and 2 is Dusk. If 2 were taken as a position in the
  // registered list it would give Dawn.
  EXPECT_EQ(a->steps, (std::vector<Shade>{Shade::Dawn, Shade::Night, Shade::Dawn, Shade::Dusk}));
  EXPECT_EQ(Staged("B")->GetComponent<Lamp>()->shade, Shade::Dusk);  // unset: the code's default
}

// ---------------------------------------------------------------------------------------
// Bad files: the first error, with the file, the JSON path and what was expected

struct BadCase {
  const char* label;
  const char* text;
  // The complete error text including the file name, compared for equality. Rewording a message in
  // the loader means changing the rows here.
  const char* message;
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }

// Adds a parameter to the existing fixture, so the table-driven tests share its engine, Stage
// helper and Awake reset.
class BadSceneFiles : public SceneFiles, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSceneFiles, ReportFileJsonPathAndWhat) {
  t.engine.CreateObject("Elsewhere");  // the run's objects are only found, never changed
  std::string error;
  // Reports one error only, even for a file with several. The FirstErrorWins row has a bad count,
  // a dead link and an unknown type, and expects just the count.
  EXPECT_FALSE(Stage(GetParam().text, error));
  EXPECT_EQ(error, GetParam().message);
  // Failure is all or nothing: objects read correctly before the error must not be left in the
  // output. In UnknownComponentType, A, B and C are fine and still have to go.
  EXPECT_TRUE(staged.objects.empty());
  EXPECT_TRUE(staged.templates.empty());
  EXPECT_EQ(gAwakes, 0);
  // The rows that define a material call it "moss". In MissingAsset it is read without trouble and
  // the error comes later, so assets may join the engine's store only after the whole file has
  // passed.
  EXPECT_EQ(t.engine.assets().Find(engine::AssetKind::Material, "moss"), nullptr);  // assets of a failed file stay out
}

// Cases name a probe "A" in objects[0] unless they need more.
const BadCase kBadCases[] = {
    {"UnknownComponentType",
     R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"},
                     {"name": "D", "components": [{"type": "Probe"}, {"type": "Rta"}]}]})",
     "scenes/T.json: objects[3].components[1]: unknown component type 'Rta'"},
    {"WrongValueKind", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": "fast"}]}]})",
     "scenes/T.json: objects[0].components[0].speed: expected a number, found a string"},
    {"LinkToNothing",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": {"ref": "Managers/Mission"}}]},
                     {"name": "Managers"}]})",
     "scenes/T.json: objects[0].components[0].target: link 'Managers/Mission' does not name an object"},
    {"LinkToElsewhereInRun",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": {"ref": "Elsewhere"}}]}]})",
     "scenes/T.json: objects[0].components[0].target: link 'Elsewhere' does not name an object"},
    {"LinkIntoPrefabByRef",
     R"({"prefabs": [{"name": "Rat"}], "objects": [{"name": "A", "components": [{"type": "Probe", "target": {"ref": "Rat"}}]}]})",
     "scenes/T.json: objects[0].components[0].target: link 'Rat' does not name an object"},
    {"LinkToMissingPrefab",
     R"({"prefabs": [{"name": "Rat"}], "objects": [{"name": "A", "components": [{"type": "Probe", "prefab": {"prefab": "Rot"}}]}]})",
     "scenes/T.json: objects[0].components[0].prefab: prefab link 'Rot' does not name a prefab object"},
    {"LinkInArrayOfRecords",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "items": [{}, {"spot": {"ref": "A/Nope"}}]}]}]})",
     "scenes/T.json: objects[0].components[0].items[1].spot: link 'A/Nope' does not name an object"},
    {"PrefabLinkOutsideItsTree",
     R"({"prefabs": [{"name": "Rat", "components": [{"type": "Probe", "target": {"ref": "Rat/Tail"}}]}], "objects": []})",
     "scenes/T.json: prefabs[0].components[0].target: link 'Rat/Tail' does not name an object"},
    {"ComponentLinkNamesOtherType",
     R"({"objects": [{"name": "A", "components": [{"type": "Marker"}, {"type": "Probe", "peer": {"ref": "A", "component": "Marker"}}]}]})",
     "scenes/T.json: objects[0].components[1].peer: component 'Marker' on 'A' is not a Probe"},
    {"ComponentLinkTargetLacksType",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "peer": {"ref": "B"}}]}, {"name": "B", "components": [{"type": "Marker"}]}]})",
     "scenes/T.json: objects[0].components[0].peer: 'B' has no Probe component"},
    {"ComponentLinkNamedTypeAbsent",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "any": {"ref": "A", "component": "Marker"}}]}]})",
     "scenes/T.json: objects[0].components[0].any: 'A' has no component 'Marker'"},
    {"ComponentLinkUnknownType",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "any": {"ref": "A", "component": "Markr"}}]}]})",
     "scenes/T.json: objects[0].components[0].any.component: unknown component type 'Markr'"},
    {"ObjectLinkWithComponent",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": {"ref": "A", "component": "Probe"}}]}]})",
     "scenes/T.json: objects[0].components[0].target.component: unknown key 'component' in an object link"},
    {"LinkWithBothForms",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": {"ref": "A", "prefab": "A"}}]}]})",
     "scenes/T.json: objects[0].components[0].target: a link needs exactly one of \"ref\" or \"prefab\""},
    {"LinkAsString", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "A"}]}]})",
     "scenes/T.json: objects[0].components[0].target: expected an object link {\"ref\": path} or null, found a string"},
    {"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "sped": 1}]}]})",
     "scenes/T.json: objects[0].components[0].sped: Probe has no field 'sped'"},
    {"UnknownRecordField", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "items": [{"nmae": "x"}]}]}]})",
     "scenes/T.json: objects[0].components[0].items[0].nmae: Item has no field 'nmae'"},
    {"UnknownObjectKey", R"({"objects": [{"name": "A", "posiiton": [0, 0, 0]}]})",
     "scenes/T.json: objects[0].posiiton: unknown key 'posiiton' in an object"},
    {"UnknownTopLevelKey", R"({"object": []})", "scenes/T.json: object: unknown key 'object' in the scene file"},
    {"IntNotIntegral", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 2.5}]}]})",
     "scenes/T.json: objects[0].components[0].count: expected an integer, found 2.5"},
    {"IntBeyond32Bits", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 3000000000}]}]})",
     "scenes/T.json: objects[0].components[0].count: expected an integer within 32 bits, found 3000000000"},
    {"FloatOutOfRange", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "volume": 1.5}]}]})",
     "scenes/T.json: objects[0].components[0].volume: expected a number within 0..1, found 1.5"},
    {"RecordFieldOutOfRange",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "items": [{"count": 1}, {"count": 120}]}]}]})",
     "scenes/T.json: objects[0].components[0].items[1].count: expected a number within 0..99, found 120"},
    {"BoolAsNumber", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "flag": 1}]}]})",
     "scenes/T.json: objects[0].components[0].flag: expected a boolean, found a number"},
    {"EnabledAsString", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "enabled": "no"}]}]})",
     "scenes/T.json: objects[0].components[0].enabled: expected a boolean, found a string"},
    {"VectorTooShort", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "v3": [1, 2]}]}]})",
     "scenes/T.json: objects[0].components[0].v3: expected an array of 3 numbers, found an array of 2"},
    {"VectorElementNotNumber", R"({"objects": [{"name": "A", "position": [1, "2", 3]}]})",
     "scenes/T.json: objects[0].position[1]: expected a number, found a string"},
    {"RotationWrongLength", R"({"objects": [{"name": "A", "rotation": [1, 2]}]})",
     "scenes/T.json: objects[0].rotation: expected 3 Euler angles or a quaternion [x, y, z, w], found an array of 2"},
    {"ZeroQuaternion", R"({"objects": [{"name": "A", "rotation": [0, 0, 0, 0]}]})",
     "scenes/T.json: objects[0].rotation: a quaternion of zero length is not a rotation"},
    {"ArrayFieldNotArray", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "numbers": 3}]}]})",
     "scenes/T.json: objects[0].components[0].numbers: expected an array, found a number"},
    {"MissingAsset",
     R"({"assets": {"materials": {"moss": {}}}, "objects": [{"name": "A", "components": [{"type": "Probe", "material": "wal"}]}]})",
     "scenes/T.json: objects[0].components[0].material: no material named 'wal'"},
    {"AssetOfOtherKind",
     R"({"assets": {"sprites": {"wall": {}}}, "objects": [{"name": "A", "components": [{"type": "Probe", "material": "wall"}]}]})",
     "scenes/T.json: objects[0].components[0].material: no material named 'wall'"},
    {"BadAssetValue", R"({"assets": {"materials": {"moss": {"color": "green"}}}})",
     "scenes/T.json: assets.materials.moss.color: expected an array of 3 or 4 numbers, found a string"},
    {"UnknownSurface", R"({"assets": {"materials": {"moss": {"surface": "velvet"}}}})",
     "scenes/T.json: assets.materials.moss.surface: expected auto, plain, boards, tiles, plaster or wallpaper, found "
     "'velvet'"},
    {"SurfaceNotAName", R"({"assets": {"materials": {"moss": {"surface": 3}}}})",
     "scenes/T.json: assets.materials.moss.surface: expected a string, found a number"},
    {"UnknownAssetGroup", R"({"assets": {"meshes": {}}})", "scenes/T.json: assets.meshes: unknown key 'meshes' in assets"},
    {"NegativeClipLength", R"({"assets": {"clips": {"beep": {"length": -1}}}})",
     "scenes/T.json: assets.clips.beep.length: expected a length of 0 seconds or more, found -1"},
    {"ObjectWithoutName", R"({"objects": [{"tag": "x"}]})", "scenes/T.json: objects[0]: the object has no \"name\""},
    {"EnumUnknownName", R"({"objects": [{"name": "A", "components": [{"type": "Lamp", "shade": "Noon"}]}]})",
     "scenes/T.json: objects[0].components[0].shade: expected a Shade value: one of Dusk (2), Night (7), Dawn (-1), "
     "by name or number; found 'Noon'"},
    {"EnumNameInOtherCase", R"({"objects": [{"name": "A", "components": [{"type": "Lamp", "shade": "night"}]}]})",
     "scenes/T.json: objects[0].components[0].shade: expected a Shade value: one of Dusk (2), Night (7), Dawn (-1), "
     "by name or number; found 'night'"},
    {"EnumUnlistedNumber", R"({"objects": [{"name": "A", "components": [{"type": "Lamp", "steps": [2, 1]}]}]})",
     "scenes/T.json: objects[0].components[0].steps[1]: expected a Shade value: one of Dusk (2), Night (7), Dawn (-1), "
     "by name or number; found 1"},
    {"EnumFraction", R"({"objects": [{"name": "A", "components": [{"type": "Lamp", "shade": 2.5}]}]})",
     "scenes/T.json: objects[0].components[0].shade: expected a Shade value: one of Dusk (2), Night (7), Dawn (-1), "
     "by name or number; found 2.5"},
    {"EnumAsBoolean", R"({"objects": [{"name": "A", "components": [{"type": "Lamp", "shade": true}]}]})",
     "scenes/T.json: objects[0].components[0].shade: expected a Shade value: one of Dusk (2), Night (7), Dawn (-1), "
     "by name or number; found true"},
    {"EnumNotRegistered", R"({"objects": [{"name": "A", "components": [{"type": "Lamp", "unlisted": 0}]}]})",
     "scenes/T.json: objects[0].components[0].unlisted: this field's enumeration is not registered"},
    {"NameWithSlash", R"({"objects": [{"name": "A/B"}]})",
     "scenes/T.json: objects[0].name: object names may not contain '/' (links use it), found 'A/B'"},
    {"ChildNameNotString", R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "C"}, {"name": 3}]}]})",
     "scenes/T.json: objects[0].children[2].name: expected a string, found a number"},
    {"ComponentWithoutType", R"({"objects": [{"name": "A", "components": [{"speed": 1}]}]})",
     "scenes/T.json: objects[0].components[0]: the component has no \"type\""},
    {"DuplicatePrefabName", R"({"prefabs": [{"name": "Rat"}, {"name": "Rat"}]})",
     "scenes/T.json: prefabs[1].name: a prefab named 'Rat' is already defined"},
    {"TopLevelNotObject", R"([1, 2])",
     "scenes/T.json: expected a JSON object {\"assets\", \"prefabs\", \"objects\"} at the top, found an array"},
    {"FirstErrorWins",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": "x", "target": {"ref": "Nope"}}, {"type": "Rta"}]}]})",
     "scenes/T.json: objects[0].components[0].count: expected an integer, found a string"},
    {"NumberBeyondDouble", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 1e400}]}]})",
     "scenes/T.json: objects[0].components[0].speed: expected a number that fits a double, found 1e400"},
    {"NegativeNumberBeyondDouble", R"({"objects": [{"name": "A", "position": [0, -1e400, 0]}]})",
     "scenes/T.json: objects[0].position[1]: expected a number that fits a double, found -1e400"},
    {"AssetNumberBeyondDouble", R"({"assets": {"clips": {"beep": {"length": 2E+999}}}})",
     "scenes/T.json: assets.clips.beep.length: expected a number that fits a double, found 2E+999"},
    {"NumberBeyondDoubleAtTheTop", "1e400", "scenes/T.json: expected a number that fits a double, found 1e400"},
};

// Labels become part of the test names, so they must be unique and may not contain spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, BadSceneFiles, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.label); });

TEST_F(SceneFiles, InvalidJsonNamesTheLine) {
  std::string error;
  EXPECT_FALSE(Stage("{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}", error));
  // Only the parts the loader promises are checked: the file, the kind of error and the place. The
  // parser's own wording may change freely.
  EXPECT_THAT(error, testing::StartsWith("scenes/T.json: not valid JSON: "));
  EXPECT_THAT(error, HasSubstr("line 3"));
  EXPECT_THAT(error, HasSubstr("byte "));
}

// Nesting past the limit is refused while parsing, so neither the parse nor the loader's walk
// grows with a hostile depth. Levels count JSON containers: the top object is level 1.
struct DeepCase {
  const char* label;
  int levels;           // how deep the chain goes below objects[0]
  const char* shape;    // "children": nested objects; "array": nested arrays in a field value
  const char* message;  // empty: the file loads
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const DeepCase& c, std::ostream* os) { *os << c.label; }

// Builds the text from the outside in. Each round adds to the opening and the matching closing
// part, so the two stay balanced at any depth. A loop is used because a recursive builder would
// itself run deep at 100000 levels.
std::string DeepScene(const DeepCase& c) {
  std::string open, close;
  for (int i = 0; i < c.levels; ++i) {
    if (std::string(c.shape) == "children") {
      // One round adds two containers, the children array and the object inside it. The array
      // shape below adds only one.
      open += R"(, "children": [{"name": "N")";
      close += "}]";
    } else {
      open += "[";
      close += "]";
    }
  }
  // The innermost object gets an empty children array, which counts as a level too. With 126
  // rounds: 3 for the top object, the objects array and objects[0], plus 252, plus 1, makes
  // exactly 256.
  if (std::string(c.shape) == "children")
    return R"({"objects": [{"name": "N")" + open + R"(, "children": [])" + close + "}]}";
  // The nested arrays are the value of an int array field. The limit must stop them during
  // parsing, before anyone notices that an array is not an integer.
  return R"({"objects": [{"name": "N", "components": [{"type": "Probe", "numbers": )" + open + close + "}]}]}";
}

class DeepSceneFiles : public SceneFiles, public ::testing::WithParamInterface<DeepCase> {};

TEST_P(DeepSceneFiles, NestingPastTheLimitIsRefused) {
  std::string error;
  const bool ok = Stage(DeepScene(GetParam()), error);
  // An empty message marks a row that has to load; such a row ends here and skips the failure
  // checks.
  if (*GetParam().message == '\0') {
    EXPECT_TRUE(ok) << error;
    // The chain holds one object per round plus objects[0] itself: 126 rounds give 127 objects.
    EXPECT_EQ(staged.objects.size(), static_cast<std::size_t>(GetParam().levels) + 1);
    return;
  }
  EXPECT_FALSE(ok);
  // The path in the message is shortened in the middle. Without that, the error for 100000 levels
  // would itself be huge.
  EXPECT_EQ(error, GetParam().message);
  EXPECT_TRUE(staged.objects.empty());
}

// The first two rows sit on either side of the limit. With 127 rounds the last object would be
// container 3 + 254 = 257, one too many. The rows with 100000 levels would exhaust the stack of a
// parser that recursed all the way down.
const DeepCase kDeepCases[] = {
    {"ObjectsUpToTheLimit", 126, "children", ""},
    {"ObjectsOnePastTheLimit", 127, "children",
     "scenes/T.json: objects[0].children[0].children[0] ... children[0].children[0].children[0]: "
     "nested deeper than the limit of 256 levels"},
    {"ObjectsFarPastTheLimit", 100000, "children",
     "scenes/T.json: objects[0].children[0].children[0] ... children[0].children[0].children[0]: "
     "nested deeper than the limit of 256 levels"},
    {"ArraysInAFieldValue", 100000, "array",
     "scenes/T.json: objects[0].components[0].numbers[0] ... [0][0][0][0][0][0]: "
     "nested deeper than the limit of 256 levels"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DeepSceneFiles, ::testing::ValuesIn(kDeepCases),
                         [](const ::testing::TestParamInfo<DeepCase>& info) { return std::string(info.param.label); });

TEST_F(SceneFiles, MissingFileCannotBeRead) {
  std::string error;
  // The path lies inside the engine's assets directory, and the message gives it relative to that
  // directory: "scenes/NoSuchScene.json".
  EXPECT_FALSE(engine::StageSceneFile(t.engine, t.engine.AssetsDir() / "scenes" / "NoSuchScene.json", staged, error));
  EXPECT_EQ(error, "scenes/NoSuchScene.json: cannot read the file");
}

// ---------------------------------------------------------------------------------------
// Loading through the scene manager

class SceneLoads : public ::testing::Test {
 protected:
  // Runs after the members are initialised, so dir_ is already set. Write does not create
  // directories and needs this one to exist.
  SceneLoads() { std::filesystem::create_directories(dir_ / "scenes"); }
  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the engine reads it.
    std::ofstream(dir_ / "scenes" / (name + ".json")) << text;
  }
  // Points the engine at the temporary directory, so that LoadScene("Good") reads the
  // scenes/Good.json written by the test.
  engine::EngineConfig Config() {
    auto cfg = testing_support::TestConfig(RegisterTestTypes);
    cfg.assetsDir = dir_;
    return cfg;
  }
  // Must stay above dir_, which is initialised from its path; members are initialised in the order
  // of declaration.
  testing_support::TempDir tmp_{"hv-scene-loader"};
  std::filesystem::path dir_ = tmp_.path;
};

TEST_F(SceneLoads, FailedLoadLeavesTheRunningSceneAndLogsTheError) {
  Write("Good", R"({"assets": {"materials": {"stone": {}}}, "objects": [{"name": "Keep", "components": [{"type": "Probe"}]}]})");
  // The first object, "New", is valid and the error is in the second. That gives a load that is
  // not all or nothing the chance to leave "New" or the material "moss" behind.
  Write("Broken", R"({"assets": {"materials": {"moss": {}}},
                      "objects": [{"name": "New"}, {"name": "X", "components": [{"type": "Rta"}]}]})");
  TestEngine t({}, Config(), true);
  t.engine.scenes().LoadScene("Good");
  // LoadScene only files a request; the step carries it out, which is why every load in this test
  // is followed by one.
  t.Steps(1);
  // The pointer is kept so that the later checks can tell the same surviving object from a fresh
  // copy with the same name.
  engine::SceneObject* keep = t.engine.Find("Keep");
  ASSERT_NE(keep, nullptr);
  ASSERT_EQ(t.engine.scenes().ActiveSceneName(), "Good");
  EXPECT_NE(t.engine.assets().Find(engine::AssetKind::Material, "stone"), nullptr);

  t.engine.scenes().LoadScene("Broken");
  t.Steps(1);
  // The manager puts the scene's name in front of the loader's message and logs the result. The
  // failure reaches the caller in no other way that this test relies on.
  EXPECT_TRUE(t.log->Contains(
      "scene load 'Broken' failed: scenes/Broken.json: objects[1].components[0]: unknown component type 'Rta'"));
  EXPECT_EQ(t.engine.Find("Keep"), keep);
  EXPECT_EQ(t.engine.Find("New"), nullptr);
  // "Keep" is the only root: neither the broken scene's objects nor a second copy of the good
  // scene were added.
  EXPECT_EQ(t.engine.RootObjects().size(), 1u);
  EXPECT_EQ(t.engine.scenes().ActiveSceneName(), "Good");
  // Only successful loads are counted, so the failed one leaves the count at 1.
  EXPECT_EQ(t.engine.scenes().LoadCount(), 1);
  EXPECT_EQ(t.engine.assets().Find(engine::AssetKind::Material, "moss"), nullptr);
  // One update from the frame that loaded "Good" and one from the frame in which "Broken" failed:
  // a failed load does not cost the running scene its frame.
  EXPECT_EQ(keep->GetComponent<Probe>()->updates, 2);  // still running

  // A scene whose file does not exist takes the same route as a broken one: a log entry, and the
  // running scene stays.
  t.engine.scenes().LoadScene("Missing");
  t.Steps(1);
  EXPECT_TRUE(t.log->Contains("scene load 'Missing' failed: scenes/Missing.json: cannot read the file"));
  EXPECT_EQ(t.engine.Find("Keep"), keep);
}

// ---------------------------------------------------------------------------------------
// Build list

TEST_F(SceneLoads, BuildListReadsNamesInOrder) {
  Write("build", R"({"scenes": ["Boot", "MainMenu", "Gameplay"]})");
  std::vector<std::string> names;
  std::string error;
  ASSERT_TRUE(engine::ReadBuildList(dir_ / "scenes" / "build.json", names, error)) << error;
  // The names must come out in the order of the file and not sorted; alphabetically, Gameplay
  // would stand before MainMenu.
  EXPECT_EQ(names, (std::vector<std::string>{"Boot", "MainMenu", "Gameplay"}));
}

struct BadBuildList {
  const char* label;
  const char* text;  // null: no file
  const char* message;  // after "<file>: "
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const BadBuildList& c, std::ostream* os) { *os << c.label; }

class BadBuildLists : public SceneLoads, public ::testing::WithParamInterface<BadBuildList> {};

TEST_P(BadBuildLists, NameTheFileAndTheProblemAndKeepTheOldList) {
  // Without text nothing is written, and the fresh temporary directory has no build.json. That is
  // the NoFile case.
  if (GetParam().text) Write("build", GetParam().text);
  auto file = dir_ / "scenes" / "build.json";
  // Starts with an entry so that the test can tell an untouched list from one that was cleared or
  // partly filled before the error.
  std::vector<std::string> names{"Kept"};
  std::string error;
  EXPECT_FALSE(engine::ReadBuildList(file, names, error));
  // The prefix is the path as it was passed in, with forward slashes on every platform. Scene
  // files, in contrast, are named relative to the assets directory.
  EXPECT_EQ(error, file.generic_string() + ": " + GetParam().message);
  EXPECT_EQ(names, std::vector<std::string>{"Kept"});
}

// Arrays nested 300 deep, past the limit of 256 levels.
const std::string kDeepBuildList = R"({"scenes": )" + std::string(300, '[') + std::string(300, ']') + "}";

// The TooDeep row keeps a pointer into kDeepBuildList. That string has to be defined above this
// table, since globals of one file are initialised in order, and it must never be modified.
const BadBuildList kBadBuildLists[] = {
    {"NoFile", nullptr, "cannot read the file"},
    {"NotAnObject", R"(["Boot"])", "expected a JSON object {\"scenes\": [...]} at the top, found an array"},
    {"NoScenes", R"({})", "the build list has no \"scenes\""},
    {"UnknownKey", R"({"scenes": ["Boot"], "scene": []})", "scene: unknown key 'scene' in the build list"},
    {"ScenesNotArray", R"({"scenes": "Boot"})", "scenes: expected an array of scene names, found a string"},
    {"Empty", R"({"scenes": []})", "scenes: expected at least one scene name, found an empty array"},
    {"NotString", R"({"scenes": ["Boot", 2]})", "scenes[1]: expected a scene name, found a number"},
    {"EmptyName", R"({"scenes": [""]})", "scenes[0]: expected a scene name, found \"\""},
    {"Duplicate", R"({"scenes": ["Boot", "Menu", "Boot"]})", "scenes[2]: scene 'Boot' is listed twice"},
    {"PathOutside", R"({"scenes": ["../../etc/passwd"]})",
     "scenes[0]: expected a plain scene name (no path separators, not starting with '.'), found '../../etc/passwd'"},
    {"NumberBeyondDouble", R"({"scenes": ["Boot", 1e400]})",
     "scenes[1]: expected a number that fits a double, found 1e400"},
    {"TooDeep", kDeepBuildList.c_str(),
     "scenes[0][0][0][0][0] ... [0][0][0][0][0][0]: nested deeper than the limit of 256 levels"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadBuildLists, ::testing::ValuesIn(kBadBuildLists),
                         [](const ::testing::TestParamInfo<BadBuildList>& info) { return std::string(info.param.label); });

TEST_F(SceneLoads, InvalidBuildListJsonIsReported) {
  Write("build", "{\"scenes\": [\"Boot\",]}");
  std::vector<std::string> names;
  std::string error;
  EXPECT_FALSE(engine::ReadBuildList(dir_ / "scenes" / "build.json", names, error));
  // Searched for instead of compared from the start, because the message begins with a temporary
  // path that differs between runs.
  EXPECT_THAT(error, HasSubstr("build.json: not valid JSON: "));
  EXPECT_THAT(error, HasSubstr("line 1"));
}

// ---------------------------------------------------------------------------------------
// Validator

class Validation : public SceneFiles {
 protected:
  // Stages the text and returns what the validator finds in it. EXPECT is used because ASSERT
  // needs a function that returns void. A staging failure is still reported, with the loader's own
  // error.
  std::vector<std::string> Validate(const std::string& text) {
    std::string error;
    EXPECT_TRUE(Stage(text, error)) << error;
    return scene.Problems();
  }
};

// A menu whose buttons call operations on "Panel/Target"'s Probe.
std::string Menu(const std::string& buttonBindings, const std::string& sliderBindings = "[]") {
  // The bindings are pasted in as raw JSON arrays. Only "Target" has a Probe while its parent
  // "Panel" has none, which the ComponentNotOnTarget row makes use of.
  return R"({"objects": [
    {"name": "Panel", "children": [{"name": "Target", "components": [{"type": "Probe"}]}]},
    {"name": "Menu", "children": [
      {"name": "Play", "components": [{"type": "Button", "onClick": )" +
         buttonBindings + R"(}]},
      {"name": "Volume", "components": [{"type": "Slider", "onValueChanged": )" +
         sliderBindings + R"(}]}]}]})";
}

TEST_F(Validation, GoodBindingsPass) {
  // The button's operations take their argument from the binding itself, an int and a string. The
  // slider's take the slider's value, as SetRatio does, or nothing at all, like Ping.
  EXPECT_THAT(Validate(Menu(R"([{"target": {"ref": "Panel/Target"}, "component": "Probe", "op": "SetLevel", "int": 2},
                                 {"target": {"ref": "Panel/Target"}, "component": "Probe", "op": "SetWord", "string": "x"}])",
                            R"([{"target": {"ref": "Panel/Target"}, "component": "Probe", "op": "SetRatio"},
                                 {"target": {"ref": "Panel/Target"}, "component": "Probe", "op": "Ping"}])")),
              testing::IsEmpty());
}

struct BadBinding {
  const char* label;
  // Each row puts its fault in either the button's or the slider's bindings and passes "[]" for
  // the other, so exactly one problem is expected.
  const char* button;
  const char* slider;
  const char* problem;
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const BadBinding& c, std::ostream* os) { *os << c.label; }

class BadBindings : public Validation, public ::testing::WithParamInterface<BadBinding> {};

TEST_P(BadBindings, AreReportedWithTheObjectPath) {
  // Compares the whole list, so an extra report for a correct binding would fail too. In
  // ComponentNotOnTarget the first binding is good, and only onClick[1] may be named.
  EXPECT_EQ(Validate(Menu(GetParam().button, GetParam().slider)), std::vector<std::string>{GetParam().problem});
}

// All these files stage without error: an unknown component or operation in a binding is left to
// the validator, unlike an unknown component type on an object. The problems begin with "T.json",
// without the directory the loader's errors show.
const BadBinding kBadBindings[] = {
    {"NoTarget", R"([{"component": "Probe", "op": "Ping"}])", "[]",
     "T.json: Menu/Play: Button: onClick[0]: the binding of 'Ping' has no target"},
    {"NoComponent", R"([{"target": {"ref": "Panel/Target"}, "op": "Ping"}])", "[]",
     "T.json: Menu/Play: Button: onClick[0]: the binding of 'Ping' names no component type"},
    {"UnknownComponent", R"([{"target": {"ref": "Panel/Target"}, "component": "Prbe", "op": "Ping"}])", "[]",
     "T.json: Menu/Play: Button: onClick[0]: the binding names an unknown component type 'Prbe'"},
    {"ComponentNotOnTarget",
     R"([{"target": {"ref": "Panel/Target"}, "component": "Probe", "op": "Ping"}, {"target": {"ref": "Panel"}, "component": "Probe", "op": "Ping"}])",
     "[]", "T.json: Menu/Play: Button: onClick[1]: 'Panel' has no component 'Probe'"},
    {"UnknownOperation", R"([{"target": {"ref": "Panel/Target"}, "component": "Probe", "op": "Pong"}])", "[]",
     "T.json: Menu/Play: Button: onClick[0]: Probe on 'Panel/Target' has no operation 'Pong'"},
    {"SliderOpTakesString", "[]", R"([{"target": {"ref": "Panel/Target"}, "component": "Probe", "op": "SetWord"}])",
     "T.json: Menu/Volume: Slider: onValueChanged[0]: Probe.SetWord takes a string; Slider bindings need an operation "
     "taking a number or no argument"},
    {"SliderOpTakesInt", "[]", R"([{"target": {"ref": "Panel/Target"}, "component": "Probe", "op": "SetLevel"}])",
     "T.json: Menu/Volume: Slider: onValueChanged[0]: Probe.SetLevel takes an integer; Slider bindings need an "
     "operation taking a number or no argument"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadBindings, ::testing::ValuesIn(kBadBindings),
                         [](const ::testing::TestParamInfo<BadBinding>& info) { return std::string(info.param.label); });

TEST_F(Validation, BindingsInAnyComponentFieldAndInPrefabsAreChecked) {
  // The Probe sits on "Nose" and the binding points at its parent "Rat", which has none. The
  // binding on "A" is of the same form but correct, so it must not appear in the list.
  auto problems = Validate(R"({
    "prefabs": [{"name": "Rat", "children": [{"name": "Nose", "components": [
      {"type": "Probe", "onPress": [{"target": {"ref": "Rat"}, "component": "Probe", "op": "Ping"}]}]}]}],
    "objects": [{"name": "A", "components": [{"type": "Probe", "onPress": [{"target": {"ref": "A"}, "component": "Probe", "op": "Ping"}]}]}]})");
  EXPECT_EQ(problems, std::vector<std::string>{"T.json: Rat/Nose: Probe: onPress[0]: 'Rat' has no component 'Probe'"});
}

TEST_F(Validation, RegisteredValidatorsRunOnObjectsAndTemplates) {
  // Two of the three Probes carry the bad label, one in a prefab and one on a nested object; the
  // good one must add nothing.
  auto problems = Validate(R"({"prefabs": [{"name": "Rat", "components": [{"type": "Probe", "label": "bad"}]}],
    "objects": [{"name": "A", "components": [{"type": "Probe", "label": "good"}]},
                {"name": "B", "children": [{"name": "C", "components": [{"type": "Probe", "label": "bad"}]}]}]})");
  ASSERT_EQ(problems.size(), 2u);
  // Scene objects are reported before prefabs, although the file lists the prefabs first. The text
  // between the path and the message is left unchecked.
  EXPECT_THAT(problems[0], testing::StartsWith("T.json: B/C: "));
  EXPECT_THAT(problems[0], testing::EndsWith(": label must not be 'bad'"));
  EXPECT_THAT(problems[1], testing::StartsWith("T.json: Rat: "));
}

TEST_F(Validation, EngineTypeValidatorsSeeStagedValues) {
  // The collider type comes from the engine and not from RegisterTestTypes. The misspelt area
  // passes staging as an ordinary string, and the type's own validator then has to see that staged
  // value.
  auto problems = Validate(R"({"objects": [{"name": "Floor", "components": [{"type": "BoxCollider", "navArea": "flor"}]}]})");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_THAT(problems[0], HasSubstr("Floor"));
  EXPECT_THAT(problems[0], HasSubstr("navArea must be auto, walkable, obstacle or none, not 'flor'"));
}

}  // namespace
