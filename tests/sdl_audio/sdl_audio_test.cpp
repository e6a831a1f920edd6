// The real SDL audio device on SDL's disk driver: the sound start-up of the
// program, an effect, a streamed music row across its loop point and MIDI
// piece 0, stepped at the frame rate, then measured in the file SDL wrote
// (16-bit stereo at the device's rate, as the device is opened).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/game.h"
#include "game/shell.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_backend.h"
#include "sound/midi.h"
#include "sound/sound.h"
#include "sound_assets.h"
#include "ui/input.h"

namespace {

constexpr int EFFECT = 51;   // a 0.2 s tone, 16-bit stereo at 44100

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldDir = std::filesystem::current_path();
        char tmpl[] = "/tmp/vellorin-sdlaudio-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::current_path(dir);
        plat::forgetFolderCache();
        rawPath = dir + "/device.raw";
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", rawPath.c_str(), 1);
        ASSERT_TRUE(writeSoundAssets("Bin"));
        resetAllState();
        backend = plat::makeSdlBackend();
        ASSERT_NE(backend, nullptr);
        plat::setBackend(backend.get());
        device = plat::makeSdlAudioDevice();
        plat::setAudioDevice(device.get());
    }

    void TearDown() override
    {
        shutDown();
        plat::setBackend(nullptr);
        backend.reset();
        std::filesystem::current_path(oldDir);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        plat::forgetFolderCache();
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("VELLORIN_AUDIO_RATE");
    }

    // The program's sound start-up.
    void startUp()
    {
        ASSERT_EQ(t_music_init(), 1);
        ASSERT_EQ(soundOff, 0);
        ASSERT_EQ(initDirectMusic(), 0) << "no General MIDI soundfont";
        rate = plat::audioRate();
        mixedAtStart = plat::audioFramesMixed();
        frame = 0;
    }

    // The program's shutdown; closing the device ends SDL's file.
    void shutDown()
    {
        if (!device)
            return;
        releaseDirectMusic();
        if (soundOff == 0) {
            stopBgm();
            releaseDSound();
        }
        plat::setAudioDevice(nullptr);
        device.reset();
    }

    // n frames of the sound update at 60 frames a second of the mixer's
    // time: each frame waits until the device has taken its share of
    // frames, however slowly a busy machine lets the device run. False when
    // the device took nothing for a long time.
    bool runFrames(int n)
    {
        for (int i = 0; i < n; i++) {
            updateSound();
            frame++;
            const uint64_t due = mixedAtStart + frame * (uint64_t)rate / 60;
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (plat::audioFramesMixed() < due) {
                if (std::chrono::steady_clock::now() > deadline)
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return true;
    }

    // The frames mixed just before and just after a request. What it starts
    // sounds from the mix call running at the first or a later one, and what
    // it stops is silent a call after the second (a stop may wait for the
    // mixer, which mixes on meanwhile).
    struct Mark {
        uint64_t before = 0, after = 0;
    };
    template <class Request> static Mark mark(Request request)
    {
        Mark m;
        m.before = plat::audioFramesMixed();
        request();
        m.after = plat::audioFramesMixed();
        return m;
    }

    std::filesystem::path oldDir;
    std::string dir, rawPath;
    std::unique_ptr<plat::Backend> backend;
    std::unique_ptr<plat::AudioDevice> device;
    int rate = 0;
    uint64_t mixedAtStart = 0, frame = 0;
};

// The recorded frames, interleaved left, right.
struct Pcm {
    std::vector<int16_t> s;
    size_t frames() const { return s.size() / 2; }

    int peak(size_t from, size_t to) const
    {
        int p = 0;
        for (size_t i = from; i < std::min(to, frames()); i++)
            p = std::max({p, std::abs((int)s[2 * i]), std::abs((int)s[2 * i + 1])});
        return p;
    }
    int maxStep(size_t from, size_t to) const
    {
        int m = 0;
        for (size_t i = std::max<size_t>(from, 1); i < std::min(to, frames()); i++)
            for (int c = 0; c < 2; c++)
                m = std::max(m, std::abs((int)s[2 * i + c] - (int)s[2 * i - 2 + c]));
        return m;
    }
    // Longest run of frames silent on both channels.
    size_t zeroRun(size_t from, size_t to) const
    {
        size_t run = 0, best = 0;
        for (size_t i = from; i < std::min(to, frames()); i++) {
            run = s[2 * i] == 0 && s[2 * i + 1] == 0 ? run + 1 : 0;
            best = std::max(best, run);
        }
        return best;
    }
    size_t firstSound(size_t from, size_t to) const
    {
        for (size_t i = from; i < std::min(to, frames()); i++)
            if (s[2 * i] != 0 || s[2 * i + 1] != 0)
                return i;
        return SIZE_MAX;
    }
};

Pcm readRaw(const std::string& path)
{
    Pcm p;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        int16_t buf[4096];
        size_t n;
        while ((n = std::fread(buf, 2, 4096, f)) > 0)
            p.s.insert(p.s.end(), buf, buf + n);
        std::fclose(f);
    }
    p.s.resize(p.frames() * 2);
    return p;
}

