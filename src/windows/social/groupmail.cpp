/*
 * Keeps and shows the recipients a group mail can go to. buildGroupMailList fills groupMailList
 * from the address book, the guild members or the guild titles, and groupMailChosen holds a flag
 * for each list position. The mouse handlers change the group, the top row or those flags. Each
 * draw then reads a dragged thumb, refills the seven rows through groupMailRecipient and draws the
 * controls. The list must be built before its rows mean anything, which updateGroupMailWindow does
 * on input -1. This window and the mail window are tied, so that in group mode closing one closes
 * the other.
 */
#include "windows/social/groupmail.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/addresssort.h"
#include "core/guild.h"
#include "core/records.h"
#include "core/tokens.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/character/status.h"
#include "windows/social/mailwrite.h"

GROUP_MAIL_WINDOW groupMailWindow;

namespace {

constexpr uint8_t TEXT_FONT = 12;
constexpr int ROW_STEP = 29;
// Slots of the address book that are sorted and listed. Slot numbers and sorted positions both
// index arrays of GROUP_MAIL_LIST_SIZE, so this may not grow past 200.
constexpr int CARD_SLOTS = 60;

constexpr BUTTON_LOOK kUpLook{243090, 243092, 243091};
constexpr BUTTON_LOOK kDownLook{243093, 243095, 243094};
constexpr BUTTON_LOOK kLeftLook{243030, 243032, 243031};
constexpr BUTTON_LOOK kRightLook{243033, 243035, 243034};
constexpr BUTTON_LOOK kAllLook{244254, 244256, 244255};
constexpr int GFX_CHOSEN = 244257, GFX_NOT_CHOSEN = 244258;
constexpr int GFX_RULE = 244248, GFX_ROW_FRAME = 244247;
constexpr int GFX_BACKDROP = 244245, GFX_PANEL = 244246;
constexpr int PANEL_COLOR = (int)0x80FFFFFF;

const char kHintGroup[] =
    "\xB1\xD7\xB7\xEC \xB8\xDE\xC0\xCF\xC0\xBB \xB9\xD9\xB2\xDF\xB4\xCF\xB4\xD9.";   // 그룹 메일을 바꿉니다.
const char kHintAll[] = "\xC0\xCC \xB1\xD7\xB7\xEC\xBF\xA1 \xB8\xDE\xC0\xCF\xC0\xBB "
                        "\xBA\xB8\xB3\xC0\xB4\xCF\xB4\xD9.";   // 이 그룹에 메일을 보냅니다.
const char kHintChosen[] = "\xC0\xCC \xBB\xF3\xB4\xEB\xBF\xA1\xB0\xD4 \xB8\xDE\xC0\xCF\xC0\xBB "
                           "\xBA\xB8\xB3\xC0\xB4\xCF\xB4\xD9.";   // 이 상대에게 메일을 보냅니다.
const char kHintNotChosen[] =
    "\xC0\xCC \xBB\xF3\xB4\xEB\xBF\xA1\xB0\xD4 \xB8\xDE\xC0\xCF\xC0\xBB "
    "\xBA\xB8\xB3\xBB\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9.";   // 이 상대에게 메일을 보내지 않습니다.

struct GROUP_TEXTS {
    const char* title;
    const char* subtitle;
};
// Indexed by group number, so the entries must keep the order of GroupMailGroup.
constexpr std::array<GROUP_TEXTS, GROUP_MAIL_GROUPS> kGroupTexts{{
    {"\xB8\xED\xC7\xD4 \xB8\xE2\xB9\xF6", "Address OnLine Member"},      // 명함 멤버
    {"\xB1\xE6\xB5\xE5 \xB8\xE2\xB9\xF6", "Guild OnLine Member"},        // 길드 멤버
    {"\xB1\xE6\xB5\xE5 \xC5\xB8\xC0\xCC\xC6\xB2", "Guild All Member"},   // 길드 타이틀
}};

constexpr CTL_IMAGE_DATA image(int graphicNo, int attrWord = -1) { return charImage(graphicNo, attrWord); }

constexpr std::array<CTL_TEXT_DESC, GPM_COUNT> kTexts = [] {
    std::array<CTL_TEXT_DESC, GPM_COUNT> t{};
    for (auto& d : t)
        d = {0, TEXT_FONT, ""};
    return t;
}();

int handleGroupMailArrows(int index, int flags);
int handleGroupMailPageButtons(int index, int flags);
int handleGroupMailGroupButtons(int index, int flags);
int handleGroupMailSelectAll(int index, int flags);
int handleGroupMailRowCheck(int index, int flags);
int scrollGroupMailByWheel(int index, int flags);

const std::array<CTL_IMAGE_DATA, GPM_COUNT> kImages = [] {
    std::array<CTL_IMAGE_DATA, GPM_COUNT> t{};
    t[GPM_CLOSE] = image(CLOSE_BUTTON_GRAPHIC);
    t[GPM_UP] = image(kUpLook.normal);
    t[GPM_DOWN] = image(kDownLook.normal);
    t[GPM_THUMB] = image(SCROLL_THUMB_GRAPHIC);
    t[GPM_PAGE_UP] = image(kLeftLook.normal);
    t[GPM_PAGE_DOWN] = image(kRightLook.normal);
    t[GPM_GROUP_PREV] = image(kLeftLook.normal);
    t[GPM_GROUP_NEXT] = image(kRightLook.normal);
    t[GPM_CHOOSE_ALL] = image(kAllLook.normal);
    for (int r = 0; r < GROUP_MAIL_ROWS; r++) {
        t[(size_t)(GPM_ROW_CHECK + r)] = image(GFX_NOT_CHOSEN);
        t[(size_t)(GPM_ROW_FRAME + r)] = image(GFX_ROW_FRAME);
    }
    t[GPM_RULE] = image(GFX_RULE);
    t[GPM_BACKDROP] = image(GFX_BACKDROP);
    t[GPM_PANEL] = image(GFX_PANEL, PANEL_COLOR);
    return t;
}();

const std::array<CONTROL_DESC, GPM_COUNT> kControls = [] {
    std::array<CONTROL_DESC, GPM_COUNT> t{};
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kImages[(size_t)i], handler};
    };
    auto text = [&](int i, int x, int y) {
        t[(size_t)i] = {CTL_TEXT, x, y, 0, 0, CTL_ACTIVE, &kTexts[(size_t)i], nullptr};
    };
    img(GPM_CLOSE, 239, 9, 11, 11, handleCloseButton);
    img(GPM_UP, 239, 88, 11, 11, handleGroupMailArrows);
    img(GPM_DOWN, 239, 275, 11, 11, handleGroupMailArrows);
    img(GPM_THUMB, 239, 99, 10, 14, nullptr);
    t[GPM_TRACK] = {CTL_TRACKER, 239, 99, 10, 177, CTL_ACTIVE, nullptr, trackScrollThumb};
    t[GPM_WHEEL] = {CTL_AREA, 0, 0, 280, 317, CTL_ACTIVE, nullptr, scrollGroupMailByWheel};
    img(GPM_PAGE_UP, 20, 288, 18, 18, handleGroupMailPageButtons);
    img(GPM_PAGE_DOWN, 60, 288, 18, 18, handleGroupMailPageButtons);
    img(GPM_GROUP_PREV, 111, 30, 18, 18, handleGroupMailGroupButtons);
    img(GPM_GROUP_NEXT, 218, 30, 18, 18, handleGroupMailGroupButtons);
    text(GPM_TITLE, 131, 33);
    text(GPM_SUBTITLE, 23, 57);
    img(GPM_CHOOSE_ALL, 214, 55, 19, 19, handleGroupMailSelectAll);
    for (int r = 0; r < GROUP_MAIL_ROWS; r++) {
        text(GPM_ROW_NAME + r, 23, 93 + ROW_STEP * r);
        img(GPM_ROW_CHECK + r, 214, 91 + ROW_STEP * r, 19, 19, handleGroupMailRowCheck);
        img(GPM_ROW_FRAME + r, 16, 86 + ROW_STEP * r, 0, 0, nullptr);
    }
    img(GPM_RULE, 16, 50, 0, 0, nullptr);
    img(GPM_BACKDROP, 0, 0, 0, 0, nullptr);
    img(GPM_PANEL, 10, 25, 0, 0, nullptr);
    return t;
}();

