/*
 * Builds and runs the status panel in its three sizes and the bottom bar. Constant tables describe
 * the controls of each window; installHudWindows registers them, and the build functions empty the
 * window table and open the set that the field or the battle needs. The update functions then
 * write texts and graphics into the current window's controls, while the control handlers turn
 * mouse flags into hints and into windows opened or closed. The two sides meet in shared state:
 * hudWindows holds the icon and hover flags, and hintText carries a hint from any handler to
 * drawBottomBar, which shows it and clears it.
 */
#include "ui/hud.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "core/draw_attr.h"
#include "core/gameclock.h"
#include "core/keystate.h"
#include "core/log.h"
#include "core/mail.h"
#include "core/proc.h"
#include "core/records.h"
#include "core/status.h"
#include "graphics/displist.h"
#include "platform/keys.h"
#include "sound/sound.h"
#include "ui/actionmenu.h"
#include "ui/controls.h"
#include "ui/edit.h"
#include "ui/gesture.h"
#include "ui/hooks.h"
#include "ui/ime.h"
#include "ui/layout.h"
#include "ui/locbar.h"
#include "ui/mouse.h"
#include "ui/shortcuts.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

char lpText[POINTS_TEXT_SIZE];
char fpText[POINTS_TEXT_SIZE];
HUD_WINDOWS hudWindows;

