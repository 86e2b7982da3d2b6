#pragma once
// The audio device: SDL opens a stereo float output and calls the mixer from its own
// thread. Without a device the game plays on, silent, after one warning.

#include <memory>
#include <string>

#include "platform/window/Mixer.h"

namespace engine {

class AudioOut {
 public:
  AudioOut() = default;
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  /// @brief Opens the default output and starts it; false with `error` when there is none.
  /// The mixer exists either way (at the device's rate, or 48 kHz when silent).
  bool Open(std::string& error);
  void Close();
  [[nodiscard]] Mixer& mixer() { return *mixer_; }
  [[nodiscard]] bool open() const { return device_ != 0; }

 private:
  static void Callback(void* user, unsigned char* stream, int bytes);
  std::unique_ptr<Mixer> mixer_ = std::make_unique<Mixer>(48000);
  unsigned device_ = 0;
};

}  // namespace engine