GROUP_MAIL_WINDOW& st() { return groupMailWindow; }
bool leftDown(int flags) { return (flags & MF_LEFT_DOWN) != 0; }
void sound(int n) { playSe(n, WSND_X); }
CONTROL* track() { return curControlAt(GPM_TRACK); }
// Highest top row: 20 recipients give 13, while 5 give -2, raised to 0 so that a short list cannot
// scroll.
int lastTop() { return std::max(st().groupMailCount - GROUP_MAIL_ROWS, 0); }

// Orders slot numbers and leaves the records where they are. Each entry first gets its own index,
// then the first n are sorted by compareAddressBookRows; the stable sort keeps rows that compare
// equal in slot order. kind is the group number, here cards or members.
void sortRecipientOrder(int kind)
{
    GROUP_MAIL_WINDOW& s = st();
    s.recipientOrderKind = kind;
    for (int i = 0; i < GROUP_MAIL_LIST_SIZE; i++)
        s.recipientOrder[(size_t)i] = i;
    int n = kind == GROUP_MAIL_CARDS ? CARD_SLOTS : GUILD_MEMBER_COUNT;
    std::stable_sort(s.recipientOrder.begin(), s.recipientOrder.begin() + n,
                     [kind](int a, int b) { return compareAddressBookRows(kind, a, b) < 0; });
}

