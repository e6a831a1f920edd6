/*
 * Runs the screen with the two character slots as a state machine on procSubNo, one step per call
 * of runCharSelectProc. It fetches the character list, builds one animated figure per used slot,
 * then lets a click create, log in, delete or restyle a character. The switch advances the state
 * first and the drawing below it uses the new state, so drawCharSlot reports a click and
 * takeSlotAction acts on it in the same call. charSlotNo carries the chosen slot to the later
 * delete steps, and charSelectState holds the figures and the pending message between calls.
 */
#include "net/charselect.h"

#include <array>
#include <cstdio>

#include "core/action.h"
#include "core/album.h"
#include "core/charslot.h"
#include "core/keystate.h"
#include "core/log.h"
#include "core/mail.h"
#include "core/proc.h"
#include "core/savedata.h"
#include "graphics/anim.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/graphicnumber.h"
#include "graphics/palette.h"
#include "net/login.h"
#include "net/loginwidgets.h"
#include "net/net.h"
#include "platform/keys.h"
#include "sound/sound.h"
#include "ui/winfx.h"

namespace {

constexpr LOGIN_BUTTON backButton{534, 438, 64, 16, 245045, 245047, 245046};

// These values index slotButtons, and drawCharSlot returns them as the slot action that
// takeSlotAction switches on. The order must therefore match both the table and the SLOT_
// constants.
enum SlotButton : int {
    BTN_CREATE,
    BTN_LOGIN,
    BTN_DELETE,
    BTN_LOOK_PREV,
    BTN_LOOK_NEXT,
    BTN_LOOKSET_LEFT,
    BTN_LOOKSET_RIGHT,
    BTN_COUNT,
};

// Positions are relative to a slot panel; placed() moves them to the screen.
constexpr std::array<LOGIN_BUTTON, BTN_COUNT> slotButtons = {{
    {119, 270, 64, 16, 245069, 245071, 245070},
    {82, 270, 64, 16, 245075, 245077, 245076},
    {156, 270, 64, 16, 245072, 245074, 245073},
    {161, 90, 12, 16, 245066, 245068, 245067},
    {238, 90, 12, 16, 245063, 245065, 245064},
    {55, 154, 12, 16, 245066, 245068, 245067},
    {240, 154, 12, 16, 245063, 245065, 245064},
}};

constexpr const char* MAINTENANCE_TEXT =
    "\xc7\xf6\xc0\xe7 \xc0\xcc \xbc\xad\xb9\xf6\xb4\xc2 \xb8\xde\xc0\xce\xc6\xae\xb3\xcd\xbd\xba\xc1\xdf\xc0\xd4"
    "\xb4\xcf\xb4\xd9. ";   // 현재 이 서버는 메인트넌스중입니다.
// This text is in GBK while the other three are in a Korean encoding, so whoever shows it must
// also set charSelectMessageGbk.
constexpr const char* ALREADY_ONLINE_TEXT =
    "\xb4\xcb\xd5\xca\xba\xc5\xd2\xd1\xbe\xad\xd4\xda\xcf\xdf, \xc7\xeb\xce\xf0\xd6\xd8\xb8\xb4\xb5\xc7\xc2\xbd!";   // 此帐号已经在线, 请勿重复登陆!
constexpr const char* NO_ANSWER_TEXT =
    "\xbc\xad\xb9\xf6\xc0\xc7 \xc0\xc0\xb4\xe4\xc0\xcc \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9. ";   // 서버의 응답이 없습니다.
constexpr const char* DELETE_FAILED_TEXT =
    "\xc4\xb3\xb8\xaf\xc5\xcd \xbb\xe8\xc1\xa6\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ";   // 캐릭터 삭제에 실패했습니다.

// Panels are 315 pixels apart and start at (10, 51). The login button of slot 1 lands at x = 82 +
// 315 + 10 = 407, y = 270 + 51 = 321.
LOGIN_BUTTON placed(int slot, int b)
{
    LOGIN_BUTTON r = slotButtons[b];
    r.x += 315 * slot + 10;
    r.y += 51;
    return r;
}

int runCharSelectMessage()
{
    const CHAR_SELECT_STATE& c = charSelectState;
    return c.charSelectMessageGbk ? runMessageBoxGbk(c.charSelectMessage) : runMessageBox(c.charSelectMessage);
}

// deleteAllAction takes the figures down with all other tasks, so both pointers must be cleared
// here, or makeSlotFigure would later delete a task that is already gone.
void forgetFigures()
{
    deleteAllAction();
    charSelectState.slotFigure[0] = nullptr;
    charSelectState.slotFigure[1] = nullptr;
}

// Create and login leave this process, so they drop the figures last. Delete stays and only
// changes procSubNo, while the look actions change the slot's data in place.
void takeSlotAction(int slot, int action)
{
    CHAR_LIST_DATA& c = charSlot[slot];
    switch (action) {
    case SLOT_CREATE:
        charSlotNo = (int16_t)slot;
        // Album and mail held for a previous character are emptied, and the empty mail is saved,
        // before the creation process starts.
        clearAlbum();
        clearAllMail();
        clearAllGuildMail();
        saveMailData();
        saveGuildMailData();
        setProc(PROC_CHAR_CREATE);
        playSe(53, 320);
        forgetFigures();
        break;
    case SLOT_LOGIN:
        charSlotNo = (int16_t)slot;
        charSelectState.chosenLookGraphic = c.lookGraphic;
        setProc(PROC_ENTRY_RESET);
        playSe(59, 320);
        fadeOutBgm();
        forgetFigures();
        break;
    case SLOT_DELETE:
        charSlotNo = (int16_t)slot;
        // A character with deletable 0 gets the guild leader notice, which leads back to the slots
        // without sending a delete.
        procSubNo = c.deletable == 0 ? CHARSEL_GUILD_LEADER : CHARSEL_DELETE_WARNING;
        playSe(55, 320);
        break;
    case SLOT_LOOK_PREV:
    case SLOT_LOOK_NEXT:
        cycleSlotLook(c, action == SLOT_LOOK_PREV ? -1 : 1);
        playSe(51, 320);
        break;
    case SLOT_LOOKSET_LEFT:
    case SLOT_LOOKSET_RIGHT:
        // With two sets, left and right both flip 0 and 1. Any other set is left as it is.
        if (c.lookSet == 0 || c.lookSet == 1)
            c.lookSet ^= 1;
        lookSetFlag = c.lookSet;
        // The set selects the animation base, so the figure has to be built again to show the
        // change.
        makeSlotFigure(slot);
        playSe(51, 320);
        break;
    default: break;
    }
}

}   // namespace

