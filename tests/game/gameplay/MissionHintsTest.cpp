// Knowing what to do next: the objective line names the running mission's missing items and
// where to look, where the red circle is while one is carried, and the way out at the end;
// the mission-complete panel says which door opened; the door's frame creaks when it opens;
// the running mission's drop zone has a dim mark while it is hidden.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MissionScene.h"
#include "game/GameTypes.h"
#include "game/gameplay/DoorOpenCue.h"
#include "game/gameplay/DropZoneMarker.h"
#include "game/gameplay/MissionCompleteMessage.h"
#include "game/gameplay/ObjectiveHint.h"
#include "platform/engine/Audio.h"
#include "platform/fpkit/ItemLabel.h"
#include "platform/fpkit/PickUpInteraction.h"

using gameplay_test::MissionScene;

namespace {

// A level of two missions with an ObjectiveHint on the same object as the text it writes. Begin is
// left to each test, so labelled items can be placed before the level starts.
class Hints : public ::testing::Test {
 protected:
  Hints() {
    auto& player = m.t.engine.CreateObject("Player");
    player.SetTag("Player");
    pick = player.AddComponent<engine::PickUpInteraction>();
    line = m.t.engine.CreateObject("Objective").AddComponent<engine::Text>();
    // Differs from every line the hint can produce, so an exact match later proves that the hint
    // wrote it.
    line->text = "as the scene wrote it";
    hint = line->sceneObject().AddComponent<ObjectiveHint>();
    // Both lists go by mission index: entry 0 serves the key and candles, entry 1 the music box.
    // The final hint belongs to no mission and shows once both are done.
    hint->searchHints = {"Search the kitchen.", "Search upstairs."};
    hint->dropZoneHints = {"in the foyer", "in the bedroom"};
    hint->finalHint = "Get out.";
  }
  // The object keeps its exact name, which deliveries are matched by; the label is only the
  // wording the player reads.
  engine::SceneObject& Labelled(const std::string& name, const std::string& label) {
    engine::SceneObject& o = m.Pick(name);
    o.AddComponent<engine::ItemLabel>()->label = label;
    return o;
  }
  // Candle is listed twice so that the line has to group equal items and count them.
  MissionScene m{{"RustyKey", "Candle", "Candle"}, {"MusicBox"}};
  engine::PickUpInteraction* pick = nullptr;
  engine::Text* line = nullptr;
  ObjectiveHint* hint = nullptr;
};

TEST_F(Hints, NamesWhatIsMissingAndWhereToLook) {
  Labelled("RustyKey", "the rusty key");
  Labelled("Candle", "the candle");
  m.Begin();
  m.t.Steps(1);
  EXPECT_EQ(line->text, "Find the rusty key and the candle (2). Search the kitchen.");
  ASSERT_TRUE(m.DeliverNew("Candle"));
  // With one of two candles delivered the number disappears: it is written only when more than one
  // is missing.
  EXPECT_EQ(line->text, "Find the rusty key and the candle. Search the kitchen.");
}

// No labelled object exists here, so the wording comes from the item name: RustyKey is split at
// its capitals, put in lower case and given an article, which makes "the rusty key".
TEST_F(Hints, AnItemWithoutALabelIsNamedFromItsObject) {
  m.Begin();
  m.t.Steps(1);
  EXPECT_EQ(line->text, "Find the rusty key and the candle (2). Search the kitchen.");
}

TEST_F(Hints, CarryingANeededItemSaysWhereTheRedCircleIs) {
  engine::SceneObject& key = Labelled("RustyKey", "the rusty key");
  m.Begin();
  ASSERT_TRUE(pick->PickUp(key));
  m.t.Steps(1);
  EXPECT_EQ(line->text, "Take the rusty key to the red circle in the foyer.");
  pick->Drop();
  m.t.Steps(1);
  // rfind with position 0 matches only at the start, so this asks whether the line begins with
  // "Find " and leaves the rest open.
  EXPECT_EQ(line->text.rfind("Find ", 0), 0u);
}

// The label is capitalised because it opens the sentence, and the missing items follow without the
// search hint.
TEST_F(Hints, CarryingSomethingElseSaysSo) {
  engine::SceneObject& cheese = Labelled("Cheese", "the cheese");
  m.Begin();
  ASSERT_TRUE(pick->PickUp(cheese));
  m.t.Steps(1);
  EXPECT_EQ(line->text,
            "The cheese is not what the house wants. Drop it and find the rusty key and the candle (2).");
}

TEST_F(Hints, TheNextMissionAndTheEnd) {
  m.Begin();
  for (const char* n : {"RustyKey", "Candle", "Candle"}) ASSERT_TRUE(m.DeliverNew(n));
  // The third delivery completes mission 0, so the line now takes its item and its search hint
  // from index 1.
  m.t.Steps(1);
  EXPECT_EQ(line->text, "Find the music box. Search upstairs.");
  ASSERT_TRUE(m.DeliverNew("MusicBox"));
  m.t.Steps(1);
  EXPECT_EQ(line->text, "Get out.");
}

// There is no mission manager in this engine, so the hint has nothing to report and must not blank
// or replace the text.
TEST(HintsWithoutALevel, LeaveTheSceneTextAlone) {
  testing_support::TestEngine t{RegisterGameTypes};
  auto* text = t.engine.CreateObject("Objective").AddComponent<engine::Text>();
  text->text = "Carry what the house hid into the red circle";
  text->sceneObject().AddComponent<ObjectiveHint>();
  t.Steps(3);
  EXPECT_EQ(text->text, "Carry what the house hid into the red circle");
}

TEST(MissionComplete, ThePanelSaysWhichDoorOpened) {
  // The third mission is there so that delivering the doll is not the last completion, which would
  // not show the panel at all.
  MissionScene m({{"Key"}, {"Doll"}, {"Bell"}});
  auto* label = m.t.engine.CreateObject("Label", m.s.missionCompletePanel).AddComponent<engine::Text>();
  label->text = "A door has opened somewhere in the dark...";
  auto* message = m.s.missionCompletePanel->AddComponent<MissionCompleteMessage>();
  message->label = label;
  message->messages = {"The study door is open.", ""};
  m.Begin();
  ASSERT_TRUE(m.DeliverNew("Key"));
  EXPECT_TRUE(m.s.missionCompletePanel->ActiveSelf());
  EXPECT_EQ(label->text, "The study door is open.");
  // Switched off by hand so that the second completion has to show the panel again, this time with
  // the empty message at index 1.
  m.s.missionCompletePanel->SetActive(false);
  ASSERT_TRUE(m.DeliverNew("Doll"));
  EXPECT_EQ(label->text, "The study door is open.") << "an empty line keeps what the panel says";
}

TEST(DoorCue, TheFrameCreaksWhenItsDoorOpensAndNotAsTheLevelStarts) {
  MissionScene m({{"Key"}, {"Doll"}});
  auto clip = gameplay_test::Sounds::Clip("creak");
  std::vector<DoorOpenCue*> cues;
  for (const auto& mission : m.s.missions) {
    auto& frame = m.t.engine.CreateObject("Frame");
    frame.AddComponent<engine::AudioSource>();
    auto* cue = frame.AddComponent<DoorOpenCue>();
    // Each cue sits on a frame of its own and only watches the door, because the door object
    // itself is deactivated when it opens.
    cue->door = mission.dummyDoor;
    cue->openSound = clip;
    cues.push_back(cue);
  }
  m.Begin();
  m.t.Steps(2);
  EXPECT_EQ(cues[0]->Cues(), 0);
  EXPECT_EQ(cues[1]->Cues(), 0) << "the level hides the later doors as it starts";
  // Completing mission 0 hides its door and shows the door of mission 1. Only the first of these
  // changes may creak.
  ASSERT_TRUE(m.DeliverNew("Key"));
  m.t.Steps(1);
  EXPECT_EQ(cues[0]->Cues(), 1);
  EXPECT_EQ(cues[0]->sceneObject().GetComponent<engine::AudioSource>()->OneShotCount(), 1u);
  EXPECT_EQ(cues[1]->Cues(), 0);
}

TEST(ZoneMark, ShowsWhileTheRunningMissionsZoneIsHidden) {
  MissionScene m({{"Key"}, {"Doll"}});
  std::vector<engine::SceneObject*> marks;
  for (const auto& mission : m.s.missions) {
    auto& marker = m.t.engine.CreateObject("Marker");
    marker.AddComponent<DropZoneMarker>()->zone = mission.dropZone;
    // The tests read the child ring, not the marker: the marker object stays active so that its
    // component can bring the ring back.
    marks.push_back(&m.t.engine.CreateObject("Ring", &marker));
  }
  m.Begin();
  m.t.Steps(1);
  EXPECT_TRUE(marks[0]->ActiveSelf());
  EXPECT_FALSE(marks[1]->ActiveSelf()) << "not the running mission's";
  m.ShowCurrentZone();  // the player picked something up
  m.t.Steps(1);
  EXPECT_FALSE(marks[0]->ActiveSelf()) << "the zone itself shows";
  ASSERT_TRUE(m.DeliverNew("Key"));
  m.t.Steps(1);
  // The zone of mission 0 is hidden again by now, but its mission is over, so a hidden zone alone
  // does not bring the mark back.
  EXPECT_FALSE(marks[0]->ActiveSelf());
  EXPECT_TRUE(marks[1]->ActiveSelf());
}

}  // namespace
