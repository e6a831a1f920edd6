#include "sdl_audio.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace plat {

namespace {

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
        sub_ = true;
        int want = 44100;
        if (const char* e = std::getenv("VELLORIN_AUDIO_RATE"))
            if (int r = std::atoi(e); r >= 8000 && r <= 96000)
                want = r;
        SDL_AudioSpec spec{}, have{};
        spec.freq = want;
        spec.format = AUDIO_S16SYS;
        spec.channels = 2;
        spec.samples = 1024;
        spec.callback = &SdlAudio::callback;
        spec.userdata = this;
        dev_ = SDL_OpenAudioDevice(nullptr, 0, &spec, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (!dev_) {
            std::fprintf(stderr, "SDL audio device: %s\n", SDL_GetError());
            return false;
        }
        rate = have.freq;
        SDL_PauseAudioDevice(dev_, 0);
        return true;
    }

    void close() override
    {
        if (dev_) {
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
        audioMix(reinterpret_cast<int16_t*>(stream), len / 4);
    }

    SDL_AudioDeviceID dev_ = 0;
    bool sub_ = false;
};

} // namespace

std::unique_ptr<AudioDevice> makeSdlAudioDevice() { return std::make_unique<SdlAudio>(); }

} // namespace plat