// Returns -1 outside the three ranges, including the gap from 202700 to 202799; cycleSlotLook then
// keeps the class already stored.
int getLookClass(int g)
{
    if (g >= 30000 && g <= 97999)
        return 0;
    if ((g >= 200000 && g <= 202699) || (g >= 202800 && g <= 204199))
        return 1;
    if (g >= 240000 && g <= 242800)
        return 2;
    return -1;
}

// Steps the look to the neighbouring class, wrapping at both ends. lookClass is left at the class
// before the step, since the next call works it out again from the new graphic.
void cycleSlotLook(CHAR_LIST_DATA& c, int step)
{
    int g = c.lookGraphic;
    // These two looks belong to no cycle and stay unchanged; getSlotFigureAnime gives them fixed
    // animations too.
    if (g == 33100 || g == 33101)
        return;
    int cls = getLookClass(g);
    if (cls >= 0)
        c.lookClass = cls;
    int target = c.lookClass + step;
    // Class and target are packed into one number, with 1 added so that a target of -1 stays
    // non-negative. Class 0 stepping back gives 0 - 1 + 1 = 0, and class 2 stepping forward gives
    // 20 + 3 + 1 = 24, the two wrapping cases.
    switch (c.lookClass * 10 + target + 1) {
    case 0 * 10 + 1 + 1:   // 0 to 1
        g = convertGraphicNo30To200(g);
        break;
    case 0 * 10 - 1 + 1:   // 0 to 2
        g = convertGraphicNo200To240(convertGraphicNo30To200(g));
        break;
    case 1 * 10 + 2 + 1: g = convertGraphicNo200To240(g); break;
    case 1 * 10 + 0 + 1:
        g = (g >= 200000 && g <= 202699) ? convertGraphicNo200To240(g) : convertGraphicNo200To30(g);
        break;
    case 2 * 10 + 3 + 1:   // 2 to 0
        g = (g >= 240000 && g <= 241399) ? convertGraphicNo200To30(convertGraphicNo240To200(g))
                                         : convertGraphicNo240To200(g);
        break;
    case 2 * 10 + 1 + 1: g = convertGraphicNo240To200(g); break;
    default: break;
    }
    c.lookGraphic = g;
}

