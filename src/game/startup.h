// Start-up and shutdown, with the opening logos and the loading fades.
#pragma once

#include "core/draw_attr.h"

extern int loadingGraphic;
extern DRAW_ATTR logoAttr;
// The logo sequence's current step (tests watch it).
extern int logoStep;

int initGame();
void endGame();
int playOpeningLogo();
// The logo sequence one frame at a time: 2 while it runs, 1 when done,
// 0 when the window closed or the installation message was acknowledged.
void beginOpeningLogo();
int openingLogoFrame();
int fadeInNowLoading();
int fadeOutNowLoading();
void drawModeChangeNotice();
// Creates the display with the one retry in the other window mode; shows
// the failure message and closes the window on failure. 1 when ready.
int createDisplayWithRetry();
