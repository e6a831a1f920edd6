// The boxes around the battle: the spectate box (29) through which a
// watching player leaves the battle, and the ambush box (32) shown while an
// ambushed side walks in. The battle also gives the frames of the
// place-name notice (39) and of the character selection list (46).
#pragma once

struct ACTION;

enum SpectateControl : int {
    SC_TEXT = 0,
    SC_AREA = 1,
    SC_COUNT = 2,
};

enum WaitBoxControl : int {
    WB_UPPER = 0,   // "the other side ambushed"
    WB_LOWER = 1,   // "ambushed"
    WB_COUNT = 2,
};

// The ambush box's opening effect while it runs (the box clears it on its
// first update).
struct BATTLE_WAIT_BOX {
    ACTION* waitBoxOpening = nullptr;
};
extern BATTLE_WAIT_BOX battleWaitBox;

// Starts the boxes' state afresh, installs windows 29 and 32 and sets the
// draw hooks of windows 39 and 46.
void installBattleNoticeBoxes();

// The ambush box opens while an ambushed side walks in.
void openBattleWaitBox();

// Draw hook of 29, 32 and 39: the controls, the notice frame, text layer 3
// closed.
int drawNoticeFrame(int input);
int onEndSpectate(int index, int flags);
int initBattleWaitBox(int input);
