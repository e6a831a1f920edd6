/*
 * Fills the profile windows 62 and 64 and runs the mini mail window 63. A type 40 message reaches
 * openProfileView, which parses it into viewedProfile before opening 62; the updates copy the
 * profile into the controls again, so newer data shows without reopening. The mail button stores
 * the addressee in profileViewWindow and opens 63, whose send button answers the server, records
 * the mail when the addressee has a history card, and asks both windows to close.
 * installProfileViewWindows has to run first, because it resets the shared state, sets up the edit
 * line and registers the windows.
 */
#include "windows/character/profileview.h"

#include <array>
#include <cstdio>

#include "core/profiles.h"
#include "core/serverwin.h"
#include "core/status.h"
#include "core/tokens.h"
#include "graphics/graphicnumber.h"
#include "net/hooks.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winctl.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "ui/wrap.h"
#include "windows/character/profilesearch.h"
#include "windows/character/status.h"

PROFILE_VIEW_WINDOW profileViewWindow;

namespace {

constexpr int TYPE_PROFILE_VIEW = 40;
constexpr uint8_t TEXT_FONT = 12;
constexpr int MAIL_BUTTON = 244251, MAIL_BUTTON_OVER = 244253;
constexpr int COST_DIGIT_GRAPHIC = 245520;
constexpr int COST_X = 80, COST_Y = 30, COST_STEP = 8;
constexpr int SE_MAIL_SENT = 78;
// The profile windows' distance from window 59 (closeProfileWindow).
constexpr int CHAIN_VIEW = 3, CHAIN_MAIL = 4;

constexpr int MAIL_TEXT_X = 22, MAIL_TEXT_Y = 70, MAIL_LAYER = 3, MAIL_COLOR = 0, MAIL_LINE_STEP = 12;
// The name and body are escaped into these two sizes, and sendMiniMail joins them in a buffer of
// 256 + 1024 + 32 = 1312 bytes, which leaves room for the numbers and bars.
constexpr int NAME_SIZE = 256, TEXT_SIZE = 1024, REPLY_SIZE = 1023;

const char kHintCost[] = "\xB9\xCC\xB4\xCF \xB8\xDE\xC0\xCF\xC0\xBB \xBC\xDB\xBD\xC5\xC7\xCF\xB7\xC1\xB8\xE9 %dG "
                         "\xB0\xC9\xB8\xB3\xB4\xCF\xB4\xD9. ";   // 미니 메일을 송신하려면 %dG 걸립니다.

// The entry texts are 22 apart like the category pictures, which viewControls puts at 102, 124 and
// 146, so a text starts 6 below the top of its picture.
constexpr std::array<int, PROFILE_ENTRY_COUNT> kEntryY{108, 130, 152};
constexpr std::array<int, PROFILE_VIEW_NOTE_LINES> kNoteY{170, 184, 198, 212};
// The category pictures' lists: the buy entry's categories are the sale list's.
constexpr std::array<int, PROFILE_ENTRY_COUNT> kPictureList{0, 0, 1};

constexpr CTL_IMAGE_DATA image(int graphicNo) { return charImage(graphicNo); }
constexpr CTL_TEXT_DESC kText{0, TEXT_FONT, ""};

// The control descriptors keep pointers into this table, so it has to stay in static storage.
// PVW_FACE has no image here and gets its graphic from showProfile.
const std::array<CTL_IMAGE_DATA, PVW_COUNT> kViewImages = [] {
    std::array<CTL_IMAGE_DATA, PVW_COUNT> t{};
    t[PVW_CLOSE] = image(CLOSE_BUTTON_GRAPHIC + 1);
    t[PVW_MAIL] = image(MAIL_BUTTON);
    for (int i = 0; i < PROFILE_ENTRY_COUNT; i++)
        t[(size_t)(PVW_CATEGORY + i)] = image(PROFILE_PICTURE_UNSET);
    t[PVW_PANEL] = image(246031);
    t[PVW_DIM] = image(244401);
    t[PVW_BACK] = image(246029);
    return t;
}();

// The layout of 62 and 64; 64 has no mini-mail button.
std::array<CONTROL_DESC, PVW_COUNT> viewControls(bool mailButton)
{
    std::array<CONTROL_DESC, PVW_COUNT> t{};
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kViewImages[(size_t)i], handler};
    };
    auto text = [&](int i, int x, int y) { t[(size_t)i] = {CTL_TEXT, x, y, 0, 0, CTL_ACTIVE, &kText, nullptr}; };
    img(PVW_CLOSE, 296, 8, 12, 12, handleCloseButton);
    text(PVW_NAME, 70, 10);
    text(PVW_LEVEL, 272, 11);
    text(PVW_NICKNAME, 140, 39);
    text(PVW_TITLE2, 140, 59);
    text(PVW_GUILD, 140, 79);
    for (int i = 0; i < PROFILE_ENTRY_COUNT; i++)
        text(PVW_ENTRY_TEXT + i, 97, kEntryY[(size_t)i]);
    for (int k = 0; k < PROFILE_VIEW_NOTE_LINES; k++)
        text(PVW_NOTE + k, 97, kNoteY[(size_t)k]);
    img(PVW_MAIL, 257, 32, 40, 30, onMiniMailButton);
    // The button is switched off rather than left out, so both windows keep the same control
    // numbers and showProfile can fill either.
    if (!mailButton)
        t[PVW_MAIL].active = 0;
    img(PVW_FACE, 15, 29, 0, 0, nullptr);
    for (int i = 0; i < PROFILE_ENTRY_COUNT; i++)
        img(PVW_CATEGORY + i, 73, 102 + 22 * i, 0, 0, nullptr);
    img(PVW_PANEL, 15, 36, 0, 0, nullptr);
    img(PVW_DIM, 12, 27, 0, 0, nullptr);
    img(PVW_BACK, 0, 0, 0, 0, nullptr);
    return t;
}
const std::array<CONTROL_DESC, PVW_COUNT> kViewControls = viewControls(true);
const std::array<CONTROL_DESC, PVW_COUNT> kDisplayControls = viewControls(false);

