/*
 * Checks how effects are loaded at start-up, when start-up turns all sound off, and how a played
 * effect gets its channel, volume and pan. The tests work directly on the sound module's globals:
 * the tone table with its replay guards, the ring of channels and the cursor naming the channel to
 * use next. Since playSe returns 0 even when the guard keeps it silent, tests watch the cursor to
 * tell whether a channel was really taken, and clear the guard when they want the same tone again
 * at once.
 */
#include "sound_fixture.h"

namespace {

TEST(SoundTables, VolumeAndPanPoints)
{
    music_init();
    const std::pair<int, int> vol[] = {{0, -10000}, {1, -10000}, {2, -9014},  {50, -2025}, {64, -1489},
                                       {90, -748},  {100, -519}, {120, -124}, {127, 0}};
    for (auto [m, v] : vol)
        EXPECT_EQ(volTbl[m], v) << m;
    // Pan mirrors around 64: 32 and 96 give -761 and 761. Levels 0 and 1 share the left end, so
    // the 64 steps below the centre match the 63 above it.
    const std::pair<int, int> pan[] = {{0, -10000}, {1, -10000}, {2, -4067}, {32, -761},  {63, -17},
                                       {64, 0},     {65, 17},    {96, 761},  {126, 4067}, {127, 10000}};
    for (auto [m, v] : pan)
        EXPECT_EQ(panTbl[m], v) << m;
}

TEST_F(SoundTest, MissingEffectOnlySilencesItself)
{
    writeEffects({1, 51, 52});
    ASSERT_EQ(t_music_init(), 1);
    EXPECT_EQ(soundOff, 0);
    // Three files make three buffers; effect 53 has no file, gets index -1 and fails alone.
    EXPECT_EQ(toneBufCount, 3);
    EXPECT_EQ(tone_tbl[1].bufIndex, 0);
    EXPECT_EQ(tone_tbl[53].bufIndex, -1);
    EXPECT_EQ(playSe(53, 320), -1);
    EXPECT_EQ(playSe(51, 320), 0);
}

// A file that exists but is not a PCM WAVE (or is malformed) leaves the
// whole run without sound; a 16-byte "fmt " chunk is fine.
TEST_F(SoundTest, EffectFileForms)
{
    auto good = dm::makeEffectWave(52);
    // The format tag is the little-endian 16-bit value at bytes 20 and 21; PCM is 1.
    auto withTag = [&](uint16_t t) {
        auto b = good;
        b[20] = (uint8_t)t;
        b[21] = (uint8_t)(t >> 8);
        return b;
    };
    auto dataTooLong = good;
    dataTooLong[40] = 0xFF;
    dataTooLong[41] = 0xFF;
    dataTooLong[42] = 0xFF;   // data chunk claims far more than the file holds
    auto notRiff = good;
    notRiff[0] = 'X';
    auto fmt18 = good;   // an 18-byte format chunk with its extra size
    // The format chunk's size goes from 16 to 18. Its data starts at byte 20, so the two extra
    // bytes go in at 20 + 16 = 36, and the RIFF size at byte 4, which leaves out the first 8
    // bytes, is rewritten to match.
    fmt18[16] = 18;
    fmt18.insert(fmt18.begin() + 36, {0, 0});
    fmt18[4] = (uint8_t)(fmt18.size() - 8);
    fmt18[5] = (uint8_t)((fmt18.size() - 8) >> 8);
    fmt18[6] = (uint8_t)((fmt18.size() - 8) >> 16);
    // 30 bytes end inside the format chunk, which runs from byte 20 to 36.
    auto cut = std::vector<uint8_t>(good.begin(), good.begin() + 30);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int on;
    } cases[] = {
        {"16-byte fmt", good, 1},          {"18-byte fmt", fmt18, 1}, {"non-PCM", withTag(3), 0},
        {"data past end", dataTooLong, 0}, {"not RIFF", notRiff, 0},  {"cut header", cut, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Effect 1 is good in every case, so playing it shows whether a bad effect 52 silenced the
        // others too.
        writeEffects({1});
        writeBytes(effectPath(52), c.bytes);
        // A failed case leaves this at 1, so it is reset to start each case alike.
        soundOff = 0;
        EXPECT_EQ(t_music_init(), c.on);
        EXPECT_EQ(soundOff, 1 - c.on);
        EXPECT_EQ(playSe(1, 320), c.on ? 0 : -1);
        if (c.on)
            releaseDSound();
    }
}

TEST_F(SoundTest, ShiftSkipsSoundAndNoDeviceIsSoundOff)
{
    writeEffects({1});
    keyState[plat::VKEY_SHIFT] = KEY_HOLD;
    EXPECT_EQ(t_music_init(), 0);
    EXPECT_EQ(soundOff, 1);
    EXPECT_EQ(playSe(1, 320), -1);
    // With Shift let go, the second failure can come only from the device.
    keyState[plat::VKEY_SHIFT] = 0;
    plat::HeadlessAudio none(22050, false);
    plat::setAudioDevice(&none);
    EXPECT_EQ(t_music_init(), 0);
    EXPECT_EQ(soundOff, 1);
}

TEST_F(SoundTest, WholeDemoSetLoads)
{
    ASSERT_TRUE(writeSoundAssets("Bin"));
    plat::forgetFolderCache();
    ASSERT_EQ(t_music_init(), 1);
    EXPECT_EQ(toneBufCount, SND_CONFIG_ROWS);
    for (int i = 0; i < SND_CONFIG_ROWS; i++)
        EXPECT_GE(tone_tbl[sndconfig[i].no].bufIndex, 0) << sndconfig[i].no;
}

TEST_F(SoundTest, ReplayGuardRunsFiveFrames)
{
    writeEffects({1, 51});
    ASSERT_EQ(t_music_init(), 1);
    EXPECT_EQ(playSe(51, 320), 0);
    EXPECT_EQ(seChannelCursor, 1);
    // Requests during the guard still return 0 but take no channel, so the cursor stays at 1. They
    // do not renew the guard either: it runs out after five frames although the effect was asked
    // for in each of them.
    for (int f = 1; f <= 5; f++) {
        EXPECT_EQ(playSe(51, 320), 0);
        EXPECT_EQ(seChannelCursor, 1) << "silent on frame " << f;
        frames(1);
    }
    EXPECT_EQ(playSe(51, 320), 0);
    EXPECT_EQ(seChannelCursor, 2);
}

TEST_F(SoundTest, PanFollowsScreenX)
{
    writeEffects({1, 51});
    ASSERT_EQ(t_music_init(), 1);
    // Positions off the screen are held to its edges: -3 pans like 0 and 2000 like 639.
    const std::pair<int, int> cases[] = {{0, -10000}, {320, 0}, {639, 10000}, {-3, -10000}, {2000, 10000}};
    for (auto [x, pan] : cases) {
        int c = seChannelCursor;
        // Without this the guard from the previous case would swallow the request, and channel c
        // would not have been used.
        tone_tbl[51].guard = 0;
        ASSERT_EQ(playSe(51, x), 0);
        EXPECT_EQ(plat::audioPan(pDSData[c]), pan) << x;
        EXPECT_EQ(plat::audioVolume(pDSData[c]), volTbl[100]);
    }
    // With stereo off, x = 0 gives the centre and not -10000.
    stereoFlag = 0;
    int c = seChannelCursor;
    tone_tbl[51].guard = 0;
    playSe(51, 0);
    EXPECT_EQ(plat::audioPan(pDSData[c]), 0);
}

TEST_F(SoundTest, ChannelRingSkipsLoopingChannels)
{
    writeEffects({1, 51, 52});
    ASSERT_EQ(t_music_init(), 1);
    // 64 plays fill the ring once and bring the cursor back to 0.
    for (int i = 0; i < 64; i++) {
        tone_tbl[51].guard = tone_tbl[52].guard = 0;
        ASSERT_EQ(playSe(i % 2 ? 52 : 51, 320), 0);
    }
    EXPECT_EQ(seChannelCursor, 0);
    tone_tbl[51].guard = 0;
    playSe(51, 320);   // the 65th takes channel 0 again
    EXPECT_EQ(seChannel[0].tone, 51);
    EXPECT_TRUE(plat::audioPlaying(pDSData[0]));
    seChannel[5].looping = seChannel[6].looping = 1;
    // Channel 4 is free and takes the effect; the cursor then steps over the looping 5 and 6 and
    // stops at 7.
    seChannelCursor = 4;
    tone_tbl[51].guard = 0;
    playSe(51, 320);
    EXPECT_EQ(seChannelCursor, 7);
    EXPECT_EQ(playSe(500, 320), -1);
    EXPECT_EQ(playSe(-1, 320), -1);
    seEnable = 0;
    // A guarded tone would return 0, so the guard is cleared to let the switched-off effects give
    // the -1.
    tone_tbl[51].guard = 0;
    EXPECT_EQ(playSe(51, 320), -1);
}

}   // namespace
