// A small synthesiser for the game's clips: oscillators, noise and envelopes per voice.
// Deterministic: the noise is seeded from the clip's name.
#include "platform/window/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

namespace {

// Computes a clip's sound sample by sample on the CPU, with no audio data read in. A keyword
// search over the clip's two strings picks a voice, and that voice's function overwrites a buffer
// already sized to the clip. These functions share no global state; oscillator phase, filter
// memory and the noise generator live in locals or are passed in, so samples must be made in order
// from index 0. SynthesizeClip drives it all, then fades the end and clamps the result, which lets
// a voice overshoot 1 briefly.
constexpr float kTwoPi = 6.28318530718f;

struct Keyword {
  // Must be lower case, because Find lowers only the text it searches.
  std::string_view word;
  SynthVoice voice;
};
// Checked in order: the more specific words first ("music" before "click", "heart" before
// "hit", "stomp" and "hurt" before "step" and "strike").
constexpr std::array<Keyword, 35> kKeywords{{
    {"heart", SynthVoice::Heartbeat}, {"pulse", SynthVoice::Heartbeat}, {"growl", SynthVoice::Growl},
    {"roar", SynthVoice::Growl},      {"snarl", SynthVoice::Growl},     {"stomp", SynthVoice::Stomp},
    {"hurt", SynthVoice::Hurt},       {"gasp", SynthVoice::Hurt},
    {"ambient", SynthVoice::Ambient}, {"music", SynthVoice::Ambient},  {"drone", SynthVoice::Ambient},
    {"wind", SynthVoice::Ambient},    {"sting", SynthVoice::Sting},    {"scare", SynthVoice::Sting},
    {"jump", SynthVoice::Sting},      {"strike", SynthVoice::Strike},  {"hit", SynthVoice::Strike},
    {"attack", SynthVoice::Strike},   {"punch", SynthVoice::Strike},   {"die", SynthVoice::Strike},
    {"door", SynthVoice::Door},       {"creak", SynthVoice::Door},     {"switch", SynthVoice::Switch},
    {"button", SynthVoice::Switch},   {"press", SynthVoice::Switch},   {"chime", SynthVoice::Chime},
    {"accept", SynthVoice::Chime},    {"bell", SynthVoice::Chime},     {"success", SynthVoice::Chime},
    {"coin", SynthVoice::Coin},       {"step", SynthVoice::Step},      {"foot", SynthVoice::Step},
    {"scream", SynthVoice::Scream},   {"ghost", SynthVoice::Scream},   {"click", SynthVoice::Click},
}};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned char cast is needed: std::tolower is undefined for negative values, which a plain
  // char can hold.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Matches substrings anywhere, and table order decides, not position in the text: "door_hit" gives
// Strike because "hit" is listed before "door". Without a match `out` keeps its old value.
bool Find(std::string_view text, SynthVoice& out) {
  const std::string t = Lower(text);
  for (const auto& k : kKeywords)
    if (t.find(k.word) != std::string::npos) {
      out = k.voice;
      return true;
    }
  return false;
}

// xorshift: repeatable noise per clip.
struct Noise {
  // Must never start at 0: the shifts and xors would keep it 0 and every sample would be -1. Hash
  // guarantees this.
  std::uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the 32-bit state to -1..1; a state of 2147483648 gives 0.
    return static_cast<float>(state) / 2147483648.f - 1.f;
  }
};

// 32-bit FNV-1a. Going through unsigned char gives bytes above 127 the same hash whether char is
// signed or not, and a result of 0 becomes 1 to suit Noise.
std::uint32_t Hash(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h ? h : 1u;
}

// Rises linearly from 0 to 1 over `attack` seconds, then falls to about 0.37 after each further
// `decay` seconds. A negative `t` would give a negative gain, so voices with a delayed part call
// it only from that part's start or clamp the time first.
float Env(float t, float attack, float decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// One-pole low-pass, for softening noise.
struct LowPass {
  // `a` is the share of the gap to the input closed per sample: 1 passes the input through,
  // smaller values sound duller and quieter. `y` is the last output, so every call advances the
  // filter.
  float a, y = 0.f;
  float operator()(float x) { return y += a * (x - y); }
};

void Click(std::vector<float>& s, int rate, Noise& n) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    s[i] = (0.5f * std::sin(kTwoPi * 1850.f * t) + 0.35f * n.Next()) * Env(t, 0.0008f, 0.012f);
  }
}

