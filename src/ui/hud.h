// The field HUD: the status panel in three sizes (windows 1-3), the bottom
// bar with its buttons and hint line (window 6), and the building of the HUD
// when the field or a battle starts.
#pragma once

constexpr int POINTS_TEXT_SIZE = 32;
constexpr int HUD_BLINK_PERIOD = 60;
constexpr int HUD_BLINK_ON = 30;

// findBonusPointHolder: the player; nobody.
constexpr int BONUS_HOLDER_PLAYER = 5;
constexpr int BONUS_HOLDER_NONE = 6;
// findInjuredHolder: a pet is its index + this.
constexpr int INJURED_PET_BASE = 10;

extern char lpText[POINTS_TEXT_SIZE];
extern char fpText[POINTS_TEXT_SIZE];
extern int hudBlinkCounter;
extern int bonusIconOn, injuryIconOn, mailIconOn;
extern int bottomBarHovered;

// Entry into the world; back from battle, a map change or a flight; the
// start of a battle.
void openFieldHud();
void reopenFieldHud();
void openBattleHud();

int updateStatusPanel(int input);
int updateStatusPanelCompact(int input);
void drawStatusPanel();
void drawCompactStatus();
int shrinkStatusPanel(int index, int flags);
int minimiseStatusPanel(int index, int flags);
int restoreStatusPanel(int index, int flags);
int handleStatusHints(int index, int flags);

int drawBottomBar(int input);
int handleBottomBarButtons(int index, int flags);
// The input-mode icon for the IME's state.
int getInputModeGraphic(int imeOpen, int capsLock, int conversionMode);

int findBonusPointHolder();
int findInjuredPet();
int findInjuredHolder();
int findHudPetRow(int pet);

// The shortcut actions of the HUD (runShortcutAction): the permission
// toggles, the requests and the gestures; 0 for the others.
int runHudShortcutAction(int action, int arg);

// Puts the HUD windows' controls and hooks into windowDescs.
void installFieldHud();
