/*
 * Shows one mail at a time out of the box shared with a single partner. The shared state holds the
 * partner and an index, and drawing looks the mail up afresh through shownMail, so the step
 * buttons, the hud hook and the arrival hook change what is seen just by changing that state. The
 * opening update picks the mail to begin with and saves the boxes; drawing then copies the texts
 * into the controls and marks the mail read. Replying hands the same kind and entry on to the
 * writing window.
 */
#include "windows/social/mailread.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/charslot.h"
#include "core/draw_attr.h"
#include "core/guild.h"
#include "core/mail.h"
#include "core/records.h"
#include "core/socialdata.h"
#include "core/status.h"
#include "core/tokens.h"
#include "graphics/displist.h"
#include "net/hooks.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "ui/wrap.h"
#include "windows/character/status.h"
#include "windows/social/mailwrite.h"

MAIL_READ_WINDOW mailReadWindow;

namespace {

constexpr uint8_t TEXT_FONT = 12;
constexpr uint8_t COLOR_OWN = 0;
constexpr uint8_t COLOR_RECEIVED = 4;
constexpr int MINI_SENDER_COUNT = 20;
constexpr size_t PARTNER_NAME_MAX = 16;
// Line i of the body stands at y 52 + 12 * i, so the ten lines run from 52 to 160.
constexpr int LINE_X = 25, LINE_Y = 52, LINE_STEP = 12;
constexpr int OPEN_FLAGS = 1, OPEN_PLAIN = 0;

constexpr int REPLY = 244251, REPLY_OVER = 244253, REPLY_HELD = 244252;
constexpr BUTTON_LOOK kPrevLook{243030, 243032, 243031};
constexpr BUTTON_LOOK kNextLook{243033, 243035, 243034};
constexpr int RULE_GRAPHIC = 244236;
constexpr int BACKDROP_GRAPHIC = 244230;
constexpr int PANEL_GRAPHIC = 244231;
// The literal is too large for a positive int, hence the cast.
constexpr int PANEL_COLOR = (int)0x80FFFFFF;

// The partner's face: its frame and the place of both, from the window's corner.
constexpr int FACE_FRAME = 245042;
constexpr int FACE_X = 202, FACE_Y = 216;
constexpr int FACE_PRIO = 223;

const char kHintReply[] =
    "\xBC\xB1\xC5\xC3\xC7\xCF\xB0\xED \xC0\xD6\xB4\xC2 \xBB\xF3\xB4\xEB\xBF\xA1\xB0\xD4 "
    "\xB8\xDE\xC0\xCF\xC0\xBB \xBA\xB8\xB3\xC0\xB4\xCF\xB4\xD9.";   // 선택하고 있는 상대에게 메일을 보냅니다.
const char kHintPrev[] = "\xC0\xFC\xC0\xC7 \xB8\xDE\xC0\xCF\xBF\xA1";           // 전의 메일에
const char kHintNext[] = "\xB4\xD9\xC0\xBD\xC0\xC7 \xB8\xDE\xC0\xCF\xBF\xA1";   // 다음의 메일에

constexpr CTL_IMAGE_DATA image(int graphicNo, int attrWord = -1) { return charImage(graphicNo, attrWord); }

// Filled by control number, so a change of the enum's order needs no change here. The text
// controls' entries stay zero and are not pointed at.
const std::array<CTL_IMAGE_DATA, MRW_COUNT> kImages = [] {
    std::array<CTL_IMAGE_DATA, MRW_COUNT> t{};
    t[MRW_CLOSE] = image(CLOSE_BUTTON_GRAPHIC);
    t[MRW_REPLY] = image(REPLY);
    t[MRW_PREV] = image(kPrevLook.normal);
    t[MRW_NEXT] = image(kNextLook.normal);
    t[MRW_RULE] = image(RULE_GRAPHIC);
    t[MRW_BACKDROP] = image(BACKDROP_GRAPHIC);
    t[MRW_PANEL] = image(PANEL_GRAPHIC, PANEL_COLOR);
    return t;
}();

// The descriptions start empty; fillMailReadWindow sets the real texts at each draw.
constexpr std::array<CTL_TEXT_DESC, MRW_COUNT> kTexts = [] {
    std::array<CTL_TEXT_DESC, MRW_COUNT> t{};
    for (auto& d : t)
        d = {0, TEXT_FONT, ""};
    return t;
}();

// A control's place in this table is its number. The entries keep pointers into kImages and
// kTexts, which therefore have to live as long as the window description.
const std::array<CONTROL_DESC, MRW_COUNT> kControls = [] {
    std::array<CONTROL_DESC, MRW_COUNT> t{};
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kImages[(size_t)i], handler};
    };
    auto text = [&](int i, int x, int y) {
        t[(size_t)i] = {CTL_TEXT, x, y, 0, 0, CTL_ACTIVE, &kTexts[(size_t)i], nullptr};
    };
    img(MRW_CLOSE, 191, 9, 11, 11, handleCloseButton);
    img(MRW_REPLY, 154, 27, 49, 17, handleMailReplyButton);
    img(MRW_PREV, 15, 180, 18, 18, handleMailPrevButton);
    img(MRW_NEXT, 77, 180, 18, 18, handleMailNextButton);
    for (int i = 0; i < MAIL_READ_LINES; i++)
        text(MRW_LINE + i, LINE_X, LINE_Y + LINE_STEP * i);
    text(MRW_NUMBER, 35, 183);
    text(MRW_NAME, 18, 30);
    text(MRW_HEADER, 115, 180);
    img(MRW_RULE, 16, 45, 0, 0, nullptr);
    // The backdrop's area is 230 by 210, so its handler gets the pointer across the window and can
    // show the face from there.
    img(MRW_BACKDROP, 0, 0, 230, 210, showMailPartnerFace);
    img(MRW_PANEL, 13, 25, 0, 0, nullptr);
    return t;
}();

