// The mixer between the engine's audio state and the device: voices at their volumes, the
// global pause, loops, voices that end or are stopped, the snapshot of the engine, and
// sounds placed around the listener (panned to their side, quieter with distance).
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/window/Mixer.h"
#include "support/TestEngine.h"

using engine::MixSnapshot;
using engine::MixVoice;
using engine::Mixer;
using testing_support::TestEngine;

namespace {

constexpr int kRate = 1000;  // one sample per millisecond keeps the arithmetic readable

// Every clip sounds as a constant 0.5, so what comes out is the gain.
std::vector<float> Flat(const engine::AudioClip& clip, int rate) {
  return std::vector<float>(static_cast<std::size_t>(clip.length * static_cast<float>(rate) + 0.5f), 0.5f);
}

std::shared_ptr<const engine::AudioClip> Clip(float length) {
  auto c = std::make_shared<engine::AudioClip>();
  c->name = "test";
  c->length = length;
  return c;
}

std::vector<float> MixFrames(Mixer& m, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  m.Mix(out.data(), frames);
  return out;
}

class MixerTest : public ::testing::Test {
 protected:
  Mixer mixer{kRate, Flat};
  int source = 0;  // any address names the source
  MixVoice Voice(std::shared_ptr<const engine::AudioClip> clip, float gain, bool loop = false, std::uint64_t id = 1) {
    return {&source, id, std::move(clip), 0.f, gain, loop};
  }
};

TEST_F(MixerTest, AVoicePlaysAtItsGainOnBothChannels) {
  mixer.Submit({false, {Voice(Clip(1.f), 0.5f)}});
  const auto out = MixFrames(mixer, 10);
  for (float v : out) EXPECT_FLOAT_EQ(v, 0.25f);
}

TEST_F(MixerTest, VoicesAddUp) {
  auto clip = Clip(1.f);
  mixer.Submit({false, {Voice(clip, 0.4f, false, 1), Voice(clip, 0.6f, false, 2)}});
  EXPECT_FLOAT_EQ(MixFrames(mixer, 4)[0], 0.5f);
}

TEST_F(MixerTest, AGainChangeGlidesToItsValueWithinABlock) {
  auto clip = Clip(1.f);
  mixer.Submit({false, {Voice(clip, 1.f)}});
  MixFrames(mixer, 10);
  mixer.Submit({false, {Voice(clip, 0.f)}});
  const auto glide = MixFrames(mixer, 10);
  EXPECT_GT(glide[0], 0.f);               // no sudden jump
  EXPECT_NEAR(glide[18], 0.f, 1e-6f);     // there by the end of the block
  EXPECT_FLOAT_EQ(MixFrames(mixer, 4)[0], 0.f);
}

TEST_F(MixerTest, PauseSilencesAndHoldsThePlace) {
  auto clip = Clip(0.02f);  // 20 samples
  mixer.Submit({false, {Voice(clip, 1.f)}});
  MixFrames(mixer, 10);
  mixer.Submit({true, {Voice(clip, 1.f)}});
  for (float v : MixFrames(mixer, 50)) EXPECT_EQ(v, 0.f);
  EXPECT_EQ(mixer.PlayingCount(), 1u);
  mixer.Submit({false, {Voice(clip, 1.f)}});
  const auto rest = MixFrames(mixer, 20);
  EXPECT_FLOAT_EQ(rest[2 * 9], 0.5f);   // the last 10 samples of the clip, after the pause
  EXPECT_FLOAT_EQ(rest[2 * 10], 0.f);   // then it is over
}

TEST_F(MixerTest, LoopsWrapAndOneShotsEnd) {
  auto clip = Clip(0.01f);  // 10 samples
  mixer.Submit({false, {Voice(clip, 0.8f, true, 1), Voice(clip, 0.8f, false, 2)}});
  const auto out = MixFrames(mixer, 30);
  EXPECT_FLOAT_EQ(out[2 * 5], 0.8f);   // both sound
  EXPECT_FLOAT_EQ(out[2 * 25], 0.4f);  // only the loop, in its third pass
  EXPECT_EQ(mixer.PlayingCount(), 1u);
}

TEST_F(MixerTest, AFinishedVoiceDoesNotStartAgainWhileTheEngineStillListsIt) {
  auto clip = Clip(0.01f);
  mixer.Submit({false, {Voice(clip, 1.f)}});
  MixFrames(mixer, 20);
  // The engine's clock lags a little: the same voice is still reported.
  mixer.Submit({false, {Voice(clip, 1.f)}});
  for (float v : MixFrames(mixer, 10)) EXPECT_EQ(v, 0.f);
}

TEST_F(MixerTest, AStoppedVoiceFadesOutQuickly) {
  auto clip = Clip(1.f);
  mixer.Submit({false, {Voice(clip, 1.f)}});
  MixFrames(mixer, 5);
  mixer.Submit({false, {}});
  const auto fade = MixFrames(mixer, 20);
  EXPECT_GT(fade[0], 0.f);
  EXPECT_LT(fade[2], fade[0]);
  EXPECT_FLOAT_EQ(fade[2 * 19], 0.f);
  EXPECT_EQ(mixer.PlayingCount(), 0u);
}

TEST_F(MixerTest, ANewVoiceStartsWhereTheEngineHasIt) {
  auto clip = Clip(0.02f);
  MixVoice v = Voice(clip, 1.f);
  v.position = 0.015f;  // 5 samples left
  mixer.Submit({false, {v}});
  const auto out = MixFrames(mixer, 10);
  EXPECT_FLOAT_EQ(out[2 * 4], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * 5], 0.f);
}