void Chime(std::vector<float>& s, int rate, float length) {
  // A bell: slightly inharmonic partials, the higher ones fading first.
  const float partials[4][3] = {{880.f, 0.45f, 1.f}, {1760.f * 1.003f, 0.22f, 0.6f}, {2637.f, 0.12f, 0.35f}, {3520.f * 0.997f, 0.06f, 0.2f}};
  // The ring scales with the clip but has a floor: a 1 s clip decays over 0.35 s, and its top
  // partial, with factor 0.2, over 0.07 s.
  const float decay = std::max(length * 0.35f, 0.05f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    float v = 0.f;
    // Each row of partials holds frequency, gain and share of the decay time.
    for (const auto& p : partials) v += p[1] * std::sin(kTwoPi * p[0] * t) * Env(t, 0.003f, decay * p[2]);
    s[i] = v;
  }
}

void Coin(std::vector<float>& s, int rate) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float f = t < 0.07f ? 988.f : 1319.f;
    // The sign of the sine makes a square wave at 0.2; the pure sine below it fades more slowly,
    // so the tone softens as it rings.
    s[i] = 0.4f * (std::sin(kTwoPi * f * t) > 0.f ? 1.f : -1.f) * 0.5f * Env(t, 0.002f, 0.12f) +
           0.3f * std::sin(kTwoPi * f * t) * Env(t, 0.002f, 0.2f);
  }
}

void Sting(std::vector<float>& s, int rate, float length, Noise& n) {
  // A dissonant cluster that hits hard and rings out, with a breath of noise.
  const float freqs[5] = {220.f, 233.1f, 311.1f, 329.6f, 466.2f};
  LowPass lp{0.08f};
  const float decay = std::max(length * 0.4f, 0.1f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    float v = 0.f;
    for (float f : freqs) {
      // The wobble scales the whole phase f * t, so it deepens with time: at 1 s the 220 Hz saw is
      // shifted by up to 0.88 of a cycle.
      const float ph = std::fmod(f * t * (1.f + 0.004f * std::sin(kTwoPi * 5.5f * t)), 1.f);
      v += (2.f * ph - 1.f) * 0.11f;  // saw
    }
    v += 0.35f * lp(n.Next());
    s[i] = v * Env(t, 0.01f, decay);
  }
}

void Strike(std::vector<float>& s, int rate, Noise& n) {
  // A thump whose pitch falls, under a short crack of noise.
  float phase = 0.f;
  LowPass lp{0.25f};
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float f = 40.f + 110.f * std::exp(-t / 0.05f);
    // Phase is summed in cycles because the pitch changes, here from 150 Hz towards 40 Hz; f * t
    // with a moving f would give other pitches and not follow the glide.
    phase += f / rate;
    s[i] = 0.75f * std::sin(kTwoPi * phase) * Env(t, 0.002f, 0.14f) + 0.45f * lp(n.Next()) * Env(t, 0.001f, 0.03f);
  }
}

void Switch(std::vector<float>& s, int rate, float length, Noise& n) {
  // Press and release: two clicks, the second softer.
  const float second = std::min(0.12f, length * 0.5f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    float v = (0.6f * std::sin(kTwoPi * 2400.f * t) + 0.4f * n.Next()) * Env(t, 0.0005f, 0.008f);
    if (t >= second) {
      // Time restarts for the second click, so its sine and envelope both begin at zero.
      const float u = t - second;
      v += 0.6f * (0.5f * std::sin(kTwoPi * 1900.f * u) + 0.4f * n.Next()) * Env(u, 0.0005f, 0.01f);
    }
    s[i] = v;
  }
}

