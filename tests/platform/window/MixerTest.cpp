// The mixer between the engine's audio state and the device: voices at their volumes, the
// global pause, loops, voices that end or are stopped, and the snapshot of the engine.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Audio.h"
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

}  // namespace
