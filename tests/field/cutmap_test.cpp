#include <gtest/gtest.h>

#include "core/action.h"
#include "datamaker.h"
#include "draw_fixture.h"
#include "platform/platform.h"

namespace {

struct Rec {
    int32_t graphic;
    int16_t kind, srcX, srcY, w, h, offX, offY;
};

std::string le(int v, int bytes)
{
    std::string s;
    for (int k = 0; k < bytes; k++)
        s += (char)((uint32_t)v >> (8 * k));
    return s;
}

// A cut file: header values 0, 0, 0, a, b, c and the records.
std::string cutBytes(int a, int b, int c, const std::vector<Rec>& recs)
{
    std::string s = le(0, 2) + le(0, 2) + le(0, 2) + le(a, 2) + le(b, 2) + le(c, 2);
    for (const Rec& r : recs)
        s += le(r.graphic, 4) + le(r.kind, 2) + le(r.srcX, 2) + le(r.srcY, 2) + le(r.w, 2) + le(r.h, 2) +
             le(r.offX, 2) + le(r.offY, 2);
    return s;
}

class CutMapTest : public DrawTest {
protected:
    static constexpr int PIECE_BMP = 1020, ANIM_BMP = 1021;
    static void cutFiles(int n, const std::string& cut, size_t autBytes = CUT_COLOR_BYTES)
    {
        writeFile("Bin/ZEB2/cutdat/" + std::to_string(n) + ".cut", cut);
        std::string aut(autBytes, '\0');
        if (autBytes >= 3) {
            aut[0] = 10;
            aut[1] = 20;
            aut[2] = 30;
        }
        writeFile("Bin/ZEB2/cutdat/" + std::to_string(n) + ".aut", aut);
    }
    int closeRequests()
    {
        int n = 0;
        plat::Msg m;
        while (plat::peekMessage(m))
            n += m.id == plat::MSG_CLOSE;
        return n;
    }
    static int firstEmpty()
    {
        for (int i = 0; i < CUT_OBJECT_MAX; i++)
            if (cutObjects[i].kind == CUT_EMPTY)
                return i;
        return CUT_OBJECT_MAX;
    }
};

TEST_F(CutMapTest, ACutMapReadsTheFilesNamedAfterTheMapWhenItsCutNumberIsMinusOne)
{
    cutFiles(77, cutBytes(1, 1, 0, {{240500, 0, 330, 250, 64, 48, 4, 6}, {110000, 1, 0, 0, 0, 0, -3, 9}}));
    setMap(0, 77, 40, 40, 0, 0, MAP_KIND_CUT, -1);
    EXPECT_EQ(mapKind, MAP_KIND_CUT);
    EXPECT_EQ(cutObjects[0].graphic, 240500);
    EXPECT_EQ(cutObjects[0].srcX, 330);
    EXPECT_EQ(cutObjects[0].offsetY, 6);
    EXPECT_EQ(cutObjects[1].kind, CUT_ANIMATED);
    EXPECT_EQ(cutObjects[1].offsetX, -3);
    EXPECT_EQ(firstEmpty(), 2);
    EXPECT_EQ(cutMapColor[2], 30);
    EXPECT_TRUE(host->boxes().empty());
    // A normal map reads nothing.
    setMap(0, 78, 40, 40, 0, 0, 0, 5);
    EXPECT_EQ(mapKind, 0);
    EXPECT_EQ(cutObjects[0].graphic, 240500);
}

TEST_F(CutMapTest, ACutMapLargerThanItsTablesIsRefused)
{
    cutFiles(77, cutBytes(1, 1, 0, {{240500, 0, 330, 250, 64, 48, 4, 6}, {110000, 1, 0, 0, 0, 0, -3, 9}}));
    for (auto size : {std::pair{400, 10}, std::pair{10, 400}}) {
        setMap(0, 77, size.first, size.second, 0, 0, MAP_KIND_CUT, -1);
        EXPECT_EQ(mapKind, 0) << size.first << " x " << size.second;
        EXPECT_EQ(firstEmpty(), 0);
    }
    setMap(0, 77, CUT_MAP_SIZE, CUT_MAP_SIZE, 0, 0, MAP_KIND_CUT, -1);
    EXPECT_EQ(mapKind, MAP_KIND_CUT);
}

TEST_F(CutMapTest, TheDemoCutMapReadsWhole)
{
    ASSERT_TRUE(dm::writeCutMapFiles("."));
    plat::forgetFolderCache();
    EXPECT_EQ(readCutFile(dm::demo::CUT_MAP_NO), 1);
    EXPECT_EQ(readCutColors(dm::demo::CUT_MAP_NO), 1);
    EXPECT_EQ(firstEmpty(), dm::demo::CUT_PIECES + 2);
    EXPECT_EQ(cutObjects[dm::demo::CUT_PIECES].kind, CUT_ANIMATED);
    EXPECT_EQ(cutObjects[11].srcX, 64);
    EXPECT_EQ(cutObjects[11].srcY, 48);
}

TEST_F(CutMapTest, BadFilesAreRefusedWithoutClosingTheClient)
{
    Rec r{240500, 0, 320, 240, 8, 8, 0, 0};
    struct Case {
        const char* what;
        std::string cut;
        size_t aut;
        bool cutOk, autOk;
    };
    const Case cases[] = {
        {"header cut short", cutBytes(0, 0, 0, {}).substr(0, 7), CUT_COLOR_BYTES, false, true},
        {"fewer records than counted", cutBytes(2, 0, 1, {r, r}), CUT_COLOR_BYTES, false, true},
        {"a record cut short", cutBytes(1, 0, 0, {r}).substr(0, 12 + 10), CUT_COLOR_BYTES, false, true},
        {"negative count", cutBytes(-1, 2, 0, {r}), CUT_COLOR_BYTES, false, true},
        {"colours cut short", cutBytes(1, 0, 0, {r}), CUT_COLOR_BYTES - 1, true, false},
        {"no colours at all", cutBytes(1, 0, 0, {r}), 0, true, false},
        {"both good", cutBytes(1, 0, 0, {r}), CUT_COLOR_BYTES, true, true},
    };
    for (const Case& c : cases) {
        cutFiles(5, c.cut, c.aut);
        cutMapColor.fill(99);
        EXPECT_EQ(readCutFile(5), c.cutOk ? 1 : 0) << c.what;
        EXPECT_EQ(readCutColors(5), c.autOk ? 1 : 0) << c.what;
        EXPECT_EQ(firstEmpty(), c.cutOk ? 1 : 0) << c.what;
        EXPECT_EQ(cutMapColor[2], c.autOk ? 30 : 0) << c.what;
        EXPECT_TRUE(host->boxes().empty()) << c.what;
        EXPECT_EQ(closeRequests(), 0) << c.what;
    }
}

TEST_F(CutMapTest, MoreThanFiftyThousandRecordsAreReadUpToTheTable)
{
    std::vector<Rec> recs(CUT_OBJECT_MAX + 5, Rec{240500, 0, 320, 240, 8, 8, 0, 0});
    cutFiles(6, cutBytes(30000, 20000, 5, recs));
    EXPECT_EQ(readCutFile(6), 1);
    EXPECT_EQ(firstEmpty(), CUT_OBJECT_MAX);
}

TEST_F(CutMapTest, AMissingFileAsksForTheHelpPageAndClosesTheClient)
{
    struct Case {
        bool cutThere;
        int answer;
        size_t urls;
    };
    for (Case c : {Case{false, plat::ID_OK, 1}, Case{true, plat::ID_CANCEL, 0}}) {
        size_t urlsBefore = host->openedUrls().size();
        host->clearBoxes();
        std::filesystem::remove_all("Bin");
        if (c.cutThere)
            writeFile("Bin/ZEB2/cutdat/9.cut", cutBytes(0, 0, 0, {}));
        host->scriptBoxAnswer(plat::ID_OK);
        host->scriptBoxAnswer(c.answer);
        if (c.cutThere)
            EXPECT_EQ(readCutColors(9), 0);
        else
            EXPECT_EQ(readCutFile(9), 0);
        ASSERT_EQ(host->boxes().size(), 2u);
        EXPECT_EQ(host->boxes()[0].text.rfind(c.cutThere ? "aut" : "cut", 0), 0u);
        EXPECT_EQ(host->boxes()[1].caption, "\xed\x8c\x8c\xec\x9d\xbc \xec\x97\x90\xeb\x9f\xac");   // 파일 에러
        EXPECT_EQ(host->openedUrls().size() - urlsBefore, c.urls);
        EXPECT_EQ(closeRequests(), 1);
    }
}

TEST_F(CutMapTest, CellsDrawPiecesAndMakeAnimatedObjectsOnTheirSecondFrame)
{
    graphic(240500, PIECE_BMP, 256, 256, 0, 0);
    graphic(12000, ANIM_BMP, 32, 32, -16, -16);
    cutFiles(3, cutBytes(2, 1, 1,
                         {{240500, 0, 330, 250, 64, 48, 4, 6},
                          {12000, 1, 0, 0, 0, 0, 5, 7},
                          {240500, CUT_EMPTY, 0, 0, 0, 0, 0, 0},
                          {240500, 0, 320, 240, 16, 16, 0, 0}}));
    setMap(0, 3, 40, 40, 0, 0, MAP_KIND_CUT, 3);
    setPlayerGrid(20, 20);
    updateViewWindow();
    lastDrawnCellX = 20;
    lastDrawnCellY = 20;
    auto at = [](int x, int y) { return viewIndex(x, y); };
    viewTiles[at(20, 20)] = 1000;     // piece 0 under the player
    viewObjects[at(21, 20)] = 1001;   // an animated object
    viewObjects[at(20, 21)] = 1002;   // an empty slot
    viewObjects[at(19, 20)] = 1003;   // a static piece
    viewTiles[at(19, 19)] = 65535;    // names no record
    viewObjects[at(19, 19)] = 260;    // no sound on a cut map

    drawFieldMap(1);
    std::vector<int> pieces = entriesOf(PIECE_BMP);
    ASSERT_EQ(pieces.size(), 2u);   // the floor piece and the static object piece
    if (prioOf(pieces[0]) != MAP_PRIO_TILE)
        std::swap(pieces[0], pieces[1]);
    const DISP_ENTRY& e = dispList[pieces[0]];
    EXPECT_EQ(prioOf(pieces[0]), MAP_PRIO_TILE);
    EXPECT_EQ(e.x, 320 - 4);
    EXPECT_EQ(e.y, 240 - 6);
    EXPECT_EQ(e.kind, DISP_SPRITE_PART);
    EXPECT_EQ(e.attr.srcX, 10);
    EXPECT_EQ(e.attr.srcY, 10);
    EXPECT_EQ(e.attr.srcW, 64);
    EXPECT_EQ(mapObjectCount, 1);   // the static piece only
    EXPECT_EQ(mapObjectList[0].attr.partOnly, 1);
    EXPECT_EQ(mapDrawCount, 0);
    int cell = 21 * CUT_MAP_SIZE + 20;
    ASSERT_EQ(cutTaskMade[cell], 1);
    ACTION* t = cutTasks[cell];
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->animNo, 12000);
    EXPECT_EQ(t->dispPrio, MAP_PRIO_STANDING);
    EXPECT_EQ(t->flags, 48u);