void Door(std::vector<float>& s, int rate, float length, Noise& n) {
  // A creak (a rough tone whose pitch wanders) and a thud as it settles.
  float phase = 0.f;
  LowPass lp{0.05f};
  // The thud takes the last 15% of the clip: for 1 s it lands at 0.85 s.
  const float thudAt = std::max(length * 0.85f, 0.f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float f = 95.f + 35.f * std::sin(kTwoPi * 0.7f * t) + 12.f * std::sin(kTwoPi * 3.1f * t);
    phase += f / rate;
    const float ph = std::fmod(phase, 1.f);
    const float grain = 0.5f + 0.5f * std::sin(kTwoPi * 23.f * t);
    // Fades the creak in over 50 ms and out over the 100 ms before the thud, reaching zero just as
    // the thud starts.
    const float creakEnv = std::min(t / 0.05f, 1.f) * std::clamp((thudAt - t) / 0.1f, 0.f, 1.f);
    // A narrow pulse wave. The levels nearly cancel over a cycle (0.15 * 1 - 0.85 * 0.18 =
    // -0.003), so the creak adds almost no constant offset.
    float v = (ph < 0.15f ? 1.f : -0.18f) * 0.22f * grain * creakEnv;
    if (t >= thudAt) {
      const float u = t - thudAt;
      v += 0.6f * std::sin(kTwoPi * 55.f * u) * Env(u, 0.003f, 0.08f) + 0.2f * lp(n.Next()) * Env(u, 0.001f, 0.05f);
    }
    s[i] = v;
  }
}

void Step(std::vector<float>& s, int rate, Noise& n) {
  LowPass lp{0.12f};
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    // Noise and the 70 Hz tone share one envelope, so the step dies away as a single sound
    // whatever the clip length.
    s[i] = (0.5f * lp(n.Next()) + 0.4f * std::sin(kTwoPi * 70.f * t)) * Env(t, 0.003f, 0.05f);
  }
}

void Heartbeat(std::vector<float>& s, int rate, float length) {
  // Lub-dub: two low thumps, the second softer, felt more than heard.
  const float dub = std::min(0.16f, length * 0.4f);
  auto thump = [](float u, float hz) {
    // The phase is a direct function of `u`, with no running sum, so both thumps can be evaluated
    // for the same sample. From 0.08 s on, the 58 Hz thump runs at 0.7 of that, about 41 Hz.
    return std::sin(kTwoPi * hz * u * (1.f - 0.3f * std::min(u / 0.08f, 1.f))) * Env(u, 0.004f, 0.045f);
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    float v = 0.9f * thump(t, 58.f);
    if (t >= dub) v += 0.6f * thump(t - dub, 50.f);
    s[i] = v;
  }
}

void Growl(std::vector<float>& s, int rate, float length, Noise& n) {
  // A throat: a low buzzing tone that wavers, torn by noise, swelling then dying away.
  float phase = 0.f;
  LowPass lp{0.12f};
  LowPass body{0.3f};
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float u = length > 0.f ? std::min(t / length, 1.f) : 0.f;
    // Stays between 21 and 89 Hz, so the phase always moves forward.
    const float f = 62.f + 18.f * std::sin(kTwoPi * 2.3f * t) + 9.f * std::sin(kTwoPi * 7.1f * t) - 14.f * u;
    phase += f / rate;
    const float ph = std::fmod(phase, 1.f);
    // Filtered noise jitters the phase of the 31 Hz tremolo, making it uneven. The same `lp` is
    // fed again below, so it advances twice per sample.
    const float rasp = 0.5f + 0.5f * std::sin(kTwoPi * 31.f * t + 3.f * lp(n.Next()));
    // The squared fall leaves a quarter of the level at mid-clip and brings it close to zero at
    // the end.
    const float env = std::min(t / 0.12f, 1.f) * (1.f - u) * (1.f - u);
    s[i] = body((2.f * ph - 1.f) * 0.55f * rasp + 0.35f * lp(n.Next())) * env * 1.6f;
  }
}

