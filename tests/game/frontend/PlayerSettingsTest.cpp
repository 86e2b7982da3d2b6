// The player's settings beyond the menu's volumes: the settings panel's view controls show and
// store look sensitivity, brightness and inverted look under their Prefs keys; the level's
// player takes the look settings; sources follow the stored "Sound" and "Music" volumes; a
// stored value out of range is held within it with a warning and left as stored.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "FrontendScene.h"
#include "game/GameTypes.h"
#include "game/SettingsKeys.h"
#include "game/frontend/LookSettings.h"
#include "game/frontend/PrefsVolume.h"
#include "game/frontend/ViewSettings.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/UI.h"
#include "platform/fpkit/FirstPersonController.h"

using frontend_test::FrontendEngine;
namespace k = settings_keys;

namespace {

// The panel starts inactive so that a test can fill the store before the controls first read it.
// The slider limits, 0.25 to 3 and 0.5 to 2, are also the ranges to which stored values are held,
// and both contain the default of 1.
constexpr const char* kPanel = R"({"objects": [
    {"name": "Settings", "active": false, "components": [
      {"type": "ViewSettings", "LookSlider": {"ref": "Settings/Look"},
       "BrightnessSlider": {"ref": "Settings/Brightness"}, "InvertLabel": {"ref": "Settings/Invert/Label"}}],
     "children": [
      {"name": "Look", "components": [{"type": "Slider", "minValue": 0.25, "maxValue": 3, "onValueChanged": [
        {"target": {"ref": "Settings"}, "component": "ViewSettings", "op": "LookChanged"}]}]},
      {"name": "Brightness", "components": [{"type": "Slider", "minValue": 0.5, "maxValue": 2, "onValueChanged": [
        {"target": {"ref": "Settings"}, "component": "ViewSettings", "op": "BrightnessChanged"}]}]},
      {"name": "Invert", "components": [{"type": "Button", "onClick": [
        {"target": {"ref": "Settings"}, "component": "ViewSettings", "op": "ToggleInvert"}]}],
       "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]}]})";

class ViewControls : public ::testing::Test {
 protected:
  // Loads the scene with the panel still closed; nothing is shown until a test calls OpenPanel.
  ViewControls() {
    t.Scene("MainMenu", kPanel);
    t.Open("MainMenu");
  }
  // Runs one frame after activation, so the checks see the controls once the panel has been
  // through an update.
  void OpenPanel() {
    t.Find("Settings")->SetActive(true);
    t.Steps(1);
  }
  engine::Prefs& prefs() { return t.engine.prefs(); }
  FrontendEngine t;
};

TEST_F(ViewControls, AFirstVisitShowsTheDefaultsAndStoresNothing) {
  OpenPanel();
  EXPECT_FLOAT_EQ(t.Get<engine::Slider>("Settings/Look")->value(), 1.f);
  EXPECT_FLOAT_EQ(t.Get<engine::Slider>("Settings/Brightness")->value(), 1.f);
  EXPECT_EQ(t.Get<engine::Text>("Settings/Invert/Label")->text, "Invert look: off");
  // Filling a slider can fire its change binding just as a drag does. Missing keys prove that
  // showing a default is not mistaken for a choice by the player.
  EXPECT_FALSE(prefs().HasKey(k::kLookSensitivity));
  EXPECT_FALSE(prefs().HasKey(k::kBrightness));
  EXPECT_FALSE(prefs().HasKey(k::kInvertLook));
}

TEST_F(ViewControls, DraggingAndClickingStoreTheirKeys) {
  OpenPanel();
  t.Get<engine::Slider>("Settings/Look")->SetValue(2.f);
  t.Get<engine::Slider>("Settings/Brightness")->SetValue(1.5f);
  t.Get<engine::Button>("Settings/Invert")->Click();
  EXPECT_FLOAT_EQ(prefs().GetFloat(k::kLookSensitivity), 2.f);
  EXPECT_FLOAT_EQ(prefs().GetFloat(k::kBrightness), 1.5f);
  // The flag is kept as an int, 1 for inverted and 0 for normal. The second click writes 0 rather
  // than removing the key.
  EXPECT_EQ(prefs().GetInt(k::kInvertLook), 1);
  EXPECT_EQ(t.Get<engine::Text>("Settings/Invert/Label")->text, "Invert look: on");
  t.Get<engine::Button>("Settings/Invert")->Click();
  EXPECT_EQ(prefs().GetInt(k::kInvertLook), 0);
}

TEST_F(ViewControls, ReopeningShowsWhatIsStored) {
  // None of these is a default, so a panel that ignored the store would fail on every control.
  prefs().SetFloat(k::kLookSensitivity, 0.5f);
  prefs().SetFloat(k::kBrightness, 1.8f);
  prefs().SetInt(k::kInvertLook, 1);
  OpenPanel();
  EXPECT_FLOAT_EQ(t.Get<engine::Slider>("Settings/Look")->value(), 0.5f);
  EXPECT_FLOAT_EQ(t.Get<engine::Slider>("Settings/Brightness")->value(), 1.8f);
  EXPECT_EQ(t.Get<engine::Text>("Settings/Invert/Label")->text, "Invert look: on");
  EXPECT_EQ(prefs().GetInt(k::kInvertLook), 1) << "showing it does not flip it";
}

TEST_F(ViewControls, AStoredValueOutOfRangeIsHeldWithinItAndLeftAsStored) {
  prefs().SetFloat(k::kLookSensitivity, 50.f);
  // NaN compares false with both ends of a range, so plain limit checks would let it through. It
  // has no nearer end either, so brightness falls back to the default of 1, while 50 is held at
  // the upper end, 3.
  prefs().SetFloat(k::kBrightness, std::numeric_limits<float>::quiet_NaN());
  OpenPanel();
  EXPECT_FLOAT_EQ(t.Get<engine::Slider>("Settings/Look")->value(), 3.f);
  EXPECT_FLOAT_EQ(t.Get<engine::Slider>("Settings/Brightness")->value(), 1.f);
  EXPECT_TRUE(t.log->ContainsSubstring("settings: LookSensitivity is 50, outside 0.25..3; using 3"));
  EXPECT_TRUE(t.log->ContainsSubstring("settings: Brightness is nan"));
  // The correction applies to what is shown and not to the store. Brightness is not compared here,
  // since NaN is not equal even to itself.
  EXPECT_FLOAT_EQ(prefs().GetFloat(k::kLookSensitivity), 50.f);
}

// The level's side: the player and its sources.
class LevelSettings : public ::testing::Test {
 protected:
  // The order matters: LookSettings multiplies the controller's sensitivity when it is enabled, so
  // the player's own value has to be in place before that component is added.
  engine::FirstPersonController* Player(float ownSensitivity) {
    auto& body = t.engine.CreateObject("Player");
    auto* c = body.AddComponent<engine::FirstPersonController>();
    c->lookSensitivity = ownSensitivity;
    body.AddComponent<LookSettings>();
    return c;
  }
  // Here the component is added before its key and base volume are known, so enabling has to be
  // run again by hand. The resulting volume is the stored one times base.
  engine::AudioSource* Source(const std::string& key, float base) {
    auto& o = t.engine.CreateObject("Speaker");
    auto* s = o.AddComponent<engine::AudioSource>();
    auto* v = o.AddComponent<PrefsVolume>();
    v->key = key;
    v->baseVolume = base;
    v->OnEnable();  // as the level's start does, after the fields are set
    return s;
  }
  // Objects are built in code on a bare engine, so only the game's component types are registered
  // and no scene is opened.
  testing_support::TestEngine t{RegisterGameTypes};
};

TEST_F(LevelSettings, ThePlayerTakesTheLookSettings) {
  t.engine.prefs().SetFloat(k::kLookSensitivity, 2.f);
  t.engine.prefs().SetInt(k::kInvertLook, 1);
  auto* c = Player(0.5f);
  // The player's own 0.5 times the stored 2 gives 1.
  EXPECT_FLOAT_EQ(c->lookSensitivity, 1.f) << "the setting multiplies the player's own";
  EXPECT_TRUE(c->invertLook);
  c->sceneObject().SetActive(false);
  c->sceneObject().SetActive(true);
  // Multiplying the already scaled value again would give 2, so the component has to work from the
  // player's original sensitivity on each enable.
  EXPECT_FLOAT_EQ(c->lookSensitivity, 1.f) << "enabled again: not multiplied twice";
}

TEST_F(LevelSettings, WithoutStoredSettingsThePlayerIsAsTheSceneMadeIt) {
  auto* c = Player(1.25f);
  // An unset sensitivity counts as 1, which leaves the scene's 1.25 unchanged.
  EXPECT_FLOAT_EQ(c->lookSensitivity, 1.25f);
  EXPECT_FALSE(c->invertLook);
}

TEST_F(LevelSettings, SourcesFollowTheStoredVolumes) {
  EXPECT_FLOAT_EQ(Source("Sound", 0.8f)->volume, 0.8f) << "first run: sound at full";
  // The default of 0.5 times the base of 0.9 gives 0.45. These defaults match the ones the menu
  // writes on its first run, so a level started without the menu sounds the same.
  EXPECT_FLOAT_EQ(Source("Music", 0.9f)->volume, 0.45f) << "first run: music at half";
  t.engine.prefs().SetFloat(k::kSound, 0.25f);
  t.engine.prefs().SetFloat(k::kMusic, 0.f);
  // Each check makes a new source, because the volume is taken from the store on enable: 0.25
  // times 0.8 gives 0.2. The sources are given literal key names and the store the shared
  // constants, so the two must agree.
  EXPECT_FLOAT_EQ(Source("Sound", 0.8f)->volume, 0.2f);
  // A stored 0 is a real choice and must mute the source, not be taken for a missing value and
  // replaced by the default.
  EXPECT_FLOAT_EQ(Source("Music", 0.9f)->volume, 0.f);
}

}  // namespace
