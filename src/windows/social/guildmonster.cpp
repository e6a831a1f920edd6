/*
 * Server text is parsed into a name and wrapped lines in one shared state, the controls show that
 * state, and clicks become short replies carrying the window number and object kept at opening.
 * Parsing comes before opening; the update call with -1 then resets the food, the scroll position
 * and the reply flag. Later updates switch controls on and off by guild rights, food and keyboard
 * focus, while drawing takes a dragged scroll position back from the track. Food is held by
 * locking its bag slot, and closing unlocks it, gives up the focus and may send the closing reply.
 */
#include "windows/social/guildmonster.h"

#include <cstdio>
#include <cstring>

#include "core/chardata.h"
#include "core/draw_attr.h"
#include "core/guild.h"
#include "core/keystate.h"
#include "core/mapview.h"
#include "core/serverwin.h"
#include "core/status.h"
#include "core/tokens.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "net/net.h"
#include "net/senders.h"
#include "platform/keys.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/textutil.h"
#include "ui/winctl.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "windows/character/itemslots.h"
#include "windows/character/status.h"

GUILD_MONSTER_WINDOW guildMonsterWindow;

namespace {

GUILD_MONSTER_WINDOW& st() { return guildMonsterWindow; }

// 아이템 윈도우로부터, 드러그＆드롭으로 주고 싶은 먹이를 선택합니다.
const char kHintBackdrop[] = "\xBE\xC6\xC0\xCC\xC5\xDB \xC0\xA9\xB5\xB5\xBF\xEC\xB7\xCE\xBA\xCE\xC5\xCD, "
                             "\xB5\xE5\xB7\xAF\xB1\xD7\xA3\xA6\xB5\xE5\xB7\xD3\xC0\xB8\xB7\xCE \xC1\xD6\xB0\xED "
                             "\xBD\xCD\xC0\xBA \xB8\xD4\xC0\xCC\xB8\xA6 \xBC\xB1\xC5\xC3\xC7\xD5\xB4\xCF\xB4\xD9. ";
// 이 먹이를 주는 권한이 없습니다.
const char kNoFeedRight[] = "\xC0\xCC \xB8\xD4\xC0\xCC\xB8\xA6 \xC1\xD6\xB4\xC2 \xB1\xC7\xC7\xD1\xC0\xCC "
                            "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9. ";
// 이 윈도우에 드롭 한 아이템을, 먹이로서 줍니다.
const char kHintFeed[] =
    "\xC0\xCC \xC0\xA9\xB5\xB5\xBF\xEC\xBF\xA1 \xB5\xE5\xB7\xD3 \xC7\xD1 "
    "\xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB, \xB8\xD4\xC0\xCC\xB7\xCE\xBC\xAD \xC1\xDD\xB4\xCF\xB4\xD9. ";
// 길드몬스터의 이름을 변경합니다.
const char kHintRename[] = "\xB1\xE6\xB5\xE5\xB8\xF3\xBD\xBA\xC5\xCD\xC0\xC7 \xC0\xCC\xB8\xA7\xC0\xBB "
                           "\xBA\xAF\xB0\xE6\xC7\xD5\xB4\xCF\xB4\xD9. ";

constexpr int WALK_DISTANCE = 1;
constexpr int OPEN_FLAGS = 1;
constexpr int TEXT_FONT = 12;
constexpr uint32_t HALF_WHITE = 0x80FFFFFFu;
// Items of this kind may be fed without the guild's feeding right.
constexpr int FREE_FOOD_KIND = 53;
// The drag kinds the food slot lets over it besides a bag item.
constexpr int DRAG_KIND_PASSED = 8;

constexpr int ITEM_CELL = 48, ITEM_HALF = 24;
constexpr int ITEM_PRIO = 223;

// The window's own message box, in screen places.
constexpr int BOX_FRAME = 245300;
constexpr int BOX_X = 155, BOX_Y = 155, BOX_W = 330, BOX_H = 110;
constexpr int BOX_PRIO = 226, BOX_TILE_W = 74, BOX_TILE_H = 54;
constexpr int BOX_TEXT_X = 185, BOX_TEXT_Y = 185, BOX_TEXT_LAYER = 4, BOX_TEXT_FONT = 0;
constexpr int OK_X = 320, OK_Y = 227;
// The clickable rectangle is 66 wide around OK_X, (287 + 353) / 2 = 320, and is tested apart from
// the sprite, so moving the button means changing both.
constexpr int OK_LEFT = 287, OK_TOP = 218, OK_RIGHT = 353, OK_BOTTOM = 235;

constexpr BUTTON_LOOK kOkLook{243048, 243050, 243049};
// The rename button's third picture stands for a field without the focus.
constexpr BUTTON_LOOK kRenameLook{244215, 244217, 244216};
// The feed button's third picture stands for held or no food.
constexpr BUTTON_LOOK kFeedLook{244332, 244334, 244333};

// Reply texts.
constexpr char kReplyClose[] = "C";
constexpr int REPLY_SIZE = 256;
// The rename text is escaped within this many bytes, twice.
constexpr int REPLY_TEXT_MAX = REPLY_SIZE - 1;

WINDOW_SAVE& save() { return windowSaveTbl[WINDOW_GUILD_MONSTER]; }
WINDOW* monsterWindow() { return save().window; }

bool hasRight(int bit) { return (guildInfo.ownGuildRights & bit) != 0; }
bool isMaster() { return hasRight(GUILD_RIGHT_MASTER); }
bool hasFood() { return st().guildMonsterFoodSlot >= 0; }

// Whether the player may feed the item of a bag slot.
bool mayFeed(int slot)
{
    // The own-slot test stands before the table lookup so that itemTable is indexed only with a
    // slot that passed it.
    return hasRight(GUILD_RIGHT_FEED) || (isOwnItemSlot(slot) && itemTypeNumber(itemTable[slot]) == FREE_FOOD_KIND);
}

// Compares addresses, so an edit field of another window holding the focus does not count as
// renaming here.
bool renaming() { return pFocusEdit == &st().guildMonsterNameField; }

// The keyboard back to the chat line; with no chat line shown, to nothing.
void giveFocusBack()
{
    // The hook may be unset or may leave the focus where it was; asking renaming() again
    // afterwards covers both cases.
    if (uiHooks.setChatInputFocus)
        uiHooks.setChatInputFocus();
    if (renaming())
        setFocusEdit(nullptr);
}

void sendReply(const char* text)
{
    // The player's position is the one at the moment of sending, while the number and object are
    // those stored when the window was opened.
    sendWN(netSocket, playerGridX, playerGridY, st().guildMonsterWindowNo, st().guildMonsterWindowObj, 0, text);
}

// --- the server's text

void freeGuildMonsterLines() { st().guildMonsterLineCount = 0; }

// The length must not exceed GUILD_MONSTER_LINE_BYTES, as a row has just one byte more for the
// terminator. Lines beyond the table's end are dropped silently.
void addLine(const char* text, int length)
{
    int& n = st().guildMonsterLineCount;
    if (n >= GUILD_MONSTER_LINE_MAX)
        return;
    auto& line = st().guildMonsterLines[(size_t)n++];
    std::memcpy(line.data(), text, (size_t)length);
    line[(size_t)length] = 0;
}

// One segment between newlines: pieces of 30 bytes, 29 where the 31st byte
// is the second of a two-byte character.
void splitSegment(const char* text, int length)
{
    // An empty segment still takes a line, so blank lines in the text stay visible: "a\n\nb" gives
    // "a", "" and "b".
    if (length == 0) {
        addLine(text, 0);
        return;
    }
    // A segment of exactly 30 bytes skips the loop and stays one line; 61 single-byte characters
    // give 30, 30 and 1.
    while (length > GUILD_MONSTER_LINE_BYTES) {
        int piece = GUILD_MONSTER_LINE_BYTES;
        // Looks at byte 30, the first one that would go to the next line. If it is a trail byte,
        // its lead byte at 29 moves down with it. Each piece therefore ends on a whole character,
        // which lets the next round count from a character's start.
        if (getCharPosKind(text, GUILD_MONSTER_LINE_BYTES) == CHAR_POS_TRAIL)
            piece--;
        addLine(text, piece);
        text += piece;
        length -= piece;
    }
    if (length > 0)
        addLine(text, length);
}

void splitDescription(const char* text)
{
    freeGuildMonsterLines();
    for (;;) {
        // Text after the last newline is a segment too, even when empty: "ab\n" gives "ab" and an
        // empty line, and an empty description gives one empty line.
        const char* end = std::strchr(text, '\n');
        int length = end ? (int)(end - text) : (int)std::strlen(text);
        splitSegment(text, length);
        if (!end)
            break;
        text = end + 1;
    }
}

// Field 1 is the name, field 2 the description; false (nothing read) when
// no second field follows the name.
bool parseGuildMonsterText(const char* text)
{
    // Tested before anything is written, so a text that fails leaves the earlier name and lines as
    // they were.
    if (!fieldExists(text, '|', 2))
        return false;
    char field[GUILD_MONSTER_FIELD_SIZE + 1];
    // The field is cut out before it is unescaped, so a '|' that appears through unescaping is not
    // taken for a separator. The name is copied away before the same buffer is reused for the
    // description.
    getStringToken(text, '|', 1, GUILD_MONSTER_FIELD_SIZE, field);
    makeStringFromEscaped(field);
    copyTextCut(st().guildMonsterName, field, (int)sizeof st().guildMonsterName);
    getStringToken(text, '|', 2, GUILD_MONSTER_FIELD_SIZE, field);
    // Unescaping comes before the splitting, so a newline it produces starts a new line as well.
    makeStringFromEscaped(field);
    splitDescription(field);
    return true;
}

// --- the window's controls

void fillGuildMonsterLines()
{
    for (int i = 0; i < GUILD_MONSTER_LINES_SHOWN; i++) {
        int k = st().guildMonsterTop + i;
        bool shown = k >= 0 && k < st().guildMonsterLineCount;
        // Rows past the last line are set to empty text, otherwise they would keep what an
        // earlier, longer text left there: with 5 lines, rows 5-8 are blanked.
        setCurText(GMW_LINE + i, shown ? st().guildMonsterLines[(size_t)k].data() : "");
    }
}

// The highest permitted top line: 20 lines give 11, and 9 or fewer give 0, which means no
// scrolling.
int lastTop()
{
    int last = st().guildMonsterLineCount - GUILD_MONSTER_LINES_SHOWN;
    return last > 0 ? last : 0;
}

// To be called after the top line is changed from outside the track, so that thumb and text agree.
// It works on pCurWindow, like the other helpers for current controls.
void placeThumb()
{
    if (CONTROL* t = curControlAt(GMW_TRACK))
        setScrollPos(t, st().guildMonsterLineCount - GUILD_MONSTER_LINES_SHOWN, st().guildMonsterTop);
    fillGuildMonsterLines();
}

// The click area, the plain name and the edit field lie at the same place, so the field is hidden
// whenever the name shows. The click area is active for a master only.
void showNameText()
{
    setCurActive(GMW_NAME_AREA, isMaster());
    setCurActive(GMW_NAME, true);
    setCurActive(GMW_NAME_EDIT, false);
}

// The food's slot released (its lock lowered, never below 0).
void releaseFood()
{
    // The stored number is the only record of which slot was locked, so the unlocking has to come
    // before it is cleared. Calling this without food changes nothing.
    if (hasFood())
        unlockItemSlot(st().guildMonsterFoodSlot);
    st().guildMonsterFoodSlot = -1;
}

// Only marks the window for closing, so the rest of the running call can still use it. The cleanup
// is in closeGuildMonsterWindow.
void closeSelf()
{
    if (pCurWindow)
        pCurWindow->flags |= WF_CLOSE;
    playSe(WSND_CLOSE, WSND_X);
}

void showButton(int index, int flags, const BUTTON_LOOK& look, const char* help)
{
    showCurButton(index, flags, look.normal, look.over, look.held, help);
}

// Reads the mouse directly instead of using the passed flags, because the box is drawn at fixed
// screen places while its control sits at the window's corner. It returns 1 whether or not the
// button was pressed.
int showGuildMonsterMessage(int, int)
{
    drawWindowFrame(BOX_FRAME, BOX_X, BOX_Y, BOX_W, BOX_H, BOX_PRIO, (int)HALF_WHITE, (int)HALF_WHITE, BOX_TILE_W,
                    BOX_TILE_H);
    addText(BOX_TEXT_X, BOX_TEXT_Y, BOX_TEXT_LAYER, BOX_TEXT_FONT, 0, st().guildMonsterMessage, 0, 0);
    bool over = mouse.x >= OK_LEFT && mouse.x < OK_RIGHT && mouse.y >= OK_TOP && mouse.y < OK_BOTTOM;
    bool pressed = over && (mouse.events & MOUSE_LEFT_DOWN);
    addDispSprite(OK_X, OK_Y, BOX_PRIO, pressed ? kOkLook.held : over ? kOkLook.over : kOkLook.normal, 0, nullptr);
    if (pressed) {
        setCurActive(GMW_MESSAGE, false);
        // Lifts the flag that refuseFood set together with showing the box; the two must stay
        // paired or the window would remain fixed.
        if (pCurWindow)
            pCurWindow->flags &= ~(uint32_t)WDF_FIXED;
        playSe(WSND_MOVE, WSND_X);
    }
    return 1;
}

void refuseFood()
{
    copyTextCut(st().guildMonsterMessage, kNoFeedRight, (int)sizeof st().guildMonsterMessage);
    setCurActive(GMW_MESSAGE, true);
    if (pCurWindow)
        pCurWindow->flags |= WDF_FIXED;
    playSe(WSND_REFUSE, WSND_X);
}

// A bag item let go on the slot becomes the food.
void takeFood(int slot)
{
    // Equipment slots and slots that are not the player's own are ignored without a message; only
    // a missing right brings up the box.
    if (slot < EQUIP_SLOT_COUNT || !isOwnItemSlot(slot))
        return;
    if (!mayFeed(slot)) {
        refuseFood();
        return;
    }
    // The old food is unlocked before the new one is locked. Dropping the slot already held thus
    // lowers and raises its lock once, leaving it as before.
    releaseFood();
    st().guildMonsterFoodSlot = slot;
    lockItemSlot(slot);
}

int handleGuildMonsterFoodSlot(int index, int flags)
{
    int taken = 0;
    // For other drag kinds the drag flags are removed, so the slot neither lights up nor accepts
    // the drop, yet the event is reported as taken. DRAG_KIND_PASSED keeps its flags, but dropping
    // it only ends the carry and sets no food.
    if ((flags & (MF_DRAG_OVER | MF_PICKUP_INSIDE)) && getDragSourceKind() != DRAG_ITEM &&
        getDragSourceKind() != DRAG_KIND_PASSED) {
        flags &= ~(MF_DRAG_OVER | MF_PICKUP_INSIDE);
        taken = 1;
    }
    if (flags & MF_PICKUP_INSIDE) {
        // The source index is read while the carry is still going on; finishCarry follows for both
        // kinds let through.
        if (getDragSourceKind() == DRAG_ITEM)
            takeFood(getDragSourceIndex());
        finishCarry();
        taken = 1;
    }
    // Pressing on the food picks it up as an ordinary item drag, and the window gives up its own
    // hold in the same step.
    if ((flags & MF_OVER) && (flags & MF_LEFT_DOWN) && hasFood()) {
        int slot = st().guildMonsterFoodSlot;
        beginItemDrag(slot, 1);
        releaseFood();
        playSe(WSND_MOVE, WSND_X);
        taken = 1;
    }
    const CONTROL* c = curControlAt(index);
    if (!c)
        return taken;
    int x = pCurWindow->x + c->x, y = pCurWindow->y + c->y;
    if (flags & (MF_OVER | MF_DRAG_OVER))
        addDispBox(x, y, x + ITEM_CELL, y + ITEM_CELL, ITEM_PRIO, hoverBlinkColor, 0);
    if (hasFood()) {
        const ITEM_DATA& item = itemTable[st().guildMonsterFoodSlot];
        if (item.used) {
            DRAW_ATTR a = defaultDrawAttr();
            a.drawFlags |= DRAW_BASE_PALETTE;
            addDispSprite(x + ITEM_HALF, y + ITEM_HALF, ITEM_PRIO, item.graphicNo, 0, &a);
        } else {
            // The bag slot has become empty while it lay here, for instance after the item was
            // eaten. Letting go also makes the next update switch the feed button off.
            releaseFood();
        }
    }
    return taken;
}

int handleGuildMonsterFeed(int index, int flags)
{
    showButton(index, flags, kFeedLook, kHintFeed);
    // Has to follow showButton, which would otherwise put its own picture back.
    if (!hasFood())
        setCurGraphic(index, kFeedLook.held);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    char text[REPLY_SIZE];
    // Slot 12 is sent as "I|12". The food is not released here; it stays until it is picked up,
    // replaced or gone from the bag, or the window closes.
    std::snprintf(text, sizeof text, "I|%d", st().guildMonsterFoodSlot);
    sendReply(text);
    playSe(WSND_MOVE, WSND_X);
    return 1;
}

// The field set up at control 4's place with the current name, and the focus.
void beginRename()
{
    CONTROL* edit = curControlAt(GMW_NAME_EDIT);
    if (!edit || !pCurWindow)
        return;
    // The order matters: the field is shown and set up at its place, then given the focus, and
    // only then is the current name typed, because typeString names no target field.
    setCurActive(GMW_NAME_AREA, false);
    setCurActive(GMW_NAME, false);
    setCurActive(GMW_NAME_EDIT, true);
    st().guildMonsterNameDesc.field = &st().guildMonsterNameField;
    placeEditField(&st().guildMonsterNameDesc, pCurWindow->x + edit->x, pCurWindow->y + edit->y, EDIT_LINE_SET_UP);
    setFocusEdit(&st().guildMonsterNameField);
    typeString(st().guildMonsterName);
    if (auto* d = static_cast<CTL_EDIT_DATA*>(edit->data)) {
        d->field = &st().guildMonsterNameField;
        pFocusEditCtl = d;
    }
    playSe(WSND_MOVE, WSND_X);
}

int startGuildMonsterRename(int index, int flags)
{
    // Without the master's right the click is left unclaimed and no highlight is drawn.
    if (!isMaster())
        return 0;
    const CONTROL* c = curControlAt(index);
    if (c && (flags & MF_OVER)) {
        int x = pCurWindow->x + c->x, y = pCurWindow->y + c->y;
        addDispBox(x, y, x + c->w, y + c->h, ITEM_PRIO, hoverBlinkColor, 0);
    }
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    beginRename();
    return 1;
}

void sendRename()
{
    // The name is escaped on its own first, then "N|" and the result are escaped again as a whole.
    // The middle buffer has two bytes more for the prefix: 2 + 255 + the terminator = 258.
    char name[REPLY_SIZE], text[REPLY_SIZE + 2], escaped[REPLY_SIZE];
    makeEscapeString(st().guildMonsterName, name, REPLY_TEXT_MAX);
    std::snprintf(text, sizeof text, "N|%s", name);
    escapeString(text, escaped, REPLY_TEXT_MAX);
    sendReply(escaped);
}

int handleGuildMonsterRename(int index, int flags)
{
    bool shown = isCurActive(GMW_NAME_EDIT);
    showButton(index, flags, kRenameLook, shown ? kHintRename : nullptr);
    if (!renaming())
        setCurGraphic(index, kRenameLook.held);
    // The button only confirms a rename in progress, which is started by clicking the name. Before
    // that a press just gets the refusing sound.
    if (!shown) {
        if (flags & MF_LEFT_DOWN) {
            playSe(WSND_REFUSE, WSND_X);
            return 1;
        }
        return 0;
    }
    // Enter counts only while this window's field has the focus, so confirming a chat line does
    // not send a rename.
    bool enter = renaming() && (keyState[plat::VKEY_RETURN] & KEY_TRIGGER);
    if (!(flags & MF_LEFT_DOWN) && !enter)
        return 0;
    // The field's text becomes the name first, since both the shown text and sendRename read it
    // from there. The new name shows at once, without waiting for the server, and a later refresh
    // replaces it.
    copyTextCut(st().guildMonsterName, st().guildMonsterNameField.text, (int)sizeof st().guildMonsterName);
    giveFocusBack();
    setCurText(GMW_NAME, st().guildMonsterName);
    showNameText();
    sendRename();
    playSe(WSND_MOVE, WSND_X);
    return 1;
}

// One line (step 1) or a page (step 9) up (negative) or down.
void scrollLines(int step)
{
    int top = st().guildMonsterTop;
    int last = lastTop();
    int wanted = top + step;
    if (wanted < 0)
        wanted = 0;
    if (wanted > last)
        wanted = last;
    // Counts as moved if there is any room in that direction, even less than the full step. With
    // 12 lines the last top is 3: a page down from 1 wants 10 and lands on 3, while another from 3
    // is refused.
    bool moved = step < 0 ? top > 0 : top < last;
    playSe(moved ? WSND_MOVE : WSND_REFUSE, WSND_X);
    st().guildMonsterTop = moved ? wanted : top;
    placeThumb();
}

// Ties a button to its pictures, its signed step and the mouse flag that fires it, so one handler
// serves all rows of the table below.
struct SCROLL_BUTTON {
    int control;
    BUTTON_LOOK look;
    int step;
    int mouseFlag;
};
constexpr SCROLL_BUTTON kScrollButtons[] = {
    {GMW_LINE_UP, kScrollUpLook, -1, MF_LEFT_PULSE},
    {GMW_LINE_DOWN, kScrollDownLook, 1, MF_LEFT_PULSE},
    {GMW_PAGE_UP, kPageUpLook, -GUILD_MONSTER_LINES_SHOWN, MF_LEFT_DOWN},
    {GMW_PAGE_DOWN, kPageDownLook, GUILD_MONSTER_LINES_SHOWN, MF_LEFT_DOWN},
};

int handleGuildMonsterScroll(int index, int flags)
{
    for (const SCROLL_BUTTON& b : kScrollButtons) {
        if (b.control != index)
            continue;
        showButton(index, flags, b.look, nullptr);
        if (!(flags & b.mouseFlag))
            return 0;
        scrollLines(b.step);
        return 1;
    }
    return 0;
}

// Also scrolls while something is dragged over the window. It returns 0 in every case, so this
// area, which spans the other controls, does not claim their mouse events.
int scrollGuildMonsterByWheel(int, int flags)
{
    CONTROL* t = curControlAt(GMW_TRACK);
    if ((flags & (MF_OVER | MF_DRAG_OVER)) && t)
        st().guildMonsterTop =
            scrollByWheel(t, st().guildMonsterTop, st().guildMonsterLineCount - GUILD_MONSTER_LINES_SHOWN, mouse.wheel);
    return 0;
}

int handleGuildMonsterBackdrop(int, int flags)
{
    // A hint that is already set is kept, so the general text does not replace a button's own
    // help.
    if ((flags & MF_OVER) && hintText[0] == 0)
        setHintText(kHintBackdrop);
    return 0;
}

constexpr CTL_TEXT_DESC kText{0, TEXT_FONT, ""};

// The control table below stores pointers into this array by control number, so an image control
// added there needs its picture entered here too.
const std::array<CTL_IMAGE_DATA, GMW_COUNT> kImages = [] {
    std::array<CTL_IMAGE_DATA, GMW_COUNT> t{};
    t[GMW_CLOSE] = charImage(CLOSE_BUTTON_GRAPHIC);
    t[GMW_THUMB] = charImage(SCROLL_THUMB_GRAPHIC);
    t[GMW_LINE_UP] = charImage(kScrollUpLook.normal);
    t[GMW_LINE_DOWN] = charImage(kScrollDownLook.normal);
    t[GMW_PAGE_UP] = charImage(kPageUpLook.normal);
    t[GMW_PAGE_DOWN] = charImage(kPageDownLook.normal);
    t[GMW_RENAME] = charImage(kRenameLook.normal);
    t[GMW_FEED] = charImage(kFeedLook.normal);
    t[GMW_BACKDROP] = charImage(244330);
    t[GMW_PICTURE] = charImage(244331, (int)HALF_WHITE);
    return t;
}();

const std::array<CONTROL_DESC, GMW_COUNT> kControls = [] {
    std::array<CONTROL_DESC, GMW_COUNT> t{};
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kImages[(size_t)i], handler};
    };
    auto area = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_AREA, x, y, w, h, CTL_ACTIVE, nullptr, handler};
    };
    area(GMW_MESSAGE, 0, 0, BOX_W, BOX_H, showGuildMonsterMessage);
    // Starts switched off; refuseFood turns it on and the box's own button turns it off.
    t[GMW_MESSAGE].active = 0;
    img(GMW_CLOSE, 211, 8, 11, 11, handleCloseButton);
    area(GMW_NAME_AREA, 57, 30, 150, 12, startGuildMonsterRename);
    t[GMW_NAME] = {CTL_TEXT, 57, 30, 0, 0, CTL_ACTIVE, &kText, nullptr};
    t[GMW_NAME_EDIT] = {CTL_EDIT, 57, 30, 0, 0, 0, nullptr, nullptr};
    for (int i = 0; i < GUILD_MONSTER_LINES_SHOWN; i++)
        t[(size_t)(GMW_LINE + i)] = {CTL_TEXT, 17, 64 + 17 * i, 0, 0, CTL_ACTIVE, &kText, nullptr};
    img(GMW_THUMB, 212, 75, 0, 14, nullptr);
    t[GMW_TRACK] = {CTL_TRACKER, 212, 75, 11, 136, CTL_ACTIVE, nullptr, trackScrollThumb};
    img(GMW_LINE_UP, 212, 65, 11, 11, handleGuildMonsterScroll);
    img(GMW_LINE_DOWN, 212, 210, 11, 11, handleGuildMonsterScroll);
    img(GMW_PAGE_UP, 169, 225, 18, 18, handleGuildMonsterScroll);
    img(GMW_PAGE_DOWN, 189, 225, 18, 18, handleGuildMonsterScroll);
    area(GMW_WHEEL, 0, 0, 231, 305, scrollGuildMonsterByWheel);
    img(GMW_RENAME, 165, 43, 57, 17, handleGuildMonsterRename);
    img(GMW_FEED, 74, 237, 57, 17, handleGuildMonsterFeed);
    area(GMW_FOOD_SLOT, 15, 225, ITEM_CELL, ITEM_CELL, handleGuildMonsterFoodSlot);
    img(GMW_BACKDROP, 0, 0, 267, 305, handleGuildMonsterBackdrop);
    img(GMW_PICTURE, 12, 27, 0, 0, nullptr);
    return t;
}();