namespace {

constexpr int TIME_DIGITS = 3;

constexpr int HUD_PRIO = 223;
constexpr int TIME_DIGIT_GRAPHIC = 243300;
constexpr int TIME_DIGIT_RUNNING_GRAPHIC = 243360;
constexpr int INJURY_GRAPHIC = 244032;
constexpr int MAIL_GRAPHIC = 244047;
constexpr int BONUS_GRAPHIC = 244051;
constexpr int INPUT_MODE_NONE = 245367;
constexpr int INPUT_MODES = 28;
constexpr int PET_WINDOW_HINT_MODE = 5;
constexpr int MS_PER_HOUR = 3600000;
constexpr int MS_PER_MINUTE = 60000;
constexpr int CLOCK_VIEW_W = 100;
constexpr int CLOCK_VIEW_H = 9;
// Length of the "[han]" and "[kok]" tags that drawBottomBar cuts off; both must stay this long.
constexpr int HINT_TAG_LEN = 5;
constexpr int HINT_HAN_COLOR = 1;
constexpr int HINT_KOK_COLOR = 5;

// The Chinese texts here are GBK bytes and are shown with hintTextGbk set; the Korean sentences go
// out with it left clear. A text moved from one group to the other needs its flag changed too.
const char kInfoTemplate[] = "\xC0\xCE\xC6\xF7\xB8\xDE\xC0\xCC\xBC\xC7";          // 인포메이션
const char kHealthy[] = "\xCF\xD6\xD4\xDA\xCA\xAE\xB7\xD6\xBD\xA1\xBF\xB5";       // 现在十分健康
const char kScratched[] = "\xCF\xD6\xD4\xDA\xD3\xD0\xB5\xE3\xB2\xC1\xC9\xCB";     // 现在有点擦伤
const char kLightInjury[] = "\xCF\xD6\xD4\xDA\xCA\xDC\xC1\xCB\xC7\xE1\xC9\xCB";   // 现在受了轻伤
const char kHeavyInjury[] = "\xCF\xD6\xD4\xDA\xCA\xDC\xC1\xCB\xD6\xD8\xC9\xCB";   // 现在受了重伤
const char kCrippled[] = "\xCF\xD6\xD4\xDA\xB2\xD0\xB7\xCF\xC1\xCB";              // 现在残废了
const char kPetScratched[] =
    "%s\xB4\xC2 \xC2\xFB\xB0\xFA\xBB\xF3\xC0\xBB \xC0\xD4\xB0\xED \xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9.";   // %s는 찰과상을 입고 있습니다.
const char kPetLight[] = "%s\xB4\xC2 \xB0\xE6\xBB\xF3 \xC0\xD4\xB4\xCF\xB4\xD9.";   // %s는 경상 입니다.
const char kPetHeavy[] = "%s\xB4\xC2 \xC1\xDF\xBB\xF3 \xC0\xD4\xB4\xCF\xB4\xD9.";   // %s는 중상 입니다.
const char kPetDying[] =
    "%s\xB4\xC2 \xBA\xF3\xBB\xE7 \xBB\xF3\xC5\xC2\xC0\xD4\xB4\xCF\xB4\xD9.";   // %s는 빈사 상태입니다.
const char kNewMail[] = "\xCF\xD6\xD4\xDA\xD3\xD0\xD0\xC2\xD3\xCA\xBC\xFE";    // 现在有新邮件
const char kNoMail[] = "\xCF\xD6\xD4\xDA\xC3\xBB\xD3\xD0\xD3\xCA\xBC\xFE";     // 现在没有邮件
const char kNoPoints[] =
    "\xCF\xD6\xD4\xDA\xC3\xBB\xD3\xD0\xBF\xC9\xB7\xD6\xC5\xE4\xB5\xC4\xB5\xE3\xCA\xFD";   // 现在没有可分配的点数
const char kOwnPoints[] =
    "\xCF\xD6\xD4\xDA\xD3\xB5\xD3\xD0 %d \xB5\xE3\xBF\xC9\xB7\xD6\xC5\xE4";   // 现在拥有 %d 点可分配
const char kPetPoints[] =
    "%s\xC0\xC7 \xBA\xB8\xB3\xCA\xBD\xBA \xC6\xF7\xC0\xCE\xC6\xAE\xB0\xA1 %d \xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9.";   // %s의 보너스 포인트가 %d 있습니다.

constexpr CTL_IMAGE_DATA image(int g, int left = 0, int top = 0, int width = 0, int height = 0)
{
    return CTL_IMAGE_DATA{g, left, top, width, height, -1};
}

// The large and the compact panel point at the same two buffers, so one call of writePointTexts
// serves whichever panel is open.
constexpr CTL_DIGITS_DATA kLpDigits{lpText, 10, 0, 0};
constexpr CTL_DIGITS_DATA kFpDigits{fpText, 10, 0, 0};

// Answers 1 while the mouse is over the strip behind the status icons and changes nothing itself.
int overStrip(int, int flags) { return (flags & MF_OVER) ? 1 : 0; }

const std::array<CTL_IMAGE_DATA, SP_COUNT> kLargeImages = [] {
    std::array<CTL_IMAGE_DATA, SP_COUNT> t{};
    // The permission graphics lie three apart: button 0 starts at 244015, button 1 at 244018.
    for (int k = 0; k < PERMISSION_BUTTONS; k++)
        t[(size_t)(SP_PERMISSION_ICON + k)] = image(244015 + 3 * k);
    // The three status icons start on their second graphic, the unlit one that drawStatusIcons
    // also uses while there is nothing to report.
    t[SP_INJURY] = image(INJURY_GRAPHIC + 1);
    t[SP_MAIL] = image(MAIL_GRAPHIC + 1);
    t[SP_BONUS] = image(BONUS_GRAPHIC + 1);
    t[SP_BACK] = image(244011);
    t[SP_CLOCK] = image(244013, 0, 3, 60, 15);
    return t;
}();

const std::array<CONTROL_DESC, SP_COUNT> kLargeControls = [] {
    std::array<CONTROL_DESC, SP_COUNT> t{};
    t[SP_LP] = {CTL_DIGITS, 20, 19, 0, 0, CTL_ACTIVE, &kLpDigits, nullptr};
    t[SP_FP] = {CTL_DIGITS, 20, 29, 0, 0, CTL_ACTIVE, &kFpDigits, nullptr};
    // Each permission button is a pair of controls on the same square: an image that shows the
    // state and a tracker that carries the handler. They share x, which runs 63, 82 and so on, so
    // they have to move together.
    for (int k = 0; k < PERMISSION_BUTTONS; k++) {
        int x = 63 + 19 * k;
        t[(size_t)(SP_PERMISSION_ICON + k)] = {
            CTL_IMAGE, x, 3, 14, 14, CTL_ACTIVE, &kLargeImages[(size_t)(SP_PERMISSION_ICON + k)], nullptr};
        t[(size_t)(SP_PERMISSION + k)] = {CTL_TRACKER, x, 3, 14, 14, CTL_ACTIVE, nullptr, handlePermissionButtons};
    }
    // These controls only mark places. drawTimeDigits switches them off and queues its own sprites
    // at their positions, which is why all three can share one blank image entry.
    constexpr std::array<int, TIME_DIGITS> timeX{145, 158, 165};
    for (int i = 0; i < TIME_DIGITS; i++)
        t[(size_t)(SP_TIME + i)] = {CTL_IMAGE, timeX[(size_t)i], 25, 0, 0, CTL_ACTIVE, &kLargeImages[SP_TIME], nullptr};
    t[SP_INJURY] = {CTL_IMAGE, 6, 42, 36, 20, CTL_ACTIVE, &kLargeImages[SP_INJURY], handleStatusHints};
    t[SP_MAIL] = {CTL_IMAGE, 51, 41, 36, 20, CTL_ACTIVE, &kLargeImages[SP_MAIL], handleStatusHints};
    t[SP_BONUS] = {CTL_IMAGE, 83, 41, 36, 20, CTL_ACTIVE, &kLargeImages[SP_BONUS], handleStatusHints};
    t[SP_BACK] = {CTL_IMAGE, 0, 0, 0, 0, CTL_ACTIVE, &kLargeImages[SP_BACK], nullptr};
    t[SP_CLOCK] = {CTL_IMAGE, 3, 4, 0, 0, CTL_ACTIVE, &kLargeImages[SP_CLOCK], nullptr};
    t[SP_SHRINK] = {CTL_AREA, 175, 0, 15, 33, CTL_ACTIVE, nullptr, shrinkStatusPanel};
    t[SP_STRIP] = {CTL_AREA, 0, 40, 120, 30, CTL_ACTIVE, nullptr, overStrip};
    return t;
}();

constexpr CTL_IMAGE_DATA kNoImage = image(0);
constexpr CTL_IMAGE_DATA kCompactBack = image(244010);
// The rows are positional and must keep the order of the CP_ numbers, because drawCompactStatus
// finds the three time places by counting up from CP_TIME.
const std::array<CONTROL_DESC, CP_COUNT> kCompactControls{{
    {CTL_DIGITS, 20, 2, 0, 0, CTL_ACTIVE, &kLpDigits, nullptr},
    {CTL_DIGITS, 20, 12, 0, 0, CTL_ACTIVE, &kFpDigits, nullptr},
    {CTL_IMAGE, 146, 9, 0, 0, CTL_ACTIVE, &kNoImage, nullptr},
    {CTL_IMAGE, 158, 9, 0, 0, CTL_ACTIVE, &kNoImage, nullptr},
    {CTL_IMAGE, 165, 9, 0, 0, CTL_ACTIVE, &kNoImage, nullptr},
    {CTL_IMAGE, 0, 0, 0, 0, CTL_ACTIVE, &kCompactBack, nullptr},
    {CTL_TRACKER, 181, 0, 16, 37, CTL_ACTIVE, nullptr, minimiseStatusPanel},
}};

constexpr CTL_IMAGE_DATA kMinimalBack = image(244012);
const std::array<CONTROL_DESC, MP_COUNT> kMinimalControls{{
    {CTL_IMAGE, 0, 0, 0, 0, CTL_ACTIVE, &kMinimalBack, nullptr},
    {CTL_TRACKER, 0, 0, 19, 34, CTL_ACTIVE, nullptr, restoreStatusPanel},
}};

// The bottom bar's buttons: their graphics and the windows that light them.
struct BAR_BUTTON {
    int x;
    int normal, over, lit;
    std::array<int, 4> windows;   // 0 ends the list
};
// The row order is the BAR_ numbering that pressBarButton and closeCharWindows index by. The first
// window of a row is also the one that the address and album buttons toggle.
constexpr std::array<BAR_BUTTON, BAR_BUTTONS> kBarButtons{{
    {10, 244063, 244064, 244062, {WINDOW_CHAR_STATUS, WINDOW_CHAR_DETAILS, WINDOW_TITLES, WINDOW_OWN_PROFILE}},
    {86, 244066, 244067, 244065, {WINDOW_SKILLS, 0, 0, 0}},
    {163, 244069, 244070, 244068, {WINDOW_ITEMS, 0, 0, 0}},
    {239, 244072, 244073, 244071, {WINDOW_PET_LIST, 0, 0, 0}},
    {316, 244075, 244076, 244074, {WINDOW_ADDRESS_BOOK, 0, 0, 0}},
    {392, 244078, 244079, 244077, {WINDOW_ALBUM_LIST, 0, 0, 0}},
    {464, 244081, 244082, 244080, {WINDOW_SYSTEM_MENU, 0, 0, 0}},
}};

const std::array<CTL_IMAGE_DATA, BB_COUNT> kBarImages = [] {
    std::array<CTL_IMAGE_DATA, BB_COUNT> t{};
    for (int i = 0; i < BAR_BUTTONS; i++)
        t[(size_t)barButtonControl(i)] = image(kBarButtons[(size_t)i].normal);
    t[BB_INPUT_MODE] = image(INPUT_MODE_NONE);
    t[BB_BUTTON_BACK] = image(244060);
    t[BB_BACK] = image(244061);
    return t;
}();
constexpr CTL_TEXT_DESC kHintTemplate{0, 1, kInfoTemplate};

const std::array<CONTROL_DESC, BB_COUNT> kBarControls = [] {
    std::array<CONTROL_DESC, BB_COUNT> t{};
    t[BB_AREA] = {CTL_AREA, 0, 0, 640, 30, CTL_ACTIVE, nullptr, handleBottomBarButtons};
    for (int i = 0; i < BAR_BUTTONS; i++) {
        size_t c = (size_t)barButtonControl(i);
        t[c] = {CTL_IMAGE, kBarButtons[(size_t)i].x, 7, 60, 20, CTL_ACTIVE, &kBarImages[c], handleBottomBarButtons};
    }
    t[BB_INPUT_MODE] = {CTL_IMAGE, 558, 10, 0, 0, CTL_ACTIVE, &kBarImages[BB_INPUT_MODE], nullptr};
    t[BB_BUTTON_BACK] = {CTL_IMAGE, 0, 0, 0, 0, CTL_ACTIVE, &kBarImages[BB_BUTTON_BACK], nullptr};
    // The template only gives both hint controls an initial text; drawBottomBar replaces it before
    // it switches one of them on.
    t[BB_HINT] = {CTL_TEXT, 21, 10, 0, 0, CTL_ACTIVE, &kHintTemplate, nullptr};
    t[BB_HINT2] = {CTL_TEXT, 408, 10, 0, 0, CTL_ACTIVE, &kHintTemplate, nullptr};
    t[BB_BACK] = {CTL_IMAGE, 0, 0, 0, 0, CTL_ACTIVE, &kBarImages[BB_BACK], nullptr};
    return t;
}();

// The input-mode icons by IME conversion mode, CapsLock off and on.
constexpr std::array<int, INPUT_MODES> kInputModeOff = [] {
    std::array<int, INPUT_MODES> t{};
    t[0] = t[8] = 245357;
    t[1] = t[3] = t[11] = 245353;
    t[9] = 245359;
    t[16] = t[24] = 245363;
    t[19] = t[27] = 245361;
    t[25] = 245366;
    return t;
}();
// CapsLock makes no difference for modes 9, 25 and 27, which hold the same graphic in both tables.
constexpr std::array<int, INPUT_MODES> kInputModeOn = [] {
    std::array<int, INPUT_MODES> t{};
    t[0] = t[8] = 245356;
    t[1] = t[3] = t[11] = 245354;
    t[9] = 245359;
    t[16] = t[24] = 245362;
    t[19] = 245360;
    t[27] = 245361;
    t[25] = 245366;
    return t;
}();

bool inBattleProc() { return procNo == PROC_BATTLE; }

bool isOpen(int id) { return windowSaveTbl[id].window != nullptr; }

// Only marks the window. Its slot is not cleared here, so isOpen still answers true right
// afterwards; an id with no open window is ignored.
void requestClose(int id)
{
    if (WINDOW* w = windowSaveTbl[id].window)
        w->flags |= WF_CLOSE;
}

void openAnim(int id) { openWindowAnim(id, 1, 0, nullptr); }

// A hook answered by a window still to come is skipped while unset.
void call(void (*hook)())
{
    if (hook)
        hook();
}

// The pet of a petOrder row, -1 when the row is empty or bad.
int petOfRow(int row)
{
    // The row is not range-checked, so callers must pass 0 to 4. The stored pet index is checked
    // below, since the callers use the result directly as an index into petTable.
    const ORDER_ENTRY& e = petOrder[row];
    if (!e.used)
        return -1;
    if (e.index < 0 || e.index >= 5) {
        logOnce("petOrder: bad pet %d", e.index);
        return -1;
    }
    return e.index;
}

// The pet's nickname, its name when the nickname is empty.
void petCallName(int pet, char* out, int size)
{
    const PET_DATA& p = petTable[pet];
    const char* src = p.nickname[0] ? p.nickname : p.name;
    // The name may fill its array without a terminator, so the copy is bounded, gets one extra
    // byte and is ended by hand before "%s" reads it. The final snprintf cuts it to the caller's
    // buffer.
    char name[sizeof p.name + 1];
    size_t n = strnlen(src, sizeof p.name);
    std::memcpy(name, src, n);
    name[n] = 0;
    std::snprintf(out, (size_t)size, "%s", name);
}

// Maps a health or injury value to a step from 0 (well) to 4 (worst): 25 gives 1, 26 gives 2, 60
// gives 3 and 76 gives 4. The step indexes the hint texts and selects a group of icon graphics, so
// both rely on this range.
int injuryStep(int health)
{
    if (health == 0)
        return 0;
    if (health <= 25)
        return 1;
    if (health <= 50)
        return 2;
    if (health <= 75)
        return 3;
    return 4;
}

// Pads both numbers to four places so that the slash stays put: 120 of 300 becomes " 120/ 300".
void writePoints(char* out, int value, int maximum) { std::snprintf(out, POINTS_TEXT_SIZE, "%4d/%4d", value, maximum); }

void writePointTexts()
{
    int lp = 0, maxLp = 0, fp = 0, maxFp = 0;
    // The combatant's points are used only when the hook reports success. Otherwise, as when there
    // is no own combatant, the texts fall back to the status record.
    if (inBattleProc() && uiHooks.getOwnCombatantPoints && uiHooks.getOwnCombatantPoints(&lp, &maxLp, &fp, &maxFp)) {
        writePoints(lpText, lp, maxLp);
        writePoints(fpText, fp, maxFp);
        return;
    }
    writePoints(lpText, playerStatus.lp, playerStatus.maxLp);
    writePoints(fpText, playerStatus.fp, playerStatus.maxFp);
}

// The time-limit digits: hours, tens and units of minutes, queued over the
// three inactive places that start at control first.
void drawTimeDigits(int first)
{
    int t = playerStatus.rebirthTimeLeft;
    // With 5430000 ms left, hours is 1 and the remainder 1830000 gives 30 minutes, so the digits
    // are 1, 3 and 0; the odd 30 seconds are dropped.
    int hours = t / MS_PER_HOUR;
    int minutes = (t % MS_PER_HOUR) / MS_PER_MINUTE;
    const std::array<int, TIME_DIGITS> digits{hours, minutes / 10, minutes % 10};
    // The digit is added to the base, so a 3 is graphic 243303 while the time stands still and
    // 243363 while it runs.
    int base = playerStatus.rebirthTimeRunning ? TIME_DIGIT_RUNNING_GRAPHIC : TIME_DIGIT_GRAPHIC;
    DRAW_ATTR a = defaultDrawAttr();
    for (int i = 0; i < TIME_DIGITS; i++) {
        setCurActive(first + i, false);
        // The place is still needed for its coordinates after being switched off; without it or a
        // current window the digit is skipped.
        const CONTROL* c = curControlAt(first + i);
        if (c && pCurWindow)
            addDispSpriteRec(pCurWindow->x + c->x + 1, pCurWindow->y + c->y + 3, HUD_PRIO, base + digits[(size_t)i], 0,
                             1, &a);
    }
}

void drawDayClock()
{
    CONTROL* c = curControlAt(SP_CLOCK);
    // The type test has to come before the cast below, which is valid only for the data of an
    // image control.
    if (!c || c->type != CTL_IMAGE || !c->data)
        return;
    auto* d = static_cast<CTL_IMAGE_DATA*>(c->data);
    // The visible part moves one pixel for every six minutes of game time: noon is minute 720 and
    // gives 120, 23:59 is minute 1439 and gives 239. The width and height below replace the 60 by
    // 15 area from the control table.
    d->left = (int)((gameTime.hour * 60 + gameTime.minute) * 0.16666666666666669);
    d->top = 0;
    d->width = CLOCK_VIEW_W;
    d->height = CLOCK_VIEW_H;
}

void drawStatusIcons()
{
    // The flags are stored rather than used only here, because the icon handlers read them to
    // decide whether a hover or click counts.
    hudWindows.bonusIconOn = findBonusPointHolder() != BONUS_HOLDER_NONE ? 1 : 0;
    hudWindows.injuryIconOn = playerStatus.injuryLevel != 0 ? 1 : (findInjuredPet() != -1 ? 1 : 0);
    hudWindows.mailIconOn = checkUnreadMail() != 0 ? 1 : 0;
    // One counter drives all three icons, so they blink in step. It runs from 0 to
    // HUD_BLINK_PERIOD inclusive, and the lit part is its upper end, from HUD_BLINK_ON on.
    if (++hudWindows.hudBlinkCounter > HUD_BLINK_PERIOD)
        hudWindows.hudBlinkCounter = 0;
    bool blink = hudWindows.hudBlinkCounter >= HUD_BLINK_ON;
    setCurGraphic(SP_BONUS, hudWindows.bonusIconOn && blink ? BONUS_GRAPHIC : BONUS_GRAPHIC + 1);
    int s = injuryStep(playerStatus.injuryLevel);
    // Each injury step owns three graphics: lit, unlit and hovered. Step 2 is 244038 when lit and
    // 244039 when not. The step is the player's own, so with a healthy player and an injured pet
    // the icon blinks in the graphics of step 0.
    setCurGraphic(SP_INJURY, INJURY_GRAPHIC + 3 * s + (hudWindows.injuryIconOn && blink ? 0 : 1));
    setCurGraphic(SP_MAIL, hudWindows.mailIconOn && blink ? MAIL_GRAPHIC : MAIL_GRAPHIC + 1);
}

// A panel switch: the shown panel closes and the next one opens.
int switchPanel(int flags, int to, int size)
{
    // Without a press nothing changes, so the handlers can pass on their mouse flags unfiltered.
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    playSe(WSND_MOVE, WSND_X);
    if (pCurWindow)
        pCurWindow->flags |= WF_CLOSE;
    openWindow(to);
    // openPanel reads this size when the field windows are next opened, so the chosen panel comes
    // back after a rebuild.
    statusPanelSize = size;
    return 1;
}

// Subject is a result of findInjuredHolder. Both 0 (the player) and -1 (nobody) take the first
// branch; for -1 the injury level is 0, which selects the healthy text.
void injuryHint(int subject)
{
    if (subject < INJURED_PET_BASE) {
        static constexpr std::array<const char*, 5> kOwn{kHealthy, kScratched, kLightInjury, kHeavyInjury, kCrippled};
        setHintTextGbk(kOwn[(size_t)injuryStep(playerStatus.injuryLevel)]);
        return;
    }
    int pet = subject - INJURED_PET_BASE;
    char name[32];
    petCallName(pet, name, sizeof name);
    int d = petTable[pet].health;
    // There is no text for an uninjured pet, since findInjuredPet returns only pets with a health
    // value other than 0. A value of 60 picks the third sentence.
    const char* fmt = d <= 25 ? kPetScratched : d <= 50 ? kPetLight : d <= 75 ? kPetHeavy : kPetDying;
    std::snprintf(hintText, sizeof hintText, fmt, name);
}

int injuryIcon(int flags)
{
    int subject = findInjuredHolder();
    // The hint is written before the icon flag is tested, so hovering the unlit icon still tells
    // the player that all is well.
    if (flags & MF_OVER)
        injuryHint(subject);
    if (!hudWindows.injuryIconOn || !(flags & MF_OVER))
        return 0;
    // This is the third graphic of the step group, shown in place of the blinking pair while the
    // mouse is over the icon.
    setCurGraphic(SP_INJURY, INJURY_GRAPHIC + 2 + 3 * injuryStep(playerStatus.injuryLevel));
    if (!(flags & MF_LEFT_DOWN))
        return 1;
    // A subject of -1 matches neither branch, so a click then opens nothing even if the icon flag
    // is still set.
    if (subject == 0) {
        // The other windows of the character group go (the profile too).
        requestClose(WINDOW_CHAR_DETAILS);
        requestClose(WINDOW_TITLES);
        requestClose(WINDOW_OWN_PROFILE);
        openAnim(WINDOW_CHAR_STATUS);
    } else if (subject >= INJURED_PET_BASE) {
        requestClose(WINDOW_PET_DETAIL);
        requestClose(WINDOW_PET_SKILLS);
        // The row is handed over before the window opens. findInjuredHolder encodes a pet index,
        // while the hook wants a row of petOrder, hence the conversion through findHudPetRow.
        if (uiHooks.setPetWindowRow)
            uiHooks.setPetWindowRow(findHudPetRow(subject - INJURED_PET_BASE), PET_WINDOW_HINT_MODE);
        openAnim(WINDOW_PET_STATUS);
    }
    return 1;
}

int mailIcon(int flags)
{
    if (!(flags & MF_OVER))
        return 0;
    setHintTextGbk(hudWindows.mailIconOn ? kNewMail : kNoMail);
    if (!hudWindows.mailIconOn)
        return 0;
    setCurGraphic(SP_MAIL, MAIL_GRAPHIC + 2);
    if (flags & MF_LEFT_DOWN) {
        // The -1 start values make the click do nothing unless getUnreadMailPos supplies a kind
        // from 0 to 2.
        int kind = -1, index = -1;
        getUnreadMailPos(&kind, &index);
        if (kind >= 0 && kind <= 2) {
            if (uiHooks.setMailReadTarget)
                uiHooks.setMailReadTarget(kind, index);
            openAnim(WINDOW_MAIL_READ);
        }
    }
    return 1;
}

int bonusIcon(int flags)
{
    if (!(flags & MF_OVER))
        return 0;
    // The holder is looked up afresh because bonusIconOn is only as recent as the last
    // drawStatusIcons. Points are mentioned only when both agree that there are some.
    int holder = findBonusPointHolder();
    if (!hudWindows.bonusIconOn || holder == BONUS_HOLDER_NONE) {
        setHintTextGbk(kNoPoints);
    } else if (holder == BONUS_HOLDER_PLAYER) {
        std::snprintf(hintText, sizeof hintText, kOwnPoints, unspentBonusPoints);
        // This text is formatted straight into hintText, so its GBK flag must be set by hand.
        hintTextGbk = 1;
    } else {
        // The holder is a row that findBonusPointHolder has just resolved to a valid pet, so the
        // result can index petTable without another test.
        int pet = petOfRow(holder);
        char name[32];
        petCallName(pet, name, sizeof name);
        std::snprintf(hintText, sizeof hintText, kPetPoints, name, petTable[pet].points);
    }
    if (!hudWindows.bonusIconOn)
        return 0;
    setCurGraphic(SP_BONUS, BONUS_GRAPHIC + 2);
    if (!(flags & MF_LEFT_DOWN) || holder == BONUS_HOLDER_NONE)
        return 1;
    if (holder == BONUS_HOLDER_PLAYER) {
        requestClose(WINDOW_CHAR_STATUS);
        requestClose(WINDOW_TITLES);
        requestClose(WINDOW_OWN_PROFILE);
        openAnim(WINDOW_CHAR_DETAILS);
    } else {
        // Here the holder already is a petOrder row and needs no conversion, unlike in injuryIcon.
        // The -1 leaves the opening mode of the pet windows alone.
        if (uiHooks.setPetWindowRow)
            uiHooks.setPetWindowRow(holder, -1);
        requestClose(WINDOW_PET_STATUS);
        requestClose(WINDOW_PET_SKILLS);
        openAnim(WINDOW_PET_DETAIL);
    }
    return 1;
}

// The graphic of a bottom-bar button this frame.
int barButtonGraphic(int n, int flags)
{
    const BAR_BUTTON& b = kBarButtons[(size_t)n];
    int g = (flags & MF_OVER) ? b.over : b.normal;
    if (inBattleProc() && n >= BAR_SKILLS && n <= BAR_PETS) {
        // Subtracting BAR_SKILLS turns the button into the hook's command number: 0 skill, 1 item,
        // 2 pet. This needs the three BAR_ numbers to stay consecutive. In battle these buttons
        // ignore open windows; a command that cannot be chosen shows the lit graphic.
        int can = uiHooks.canChooseBattleCommand ? uiHooks.canChooseBattleCommand(n - BAR_SKILLS) : -1;
        return can == 0 ? b.lit : g;
    }
    for (int id : b.windows)
        if (id && isOpen(id))
            return b.lit;
    return g;
}

// Closes the open character windows (effect 57 each) and gives all four the
// position of the last one closed, so the group reopens there.
void closeCharWindows()
{
    const auto& ids = kBarButtons[BAR_CHARACTER].windows;
    // "Last" means last in the button's window list, not the most recently opened. If none is
    // open, the saved positions stay as they are.
    WINDOW* last = nullptr;
    for (int id : ids) {
        if (WINDOW* w = windowSaveTbl[id].window) {
            w->flags |= WF_CLOSE;
            playSe(WSND_CLOSE, WSND_X);
            last = w;
        }
    }
    if (!last)
        return;
    // A second pass is needed because the final position is known only after the first. Windows
    // still in the table are moved along with their slots, so the two agree.
    for (int id : ids) {
        windowSaveTbl[id].x = last->x;
        windowSaveTbl[id].y = last->y;
        if (WINDOW* w = windowSaveTbl[id].window) {
            w->x = last->x;
            w->y = last->y;
        }
    }
}

void pressBarButton(int n)
{
    bool battle = inBattleProc();
    switch (n) {
    case BAR_CHARACTER: {
        // One open window of the group is enough to make the press a close; the status window
        // opens only when all four are shut.
        bool any = false;
        for (int id : kBarButtons[BAR_CHARACTER].windows)
            any = any || isOpen(id);
        if (any)
            closeCharWindows();
        else
            openAnim(WINDOW_CHAR_STATUS);
        break;
    }
    case BAR_SKILLS:
        // In battle the skill, item and pet buttons issue battle commands instead of toggling
        // windows; the other buttons act the same in both places.
        if (battle) {
            call(uiHooks.chooseBattleSkill);
        } else if (isOpen(WINDOW_SKILLS)) {
            requestClose(WINDOW_SKILLS);
            playSe(WSND_CLOSE, WSND_X);
        } else {
            call(uiHooks.openSkillWindow);
        }
        break;
    case BAR_ITEMS:
        if (battle)
            call(uiHooks.chooseBattleItem);
        else
            toggleWindow(WINDOW_ITEMS);
        break;
    case BAR_PETS:
        if (battle)
            call(uiHooks.chooseBattlePet);
        else
            toggleWindow(WINDOW_PET_LIST);
        break;
    case BAR_ADDRESS:
    case BAR_ALBUM: toggleWindow(kBarButtons[(size_t)n].windows[0]); break;
    case BAR_SYSTEM:
        if (isOpen(WINDOW_SYSTEM_MENU))
            requestClose(WINDOW_SYSTEM_MENU);
        else
            openAnim(WINDOW_SYSTEM_MENU);
        break;
    default: break;
    }
}

// Every window slot emptied (the windows were closed before; anything left
// is freed), the drag idle, no window or control current.
void emptyWindowTable()
{
    // This has to run before the loop, which overwrites the window pointers held in the slots.
    releaseOpenWindows();
    for (WINDOW_SAVE& s : windowSaveTbl)
        s.window = nullptr;
    resetDragState();
    curWindowId = 0;
    curControl = -1;
}

void openPanel(int size)
{
    static constexpr std::array<int, 3> kPanels{WINDOW_STATUS_LARGE, WINDOW_STATUS_COMPACT, WINDOW_STATUS_MINIMAL};
    // A size outside 0 to 2 falls back to the large panel instead of reading past the array.
    openWindow(size >= 0 && size < 3 ? kPanels[(size_t)size] : WINDOW_STATUS_LARGE);
}

void openChatBar() { openWindow(chatBarMode == 1 ? WINDOW_CHAT_BAR_COLLAPSED : WINDOW_CHAT_BAR); }

void openFieldWindows()
{
    openWindow(WINDOW_BOTTOM_BAR);
    openPanel(statusPanelSize);
    openWindow(actionMenuForm == 1 ? WINDOW_ACTION_MENU_COLLAPSED : WINDOW_ACTION_MENU);
    openChatBar();
}

void focusChatLine(int battle)
{
    // The window states are reset before the chat line takes the focus. The battle argument
    // matters to the hook, which keeps the item-target state when it is 1.
    if (uiHooks.resetHudWindowStates)
        uiHooks.resetHudWindowStates(battle);
    chatInputShown = 1;
    if (uiHooks.setChatInputFocus)
        uiHooks.setChatInputFocus();
}

}   // namespace