const std::array<CTL_IMAGE_DATA, MMW_COUNT> kMailImages = [] {
    std::array<CTL_IMAGE_DATA, MMW_COUNT> t{};
    t[MMW_CLOSE] = image(CLOSE_BUTTON_GRAPHIC + 1);
    t[MMW_SEND] = image(MAIL_BUTTON);
    t[MMW_LABEL] = image(246051);
    t[MMW_NAME_PANEL] = image(244235);
    t[MMW_PANEL] = image(244231);
    t[MMW_BACK] = image(244230);
    return t;
}();

const std::array<CONTROL_DESC, MMW_COUNT> kMailControls = [] {
    std::array<CONTROL_DESC, MMW_COUNT> t{};
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kMailImages[(size_t)i], handler};
    };
    img(MMW_CLOSE, 191, 9, 12, 12, handleCloseButton);
    img(MMW_SEND, 154, 28, 50, 18, onMiniMailSend);
    t[MMW_TEXT_AREA] = {CTL_EDIT, MAIL_TEXT_X, MAIL_TEXT_Y, 170, 120, CTL_ACTIVE, nullptr, onMiniMailTextArea};
    t[MMW_NAME] = {CTL_TEXT, 21, 48, 0, 0, CTL_ACTIVE, &kText, nullptr};
    // Place 0 is the units and sits rightmost: the digits run from x 80 down to 80 - 8 * 7 = 24.
    for (int p = 0; p < MINI_MAIL_COST_PLACES; p++)
        img(MMW_DIGIT + p, COST_X - COST_STEP * p, COST_Y, 0, 0, nullptr);
    img(MMW_LABEL, 20, 28, 0, 0, nullptr);
    img(MMW_NAME_PANEL, 16, 46, 0, 0, nullptr);
    img(MMW_PANEL, 14, 23, 0, 0, nullptr);
    img(MMW_BACK, 0, 0, 0, 0, nullptr);
    return t;
}();