// The rename field: one line of 16 bytes at control 4's place.
EDIT_LINE_DESC nameDesc()
{
    EDIT_LINE_DESC e{};
    e.field = &st().guildMonsterNameField;
    e.layer = 3;
    e.font = TEXT_FONT;
    e.lineCount = 1;
    e.bytesPerLine = GUILD_MONSTER_NAME_EDIT_BYTES;
    return e;
}

// Returns 0 when the window is not open. With an open window it returns 1 even if the text could
// not be parsed and nothing changed.
int refreshByType(int, int, int, const char* text)
{
    if (!monsterWindow())
        return 0;
    refreshGuildMonsterWindow(text);
    return 1;
}

}   // namespace

ACTION* openGuildMonsterWindow(int windowNo, int objectId, const char* text)
{
    // A null text is read as an empty one. The number and object are replaced only after a
    // successful parse.
    if (!parseGuildMonsterText(text ? text : ""))
        return nullptr;
    st().guildMonsterWindowNo = windowNo;
    st().guildMonsterWindowObj = objectId;
    // Only the newest request opens.
    dropWindowOpening(WINDOW_GUILD_MONSTER);
    return openWindowAnim(WINDOW_GUILD_MONSTER, OPEN_FLAGS, OPEN_FX_BAR, nullptr);
}

