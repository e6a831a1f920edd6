#include <cmath>

#include "sound_fixture.h"

namespace {

// A known tone at a known volume and pan, rendered and checked against the
// gains 10^(v/2000) of both sides.
TEST_F(SoundTest, MixerRendersToneAtVolumeAndPan)
{
    ASSERT_TRUE(plat::audioOpen());
    const int frames = 2205;
    plat::PcmFormat fmt;
    fmt.channels = 1;
    fmt.rate = 22050;
    fmt.bits = 16;
    int buf = plat::audioCreateBuffer(fmt, frames * 2);
    ASSERT_NE(buf, 0);
    uint8_t *p1, *p2;
    uint32_t n1, n2;
    ASSERT_TRUE(plat::audioLock(buf, 0, frames * 2, &p1, &n1, &p2, &n2));
    auto tone = [](int i) { return (int16_t)std::lrint(20000.0 * std::sin(2 * M_PI * 441.0 * i / 22050.0)); };
    for (int i = 0; i < frames; i++) {
        int16_t v = tone(i);
        std::memcpy(p1 + 2 * i, &v, 2);
    }
    plat::audioUnlock(buf);
    int voice = plat::audioDuplicate(buf);
    plat::audioSetVolume(voice, -600);
    plat::audioSetPan(voice, 1000);   // right: the left side is cut by 10 dB... of 1000
    plat::audioPlay(voice, false);
    audio.pull(frames + 100);
    double g = std::pow(10.0, -600 / 2000.0);
    double gl = g * std::pow(10.0, -1000 / 2000.0);
    const auto& r = audio.recorded();
    for (int i = 0; i < frames; i += 7) {
        EXPECT_NEAR(r[2 * i], tone(i) * gl, 1.0) << i;
        EXPECT_NEAR(r[2 * i + 1], tone(i) * g, 1.0) << i;
    }
    EXPECT_EQ(audio.peak(frames, frames + 100), 0);   // played once, then silence
    EXPECT_FALSE(plat::audioPlaying(voice));
    // the shared sample plays at its own rate on a 44100 device: twice as long
    plat::audioRelease(voice);
    plat::audioRelease(buf);
}

// Taking a channel for another effect releases a voice that still sounds:
// it glides out instead of stopping dead.
TEST_F(SoundTest, ReleasedVoiceGlidesOut)
{
    ASSERT_TRUE(plat::audioOpen());
    plat::PcmFormat fmt;
    fmt.channels = 1;
    fmt.rate = 44100;
    const int frames = 4410;
    int buf = plat::audioCreateBuffer(fmt, frames * 2);
    uint8_t *p1, *p2;
    uint32_t n1, n2;
    ASSERT_TRUE(plat::audioLock(buf, 0, frames * 2, &p1, &n1, &p2, &n2));
    for (int i = 0; i < frames; i++) {
        int16_t v = 16000;
        std::memcpy(p1 + 2 * i, &v, 2);
    }
    plat::audioUnlock(buf);
    int voice = plat::audioDuplicate(buf);
    plat::audioSetVolume(voice, 0);
    plat::audioPlay(voice, true);
    audio.pull(1000);
    plat::audioRelease(voice);
    audio.pull(1000);
    const auto& r = audio.recorded();
    EXPECT_EQ(r[2 * 999], 16000);
    EXPECT_GT(r[2 * 1000], 15000);   // no jump to silence
    for (int i = 1001; i < 1200; i++)
        EXPECT_LE(r[2 * i], r[2 * (i - 1)]) << i;
    EXPECT_EQ(audio.peak(1200, 2000), 0);
    plat::audioRelease(buf);
}

}   // namespace
