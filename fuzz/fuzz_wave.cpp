// WAVE files of a damaged install: the input is written as an effect, as a
// streamed piece with its loop chunk and as a piece played once, and each
// is loaded and played on the headless audio device.
#include <cstddef>
#include <cstdint>

#include "core/log.h"
#include "fuzz_files.h"
#include "platform/headless_audio.h"
#include "sound/sound.h"

namespace {

plat::HeadlessBackend* host = nullptr;
plat::HeadlessAudio* audio = nullptr;

const char* const FILES[] = {"Bin\\se\\vmnat00.wav", "Bin\\bgm\\vmbgm_m0.wav", "Bin\\bgm\\v2bgm_ex.wav"};
constexpr int STREAMED_ROW = 0;
constexpr int ONCE_ROW = 24;

void setUp()
{
    host = fz::startWorld();
    audio = new plat::HeadlessAudio(22050);
    plat::setAudioDevice(audio);
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!host)
        setUp();
    for (const char* f : FILES)
        fz::writeBytes(f, data, size);
    if (t_music_init()) {
        playSe(1, 320);
        audio->pull(512);
        for (int row : {STREAMED_ROW, ONCE_ROW}) {
            playBgm(row);
            audio->pull(4096);
            stopBgm();
        }
        releaseDSound();
    }
    audio->clearRecording();
    clearSystemLog();
    return 0;
}