void Stomp(std::vector<float>& s, int rate, Noise& n) {
  // A heavy foot on floorboards: a deep knock and a creak of wood under it.
  LowPass lp{0.06f};
  float phase = 0.f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    // The knock drops from 98 Hz towards 38 Hz within a few hundredths of a second.
    const float f = 38.f + 60.f * std::exp(-t / 0.03f);
    phase += f / rate;
    s[i] = 0.8f * std::sin(kTwoPi * phase) * Env(t, 0.002f, 0.09f) + 0.5f * lp(n.Next()) * Env(t, 0.001f, 0.05f);
  }
}

void Hurt(std::vector<float>& s, int rate, Noise& n) {
  // Struck: a dull blow at once, and a sharp breath drawn in over it.
  LowPass lp{0.35f};
  float phase = 0.f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    phase += (70.f + 80.f * std::exp(-t / 0.02f)) / rate;
    const float blow = 0.7f * std::sin(kTwoPi * phase) * Env(t, 0.001f, 0.06f);
    // The breath starts at 0.03 s and peaks at 0.06 s. Clamping the time keeps Env from going
    // negative before that, while the filter already runs on noise.
    const float breath = 0.45f * lp(n.Next()) * Env(std::max(t - 0.03f, 0.f), 0.03f, 0.12f) * (t >= 0.03f ? 1.f : 0.f);
    s[i] = blow + breath;
  }
}

void Scream(std::vector<float>& s, int rate, float length, Noise& n) {
  // A wailing voice: a vibrato tone gliding up then down, with breath.
  float phase = 0.f;
  LowPass lp{0.2f};
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float u = length > 0.f ? t / length : 0.f;
    // Glides from 520 Hz to about 900 Hz at mid-clip and back, with 18 Hz of vibrato either way.
    const float f = 520.f + 380.f * std::sin(3.14159f * u) + 18.f * std::sin(kTwoPi * 6.f * t);
    phase += f / rate;
    const float env = std::sin(3.14159f * std::min(u, 1.f));
    // The factor 2.01 sets the overtone just off the octave, so it drifts slowly against the main
    // tone.
    s[i] = (0.35f * std::sin(kTwoPi * phase) + 0.12f * std::sin(kTwoPi * phase * 2.01f) + 0.12f * lp(n.Next())) * env;
  }
}

void Ambient(std::vector<float>& s, int rate, float period, Noise& n) {
  // A low drone and distant wind. Every oscillator completes whole cycles over `period`;
  // the noise is made a little longer and its overhang cross-faded into the start, so the
  // buffer loops without a seam.
  auto whole = [&](float hz) { return std::max(1.f, std::round(hz * period)) / period; };
  const float f1 = whole(55.f), f2 = whole(82.4f), f3 = whole(110.7f), lfo = whole(0.11f), lfo2 = whole(0.07f);
  LowPass lp{0.015f};
  LowPass lp2{0.015f};
  const std::size_t length = s.size();
  // A tenth of a second, but never more than half the buffer. It can be 0, and then the cross-fade
  // loop does not run.
  const std::size_t fade = std::min<std::size_t>(length / 2, static_cast<std::size_t>(rate / 10));
  std::vector<float> wind(length + fade);
  for (float& w : wind) w = lp2(lp(n.Next()));
  for (std::size_t i = 0; i < fade; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(fade);
    // At i = 0 this is entirely wind[length], the sample that follows the buffer's last one, so
    // the wrap is continuous. The weight then shifts to the buffer's own noise.
    wind[i] = wind[i] * w + wind[length + i] * (1.f - w);
  }
  for (std::size_t i = 0; i < length; ++i) {
    const float t = static_cast<float>(i) / rate;
    const float swell = 0.6f + 0.4f * std::sin(kTwoPi * lfo * t);
    float v = 0.22f * std::sin(kTwoPi * f1 * t) + 0.12f * std::sin(kTwoPi * f2 * t) * swell +
              0.06f * std::sin(kTwoPi * f3 * t) * (0.5f + 0.5f * std::sin(kTwoPi * lfo2 * t));
    v += 0.9f * wind[i] * (0.5f + 0.5f * std::sin(kTwoPi * lfo2 * t + 1.f));
    s[i] = v * 0.8f;
  }
}

}  // namespace

