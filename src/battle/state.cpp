/*
 * Holds the shared state of a battle as plain globals and gives them their starting values in one
 * place. Status texts, prompts, playback, targets, shake and effects meet through these variables
 * rather than through a common object, so a value written by one part is at once seen by the
 * others. resetBattleState covers every variable defined here, and a new one needs its line there
 * too, or it carries its last value into the next battle.
 */
#include "battle/state.h"

#include "battle/attached.h"
#include "battle/battle.h"
#include "battle/combatant.h"
#include "battle/command.h"
#include "battle/effects.h"
#include "battle/hooks.h"
#include "battle/playback.h"
#include "battle/process.h"
#include "battle/results.h"
#include "battle/shake.h"
#include "battle/smallcmds.h"
#include "battle/status.h"
#include "battle/targets.h"

int battleStart;
int battleFieldGraphic;

// combatants
std::array<ACTION*, BATTLE_POSITIONS> pCombatant;
std::array<ACTION*, BATTLE_DEPTH_MAX> battleDepthList;
int battleDepthCount;
int comboStep;

// process
int ownBattlePosition;
int playbackEndFlag;
uint8_t battleTitleBits;
int battlePetIndex;
std::array<PET_GAUGE, 5> petGaugeCopy;
int battleFrameMode;

// status list
BATTLE_TEXT_RING battleStatusRing;
BATTLE_TEXT_RING battleMovieRing;
char battleStatusText[BATTLE_TEXT_SIZE];
int scanDone;
char battleMovieText[BATTLE_TEXT_SIZE];
int battleKind;
int turnCounterOn;
int battleStatusFlags;
int battleEndNotice;
int nextOwnPosition;
int turnFlags;
int skillMask;
int petTechMask;
int turnPromptValue5;
int battlePetSlot;
int commandedMask;
int commandedTurn;
int turnNumber;
// Armed by beginBattle and cleared by the first complete commanded text, which then also sets
// turnNumber.
int firstTurnArmed;
// Counts status records whose position maps to no combatant; they are dropped, not applied.
int badStatusRecords;

// command input
COMMAND_STATE commandState;

// playback
int movieCursorA;
int movieCursorB;
std::array<ACTION*, ACTION_SLOTS> actionSlots;
uint32_t actionBusyMask;
std::array<int, 22> positionBusy;
int startCounter;
int textEnded;
int playbackResult;
int playbackFrames;
int playbackFrameLimit;

// results
BATTLE_RESULT battleResult;

// targets
int targetFlags;

// one-shots and attachments
int tileOverlayPhase;
int tileOverlayStep;
ACTION* fieldNoticeTask;

// shake
int shakeX, shakeY;
int shakeAmplitude;
int shakeOn;
int shakeMax;

// effects
ACTION* (*getEffectTask)(uint8_t prio, uint32_t workSize);

// what this floor asks of the floors above, filled by their install
BATTLE_HOOKS battleHooks;

// Task pointers are only set to null here, no task is deleted, so tasks that still run must be
// ended beforehand or they can no longer be reached through these variables.
void resetBattleState()
{
    // Empties the installed hooks as well, so the floors above have to install theirs after this
    // call.
    battleHooks = {};
    battleStart = 0;
    battleFieldGraphic = 0;

    // combatants
    pCombatant.fill(nullptr);
    battleDepthList.fill(nullptr);
    battleDepthCount = 0;
    comboStep = 0;

    // process
    ownBattlePosition = 0;
    scanDone = 0;
    playbackEndFlag = 0;
    battleTitleBits = 0;
    battlePetIndex = -1;
    petGaugeCopy.fill(PET_GAUGE{});
    battleFrameMode = 0;

    // status list
    clearBattleTexts();
    battleKind = 0;
    turnCounterOn = 0;
    battleStatusFlags = 0;
    battleEndNotice = 0;
    nextOwnPosition = 0;
    turnFlags = 0;
    skillMask = 0;
    petTechMask = 0;
    turnPromptValue5 = 0;
    // -1 stands for no pet row, because 0 is a valid one.
    battlePetSlot = -1;
    commandedMask = 0;
    commandedTurn = 0;
    turnNumber = 0;
    firstTurnArmed = 0;
    badStatusRecords = 0;

    // command input
    commandState = {};

    // playback
    movieCursorA = 0;
    movieCursorB = 0;
    actionSlots.fill(nullptr);
    actionBusyMask = 0;
    positionBusy.fill(0);
    startCounter = 0;
    textEnded = 0;
    playbackResult = 1;   // no text playing
    playbackFrames = 0;
    playbackFrameLimit = PLAYBACK_FRAME_LIMIT;

    // results
    battleResult = {};

    // targets
    targetFlags = 0;

    // one-shots and attachments
    tileOverlayPhase = 0;
    tileOverlayStep = 1;
    fieldNoticeTask = nullptr;

    // shake
    shakeX = shakeY = 0;
    shakeAmplitude = 0;
    shakeOn = 0;
    shakeMax = SHAKE_MAX_START;

    // effects
    getEffectTask = GetAction;
}