PROFILE_VIEW_WINDOW& state() { return profileViewWindow; }

// The look and cost hint of the mail buttons; true when pressed.
bool mailButtonPressed(int index, int flags)
{
    // No hint is passed here, because the hint holds the current cost and has to be formatted
    // below.
    showCurButton(index, flags, MAIL_BUTTON, MAIL_BUTTON_OVER, MAIL_BUTTON_OVER, nullptr);
    // False covers both no mouse and a mouse without a press, so the callers test MF_OVER again to
    // choose their return value.
    if (!(flags & MF_OVER))
        return false;
    char hint[128];
    std::snprintf(hint, sizeof hint, kHintCost, categoryTable.miniMailCost);
    setHintText(hint);
    return (flags & MF_LEFT_DOWN) != 0;
}

// Windows 62 and 64 from their profile; picture is the face's graphic.
void showProfile(const PROFILE& p, int picture)
{
    // The setCur calls write to the current window, so this may run only from the update of window
    // 62 or 64.
    setCurText(PVW_NAME, p.name);
    char level[16];
    std::snprintf(level, sizeof level, "%d", p.level);
    setCurText(PVW_LEVEL, level);
    setCurText(PVW_NICKNAME, p.nickname);
    setCurText(PVW_TITLE2, p.titleText2);
    setCurText(PVW_GUILD, p.guildName);
    for (int i = 0; i < PROFILE_ENTRY_COUNT; i++) {
        setCurText(PVW_ENTRY_TEXT + i, p.entries[i].text);
        setCurGraphic(PVW_CATEGORY + i, p.entries[i].picture);
    }
    char note[PROFILE_TEXT_SIZE];
    // The comment is cut to the local buffer first and then wrapped into lines of at most 28
    // bytes.
    copyTextCut(note, p.comment, sizeof note);
    for (int k = 0; k < PROFILE_VIEW_NOTE_LINES; k++) {
        char line[MINI_MAIL_LINE_BYTES + 1];
        // A short comment has fewer lines than the window; the rest are blanked so that nothing of
        // the profile shown before stays behind.
        if (!getWrappedLine(line, sizeof line, note, k, MINI_MAIL_LINE_BYTES))
            line[0] = 0;
        setCurText(PVW_NOTE + k, line);
    }
    setCurGraphic(PVW_FACE, picture);
}

void showCost()
{
    // A negative cost is shown as 0. With 120 the loop sets 0, 2 and 1 from the right, then cost
    // is 0 and the places left get graphic 0.
    int cost = categoryTable.miniMailCost > 0 ? categoryTable.miniMailCost : 0;
    for (int p = 0; p < MINI_MAIL_COST_PLACES; p++) {
        // Places above the highest digit show nothing; a cost of 0 its units.
        bool shown = p == 0 || cost > 0;
        setCurGraphic(MMW_DIGIT + p, shown ? COST_DIGIT_GRAPHIC + cost % 10 : 0);
        cost /= 10;
    }
}

// An empty mail text field at the window.
void startMailText()
{
    // The descriptor's text is what the field starts from, so it is emptied before the set-up.
    // Without a current window just the text is cleared.
    state().miniMailEditDesc.text[0] = 0;
    if (pCurWindow)
        placeEditField(&state().miniMailEditDesc, pCurWindow->x, pCurWindow->y, EDIT_LINE_SET_UP);
}

