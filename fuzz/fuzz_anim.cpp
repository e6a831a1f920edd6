// Animation and coordinate files of a damaged install: the input is edition
// 0's animation-info, animation, coordinate-info and coordinate files. Each
// animation is loaded and played through its actions over a fixed set of
// graphics.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/action.h"
#include "datamaker.h"
#include "fuzz_files.h"
#include "game/game.h"
#include "graphics/anim.h"
#include "graphics/datafiles.h"
#include "graphics/sprmgr.h"
#include "platform/headless.h"

namespace {

plat::HeadlessBackend* host = nullptr;
constexpr int MAX_ROWS_PLAYED = 64;
constexpr int MAX_ACTIONS_PLAYED = 8;
constexpr int STEPS = 4;

void setUp()
{
    fz::enterWorkFolder();
    resetAllState();
    host = new plat::HeadlessBackend();
    plat::setBackend(host);
    dm::DataSet set;
    set.withPalettes = false;
    for (int i = 0; i < 4; i++) {
        dm::GraphicDef g;
        g.number = 1000 + i;
        g.offX = -i;
        g.offY = i;
        g.pic = dm::Picture(8 + 40 * i, 6 + 30 * i, (uint8_t)(0x20 + i));
        set.ed[0].addGraphic(g);
    }
    dm::GraphicDef g;
    g.number = 2;
    g.pic = dm::Picture(4, 4, 0x30);
    set.ed[3].addGraphic(g);
    if (!set.write(".", nullptr))
        std::abort();
    plat::forgetFolderCache();
    // Every edition shares edition 3's coordinate files, as the shell sets up.
    for (int k : {DATA_CRD, DATA_CRD_INFO})
        for (int e = 0; e < EDITION_COUNT; e++)
            if (dataFileName[k][e][0] == '*')
                std::memcpy(dataFileName[k][e], dataFileName[k][3], DATA_NAME_SIZE);
    initDataFilePath();
    if (!initSpriteTables() || loadGraphicInfo(dataFilePath[DATA_GRAPHIC], dataFilePath[DATA_GRAPHIC_INFO]) != 0)
        std::abort();
}

void play(ACTION& t, int row)
{
    if (!loadAnimation(row))
        return;
    const ANIME_INDEX& a = pAnimeIndex[row];
    int actions = a.actions ? a.actionCount : 0;
    for (int i = 0; i < actions && i < MAX_ACTIONS_PLAYED; i++) {
        std::memset(&t, 0, sizeof t);
        t.animNo = a.key + ANIME_FIRST;
        t.animSpeed = 100 + 50 * (i % 3);
        t.dir = a.actions[i].dir;
        t.action = a.actions[i].action;
        t.animNoLast = -1;
        for (int s = 0; s < STEPS; s++) {
            t.animWait = 0;
            if ((row + s) % 2)
                stepBattleAnimation(&t, s % 2);
            else
                stepAnimation(&t, t.animSpeed, s % 2, i % 2);
            getAnimationOffset(&t, s % 3);
        }
        if (!a.actions)   // the row was dropped meanwhile
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!host)
        setUp();
    fz::Pieces p = fz::split(data, size, 4);
    fz::writeBytes(dataFilePath[DATA_ANIME_INFO][0], p.data[0], p.size[0]);
    fz::writeBytes(dataFilePath[DATA_ANIME][0], p.data[1], p.size[1]);
    fz::writeBytes(dataFilePath[DATA_CRD_INFO][0], p.data[2], p.size[2]);
    fz::writeBytes(dataFilePath[DATA_CRD][0], p.data[3], p.size[3]);
    host->clearBoxes();

    static ACTION task;
    if (InitSprBinFileOpen(dataFilePath[DATA_ANIME], dataFilePath[DATA_ANIME_INFO]) == 0) {
        openCoordinateInfo(dataFilePath[DATA_CRD], dataFilePath[DATA_CRD_INFO]);
        for (int row = 0; row < animeIndexCount && row < MAX_ROWS_PLAYED; row++)
            play(task, row);
        // A still graphic and an animation number no file holds.
        for (int n : {1002, ANIME_FIRST + MAX_ANIME - 1}) {
            std::memset(&task, 0, sizeof task);
            task.animNo = n;
            task.dir = 3;
            stepAnimation(&task, 100, 0, 1);
        }
    }
    closeAnimeFiles();
    return 0;
}