// Frames of an effect file of the data maker, at the device's rate.
size_t effectFrames(int number, int rate)
{
    std::vector<uint8_t> w = dm::makeEffectWave(number);
    auto u32 = [&](size_t o) { return (uint32_t)w[o] | w[o + 1] << 8 | w[o + 2] << 16 | (uint32_t)w[o + 3] << 24; };
    uint32_t srcRate = u32(24), bytes = u32(40), align = w[32] | w[33] << 8;
    return (size_t)((uint64_t)bytes / align * (uint64_t)rate / srcRate);
}

TEST_F(SdlAudioTest, DiskDriverHearsEffectMusicLoopAndMidi)
{
    startUp();
    const size_t sec = (size_t)rate;
    const size_t block = 2048;   // a mix call that may run when a request comes, and the next

    // Marks: frames mixed around each request.
    int played = 0;
    const Mark mEffect = mark([&] { played = playSe(EFFECT, 320); });
    ASSERT_EQ(played, 0);
    ASSERT_TRUE(runFrames(30)) << "the device stopped mixing";
    const Mark mMusic = mark([&] { played = playBgm(0); });
    ASSERT_EQ(played, 1);
    ASSERT_EQ(bgmStreaming, 1);
    ASSERT_TRUE(runFrames(225)) << "the device stopped mixing";   // 3.75 s: past the loop end at 3 s
    const Mark mMusicStop = mark([] { stopBgm(); });
    ASSERT_TRUE(runFrames(15)) << "the device stopped mixing";
    const Mark mMidi = mark([&] { played = playMidiData(0, 0); });
    ASSERT_EQ(played, 1);
    ASSERT_TRUE(runFrames(90)) << "the device stopped mixing";
    const Mark mMidiStop = mark([&] { played = playMidiData(1, 0); });   // the silent piece ends the music
    ASSERT_EQ(played, 1);
    ASSERT_TRUE(runFrames(30)) << "the device stopped mixing";
    shutDown();
    uint64_t mixed = plat::audioFramesMixed();

    Pcm pcm = readRaw(rawPath);
    // SDL writes silence of its own before the device is started.
    ASSERT_GE(pcm.frames(), mixed);
    const size_t lead = pcm.frames() - (size_t)mixed;
    auto at = [&](uint64_t mark) { return lead + (size_t)mark; };
    EXPECT_LT(lead, 8 * block);

    // The effect, then silence once it has played out.
    size_t eLen = effectFrames(EFFECT, rate);
    int ePeak = pcm.peak(at(mEffect.before), at(mEffect.after) + eLen);
    EXPECT_GT(ePeak, 2000);
    EXPECT_EQ(pcm.peak(at(mEffect.after) + eLen + block, at(mMusic.before)), 0);

    // The music: its first sound, the loop end 3 s of its data later.
    size_t start = pcm.firstSound(at(mMusic.before), at(mMusic.after) + 2 * block);
    ASSERT_NE(start, SIZE_MAX);
    size_t loop = start + 3 * sec;
    size_t stop = at(mMusicStop.before);
    ASSERT_GT(stop, loop + sec / 2);
    int mPeak = pcm.peak(start + sec, loop);
    // The tone's own largest step, in the steady part of the first pass
    // (the same 2 s the loop repeats).
    int toneStep = pcm.maxStep(start + sec, loop - 64);
    int loopStep = pcm.maxStep(loop - sec / 10, loop + sec / 10);
    int afterStep = pcm.maxStep(loop - 64, stop);
    size_t gap = pcm.zeroRun(start + sec / 10, stop);   // past the quiet first notes
    int afterStop = pcm.peak(at(mMusicStop.after) + block, at(mMidi.before));
    EXPECT_GT(mPeak, 2000);
    EXPECT_LE(loopStep, toneStep + toneStep / 20 + 2);
    EXPECT_LE(afterStep, toneStep + toneStep / 20 + 2);
    EXPECT_LT(gap, 16u);
    EXPECT_EQ(afterStop, 0);

    // MIDI piece 0: sound in every quarter second, silence after the stop.
    int midiMin = 1 << 30;
    for (size_t f = at(mMidi.after) + block; f + sec / 4 <= at(mMidiStop.before); f += sec / 4)
        midiMin = std::min(midiMin, pcm.peak(f, f + sec / 4));
    int midiAfter = pcm.peak(at(mMidiStop.after) + block, pcm.frames());
    EXPECT_GT(midiMin, 300);
    EXPECT_LE(midiAfter, 2);

    std::printf("rate %d, %zu frames (%.2f s), lead %zu\n"
                "effect peak %d; music peak %d, tone step %d, loop step %d, step after loop %d, "
                "longest zero run %zu, after stop %d; midi quietest quarter %d, after stop %d\n",
                rate, pcm.frames(), (double)pcm.frames() / rate, lead, ePeak, mPeak, toneStep, loopStep, afterStep, gap,
                afterStop, midiMin, midiAfter);
}