// The focus is cleared after the windows open, so one taken during opening is dropped too.
// focusChatLine must stay last, or the chat line would lose the focus again.
void buildFieldHud()
{
    emptyWindowTable();
    openFieldWindows();
    reopenMarkedBars();
    clearFocusEditCtl();
    focusChatLine(0);
}

// Differs from buildFieldHud in clearing the focus before any window opens, so the old focus is
// gone by the time the new windows are created.
void rebuildFieldHud()
{
    emptyWindowTable();
    clearFocusEditCtl();
    openFieldWindows();
    reopenMarkedBars();
    focusChatLine(0);
}

// Opens the compact panel whatever statusPanelSize says and leaves that value alone, so the
// field's choice returns later. The action menu and the marked bars are not opened in battle.
void buildBattleHud()
{
    emptyWindowTable();
    clearFocusEditCtl();
    openWindow(WINDOW_BOTTOM_BAR);
    openWindow(WINDOW_STATUS_COMPACT);
    openChatBar();
    focusChatLine(1);
}

int updateStatusPanel(int)
{
    // The large panel replaces itself with the compact one in battle. It does not go through
    // switchPanel, so statusPanelSize keeps the player's choice.
    if (inBattleProc()) {
        if (pCurWindow)
            pCurWindow->flags |= WF_CLOSE;
        openWindow(WINDOW_STATUS_COMPACT);
    }
    drawStatusPanel();
    return 1;
}

