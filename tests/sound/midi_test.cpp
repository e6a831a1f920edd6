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

}   // namespace

namespace {

// A format-0 file of one track: a tempo, then `count` events of `event`.
std::vector<uint8_t> midiFile(uint32_t tempo, const std::vector<uint8_t>& event, int count)
{
    std::vector<uint8_t> track = {0x00,          0xFF, 0x51, 0x03, (uint8_t)(tempo >> 16), (uint8_t)(tempo >> 8),
                                  (uint8_t)tempo};
    for (int i = 0; i < count; i++)
        track.insert(track.end(), event.begin(), event.end());
    std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 1, 'M', 'T', 'r', 'k'};
    for (int s = 24; s >= 0; s -= 8)
        f.push_back((uint8_t)(track.size() >> s));
    f.insert(f.end(), track.begin(), track.end());
    return f;
}

}   // namespace

TEST(MidiFile, LengthInFramesIsCutToTheLongestPiece)
{
    // The longest delta (0x0FFFFFFF ticks) before an empty text event; at a
    // tick of 16.7 s, 100000 of them pass 1.8e19 frames.
    const std::vector<uint8_t> longText = {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00};
    // One tick of 0.5 s, then a note.
    const std::vector<uint8_t> note = {0x01, 0x90, 0x40, 0x40};
    const struct {
        std::vector<uint8_t> file;
        int rate;
        uint64_t frames;
    } cases[] = {
        {midiFile(0xFFFFFF, longText, 100000), 44100, plat::MIDI_MAX_FRAMES},
        {midiFile(500000, note, 4), 22050, 4 * 11025},
        {{'M', 'T', 'h', 'x', 0, 0, 0, 6, 0, 0, 0, 1, 0, 1}, 22050, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::midiFileFrames(c.file.data(), c.file.size(), c.rate), c.frames) << c.file.size();
}
