// The display of the drawing benchmarks: a demo set written into a fresh
// folder, which becomes the working folder, and the display started in
// drawing mode 1 over it with the graphic tables, the fonts, the task list
// and the mouse (off the screen).
#pragma once

#include <filesystem>
#include <string>

#include "core/action.h"
#include "game/game.h"
#include "graphics/colortable.h"
#include "graphics/datafiles.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/palette.h"
#include "graphics/spritesurf.h"
#include "graphics/sprmgr.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "ui/mouse.h"

// writeSet(folder) writes the data set; false when it or the display fails.
template <class WriteSet> bool startDemoDisplay(const char* name, plat::HeadlessBackend* host, WriteSet writeSet)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    if (!writeSet(dir.string()))
        return false;
    std::filesystem::current_path(dir);
    plat::forgetFolderCache();
    plat::setBackend(host);
    resetAllState();
    initDataFilePath();
    drawModeSetting = 1;
    if (!initDirectDraw() && !displayExists())
        return false;
    initWorkSurfaces();
    initColorCache();
    initPalette();
    if (!initSpriteTables() || loadGraphicInfo(dataFilePath[DATA_GRAPHIC], dataFilePath[DATA_GRAPHIC_INFO]) != 0)
        return false;
    resetSpriteSurfaces();
    initSpritePalettes();
    initFont(0);
    initAction();
    initMouse();
    mouse.x = mouse.y = -100;
    limitSpriteLoad(0);
    return true;
}
