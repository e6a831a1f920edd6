/*
 * Runs the music player against the headless device, checking playback position, fades, server
 * codes, loop points and volume. The fixture writes music files for rows 0, 5 and 13, then starts
 * the sound system; tests that need special loops write a file for row 1. Time moves in two
 * separate ways: audio.pull() makes the device consume frames, while updateSound() advances the
 * fade and change steps. A test must drive the one its check depends on.
 */
#include <cmath>

#include "sound_fixture.h"

namespace {

class MusicTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        writeEffects({1});
        // Only these rows have a file at the start, so playBgm(7) can stand for a missing piece.
        for (int row : {0, 5, 13})
            writeBytes(std::string("Bin/bgm/") + dm::SOUND_MUSIC[row] + ".wav", dm::makeMusicWave(row));
        ASSERT_EQ(t_music_init(), 1);
    }

    // A streamed file of mono 16-bit frames whose value is the frame index
    // (mod 30000), so the output tells which data frame played.
    static std::vector<uint8_t> countingWave(int frames, uint32_t loopStart, uint32_t loopEnd)
    {
        // Dividing by 32767 makes the 16-bit sample come out as the index itself: frame 1234 is
        // stored as 1234.
        std::vector<float> s;
        for (int i = 0; i < frames; i++)
            s.push_back((float)(i % 30000) / 32767.0f);
        return dm::makeWave(1, 22050, 16, s, loopStart, loopEnd);
    }
};

TEST_F(MusicTest, SameRowIsNotRestarted)
{
    ASSERT_EQ(playBgm(5), 1);
    EXPECT_EQ(bgmStreaming, 1);
    audio.pull(1000);
    uint32_t pos = plat::audioPosition(pDSData_tone[TONE_SLOT_BGM]);
    EXPECT_GT(pos, 0u);
    // Asking for the row already playing reports success and leaves the position alone. After
    // stopBgm() the same row starts from 0 again.
    EXPECT_EQ(playBgm(5), 1);
    EXPECT_EQ(plat::audioPosition(pDSData_tone[TONE_SLOT_BGM]), pos);
    stopBgm();
    EXPECT_EQ(bgmNo, -1);
    ASSERT_EQ(playBgm(5), 1);
    EXPECT_EQ(plat::audioPosition(pDSData_tone[TONE_SLOT_BGM]), 0u);
    EXPECT_EQ(playBgm(43), -1);
    EXPECT_EQ(playBgm(7), 0);   // no such file
    EXPECT_EQ(bgmNo, -1);
}

// A reset while a piece streams ends the stream thread and frees the data.
TEST_F(MusicTest, ResetEndsAStreamingPiece)
{
    ASSERT_EQ(playBgm(5), 1);
    ASSERT_EQ(bgmStreaming, 1);
    audio.pull(1000);
    resetAllState();
    EXPECT_EQ(bgmStreaming, 0);
    EXPECT_EQ(bgmNo, -1);
    EXPECT_EQ(pDSData_tone[TONE_SLOT_BGM], 0);
    EXPECT_TRUE(bgmData.empty());
}

TEST_F(MusicTest, ChangeFadesThenStartsTheNewRow)
{
    ASSERT_EQ(playBgm(5), 1);
    setServerBgm(200);
    EXPECT_EQ(bgmReqNo, 0);
    bgmChangeReq = 1;
    int frame = 0;
    // The cap of 200 makes a fade that does not end fail the count below instead of hanging the
    // test.
    while (bgmNo == 5 && frame < 200) {
        updateSound();
        frame++;
    }
    // steps 0 and 1, then 90 steps of the fade and its end
    EXPECT_EQ(frame, 92);
    EXPECT_EQ(bgmNo, -1);
    // The fade ends with no piece current; the new row starts within the next three updates.
    frames(3);
    EXPECT_EQ(bgmNo, 0);
    EXPECT_EQ(bgmChangeStep, 0);
    EXPECT_EQ(plat::audioVolume(pDSData_tone[TONE_SLOT_BGM]), volTbl[90]);
}

