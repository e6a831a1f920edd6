/*
 * Offers a scrollable list of titles for one guild member and sends the chosen one under the
 * member's key. The member and the present choice are stored before the window opens, and the
 * update call with -1 then puts the list at its top. List positions start at 0 while the titles
 * shown start at 1, so the code adds one wherever a position becomes a title number. Arrows, wheel
 * and track share one scroll position, which drawing reads back from the track, so code that moves
 * the position must move the track as well.
 */
#include "windows/social/guildtitle.h"

#include <array>
#include <cstdint>

#include "core/addresssort.h"
#include "core/guild.h"
#include "core/mail.h"
#include "core/tokens.h"
#include "graphics/font.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "windows/character/status.h"
#include "windows/social/addressbook.h"

GUILD_TITLE_WINDOW guildTitleWindow;

namespace {

constexpr uint8_t TEXT_FONT = 12;
constexpr int TEXT_LAYER = 3;
constexpr int ROW_STEP = 16;
constexpr int FRAME_GRAPHIC = 245310;
constexpr int FRAME_PRIO = 223;
constexpr uint32_t FRAME_COLOR = 0x80FFFFFF;
constexpr int FRAME_TILE_W = 74, FRAME_TILE_H = 54;
constexpr int ROW_GRAPHIC = 243100, ROW_GRAPHIC_CHOSEN = 243102;
constexpr int BAR_FRAME_GRAPHIC = 244387;

constexpr BUTTON_LOOK kCancel{243042, 243044, 243043};
constexpr BUTTON_LOOK kSet{243054, 243056, 243056};

const char kHintRow[] =
    "\xC0\xCC \xC5\xB8\xC0\xCC\xC6\xB2\xC0\xBB \xBC\xB1\xC5\xC3\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 이 타이틀을 선택합니다.
const char kHintSet[] = "\xBC\xB1\xC5\xC3\xC7\xD1 \xC5\xB8\xC0\xCC\xC6\xB2\xC0\xBB "
                        "\xBC\xB3\xC1\xA4\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 선택한 타이틀을 설정합니다.
const char kHintCancel[] = "\xB9\xD8\xB1\xD5\xD5\xE2\xB8\xF6\xB4\xB0\xBF\xDA\xA1\xA3";   // 关闭这个窗口。 (GBK)

// Indexed by control number, and the control table below points into it; controls without a
// picture keep an empty entry.
const std::array<CTL_IMAGE_DATA, GTW_COUNT> kImages = [] {
    std::array<CTL_IMAGE_DATA, GTW_COUNT> t{};
    t[GTW_CANCEL] = charImage(kCancel.normal);
    t[GTW_SET] = charImage(kSet.normal);
    t[GTW_THUMB] = charImage(SCROLL_THUMB_GRAPHIC);
    t[GTW_UP] = charImage(kScrollUpLook.normal);
    t[GTW_DOWN] = charImage(kScrollDownLook.normal);
    t[GTW_BAR_FRAME] = charImage(BAR_FRAME_GRAPHIC);
    for (int i = 0; i < GUILD_TITLE_ROWS; i++)
        t[(size_t)(GTW_ROW + i)] = charImage(ROW_GRAPHIC);
    return t;
}();

constexpr CTL_TEXT_DESC kText{0, TEXT_FONT, ""};

// Declared ahead because the control table needs the handlers, while they use helpers defined
// after it.
int onCancel(int index, int flags);
int onSet(int index, int flags);
int onScrollArrow(int index, int flags);
int onWheel(int index, int flags);
int onRow(int index, int flags);

const std::array<CONTROL_DESC, GTW_COUNT> kControls = [] {
    std::array<CONTROL_DESC, GTW_COUNT> t{};
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kImages[(size_t)i], handler};
    };
    auto text = [&](int i, int x, int y) { t[(size_t)i] = {CTL_TEXT, x, y, 0, 0, CTL_ACTIVE, &kText, nullptr}; };
    for (int i = 0; i < GUILD_TITLE_ROWS; i++)
        text(GTW_NAME + i, 7, 21 + ROW_STEP * i);
    text(GTW_MEMBER, 8, 181);
    img(GTW_CANCEL, 150, 181, 49, 17, onCancel);
    img(GTW_SET, 206, 181, 32, 17, onSet);
    img(GTW_THUMB, 224, 0, 0, 14, nullptr);
    t[GTW_TRACK] = {CTL_TRACKER, 225, 33, 11, 135, CTL_ACTIVE, nullptr, trackScrollThumb};
    img(GTW_UP, 224, 22, 11, 11, onScrollArrow);
    img(GTW_DOWN, 224, 168, 11, 11, onScrollArrow);
    t[GTW_WHEEL] = {CTL_AREA, 0, 0, 243, 206, CTL_ACTIVE, nullptr, onWheel};
    img(GTW_BAR_FRAME, 221, 18, 0, 0, nullptr);
    for (int i = 0; i < GUILD_TITLE_ROWS; i++)
        img(GTW_ROW + i, 5, 19 + ROW_STEP * i, 216, 16, onRow);
    return t;
}();