// Brings the top row into range and moves the thumb to match. It uses the current count, so it has
// to run after a list is built and after a handler has stepped the top row.
void clampGroupMailTop()
{
    int& top = st().groupMailTop;
    top = std::clamp(top, 0, lastTop());
    if (CONTROL* t = track())
        setScrollPos(t, lastTop(), top);
}

// The thumb decides the top row only during a drag. At other times the thumb follows groupMailTop,
// so it is not read back.
void readGroupMailThumb()
{
    CONTROL* t = track();
    if (t && t->data && (static_cast<CTL_TRACK_DATA*>(t->data)->value & SCROLL_DRAGGING))
        st().groupMailTop = getScrollPos(t, lastTop());
}

// The recipient's name in its field.
void recipientName(int r, char* out, int size)
{
    const char* name = "";
    int field = 1;
    switch (st().groupMailGroup) {
    case GROUP_MAIL_CARDS:
        name = addressBook[r].name;
        field = (int)sizeof addressBook[r].name;
        break;
    case GROUP_MAIL_MEMBERS:
        name = guildMembers[r].memberName;
        field = (int)sizeof guildMembers[r].memberName;
        break;
    default:
        name = guildTitles[r].name;
        field = (int)sizeof guildTitles[r].name;
        break;
    }
    copyTextCut(out, name, std::min(field, size));
}

void fillGroupMailRows()
{
    const GROUP_MAIL_WINDOW& s = st();
    // An unknown group borrows the headings of group 0; its rows stay off because
    // groupMailRecipient answers -1 for it.
    int g = s.groupMailGroup >= 0 && s.groupMailGroup < GROUP_MAIL_GROUPS ? s.groupMailGroup : 0;
    setCurText(GPM_TITLE, kGroupTexts[(size_t)g].title);
    setCurText(GPM_SUBTITLE, kGroupTexts[(size_t)g].subtitle);
    for (int r = 0; r < GROUP_MAIL_ROWS; r++) {
        int who = groupMailRecipient(s.groupMailTop + r);
        bool on = who >= 0;
        setCurActive(GPM_ROW_NAME + r, on);
        setCurActive(GPM_ROW_CHECK + r, on);
        setCurActive(GPM_ROW_FRAME + r, on);
        if (on) {
            char name[CTL_TEXT_SIZE];
            recipientName(who, name, (int)sizeof name);
            setCurText(GPM_ROW_NAME + r, name);
        }
    }
}

// Decides whom choose all takes. Titles have no online state, so each one counts as online.
bool isOnline(int group, int r)
{
    switch (group) {
    case GROUP_MAIL_CARDS: return addressBook[r].online != 0;
    case GROUP_MAIL_MEMBERS: return guildMembers[r].memberValueC != 0;
    default: return true;
    }
}