void refreshGuildMonsterWindow(const char* text)
{
    WINDOW* w = monsterWindow();
    if (!w || !parseGuildMonsterText(text ? text : ""))
        return;
    // The control helpers work on pCurWindow, so it is switched to this window and put back
    // afterwards for whoever was using it. The early return lies before the switch.
    WINDOW* was = pCurWindow;
    pCurWindow = w;
    setCurText(GMW_NAME, st().guildMonsterName);
    // A shorter text may leave the old top past the end: top 11 of 20 lines becomes 3 when 12
    // lines arrive.
    if (st().guildMonsterTop > lastTop())
        st().guildMonsterTop = lastTop();
    placeThumb();
    pCurWindow = was;
}

void moveGuildMonsterFoodSlot(int from, int to)
{
    if (!monsterWindow() || !hasFood())
        return;
    int& slot = st().guildMonsterFoodSlot;
    // Handles the swap from both sides: with slots 12 and 20 exchanged, food in 12 becomes 20 and
    // food in 20 becomes 12. Only the number changes; no lock is touched.
    if (slot == from)
        slot = to;
    else if (slot == to)
        slot = from;
}

int updateGuildMonsterWindow(int input)
{
    if (!pCurWindow)
        return 1;
    // The opening call. The food number is simply cleared, as closing has already released the
    // lock.
    if (input == -1) {
        st().guildMonsterFoodSlot = -1;
        st().guildMonsterTop = 0;
        showNameText();
        setCurText(GMW_NAME, st().guildMonsterName);
        fillGuildMonsterLines();
        setCurActive(GMW_MESSAGE, false);
        st().guildMonsterReply = 1;
    }
    // The server's hold has gone to another type or to none, so the reply flag is cleared and
    // closing sends nothing. Walking away leaves the flag set, and "C" still goes out.
    if (serverWindowState.serverWindowType != GUILD_MONSTER_TYPE) {
        st().guildMonsterReply = 0;
        closeSelf();
    } else if (uiHooks.walkedAway && uiHooks.walkedAway(WALK_DISTANCE, WALK_DISTANCE)) {
        closeSelf();
    }
    // Losing the focus in any other way ends the rename: the old name returns and nothing is sent.
    if (!renaming())
        showNameText();
    else
        setCurActive(GMW_NAME_AREA, false);
    setCurActive(GMW_RENAME, isMaster());
    // Decided anew at each update, so the button also goes away when the right is lost while food
    // lies in the slot.
    setCurActive(GMW_FEED, hasFood() && mayFeed(st().guildMonsterFoodSlot));
    return 1;
}

