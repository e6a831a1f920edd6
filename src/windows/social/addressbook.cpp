/*
 * Shows the player's cards, guild roster and mini-mail senders in one window, as large cards or as
 * compact rows, with mail, delete, expel and profile actions. Each draw takes over a dragged
 * thumb, sorts the view order of the current tab, copies the visible records into a common
 * CARD_VIEW and writes them into the controls before these are drawn. Button handlers go the
 * opposite way: control index to view position, position to record index, then a request, a window
 * or a changed scroll position. Tab, view mode, scroll positions and the pending deletion live in
 * addressBookWindow, so layout and thumb must follow a change of tab or mode.
 */
#include "windows/social/addressbook.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/addresssort.h"
#include "core/draw_attr.h"
#include "core/guild.h"
#include "core/log.h"
#include "core/mail.h"
#include "core/records.h"
#include "core/savedata.h"
#include "core/socialdata.h"
#include "core/tokens.h"
#include "graphics/displist.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/hooks.h"
#include "ui/layout.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "windows/social/guildtitle.h"
#include "windows/social/mailread.h"
#include "windows/social/mailwrite.h"

ADDRESS_BOOK_WINDOW addressBookWindow;

namespace {

constexpr int TAB_COUNT = 3;
constexpr int CARD_STEP_Y = 87;
constexpr int ROW_STEP_Y = 29;
constexpr int FACE_PRIO = 223;
// Draws per blink phase: an unread history button keeps one graphic for 16 draws and the other for
// the next 16, a full cycle of 32.
constexpr int BLINK_FRAMES = 16;
constexpr int SND_TAB = 56;
constexpr int SND_DELETED = 78;
constexpr int OPEN_FLAGS = 1;
constexpr int ESCAPED_NAME_SIZE = 256;
constexpr int CARD_SLOTS = ADDRESS_COUNT;
// The roster scrolls over at least this many slots even in a smaller guild; the slots past the
// members appear as empty cards or rows.
constexpr int ROSTER_MIN_SLOTS = 100;
constexpr int SENDER_SLOTS = 20;
constexpr int THIRD_X_NARROW = 141;
constexpr int THIRD_X_ROSTER = 165;

// Graphics.
constexpr int GFX_LEFT = 243030, GFX_LEFT_OVER = 243032, GFX_LEFT_HELD = 243031;
// In each button triple the held graphic is the normal number plus 1 and the over graphic plus 2,
// while the names run normal, over, held last. showCurButton gets them in the order of the names.
constexpr int GFX_RIGHT = 243033, GFX_RIGHT_OVER = 243035, GFX_RIGHT_HELD = 243034;
constexpr int GFX_UP = 243090, GFX_UP_OVER = 243092, GFX_UP_HELD = 243091;
constexpr int GFX_DOWN = 243093, GFX_DOWN_OVER = 243095, GFX_DOWN_HELD = 243094;
constexpr int GFX_HISTORY = 243015, GFX_HISTORY_OVER = 243017, GFX_HISTORY_HELD = 243016;
constexpr int GFX_WRITE = 243012, GFX_WRITE_OVER = 243014, GFX_WRITE_HELD = 243013;
constexpr int GFX_DELETE = 243018, GFX_DELETE_OVER = 243020, GFX_DELETE_HELD = 243019;
constexpr int GFX_GROUP = 243009, GFX_GROUP_OVER = 243011, GFX_GROUP_HELD = 243010;
constexpr int GFX_DETAIL = 244197, GFX_DETAIL_OVER = 244199, GFX_DETAIL_HELD = 244198;
constexpr int GFX_VIEW_DETAIL = 243218, GFX_VIEW_LIST = 243217;
constexpr int GFX_FRAME_CARD = 244192, GFX_FRAME_MEMBER = 244200;
constexpr int GFX_BACK_CARDS = 244190, GFX_BACK_ROSTER = 244195;
constexpr int GFX_ROW_FACE_FRAME = 245042;

struct TAB_BUTTON {
    int normal, over, selected;
    const char* help;
};
// Indexed by tab number, as are the sort labels, hints, delete messages and delete callbacks. A
// new or moved tab has to take the same place in all of these tables.
constexpr std::array<TAB_BUTTON, TAB_COUNT> kTabs{{
    {243069, 243071, 243070,
     "\xB8\xED\xC7\xD4 \xC0\xA9\xB5\xB5\xBF\xEC\xB7\xCE \xB9\xD9\xB2\xDF\xB4\xCF\xB4\xD9."},   // 명함 윈도우로 바꿉니다.
    {243072, 243074, 243073,
     "\xB1\xE6\xB5\xE5 \xB8\xED\xB4\xDC \xC0\xA9\xB5\xB5\xBF\xEC\xB7\xCE \xB9\xD9\xB2\xDF\xB4\xCF\xB4\xD9."},   // 길드 명단 윈도우로 바꿉니다.
    {246037, 246039, 246038,
     "\xB9\xCC\xB4\xCF \xB8\xDE\xC0\xCF \xBA\xCF\xC0\xB8\xB7\xCE \xC0\xFC\xC8\xAF\xC7\xD5\xB4\xCF\xB4\xD9. "},   // 미니 메일 북으로 전환합니다.
}};

// The sort label by tab and sort key.
constexpr std::array<std::array<int, ADDRESS_SORT_KEYS>, TAB_COUNT> kSortLabels{{
    {243212, 243213, 243215, 243216, 243219},
    {243212, 243214, 243215, 243216, 243219},
    {244390, 244320, 244391, 244321, 244392},
}};

const char kHintToList[] =
    "\xB8\xAE\xBD\xBA\xC6\xAE \xC7\xA5\xBD\xC3\xB7\xCE \xB9\xD9\xB2\xDF\xB4\xCF\xB4\xD9.";   // 리스트 표시로 바꿉니다.
const char kHintToDetail[] =
    "\xBB\xF3\xBC\xBC \xC7\xA5\xBD\xC3\xB7\xCE \xB9\xD9\xB2\xDF\xB4\xCF\xB4\xD9.";   // 상세 표시로 바꿉니다.
const char kHintSort[] = "\xB8\xED\xC7\xD4\xC0\xC7 \xC1\xA4\xB7\xC4 \xB9\xE6\xB9\xFD\xC0\xBB "
                         "\xB9\xD9\xB2\xDF\xB4\xCF\xB4\xD9.";   // 명함의 정렬 방법을 바꿉니다.
const char kHintGroupMail[] =
    "\xB1\xD7\xB7\xEC \xB8\xDE\xC0\xCF\xC0\xBB \xBA\xB8\xB3\xC0\xB4\xCF\xB4\xD9.";   // 그룹 메일을 보냅니다.
const char kHintGuildDetail[] =
    "\xB1\xE6\xB5\xE5 \xBB\xF3\xBC\xBC \xC0\xA9\xB5\xB5\xBF\xEC\xB8\xA6 \xBF\xB1\xB4\xCF\xB4\xD9.";   // 길드 상세 윈도우를 엽니다.
const char kHintTitle[] = "\xC0\xCC \xB1\xE6\xB5\xE5 \xB8\xE2\xB9\xF6\xC0\xC7 \xC5\xB8\xC0\xCC\xC6\xB2\xC0\xBB "
                          "\xBA\xAF\xB0\xE6\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 이 길드 멤버의 타이틀을 변경합니다.

constexpr std::array<const char*, TAB_COUNT> kHintHistory{
    "\xC0\xCC \xB8\xED\xC7\xD4 \xB1\xB3\xC8\xAF \xBB\xF3\xB4\xEB\xC0\xC7 \xB8\xDE\xC0\xCF\xC0\xC7 \xC0\xCC\xB7\xC2\xC0\xBB "
    "\xBA\xBE\xB4\xCF\xB4\xD9. ",   // 이 명함 교환 상대의 메일의 이력을 봅니다.
    "\xC0\xCC \xB1\xE6\xB5\xE5 \xB8\xE2\xB9\xF6\xC0\xC7 \xB8\xDE\xC0\xCF\xC0\xC7 \xC0\xCC\xB7\xC2\xC0\xBB "
    "\xBA\xBE\xB4\xCF\xB4\xD9. ",   // 이 길드 멤버의 메일의 이력을 봅니다.
    "\xC0\xCC \xB9\xCC\xB4\xCF \xB8\xDE\xC0\xCF\xC0\xC7 \xC0\xCC\xB7\xC2\xC0\xBB \xBA\xBE\xB4\xCF\xB4\xD9. ",   // 이 미니 메일의 이력을 봅니다.
};
constexpr std::array<const char*, TAB_COUNT> kHintWrite{
    "\xC0\xCC \xB8\xED\xC7\xD4 \xB1\xB3\xC8\xAF \xBB\xF3\xB4\xEB\xBF\xA1\xB0\xD4 \xB8\xDE\xC0\xCF\xC0\xBB "
    "\xBA\xB8\xB3\xC0\xB4\xCF\xB4\xD9. ",   // 이 명함 교환 상대에게 메일을 보냅니다.
    "\xC0\xCC \xB1\xE6\xB5\xE5 \xB8\xE2\xB9\xF6\xBF\xA1\xB0\xD4 \xB8\xDE\xC0\xCF\xC0\xBB "
    "\xBA\xB8\xB3\xC0\xB4\xCF\xB4\xD9. ",   // 이 길드 멤버에게 메일을 보냅니다.
    "\xB9\xCC\xB4\xCF \xB8\xDE\xC0\xCF\xC0\xBB \xBA\xB8\xB3\xC0\xB4\xCF\xB4\xD9. ",   // 미니 메일을 보냅니다.
};
constexpr std::array<const char*, TAB_COUNT> kHintDelete{
    "\xC0\xCC \xB8\xED\xC7\xD4\xC0\xBB \xBB\xE8\xC1\xA6\xC7\xD5\xB4\xCF\xB4\xD9. ",   // 이 명함을 삭제합니다.
    "\xC0\xCC \xB1\xE6\xB5\xE5 \xB8\xE2\xB9\xF6\xB8\xA6 \xC1\xA6\xB8\xED\xC7\xD5\xB4\xCF\xB4\xD9. ",   // 이 길드 멤버를 제명합니다.
    "\xC0\xCC \xB9\xCC\xB4\xCF \xB8\xDE\xC0\xCF\xC0\xC7 \xB8\xED\xC7\xD4\xC0\xBB "
    "\xBB\xE8\xC1\xA6\xC7\xD5\xB4\xCF\xB4\xD9. ",   // 이 미니 메일의 명함을 삭제합니다.
};

// The confirmation's message by tab, with the record's name.
constexpr std::array<const char*, TAB_COUNT> kDeleteFormats{
    // " \n 주소 북으로부터 \n　\n　 %s\n　\n　　(을)를 삭제합니다\nCTRL 키를 누르면서 \n 「Yes」를 클릭 \n　해 주세요"
    " \n \xC1\xD6\xBC\xD2 \xBA\xCF\xC0\xB8\xB7\xCE\xBA\xCE\xC5\xCD \n\xA1\xA1\n\xA1\xA1 %s\n\xA1\xA1\n\xA1\xA1\xA1\xA1("
    "\xC0\xBB)\xB8\xA6 \xBB\xE8\xC1\xA6\xC7\xD5\xB4\xCF\xB4\xD9\nCTRL \xC5\xB0\xB8\xA6 \xB4\xA9\xB8\xA3\xB8\xE9\xBC\xAD "
    "\n \xA1\xB8Yes\xA1\xB9\xB8\xA6 \xC5\xAC\xB8\xAF \n\xA1\xA1\xC7\xD8 \xC1\xD6\xBC\xBC\xBF\xE4",
    // " \n 길드 멤버로부터 \n　\n　 %s\n　\n　　(을)를 삭제합니다\nCTRL 키를 누르면서 \n 「Yes」를 클릭 \n　해 주세요"
    " \n \xB1\xE6\xB5\xE5 \xB8\xE2\xB9\xF6\xB7\xCE\xBA\xCE\xC5\xCD \n\xA1\xA1\n\xA1\xA1 %s\n\xA1\xA1\n\xA1\xA1\xA1\xA1("
    "\xC0\xBB)\xB8\xA6 \xBB\xE8\xC1\xA6\xC7\xD5\xB4\xCF\xB4\xD9\nCTRL \xC5\xB0\xB8\xA6 \xB4\xA9\xB8\xA3\xB8\xE9\xBC\xAD "
    "\n \xA1\xB8Yes\xA1\xB9\xB8\xA6 \xC5\xAC\xB8\xAF \n\xA1\xA1\xC7\xD8 \xC1\xD6\xBC\xBC\xBF\xE4",
    // " \n 미니 메일 북으로부터 \n　\n　 %s\n　\n　　(을)를 삭제합니다\nCTRL 키를 누르면서 \n 「Yes」를 클릭 \n　해 주세요"
    " \n \xB9\xCC\xB4\xCF \xB8\xDE\xC0\xCF \xBA\xCF\xC0\xB8\xB7\xCE\xBA\xCE\xC5\xCD \n\xA1\xA1\n\xA1\xA1 %s\n\xA1\xA1\n"
    "\xA1\xA1\xA1\xA1(\xC0\xBB)\xB8\xA6 \xBB\xE8\xC1\xA6\xC7\xD5\xB4\xCF\xB4\xD9\nCTRL \xC5\xB0\xB8\xA6 "
    "\xB4\xA9\xB8\xA3\xB8\xE9\xBC\xAD \n \xA1\xB8Yes\xA1\xB9\xB8\xA6 \xC5\xAC\xB8\xAF \n\xA1\xA1\xC7\xD8 "
    "\xC1\xD6\xBC\xBC\xBF\xE4",
};

// Server names by server number; entry 0 of the cards' table is the
// offline mark (GBK), of the guild's table empty.
constexpr std::array<const char*, ADDRESS_SERVER_COUNT> kServerNames{
    "\xC0\xEB\xCF\xDF",   // 离线
    "Server 1",         "Server 2", "Server 3", "Server 4",  "Server 5",  "Server 6",
    "Server 7",         "Server 8", "Server 9", "Server 10", "Server 11", "Server 12",
};
// Kept apart from the cards' names for the sake of entry 0 alone: a guild without a valid server
// must not be labelled offline.
constexpr std::array<const char*, ADDRESS_SERVER_COUNT> kGuildServerNames{
    "",         "Server 1", "Server 2", "Server 3",  "Server 4",  "Server 5",  "Server 6",
    "Server 7", "Server 8", "Server 9", "Server 10", "Server 11", "Server 12",
};
// Entry 0 colours the offline mark. The six colours after it repeat from server 7 on, so servers 1
// and 7 both get colour 5 and servers 6 and 12 both get 6.
constexpr std::array<uint8_t, ADDRESS_SERVER_COUNT> kServerColors{7, 5, 1, 3, 4, 2, 6, 5, 1, 3, 4, 2, 6};
constexpr int OFFLINE_SERVER = 0;

// Room for 16 bytes of text and the terminator.
constexpr int CARD_TEXT_SIZE = 17;
constexpr int CARD_THIRD_SIZE = 45;   // a guild text (32) or a title name (40)

// A record of any tab read through the card layout; its texts copied and
// ended inside their fields.
struct CARD_VIEW {
    // False by default, so a view made from an index outside its table reads exactly like an empty
    // slot, and callers need one test for both.
    bool used = false;
    int server = 0;   // the arrival number on a mini-mail sender
    int number = 0;   // card number, member key or sender id
    int level = 0;
    int face = 0;
    int titleIndex = -1;   // members only
    char name[CARD_TEXT_SIZE] = {};
    char title[CARD_TEXT_SIZE] = {};
    char third[CARD_THIRD_SIZE] = {};
};

// A text field of fieldSize bytes (its last one for the terminator) into
// out, cut on a character boundary.
template <size_t N> void copyField(char (&out)[N], const char* field, size_t fieldSize)
{
    // The smaller size wins, so neither the source field nor the target is overrun: a 32-byte
    // field going into the 45-byte third text passes 32, a 40-byte one going into a 17-byte text
    // would pass 17.
    copyTextCut(out, field, (int)(fieldSize < N ? fieldSize : N));
}

// The sizes of name and title come from their array types. The third text needs an explicit size
// because the roster's title name arrives as a plain pointer, from which no array size can be
// deduced.
template <size_t A, size_t B>
void copyTexts(CARD_VIEW& c, const char (&name)[A], const char (&title)[B], const char* third, size_t thirdSize)
{
    copyField(c.name, name, A);
    copyField(c.title, title, B);
    copyField(c.third, third, thirdSize);
}

// Checks the index against the table of the given tab, so the -1 that recordAt returns for a bad
// position is allowed here and gives an unused view. Callers test used before they act on the
// record.
CARD_VIEW cardOf(int tab, int m)
{
    CARD_VIEW c;
    if (tab == ADDRESS_TAB_CARDS && m >= 0 && m < ADDRESS_COUNT) {
        const ADDRESS_DATA& a = addressBook[m];
        // The braces fill the fields in declaration order: used, server, number, level, face. The
        // rest take their defaults, so titleIndex stays -1 and the texts are emptied; the texts
        // can therefore only be copied after this assignment.
        c = {a.used != 0, a.online, a.regNo, a.valueA5, a.valueA7};
        copyTexts(c, a.name, a.text2, a.status1, sizeof a.status1);
    } else if (tab == ADDRESS_TAB_GUILD && m >= 0 && m < GUILD_MEMBER_COUNT) {
        const GUILD_MEMBER& g = guildMembers[m];
        // Here the sixth value is given too: memberNo becomes titleIndex, the value later passed
        // to titleHasRight.
        c = {g.used != 0, g.memberValueC, g.memberKey, g.memberValueD, g.memberValueE, g.memberNo};
        copyTexts(c, g.memberName, g.memberText, guildMemberTitleName(m), sizeof guildTitles[0].name);
    } else if (tab == ADDRESS_TAB_MINI_MAIL && m >= 0 && m < SENDER_SLOTS) {
        const MINI_MAIL_SENDER& s = miniMailSenders[m];
        c = {s.used != 0, s.orderNo, s.senderId, s.number1, s.number2};
        copyTexts(c, s.name, s.shortText, s.longText, sizeof s.longText);
    }
    return c;
}

ADDRESS_BOOK_WINDOW& st() { return addressBookWindow; }

// The result indexes the per-tab tables, so a stored value outside 0 to TAB_COUNT - 1 falls back
// to the cards tab instead of reading past them.
int shownTab()
{
    int t = st().addressTab;
    return t >= 0 && t < TAB_COUNT ? t : ADDRESS_TAB_CARDS;
}

bool detailView() { return st().addressViewMode != ADDRESS_VIEW_LIST; }

int pageSize() { return detailView() ? ADDRESS_CARDS_SHOWN : ADDRESS_ROWS_SHOWN; }

// Returns a reference, so callers scroll by assigning to it. Cards and rows keep separate
// positions and the current view mode picks one at the time of the call; set the mode first when
// changing both.
int& firstShown() { return detailView() ? st().detailFirst : st().listFirst; }

// The record at a position of the view order, -1 outside it.
int recordAt(int pos) { return pos >= 0 && pos < ADDRESS_VIEW_SIZE ? addressViewOrder[pos] : -1; }

bool isUnread(int tab, int m)
{
    switch (tab) {
    case ADDRESS_TAB_CARDS: return isAddressMailUnread(m) != 0;
    case ADDRESS_TAB_GUILD: return isGuildMailUnread(m) != 0;
    default: return isMiniMailUnread(m) != 0;
    }
}

// The delete button of a record in use: on the roster by the expel right
// (never on a master), without it only on the player's own card.
bool mayDelete(int tab, const CARD_VIEW& c)
{
    // Cards and mini-mail senders belong to the player alone and need no right.
    if (tab != ADDRESS_TAB_GUILD)
        return true;
    // This branch decides before the own-card test below. Someone with the expel right whose own
    // title carries the master right gets no delete button even on the own card.
    if (hasGuildRight(GUILD_RIGHT_EXPEL))
        return titleHasRight(c.titleIndex, GUILD_RIGHT_MASTER) == 0;
    return c.number == guildInfo.ownMemberKey;
}

void setTextColor(int index, int color, bool gbk)
{
    if (CTL_TEXT_DATA* d = curTextData(index)) {
        d->color = (uint8_t)color;
        d->gbk = gbk ? 1 : 0;
    }
}

void showServer(int index, int server)
{
    // The same clamped index picks name and colour. Server 2 gives "Server 2" in colour 1; a
    // server of -1 gives the offline mark in colour 7. Only that mark is GBK text, so the gbk flag
    // is set for entry 0 and cleared again for the others, as a control is reused for different
    // records.
    int s = server >= 0 && server < ADDRESS_SERVER_COUNT ? server : OFFLINE_SERVER;
    setCurText(index, kServerNames[(size_t)s]);
    setTextColor(index, kServerColors[(size_t)s], s == OFFLINE_SERVER);
}

// Faces are not controls: they are queued as sprites at screen coordinates, so callers add the
// window's position themselves and must queue them again for each draw.
void queueFace(int x, int y, int graphic)
{
    DRAW_ATTR a = defaultDrawAttr();
    a.drawFlags |= DRAW_BASE_PALETTE;
    addDispSprite(x, y, FACE_PRIO, graphic, 0, &a);
}

void moveControl(int index, int x, int y)
{
    if (CONTROL* c = curControlAt(index)) {
        c->x = x;
        c->y = y;
    }
}

// Both ends are included, and the range relies on the control numbers between them being
// consecutive.
void setActiveRange(int from, int to, bool on)
{
    for (int i = from; i <= to; i++)
        setCurActive(i, on);
}

constexpr int cardControl(int k, int part) { return addressCardControl(k, part); }
constexpr int rowControl(int r, int part) { return addressRowControl(r, part); }
// Each card has two title arrows, the left at 2 * k and the right at 2 * k + 1 from
// ABK_TITLE_CHANGE.
constexpr int TITLE_CHANGE_LAST = ABK_TITLE_CHANGE + 2 * ADDRESS_CARDS_SHOWN - 1;

// Switches whole control ranges by view mode without regard to the tab. Controls that an earlier
// tab had hidden in these ranges come back here, so layoutTab must run afterwards to hide what the
// new tab does not use.
void layoutView(int mode)
{
    bool detail = mode != ADDRESS_VIEW_LIST;
    setActiveRange(ABK_GUILD_DETAIL, ABK_GUILD_SERVER, true);
    setCurGraphic(ABK_VIEW_LABEL, detail ? GFX_VIEW_DETAIL : GFX_VIEW_LIST);
    setActiveRange(ABK_TITLE_CHANGE, ABK_CARD_FRAME + ADDRESS_CARDS_SHOWN - 1, detail);
    setActiveRange(ABK_ROW, ABK_ROW_AREA + ADDRESS_ROWS_SHOWN - 1, !detail);
}

void layoutTab(int tab)
{
    bool mini = tab == ADDRESS_TAB_MINI_MAIL;
    // On the roster the third text starts at 165, to the right of the left title arrow's box,
    // which covers x 142 to 160. The other tabs have no title arrows and use the space from 141.
    for (int k = 0; k < ADDRESS_CARDS_SHOWN; k++)
        if (CONTROL* c = curControlAt(cardControl(k, ABK_CARD_THIRD)))
            c->x = tab == ADDRESS_TAB_GUILD ? THIRD_X_ROSTER : THIRD_X_NARROW;
    // Both places are written out because a moved control keeps its position. The values for the
    // tabs other than mini-mail must match those in kControls, or the arrows would jump after the
    // first change of tab.
    moveControl(ABK_VIEW_PREV, mini ? 129 : 19, mini ? 47 : 30);
    moveControl(ABK_VIEW_NEXT, mini ? 234 : 124, mini ? 47 : 30);
    moveControl(ABK_VIEW_LABEL, mini ? 152 : 42, mini ? 50 : 33);
    // onTab returns early for the shown tab, so its button handling does not replace this graphic.
    setCurGraphic(ABK_TAB + tab, kTabs[(size_t)tab].selected);
    setCurActive(ABK_MINI_PICTURE, mini);
    if (tab != ADDRESS_TAB_GUILD) {
        setActiveRange(ABK_TITLE_CHANGE, TITLE_CHANGE_LAST, false);
        setCurActive(ABK_GUILD_SERVER, false);
        setCurActive(ABK_GUILD_DETAIL, false);
    }
    if (mini) {
        for (int i : {ABK_SORT_PREV, ABK_SORT_NEXT, ABK_SORT_LABEL, ABK_GROUP_MAIL})
            setCurActive(i, false);
        for (int k = 0; k < ADDRESS_CARDS_SHOWN; k++)
            setCurActive(cardControl(k, ABK_CARD_SERVER), false);
        for (int r = 0; r < ADDRESS_ROWS_SHOWN; r++)
            setCurActive(rowControl(r, ABK_ROW_SERVER), false);
    }
}

// The order matters: the view pass switches ranges on, the tab pass then takes single controls
// away. The other way round, mini-mail would show server texts and the cards tab title arrows.
void layoutAddressBook(int mode, int tab)
{
    layoutView(mode);
    layoutTab(tab);
}

CONTROL* track() { return curControlAt(ABK_TRACK); }

// Brings the active scroll position into range and then moves the thumb to it. The test against 0
// comes second so that a negative last position still ends at 0. Handlers lean on this and may
// overshoot before calling it.
void placeAddressBookThumb()
{
    int last = addressBookLastFirst();
    int& first = firstShown();
    if (first > last)
        first = last;
    if (first < 0)
        first = 0;
    if (CONTROL* t = track())
        setScrollPos(t, last, first);
}

void followAddressBookThumb()
{
    CONTROL* t = track();
    // The thumb sets the position only while it is being dragged; at other times the position is
    // the master and the thumb follows it.
    if (t && t->data && (static_cast<CTL_TRACK_DATA*>(t->data)->value & SCROLL_DRAGGING))
        firstShown() = getScrollPos(t, addressBookLastFirst());
}

// Runs once per draw. The counter goes 0 to 15 and wraps; at each wrap the phase flips, and
// showButtons reads that phase for all unread records, so they blink in step.
void stepUnreadBlink()
{
    st().unreadBlinkCount = (st().unreadBlinkCount + 1) % BLINK_FRAMES;
    if (st().unreadBlinkCount == 0)
        st().unreadBlinkPhase ^= 1;
}

void showGuildServer(int tab)
{
    int s = guildInfo.guildServer;
    // A guild server of -1 hides the label altogether, while other values outside the table keep
    // it active with entry 0.
    if (tab != ADDRESS_TAB_GUILD || s == -1) {
        setCurActive(ABK_GUILD_SERVER, false);
        return;
    }
    setCurActive(ABK_GUILD_SERVER, true);
    setCurText(ABK_GUILD_SERVER, kGuildServerNames[(size_t)(s >= 0 && s < ADDRESS_SERVER_COUNT ? s : 0)]);
    setTextColor(ABK_GUILD_SERVER, 0, false);
}

// The history, write and delete buttons of a card or row from its first
// control; false for an empty record (buttons hidden).
bool showButtons(int tab, int first, const CARD_VIEW& c, int m)
{
    // Takes the three controls from first on as history, write and delete. Rows pass through here
    // too, so the row parts must have the same offsets as the card parts, with history at 0.
    setActiveRange(first, first + 2, c.used);
    if (!c.used)
        return false;
    if (isUnread(tab, m))
        setCurGraphic(first, st().unreadBlinkPhase ? GFX_HISTORY_OVER : GFX_HISTORY);
    // Must follow the range call above, which has just switched the delete button on for a used
    // record.
    setCurActive(first + ABK_CARD_DELETE, mayDelete(tab, c));
    return true;
}

void fillCards(int tab, int wx, int wy)
{
    if (tab == ADDRESS_TAB_GUILD) {
        // All arrows go off first, so a player who is no master, or who has stopped being one
        // while the window is open, sees none. A master then gets the right arrow on used cards
        // whose title lacks the master right; the left one stays hidden.
        setActiveRange(ABK_TITLE_CHANGE, TITLE_CHANGE_LAST, false);
        if (isGuildMaster())
            for (int k = 0; k < ADDRESS_CARDS_SHOWN; k++) {
                CARD_VIEW c = cardOf(tab, recordAt(st().detailFirst + k));
                setCurActive(ABK_TITLE_CHANGE + 2 * k + 1,
                             c.used && titleHasRight(c.titleIndex, GUILD_RIGHT_MASTER) == 0);
            }
    }
    showGuildServer(tab);
    for (int k = 0; k < ADDRESS_CARDS_SHOWN; k++) {
        int m = recordAt(st().detailFirst + k);
        CARD_VIEW c = cardOf(tab, m);
        // Set before the test for an empty record, since empty slots show their frame too.
        setCurGraphic(ABK_CARD_FRAME + k, tab == ADDRESS_TAB_GUILD ? GFX_FRAME_MEMBER : GFX_FRAME_CARD);
        if (!showButtons(tab, cardControl(k, ABK_CARD_HISTORY), c, m)) {
            // Runs over the text parts from name to server, which must stay consecutive. Without
            // it the texts of the record shown here before would remain after scrolling or
            // deleting.
            for (int p = ABK_CARD_NAME; p <= ABK_CARD_SERVER; p++)
                setCurText(cardControl(k, p), "");
            continue;
        }
        queueFace(wx + 55, wy + 110 + CARD_STEP_Y * k, c.face);
        char level[16];
        // Padded to three places, so level 7 takes as much room as level 100. Sixteen bytes hold a
        // 32-bit int of either sign with its terminator.
        std::snprintf(level, sizeof level, "%3d", c.level);
        setCurText(cardControl(k, ABK_CARD_NAME), c.name);
        setCurText(cardControl(k, ABK_CARD_LEVEL), level);
        setCurText(cardControl(k, ABK_CARD_THIRD), c.third);
        setCurText(cardControl(k, ABK_CARD_TITLE), c.title);
        showServer(cardControl(k, ABK_CARD_SERVER), c.server);
    }
}

void fillRows(int tab)
{
    showGuildServer(tab);
    for (int r = 0; r < ADDRESS_ROWS_SHOWN; r++) {
        int m = recordAt(st().listFirst + r);
        CARD_VIEW c = cardOf(tab, m);
        if (!showButtons(tab, rowControl(r, ABK_ROW_HISTORY), c, m)) {
            setCurText(rowControl(r, ABK_ROW_NAME), "");
            setCurText(rowControl(r, ABK_ROW_SERVER), "");
            continue;
        }
        setCurText(rowControl(r, ABK_ROW_NAME), c.name);
        showServer(rowControl(r, ABK_ROW_SERVER), c.server);
    }
}

void fillAddressBookWindow()
{
    WINDOW* w = pCurWindow;
    int tab = shownTab();
    int key = addressSortKey;
    if (key >= 0 && key < ADDRESS_SORT_KEYS)
        setCurGraphic(ABK_SORT_LABEL, kSortLabels[(size_t)tab][(size_t)key]);
    // Must come before the fill, because recordAt reads the order this call leaves behind. A
    // changed sort key or tab needs no sorting in its handler for the same reason.
    sortAddressBookView(tab);
    if (detailView())
        fillCards(tab, w->x, w->y);
    else
        fillRows(tab);
}

// The position a card or row button stands for, and its part.
struct BUTTON_PLACE {
    int pos = -1;
    int part = -1;
};
// Undoes the numbering of the card and row controls: the quotient by the step is the slot on the
// page, the remainder the part. An offset of ABK_CARD_STEP + 1 is part 1 of the second card, at
// position detailFirst + 1. Other controls give -1 for both, which recordAt and the callers'
// switch turn into no action.
BUTTON_PLACE placeOf(int index)
{
    if (index >= ABK_CARD && index < ABK_CARD_FRAME)
        return {st().detailFirst + (index - ABK_CARD) / ABK_CARD_STEP, (index - ABK_CARD) % ABK_CARD_STEP};
    if (index >= ABK_ROW && index < ABK_ROW_AREA)
        return {st().listFirst + (index - ABK_ROW) / ABK_ROW_STEP, (index - ABK_ROW) % ABK_ROW_STEP};
    return {};
}

// For actions that should happen once per press. The scroll and title arrows test MF_LEFT_PULSE
// instead.
bool pressed(int flags) { return (flags & MF_LEFT_DOWN) != 0; }

void sound(int n) { playSe(n, WSND_X); }

// Runs on the answer to the confirmation, with the card index that onRecordButton stored. The
// index is checked again because it comes from shared state; a bad one is logged and nothing is
// sent. Both mail stores are saved after the card's mail is cleared.
int deleteCardConfirmed(int, int)
{
    int i = st().pendingDeleteIndex;
    if (i < 0 || i >= ADDRESS_COUNT) {
        logOnce("address book: no card %d to delete", i);
        return 1;
    }
    sendDAB(netSocket, i);
    clearAddressMail(i);
    saveMailData();
    saveGuildMailData();
    sound(SND_DELETED);
    return 1;
}

int expelMemberConfirmed(int, int)
{
    int i = st().pendingDeleteIndex;
    if (i < 0 || i >= GUILD_MEMBER_COUNT) {
        logOnce("address book: no member %d to expel", i);
        return 1;
    }
    // The server gets the member's key, not the local table index. The member record itself is not
    // cleared here.
    sendRGM(netSocket, guildMembers[i].memberKey);
    saveMailData();
    saveGuildMailData();
    sound(SND_DELETED);
    return 1;
}

int deleteSenderConfirmed(int, int)
{
    int i = st().pendingDeleteIndex;
    if (i < 0 || i >= SENDER_SLOTS) {
        logOnce("address book: no sender %d to delete", i);
        return 1;
    }
    // The name is first ended inside a bounded buffer, then escaped into a much larger one, as
    // escaping can lengthen it. Name and id are read for the request before clearMiniMailSender
    // empties the record.
    char name[CARD_TEXT_SIZE];
    copyField(name, miniMailSenders[i].name, sizeof miniMailSenders[i].name);
    char escaped[ESCAPED_NAME_SIZE];
    makeEscapeString(name, escaped, sizeof escaped);
    sendPRE(netSocket, miniMailSenders[i].senderId, escaped);
    clearMiniMailSender(i);
    sound(SND_DELETED);
    return 1;
}

int answerNo(int, int) { return 1; }

constexpr std::array<ConfirmButtonCallback, TAB_COUNT> kDeleteCallbacks{deleteCardConfirmed, expelMemberConfirmed,
                                                                        deleteSenderConfirmed};

void openDeleteConfirm(int tab, const char* name)
{
    CONFIRM_WINDOW& c = confirmWindow;
    // Starts from an empty confirmation so that no callback or text of an earlier question is left
    // in it.
    c = CONFIRM_WINDOW{};
    // The name is copied into the window's own buffer, cut if too long, because the caller's
    // CARD_VIEW is gone by the time the player answers. It is an argument, not the format, so a
    // percent sign in it is harmless.
    std::snprintf(c.confirmText, sizeof c.confirmText, kDeleteFormats[(size_t)tab], name);
    c.confirmButtonMask = 3;
    c.confirmWidth = 3;
    c.confirmButtonCallback[0] = kDeleteCallbacks[(size_t)tab];
    c.confirmButtonCallback[1] = answerNo;
    openWindowAnim(WINDOW_CONFIRM, OPEN_FLAGS, 0, nullptr);
}

// The profile of the record at a position: kind by tab, then the card's
// index, the member key or the sender id. 0 on an empty record.
int requestProfile(int pos)
{
    int tab = shownTab();
    int m = recordAt(pos);
    CARD_VIEW c = cardOf(tab, m);
    if (!c.used)
        return 0;
    sendPRD(netSocket, tab, tab == ADDRESS_TAB_CARDS ? m : c.number);
    return 1;
}

int onGuildDetail(int index, int flags)
{
    showCurButton(index, flags, GFX_DETAIL, GFX_DETAIL_OVER, GFX_DETAIL_HELD, kHintGuildDetail);
    if (!pressed(flags))
        return 0;
    openWindowAnim(WINDOW_GUILD_DETAIL, OPEN_FLAGS, 0, nullptr);
    return 1;
}

void showArrow(int index, int flags, bool left, const char* help)
{
    if (left)
        showCurButton(index, flags, GFX_LEFT, GFX_LEFT_OVER, GFX_LEFT_HELD, help);
    else
        showCurButton(index, flags, GFX_RIGHT, GFX_RIGHT_OVER, GFX_RIGHT_HELD, help);
}

// With only two views both arrows do the same: they toggle. The hint names the view a press would
// lead to.
int onViewArrow(int index, int flags)
{
    showArrow(index, flags, index == ABK_VIEW_PREV, detailView() ? kHintToList : kHintToDetail);
    if (!pressed(flags))
        return 0;
    st().addressViewMode = detailView() ? ADDRESS_VIEW_LIST : ADDRESS_VIEW_DETAIL;
    // This copy is what updateAddressBookWindow reads at the next opening, so it has to be set
    // before the save below.
    addressBookView = st().addressViewMode;
    layoutAddressBook(st().addressViewMode, shownTab());
    st().detailFirst = 0;
    st().listFirst = 0;
    placeAddressBookThumb();
    writeSaveData();
    sound(WSND_MOVE);
    return 1;
}

int onSortArrow(int index, int flags)
{
    showArrow(index, flags, index == ABK_SORT_PREV, kHintSort);
    if (!pressed(flags))
        return 0;
    // Stepping back is done by adding one less than the key count, which keeps the sum from going
    // negative: with N keys, key 0 gives N - 1 and key 1 gives N modulo N, that is 0.
    int step = index == ABK_SORT_PREV ? ADDRESS_SORT_KEYS - 1 : 1;
    addressSortKey = (addressSortKey + step) % ADDRESS_SORT_KEYS;
    collectAddressSortMode();
    writeSaveData();
    sound(WSND_MOVE);
    return 1;
}

int onPageArrow(int index, int flags)
{
    showArrow(index, flags, index == ABK_PAGE_BACK, nullptr);
    if (!pressed(flags))
        return 0;
    // May leave the range at either end; placeAddressBookThumb on the next line pulls it back. A
    // page back from position 0 ends at 0 again.
    firstShown() += index == ABK_PAGE_BACK ? -pageSize() : pageSize();
    placeAddressBookThumb();
    writeSaveData();
    sound(WSND_MOVE);
    return 1;
}

int onScrollArrow(int index, int flags)
{
    bool up = index == ABK_UP;
    if (up)
        showCurButton(index, flags, GFX_UP, GFX_UP_OVER, GFX_UP_HELD, nullptr);
    else
        showCurButton(index, flags, GFX_DOWN, GFX_DOWN_OVER, GFX_DOWN_HELD, nullptr);
    if (!(flags & MF_LEFT_PULSE))
        return 0;
    int last = addressBookLastFirst();
    int pos = firstShown() + (up ? -1 : 1);
    int snd = WSND_MOVE;
    // Checks the range itself instead of leaving it to the thumb, since a step past either end has
    // to give the refusing sound. The position then stays at 0 or at the last one.
    if (pos < 0 || pos > last) {
        pos = pos < 0 ? 0 : last;
        snd = WSND_REFUSE;
    }
    firstShown() = pos;
    sound(snd);
    placeAddressBookThumb();
    writeSaveData();
    return 1;
}

int onWheel(int, int flags)
{
    // Also scrolls while something is dragged over the window. Returns 0 even after scrolling,
    // unlike the buttons, which return 1 once they have acted.
    if ((flags & (MF_OVER | MF_DRAG_OVER)) && track())
        firstShown() = scrollByWheel(track(), firstShown(), addressBookLastFirst(), mouse.wheel);
    return 0;
}

int onTab(int index, int flags)
{
    int t = index - ABK_TAB;
    if (t < 0 || t >= TAB_COUNT || t == shownTab())
        return 0;
    const TAB_BUTTON& b = kTabs[(size_t)t];
    showCurButton(index, flags, b.normal, b.over, b.over, b.help);
    if (!pressed(flags))
        return 0;
    // The background changes only for the cards and the roster; mini-mail keeps the one already
    // shown and adds its own picture through layoutTab.
    if (t != ADDRESS_TAB_MINI_MAIL)
        setCurGraphic(ABK_BACKGROUND, t == ADDRESS_TAB_CARDS ? GFX_BACK_CARDS : GFX_BACK_ROSTER);
    // The new tab must be stored before the thumb is placed, because the last scroll position
    // depends on the tab's slot count and on the page size.
    st().addressTab = t;
    st().detailFirst = 0;
    st().listFirst = 0;
    placeAddressBookThumb();
    sound(SND_TAB);
    layoutAddressBook(st().addressViewMode, t);
    return 1;
}

int onGroupMail(int index, int flags)
{
    showCurButton(index, flags, GFX_GROUP, GFX_GROUP_OVER, GFX_GROUP_HELD, kHintGroupMail);
    if (!pressed(flags))
        return 0;
    // Works as a toggle: an open group mail window is flagged for closing, otherwise the write
    // window opens for the current mail target.
    if (WINDOW* g = findOpenWindow(WINDOW_GROUP_MAIL)) {
        g->flags |= WF_CLOSE;
        sound(WSND_CLOSE);
    } else {
        openMailWriteWindow(MAIL_KIND_CARD, mailTarget.entry, 1);
    }
    sound(WSND_MOVE);
    return 1;
}

int onTitleChange(int index, int flags)
{
    showCurButton(index, flags, GFX_RIGHT, GFX_RIGHT_OVER, GFX_RIGHT_HELD, kHintTitle);
    if (!(flags & MF_LEFT_PULSE))
        return 0;
    setCurGraphic(index, GFX_RIGHT_HELD);
    sound(WSND_MOVE);
    // Halving drops the left or right bit: offset 5 is the right arrow of card 2. The number
    // passed is the card's place on the page, without the scroll position.
    openTitleWindowForCard((index - ABK_TITLE_CHANGE) / 2);
    return 1;
}

// Serves cards and rows alike, since placeOf yields the same part numbers for both. The first
// switch shows the button and its hint, the second acts, and only on a press over a used record.
int onRecordButton(int index, int flags)
{
    int tab = shownTab();
    BUTTON_PLACE p = placeOf(index);
    int m = recordAt(p.pos);
    CARD_VIEW c = cardOf(tab, m);
    switch (p.part) {
    case ABK_CARD_HISTORY:
        showCurButton(index, flags, GFX_HISTORY, GFX_HISTORY_OVER, GFX_HISTORY_HELD, kHintHistory[(size_t)tab]);
        break;
    case ABK_CARD_WRITE:
        showCurButton(index, flags, GFX_WRITE, GFX_WRITE_OVER, GFX_WRITE_HELD, kHintWrite[(size_t)tab]);
        break;
    case ABK_CARD_DELETE:
        showCurButton(index, flags, GFX_DELETE, GFX_DELETE_OVER, GFX_DELETE_HELD, kHintDelete[(size_t)tab]);
        break;
    default: return 0;
    }
    if (!pressed(flags) || !c.used)
        return 0;
    switch (p.part) {
    case ABK_CARD_HISTORY: openMailReadWindow(tab, m); break;
    case ABK_CARD_WRITE: openMailWriteWindow(tab, m, 0); break;
    default:
        // The record index is stored, not the position, because the view may be sorted or scrolled
        // before the player answers.
        st().pendingDeleteIndex = m;
        openDeleteConfirm(tab, c.name);
        sound(WSND_MOVE);
        break;
    }
    return 1;
}

int onCardFrame(int index, int flags)
{
    if (!(flags & MF_RIGHT_DOWN))
        return 0;
    return requestProfile(st().detailFirst + index - ABK_CARD_FRAME);
}

int onRowArea(int index, int flags)
{
    int r = index - ABK_ROW_AREA;
    int pos = st().listFirst + r;
    int tab = shownTab();
    CARD_VIEW c = cardOf(tab, recordAt(pos));
    int taken = 0;
    // On the roster only positions below the member count show a face under the mouse; on the
    // cards tab the bound is the card table, and mini-mail relies on the used test alone.
    bool listed = tab == ADDRESS_TAB_CARDS   ? pos < ADDRESS_COUNT
                  : tab == ADDRESS_TAB_GUILD ? pos < guildInfo.guildMemberCount
                                             : true;
    if ((flags & MF_OVER) && c.used && listed && pCurWindow) {
        int x = pCurWindow->x + 197, y = pCurWindow->y + 123 + ROW_STEP_Y * r;
        queueFace(x, y, GFX_ROW_FACE_FRAME);
        queueFace(x, y, c.face);
        taken = 1;
    }
    // Combined with OR so that a right click on a row without a profile does not undo the result
    // of the hover.
    if (flags & MF_RIGHT_DOWN)
        taken |= requestProfile(pos);
    return taken;
}

constexpr CTL_IMAGE_DATA image(int g) { return CTL_IMAGE_DATA{g, 0, 0, 0, 0, -1}; }
constexpr CTL_TEXT_DESC kText{0, 12, ""};

// Kept at namespace scope because kControls stores pointers to its entries. Controls without an
// image, such as the track, the wheel area and the texts, keep empty entries, so that one control
// number indexes both tables.
const std::array<CTL_IMAGE_DATA, ABK_COUNT> kImages = [] {
    std::array<CTL_IMAGE_DATA, ABK_COUNT> t{};
    t[ABK_GUILD_DETAIL] = image(GFX_DETAIL);
    for (int i : {ABK_VIEW_PREV, ABK_SORT_PREV, ABK_PAGE_BACK})
        t[(size_t)i] = image(GFX_LEFT);
    for (int i : {ABK_VIEW_NEXT, ABK_SORT_NEXT, ABK_PAGE_FORWARD})
        t[(size_t)i] = image(GFX_RIGHT);
    t[ABK_VIEW_LABEL] = image(GFX_VIEW_DETAIL);
    t[ABK_SORT_LABEL] = image(kSortLabels[0][0]);
    t[ABK_CLOSE] = image(CLOSE_BUTTON_GRAPHIC);
    for (int k = 0; k < TAB_COUNT; k++)
        t[(size_t)(ABK_TAB + k)] = image(kTabs[(size_t)k].normal);
    t[ABK_MINI_PICTURE] = image(246036);
    t[ABK_UP] = image(GFX_UP);
    t[ABK_DOWN] = image(GFX_DOWN);
    t[ABK_THUMB] = image(SCROLL_THUMB_GRAPHIC);
    t[ABK_GROUP_MAIL] = image(GFX_GROUP);
    for (int k = 0; k < ADDRESS_CARDS_SHOWN; k++) {
        t[(size_t)(ABK_TITLE_CHANGE + 2 * k)] = image(GFX_LEFT);
        t[(size_t)(ABK_TITLE_CHANGE + 2 * k + 1)] = image(GFX_RIGHT);
        t[(size_t)cardControl(k, ABK_CARD_HISTORY)] = image(GFX_HISTORY);
        t[(size_t)cardControl(k, ABK_CARD_WRITE)] = image(GFX_WRITE);
        t[(size_t)cardControl(k, ABK_CARD_DELETE)] = image(GFX_DELETE);
        t[(size_t)(ABK_CARD_FRAME + k)] = image(GFX_FRAME_CARD);
    }
    for (int r = 0; r < ADDRESS_ROWS_SHOWN; r++) {
        t[(size_t)rowControl(r, ABK_ROW_HISTORY)] = image(GFX_HISTORY);
        t[(size_t)rowControl(r, ABK_ROW_WRITE)] = image(GFX_WRITE);
        t[(size_t)rowControl(r, ABK_ROW_DELETE)] = image(GFX_DELETE);
        t[(size_t)(ABK_ROW_AREA + r)] = image(243142);
    }
    t[ABK_BACKGROUND] = image(GFX_BACK_CARDS);
    t[ABK_PICTURE] = image(244191);
    return t;
}();

const std::array<CONTROL_DESC, ABK_COUNT> kControls = [] {
    std::array<CONTROL_DESC, ABK_COUNT> t{};
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kImages[(size_t)i], handler};
    };
    auto text = [&](int i, int x, int y) { t[(size_t)i] = {CTL_TEXT, x, y, 0, 0, CTL_ACTIVE, &kText, nullptr}; };
    img(ABK_GUILD_DETAIL, 259, 45, 41, 17, onGuildDetail);
    img(ABK_VIEW_PREV, 19, 30, 18, 18, onViewArrow);
    img(ABK_VIEW_NEXT, 124, 30, 18, 18, onViewArrow);
    img(ABK_SORT_PREV, 19, 49, 18, 18, onSortArrow);
    img(ABK_SORT_NEXT, 124, 49, 18, 18, onSortArrow);
    img(ABK_PAGE_BACK, 19, 333, 18, 18, onPageArrow);
    img(ABK_PAGE_FORWARD, 42, 333, 18, 18, onPageArrow);
    img(ABK_VIEW_LABEL, 42, 33, 0, 0, nullptr);
    img(ABK_SORT_LABEL, 42, 52, 0, 0, nullptr);
    img(ABK_CLOSE, 310, 9, 11, 11, handleCloseButton);
    img(ABK_TAB, 218, 353, 39, 24, onTab);
    img(ABK_TAB + 1, 271, 352, 38, 25, onTab);
    img(ABK_TAB + 2, 143, 349, 60, 25, onTab);
    img(ABK_MINI_PICTURE, 120, 8, 0, 0, nullptr);
    img(ABK_UP, 310, 69, 11, 11, onScrollArrow);
    img(ABK_DOWN, 310, 315, 11, 11, onScrollArrow);
    img(ABK_THUMB, 310, 80, 0, 14, nullptr);
    // The track fills the gap between the scroll arrows exactly: the upper one ends at 69 + 11 =
    // 80, and 80 + 235 = 315 is the top of the lower one. Moving an arrow means changing this too.
    t[ABK_TRACK] = {CTL_TRACKER, 309, 80, 11, 235, CTL_ACTIVE, nullptr, trackScrollThumb};
    t[ABK_WHEEL] = {CTL_AREA, 0, 0, 331, 381, CTL_ACTIVE, nullptr, onWheel};
    img(ABK_GROUP_MAIL, 219, 45, 19, 19, onGroupMail);
    text(ABK_GUILD_SERVER, 200, 30);
    for (int k = 0; k < ADDRESS_CARDS_SHOWN; k++) {
        // The step equals the frame height of 87, so the card frames join without gaps: the frame
        // of card 2 starts at 67 + 174 = 241. Rows are laid out likewise with 29.
        int dy = CARD_STEP_Y * k;
        img(ABK_TITLE_CHANGE + 2 * k, 142, 84 + dy, 18, 18, onTitleChange);
        img(ABK_TITLE_CHANGE + 2 * k + 1, 282, 84 + dy, 18, 18, onTitleChange);
        img(cardControl(k, ABK_CARD_HISTORY), 222, 120 + dy, 19, 19, onRecordButton);
        img(cardControl(k, ABK_CARD_WRITE), 243, 120 + dy, 19, 19, onRecordButton);
        img(cardControl(k, ABK_CARD_DELETE), 264, 120 + dy, 19, 19, onRecordButton);
        text(cardControl(k, ABK_CARD_NAME), 165, 71 + dy);
        text(cardControl(k, ABK_CARD_LEVEL), 279, 71 + dy);
        text(cardControl(k, ABK_CARD_THIRD), 165, 87 + dy);
        text(cardControl(k, ABK_CARD_TITLE), 165, 102 + dy);
        text(cardControl(k, ABK_CARD_SERVER), 151, 133 + dy);
        img(ABK_CARD_FRAME + k, 16, 67 + dy, 292, 87, onCardFrame);
    }
    for (int r = 0; r < ADDRESS_ROWS_SHOWN; r++) {
        int dy = ROW_STEP_Y * r;
        img(rowControl(r, ABK_ROW_HISTORY), 242, 72 + dy, 19, 19, onRecordButton);
        img(rowControl(r, ABK_ROW_WRITE), 263, 72 + dy, 19, 19, onRecordButton);
        img(rowControl(r, ABK_ROW_DELETE), 284, 72 + dy, 19, 19, onRecordButton);
        text(rowControl(r, ABK_ROW_NAME), 56, 80 + dy);
        text(rowControl(r, ABK_ROW_SERVER), 173, 80 + dy);
        img(ABK_ROW_AREA + r, 15, 68 + dy, 230, 29, onRowArea);
    }
    img(ABK_BACKGROUND, 0, 0, 0, 0, nullptr);
    img(ABK_PICTURE, 12, 27, 0, 0, nullptr);
    t[ABK_SIDE] = {CTL_AREA, 331, 0, 20, 130, CTL_ACTIVE, nullptr, handleTitleBar};
    return t;
}();
// placeOf takes everything from ABK_ROW up to ABK_ROW_AREA as row parts, and up to ABK_CARD_FRAME
// as card parts. These checks stop the build if the control numbers no longer meet without a gap.
static_assert(rowControl(ADDRESS_ROWS_SHOWN - 1, ABK_ROW_SERVER) == ABK_ROW_AREA - 1);
static_assert(cardControl(ADDRESS_CARDS_SHOWN - 1, ABK_CARD_SERVER) == ABK_CARD_FRAME - 1);

}   // namespace

