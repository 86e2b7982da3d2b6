// Sounds made off the frame: a voice waits out of the mixer's snapshot until its clip's sound
// is made, each clip is made once, and going away while a sound is being made waits for it
// and drops the rest.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/window/ClipPreparer.h"
#include "platform/window/Mixer.h"

namespace {

constexpr int kRate = 1000;

// A synthesiser that counts its calls and, while held, waits to be let go.
struct Synth {
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
  int started = 0;
  std::atomic<int> calls{0};

  std::vector<float> operator()(const engine::AudioClip& clip) {
    std::unique_lock lock(mutex);
    ++started;
    changed.notify_all();
    changed.wait(lock, [&] { return !held; });
    ++calls;
    return std::vector<float>(static_cast<std::size_t>(clip.length * kRate), 0.5f);
  }
  void Hold() {
    std::lock_guard lock(mutex);
    held = true;
  }
  void Release() {
    {
      std::lock_guard lock(mutex);
      held = false;
    }
    changed.notify_all();
  }
  void WaitStarted(int n) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return started >= n; });
  }
};

std::shared_ptr<const engine::AudioClip> Clip(float length) {
  auto c = std::make_shared<engine::AudioClip>();
  c->length = length;
  return c;
}

class ClipPreparerTest : public ::testing::Test {
 protected:
  Synth synth;
  engine::Mixer mixer{kRate, [this](const engine::AudioClip& c, int) { return synth(c); }};
  int source = 0;
  engine::MixSnapshot Playing(const std::shared_ptr<const engine::AudioClip>& clip) {
    return {false, {{&source, 1, clip, 0.f, 1.f, false}}};
  }
};

TEST_F(ClipPreparerTest, AVoiceWaitsUntilItsSoundIsMade) {
  engine::ClipPreparer clips(mixer);
  const auto clip = Clip(0.5f);
  synth.Hold();
  engine::MixSnapshot first = Playing(clip);
  clips.HoldBack(first);
  EXPECT_TRUE(first.voices.empty()) << "the voice went to the mixer before its sound was made";
  synth.WaitStarted(1);
  EXPECT_FALSE(clips.Ready(clip.get()));
  synth.Release();
  clips.Wait();
  EXPECT_TRUE(clips.Ready(clip.get()));
  engine::MixSnapshot later = Playing(clip);
  clips.HoldBack(later);
  ASSERT_EQ(later.voices.size(), 1u);
  mixer.Submit(later);
  EXPECT_EQ(mixer.PlayingCount(), 1u);
  EXPECT_EQ(synth.calls.load(), 1) << "the mixer made the sound again";
}

TEST_F(ClipPreparerTest, EachClipIsMadeOnce) {
  engine::ClipPreparer clips(mixer);
  const auto a = Clip(0.1f), b = Clip(0.2f);
  clips.Prepare({a, b, a});
  engine::MixSnapshot s = Playing(b);
  clips.HoldBack(s);
  clips.Prepare({b});
  clips.Wait();
  clips.Prepare({a, b});
  clips.Wait();
  EXPECT_EQ(synth.calls.load(), 2);
  EXPECT_EQ(mixer.BufferCount(), 2u);
}

TEST_F(ClipPreparerTest, GoingAwayFinishesTheSoundBeingMadeAndDropsTheRest) {
  const auto a = Clip(0.1f), b = Clip(0.1f);
  synth.Hold();
  std::thread release;
  {
    engine::ClipPreparer clips(mixer);
    clips.Prepare({a, b});
    synth.WaitStarted(1);
    // Let the sound being made finish only while the preparer is already going away.
    release = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      synth.Release();
    });
  }
  release.join();
  EXPECT_EQ(synth.calls.load(), 1);
  EXPECT_EQ(mixer.BufferCount(), 1u);
}

}  // namespace
