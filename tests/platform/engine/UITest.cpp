// The UI model: fill amounts held within 0..1, rectangles from nested anchors, sliders that
// clamp and notify only on change, buttons calling registered operations by name, the
// errors a broken binding logs, and UI fields and bindings as a scene file writes them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UI.h"
#include "support/ParamNames.h"
#include "support/SceneFixture.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

/// Receives binding calls and writes down what arrived.
struct Receiver : engine::Component {
  // Each operation appends one line holding its name and argument, so comparing this one vector
  // checks which operations ran, in what order and with which values.
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
  void Say(std::string s) { calls.push_back("Say " + s); }
  // std::to_string writes a float with six decimals, so SetLevel(5.f) is recorded as "SetLevel
  // 5.000000"; expected strings must be spelled the same way.
  void SetLevel(float v) { calls.push_back("SetLevel " + std::to_string(v)); }
  void Flag(bool on) { calls.push_back(on ? "Flag on" : "Flag off"); }
};

// Handed to TestEngine's constructor so that these operations exist before a test binds to them.
// The names are what bindings and scene files look up, so renaming one here breaks the strings in
// the tests below. "Explode" and "Radio" must stay unregistered, because the broken binding cases
// depend on that.
void RegisterReceiver(engine::TypeRegistry& r) {
  r.Component<Receiver>("Receiver")
      .Op("Ping", &Receiver::Ping)
      .Op("Add", &Receiver::Add)
      .Op("Say", &Receiver::Say)
      .Op("SetLevel", &Receiver::SetLevel)
      .Op("Flag", &Receiver::Flag);
}

// Builds a binding to a Receiver operation with an int and a string argument; the float and bool
// arguments keep their defaults. The target is taken as given, null included, which the missing
// target test uses.
engine::Binding Bind(engine::SceneObject* target, std::string op, int i = 0, std::string s = {}) {
  engine::Binding b;
  b.target = target;
  b.component = "Receiver";
  b.op = std::move(op);
  b.intArg = i;
  b.stringArg = std::move(s);
  return b;
}

class UI : public ::testing::Test {
 protected:
  // A fixture that overrides this must call it first, as CanvasLayout does, or target and receiver
  // stay null.
  void SetUp() override {
    target = &t.engine.CreateObject("Manager");
    receiver = target->AddComponent<Receiver>();
  }
  // Declared ahead of the two pointers below, which refer to things created inside this engine and
  // are not owned by the fixture.
  TestEngine t{RegisterReceiver};
  engine::SceneObject* target = nullptr;
  Receiver* receiver = nullptr;
};

// --- Image fill ---

using testing_support::FloatName;

struct FillCase {
  float in;
  float held;
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const FillCase& c, std::ostream* os) { *os << "fill " << c.in << " held as " << c.held; }

// Takes the engine and receiver from UI and adds only the parameter, so the plain TEST_F tests and
// the value-driven ones share one setup.
class ImageFill : public UI, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, HeldWithinZeroToOne) {
  auto* img = t.engine.CreateObject("Bar").AddComponent<engine::Image>();
  img->SetFillAmount(GetParam().in);
  EXPECT_FLOAT_EQ(img->fillAmount(), GetParam().held);
}

// NaN compares false with both bounds, so a plain clamp would let it through; the case requires it
// to be held as 0.
INSTANTIATE_TEST_SUITE_P(Values, ImageFill,
                         ::testing::Values(FillCase{0.25f, 0.25f}, FillCase{-1.f, 0.f}, FillCase{2.f, 1.f},
                                           FillCase{std::numeric_limits<float>::quiet_NaN(), 0.f}),
                         [](const auto& info) { return "fill" + FloatName(info.param.in); });

// --- Layout ---

struct RectCase {
  const char* path;  // below "Canvas"
  glm::vec4 rect;
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const RectCase& c, std::ostream* os) { *os << c.path; }

