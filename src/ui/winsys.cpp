#include "ui/winsys.h"

#include "core/album.h"

// The window system comes later; no window is ever open yet.

void initWindowSystem() {}
void resetWindowsForProc() {}

int runWindowSystem()
{
    return 1;
}

void closeNewWindows() {}
void openPendingResultWindow() {}
void initPendingNotices() {}
void clearPendingNotices() {}

bool isMapWindowOpen()
{
    return false;
}

void drawWindowFrame(int, int, int, int, int, int, int, int, int, int) {}

// The layout file is written only after it was read (nothing reads it
// yet); the album only when it was loaded in this run.
void saveLayoutAndAlbum()
{
    saveAlbum();
}