// Works out the figure's animation number from the look. Both arguments are also corrected in
// place, so the caller's slot keeps the default graphic or the adjusted set.
int getSlotFigureAnime(int* lookGraphic, int* lookSet)
{
    if (*lookGraphic < 30000)
        *lookGraphic = DEFAULT_LOOK_GRAPHIC;
    // All looks are brought into the 240000 range first, so one offset table serves the three
    // classes.
    int g = convertGraphicNo200To240(convertGraphicNo30To200(*lookGraphic));
    // A negative set means none chosen yet. Sets 0 and 1 exist just for converted looks below
    // 241400; from there on the set is forced to 2.
    if (*lookSet < 0)
        *lookSet = (g >= 240000 && g <= 241399) ? 1 : 2;
    else if ((*lookSet == 0 || *lookSet == 1) && g >= 241400)
        *lookSet = 2;
    if (*lookGraphic == 33100)
        return DEFAULT_FIGURE_ANIME;
    if (*lookGraphic == 33101)
        return DEFAULT_FIGURE_ANIME + 1;
    if (g < 240000 || g > 242799) {
        logOnce("slot figure: look %d has no figure", *lookGraphic);
        return DEFAULT_FIGURE_ANIME;
    }
    int base = *lookSet == 0 ? 100000 : *lookSet == 1 ? 105000 : 106000;
    // Each hundred is one figure and each 25 within it one colour. A converted look of 240130
    // gives i = 1 and colour = 30 / 25 = 1, so the result is base + lookAnimeOffset[1] + 6. Both
    // halves of the range yield i from 0 to 13.
    int i = g < 241400 ? (g - 240000) / 100 : (g - 241400) / 100;
    int colour = (g % 100) / 25;
    return base + lookAnimeOffset[i] + 6 * colour;
}

// Safe to repeat: the old figure is removed before the slot is tested, so an emptied slot ends
// with a null pointer, as does a failed GetAction.
void makeSlotFigure(int slot)
{
    if (slot < 0 || slot > 1)
        return;
    if (charSelectState.slotFigure[slot])
        deleteAction(charSelectState.slotFigure[slot]);
    charSelectState.slotFigure[slot] = nullptr;
    if (isCharSlotUsed(slot) != 1)
        return;
    CHAR_LIST_DATA& c = charSlot[slot];
    int anime = getSlotFigureAnime(&c.lookGraphic, &c.lookSet);
    ACTION* t = GetAction(2, 0);
    if (!t)
        return;
    t->animNo = anime;
    t->x = 315 * slot + 163;
    t->y = 292;
    t->dispPrio = 10;
    t->dir = 5;
    stepAnimation(t, 100, 0, 0);
    charSelectState.slotFigure[slot] = t;
}