SynthVoice ChooseSynthVoice(std::string_view synth, std::string_view clipName) {
  SynthVoice v = SynthVoice::Click;
  // An exact "click" counts as no choice, so synth "click" with the name "door_open" gives Door. A
  // synth name without a keyword falls through to the clip name as well.
  if (Lower(synth) != "click" && Find(synth, v)) return v;
  if (Find(clipName, v)) return v;
  return SynthVoice::Click;
}

const char* SynthVoiceName(SynthVoice v) {
  switch (v) {
    case SynthVoice::Click: return "click";
    case SynthVoice::Chime: return "chime";
    case SynthVoice::Sting: return "sting";
    case SynthVoice::Strike: return "strike";
    case SynthVoice::Switch: return "switch";
    case SynthVoice::Door: return "door";
    case SynthVoice::Step: return "step";
    case SynthVoice::Scream: return "scream";
    case SynthVoice::Coin: return "coin";
    case SynthVoice::Ambient: return "ambient";
    case SynthVoice::Heartbeat: return "heartbeat";
    case SynthVoice::Growl: return "growl";
    case SynthVoice::Stomp: return "stomp";
    case SynthVoice::Hurt: return "hurt";
  }
  // Reached only for a value outside the enumerators. Leaving out a default case lets compilers
  // warn when a new voice has no name here.
  return "click";
}

std::vector<float> SynthesizeClip(const AudioClip& clip, int sampleRate) {
  // Written as !(x > 0) so that NaN is rejected too.
  if (!(clip.length > 0.f) || !std::isfinite(clip.length) || sampleRate <= 0) return {};
  const float seconds = std::min(clip.length, kMaxSynthSeconds);
  std::vector<float> s(static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * sampleRate)), 0.f);
  // A positive length can still round to no samples: 0.00001 s at 44100 Hz is 0.44 of one.
  if (s.empty()) return s;
  Noise n{Hash(clip.name)};
  const SynthVoice voice = ChooseSynthVoice(clip.synth, clip.name);
  // A new voice needs a case here, or its buffer stays silent.
  switch (voice) {
    case SynthVoice::Click: Click(s, sampleRate, n); break;
    case SynthVoice::Chime: Chime(s, sampleRate, seconds); break;
    case SynthVoice::Coin: Coin(s, sampleRate); break;
    case SynthVoice::Sting: Sting(s, sampleRate, seconds, n); break;
    case SynthVoice::Strike: Strike(s, sampleRate, n); break;
    case SynthVoice::Switch: Switch(s, sampleRate, seconds, n); break;
    case SynthVoice::Door: Door(s, sampleRate, seconds, n); break;
    case SynthVoice::Step: Step(s, sampleRate, n); break;
    case SynthVoice::Scream: Scream(s, sampleRate, seconds, n); break;
    // Gets the capped length, so the loop period matches the buffer even for longer clips.
    case SynthVoice::Ambient: Ambient(s, sampleRate, seconds, n); break;
    case SynthVoice::Heartbeat: Heartbeat(s, sampleRate, seconds); break;
    case SynthVoice::Growl: Growl(s, sampleRate, seconds, n); break;
    case SynthVoice::Stomp: Stomp(s, sampleRate, n); break;
    case SynthVoice::Hurt: Hurt(s, sampleRate, n); break;
  }
  // A few milliseconds of fade at the end, so a cut-off sound never clicks (the ambient
  // loop is seamless as made and keeps its end).
  const std::size_t tail =
      voice == SynthVoice::Ambient ? 0 : std::min<std::size_t>(s.size(), static_cast<std::size_t>(sampleRate / 200));
  // Runs backwards from the last sample, which becomes 0. At 44100 Hz the tail is 220 samples,
  // about 5 ms.
  for (std::size_t i = 0; i < tail; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(tail);
  // Needed because layers can add up past 1, as the two overlapping thumps of Heartbeat (0.9 and
  // 0.6) may.
  for (float& v : s) v = std::clamp(v, -1.f, 1.f);
  return s;
}

}  // namespace engine