// The shown mail's fields; every pointer null when the partner has no box.
// Name-card and guild boxes hold MAIL_DATA, the mini-mail history its own
// record of the same layout.
struct SHOWN_MAIL {
    // Doubles as the test for a mail record: header and body may be read only when this is set.
    // The name can be filled without it.
    uint8_t* unread = nullptr;
    bool sent = false;
    const char* header = nullptr;
    const char* body = nullptr;
    const char* name = "";
    int face = 0;
};

// Takes either record type. The view points into the box itself, so clearing the unread mark
// through it changes the stored mail, and it should not be kept past a change of the box.
template <typename Mail> SHOWN_MAIL viewOf(Mail& m, const char* header, const char* body, const char* name, int face)
{
    return {&m.unread, m.sent != 0, header, body, name, face};
}

// The boxes are kept apart by character slot: slot 1 has the second set, any other value the
// first.
int ownBox() { return charSlotNo == 1 ? 1 : 0; }

// An index out of range becomes 0, not the nearest end: 12 gives 0, and so does -1.
int clampIndex(int index) { return index < 0 || index >= MAIL_BOX_SIZE ? 0 : index; }

// The partner's box: its ten mails by index, or none.
SHOWN_MAIL shownMail(int index)
{
    const MAIL_READ_WINDOW& s = mailReadWindow;
    int e = s.mailReadEntry;
    int i = clampIndex(index);
    switch (s.mailReadKind) {
    case MAIL_KIND_CARD:
        if (e >= 0 && e < ADDRESS_COUNT) {
            MAIL_DATA& m = mailBox[ownBox()][e][i];
            return viewOf(m, m.header, m.body, addressBook[e].name, addressBook[e].valueA7);
        }
        break;
    case MAIL_KIND_GUILD:
        if (e >= 0 && e < GUILD_MEMBER_COUNT) {
            const GUILD_MEMBER& g = guildMembers[e];
            int b = getGuildMailBoxIndex(g.memberKey);
            // A member with whom no mail box exists still gives his name, so the window shows it
            // above empty lines.
            if (b < 0) {
                SHOWN_MAIL none;
                none.name = g.memberName;
                return none;
            }
            MAIL_DATA& m = guildMailBox[ownBox()][b].mails[i];
            return viewOf(m, m.header, m.body, g.memberName, g.memberValueE);
        }
        break;
    case MAIL_KIND_MINI:
        if (e >= 0 && e < MINI_SENDER_COUNT) {
            MINI_MAIL_ENTRY& m = miniMailHistory[e][i];
            return viewOf(m, m.date, m.text, miniMailSenders[e].name, miniMailSenders[e].number2);
        }
        break;
    default: break;
    }
    // An entry outside its book, or an unknown kind, gives an empty view with no name.
    return {};
}

void setLineColor(int index, uint8_t color)
{
    if (CTL_TEXT_DATA* d = curTextData(index))
        d->color = color;
}

void fillMailReadWindow()
{
    SHOWN_MAIL m = shownMail(mailReadWindow.mailReadIndex);
    // Zeroed first: without a record they stay empty, and the loop below blanks the lines of the
    // mail shown before.
    char header[sizeof MAIL_DATA::header] = {};
    char body[sizeof MAIL_DATA::body] = {};
    if (m.unread) {
        *m.unread = 0;
        // The box's texts ended inside their fields.
        copyTextCut(header, m.header, sizeof header);
        copyTextCut(body, m.body, sizeof body);
    }
    // Only what follows the first slash is shown: "12/03/04" becomes "03/04". A header without a
    // slash shows nothing.
    const char* slash = std::strchr(header, '/');
    setCurText(MRW_HEADER, slash ? slash + 1 : "");
    uint8_t color = m.sent ? COLOR_OWN : COLOR_RECEIVED;
    for (int i = 0; i < MAIL_READ_LINES; i++) {
        char line[CTL_TEXT_SIZE];
        if (!getWrappedLine(line, sizeof line, body, i, MAIL_READ_WRAP))
            line[0] = '\0';
        setCurText(MRW_LINE + i, line);
        setLineColor(MRW_LINE + i, color);
    }
    char name[CTL_TEXT_SIZE];
    copyTextCut(name, m.name, PARTNER_NAME_MAX + 1);
    setCurText(MRW_NAME, name);
    char number[16];
    // The index counts from 0, the display from 1: index 0 reads " 1/10".
    std::snprintf(number, sizeof number, "%2d/%2d", clampIndex(mailReadWindow.mailReadIndex) + 1, MAIL_BOX_SIZE);
    setCurText(MRW_NUMBER, number);
}