// Draws one panel and returns the clicked button, or SLOT_NONE. When inactive, the buttons are
// drawn in mode 1 and clicks are not read, which keeps the slots visible but inert behind a
// dialog.
int drawCharSlot(int slot, int inactive)
{
    const int ox = 315 * slot + 10, oy = 51;
    const int mode = inactive ? 1 : 0;
    int clicked = SLOT_NONE;
    auto button = [&](int b) {
        LOGIN_BUTTON r = placed(slot, b);
        drawLoginButton(r, 5, 0, 0, mode);
        if (!inactive && (getLoginButtonState(r) & 0x01))
            clicked = b;
    };
    const CHAR_LIST_DATA& c = charSlot[slot];
    if (isCharSlotUsed(slot) != 1) {
        button(BTN_CREATE);
    } else {
        button(BTN_LOGIN);
        button(BTN_DELETE);
        addDispSprite(ox + 172, oy + 30, 10, c.lookGraphic, 0, nullptr);
        char line[80];
        addTextFont(ox + 62, oy + 48, 0, 9, 8, c.name, 0);
        std::snprintf(line, sizeof line, "%4d", c.listNumber);
        addTextFont(ox + 104, oy + 88, 0, 9, 8, line, 0);
        // Capped so that the number stays within its four columns; 12000 shows as 9999.
        std::snprintf(line, sizeof line, "%4d", c.listCount > 9999 ? 9999 : c.listCount);
        addTextFont(ox + 180, oy + 109, 0, 9, 8, line, 0);
        std::snprintf(line, sizeof line, "%s", c.listText);
        addTextFont(ox + 98, oy + 127, 0, 9, 8, line, 0);
        if (charSelectState.slotFigure[slot])
            stepAnimation(charSelectState.slotFigure[slot], 100, 0, 0);
        button(BTN_LOOK_PREV);
        button(BTN_LOOK_NEXT);
        if (c.lookSet == 0 || c.lookSet == 1) {
            button(BTN_LOOKSET_LEFT);
            button(BTN_LOOKSET_RIGHT);
        }
    }
    addDispSprite(ox + 53, oy + 27, 4, 245062, 0, nullptr);
    addDispSprite(ox, oy, 4, 245061, 0, nullptr);
    return clicked;
}

const char* getCharListFailText(int result)
{
    if (result == -3)
        return MAINTENANCE_TEXT;
    if (result == -2)
        return ALREADY_ONLINE_TEXT;
    return NO_ANSWER_TEXT;
}

// Compares pointers, not characters. This works because getCharListFailText returns the constant
// itself.
bool isCharListFailTextGbk(int result) { return getCharListFailText(result) == ALREADY_ONLINE_TEXT; }

const char* getCharDeleteFailText(int result) { return result == -1 ? NO_ANSWER_TEXT : DELETE_FAILED_TEXT; }

// A result of 0 changes nothing, so the list box runs again on the next call. On failure the
// connection is closed before the message is prepared.
void takeCharListResult(int r)
{
    if (r == 1) {
        procSubNo = CHARSEL_EDITION;
    } else if (r < 0) {
        closeNetwork();
        charSelectState.charSelectMessage = getCharListFailText(r);
        charSelectState.charSelectMessageGbk = isCharListFailTextGbk(r) ? 1 : 0;
        procSubNo = r == -3 ? CHARSEL_MAINTENANCE : CHARSEL_LIST_FAILED;
    }
}

// Yes counts just while Ctrl is held; without it nothing changes and the question stays open. The
// hint frame is removed on either way out.
void takeDeleteAnswer(int r)
{
    bool ctrl = (keyState[plat::VKEY_CONTROL] & KEY_HOLD) != 0;
    if ((r == 1 && ctrl) || r == 2) {
        if (charSelectState.ctrlHintBox)
            deleteAction(charSelectState.ctrlHintBox);
        charSelectState.ctrlHintBox = nullptr;
    }
    if (r == 1 && ctrl) {
        playSe(284, 320);
        resetCharDeleteBox();
        procSubNo = CHARSEL_DELETING;
    } else if (r == 2) {
        procSubNo = CHARSEL_FIGURES;
    }
}

// Relies on charSlotNo as set when delete was clicked. The slot is cleared and saved before going
// to CHARSEL_FIGURES, which rebuilds both figures and so drops the deleted one.
void takeCharDeleteResult(int r)
{
    if (r == 1) {
        clearCharSlot(charSlotNo);
        writeSaveData();
        procSubNo = CHARSEL_FIGURES;
    } else if (r < 0) {
        charSelectState.charSelectMessage = getCharDeleteFailText(r);
        charSelectState.charSelectMessageGbk = 0;
        procSubNo = CHARSEL_DELETE_FAILED;
    }
}

