#include <gtest/gtest.h>

#include "core/soundsettings.h"
#include "draw_fixture.h"
#include "sound/sound.h"

namespace {

class MapDrawTest : public DrawTest {
protected:
    // Bitmaps of the graphics the tests draw.
    static constexpr int MARKER_BMP = 1001, CHARA_BMP = 1002, CHARA2_BMP = 1003, BUSH_BMP = 1004, HOUSE_BMP = 1005,
                         ROOF_BMP = 1006, EXTRA_BMP = 1007, TILE_BMP = 1010;
    void SetUp() override
    {
        DrawTest::SetUp();
        graphic(MAP_ORDER_MARKER, MARKER_BMP);
        graphic(100001, CHARA_BMP, 48, 80, -24, -72);
        graphic(100002, CHARA2_BMP, 48, 80, -24, -72);
        graphic(12000, BUSH_BMP, 40, 40, -20, -30, 1, 1, 1);
        graphic(12001, HOUSE_BMP, 192, 150, -64, -120, 3, 2, 0);
        graphic(12002, ROOF_BMP, 64, 64, -32, -60, 1, 1, 300);
        graphic(12003, EXTRA_BMP, 16, 16, 0, 0);
    }
    // The bitmaps that the map draw queued at priority 10, in queue order.
    static std::vector<int> standingOrder()
    {
        std::vector<int> out;
        for (int i = 0; i < dispCount; i++)
            if (dispSortKeys[i].prio == MAP_PRIO_STANDING)
                out.push_back(dispList[i].bmpNo);
        return out;
    }
    static void drawLists()
    {
        mergeMapDraw();
        flushMapDraw();
    }
    // The view as it stands in memory; the player's cell counts as drawn.
    void viewOf(int w, int h, int px, int py)
    {
        enter(1, w, h, px, py);
        lastDrawnCellX = px;
        lastDrawnCellY = py;
        viewTiles.fill(0);
        viewObjects.fill(0);
        viewFlags.fill(0);
    }
    static void putCell(int x, int y, uint16_t tile, uint16_t object)
    {
        int i = viewIndex(x, y);
        ASSERT_GE(i, 0);
        viewTiles[i] = tile;
        viewObjects[i] = object;
    }
};

TEST_F(MapDrawTest, ListsAreBoundedAndExtrasNeedALiveParent)
{
    for (int i = 0; i < MAP_DRAW_MAX; i++)
        ASSERT_EQ(addMapDraw(CHARA_BMP, 0, 0, 0, 0, 0, nullptr), i);
    EXPECT_EQ(addMapDraw(CHARA_BMP, 0, 0, 0, 0, 0, nullptr), -1);
    addMapDrawExtra(-1, 1, EXTRA_BMP, 0, 0, nullptr);
    EXPECT_EQ(mapExtraCount, 0);
    resetDrawLists();
    addMapDrawExtra(0, 1, EXTRA_BMP, 0, 0, nullptr);   // no record 0 this frame
    EXPECT_EQ(mapExtraCount, 0);
    EXPECT_EQ(mapDrawCount, 0);
}

TEST_F(MapDrawTest, SortedRecordsGoNearestFirstWithTheirExtrasAroundThem)
{
    // Key mapX - mapY: smaller is nearer the viewer and is queued first (on top).
    int far = addMapDraw(CHARA_BMP, 640, 0, 100, 100, 0, nullptr);
    int near = addMapDraw(CHARA2_BMP, 0, 640, 100, 200, 0, nullptr);
    addMapDraw(MARKER_BMP, 0, 0, 0, 0, 0, nullptr);
    addMapDrawExtra(near, 1, EXTRA_BMP, 1, 1, nullptr);
    addMapDrawExtra(near, 0, ROOF_BMP, 2, 2, nullptr);
    addMapDrawExtra(near, 1, BUSH_BMP, 3, 3, nullptr);
    (void)far;
    drawLists();
    // Front extras in chain order, the record, then its back extras; the
    // marker takes part in the order but is never drawn.
    EXPECT_EQ(standingOrder(), (std::vector<int>{EXTRA_BMP, BUSH_BMP, CHARA2_BMP, ROOF_BMP, CHARA_BMP}));
}

TEST_F(MapDrawTest, EqualKeysOrderByFrontFlagAtOnePlaceElseByIndex)
{
    struct Case {
        float ax, ay, bx, by;
        int aFront, bFront;
        int first;
    };
    const Case cases[] = {
        {64, 64, 64, 64, 0, 1, CHARA2_BMP},   // same place: the front record first
        {64, 64, 64, 64, 1, 0, CHARA_BMP},
        {64, 64, 64, 64, 0, 0, CHARA_BMP},     // same place, same flag: by index
        {64, 64, 128, 128, 0, 1, CHARA_BMP},   // equal keys elsewhere: by index
    };
    for (const Case& c : cases) {
        resetDrawLists();
        dispCount = 0;
        addMapDraw(CHARA_BMP, c.ax, c.ay, 0, 0, c.aFront, nullptr);
        addMapDraw(CHARA2_BMP, c.bx, c.by, 0, 0, c.bFront, nullptr);
        drawLists();
        ASSERT_EQ(standingOrder().size(), 2u);
        EXPECT_EQ(standingOrder()[0], c.first) << c.ax << "," << c.bx << " front " << c.aFront << c.bFront;
    }
}

TEST_F(MapDrawTest, SmallObjectsMergeByKeyLargeOnesByFootprintAndScreen)
{
    struct Case {
        int object;
        float sx, sy;       // sorted record's map position
        int16_t ssx, ssy;   // and screen position
        bool objectFirst;
    };
    // The object stands on cell (2, 2) at screen (300, 200).
    const Case cases[] = {
        {BUSH_BMP, 128, 192, 0, 0, false},       // record nearer (smaller key): object behind
        {BUSH_BMP, 192, 128, 0, 0, true},        // record farther: object in front
        {HOUSE_BMP, 192, 64, 0, 0, true},        // record right of and above the house's cell
        {HOUSE_BMP, 64, 192, 350, 240, false},   // right on screen: footprint x (3): 200 - 48 <= 240
        {HOUSE_BMP, 64, 192, 350, 100, true},
        {HOUSE_BMP, 64, 192, 250, 199, false},   // left on screen: footprint y (2): 200 - 24 <= 199
        {HOUSE_BMP, 64, 192, 250, 150, true},
        {HOUSE_BMP, 64, 192, 300, 199, true},   // same screen x: object lower on screen
        {HOUSE_BMP, 64, 192, 300, 201, false},
    };
    for (const Case& c : cases) {
        resetDrawLists();
        dispCount = 0;
        addMapObjectDraw(c.object, 128, 128, 300, 200, nullptr);
        addMapDraw(CHARA_BMP, c.sx, c.sy, c.ssx, c.ssy, 0, nullptr);
        MAP_DRAW s = mapDrawList[0], o = mapObjectList[0];
        EXPECT_EQ(isObjectBefore(s, o), c.objectFirst ? 1 : 0) << c.object << " " << c.ssx << "," << c.ssy;
        drawLists();
        std::vector<int> order = standingOrder();
        ASSERT_EQ(order.size(), 2u);
        EXPECT_EQ(order[0] == c.object, c.objectFirst);
    }
}

TEST_F(MapDrawTest, ObjectListsByKindAndKindThreeLast)
{
    addMapObjectDraw(ROOF_BMP, 0, 0, 0, 0, nullptr);   // kind 3
    addMapObjectDraw(BUSH_BMP, 64, 0, 0, 0, nullptr);
    addMapObjectDraw(MARKER_BMP, 0, 0, 0, 0, nullptr);   // graphic 1: a sorted marker
    addMapObjectDraw(999, 0, 0, 0, 0, nullptr);          // no graphic: nothing
    EXPECT_EQ(mapKind3Count, 1);
    EXPECT_EQ(mapObjectCount, 1);
    EXPECT_EQ(mapDrawCount, 1);
    addMapDraw(CHARA_BMP, 0, 640, 0, 0, 0, nullptr);
    drawLists();
    EXPECT_EQ(standingOrder(), (std::vector<int>{CHARA_BMP, BUSH_BMP, ROOF_BMP}));
}

TEST_F(MapDrawTest, APartRecordSendsItselfAndItsExtrasAsParts)
{
    DRAW_ATTR part = defaultDrawAttr();
    part.partOnly = 1;
    part.srcW = part.srcH = 8;
    int r = addMapDraw(CHARA_BMP, 0, 0, 10, 20, 0, &part);
    addMapDrawExtra(r, 1, EXTRA_BMP, 30, 40, nullptr);
    drawLists();
    ASSERT_EQ(dispCount, 2);
    // Through the record path: no draw offset added to the position.
    EXPECT_EQ(dispList[0].bmpNo, EXTRA_BMP);
    EXPECT_EQ(dispList[0].x, 30);
    EXPECT_EQ(dispList[1].bmpNo, CHARA_BMP);
    EXPECT_EQ(dispList[1].x, 10);
    EXPECT_EQ(dispList[1].kind, DISP_SPRITE_PART);
}

TEST_F(MapDrawTest, TilesQueueByNumberAndCellsSoundOnlyWithSounds)
{
    graphic(5003, TILE_BMP);
    graphic(1500, TILE_BMP + 1);
    graphic(220007, TILE_BMP + 2);
    viewOf(60, 60, 30, 30);
    putCell(30, 30, 5003, 0);
    putCell(31, 30, 1500, 0);
    putCell(30, 31, 20007, 0);   // stored above 20000: graphic 220007
    putCell(29, 30, 260, 0);     // ambient sound 260
    putCell(30, 29, 0, 1);       // marker cell
    putCell(29, 29, 0, 270);     // an ambient object cell
    putCell(31, 31, 212, 0);     // music 212
    struct Case {
        int sounds;
        int lowPrio;
        bool soundsOn;
    };
    for (Case c : {Case{1, MAP_PRIO_LOW_TILE, true}, Case{0, MAP_PRIO_LOW_TILE, false}}) {
        resetAmbientSe();
        for (auto& a : ambientTone)
            a.registrations = 0;
        bgmReqNo = -1;
        bgmChangeReq = 1;
        dispCount = 0;
        resetDrawLists();
        drawFieldMap(c.sounds);
        std::vector<int> low = entriesOf(TILE_BMP), plain = entriesOf(TILE_BMP + 1), high = entriesOf(TILE_BMP + 2);
        ASSERT_EQ(low.size(), 1u);
        ASSERT_EQ(plain.size(), 1u);
        ASSERT_EQ(high.size(), 1u);
        EXPECT_EQ(prioOf(low[0]), c.lowPrio);
        EXPECT_EQ(prioOf(plain[0]), MAP_PRIO_TILE);
        // The player's cell lies at the screen centre; a tile's draw offset is added.
        EXPECT_EQ(dispList[low[0]].x, 320 - 32);
        EXPECT_EQ(dispList[low[0]].y, 240 - 24);
        EXPECT_EQ(dispList[plain[0]].x, 320 + 32 - 32);
        EXPECT_EQ(dispList[plain[0]].y, 240 - 24 - 24);
        EXPECT_EQ(ambientTone[260 - 250].registrations > 0, c.soundsOn) << c.sounds;
        EXPECT_EQ(ambientTone[270 - 250].registrations > 0, c.soundsOn) << c.sounds;
        EXPECT_EQ(bgmReqNo, c.soundsOn ? 212 - 209 + 5 : -1);
        EXPECT_EQ(bgmChangeReq, c.soundsOn ? 1 : 0);
        // The marker cell adds an ordering record only with sounds.
        EXPECT_EQ(mapDrawCount, c.soundsOn ? 1 : 0);
    }
    // The floor-only draw queues every tile at 5 and sounds nothing.
    dispCount = 0;
    bgmChangeReq = 0;
    drawMapFloor();
    ASSERT_EQ(entriesOf(TILE_BMP).size(), 1u);
    EXPECT_EQ(prioOf(entriesOf(TILE_BMP)[0]), MAP_PRIO_TILE);
    EXPECT_EQ(bgmChangeReq, 0);
}

TEST_F(MapDrawTest, OffScreenTilesAndObjectsAreNotQueued)
{
    graphic(1500, TILE_BMP);
    viewOf(60, 60, 30, 30);
    // Cell (x, y) lies at (320 + 32 (dx + dy), 240 + 24 (dy - dx)) from the player's.
    putCell(40, 40, 1500, 12001);   // (960, 240): both off screen
    putCell(21, 30, 1500, 12001);   // (32, 456): tile inside; the house reaches the screen
    putCell(20, 20, 1500, 0);       // (-320, 240): off
    drawFieldMap(0);
    EXPECT_EQ(entriesOf(TILE_BMP).size(), 1u);
    EXPECT_EQ(mapObjectCount, 1);
}

TEST_F(MapDrawTest, TheViewIsReadAgainOnlyWhenTheCellMovedOrAReloadWasAsked)
{
    enter(7, 60, 60, 30, 30);
    auto fileTile = [](uint16_t t) { cacheFile(7, 60, 60, {{30, 30, t, 0, 0xC000}}); };
    auto viewTile = [] { return viewTiles[viewIndex(30, 30)]; };
    fileTile(1001);
    drawFieldMap(1);   // placing the player forced the first read
    EXPECT_EQ(viewTile(), 1001);
    EXPECT_EQ(lastDrawnCellX, 30);

    struct Step {
        const char* what;
        void (*change)();
        bool reads;
    };
    const Step steps[] = {
        {"same cell", [] {}, false},
        {"reload request", [] { viewReloadRequest = 1; }, true},
        {"view invalidated", [] { invalidateView(); }, true},
        {"walked one cell",
         [] {
             playerGridX = 31;
             updateViewWindow();
         },
         true},
        {"standing again", [] {}, false},
    };
    uint16_t t = 1001;
    for (const Step& s : steps) {
        fileTile(++t);
        s.change();
        autoMapDirty = 0;
        drawFieldMap(1);
        EXPECT_EQ(viewTile() == t, s.reads) << s.what;
        EXPECT_EQ(autoMapDirty, s.reads ? 1 : 0) << s.what;
        EXPECT_EQ(viewReloadRequest, 0) << s.what;
        EXPECT_EQ(lastDrawnCellX, playerGridX) << s.what;
    }
}

TEST_F(MapDrawTest, AMissingCacheFileDrawsNothingAndTriesAgainNextFrame)
{
    graphic(1500, TILE_BMP);
    enter(8, 60, 60, 30, 30);
    viewTiles.fill(1500);
    autoMapDirty = 0;
    drawFieldMap(1);
    EXPECT_EQ(dispCount, 0);
    EXPECT_EQ(lastDrawnCellX, -1);
    EXPECT_EQ(autoMapDirty, 0);
    cacheFile(8, 60, 60, {{30, 30, 1500, 0, 0xC000}});
    drawFieldMap(1);
    EXPECT_EQ(entriesOf(TILE_BMP).size(), 1u);
    EXPECT_EQ(lastDrawnCellX, 30);
}

TEST_F(MapDrawTest, StripsStillAwaitedKeepTheWalkWaitingAndTheAutomapAsItIs)
{
    // On a small map nothing is ever missing ahead: the wait ends at the read.
    cacheFile(9, 60, 60, {});
    enter(9, 60, 60, 30, 30);
    mapWait = 1;
    autoMapDirty = 0;
    drawFieldMap(1);
    EXPECT_EQ(mapWait, 0);
    EXPECT_EQ(autoMapDirty, 1);
    // A large map with the strip ahead never received: the wait stays.
    cacheFile(10, 200, 200, {});
    enter(10, 200, 200, 100, 100);
    mapWait = 1;
    areaReqDir = 2;
    autoMapDirty = 0;
    drawFieldMap(1);
    EXPECT_EQ(mapWait, 1);
    EXPECT_EQ(autoMapDirty, 0);
}

}   // namespace
