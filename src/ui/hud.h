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

// Window 1, the large status panel.
enum LargePanelControl : int {
    SP_LP = 0,
    SP_FP = 1,
    SP_PERMISSION_ICON = 2,   // 2-7
    SP_TIME = 8,              // 8-10
    SP_INJURY = 11,
    SP_MAIL = 12,
    SP_BONUS = 13,
    SP_BACK = 14,
    SP_CLOCK = 15,
    SP_SHRINK = 16,
    SP_PERMISSION = 17,   // 17-22
    SP_STRIP = 23,
    SP_COUNT = 24,
};
// Window 2, the compact status panel.
enum CompactPanelControl : int {
    CP_LP = 0,
    CP_FP = 1,
    CP_TIME = 2,   // 2-4
    CP_BACK = 5,
    CP_MINIMISE = 6,
    CP_COUNT = 7,
};
// Window 3, the minimal status panel.
enum MinimalPanelControl : int {
    MP_BACK = 0,
    MP_RESTORE = 1,
    MP_COUNT = 2,
};
// Window 6, the bottom bar.
enum BottomBarControl : int {
    BB_AREA = 0,
    BB_BUTTON = 1,   // 1-7, BarButton
    BB_INPUT_MODE = 8,
    BB_BUTTON_BACK = 9,
    BB_HINT = 10,
    BB_HINT2 = 11,
    BB_BACK = 12,
    BB_COUNT = 13,
};
// The bottom bar's buttons (control BB_BUTTON + button).
enum BarButton : int {
    BAR_CHARACTER,
    BAR_SKILLS,
    BAR_ITEMS,
    BAR_PETS,
    BAR_ADDRESS,
    BAR_ALBUM,
    BAR_SYSTEM,
    BAR_BUTTONS,
};
constexpr int barButtonControl(int button) { return BB_BUTTON + button; }

// The panels' point texts ("%4d/%4d", shown by their digit controls).
extern char lpText[POINTS_TEXT_SIZE];
extern char fpText[POINTS_TEXT_SIZE];

// The notice icons of the large panel and their blink, and the bottom bar
// under the mouse.
struct HUD_WINDOWS {
    int hudBlinkCounter = 0;   // 0..HUD_BLINK_PERIOD
    int bonusIconOn = 0, injuryIconOn = 0, mailIconOn = 0;
    int bottomBarHovered = 0;
};
extern HUD_WINDOWS hudWindows;

// Entry into the world; back from battle, a map change or a flight; the
// start of a battle.
void buildFieldHud();
void rebuildFieldHud();
void buildBattleHud();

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

// Starts the HUD's state afresh and installs windows 1-3 and 6.
void installHudWindows();
