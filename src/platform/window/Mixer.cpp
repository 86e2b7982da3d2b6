// Mixing the engine's voices into stereo output: synthesised buffers, gain and pan ramps,
// sounds placed around the listener, the global pause, loops, and a soft limiter for loud
// moments.
#include "platform/window/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Audio.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/SceneObject.h"
#include "platform/window/ClipSynth.h"

namespace engine {

namespace {
constexpr float kMaxPan = 0.8f;     // a sound beside the listener still reaches the far ear a little
constexpr float kBehindGain = 0.8f;  // and one behind is a little duller than one ahead
constexpr float kFadeStart = 0.75f;  // share of maxDistance where the fade to silence begins

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

VoicePlacement PlaceVoice(glm::vec3 listener, glm::vec3 right, glm::vec3 forward, glm::vec3 source, float minDistance,
                          float maxDistance, float blend) {
  blend = std::clamp(Finite(blend, 0.f), 0.f, 1.f);
  const float nearest = std::max(Finite(minDistance, 1.f), 0.01f);
  const float farthest = std::max(Finite(maxDistance, nearest), nearest);
  const glm::vec3 to = source - listener;
  const float d = glm::length(to);
  if (!std::isfinite(d)) return {1.f - blend, 0.f};
  float gain = nearest / std::max(d, nearest);
  const float fadeFrom = farthest * kFadeStart;
  if (d >= farthest)
    gain = 0.f;
  else if (d > fadeFrom && farthest > fadeFrom)
    gain *= 1.f - (d - fadeFrom) / (farthest - fadeFrom);
  float pan = 0.f;
  if (d > 1e-4f) {
    const glm::vec3 dir = to / d;
    pan = std::clamp(glm::dot(dir, right), -1.f, 1.f) * kMaxPan;
    const float ahead = glm::dot(dir, forward);
    if (ahead < 0.f) gain *= 1.f + (kBehindGain - 1.f) * -ahead;
  }
  return {1.f + (gain - 1.f) * blend, pan * blend};
}

MixSnapshot SnapshotAudio(const AudioSystem& audio) {
  MixSnapshot snap;
  snap.paused = audio.pause;
  const float master = std::clamp(std::isfinite(audio.masterVolume) ? audio.masterVolume : 0.f, 0.f, 1.f);
  const AudioListener* ears = audio.Listener();
  const SceneObject* head = ears && ears->IsAlive() ? &ears->sceneObject() : nullptr;
  for (const AudioSource* s : audio.Sources()) {
    if (!s || !s->IsAlive() || !s->isActiveAndEnabled() || s->mute) continue;
    VoicePlacement place;
    if (head && s->spatialBlend > 0.f)
      place = PlaceVoice(head->Position(), head->Right(), head->Forward(), s->sceneObject().Position(), s->minDistance,
                         s->maxDistance, s->spatialBlend);
    for (const auto& v : s->Voices()) {
      if (!v.clip) continue;
      snap.voices.push_back({s, v.id, v.clip, v.position, master * s->volume * v.volume * place.gain, v.loop, place.pan});
    }
  }
  return snap;
}

namespace {
constexpr float kFadeSeconds = 0.008f;  // how fast a stopped voice goes silent
constexpr float kLimit = 0.9f;          // above this the limiter bends the signal

float Limit(float x) {
  const float a = std::fabs(x);
  if (a <= kLimit) return x;
  const float bent = kLimit + (1.f - kLimit) * std::tanh((a - kLimit) / (1.f - kLimit));
  return x < 0.f ? -bent : bent;
}
}  // namespace

Mixer::Mixer(int sampleRate, Synth synth) : rate_(std::max(sampleRate, 1)), synth_(std::move(synth)) {
  if (!synth_) synth_ = SynthesizeClip;
}

std::shared_ptr<const Mixer::Buffer> Mixer::BufferFor(const AudioClip* clip) const {
  auto it = buffers_.find(clip);
  return it == buffers_.end() ? nullptr : it->second;
}

void Mixer::Prepare(const std::shared_ptr<const AudioClip>& clip) {
  if (!clip) return;
  {
    std::lock_guard lock(mutex_);
    if (buffers_.count(clip.get())) return;
  }
  // Synthesis can take a moment for long clips: never under the lock the audio thread needs.
  auto b = std::make_shared<Buffer>();
  b->clip = clip;
  b->samples = synth_(*clip, rate_);
  b->clipSamples = std::isfinite(clip->length) ? std::max(0.0, static_cast<double>(clip->length) * rate_) : 0.0;
  std::lock_guard lock(mutex_);
  buffers_.emplace(clip.get(), std::move(b));
}

void Mixer::Submit(const MixSnapshot& snap) {
  for (const auto& v : snap.voices) Prepare(v.clip);
  std::lock_guard lock(mutex_);
  paused_ = snap.paused;
  for (auto& p : playing_) p.fading = true;
  for (const auto& v : snap.voices) {
    const float gain = std::clamp(std::isfinite(v.gain) ? v.gain : 0.f, 0.f, 1.f);
    const float pan = std::clamp(std::isfinite(v.pan) ? v.pan : 0.f, -1.f, 1.f);
    auto it = std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) {
      return p.source == v.source && p.id == v.id && p.clip == v.clip.get();
    });
    if (it != playing_.end()) {
      it->fading = false;
      it->target = gain;
      it->panTarget = pan;
      it->loop = v.loop;
      continue;
    }
    auto buffer = BufferFor(v.clip.get());
    if (!buffer || buffer->samples.empty()) continue;
    const double start = std::max(0.0, static_cast<double>(v.position) * rate_);
    playing_.push_back({v.source, v.id, v.clip.get(), buffer, start, gain, gain, pan, pan, v.loop, false, false});
  }
}

