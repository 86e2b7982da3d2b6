// Audio state: a clip plays for its length in real time whatever the time scale, the global
// pause holds every source, one-shots play beside the main voice, loops keep going, and a
// disabled or destroyed source stops advancing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "support/ParamNames.h"
#include "support/TestEngine.h"

using testing_support::kFrame;
using testing_support::TestEngine;

namespace {

using testing_support::FloatName;

// Follows audio sources through their list of voices, each with a clip and a position in seconds.
// A test creates a source on a fresh engine, starts it with Play or PlayOneShot, steps the engine
// at 60 frames a second and then reads the voices again. The main voice stands at the front while
// it plays, one-shots follow it, and a finished voice leaves the list. Clips built here carry only
// a name and a length, which is all that these checks use.
std::shared_ptr<const engine::AudioClip> Clip(float length, const char* name = "creak") {
  auto c = std::make_shared<engine::AudioClip>();
  c->name = name;
  c->length = length;
  return c;
}

class Audio : public ::testing::Test {
 protected:
  // Puts the source on a new object of its own, owned by the engine. The clip may be null, for
  // tests of a source that has none.
  engine::AudioSource* NewSource(std::shared_ptr<const engine::AudioClip> clip) {
    auto* s = t.engine.CreateObject("Speaker").AddComponent<engine::AudioSource>();
    s->clip = std::move(clip);
    return s;
  }
  TestEngine t;
};

// Takes the parameter through WithParamInterface because Audio is already a test fixture;
// TestWithParam would bring in a second Test base.
class AudioAtTimeScale : public Audio, public ::testing::WithParamInterface<float> {};

TEST_P(AudioAtTimeScale, PlaysForTheClipLengthInRealTime) {
  t.engine.time().SetTimeScale(GetParam());
  auto* s = NewSource(Clip(1.f));
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // The clip needs 60 frames: it must still play at step 58 and be over at step 61, at every time
  // scale.
  t.Steps(58);
  EXPECT_TRUE(s->isPlaying());
  t.Steps(3);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->Voices().empty());
}

// On scaled time the clip would end after 30 frames at scale 2, after 240 at 0.25 and never at 0,
// so each of these would fail the shared frame counts.
INSTANTIATE_TEST_SUITE_P(Scales, AudioAtTimeScale, ::testing::Values(1.f, 0.f, 0.25f, 2.f),
                         [](const auto& info) { return "scale" + FloatName(info.param); });