TEST_F(MixerTest, LoudMomentsAreLimitedNotWrapped) {
  auto clip = Clip(1.f);
  std::vector<MixVoice> many;
  for (std::uint64_t i = 1; i <= 8; ++i) many.push_back(Voice(clip, 1.f, false, i));
  mixer.Submit({false, many});
  for (float v : MixFrames(mixer, 4)) {
    EXPECT_LE(v, 1.f);
    EXPECT_GT(v, 0.9f);
  }
}

TEST_F(MixerTest, ClipsAreMadeOnce) {
  auto clip = Clip(0.5f);
  mixer.Prepare(clip);
  mixer.Prepare(clip);
  mixer.Submit({false, {Voice(clip, 1.f)}});
  EXPECT_EQ(mixer.BufferCount(), 1u);
}

// --- The engine's side ---

TEST(MixSnapshotOfEngine, TakesVolumesMuteEnabledAndPause) {
  TestEngine t;
  auto clip = Clip(2.f);
  auto& o = t.engine.CreateObject("Music");
  auto* loud = o.AddComponent<engine::AudioSource>();
  loud->clip = clip;
  loud->SetVolume(0.5f);
  loud->Play();
  auto* muted = t.engine.CreateObject("Muted").AddComponent<engine::AudioSource>();
  muted->clip = clip;
  muted->mute = true;
  muted->Play();
  auto& hidden = t.engine.CreateObject("Hidden");
  auto* off = hidden.AddComponent<engine::AudioSource>();
  off->clip = clip;
  off->Play();
  hidden.SetActive(false);
  loud->PlayOneShot(clip, 0.5f);
  t.engine.audio().masterVolume = 0.8f;

  MixSnapshot snap = engine::SnapshotAudio(t.engine.audio());
  EXPECT_FALSE(snap.paused);
  ASSERT_EQ(snap.voices.size(), 2u);  // the main voice and the one-shot of the audible source
  EXPECT_FLOAT_EQ(snap.voices[0].gain, 0.4f);
  EXPECT_FLOAT_EQ(snap.voices[1].gain, 0.2f);
  t.engine.audio().pause = true;
  EXPECT_TRUE(engine::SnapshotAudio(t.engine.audio()).paused);
}

// --- Sounds in space ---

TEST_F(MixerTest, APannedVoiceLeansToItsSide) {
  auto clip = Clip(1.f);
  MixVoice left = Voice(clip, 1.f, false, 1);
  left.pan = -0.5f;
  mixer.Submit({false, {left}});
  const auto out = MixFrames(mixer, 4);
  EXPECT_FLOAT_EQ(out[0], 0.5f);   // left: the whole voice
  EXPECT_FLOAT_EQ(out[1], 0.25f);  // right: half of it
}