void Mixer::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.f);
  std::lock_guard lock(mutex_);
  if (paused_) return;  // voices hold their place until the pause ends
  const float fadeStep = 1.f / (kFadeSeconds * static_cast<float>(rate_));
  for (auto& p : playing_) {
    if (p.done) continue;
    const auto& samples = p.buffer->samples;
    const double end = p.buffer->clipSamples;
    const auto size = static_cast<double>(samples.size());
    const float target = p.fading ? 0.f : p.target;
    const float ramp = (target - p.gain) / static_cast<float>(std::max(frames, 1));
    const float panRamp = (p.panTarget - p.pan) / static_cast<float>(std::max(frames, 1));
    for (int i = 0; i < frames; ++i) {
      if (p.position >= end) {
        if (!p.loop || end <= 0.0) {
          p.done = true;
          break;
        }
        p.position = std::fmod(p.position, end);
      }
      const float s = samples[static_cast<std::size_t>(std::fmod(p.position, size))];
      if (p.fading)
        p.gain = std::max(0.f, p.gain - fadeStep);
      else
        p.gain += ramp;
      p.pan += panRamp;  // a moving sound glides from side to side
      out[2 * i] += s * p.gain * LeftShare(p.pan);
      out[2 * i + 1] += s * p.gain * RightShare(p.pan);
      p.position += 1.0;
    }
    if (!p.fading) p.gain = p.target;  // the ramp's rounding never leaves a trace
    p.pan = p.panTarget;
  }
  // A finished voice stays (silent) until the engine drops it too, or it would be taken for
  // a new one and start again.
  playing_.erase(std::remove_if(playing_.begin(), playing_.end(),
                                [](const Playing& p) { return p.fading && (p.gain <= 0.f || p.done); }),
                 playing_.end());
  for (int i = 0; i < frames * 2; ++i) out[i] = Limit(out[i]);
}

std::size_t Mixer::PlayingCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(playing_.begin(), playing_.end(), [](const Playing& p) { return !p.done && !(p.fading && p.gain <= 0.f); }));
}

std::size_t Mixer::BufferCount() const {
  std::lock_guard lock(mutex_);
  return buffers_.size();
}

}  // namespace engine