int stepMail(int index, int flags, const BUTTON_LOOK& look, const char* hint, int step)
{
    // In the frame of the press the button is already passed on as held, so its pressed look does
    // not wait for the next frame.
    int shown = (flags & MF_LEFT_DOWN) ? flags | MF_LEFT_HELD : flags;
    showCurButton(index, shown, look.normal, look.over, look.held, hint);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    int i = clampIndex(mailReadWindow.mailReadIndex) + step;
    // Wraps at both ends. The size is added first because % keeps the sign in C++: from 0 back
    // gives (-1 + 10) % 10 = 9, from 9 on gives 20 % 10 = 0.
    mailReadWindow.mailReadIndex = (i + MAIL_BOX_SIZE) % MAIL_BOX_SIZE;
    playSe(WSND_MOVE, WSND_X);
    return 1;
}

// Leaves the index alone; the window's opening update chooses it.
void setMailReadTarget(int kind, int entry)
{
    mailReadWindow.mailReadKind = kind;
    mailReadWindow.mailReadEntry = entry;
}

// A mail pushed onto the shown card's or sender's box: the shown mail moved
// one place further.
void followArrivedMail(int kind, int entry)
{
    MAIL_READ_WINDOW& s = mailReadWindow;
    if (!windowSaveTbl[WINDOW_MAIL_READ].window || s.mailReadKind != kind || s.mailReadEntry != entry)
        return;
    // The arrival takes index 0, so a reader at 3 has to go to 4 to keep his mail. At the last
    // index there is no further place and the index stays.
    if (s.mailReadIndex < MAIL_BOX_SIZE - 1)
        s.mailReadIndex++;
}

}   // namespace

void openMailReadWindow(int kind, int entry)
{
    // Set before the opening, whose update looks for unread mail in this partner's box.
    setMailReadTarget(kind, entry);
    openWindowAnim(WINDOW_MAIL_READ, OPEN_FLAGS, OPEN_PLAIN, nullptr);
}

void pickMailToShow()
{
    mailReadWindow.mailReadIndex = 0;
    // Goes from the highest index down, because higher means older: with 2 and 5 unread, 5 is
    // chosen.
    for (int i = MAIL_BOX_SIZE - 1; i >= 0; i--) {
        SHOWN_MAIL m = shownMail(i);
        if (m.unread && *m.unread) {
            mailReadWindow.mailReadIndex = i;
            return;
        }
    }
}

int updateMailReadWindow(int input)
{
    // -1 marks the opening call. Picking again in later frames would undo the reader's steps.
    if (input != -1)
        return 1;
    pickMailToShow();
    saveMailData();
    saveGuildMailData();
    checkUnreadMail();
    return 1;
}

int drawMailReadWindow(int)
{
    // Comes before the controls are drawn, so a step or an arrival is seen in the same frame.
    fillMailReadWindow();
    drawWindowControls();
    return 1;
}

// Index 0 is the newest mail, so this button goes towards newer mails and the next button towards
// older ones.
int handleMailPrevButton(int index, int flags) { return stepMail(index, flags, kPrevLook, kHintPrev, -1); }

int handleMailNextButton(int index, int flags) { return stepMail(index, flags, kNextLook, kHintNext, 1); }

int handleMailReplyButton(int index, int flags)
{
    showCurButton(index, flags, REPLY, REPLY_OVER, REPLY_HELD, kHintReply);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    replyToMail(mailReadWindow.mailReadKind, mailReadWindow.mailReadEntry);
    playSe(WSND_MOVE, WSND_X);
    return 1;
}

int showMailPartnerFace(int, int flags)
{
    if (!(flags & MF_OVER) || !pCurWindow)
        return 0;
    SHOWN_MAIL m = shownMail(mailReadWindow.mailReadIndex);
    // The null test has to come first, since header and body are null without a record. A slot
    // with both texts empty counts as no mail.
    if (!m.unread || (!m.header[0] && !m.body[0]))
        return 0;
    DRAW_ATTR attr = defaultDrawAttr();
    attr.drawFlags = DRAW_BASE_PALETTE;
    int x = pCurWindow->x + FACE_X;
    int y = pCurWindow->y + FACE_Y;
    addDispSprite(x, y, FACE_PRIO, FACE_FRAME, 0, &attr);
    // A mail the player sent shows his own face, a received one the partner's.
    addDispSprite(x, y, FACE_PRIO, m.sent ? playerStatus.valueD16 : m.face, 0, &attr);
    return 1;
}

void installMailReadWindow()
{
    // Reset before the hooks are set, so they find a fresh state.
    mailReadWindow = {};
    installWindowDesc(WINDOW_MAIL_READ, kControls.data(), MRW_COUNT, updateMailReadWindow, drawMailReadWindow, nullptr);
    uiHooks.setMailReadTarget = setMailReadTarget;
    netHooks.mailArrivedFor = followArrivedMail;
}