int updateStatusPanelCompact(int)
{
    drawCompactStatus();
    return 1;
}

void drawStatusPanel()
{
    writePointTexts();
    drawTimeDigits(SP_TIME);
    drawDayClock();
    drawStatusIcons();
}

void drawCompactStatus()
{
    writePointTexts();
    drawTimeDigits(CP_TIME);
}

// The size passed here and in the next two handlers is the index that openPanel uses: 0 large, 1
// compact, 2 minimal.
int shrinkStatusPanel(int, int flags) { return switchPanel(flags, WINDOW_STATUS_COMPACT, 1); }

int minimiseStatusPanel(int, int flags) { return switchPanel(flags, WINDOW_STATUS_MINIMAL, 2); }

int restoreStatusPanel(int, int flags)
{
    // In battle the minimal panel grows back only to compact, since updateStatusPanel would close
    // the large one again.
    if (inBattleProc())
        return switchPanel(flags, WINDOW_STATUS_COMPACT, 1);
    return switchPanel(flags, WINDOW_STATUS_LARGE, 0);
}

int handleStatusHints(int index, int flags)
{
    switch (index) {
    case SP_INJURY: return injuryIcon(flags);
    case SP_MAIL: return mailIcon(flags);
    case SP_BONUS: return bonusIcon(flags);
    default: return 0;
    }
}