class CanvasLayout : public UI, public ::testing::WithParamInterface<RectCase> {
 protected:
  // Builds the tree whose rectangles are listed in the cases below. On each axis the corner is the
  // parent's corner + anchor * parent size + position - pivot * own size. For Centered that gives
  // x = 0.5 * 1000 + 0 - 0.5 * 100 = 450 and y = 0.5 * 500 + 0 - 0.5 * 100 = 200.
  void SetUp() override {
    UI::SetUp();
    canvasObj = &t.engine.CreateObject("Canvas");
    canvasObj->AddComponent<engine::Canvas>()->referenceSize = {1000.f, 500.f};
    Element("Centered", canvasObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {100.f, 100.f});
    // Anchored and pivoted at the far corner, so the negative position moves it inwards: x = 1000
    // - 10 - 200 = 790, y = 500 - 10 - 100 = 390.
    auto* panel = Element("Panel", canvasObj, {1.f, 1.f}, {1.f, 1.f}, {-10.f, -10.f}, {200.f, 100.f});
    Element("Icon", panel, {0.f, 0.f}, {0.f, 0.f}, {5.f, 5.f}, {50.f, 20.f});
    // Anchor and pivot differ on y here, which catches a layout that mixes them up: x = 790 + 100
    // - 20 = 870, y = 390 + 0 + 30 - 10 = 410.
    Element("Middle", panel, {0.5f, 0.f}, {0.5f, 1.f}, {0.f, 30.f}, {40.f, 10.f});
    // A stretched element takes its parent's whole rectangle, so the empty anchor, pivot, position
    // and size play no part and the expected rectangle equals Panel's.
    auto* fill = Element("Fill", panel, {}, {}, {}, {}, true);
    // Measured from Fill's stretched rectangle, not its zero size: x = 790 + 200 - 5 = 985, y =
    // 390 + 50 - 5 = 435.
    Element("Dot", fill, {1.f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {10.f, 10.f});
    // A plain object between elements only groups them: layout skips it.
    auto& group = t.engine.CreateObject("Group", panel);
    // Resolved against Panel, two levels up: y = 390 + 100 - 20 = 470.
    Element("Label", &group, {0.f, 1.f}, {0.f, 1.f}, {0.f, 0.f}, {80.f, 20.f});
  }
  // Returns the object rather than the element, so the result can be passed as the parent of the
  // next call.
  engine::SceneObject* Element(const char* name, engine::SceneObject* parent, glm::vec2 anchor, glm::vec2 pivot,
                               glm::vec2 pos, glm::vec2 size, bool stretch = false) {
    auto& o = t.engine.CreateObject(name, parent);
    auto* e = o.AddComponent<engine::UIElement>();
    e->anchor = anchor;
    e->pivot = pivot;
    e->position = pos;
    e->size = size;
    e->stretch = stretch;
    return &o;
  }
  engine::SceneObject* canvasObj = nullptr;
};

// The rectangle is read as x, y, width, height in canvas units. The canvas lookup is checked for
// each case too, so it must work through nested elements and through the plain Group.
TEST_P(CanvasLayout, RectFromNestedAnchors) {
  engine::SceneObject* o = canvasObj->Find(GetParam().path);
  ASSERT_NE(o, nullptr) << GetParam().path;
  auto* e = o->GetComponent<engine::UIElement>();
  const glm::vec4 r = e->CanvasRect();
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[i], GetParam().rect[i], 1e-4f) << GetParam().path << " [" << i << "]";
  EXPECT_EQ(e->GetCanvas(), canvasObj->GetComponent<engine::Canvas>());
}

INSTANTIATE_TEST_SUITE_P(Tree, CanvasLayout,
                         ::testing::Values(RectCase{"Centered", {450.f, 200.f, 100.f, 100.f}},
                                           RectCase{"Panel", {790.f, 390.f, 200.f, 100.f}},
                                           RectCase{"Panel/Icon", {795.f, 395.f, 50.f, 20.f}},
                                           RectCase{"Panel/Middle", {870.f, 410.f, 40.f, 10.f}},
                                           RectCase{"Panel/Fill", {790.f, 390.f, 200.f, 100.f}},
                                           RectCase{"Panel/Fill/Dot", {985.f, 435.f, 10.f, 10.f}},
                                           RectCase{"Panel/Group/Label", {790.f, 470.f, 80.f, 20.f}}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in parameter
                           // names, so the slashes of the path have to go.
                           std::string name = info.param.path;  // "Panel/Icon" is named "Panel_Icon"
                           for (char& c : name)
                             if (c == '/') c = '_';
                           return name;
                         });

