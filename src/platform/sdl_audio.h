// The SDL audio device: SDL's callback runs the mixer.
#pragma once

#include <memory>

#include "audio.h"

namespace plat {

// Rate 44100 unless VELLORIN_AUDIO_RATE says otherwise; 1024-frame periods.
std::unique_ptr<AudioDevice> makeSdlAudioDevice();

} // namespace plat