    resetDrawLists();
    dispCount = 0;
    drawFieldMap(1);
    ASSERT_EQ(mapObjectCount, 2);
    const MAP_DRAW& a = mapObjectList[1];
    EXPECT_EQ(a.bitmap, ANIM_BMP);
    EXPECT_EQ(a.mapX, 21 * 64);
    EXPECT_EQ(a.screenX, 352 + 5);
    EXPECT_EQ(a.screenY, 216 + 7);

    // The task list's full clear takes the objects first.
    deleteAllAction();
    EXPECT_EQ(cutTaskMade[cell], 0);
    EXPECT_EQ(cutTasks[cell], nullptr);
}

TEST_F(CutMapTest, AnimatedObjectsBeyondTheCutMapSizeAreNotMade)
{
    cutFiles(4, cutBytes(1, 0, 0, {{12000, 1, 0, 0, 0, 0, 0, 0}}));
    setMap(0, 4, 450, 40, 0, 0, MAP_KIND_CUT, 4);
    setPlayerGrid(420, 20);
    updateViewWindow();
    lastDrawnCellX = 420;
    lastDrawnCellY = 20;
    viewObjects[viewIndex(420, 20)] = 1000;
    drawFieldMap(1);
    for (int i = 0; i < CUT_CELLS; i++)
        ASSERT_EQ(cutTaskMade[i], 0) << i;
}

}   // namespace
