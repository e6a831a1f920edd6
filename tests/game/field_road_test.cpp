// The field against the test server's field script, without a window: the
// entry waits for the map and the own character, an event tile is answered,
// the warp tile changes the map and walking on the large map asks for
// strips ahead.
#include <cstdlib>
#include <string>

#include "core/action.h"
#include "core/mapview.h"
#include "core/proc.h"
#include "field/field.h"
#include "field/pass.h"
#include "game/process.h"
#include "game/startup.h"
#include "graphics/display.h"
#include "graphics/sprmgr.h"

#include "field_world.h"

namespace {

class FieldRoad : public FieldWorld {
protected:
    bool inFieldLoop() const { return procNo == PROC_FIELD && procSubNo == FIELD_LOOP; }

    void walkTo(int x, int y)
    {
        routeGoalX = x;
        routeGoalY = y;
        routeWanted = 1;
    }
};

TEST_F(FieldRoad, EntersTheTownWarpsAndAsksForStripsAhead)
{
    listDemoCharacters("field.script");
    setProc(PROC_ENTRY_RESET);

    // The entry waits for the map's areas and the own character.
    ASSERT_TRUE(runUntil([&] { return inFieldLoop(); }))
        << procNo << " " << procSubNo << " " << (int)fieldDataWait << readFile("server.log");
    EXPECT_EQ(mapNo, 1);
    EXPECT_EQ(playerGridX, 20);
    EXPECT_EQ(playerGridY, 15);
    EXPECT_EQ(count("SEND M 0 1 "), 4);

    // The event tile on (14, 12): "EV" and its answer; the map stays.
    walkTo(14, 12);
    ASSERT_TRUE(runUntil([&] { return count("RECV EV") >= 1 && eventWait == 0 && inFieldLoop(); }))
        << playerGridX << "," << playerGridY << readFile("server.log");
    EXPECT_NE(readFile("server.log").find("RECV W "), std::string::npos);
    EXPECT_EQ(mapNo, 1);

    // The warp tile on (25, 12): the fields, 200 x 200, once their areas came.
    walkTo(25, 12);
    ASSERT_TRUE(runUntil([&] { return mapNo == 2 && inFieldLoop(); }, 6000))
        << mapNo << " " << procSubNo << " " << playerGridX << "," << playerGridY << readFile("server.log");
    EXPECT_EQ(warpAreaWait, 0);
    EXPECT_EQ(count("SEND CC 0 2 200 200 100 100"), 1);
    int answered = count("SEND M 0 2 ");
    EXPECT_GE(answered, 4);

    // Fifteen cells east: the strips ahead are asked for and answered, and
    // the walk goes on.
    walkTo(115, 100);
    ASSERT_TRUE(runUntil([&] { return playerGridX == 115 && mapWait == 0; }, 6000))
        << playerGridX << "," << playerGridY << " wait " << mapWait << readFile("server.log");
    EXPECT_GT(count("SEND M 0 2 "), answered);
}

}   // namespace