void sendMiniMail(const char* mail)
{
    const PROFILE_VIEW_WINDOW& s = state();
    char name[NAME_SIZE], body[TEXT_SIZE];
    // The fields are escaped before the bars are put between them, and sendProfileReply escapes
    // the whole once more. parseProfileView mirrors this: it unescapes the whole, then each text
    // field.
    escapeString(s.miniMailTargetName, name, sizeof name);
    escapeString(mail, body, sizeof body);
    char text[NAME_SIZE + TEXT_SIZE + 32];
    // A mail "hello" to user 7 called "name" becomes "7|name|hello|0".
    std::snprintf(text, sizeof text, "%d|%s|%s|%d", s.miniMailTargetId, name, body, 0);
    sendProfileReply(MINI_MAIL_SEND_BUTTON, text, REPLY_SIZE);
}

void openProfileView(int, int, int, const char* text)
{
    // Parsed before the window opens, so its first update already shows the new profile.
    parseProfileView(text);
    openWindowAnim(WINDOW_PROFILE_VIEW, 1, 0, nullptr);
}

}   // namespace

void parseProfileView(const char* data)
{
    // This points to a scratch copy that the next call of unescapedProfileText overwrites, so the
    // fields are read out of it before anything else asks for one.
    const char* text = unescapedProfileText(data);
    PROFILE& p = viewedProfile;
    p.profileId = getIntegerToken(text, '|', 1);
    readProfileText(text, 2, p.name, sizeof p.name);
    p.level = getIntegerToken(text, '|', 3);
    readProfileText(text, 4, p.titleText2, sizeof p.titleText2);
    readProfileText(text, 5, p.nickname, sizeof p.nickname);
    readProfileText(text, 6, p.guildName, sizeof p.guildName);
    p.picture = getIntegerToken(text, '|', 7);
    for (int i = 0; i < PROFILE_ENTRY_COUNT; i++) {
        PROFILE_ENTRY& e = p.entries[i];
        // Entry i takes fields 8 + 2i and 9 + 2i, that is 8 and 9, 10 and 11, 12 and 13, which is
        // why the comment follows as field 14.
        e.categoryId = getIntegerToken(text, '|', 8 + 2 * i);
        readProfileText(text, 9 + 2 * i, e.text, sizeof e.text);
        // Category -1 skips the lookup, and a lookup that finds nothing also gives -1; both end
        // with the unset picture.
        int graphic = e.categoryId == -1 ? -1 : getCategoryPicture(e.categoryId, kPictureList[(size_t)i]);
        e.picture = graphic == -1 ? PROFILE_PICTURE_UNSET : graphic;
    }
    readProfileText(text, 14, p.comment, sizeof p.comment);
}

void openProfileDisplay() { openWindow(WINDOW_PROFILE_DISPLAY); }

int updateProfileView(int)
{
    closeProfileWindowWalkedAway();
    showProfile(viewedProfile, viewedProfile.picture);
    return 1;
}

int closeProfileView()
{
    // The server window is given up first, then window 63 (59 + 4) is asked to close, since it was
    // opened from this profile.
    serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    closeProfileWindow(CHAIN_MAIL);
    return 1;
}

int onMiniMailButton(int index, int flags)
{
    if (!mailButtonPressed(index, flags))
        return (flags & MF_OVER) ? 1 : 0;
    // Too little gold is refused before the compose window opens, so no text is typed for a mail
    // that cannot be paid.
    if (playerStatus.gold < categoryTable.miniMailCost) {
        playSe(WSND_REFUSE, WSND_X);
        return 1;
    }
    PROFILE_VIEW_WINDOW& s = state();
    // The addressee is copied, because a later type 40 message overwrites viewedProfile while the
    // mail may still be being written.
    s.miniMailTargetId = viewedProfile.profileId;
    copyTextCut(s.miniMailTargetName, viewedProfile.name, sizeof s.miniMailTargetName);
    openWindow(WINDOW_MINI_MAIL_WRITE);
    playSe(WSND_MOVE, WSND_X);
    return 1;
}

int updateProfileDisplay(int)
{
    showProfile(displayedProfile, replaceGraphicNo(displayedProfile.picture));
    return 1;
}