void runCharSelectProc()
{
    switch (procSubNo) {
    case CHARSEL_ENTRY:
        resetCharListBox();
        changePalette(0, 0);
        procSubNo = CHARSEL_LIST;
        break;
    case CHARSEL_LIST: {
        takeCharListResult(runCharListBox());
        break;
    }
    case CHARSEL_MAINTENANCE:
    case CHARSEL_LIST_FAILED:
        resetMessageBox();
        // procSubNo is read before it is overwritten, so each failure goes on to its own message
        // state.
        procSubNo = procSubNo == CHARSEL_MAINTENANCE ? CHARSEL_MAINTENANCE_MSG : CHARSEL_LIST_FAILED_MSG;
        break;
    case CHARSEL_MAINTENANCE_MSG:
    case CHARSEL_LIST_FAILED_MSG:
        if (runCharSelectMessage())
            setProc(PROC_SERVER_SELECT);
        break;
    case CHARSEL_EDITION:
        charSelectState.charSelectEdition = getInstalledEdition();
        procSubNo = CHARSEL_FIGURES;
        break;
    case CHARSEL_FIGURES:
        makeSlotFigure(0);
        makeSlotFigure(1);
        procSubNo = CHARSEL_SLOTS;
        break;
    case CHARSEL_DELETE_WARNING: {
        int r = runDeleteWarning(320, 240);
        if (r == 1) {
            if (charSelectState.ctrlHintBox)
                deleteAction(charSelectState.ctrlHintBox);
            charSelectState.ctrlHintBox = createFrameTask(130, 300, 340, 52, 0, 0);
            procSubNo = CHARSEL_DELETE_QUESTION;
        } else if (r == 2) {
            procSubNo = CHARSEL_FIGURES;
        }
        break;
    }
    case CHARSEL_DELETE_QUESTION: {
        int r = runYesNoBoxGbk(320, 240, "\xd5\xe6\xb5\xc4\xd2\xaa\xc9\xbe\xb3\xfd\xb4\xcb\xc8\xcb\xce\xef?", 0, 0,
                               0);   // 真的要删除此人物?
        if (charSelectState.ctrlHintBox) {
            addTextGbk(166, 326, 2, 0, 4,
                       "\xc7\xeb\xb0\xb4\xd7\xa1"
                       "CTRL\xbc\xfc",
                       0);                                                             // 请按住CTRL键
            addTextGbk(166, 346, 2, 0, 4, "\xd4\xd9\xb5\xe3\xa1\xbcYes\xa1\xbd", 0);   // 再点〖Yes〗
        }
        takeDeleteAnswer(r);
        break;
    }
    case CHARSEL_DELETING: {
        takeCharDeleteResult(runCharDeleteBox());
        break;
    }
    case CHARSEL_DELETE_FAILED:
        resetMessageBox();
        procSubNo = CHARSEL_DELETE_FAILED_MSG;
        break;
    case CHARSEL_DELETE_FAILED_MSG:
        if (runCharSelectMessage())
            procSubNo = CHARSEL_ENTRY;
        break;
    case CHARSEL_GUILD_LEADER:
        if (runGuildLeaderNotice(320, 240))
            procSubNo = CHARSEL_FIGURES;
        break;
    default: break;
    }

    // The range test depends on the numeric order of the CHARSEL_ values. CHARSEL_GUILD_LEADER is
    // tested separately.
    int sub = procSubNo;
    if (procNo == PROC_CHAR_SELECT &&
        ((sub >= CHARSEL_FIGURES && sub <= CHARSEL_DELETE_FAILED_MSG) || sub == CHARSEL_GUILD_LEADER)) {
        bool active = sub == CHARSEL_SLOTS;
        // procNo is tested again for each slot because an action on slot 0 may have left this
        // process and deleted the figures.
        for (int slot = 0; slot < 2 && procNo == PROC_CHAR_SELECT; slot++) {
            int action = drawCharSlot(slot, active ? 0 : 1);
            if (active && action != SLOT_NONE)
                takeSlotAction(slot, action);
        }
        drawLoginButton(backButton, 5, 0, 0, active ? 0 : 1);
        // active was taken before the slots were handled, so procSubNo is checked again; a delete
        // click in this same call must not be followed by leaving the screen.
        if (active && procNo == PROC_CHAR_SELECT && procSubNo == CHARSEL_SLOTS &&
            (getLoginButtonState(backButton) & 0x01)) {
            forgetFigures();
            closeNetwork();
            setProc(PROC_SERVER_SELECT);
            playSe(54, 320);
        }
    }
    // Outside the state test, so the background is also drawn while the list loads or a message is
    // open.
    addDispSprite(0, 0, 3, 245060, 0, nullptr);
}