TEST_F(UI, ElementWithoutCanvasHasNoCanvas) {
  auto* e = t.engine.CreateObject("Loose").AddComponent<engine::UIElement>();
  EXPECT_EQ(e->GetCanvas(), nullptr);
}

// --- Slider ---

TEST_F(UI, SliderClampsAndNotifiesOnlyOnChange) {
  auto* s = t.engine.CreateObject("Volume").AddComponent<engine::Slider>();
  s->minValue = 0.f;
  s->maxValue = 10.f;
  s->onValueChanged = {Bind(target, "SetLevel")};
  using V = std::vector<std::string>;

  s->SetValue(5.f);
  // Repeating the held value must add no second call.
  s->SetValue(5.f);
  EXPECT_EQ(receiver->calls, V{"SetLevel 5.000000"});
  s->SetValue(20.f);
  s->SetValue(30.f);  // still at the maximum: no change
  EXPECT_FLOAT_EQ(s->value(), 10.f);
  s->SetValue(-3.f);
  EXPECT_FLOAT_EQ(s->value(), 0.f);
  // The binding receives the clamped value, not the one asked for: 20 arrives as 10 and -3 as 0.
  // The parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(receiver->calls, (V{"SetLevel 5.000000", "SetLevel 10.000000", "SetLevel 0.000000"}));

  // The value moves from 0 to 3, a real change, yet the count of calls stays at three.
  s->SetValueWithoutNotify(3.f);
  EXPECT_FLOAT_EQ(s->value(), 3.f);
  EXPECT_EQ(receiver->calls.size(), 3u);
}

TEST_F(UI, SliderBindingOfAnotherKindGetsItsStoredArgument) {
  auto* s = t.engine.CreateObject("Volume").AddComponent<engine::Slider>();
  // SetLevel takes a float and receives the slider's value, but Add takes an int, so it must get
  // the 7 stored in the binding, and Ping gets nothing.
  s->onValueChanged = {Bind(target, "Add", 7), Bind(target, "Ping")};
  s->SetValue(0.5f);
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Add 7", "Ping"}));
}

// --- Button ---

TEST_F(UI, ButtonClickCallsBindingsInOrder) {
  auto* b = t.engine.CreateObject("Play").AddComponent<engine::Button>();
  // An int, a string and no argument, each taken from the binding's own fields; the recorded order
  // must match the list order.
  b->onClick = {Bind(target, "Add", 3), Bind(target, "Say", 0, "hello"), Bind(target, "Ping")};
  b->Click();
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Add 3", "Say hello", "Ping"}));
}

TEST_F(UI, ButtonIgnoresClicksWhenNotInteractableOrHidden) {
  auto* b = t.engine.CreateObject("Play").AddComponent<engine::Button>();
  b->onClick = {Bind(target, "Ping")};
  b->interactable = false;
  b->Click();
  // Made interactable again before hiding, so that the second click can be refused only because
  // the object is inactive.
  b->interactable = true;
  b->sceneObject().SetActive(false);
  b->Click();
  EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(UI, ButtonClickIsAnOperationByName) {
  auto* b = t.engine.CreateObject("Play").AddComponent<engine::Button>();
  b->onClick = {Bind(target, "Ping")};
  // Goes through the registry by name, as a binding does, so a button can itself be the target of
  // another binding. The result is true when the operation was found.
  EXPECT_TRUE(engine::CallOperation(*b, "Click"));
  EXPECT_EQ(receiver->calls.size(), 1u);
}

// --- Broken bindings ---

TEST_F(UI, MissingTargetLogsAnError) {
  auto* b = t.engine.CreateObject("Play").AddComponent<engine::Button>();
  auto& doomed = t.engine.CreateObject("Doomed");
  // One target that is destroyed below, one that is null from the start and one good target placed
  // last, so that stopping at the first error would be noticed.
  b->onClick = {Bind(&doomed, "Ping"), Bind(nullptr, "Add", 1), Bind(target, "Ping")};
  t.engine.Destroy(&doomed);
  // A frame passes between the destruction and the click, so the binding is called with a target
  // that is already gone.
  t.Steps(1);
  b->Click();
  EXPECT_TRUE(t.log->Contains("binding: target of 'Ping' is missing"));
  EXPECT_TRUE(t.log->Contains("binding: target of 'Add' is missing"));
  EXPECT_EQ(receiver->calls, std::vector<std::string>{"Ping"});  // the good binding still runs
}

// One half of each pair is wrong: a registered component with an unknown operation, or a component
// name that was never registered.
struct BrokenCase {
  const char* component;
  const char* op;
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.component << "." << c.op; }

class BrokenBinding : public UI, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenBinding, ErrorNamesTargetComponentAndOp) {
  auto& menu = t.engine.CreateObject("Menu");
  // Nested under Menu so that the message has to give the whole path, "Menu/Holder", and not just
  // the object's name.
  auto& holder = t.engine.CreateObject("Holder", &menu);
  // The holder does have a Receiver, so "Explode" fails on the operation alone and not on a
  // missing component.
  holder.AddComponent<Receiver>();
  engine::Binding b;
  b.target = &holder;
  b.component = GetParam().component;
  b.op = GetParam().op;
  engine::InvokeBinding(t.engine, b);

