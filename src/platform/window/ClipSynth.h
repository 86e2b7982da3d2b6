#pragma once
// Sounds made at start instead of loaded: each AudioClip becomes mono samples from a small
// synthesiser chosen by keywords in its synth name, else in its clip name (click, chime,
// sting, strike, switch, door, step, scream, coin, ambient music, heartbeat, growl, stomp,
// hurt ...). The buffer is exactly
// as long as the clip says, up to kMaxSynthSeconds; longer clips repeat a buffer of that
// length (their sound is a steady loop).

#include <string_view>
#include <vector>

#include "platform/engine/Assets.h"

namespace engine {

enum class SynthVoice { Click, Chime, Sting, Strike, Switch, Door, Step, Scream, Coin, Ambient, Heartbeat, Growl, Stomp, Hurt };

inline constexpr float kMaxSynthSeconds = 30.f;

/// @brief The voice for a clip: its synth name when that names one (other than the default
/// "click"), else the first keyword found in its name, else Click.
[[nodiscard]] SynthVoice ChooseSynthVoice(std::string_view synth, std::string_view clipName);
[[nodiscard]] const char* SynthVoiceName(SynthVoice v);

/// @brief Samples (-1..1) at `sampleRate` for the clip; round(length * rate) of them, none
/// for a non-positive or non-finite length.
[[nodiscard]] std::vector<float> SynthesizeClip(const AudioClip& clip, int sampleRate);

}  // namespace engine
