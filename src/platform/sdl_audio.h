// The SDL audio device: SDL's callback runs the mixer.
#pragma once

#include <cstdint>
#include <memory>

#include "audio.h"

namespace plat {

// Rate 44100 unless VELLORIN_AUDIO_RATE says otherwise; 1024-frame periods.
std::unique_ptr<AudioDevice> makeSdlAudioDevice();

// Callback timing of the device since it was last opened.
struct SdlAudioStats {
    uint64_t callbacks = 0;
    uint64_t frames = 0;
    uint64_t late = 0;    // callbacks that took longer than the audio they made
    double maxMs = 0;     // longest callback
    double totalMs = 0;   // time spent in callbacks
    double wallMs = 0;    // first callback's start to the last one's end
};
SdlAudioStats sdlAudioStats();

}   // namespace plat