GUILD_TITLE_WINDOW& st() { return guildTitleWindow; }

CONTROL* track() { return curControlAt(GTW_TRACK); }

// Only flags the window; nothing has to be released, so no close function is installed.
void closeTitleWindow()
{
    if (pCurWindow)
        pCurWindow->flags |= WF_CLOSE;
    playSe(WSND_CLOSE, WSND_X);
}

// Texts 0-9 the names of titles first + 1 to first + 10, text 10 the
// member's name.
void fillGuildTitleWindow()
{
    const GUILD_TITLE_WINDOW& s = st();
    char name[sizeof guildTitles[0].name];
    for (int i = 0; i < GUILD_TITLE_ROWS; i++) {
        // Title 0 is left out: with the list at its top, row 0 shows title 1. A number outside the
        // table gives an empty row.
        int t = s.titleListFirst + i + 1;
        copyTextCut(name, t > 0 && t < GUILD_TITLE_COUNT ? guildTitles[t].name : "", sizeof name);
        setCurText(GTW_NAME + i, name);
    }
    int m = s.titleMemberIndex;
    char member[sizeof guildMembers[0].memberName];
    // The stored index can be out of range, in which case the name is left blank instead of
    // reading past the table.
    copyTextCut(member, m >= 0 && m < GUILD_MEMBER_COUNT ? guildMembers[m].memberName : "", sizeof member);
    setCurText(GTW_MEMBER, member);
}

int onRow(int index, int flags)
{
    // The choice is a position in the whole list, not on the screen, so the mark moves along with
    // its title while scrolling. With the list at 5, the third row is position 7, which is title
    // 8.
    int row = st().titleListFirst + index - GTW_ROW;
    setCurGraphic(index, st().chosenTitleRow == row ? ROW_GRAPHIC_CHOSEN : ROW_GRAPHIC);
    if (!(flags & MF_OVER))
        return 0;
    setHintText(kHintRow);
    if (flags & MF_LEFT_DOWN)
        st().chosenTitleRow = row;
    return 1;
}

int onSet(int index, int flags)
{
    showCurButton(index, flags, kSet.normal, kSet.over, kSet.held, kHintSet);
    if (!(flags & MF_OVER))
        return 0;
    if (flags & MF_LEFT_DOWN) {
        // Position 7 goes out as title 8. The member is named by key, so the message does not
        // depend on a place in the member table. No local title is changed here.
        sendBGT(netSocket, st().titleMemberKey, st().chosenTitleRow + 1);
        closeTitleWindow();
    }
    return 1;
}

