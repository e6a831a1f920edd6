// A world with the headless audio device and fresh sound state.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "game/shell.h"
#include "platform/audio.h"
#include "platform/audio_midi.h"
#include "platform/headless_audio.h"
#include "platform/keys.h"
#include "sound/midi.h"
#include "sound/sound.h"
#include "sound_assets.h"
#include "test_env.h"
#include "ui/input.h"

// Derived fixtures call this SetUp first and then open music or sound themselves; here the device
// is only registered.
class SoundTest : public GameTest {
protected:
    explicit SoundTest(int rate = 22050)
        : audio(rate)
    {
    }

    void SetUp() override
    {
        GameTest::SetUp();
        plat::setAudioDevice(&audio);
    }

    // Music and sound are released while their device is still registered, and the base class
    // removes the backend last. Effects and streamed music are released only if soundOff is 0.
    void TearDown() override
    {
        releaseDirectMusic();
        if (soundOff == 0) {
            stopBgm();
            releaseDSound();
        }
        plat::setAudioDevice(nullptr);
        GameTest::TearDown();
    }

    static void writeBytes(const std::string& path, const std::vector<uint8_t>& b)
    {
        writeFile(path, std::string(b.begin(), b.end()));
    }

    // Effect files for the given numbers, under Bin/se.
    static void writeEffects(std::initializer_list<int> numbers)
    {
        for (int n : numbers)
            for (const auto& e : dm::SOUND_EFFECTS)
                if (e.number == n)
                    writeBytes(std::string("Bin/se/") + e.name + ".wav", dm::makeEffectWave(n));
    }

    // Gives an empty string for a number that is not in the table.
    static std::string effectPath(int n)
    {
        for (const auto& e : dm::SOUND_EFFECTS)
            if (e.number == n)
                return std::string("Bin/se/") + e.name + ".wav";
        return {};
    }

    // Runs n frames of the sound update.
    static void frames(int n)
    {
        for (int i = 0; i < n; i++)
            updateSound();
    }

    // The platform layer holds a plain pointer to this member, so TearDown clears that pointer
    // before the fixture is destroyed.
    plat::HeadlessAudio audio;
};