TEST_F(MusicTest, SilenceCodeThenARowWithoutFade)
{
    ASSERT_EQ(playBgm(5), 1);
    setServerBgm(218);
    EXPECT_EQ(bgmReqNo, -2);
    bgmChangeReq = 1;
    frames(100);
    EXPECT_EQ(bgmNo, -1);
    EXPECT_EQ(bgmChangeStep, 0);
    setServerBgm(205);
    EXPECT_EQ(bgmReqNo, 13);
    bgmChangeReq = 1;
    // Nothing is playing, so there is no fade to sit through and four updates are enough.
    frames(4);
    EXPECT_EQ(bgmNo, 13);
}

TEST_F(MusicTest, LastRequestDuringAFadeWins)
{
    ASSERT_EQ(playBgm(5), 1);
    setServerBgm(200);
    bgmChangeReq = 1;
    frames(10);
    setServerBgm(209);   // row 5 again
    bgmChangeReq = 1;
    frames(10);
    setServerBgm(205);   // row 13
    bgmChangeReq = 1;
    // Longer than a whole fade of 92 updates, so the result holds even if a later request began
    // the fade anew.
    frames(100);
    EXPECT_EQ(bgmNo, 13);
}

TEST_F(MusicTest, ServerCodes)
{
    const std::pair<int, int> cases[] = {{200, 0},  {204, 4},  {205, 13}, {208, 16}, {209, 5},
                                         {216, 12}, {217, 17}, {218, -2}, {219, 18}, {243, 42}};
    for (auto [code, row] : cases) {
        setServerBgm(code);
        EXPECT_EQ(bgmReqNo, row) << code;
    }
    // Code 243 left 42 in bgmReqNo, and the code after it does not change that.
    setServerBgm(244);
    EXPECT_EQ(bgmReqNo, 42);
}

// A loop shorter than one second: each half of the ring wraps several times.
TEST_F(MusicTest, ShortLoopPlaysItsLoop)
{
    const int frames = 22050 / 2;
    writeBytes("Bin/bgm/vmbgm_m1.wav", countingWave(frames, 2000, 7000));
    ASSERT_EQ(playBgm(1), 1);
    // Loop points are given in frames but kept in bytes: 2000 frames of 2 bytes are 4000.
    EXPECT_EQ(bgmLoopStart, 4000u);
    EXPECT_EQ(bgmLoopEnd, 14000u);
    audio.pull(22050 * 5);
    const auto& r = audio.recorded();
    float g = plat::audioGain(volTbl[90]);
    for (size_t i = 0; i < audio.framesRecorded(); i += 997) {
        // Frames before 7000 play straight through, then 2000 to 6999 repeat. Output frame 7976
        // gives 2000 + 5976 % 5000 = 2976.
        size_t dataFrame = i < 7000 ? i : 2000 + (i - 2000) % 5000;
        EXPECT_NEAR(r[2 * i], std::lrint((double)dataFrame * g), 2) << i;
    }
}

TEST_F(MusicTest, BadLoopPointsLoopTheWholePiece)
{
    const struct {
        uint32_t s, e;
    } cases[] = {{100, 99999}, {5000, 5000}, {6000, 100}};
    // The cases are an end past the 8000 frames, an empty loop and a reversed one. Each falls back
    // to bytes 0 to 16000.
    for (auto c : cases) {
        writeBytes("Bin/bgm/vmbgm_m1.wav", countingWave(8000, c.s, c.e));
        plat::forgetFolderCache();
        ASSERT_EQ(playBgm(1), 1);
        EXPECT_EQ(bgmLoopStart, 0u) << c.s;
        EXPECT_EQ(bgmLoopEnd, 16000u) << c.e;
        audio.pull(20000);
        // Without the stop, the next playBgm(1) would find row 1 current and keep the old data.
        stopBgm();
    }
}

TEST_F(MusicTest, VolumeClampsAndMusicOff)
{
    ASSERT_EQ(playBgm(5), 1);
    bgmVolume = 20;
    setBgmVolume();
    EXPECT_EQ(bgmVolume, 15);
    bgmVolume = -3;
    setBgmVolume();
    EXPECT_EQ(bgmVolume, 0);
    // Volume 0 sets the voice to -10000 while the piece stays current.
    EXPECT_EQ(plat::audioVolume(pDSData_tone[TONE_SLOT_BGM]), -10000);
    stopBgm();
    bgmEnable = 0;
    EXPECT_EQ(playBgm(5), -1);
    EXPECT_EQ(bgmNo, -1);
}

}   // namespace