// Moves one row per pulse. The new top is tested before it is stored, so at row 0 the up arrow
// plays the refusing sound and nothing moves. showCurButton gets the hover look in place of the
// held one, which is set separately on a pulse.
int handleGroupMailArrows(int index, int flags)
{
    const BUTTON_LOOK& look = index == GPM_UP ? kUpLook : kDownLook;
    showCurButton(index, flags, look.normal, look.over, look.over, nullptr);
    if (!(flags & MF_LEFT_PULSE))
        return 0;
    setCurGraphic(index, look.held);
    int& top = st().groupMailTop;
    int next = top + (index == GPM_UP ? -1 : 1);
    if (next < 0 || next > lastTop()) {
        sound(WSND_REFUSE);
    } else {
        top = next;
        sound(WSND_MOVE);
    }
    clampGroupMailTop();
    return 1;
}

int handleGroupMailPageButtons(int index, int flags)
{
    const BUTTON_LOOK& look = index == GPM_PAGE_UP ? kLeftLook : kRightLook;
    int shown = leftDown(flags) ? flags | MF_LEFT_HELD : flags;
    showCurButton(index, shown, look.normal, look.over, look.held, nullptr);
    if (!leftDown(flags))
        return 0;
    // Steps a full page and lets the clamp correct it: with 20 recipients, going down from 10
    // gives 17 and then 13, so the last page stays full.
    st().groupMailTop += index == GPM_PAGE_UP ? -GROUP_MAIL_ROWS : GROUP_MAIL_ROWS;
    clampGroupMailTop();
    sound(WSND_MOVE);
    return 1;
}

int handleGroupMailGroupButtons(int index, int flags)
{
    const BUTTON_LOOK& look = index == GPM_GROUP_PREV ? kLeftLook : kRightLook;
    showCurButton(index, flags, look.normal, look.over, look.held, kHintGroup);
    if (!leftDown(flags))
        return 0;
    int g = st().groupMailGroup + (index == GPM_GROUP_PREV ? -1 : 1);
    // Adding the count first keeps the remainder from going negative: back from 0 is (-1 + 3) % 3
    // = 2, and on from 2 is 6 % 3 = 0.
    g = (g + GROUP_MAIL_GROUPS) % GROUP_MAIL_GROUPS;
    buildGroupMailList(g);
    st().groupMailTop = 0;
    clampGroupMailTop();
    sound(WSND_MOVE);
    return 1;
}

int handleGroupMailSelectAll(int index, int flags)
{
    // Once pressed, the button looks held in every mouse state until a list is built again;
    // unchecking a row does not release it.
    if (st().chooseAllPressed)
        showCurButton(index, flags, kAllLook.held, kAllLook.held, kAllLook.held, kHintAll);
    else
        showCurButton(index, flags, kAllLook.normal, kAllLook.over, kAllLook.over, kHintAll);
    if (!leftDown(flags))
        return 0;
    GROUP_MAIL_WINDOW& s = st();
    // Only adds choices. Recipients who are offline keep their flag, so one chosen by hand stays
    // chosen.
    for (int i = 0; i < s.groupMailCount && i < GROUP_MAIL_LIST_SIZE; i++) {
        int r = groupMailRecipient(i);
        if (r >= 0 && isOnline(s.groupMailGroup, r))
            s.groupMailChosen[(size_t)i] = 1;
    }
    st().chooseAllPressed = 1;
    setCurGraphic(index, kAllLook.held);
    sound(WSND_MOVE);
    return 1;
}

int handleGroupMailRowCheck(int index, int flags)
{
    // With top 7 the box of row 2 is position 9. The recipient test keeps pos inside
    // groupMailChosen, so it must come before the reference below is taken.
    int pos = st().groupMailTop + index - GPM_ROW_CHECK;
    if (groupMailRecipient(pos) < 0)
        return 0;
    int& chosen = st().groupMailChosen[(size_t)pos];
    int look = chosen ? GFX_CHOSEN : GFX_NOT_CHOSEN;
    showCurButton(index, flags, look, look, look, chosen ? kHintChosen : kHintNotChosen);
    if (!leftDown(flags))
        return 0;
    chosen = chosen ? 0 : 1;
    sound(chosen ? WSND_MOVE : WSND_REFUSE);
    setCurGraphic(index, chosen ? GFX_CHOSEN : GFX_NOT_CHOSEN);
    return 1;
}

int scrollGroupMailByWheel(int, int flags)
{
    if ((flags & (MF_OVER | MF_DRAG_OVER)) && track())
        st().groupMailTop = scrollByWheel(track(), st().groupMailTop, lastTop(), mouse.wheel);
    return 0;
}

}   // namespace