// Callback timing of the device at 1024 frames under a full load (64
// looping effects, streamed music and MIDI), at 44100 and at 22050 Hz. A
// measurement, run by hand: --gtest_also_run_disabled_tests.
TEST_F(SdlAudioTest, DISABLED_CallbacksKeepUpAtEitherRate)
{
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    for (int want : {44100, 22050}) {
        setenv("VELLORIN_AUDIO_RATE", std::to_string(want).c_str(), 1);
        plat::setAudioDevice(nullptr);
        device = plat::makeSdlAudioDevice();
        plat::setAudioDevice(device.get());
        startUp();
        ASSERT_EQ(rate, want);
        int tone = pDSData_tone[tone_tbl[1].bufIndex];
        std::vector<int> voices;
        for (int i = 0; i < 64; i++) {
            int v = plat::audioDuplicate(tone);
            ASSERT_NE(v, 0);
            plat::audioSetVolume(v, -3000);
            plat::audioSetPan(v, i * 300 - 9600);
            plat::audioPlay(v, true);
            voices.push_back(v);
        }
        ASSERT_EQ(playBgm(0), 1);
        ASSERT_EQ(playMidiData(0, 3), 1);
        EXPECT_TRUE(runFrames(180));
        plat::SdlAudioStats s = plat::sdlAudioStats();
        for (int v : voices)
            plat::audioRelease(v);
        shutDown();
        double period = 1024.0 * 1000.0 / want;
        std::printf("%d Hz: %llu callbacks of %.2f ms in %.0f ms (%.3f of real time), mean %.3f ms, "
                    "max %.3f ms (%.1f%% of the period), late %llu\n",
                    want, (unsigned long long)s.callbacks, period, s.wallMs,
                    (double)s.frames / want * 1000.0 / std::max(s.wallMs, 1.0),
                    s.totalMs / std::max<double>(1, s.callbacks), s.maxMs, 100.0 * s.maxMs / period,
                    (unsigned long long)s.late);
        EXPECT_EQ(s.late, 0u);
    }
}

}   // namespace
