// SDL audio output driving the mixer on the device's thread.
#include "platform/window/AudioOut.h"

#include <SDL2/SDL.h>

namespace engine {

AudioOut::~AudioOut() { Close(); }

bool AudioOut::Open(std::string& error) {
  Close();
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("audio: ") + SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioOut::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The device may pick its own rate; the format and channels stay ours (SDL converts).
  const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (dev == 0) {
    error = std::string("audio: no output device (") + SDL_GetError() + ")";
    return false;
  }
  // The callback is not running yet (devices open paused): safe to replace the mixer.
  mixer_ = std::make_unique<Mixer>(have.freq > 0 ? have.freq : 48000);
  device_ = dev;
  SDL_PauseAudioDevice(dev, 0);
  return true;
}

void AudioOut::Close() {
  if (device_) {
    SDL_CloseAudioDevice(device_);  // waits for the callback to return
    device_ = 0;
  }
}

void AudioOut::Callback(void* user, unsigned char* stream, int bytes) {
  auto* self = static_cast<AudioOut*>(user);
  self->mixer_->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace engine
