#pragma once
// The sound out of the windowed run: the engine's audio state (which sources play which
// clips, at what volume, where they are from the listener, the global pause) is copied after
// each frame into a snapshot; the mixer, called on the audio device's thread, plays those
// voices from their synthesised buffers, panned between the two channels. The two threads
// share only what sits behind the mixer's lock.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/Assets.h"

namespace engine {

class AudioSystem;

/// @brief One sounding voice as the engine sees it.
struct MixVoice {
  const void* source = nullptr;  // with `id` and the clip: which voice this is across frames
  std::uint64_t id = 0;
  std::shared_ptr<const AudioClip> clip;
  float position = 0.f;  // seconds into the clip when first seen
  float gain = 1.f;      // master x source x voice volume x distance
  bool loop = false;
  float pan = 0.f;  // -1 all left .. 1 all right; 0 the same on both channels
};

/// @brief How loud a placed sound is and from which side, heard by a listener.
struct VoicePlacement {
  float gain = 1.f;
  float pan = 0.f;
};

/// @brief A sound at `source` heard from `listener` whose right hand points along `right`:
/// full gain within `minDistance`, falling off as minDistance / distance beyond, faded to
/// silence at `maxDistance`; panned towards the side it is on (never wholly one-sided), a
/// little quieter behind. `blend` (0..1) mixes from unplaced (gain 1, centre) to placed.
[[nodiscard]] VoicePlacement PlaceVoice(glm::vec3 listener, glm::vec3 right, glm::vec3 forward, glm::vec3 source,
                                        float minDistance, float maxDistance, float blend);

/// @brief A channel's share of a voice at `pan`: 1 on its own side and at the centre, falling
/// to 0 as the voice goes all the way to the other side.
[[nodiscard]] inline float LeftShare(float pan) { return pan > 0.f ? 1.f - pan : 1.f; }
[[nodiscard]] inline float RightShare(float pan) { return pan < 0.f ? 1.f + pan : 1.f; }

struct MixSnapshot {
  bool paused = false;
  std::vector<MixVoice> voices;
};

/// @brief The engine's voices now: enabled sources that are not muted, every voice of each;
/// placed sources heard from the engine's listener (unplaced without one).
[[nodiscard]] MixSnapshot SnapshotAudio(const AudioSystem& audio);

class Mixer {
 public:
  using Synth = std::function<std::vector<float>(const AudioClip&, int sampleRate)>;

  /// @brief `synth` makes a clip's samples (default: the clip synthesiser).
  explicit Mixer(int sampleRate, Synth synth = {});

  /// @brief Makes the clip's buffer now if it has none yet (main thread; scene start).
  void Prepare(const std::shared_ptr<const AudioClip>& clip);
  /// @brief The voices to play from now on: new ones start at their position, missing ones
  /// fade out within milliseconds, known ones take their new gain. Main thread.
  void Submit(const MixSnapshot& snapshot);
  /// @brief Fills `frames` interleaved stereo frames. Audio thread; silence while paused.
  void Mix(float* stereo, int frames);

  [[nodiscard]] int sampleRate() const { return rate_; }
  /// @brief Voices still sounding (not finished, not faded out).
  [[nodiscard]] std::size_t PlayingCount() const;
  [[nodiscard]] std::size_t BufferCount() const;

 private:
  struct Buffer {
    std::shared_ptr<const AudioClip> clip;  // kept alive while its sound may play
    std::vector<float> samples;
    double clipSamples = 0.0;  // the clip's length at this rate (may pass the buffer's)
  };
  struct Playing {
    const void* source;
    std::uint64_t id;
    const AudioClip* clip;
    std::shared_ptr<const Buffer> buffer;
    double position;  // samples
    float gain, target;
    float pan, panTarget;
    bool loop;
    bool fading;  // gone from the engine: fade to silence, then drop
    bool done;    // played to its end (not looping): silent until the engine drops it
  };

  std::shared_ptr<const Buffer> BufferFor(const AudioClip* clip) const;

  int rate_;
  Synth synth_;
  mutable std::mutex mutex_;
  std::map<const AudioClip*, std::shared_ptr<const Buffer>> buffers_;
  std::vector<Playing> playing_;
  bool paused_ = false;
};

}  // namespace engine