int updateMiniMail(int input)
{
    PROFILE_VIEW_WINDOW& s = state();
    // A window opened afresh starts with an empty text.
    if (input == -1)
        startMailText();
    setCurText(MMW_NAME, s.miniMailTargetName);
    // Places the field again at every update so that it follows the window when that is moved;
    // EDIT_LINE_MOVE is used here, not the set-up that starts a new text.
    if (pCurWindow)
        placeEditField(&s.miniMailEditDesc, pCurWindow->x, pCurWindow->y, EDIT_LINE_MOVE);
    showCost();
    return 1;
}

int onMiniMailTextArea(int index, int flags)
{
    if (!(flags & MF_OVER) || !(flags & MF_LEFT_DOWN))
        return (flags & MF_OVER) ? 1 : 0;
    PROFILE_VIEW_WINDOW& s = state();
    // A field that already has the focus is left alone, so a click inside it does not start it
    // again.
    if (pFocusEdit == &s.miniMailEdit)
        return 1;
    // The focus comes back with the text typed so far.
    char text[EDIT_LINE_TEXT_SIZE];
    // Copied out first, because takeEditFocus gets the descriptor of the same field the text comes
    // from.
    copyTextCut(text, s.miniMailEdit.text, sizeof text);
    takeEditFocus(index, &s.miniMailEditDesc, text);
    playSe(WSND_MOVE, WSND_X);
    return 1;
}

int onMiniMailSend(int index, int flags)
{
    if (!mailButtonPressed(index, flags))
        return (flags & MF_OVER) ? 1 : 0;
    PROFILE_VIEW_WINDOW& s = state();
    // Cut to the size of a history entry, so the text sent and the text recorded are the same.
    char mail[sizeof miniMailHistory[0][0].text];
    copyTextCut(mail, s.miniMailEdit.text, sizeof mail);
    if (mail[0] == 0) {
        playSe(WSND_REFUSE, WSND_X);
        return 1;
    }
    sendMiniMail(mail);
    // Without a card for the addressee the mail still goes out but leaves no history entry.
    int card = findMiniMailSender(s.miniMailTargetId);
    if (card >= 0) {
        char date[sizeof miniMailHistory[0][0].date];
        formatMailDate(date, sizeof date);
        pushMiniMail(card, 1, date, mail);
    }
    // Both are asked by number, so the compose window closes even when window 62 is no longer
    // open.
    closeProfileWindow(CHAIN_VIEW);
    closeProfileWindow(CHAIN_MAIL);
    playSe(SE_MAIL_SENT, WSND_X);
    // Empties the field after the text was sent and recorded; doing it earlier would lose nothing
    // from the local copy but the next mail must not begin with the old text.
    startMailText();
    return 1;
}

void installProfileViewWindows()
{
    // The reset comes first because it also wipes the edit line's descriptor. Ten lines at a step
    // of 12 give 120, the height of the text area in kMailControls.
    profileViewWindow = {};
    setUpProfileEditLine(
        profileViewWindow.miniMailEditDesc, &profileViewWindow.miniMailEdit,
        {MAIL_TEXT_X, MAIL_TEXT_Y, MAIL_LAYER, MAIL_COLOR, MINI_MAIL_LINES, MINI_MAIL_LINE_BYTES, MAIL_LINE_STEP});
    installWindowDesc(WINDOW_PROFILE_VIEW, kViewControls.data(), PVW_COUNT, updateProfileView, nullptr,
                      closeProfileView);
    installWindowDesc(WINDOW_MINI_MAIL_WRITE, kMailControls.data(), MMW_COUNT, updateMiniMail, nullptr, nullptr);
    installWindowDesc(WINDOW_PROFILE_DISPLAY, kDisplayControls.data(), PVW_COUNT, updateProfileDisplay, nullptr,
                      nullptr);
    setServerWindowOpener(TYPE_PROFILE_VIEW, openProfileView);
    netHooks.openOwnProfileWindow = openProfileDisplay;
}
