// Audio state: which sources play which clips and how far in, on real time. The mixer of the
// windowed run reads this; headless runs and tests read isPlaying. Time scale never stops a
// sound; only the global pause does.
#include "platform/engine/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace engine {

namespace {
float Clamp01(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }
}  // namespace

// ---------------------------------------------------------------------------------------
// AudioSystem

void AudioSystem::Advance(float realDelta) {
  if (pause) return;
  for (AudioSource* s : sources_) s->Advance(realDelta);
}

void AudioSystem::Register(AudioSource* s) {
  if (s && std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::Unregister(AudioSource* s) { sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end()); }

void AudioSystem::Register(AudioListener* l) {
  if (!l) return;
  Unregister(l);
  listeners_.push_back(l);  // the newest one hears
}

void AudioSystem::Unregister(AudioListener* l) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

// ---------------------------------------------------------------------------------------
// AudioSource

void AudioSource::Awake() {
  volume = Clamp01(volume);
  spatialBlend = Clamp01(spatialBlend);
  if (playOnAwake && clip) Play();
}

// Only enabled sources on active objects advance; a disabled one keeps its voices as they were.
void AudioSource::OnEnable() { engine().audio().Register(this); }
void AudioSource::OnDisable() { engine().audio().Unregister(this); }
void AudioSource::OnDestroy() { engine().audio().Unregister(this); }

void AudioSource::Play() {
  if (!clip) {
    Stop();  // nothing to play: the source is silent rather than repeating an old clip
    return;
  }
  Voice v{clip, 0.f, 1.f, loop, ++nextId_};
  if (mainPlaying_)
    voices_.front() = std::move(v);
  else
    voices_.insert(voices_.begin(), std::move(v));
  mainPlaying_ = true;
}

void AudioSource::Stop() {
  if (!mainPlaying_) return;
  voices_.erase(voices_.begin());
  mainPlaying_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return;
  voices_.push_back(Voice{std::move(oneShot), 0.f, Clamp01(volumeScale), false, ++nextId_});
  ++oneShots_;
}

bool AudioSource::isPlaying() const { return mainPlaying_; }

void AudioSource::SetVolume(float v) { volume = Clamp01(v); }

void AudioSource::Advance(float realDelta) {
  if (!(realDelta > 0.f)) return;
  // The loop flag is read live, so turning it off lets the current pass finish.
  if (mainPlaying_) voices_.front().loop = loop;
  std::vector<Voice> kept;
  kept.reserve(voices_.size());
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    const bool isMain = mainPlaying_ && i == 0;
    const float length = v.clip ? v.clip->length : 0.f;
    v.position += realDelta;
    if (v.position >= length) {
      // A zero-length clip cannot loop: it would wrap forever within one frame.
      if (v.loop && length > 0.f) {
        v.position = std::fmod(v.position, length);
      } else {
        if (isMain) mainPlaying_ = false;
        continue;
      }
    }
    kept.push_back(std::move(v));
  }
  voices_ = std::move(kept);
}

}  // namespace engine