int drawGuildMonsterWindow(int)
{
    WINDOW* w = pCurWindow;
    if (!w)
        return 1;
    int count = st().guildMonsterLineCount;
    setCurActive(GMW_THUMB, count > GUILD_MONSTER_LINES_SHOWN);
    CONTROL* t = curControlAt(GMW_TRACK);
    // The track is read back only when it reports a movement; otherwise a top line set by the
    // buttons or a refresh stands.
    if (t && t->data && (static_cast<CTL_TRACK_DATA*>(t->data)->value & SCROLL_MOVED))
        st().guildMonsterTop = getScrollPos(t, count - GUILD_MONSTER_LINES_SHOWN);
    fillGuildMonsterLines();
    // The field is placed by window coordinates, so it has to follow the window each time it is
    // drawn.
    if (const CONTROL* edit = curControlAt(GMW_NAME_EDIT))
        placeEditField(&st().guildMonsterNameDesc, w->x + edit->x, w->y + edit->y, EDIT_LINE_MOVE);
    drawWindowControls();
    return 1;
}

int closeGuildMonsterWindow()
{
    freeGuildMonsterLines();
    releaseFood();
    // Typing does not go on into a field no longer shown.
    if (renaming())
        giveFocusBack();
    // Sent before the flag is cleared below, so a second call would not send it again.
    if (st().guildMonsterReply == 1)
        sendReply(kReplyClose);
    st().guildMonsterReply = 0;
    // Another type opened since keeps its hold.
    if (serverWindowState.serverWindowType == GUILD_MONSTER_TYPE)
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    return 1;
}

void installGuildMonsterWindow()
{
    guildMonsterWindow = {};
    // Must come after the reset above, which would wipe the description and its pointer to the
    // field.
    guildMonsterWindow.guildMonsterNameDesc = nameDesc();
    installWindowDesc(WINDOW_GUILD_MONSTER, kControls.data(), GMW_COUNT, updateGuildMonsterWindow,
                      drawGuildMonsterWindow, closeGuildMonsterWindow);
    setServerWindowOpener(GUILD_MONSTER_TYPE,
                          [](int, int no, int obj, const char* text) { openGuildMonsterWindow(no, obj, text); });
    setServerWindowRefresher(GUILD_MONSTER_TYPE, refreshByType);
}
