#include "core/savedata.h"

#include <cstdio>

#include "platform/files.h"

int makeSaveFolders()
{
    plat::makeFolder("data");
    for (int i = 0; i < 10; i++) {
        char path[16];
        std::snprintf(path, sizeof path, "data\\%d", i);
        plat::makeFolder(path);
    }
    return 1;
}

// The settings record comes with the save-slot module; until then the
// defaults (all zero) stay in force and nothing is written.
int initSaveData()
{
    return 1;
}

int loadSettings()
{
    return 1;
}

void saveSettings() {}

int writeSaveData()
{
    return 0;
}

void collectBgmNo(int) {}

int settingsCursorMode()
{
    return 0;
}
