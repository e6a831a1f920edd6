// The window system's game-flow hooks and the layout file.
#pragma once

void initWindowSystem();
void resetWindowsForProc();
int runWindowSystem();
void closeNewWindows();
void openPendingResultWindow();
void initPendingNotices();
void clearPendingNotices();
bool isMapWindowOpen();
extern int mapWindowWasOpen;
void drawWindowFrame(int tileBase, int x, int y, int w, int h, int prio, int edgeColor, int centreColor,
                     int tileW, int tileH);
void saveLayoutAndAlbum();
