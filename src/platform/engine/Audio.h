#pragma once
// Audio state: sources with volume, Play, PlayOneShot and isPlaying on real time, the global
// pause, and the listener that placed sources are heard from. The windowed run's mixer reads
// this state; nothing here makes sound.

#include <memory>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"

namespace engine {

class AudioSystem {
 public:
  /// @brief The global pause: no source advances or sounds while it is on.
  bool pause = false;
  float masterVolume = 1.f;
  void Advance(float realDelta);
  void Register(class AudioSource* s);
  void Unregister(class AudioSource* s);
  [[nodiscard]] const std::vector<AudioSource*>& Sources() const { return sources_; }
  void Register(class AudioListener* l);
  void Unregister(class AudioListener* l);
  /// @brief The listener enabled last that is still enabled, or nullptr: placed sources are
  /// then heard as if they were not placed.
  [[nodiscard]] const AudioListener* Listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

 private:
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
};

class AudioSource final : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.f;  // held within 0..1
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  /// 0: heard the same wherever it is (music, the interface); 1: heard from its object's
  /// place, panned and quieter with distance from the listener. Held within 0..1.
  float spatialBlend = 0.f;
  /// Placed sources: full volume within minDistance metres, falling off beyond, silent
  /// from maxDistance on.
  float minDistance = 1.f;
  float maxDistance = 25.f;

  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float position = 0.f;  // seconds into the clip
    float volume = 1.f;
    bool loop = false;
    std::uint64_t id = 0;
  };

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// @brief Plays `clip` from the start (replacing the main voice).
  void Play();
  void Stop();
  /// @brief An extra voice that does not interrupt the main one.
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.f);
  /// @brief True while the main voice plays (real time; a looping clip plays until stopped).
  [[nodiscard]] bool isPlaying() const;
  void SetVolume(float v);
  [[nodiscard]] const std::vector<Voice>& Voices() const { return voices_; }
  [[nodiscard]] std::size_t OneShotCount() const { return oneShots_; }
  void Advance(float realDelta);

 private:
  std::vector<Voice> voices_;  // main voice first when playing
  bool mainPlaying_ = false;
  std::size_t oneShots_ = 0;  // how many one-shots were started (tests, analytics of sound)
  std::uint64_t nextId_ = 0;
};

}  // namespace engine
