#include "net/login.h"

#include "graphics/sprmgr.h"

int getInstalledEdition()
{
    static const int titleGraphics[] = {246687, 245151, 22311, 22212, 22002};
    for (int i = 0; i < 5; i++) {
        int index = 0;
        getGraphicIndex(titleGraphics[i], &index);
        if (index >= 1)
            return 4 - i;
    }
    return -1;
}

// The log-in screens come with the network module; their processes draw
// nothing yet.
void runTitleProc() {}
void runTitleProc2() {}
void runTitleProc3() {}
void runTitleProc4() {}
void runServerListProc() {}
void runCharSelectProc() {}
void runCharCreateProc() {}
void runLoginProc() {}
void runLogoutProc() {}