int onCancel(int index, int flags)
{
    // This hint's bytes are GBK, unlike the Korean ones of the other controls, so it needs the GBK
    // variant of the call.
    showCurButtonGbk(index, flags, kCancel.normal, kCancel.over, kCancel.held, kHintCancel);
    if (!(flags & MF_OVER))
        return 0;
    if (flags & MF_LEFT_DOWN)
        closeTitleWindow();
    return 1;
}

int onScrollArrow(int index, int flags)
{
    bool up = index == GTW_UP;
    const BUTTON_LOOK& look = up ? kScrollUpLook : kScrollDownLook;
    setCurGraphic(index, (flags & MF_OVER) ? look.over : look.normal);
    if (!(flags & MF_LEFT_PULSE))
        return (flags & MF_OVER) ? 1 : 0;
    playSe(WSND_MOVE, WSND_X);
    int& first = st().titleListFirst;
    first += up ? -1 : 1;
    if (first < 0)
        first = 0;
    if (first > GUILD_TITLE_LAST_FIRST)
        first = GUILD_TITLE_LAST_FIRST;
    // Without this the next drawing would read the old position from the track and undo the step.
    if (CONTROL* t = track())
        setScrollPos(t, GUILD_TITLE_LAST_FIRST, first);
    return 1;
}

int onWheel(int, int flags)
{
    // The helper gets the track as well as a pointer to the position; returning 0 leaves the mouse
    // event to the controls under this area.
    wheelScroll(GTW_TRACK, flags, GUILD_TITLE_LAST_FIRST, &st().titleListFirst);
    return 0;
}

}   // namespace

void openTitleWindowForCard(int k)
{
    if (k < 0 || k >= ADDRESS_CARDS_SHOWN)
        return;
    int pos = addressBookWindow.detailFirst + k;
    // Turns a card on the page into a place in the sorted view, and that into a member index. A
    // place outside the view becomes -1 and is refused below, before any state is touched.
    int m = pos >= 0 && pos < ADDRESS_VIEW_SIZE ? addressViewOrder[pos] : -1;
    if (m < 0 || m >= GUILD_MEMBER_COUNT || guildMembers[m].used != 1)
        return;
    GUILD_TITLE_WINDOW& s = st();
    s.titleMemberKey = guildMembers[m].memberKey;
    s.titleMemberIndex = getGuildMemberIndex(s.titleMemberKey);
    // The member's present number is marked at first. With memberNo 0 this is -1: no row is
    // marked, and confirming without a pick sends 0.
    s.chosenTitleRow = guildMembers[m].memberNo - 1;
    openWindow(WINDOW_GUILD_TITLE_CHOICE);
}

int updateGuildTitleWindow(int input)
{
    // Only the scrolling is reset; the choice was stored before opening and must survive. It may
    // lie out of view at first, such as position 19.
    if (input == -1) {
        st().titleListFirst = 0;
        if (CONTROL* t = track())
            setScrollPos(t, GUILD_TITLE_LAST_FIRST, 0);
    }
    return 1;
}

int drawGuildTitleWindow(int)
{
    WINDOW* w = pCurWindow;
    fillGuildTitleWindow();
    drawWindowControls();
    // Read after the rows were filled, so a movement of the track shows in the names at the next
    // drawing.
    if (CONTROL* t = track())
        st().titleListFirst = getScrollPos(t, GUILD_TITLE_LAST_FIRST);
    if (w)
        drawWindowFrame(FRAME_GRAPHIC, w->x, w->y, w->w, w->h, FRAME_PRIO, -1, (int)FRAME_COLOR, FRAME_TILE_W,
                        FRAME_TILE_H);
    clearTextLayer(TEXT_LAYER);
    return 1;
}

void installGuildTitleWindow()
{
    guildTitleWindow = {};
    installWindowDesc(WINDOW_GUILD_TITLE_CHOICE, kControls.data(), GTW_COUNT, updateGuildTitleWindow,
                      drawGuildTitleWindow, nullptr);
}