int addressBookSlots(int tab)
{
    switch (tab) {
    case ADDRESS_TAB_CARDS: return CARD_SLOTS;
    case ADDRESS_TAB_GUILD: {
        int n = guildInfo.guildMemberCount;
        // A guild of 37 members still gives 100 slots, and a count above the member table is cut
        // to its size, so scrolling never reaches past the table.
        return n < ROSTER_MIN_SLOTS ? ROSTER_MIN_SLOTS : n > GUILD_MEMBER_COUNT ? GUILD_MEMBER_COUNT : n;
    }
    default: return SENDER_SLOTS;
    }
}

// The highest position that still fills the page: slots less page size. It changes with tab and
// view mode, so do not keep the value across a change of either.
int addressBookLastFirst() { return addressBookSlots(shownTab()) - pageSize(); }

int updateAddressBookWindow(int input)
{
    // Only an input of -1 sets the window up; other values return at once.
    if (input != -1)
        return 1;
    st().addressTab = ADDRESS_TAB_CARDS;
    // Anything but the list value counts as the detail view, so an odd saved value cannot leave
    // the window without a layout. The scroll positions are not reset here; the thumb call below
    // brings the active one into range.
    st().addressViewMode = addressBookView == ADDRESS_VIEW_LIST ? ADDRESS_VIEW_LIST : ADDRESS_VIEW_DETAIL;
    layoutAddressBook(st().addressViewMode, ADDRESS_TAB_CARDS);
    checkUnreadMail();
    placeAddressBookThumb();
    return 1;
}

int drawAddressBookWindow(int)
{
    if (!pCurWindow)
        return 1;
    // The dragged thumb is read first so that the records filled in below match its place in the
    // same draw. The controls are drawn last, once their texts and graphics are set.
    followAddressBookThumb();
    stepUnreadBlink();
    fillAddressBookWindow();
    drawWindowControls();
    return 1;
}

void installAddressBookWindow()
{
    // Clears tab, scroll positions, blink state and pending deletion before the handlers that use
    // them are installed.
    addressBookWindow = {};
    installWindowDesc(WINDOW_ADDRESS_BOOK, kControls.data(), ABK_COUNT, updateAddressBookWindow, drawAddressBookWindow,
                      nullptr);
    uiHooks.canInviteToGuild = [] { return hasGuildRight(GUILD_RIGHT_ADMIT); };
}
