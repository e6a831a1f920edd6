#include "sound_fixture.h"

namespace {

class MidiTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        if (initDirectMusic() != 0)
            GTEST_SKIP() << "no General MIDI soundfont";
    }
};

// Loudest sample of each second of the recording.
std::vector<int> peaksPerSecond(const plat::HeadlessAudio& a)
{
    std::vector<int> p;
    for (size_t s = 0; s + a.rate() <= a.framesRecorded(); s += a.rate())
        p.push_back(a.peak(s, s + a.rate()));
    return p;
}

TEST_F(MidiTest, PieceZeroPlaysRepeatsPlusOneTimes)
{
    ASSERT_EQ(playMidiData(0, 2), 1);
    // piece 0 lasts 4 s: three plays, then the release tail
    audio.pull(audio.rate() * 11);
    EXPECT_TRUE(plat::midiPlaying());
    audio.pull(audio.rate() * 2);
    EXPECT_FALSE(plat::midiPlaying());
    audio.pull(audio.rate() * 4);
    auto p = peaksPerSecond(audio);
    ASSERT_EQ(p.size(), 17u);
    for (int s = 0; s < 12; s++)
        EXPECT_GT(p[s], 300) << "second " << s;
    EXPECT_LT(p[16], 20);
}

TEST_F(MidiTest, PieceOneIsSilentAndOthersRefused)
{
    EXPECT_EQ(playMidiData(1, 0), 1);
    audio.pull(audio.rate());
    EXPECT_EQ(audio.peak(0, audio.framesRecorded()), 0);
    EXPECT_EQ(playMidiData(2, 0), 0);
    bgmVolume = 0;
    EXPECT_EQ(playMidiData(0, 0), 1);
    audio.pull(audio.rate());
    EXPECT_EQ(audio.peak(audio.rate(), audio.framesRecorded()), 0);
}

// A new piece stops the old one at once, its reverb's tail included.
TEST_F(MidiTest, SilentPieceStopsTheOneThatPlays)
{
    ASSERT_EQ(playMidiData(0, 0), 1);
    audio.pull(audio.rate());
    EXPECT_GT(audio.peak(audio.rate() / 2, audio.rate()), 300);
    ASSERT_EQ(playMidiData(1, 0), 1);
    audio.pull(audio.rate() / 2);
    EXPECT_EQ(audio.peak(audio.rate(), audio.framesRecorded()), 0);
}

// No device and nothing opened before.
class MidiOff : public ::testing::Test {
protected:
    void SetUp() override { resetAllState(); }
};

TEST_F(MidiOff, WithoutDeviceRequestsDoNothing)
{
    plat::setAudioDevice(nullptr);
    EXPECT_NE(initDirectMusic(), 0);
    EXPECT_EQ(playMidiData(0, 0), 0);
}

} // namespace
