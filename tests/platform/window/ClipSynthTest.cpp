// Clips made by the synthesiser: the voice chosen from the clip's synth name or its name,
// buffers exactly as long as the clip (up to the cap), audible, in range, repeatable, and an
// ambient loop without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "platform/window/ClipSynth.h"

using engine::AudioClip;
using engine::SynthVoice;

namespace {

// Builds AudioClip values in memory, hands them to the synthesiser and checks the samples that
// come back. Clip() defaults synth to "click", the value that leaves the choice of voice to the
// name, so the tests that make sound pick a voice by name alone. Two table-driven suites cover
// voice choice and buffer length; the other tests measure the samples themselves: peak, equality
// of two runs, last value and the step across the loop point. No state is shared between tests, so
// they can run in any order.
AudioClip Clip(std::string name, float length, std::string synth = "click") {
  AudioClip c;
  c.name = std::move(name);
  c.length = length;
  c.synth = std::move(synth);
  return c;
}

struct VoiceCase {
  const char* name;
  const char* synth;
  const char* clipName;
  SynthVoice voice;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the struct's raw bytes.
void PrintTo(const VoiceCase& c, std::ostream* os) { *os << c.name; }

class VoiceChoice : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(VoiceChoice, FollowsTheSynthNameThenTheClipName) {
  const VoiceCase& c = GetParam();
  EXPECT_EQ(engine::ChooseSynthVoice(c.synth, c.clipName), c.voice)
      << "got " << engine::SynthVoiceName(engine::ChooseSynthVoice(c.synth, c.clipName));
}

// Rows whose synth and clip name point to different voices pin the precedence: "sting" with
// "doorOpen" must give Sting. "click" or an unknown synth such as "theremin" hands the choice to
// the name, so "ghostWail" gives Scream. The first field becomes part of the test's name, so it
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Clips, VoiceChoice,
    ::testing::Values(VoiceCase{"SynthNamesTheVoice", "chime", "accept", SynthVoice::Chime},
                      VoiceCase{"SynthBeatsTheName", "sting", "doorOpen", SynthVoice::Sting},
                      VoiceCase{"DefaultSynthLetsTheNameDecide", "click", "DoorCreak", SynthVoice::Door},
                      VoiceCase{"AmbientMusic", "click", "Ambient Music", SynthVoice::Ambient},
                      VoiceCase{"MenuMusic", "click", "menuMusic", SynthVoice::Ambient},
                      VoiceCase{"EnemyStrike", "click", "enemyStrike", SynthVoice::Strike},
                      VoiceCase{"DieSound", "click", "dieSound", SynthVoice::Strike},
                      VoiceCase{"SwitchPress", "click", "switchPress", SynthVoice::Switch},
                      VoiceCase{"ButtonClick", "click", "buttonClick", SynthVoice::Switch},
                      VoiceCase{"JumpScare", "click", "jumpscare", SynthVoice::Sting},
                      VoiceCase{"UnknownIsAClick", "click", "whatever", SynthVoice::Click},
                      VoiceCase{"HeartbeatIsNotAHit", "click", "heartbeat", SynthVoice::Heartbeat},
                      VoiceCase{"ChaseGrowl", "click", "chaseGrowl", SynthVoice::Growl},
                      VoiceCase{"MonsterStompIsNotAStep", "monster stomp", "monsterStep", SynthVoice::Stomp},
                      VoiceCase{"HurtIsNotAStrike", "hurt", "playerHit", SynthVoice::Hurt},
                      VoiceCase{"UnknownSynthFallsToTheName", "theremin", "ghostWail", SynthVoice::Scream}),
    [](const auto& info) { return std::string(info.param.name); });

struct LengthCase {
  const char* name;
  float length;
  int rate;
  std::size_t samples;
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class ClipLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ClipLength, BufferMatchesTheClip) {
  const LengthCase& c = GetParam();
  // The expected size is the same for every name, so no voice may add a tail or round its loop to
  // another length.
  for (const char* name : {"click", "chime", "sting", "strike", "switch", "door", "ambient music", "scream"})
    EXPECT_EQ(engine::SynthesizeClip(Clip(name, c.length), c.rate).size(), c.samples) << name;
}

// The size is length times rate: 0.05 s at 48000 gives 2400, while 0.00001 s gives 0.48 of a
// sample and so none. The capped row uses a rate of 1000 to keep its buffer small.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ClipLength,
    ::testing::Values(LengthCase{"Short", 0.05f, 48000, 2400}, LengthCase{"OneSecond", 1.f, 44100, 44100},
                      LengthCase{"Fractional", 0.4f, 48000, 19200}, LengthCase{"Tiny", 0.00001f, 48000, 0},
                      LengthCase{"Zero", 0.f, 48000, 0}, LengthCase{"Negative", -2.f, 48000, 0},
                      LengthCase{"PastTheCap", 600.f, 1000, static_cast<std::size_t>(engine::kMaxSynthSeconds * 1000)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipSynth, NotFiniteLengthsGiveNothing) {
  EXPECT_TRUE(engine::SynthesizeClip(Clip("x", std::numeric_limits<float>::quiet_NaN()), 48000).empty());
  // Infinity gives an empty buffer; it is not cut to the cap as 600 seconds is.
  EXPECT_TRUE(engine::SynthesizeClip(Clip("x", std::numeric_limits<float>::infinity()), 48000).empty());
  EXPECT_TRUE(engine::SynthesizeClip(Clip("x", 1.f), 0).empty());
}

TEST(ClipSynth, EveryVoiceIsAudibleAndInRange) {
  for (const char* name : {"click", "chime", "coin", "sting", "strike", "switch", "door", "footstep", "scream", "ambient",
                           "heartbeat", "growl", "stomp", "hurt"}) {
    const auto s = engine::SynthesizeClip(Clip(name, 1.5f), 22050);
    float peak = 0.f;
    for (float v : s) {
      // This has to come before the peak: std::max(peak, NaN) returns peak, so a NaN would
      // otherwise go unnoticed.
      ASSERT_TRUE(std::isfinite(v)) << name;
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.05f) << name << " is silent";
    EXPECT_LE(peak, 1.f) << name;
  }
}

TEST(ClipSynth, SameClipSameSound) {
  // The comparison is exact, sample by sample, so any noise in a voice must not depend on state
  // left by an earlier call.
  EXPECT_EQ(engine::SynthesizeClip(Clip("sting", 0.5f), 8000), engine::SynthesizeClip(Clip("sting", 0.5f), 8000));
}

TEST(ClipSynth, OneShotsEndInSilence) {
  const auto s = engine::SynthesizeClip(Clip("sting", 0.3f), 48000);
  ASSERT_FALSE(s.empty());
  EXPECT_NEAR(s.back(), 0.f, 1e-3f);
}

TEST(ClipSynth, AmbientLoopsWithoutASeam) {
  const auto s = engine::SynthesizeClip(Clip("ambient music", 4.f), 8000);
  ASSERT_GT(s.size(), 100u);
  // The jump from the last sample back to the first is no bigger than the signal's usual step.
  float biggestStep = 0.f;
  for (std::size_t i = 1; i < s.size(); ++i) biggestStep = std::max(biggestStep, std::fabs(s[i] - s[i - 1]));
  // With a biggest step of 0.02 the jump may be 0.0301. The small constant leaves room for
  // rounding when the signal is nearly flat.
  EXPECT_LE(std::fabs(s.front() - s.back()), biggestStep * 1.5f + 1e-4f);
}

}  // namespace
