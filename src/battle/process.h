// The battle process: set-up, fade-in, the turn loop of status list,
// walk-in, command input, action text and playback, and the fade-out back
// to the field.
#pragma once

#include <array>
#include <cstdint>

enum BattleSub : int {
    BATTLE_SETUP = 0,
    BATTLE_FADE_IN = 1,
    BATTLE_AWAIT_STATUS = 2,
    BATTLE_WALK_IN = 3,
    BATTLE_COMMAND_INPUT = 4,
    BATTLE_AWAIT_ACTION = 5,
    BATTLE_PLAYBACK = 6,
    BATTLE_END = 7,
    BATTLE_FADE_OUT = 8,
};

// The main loop's background modes the battle writes.
enum BattleFrameMode : int {
    BATTLE_FRAME_OWN = 2,     // the frame is not cleared
    BATTLE_FRAME_SHAKE = 3,   // the battle background through the shake
};

constexpr int BATTLE_WATCHING = 20;   // positions from here on only watch

struct PET_GAUGE {
    int lp, maxLp, fp, maxFp;
};

extern int ownBattlePosition;
extern int playbackEndFlag;
extern uint8_t battleTitleBits;
extern int battlePetIndex;
extern std::array<PET_GAUGE, 5> petGaugeCopy;
// The background mode last written (the main loop keeps its own copy).
extern int battleFrameMode;

// Battle music row for a battle kind on a map, -1 none.
int battleMusicRow(int kind, int mapKindNo, int fieldGraphic, int mapNumber);

void copyPetGauges();
void updateBattlePetGauge();