// Fills the list with 0, itself a valid recipient number, not with -1. The count of 0 is what
// makes groupMailRecipient reject every position.
void clearGroupMailList()
{
    GROUP_MAIL_WINDOW& s = st();
    s.groupMailCount = 0;
    s.groupMailGroup = GROUP_MAIL_CARDS;
    s.groupMailList = {};
    s.groupMailChosen = {};
}

// Leaves groupMailTop alone, so a caller resets it and clamps it afterwards. An unknown group ends
// as an empty list.
void buildGroupMailList(int group)
{
    GROUP_MAIL_WINDOW& s = st();
    s.groupMailCount = 0;
    s.groupMailGroup = group;
    s.groupMailList.fill(-1);
    s.groupMailChosen = {};
    st().chooseAllPressed = 0;
    switch (group) {
    case GROUP_MAIL_CARDS:
    case GROUP_MAIL_MEMBERS: {
        sortRecipientOrder(group);
        int n = group == GROUP_MAIL_CARDS ? CARD_SLOTS : GUILD_MEMBER_COUNT;
        for (int k = 0; k < n; k++) {
            int i = s.recipientOrder[(size_t)k];
            bool used = group == GROUP_MAIL_CARDS ? addressBook[i].used != 0 : guildMembers[i].used != 0;
            if (used) {
                // The number goes to sorted position k, while groupMailRecipient looks only below
                // the count. The comparison therefore has to put used rows ahead of empty ones.
                s.groupMailList[(size_t)k] = i;
                s.groupMailCount++;
            }
        }
        break;
    }
    case GROUP_MAIL_TITLES:
        // Titles stay in number order without gaps: if 0, 2 and 5 have permission bits, the list
        // is 0, 2, 5 and the count 3.
        for (int t = 0; t < GUILD_TITLE_COUNT; t++)
            if (guildTitles[t].permissionBits != 0)
                s.groupMailList[(size_t)s.groupMailCount++] = t;
        break;
    default: break;
    }
}

// Tests the record as well as the position, so an entry emptied after the list was built answers
// -1 and its row goes off.
int groupMailRecipient(int pos)
{
    const GROUP_MAIL_WINDOW& s = st();
    if (pos < 0 || pos >= s.groupMailCount || pos >= GROUP_MAIL_LIST_SIZE)
        return -1;
    int r = s.groupMailList[(size_t)pos];
    switch (s.groupMailGroup) {
    case GROUP_MAIL_CARDS: return r >= 0 && r < CARD_SLOTS && addressBook[r].used ? r : -1;
    case GROUP_MAIL_MEMBERS: return r >= 0 && r < GUILD_MEMBER_COUNT && guildMembers[r].used ? r : -1;
    case GROUP_MAIL_TITLES: return r >= 0 && r < GUILD_TITLE_COUNT && guildTitles[r].permissionBits ? r : -1;
    default: return -1;
    }
}

int updateGroupMailWindow(int input)
{
    if (!pCurWindow)
        return 1;
    if (input == -1) {
        st().groupMailTop = 0;
        clearGroupMailList();
        buildGroupMailList(GROUP_MAIL_CARDS);
        setCurActive(GPM_CHOOSE_ALL, true);
        clampGroupMailTop();
    }
    // The list only serves the mail window, so it closes itself on the first update that finds
    // that window gone.
    if (!findOpenWindow(WINDOW_MAIL_WRITE))
        pCurWindow->flags |= WF_CLOSE;
    return 1;
}

int drawGroupMailWindow(int)
{
    if (!pCurWindow)
        return 1;
    // The thumb is read first so that the rows are filled for the dragged position before they are
    // drawn.
    readGroupMailThumb();
    fillGroupMailRows();
    drawWindowControls();
    return 1;
}

int closeGroupMailWindow()
{
    WINDOW* w = findOpenWindow(WINDOW_MAIL_WRITE);
    // Outside group mode the mail window is left open.
    if (w && mailTarget.groupFlag == 1)
        w->flags |= WF_CLOSE;
    return 1;
}

void installGroupMailWindow()
{
    groupMailWindow = {};
    installWindowDesc(WINDOW_GROUP_MAIL, kControls.data(), GPM_COUNT, updateGroupMailWindow, drawGroupMailWindow,
                      closeGroupMailWindow);
}
