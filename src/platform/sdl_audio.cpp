/*
 * Plays sound by letting SDL call the mixer from its own audio thread. Opening starts the
 * subsystem, negotiates a rate, resets the counters and unpauses the device; from then on the
 * callback fills each buffer and times itself. The counters are atomics at file level, so
 * statistics can be read from another thread while sound plays, though the values of one reading
 * may come from different callbacks.
 */
#include "sdl_audio.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace plat {

namespace {

// Written by the callback only.
std::atomic<uint64_t> statCalls{0}, statFrames{0}, statLate{0};
std::atomic<uint64_t> statMaxTicks{0}, statTotalTicks{0}, statFirst{0}, statLast{0};
std::atomic<int> statRate{0};

class SdlAudio final : public AudioDevice {
public:
    ~SdlAudio() override { close(); }

    bool open(int& rate) override
    {
        if (dev_)
            return false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "SDL audio: %s\n", SDL_GetError());
            return false;
        }
        // Set before the device is opened, so that close() balances the subsystem start even when
        // the opening fails.
        sub_ = true;
        int want = 44100;
        if (const char* e = std::getenv("VELLORIN_AUDIO_RATE"))
            if (int r = std::atoi(e); r >= 8000 && r <= 96000)
                want = r;
        SDL_AudioSpec request{}, have{};
        request.freq = want;
        request.format = AUDIO_S16SYS;
        request.channels = 2;
        request.samples = 1024;
        request.callback = &SdlAudio::callback;
        request.userdata = this;
        dev_ = SDL_OpenAudioDevice(nullptr, 0, &request, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (!dev_) {
            std::fprintf(stderr, "SDL audio device: %s\n", SDL_GetError());
            return false;
        }
        // SDL may change the frequency, so the caller must mix at the rate returned here, not the
        // one requested.
        rate = have.freq;
        // A new device starts paused, so no callback can count before the reset is done.
        for (auto* s : {&statCalls, &statFrames, &statLate, &statMaxTicks, &statTotalTicks, &statFirst, &statLast})
            s->store(0);
        statRate.store(rate);
        SDL_PauseAudioDevice(dev_, 0);
        return true;
    }

    void close() override
    {
        if (dev_) {
            // The device goes first: once this returns the callback no longer runs.
            SDL_CloseAudioDevice(dev_);
            dev_ = 0;
        }
        if (sub_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            sub_ = false;
        }
    }

private:
    static void callback(void*, Uint8* stream, int len)
    {
        uint64_t t0 = SDL_GetPerformanceCounter();
        // Four bytes a frame: two channels of 16 bits.
        int frames = len / 4;
        audioMix(reinterpret_cast<int16_t*>(stream), frames);
        uint64_t t1 = SDL_GetPerformanceCounter();
        uint64_t took = t1 - t0;
        if (statCalls.fetch_add(1) == 0)
            statFirst.store(t0);
        statLast.store(t1);
        statFrames.fetch_add((uint64_t)frames);
        statTotalTicks.fetch_add(took);
        if (took > statMaxTicks.load())
            statMaxTicks.store(took);
        // At 44100 Hz, 1024 frames last about 23.2 ms; a callback that takes longer counts as
        // late.
        int rate = statRate.load();
        if (rate > 0 && (double)took / (double)SDL_GetPerformanceFrequency() > (double)frames / rate)
            statLate.fetch_add(1);
    }

    SDL_AudioDeviceID dev_ = 0;
    bool sub_ = false;
};

}   // namespace

std::unique_ptr<AudioDevice> makeSdlAudioDevice() { return std::make_unique<SdlAudio>(); }

SdlAudioStats sdlAudioStats()
{
    double ms = 1000.0 / (double)SDL_GetPerformanceFrequency();
    SdlAudioStats s;
    s.callbacks = statCalls.load();
    s.frames = statFrames.load();
    s.late = statLate.load();
    s.maxMs = (double)statMaxTicks.load() * ms;
    s.totalMs = (double)statTotalTicks.load() * ms;
    if (s.callbacks > 0)
        s.wallMs = (double)(statLast.load() - statFirst.load()) * ms;
    return s;
}

}   // namespace plat