// Heard from the origin looking down +Z (right hand along +X), full volume within 2 m,
// silent from 20 m.
engine::VoicePlacement HeardFrom(glm::vec3 source, float blend = 1.f) {
  return engine::PlaceVoice({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, source, 2.f, 20.f, blend);
}

TEST(PlaceVoice, DistanceSideAndBlend) {
  EXPECT_FLOAT_EQ(HeardFrom({0, 0, 1}).gain, 1.f) << "within the near distance: full volume";
  EXPECT_FLOAT_EQ(HeardFrom({0, 0, 1}).pan, 0.f) << "straight ahead: centred";
  EXPECT_FLOAT_EQ(HeardFrom({0, 0, 4}).gain, 0.5f) << "twice the near distance: half";
  EXPECT_GT(HeardFrom({0, 0, 10}).gain, HeardFrom({0, 0, 16}).gain);
  EXPECT_FLOAT_EQ(HeardFrom({0, 0, 20}).gain, 0.f) << "at the far distance: silent";
  EXPECT_FLOAT_EQ(HeardFrom({0, 0, 500}).gain, 0.f);
  EXPECT_LT(HeardFrom({-3, 0, 0}).pan, -0.5f) << "to the left: panned left";
  EXPECT_GT(HeardFrom({3, 0, 0}).pan, 0.5f) << "to the right: panned right";
  EXPECT_GT(HeardFrom({-3, 0, 0}).pan, -1.f) << "never wholly in one ear";
  EXPECT_LT(HeardFrom({0, 0, -3}).gain, HeardFrom({0, 0, 3}).gain) << "behind is a little duller";
  const auto unplaced = HeardFrom({-15, 0, 0}, 0.f);
  EXPECT_FLOAT_EQ(unplaced.gain, 1.f);
  EXPECT_FLOAT_EQ(unplaced.pan, 0.f);
  const auto half = HeardFrom({0, 0, 4}, 0.5f);
  EXPECT_FLOAT_EQ(half.gain, 0.75f) << "half placed: half way between";
}

TEST(PlaceVoice, NonsenseDistancesStayFinite) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const auto& p : {engine::PlaceVoice({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 5}, nan, nan, 1.f),
                        engine::PlaceVoice({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 5}, -1.f, -5.f, 1.f),
                        engine::PlaceVoice({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {nan, 0, 5}, 1.f, 10.f, nan),
                        engine::PlaceVoice({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 1.f, 10.f, 1.f)}) {
    EXPECT_TRUE(std::isfinite(p.gain));
    EXPECT_TRUE(std::isfinite(p.pan));
    EXPECT_GE(p.gain, 0.f);
    EXPECT_LE(p.gain, 1.f);
  }
}

// The player's camera hears; a growl to its left comes out louder on the left channel.
class PlacedInTheEngine : public ::testing::Test {
 protected:
  PlacedInTheEngine() {
    auto& head = t.engine.CreateObject("Camera");
    head.SetLocalPosition({10, 1.6f, 0});
    head.SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));  // looks down +X: right is -Z
    ears = head.AddComponent<engine::AudioListener>();
  }
  engine::AudioSource* Speaker(glm::vec3 at, float blend) {
    auto& o = t.engine.CreateObject("Speaker");
    o.SetLocalPosition(at);
    auto* s = o.AddComponent<engine::AudioSource>();
    s->clip = Clip(1.f);
    s->spatialBlend = blend;
    s->minDistance = 1.f;
    s->maxDistance = 30.f;
    s->Play();
    return s;
  }
  // Left and right channels of what the snapshot plays, through a mixer.
  std::pair<float, float> Channels() {
    Mixer mixer{kRate, Flat};
    mixer.Submit(engine::SnapshotAudio(t.engine.audio()));
    const auto out = MixFrames(mixer, 4);
    return {out[0], out[1]};
  }
  TestEngine t;
  engine::AudioListener* ears = nullptr;
};

TEST_F(PlacedInTheEngine, ASourceToTheListenersLeftIsLouderOnTheLeft) {
  Speaker({10, 1.6f, 3}, 1.f);  // +Z is the left hand of a listener looking down +X
  const auto [left, right] = Channels();
  EXPECT_GT(left, 0.f);
  EXPECT_GT(left, right * 3.f) << "left " << left << ", right " << right;
}

TEST_F(PlacedInTheEngine, ASourceToTheRightIsLouderOnTheRightAndFartherIsQuieter) {
  auto* near = Speaker({10, 1.6f, -2}, 1.f);
  const auto [nearLeft, nearRight] = Channels();
  EXPECT_GT(nearRight, nearLeft);
  near->sceneObject().SetLocalPosition({10, 1.6f, -12});
  const auto [farLeft, farRight] = Channels();
  EXPECT_LT(farRight, nearRight);
  EXPECT_GT(farRight, farLeft);
}

TEST_F(PlacedInTheEngine, UnplacedSourcesAndSourcesWithoutAListenerSoundTheSameEverywhere) {
  Speaker({10, 1.6f, 3}, 0.f);  // music: placed nowhere
  auto [left, right] = Channels();
  EXPECT_FLOAT_EQ(left, 0.5f);
  EXPECT_FLOAT_EQ(right, 0.5f);
  t.engine.Destroy(&ears->sceneObject());
  t.Steps(1);
  EXPECT_EQ(t.engine.audio().Listener(), nullptr);
  Speaker({10, 1.6f, 25}, 1.f);  // placed, but nobody hears from anywhere
  std::tie(left, right) = Channels();
  EXPECT_FLOAT_EQ(left, right);
  EXPECT_GT(left, 0.9f);  // both speakers at full volume, centred (under the limiter)
}

TEST_F(PlacedInTheEngine, TheNewestEnabledListenerHearsAndTheOldOneTakesOverWhenItGoes) {
  auto& other = t.engine.CreateObject("Other");
  auto* second = other.AddComponent<engine::AudioListener>();
  EXPECT_EQ(t.engine.audio().Listener(), second);
  other.SetActive(false);
  EXPECT_EQ(t.engine.audio().Listener(), ears);
}

}  // namespace
