#include "field/field.h"
#include "sound_fixture.h"

namespace {

class AmbientTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        writeEffects({1, 2, 3, 51});
        ASSERT_EQ(t_music_init(), 1);
    }
};

TEST_F(AmbientTest, DistanceSetsLevelAndNearestSourceWins)
{
    // effect 2 has volume 80
    addAmbientSe(251, 320, 240);
    EXPECT_EQ(ambientTone[1].volWanted, 80);
    frames(1);
    int c = ambientTone[1].channel;
    ASSERT_GE(c, 0);
    EXPECT_EQ(seChannel[c].looping, 1);
    EXPECT_EQ(plat::audioPan(pDSData[c]), 0);

    addAmbientSe(251, 320 + 841, 240);
    EXPECT_EQ(ambientTone[1].volWanted, 80 * (127 - 126) / 127);
    addAmbientSe(252, 320 + 842, 240);
    EXPECT_EQ(ambientTone[2].registrations, 0);
    frames(1);

    addAmbientSe(251, 320 + 300, 240);
    addAmbientSe(251, 320 - 100, 240);
    EXPECT_EQ(ambientTone[1].nearest, 100);
    EXPECT_EQ(ambientTone[1].x, 220);
    EXPECT_EQ(ambientTone[1].volWanted, 80 * (127 - 100 * 16 / 106) / 127);
    frames(1);
    EXPECT_EQ(ambientTone[1].channel, c);   // one channel for the tone
    EXPECT_EQ(plat::audioVolume(pDSData[c]), volTbl[ambientTone[1].volWanted]);

    frames(1);   // not registered: stopped, channel free again
    EXPECT_EQ(ambientTone[1].channel, -1);
    EXPECT_EQ(seChannel[c].looping, 0);
    EXPECT_FALSE(plat::audioPlaying(pDSData[c]));
}

TEST_F(AmbientTest, PanGlidesTwoLevelsAFrame)
{
    addAmbientSe(251, 0, 240);
    frames(1);
    EXPECT_EQ(ambientTone[1].pan, 0);
    for (int f = 1; f <= 3; f++) {
        addAmbientSe(251, 639, 240);
        frames(1);
        EXPECT_EQ(ambientTone[1].pan, 2 * f);
    }
}

// An unloaded ambient effect takes no channel, so it cannot share one with
// a loaded tone and stop it when it goes away.
TEST_F(AmbientTest, UnloadedEffectGetsNoChannel)
{
    addAmbientSe(254, 320, 240);   // effect 5: no file
    addAmbientSe(250, 320, 240);   // effect 1
    frames(1);
    EXPECT_EQ(ambientTone[4].channel, -1);
    int c = ambientTone[0].channel;
    ASSERT_GE(c, 0);
    addAmbientSe(250, 320, 240);
    frames(1);
    EXPECT_TRUE(plat::audioPlaying(pDSData[c]));
    EXPECT_EQ(seChannel[c].looping, 1);
}

TEST_F(AmbientTest, ServerSourcesKeepTheNearerPlacement)
{
    setAmbientSe(3, 10, 0);   // screen (640, 0)
    setAmbientSe(3, 0, 0);    // the centre: nearer, kept
    EXPECT_EQ(ambientSrc[3].distance, 0);
    setAmbientSe(3, 10, 0);
    EXPECT_EQ(ambientSrc[3].distance, 0);
    updateAmbientSe();
    EXPECT_EQ(ambientTone[2].registrations, 1);   // code 252: effect 3
    setAmbientSe(3, 1, 0);                        // after the draw any placement replaces it
    EXPECT_EQ(ambientSrc[3].x, 352);
    setAmbientSe(50, 0, 0);
    resetAmbientSe();
    EXPECT_EQ(ambientSrc[3].source, -1);

    cameraX = 640;   // the camera over cell (10, 0): that cell is the centre
    setAmbientSe(4, 10, 0);
    cameraX = 0;
    EXPECT_EQ(ambientSrc[4].x, 320);
    EXPECT_EQ(ambientSrc[4].distance, 0);
}

}   // namespace
