// The process manager: title, log-in, field, battle and the other screens,
// each a per-frame state machine with its own sub-state.
#pragma once

#include <cstdint>

extern int procNo;
extern int procSubNo;
extern int nextProcNo;
extern int nextProcSubNo;
extern int installedEdition;
extern int warpCount;
extern int fieldWait;
extern int fieldShown;
extern int backFromBattle;
extern uint32_t placeNoticeTick;
extern int serverBgmPending, serverBgmCode;
extern int fieldBgmRow;
extern int returnTownFlag;
extern int mapPaletteReq;
extern uint8_t fieldDataWait;

void runProc();
void setProc(int proc);
void setProcSub(int proc, int sub);
void requestProc(int proc);
void startWarp();
void drawFieldFirstFrame();
void applyMapPalette();
void captureTransitionScreen();
void runFieldProc();
