// Animation and coordinate files of a damaged install: the input is edition
// 0's animation-info, animation, coordinate-info and coordinate files. Each
// animation is loaded and played through its actions over a fixed set of
// graphics.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/action.h"
#include "fuzz_files.h"
#include "graphics/anim.h"
#include "graphics/sprmgr.h"

namespace {

// Null until the first input. The graphics loaded then stay for later inputs, which replace only
// the animation and coordinate files.
plat::HeadlessBackend* host = nullptr;
constexpr int MAX_ROWS_PLAYED = 64;
constexpr int MAX_ACTIONS_PLAYED = 8;
constexpr int STEPS = 4;

void setUp()
{
    host = fz::startWorld();
    dm::DataSet set;
    set.withPalettes = false;
    for (int i = 0; i < 4; i++) {
        // Graphics 1000 to 1003 grow from 8 by 6 to 128 by 96 pixels, with offsets from (0, 0) to
        // (-3, 3).
        dm::GraphicDef g;
        g.number = 1000 + i;
        g.offX = -i;
        g.offY = i;
        g.pic = dm::Picture(8 + 40 * i, 6 + 30 * i, (uint8_t)(0x20 + i));
        set.ed[0].addGraphic(g);
    }
    // Must come before the load below, since it also sets the data-file paths.
    fz::writeGraphicSet(set);
    if (!initSpriteTables() || loadGraphicInfo(dataFilePath[DATA_GRAPHIC], dataFilePath[DATA_GRAPHIC_INFO]) != 0)
        std::abort();
}

void play(ACTION& t, int row)
{
    if (!loadAnimation(row))
        return;
    const ANIME_INDEX& a = pAnimeIndex[row];
    // A row without an action array counts as zero actions, whatever its actionCount says.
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
            // Both steppers take turns, and the row's parity fixes their flag: on row 0 the battle
            // stepper runs at s = 1 and 3 with flag 1, on row 1 at s = 0 and 2 with flag 0.
            if ((row + s) % 2)
                stepBattleAnimation(&t, s % 2);
            else
                stepAnimation(&t, t.animSpeed, s % 2, i % 2);
            getAnimationOffset(&t, s % 3);
        }
        // The loop bound was read before stepping, so without this check the next pass would index
        // a null array.
        if (!a.actions)   // the row was dropped meanwhile
            return;
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!host)
        setUp();
    // The order is the input's layout: three length-prefixed pieces, then the animation
    // coordinates take the rest.
    const char* const files[] = {dataFilePath[DATA_ANIME_INFO][0], dataFilePath[DATA_ANIME][0],
                                 dataFilePath[DATA_CRD_INFO][0], dataFilePath[DATA_CRD][0]};
    fz::writePieces(data, size, files);
    host->clearBoxes();

    static ACTION task;
    if (InitSprBinFileOpen(dataFilePath[DATA_ANIME], dataFilePath[DATA_ANIME_INFO]) == 0) {
        // The result is ignored, so animations are played even when the coordinate files are
        // refused.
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
