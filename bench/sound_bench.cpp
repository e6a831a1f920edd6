// The mixing call with 64 playing effect voices and the music stream, and
// the start-up load of the whole effect list.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "game/game.h"
#include "game/shell.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/headless_audio.h"
#include "sound/sound.h"
#include "sound_assets.h"

namespace {

// Moves the process into a fresh temporary folder with the sound assets written under Bin, and on
// destruction goes back and deletes it. Both benchmarks declare it before their audio device, so
// the device is destroyed while the folder still exists.
struct World {
    std::filesystem::path old, dir;
    World()
    {
        old = std::filesystem::current_path();
        char tmpl[] = "/tmp/vellorin-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        std::filesystem::current_path(dir);
        writeSoundAssets("Bin");
        // Relative paths mean another folder from here on, so listings cached earlier must not
        // answer for them.
        plat::forgetFolderCache();
        resetAllState();
    }
    ~World()
    {
        // Leaves the folder before it is deleted.
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
};

void BM_Mix64VoicesAndStream(benchmark::State& state)
{
    World w;
    plat::HeadlessAudio dev(44100);
    plat::setAudioDevice(&dev);
    soundOff = 0;
    if (!t_music_init()) {
        state.SkipWithError("no sound");
        return;
    }
    playBgm(0);
    plat::PcmFormat fmt;   // one second of 16-bit mono at 22050, resampled
    fmt.channels = 1;
    fmt.rate = 22050;
    int voices[64];
    int base = plat::audioCreateBuffer(fmt, 22050 * 2);
    for (int& v : voices) {
        v = plat::audioDuplicate(base);
        plat::audioSetVolume(v, -600);
        // Spreads the voices evenly: the first gets -9600, the 33rd 0 and the last 63 * 300 - 9600
        // = 9300.
        plat::audioSetPan(v, (int)(&v - voices) * 300 - 9600);
        plat::audioPlay(v, true);
    }
    static int16_t out[1024 * 2];
    const int seconds = 10;
    for (auto _ : state) {
        // Whole blocks only: 441000 / 1024 gives 430 calls, slightly under ten seconds of sound.
        for (int i = 0; i < 44100 * seconds / 1024; i++) {
            plat::audioMix(out, 1024);
            plat::audioSyncStreams(1000);
        }
        benchmark::DoNotOptimize(out[0]);
    }
    state.counters["audio_s_per_run"] = seconds;
    for (int v : voices)
        plat::audioRelease(v);
    plat::audioRelease(base);
    stopBgm();
    releaseDSound();
    // The device lives on this stack frame, so its pointer must be withdrawn before returning.
    plat::setAudioDevice(nullptr);
}
BENCHMARK(BM_Mix64VoicesAndStream)->Unit(benchmark::kMillisecond);

void BM_LoadEffectList(benchmark::State& state)
{
    World w;
    plat::HeadlessAudio dev(44100);
    plat::setAudioDevice(&dev);
    for (auto _ : state) {
        soundOff = 0;
        if (!t_music_init()) {
            state.SkipWithError("no sound");
            break;
        }
        // The release runs off the clock, leaving only the start-up load in the measured time.
        state.PauseTiming();
        releaseDSound();
        state.ResumeTiming();
    }
    plat::setAudioDevice(nullptr);
}
BENCHMARK(BM_LoadEffectList)->Unit(benchmark::kMillisecond);

}   // namespace

#include "bench_main.h"
