// The sound files of the demo set: every effect of the client's effect
// list under "se/" and every music file under "bgm/", synthesised. Written
// on its own, without the client's readers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dm {

struct SoundFileDef {
    int number;
    const char* name;   // base name without ".wav"
};
extern const SoundFileDef SOUND_EFFECTS[270];
extern const char* const SOUND_MUSIC[43];

// One 16-bit or 8-bit PCM WAVE file. loopStart/loopEnd (frames) add a
// "smpl" chunk after the data unless both are 0.
std::vector<uint8_t> makeWave(int channels, int rate, int bits, const std::vector<float>& samples,
                              uint32_t loopStart = 0, uint32_t loopEnd = 0);
// The synthesised effect of a number, and the music of a row.
std::vector<uint8_t> makeEffectWave(int number);
std::vector<uint8_t> makeMusicWave(int row);
// Music rows: streamed rows loop from 1 s to 3 s of the data.
constexpr int MUSIC_RATE = 22050;
constexpr uint32_t MUSIC_LOOP_START = 22050;
constexpr uint32_t MUSIC_LOOP_END = 3 * 22050;

}   // namespace dm

// Writes binFolder/se/*.wav and binFolder/bgm/*.wav; false on a write error.
bool writeSoundAssets(const std::string& binFolder);