TEST_F(Audio, GlobalPauseHoldsEverySource) {
  auto* s = NewSource(Clip(1.f));
  s->Play();
  t.engine.audio().pause = true;
  t.Steps(120);
  EXPECT_TRUE(s->isPlaying());
  // Two seconds have passed and the position has not moved, so after the pause the clip still has
  // its full length to play.
  EXPECT_FLOAT_EQ(s->Voices().front().position, 0.f);
  t.engine.audio().pause = false;
  t.Steps(61);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(Audio, OneShotPlaysBesideTheMainVoice) {
  auto* s = NewSource(Clip(1.f));
  s->Play();
  t.Steps(15);
  const float mainPos = s->Voices().front().position;
  s->PlayOneShot(Clip(0.2f, "drip"));
  s->PlayOneShot(nullptr);  // ignored
  EXPECT_TRUE(s->isPlaying());
  // Stops the test if a voice is missing, before the front one is read.
  ASSERT_EQ(s->Voices().size(), 2u);
  EXPECT_FLOAT_EQ(s->Voices().front().position, mainPos);
  EXPECT_EQ(s->OneShotCount(), 1u);

  // 15 frames are 0.25 seconds, enough to end the 0.2 second one-shot while the main voice is only
  // halfway through.
  t.Steps(15);
  ASSERT_EQ(s->Voices().size(), 1u);
  EXPECT_EQ(s->Voices().front().clip, s->clip);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(Audio, OneShotAloneIsNotTheSourcePlaying) {
  auto* s = NewSource(nullptr);
  s->PlayOneShot(Clip(0.5f));
  // Only the main voice counts as the source playing, although the one-shot is in the list.
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->Voices().size(), 1u);
}

TEST_F(Audio, StopEndsTheMainVoiceOnly) {
  auto* s = NewSource(Clip(1.f));
  s->Play();
  s->PlayOneShot(Clip(0.5f, "drip"));
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  ASSERT_EQ(s->Voices().size(), 1u);
  EXPECT_EQ(s->Voices().front().clip->name, "drip");
}

TEST_F(Audio, LoopKeepsPlayingAndWraps) {
  auto* s = NewSource(Clip(0.5f));
  s->loop = true;
  s->Play();
  // 200 frames are about 3.3 seconds, more than six passes of the half-second clip, yet the
  // position stays within a single pass.
  t.Steps(200);
  EXPECT_TRUE(s->isPlaying());
  const float pos = s->Voices().front().position;
  EXPECT_GE(pos, 0.f);
  EXPECT_LT(pos, 0.5f);
  s->loop = false;  // the current pass finishes, then the source falls silent
  // 31 frames outlast one whole pass, wherever in the clip the loop was switched off.
  t.Steps(31);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(Audio, PlayRestartsTheMainVoice) {
  auto* s = NewSource(Clip(1.f));
  s->Play();
  t.Steps(45);
  s->Play();
  // Still one voice: playing again replaces the main voice and does not add another.
  ASSERT_EQ(s->Voices().size(), 1u);
  EXPECT_FLOAT_EQ(s->Voices().front().position, 0.f);
  // 90 frames in all since the first Play. Without the restart the one-second clip would have
  // ended at 60.
  t.Steps(45);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(Audio, PlayWithoutClipIsSilent) {
  auto* s = NewSource(nullptr);
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->Voices().empty());
}

TEST_F(Audio, PlayOnAwakeStartsWithCreation) {
  // Built detached so that the clip and playOnAwake are set before the source wakes; a component
  // added to a live object could wake before its fields are filled in.
  auto obj = t.engine.NewDetachedObject("Radio");
  auto src = std::make_unique<engine::AudioSource>();
  src->clip = Clip(1.f);
  src->playOnAwake = true;
  auto* s = static_cast<engine::AudioSource*>(obj->AddComponentInstance(std::move(src)));
  engine::StagedScene staged;
  staged.objects.push_back(std::move(obj));
  t.engine.AttachStaged(std::move(staged));
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(Audio, DisabledSourceKeepsItsStateWithoutAdvancing) {
  auto* s = NewSource(Clip(1.f));
  s->Play();
  t.Steps(30);
  const float pos = s->Voices().front().position;
  // Half a second has played by now. While disabled, the source keeps that position and still
  // reports itself as playing.
  s->SetEnabled(false);
  t.Steps(120);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->Voices().front().position, pos);

  // The object is switched off before the source is enabled again, so at no moment are both on and
  // able to advance the clip.
  s->sceneObject().SetActive(false);
  s->SetEnabled(true);  // still on an inactive object
  t.Steps(120);
  EXPECT_FLOAT_EQ(s->Voices().front().position, pos);

  s->sceneObject().SetActive(true);
  // The remaining half second takes 30 frames, with two more for rounding.
  t.Steps(32);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(Audio, DestroyedSourceLeavesTheSystem) {
  auto* s = NewSource(Clip(1.f));
  s->Play();
  const auto& sources = t.engine.audio().Sources();
  // Proves that the source was registered, so the empty list at the end means it was removed.
  ASSERT_NE(std::find(sources.begin(), sources.end(), s), sources.end());
  t.engine.Destroy(&s->sceneObject());
  t.Steps(2);  // advancing a removed source would be a use after free
  EXPECT_TRUE(t.engine.audio().Sources().empty());
}

struct VolumeCase {
  float in;
  float held;
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << "volume " << c.in << " held as " << c.held; }

class AudioVolume : public Audio, public ::testing::WithParamInterface<VolumeCase> {};

// NaN is held as 0. A plain clamp would let it through, because each comparison with NaN is false.
TEST_P(AudioVolume, HeldWithinZeroToOne) {
  auto* s = NewSource(nullptr);
  s->SetVolume(GetParam().in);
  EXPECT_FLOAT_EQ(s->volume, GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(Values, AudioVolume,
                         ::testing::Values(VolumeCase{0.4f, 0.4f}, VolumeCase{2.f, 1.f}, VolumeCase{-1.f, 0.f},
                                           VolumeCase{std::numeric_limits<float>::quiet_NaN(), 0.f}),
                         [](const auto& info) { return "volume" + FloatName(info.param.in); });

}  // namespace