// With the IME closed, or for a mode such as 28 that lies past the tables, the answer is the
// neutral icon. An open IME in mode 0 gives 245357, or 245356 with CapsLock.
int getInputModeGraphic(int imeOpen, int capsLock, int conversionMode)
{
    if (!imeOpen || conversionMode < 0 || conversionMode >= INPUT_MODES)
        return INPUT_MODE_NONE;
    return (capsLock ? kInputModeOn : kInputModeOff)[(size_t)conversionMode];
}

int drawBottomBar(int)
{
    // A hint takes the place of the buttons, except while the mouse is on the bar, where they must
    // stay reachable.
    bool showButtons = hintText[0] == 0 || hudWindows.bottomBarHovered;
    for (int i = 0; i < BAR_BUTTONS; i++)
        setCurActive(BB_BUTTON + i, showButtons);
    setCurActive(BB_BUTTON_BACK, showButtons);
    setCurActive(BB_HINT, !showButtons);
    setCurActive(BB_HINT2, false);
    if (!showButtons) {
        // The tag is cut from a local copy, which leaves hintText itself untouched.
        char text[HINT_TEXT_SIZE];
        copyTextFit(text, sizeof text, hintText);
        int color = hintColor;
        size_t len = std::strlen(text);
        // The tag is looked for anywhere but removed by cutting the last five bytes, so it must
        // end the text: "Sword[han]" is 10 bytes long and is cut at 5, leaving "Sword" in colour
        // 1. A tag also overrides hintColor.
        if (std::strstr(text, "[han]")) {
            text[len - HINT_TAG_LEN] = 0;
            color = HINT_HAN_COLOR;
        } else if (std::strstr(text, "[kok]")) {
            text[len - HINT_TAG_LEN] = 0;
            color = HINT_KOK_COLOR;
        }
        setCurText(BB_HINT, text);
        if (CTL_TEXT_DATA* d = curTextData(BB_HINT)) {
            d->color = (uint8_t)color;
            d->gbk = hintTextGbk;
        }
        // The second hint appears only alongside the first, as this test sits inside the hint
        // branch.
        if (hintText2[0]) {
            setCurActive(BB_HINT2, true);
            setCurText(BB_HINT2, hintText2);
            if (CTL_TEXT_DATA* d = curTextData(BB_HINT2))
                d->color = (uint8_t)hintText2Color;
        }
    }
    bool caps = (keyState[plat::VKEY_CAPITAL] & (KEY_HOLD | KEY_DOWN)) != 0;
    setCurGraphic(BB_INPUT_MODE, getInputModeGraphic(getImeOpenStatus(), caps, imeConversionMode));
    // Hints last for one drawing. A handler has to write its text again each time for it to stay,
    // and clearing the flag and colours keeps them from leaking into the next hint.
    hintText[0] = 0;
    hintTextGbk = 0;
    hintColor = 0;
    hintText2[0] = 0;
    hintText2Color = 0;
    return 1;
}