  const auto entries = t.log->Entries();
  // Fatal on a mismatch because entries[0] is read next; exactly one entry also means that a
  // broken binding is reported once.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, engine::LogLevel::Error);
  for (const char* part : {"Menu/Holder", GetParam().component, GetParam().op})
    EXPECT_NE(entries[0].message.find(part), std::string::npos) << entries[0].message;
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenBinding,
                         ::testing::Values(BrokenCase{"Receiver", "Explode"}, BrokenCase{"Radio", "Ping"}),
                         [](const auto& info) { return std::string(info.param.component) + "_" + info.param.op; });

// --- In a scene file ---

// What a scene author writes reaches the game: an image's inherited layout and its fill, a
// slider's value, and a button's bindings with an argument of each kind.
TEST(UIScene, FieldsAndBindingsWrittenInAFileArrive) {
  TestEngine t{RegisterReceiver};
  // Declared after the engine it refers to, so it is destroyed before it.
  testing_support::SceneFixture scene(t.engine);
  ASSERT_TRUE(scene.Stage(R"({"objects": [
    {"name": "Manager", "components": [{"type": "Receiver"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Bar", "components": [{"type": "Image", "anchor": [0, 1], "filled": true, "fillAmount": 0.25}]},
      {"name": "Volume", "components": [{"type": "Slider", "value": 0.75}]},
      {"name": "Play", "components": [{"type": "Button", "onClick": [
        {"target": {"ref": "Manager"}, "component": "Receiver", "op": "Add", "int": 3},
        {"target": {"ref": "Manager"}, "component": "Receiver", "op": "SetLevel", "float": 0.5},
        {"target": {"ref": "Manager"}, "component": "Receiver", "op": "Flag", "bool": true},
        {"target": {"ref": "Manager"}, "component": "Receiver", "op": "Say", "string": "hello"}]}]}]}]})"))
      << scene.error;
  EXPECT_TRUE(scene.Problems().empty()) << testing::PrintToString(scene.Problems());
  // The staged objects are attached and given one frame before they are looked up by path.
  scene.Attach();
  t.Steps(1);
  auto* bar = t.engine.Find("Canvas/Bar")->GetComponent<engine::Image>();
  EXPECT_EQ(bar->anchor, glm::vec2(0.f, 1.f));
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(t.engine.Find("Canvas/Volume")->GetComponent<engine::Slider>()->value(), 0.75f);
  // Clicking proves that each {"ref": "Manager"} was resolved to the live object, since the calls
  // are read back from its Receiver.
  t.engine.Find("Canvas/Play")->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(t.engine.Find("Manager")->GetComponent<Receiver>()->calls,
            (std::vector<std::string>{"Add 3", "SetLevel " + std::to_string(0.5f), "Flag on", "Say hello"}));
}

}  // namespace