int handleBottomBarButtons(int index, int flags)
{
    if (index == BB_AREA) {
        // Stores the masked flag bit, so test it for non-zero rather than for 1. drawBottomBar
        // reads it to keep the buttons visible.
        hudWindows.bottomBarHovered = flags & MF_OVER;
        return 0;
    }
    int n = index - BB_BUTTON;
    if (n < 0 || n >= BAR_BUTTONS)
        return 0;
    // The graphic is chosen before the press is handled, so it reflects the windows as they were
    // before this click.
    setCurGraphic(index, barButtonGraphic(n, flags));
    if (flags & MF_LEFT_DOWN) {
        pressBarButton(n);
        return 1;
    }
    return (flags & MF_OVER) ? 1 : 0;
}

// The player comes before the pets, and the pets go in petOrder order. The result is a row, not a
// pet index, so pass it through petOfRow before using petTable.
int findBonusPointHolder()
{
    if (unspentBonusPoints > 0)
        return BONUS_HOLDER_PLAYER;
    for (int row = 0; row < 5; row++) {
        int pet = petOfRow(row);
        if (pet >= 0 && petTable[pet].points > 0)
            return row;
    }
    return BONUS_HOLDER_NONE;
}

// Searches in row order but returns the pet index, the opposite of findBonusPointHolder.
int findInjuredPet()
{
    for (int row = 0; row < 5; row++) {
        int pet = petOfRow(row);
        if (pet >= 0 && petTable[pet].health != 0)
            return pet;
    }
    return -1;
}

// Packs three cases into one number: 0 for the player, -1 for nobody, and INJURED_PET_BASE plus
// the index for a pet, so pet 2 is the base plus 2. The offset keeps pet 0 apart from the player.
int findInjuredHolder()
{
    if (playerStatus.injuryLevel != 0)
        return 0;
    int pet = findInjuredPet();
    return pet < 0 ? -1 : pet + INJURED_PET_BASE;
}

// The reverse of petOfRow; -1 when the pet is in no used row.
int findHudPetRow(int pet)
{
    for (int row = 0; row < 5; row++)
        if (petOrder[row].used && petOrder[row].index == pet)
            return row;
    return -1;
}

void installHudWindows()
{
    // Clearing the flags and texts first means no icon state or points from an earlier run show
    // before the first update.
    hudWindows = {};
    lpText[0] = 0;
    fpText[0] = 0;
    installWindowDesc(WINDOW_STATUS_LARGE, kLargeControls.data(), SP_COUNT, updateStatusPanel, nullptr, nullptr);
    installWindowDesc(WINDOW_STATUS_COMPACT, kCompactControls.data(), CP_COUNT, updateStatusPanelCompact, nullptr,
                      nullptr);
    // The minimal panel has no update function because it holds only a background and the restore
    // handler.
    installWindowDesc(WINDOW_STATUS_MINIMAL, kMinimalControls.data(), MP_COUNT, nullptr, nullptr, nullptr);
    installWindowDesc(WINDOW_BOTTOM_BAR, kBarControls.data(), BB_COUNT, drawBottomBar, nullptr, nullptr);
}
