/*
 * Shows the character's own profile and lets it be changed in place. Two copies matter:
 * editProfile, which typing and category choices alter, and the stored profile of the current
 * character, which it is compared with for colours and the Save button. The window's update moves
 * typed text into editProfile and redraws from it; saving sends editProfile and copies it over the
 * stored one. The public switch acts on the stored profile at once, apart from any unsaved edits.
 * installProfileWindow must run first, since it ties the edit lines to their fields and sets the
 * log-in and file hooks.
 */
#include "windows/character/profile.h"

#include <cstring>

#include "core/profiles.h"
#include "core/records.h"
#include "core/status.h"
#include "core/tokens.h"
#include "net/hooks.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winctl.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "ui/wrap.h"
#include "windows/character/status.h"

// The edit-line records in here point at the fields beside them, so clearing or replacing this
// object must be followed by setUpEditLine for every field, as installProfileWindow does.
PROFILE_WINDOW profileWindow;

namespace {

constexpr uint8_t TEXT_FONT = 12;
constexpr int EDIT_LAYER = 3, EDIT_COLOR = 6;
// Colours that tell the player the state of a text: as others may see it, edited but not saved, or
// private.
constexpr int TEXT_SHOWN = 0, TEXT_CHANGED = 6, TEXT_PRIVATE = 7;
constexpr int SE_CATEGORY = 56;
constexpr int PRIVATE_GRAPHIC = 246035;
constexpr int CATEGORY_BUTTON = 243033, CATEGORY_BUTTON_OVER = 243035, CATEGORY_BUTTON_OPEN = 243034;
constexpr int SAVE_BUTTON = 244418, SAVE_BUTTON_OVER = 244420;
constexpr int NOTE_LINE_STEP = 14;

// kUnset and kPrivate are Korean bytes that go out in "PRS", and kUnset is also written into the
// profile. The hints below are GBK bytes and must go through the Gbk variants of the hint calls.
const char kUnset[] = "\xB9\xCC\xBC\xB3\xC1\xA4";                                      // 미설정
const char kPrivate[] = "\xBA\xF1\xB0\xF8\xB0\xB3";                                    // 비공개
const char kHintEdit[] = "\xB5\xA5\xBB\xF7\xC9\xE8\xD6\xC3\xD0\xC5\xCF\xA2\xA1\xA3";   // 单击设置信息。
const char kHintMakePrivate[] =
    "\xB2\xBB\xB9\xAB\xBF\xAA\xB8\xF6\xC8\xCB\xD0\xC5\xCF\xA2\xA1\xA3";                      // 不公开个人信息。
const char kHintMakePublic[] = "\xB9\xAB\xBF\xAA\xB8\xF6\xC8\xCB\xD0\xC5\xCF\xA2\xA1\xA3";   // 公开个人信息。
const char kHintCategory[] =
    "\xB4\xD3\xC1\xD0\xB1\xED\xD6\xD0\xD1\xA1\xD4\xF1\xC4\xDA\xC8\xDD\xA1\xA3";   // 从列表中选择内容。
const char kHintSave[] = "\xB1\xA3\xB4\xE6\xD0\xDE\xB8\xC4\xA1\xA3";              // 保存修改。

// The entry texts' initial texts and places; the fields' places.
constexpr std::array<const char*, PROFILE_ENTRY_COUNT> kEntryTexts{
    "\xB4\xD9\xC5\xF5\xB4\xC2",   // 다투는
    "\xC0\xD6\xB0\xED",           // 있고
    "\xBF\xCD",                   // 와
};
const char kNoteText[] = "\xBF\xCD";   // 와
// The lines of text and their edit lines use these same heights, so a text does not jump when
// typing in it begins.
constexpr std::array<int, PROFILE_ENTRY_COUNT> kEntryY{108, 130, 152};
constexpr int TEXT_X = 97, NOTE_Y = 170;

constexpr CTL_IMAGE_DATA image(int graphicNo, int attrWord = -1) { return charImage(graphicNo, attrWord); }

// Slots not set here stay zeroed: they belong to text and edit controls, or to tabs and frame
// parts whose descriptors come from the shared character-window helpers.
const std::array<CTL_IMAGE_DATA, PFW_COUNT> kImages = [] {
    std::array<CTL_IMAGE_DATA, PFW_COUNT> t{};
    t[PFW_PUBLIC] = image(PRIVATE_GRAPHIC);
    // A starting picture; updateProfileWindow replaces it with the player's face.
    t[PFW_FACE] = image(CLOSE_BUTTON_GRAPHIC + 1);
    for (int i = 0; i < PROFILE_ENTRY_COUNT; i++) {
        t[(size_t)(PFW_CATEGORY + i)] = image(CATEGORY_BUTTON);
        t[(size_t)(PFW_PICTURE + i)] = image(PROFILE_PICTURE_UNSET);
    }
    t[PFW_SAVE] = image(SAVE_BUTTON);
    t[PFW_PANEL] = image(246031);
    return t;
}();

// Starting texts, which updateProfileWindow overwrites with the live values. The slots are indexed
// by control number, so a control's text is found under its own PFW_ value.
constexpr std::array<CTL_TEXT_DESC, PFW_COUNT> kTexts = [] {
    std::array<CTL_TEXT_DESC, PFW_COUNT> t{};
    t[PFW_NICKNAME] = {0, TEXT_FONT, "\xC5\xB8\xC0\xCC\xC6\xB2"};   // 타이틀
    t[PFW_JOB] = {0, TEXT_FONT, "\xC1\xF7\xBE\xF7"};                // 직업
    t[PFW_GUILD] = {0, TEXT_FONT, ""};
    for (int i = 0; i < PROFILE_ENTRY_COUNT; i++)
        t[(size_t)(PFW_ENTRY_TEXT + i)] = {0, TEXT_FONT, kEntryTexts[(size_t)i]};
    for (int k = 0; k < PROFILE_NOTE_LINES; k++)
        t[(size_t)(PFW_NOTE_TEXT + k)] = {0, TEXT_FONT, kNoteText};
    return t;
}();

// The descriptors keep pointers into kImages and kTexts, so those tables must have static lifetime
// and the same indexing by control number.
const std::array<CONTROL_DESC, PFW_COUNT> kControls = [] {
    std::array<CONTROL_DESC, PFW_COUNT> t{};
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kImages[(size_t)i], handler};
    };
    auto text = [&](int i, int x, int y) {
        t[(size_t)i] = {CTL_TEXT, x, y, 0, 0, CTL_ACTIVE, &kTexts[(size_t)i], nullptr};
    };
    text(PFW_NICKNAME, 140, 39);
    text(PFW_JOB, 140, 59);
    text(PFW_GUILD, 140, 79);
    // These boxes take the mouse and are larger than the text needs: entry 1's box starts at 90,
    // 129 while its text is drawn at 97, 130.
    for (int i = 0; i < PROFILE_ENTRY_COUNT; i++)
        t[(size_t)(PFW_ENTRY_EDIT + i)] = {CTL_EDIT, 90, 105 + 24 * i, 168, 14, CTL_ACTIVE, nullptr, onProfileEditLine};
    t[PFW_NOTE_EDIT] = {CTL_EDIT, 90, 177, 168, 54, CTL_ACTIVE, nullptr, onProfileEditLine};
    for (int i = 0; i < PROFILE_ENTRY_COUNT; i++)
        text(PFW_ENTRY_TEXT + i, TEXT_X, kEntryY[(size_t)i]);
    for (int k = 0; k < PROFILE_NOTE_LINES; k++)
        text(PFW_NOTE_TEXT + k, TEXT_X, NOTE_Y + NOTE_LINE_STEP * k);
    // The switch and the face share the corner 15, 29. The switch has the 64 by 72 size and the
    // handler, so clicks on the portrait area go to it.
    img(PFW_PUBLIC, 15, 29, 64, 72, onProfilePublic);
    img(PFW_FACE, 15, 29, 0, 0, nullptr);
    t[PFW_STATUS_TAB] = charTabButton(CTAB_STATUS);
    t[PFW_DETAILS_TAB] = charTabButton(CTAB_DETAILS);
    t[PFW_TITLES_TAB] = charTabButton(CTAB_TITLES);
    t[PFW_OWN_TAB] = charOwnTab(CTAB_PROFILE);
    // The category button, picture and edit box of an entry step by 23, 22 and 24 pixels, so their
    // rows drift slightly: for entry 2 they start at 151, 146 and 153.
    for (int i = 0; i < PROFILE_ENTRY_COUNT; i++) {
        img(PFW_CATEGORY + i, 266, 105 + 23 * i, 20, 20, onProfileCategory);
        img(PFW_PICTURE + i, 73, 102 + 22 * i, 20, 20, nullptr);
    }
    img(PFW_SAVE, 257, 32, 40, 30, onProfileSave);
    img(PFW_PANEL, 15, 36, 0, 0, nullptr);
    // Fills the slots the tables above leave out: name, level, close button, frame, back and side.
    putCharFrame(t.data(), {PFW_NAME, PFW_LEVEL, PFW_CLOSE, PFW_FRAME, PFW_BACK, PFW_SIDE, false});
    return t;
}();

// The working text of edit field f (an entry's, or the note).
char* workingText(int f) { return f < PROFILE_ENTRY_COUNT ? editProfile.entries[f].text : editProfile.comment; }

void setTextColor(int index, int color)
{
    if (CTL_TEXT_DATA* d = curTextData(index))
        d->color = (uint8_t)color;
}

// Compares up to the terminator or the buffer size, so leftover bytes after a shorter text do not
// count as a change, which a memcmp would report.
bool sameText(const char* a, const char* b) { return std::strncmp(a, b, PROFILE_TEXT_SIZE) == 0; }

// Draws entry i, or takes in what is being typed. While its edit line is active the static text is
// hidden and the field's content goes into editProfile at each update, so no separate confirm step
// is needed. Otherwise the working text is shown, coloured by its state against the stored
// profile.
void showEntry(int i, const PROFILE& stored)
{
    PROFILE_ENTRY& e = editProfile.entries[i];
    bool typing = followEditField(&profileWindow.profileEdit[(size_t)i]);
    setCurActive(PFW_ENTRY_TEXT + i, !typing);
    if (typing) {
        copyTextCut(e.text, profileWindow.profileField[(size_t)i].text, sizeof e.text);
        return;
    }
    char text[PROFILE_TEXT_SIZE];
    copyTextCut(text, e.text, sizeof text);
    setCurText(PFW_ENTRY_TEXT + i, text);
    const PROFILE_ENTRY& s = stored.entries[i];
    // A change outranks privacy. With stored category 5 and edited category 0, the entry shows
    // TEXT_CHANGED; once saved, the categories agree and category 0 leaves it at TEXT_PRIVATE,
    // even in a public profile.
    int color = TEXT_PRIVATE;
    if (!sameText(e.text, s.text) || e.categoryId != s.categoryId)
        color = TEXT_CHANGED;
    else if (stored.isPublic && e.categoryId != 0)
        color = TEXT_SHOWN;
    setTextColor(PFW_ENTRY_TEXT + i, color);
}

// Does for the note what showEntry does for an entry, but spreads one text over PROFILE_NOTE_LINES
// controls. The note has no category, so the profile's public flag alone decides between shown and
// private once the text equals the stored one.
void showNote(const PROFILE& stored)
{
    bool typing = followEditField(&profileWindow.profileEdit[PROFILE_NOTE_FIELD]);
    for (int k = 0; k < PROFILE_NOTE_LINES; k++)
        setCurActive(PFW_NOTE_TEXT + k, !typing);
    if (typing) {
        copyTextCut(editProfile.comment, profileWindow.profileField[PROFILE_NOTE_FIELD].text,
                    sizeof editProfile.comment);
        return;
    }
    char note[PROFILE_TEXT_SIZE];
    copyTextCut(note, editProfile.comment, sizeof note);
    int color = !sameText(editProfile.comment, stored.comment) ? TEXT_CHANGED
                : stored.isPublic                              ? TEXT_SHOWN
                                                               : TEXT_PRIVATE;
    for (int k = 0; k < PROFILE_NOTE_LINES; k++) {
        // Room for 28 bytes and the terminator.
        char line[PROFILE_NOTE_LINE_BYTES + 1];
        // A note shorter than four lines must still blank the remaining controls, or lines of an
        // earlier, longer note would stay on screen.
        if (!getWrappedLine(line, sizeof line, note, k, PROFILE_NOTE_LINE_BYTES))
            line[0] = 0;
        setCurText(PFW_NOTE_TEXT + k, line);
        setTextColor(PFW_NOTE_TEXT + k, color);
    }
}

// The texts of "PRS", each escaped: a private entry's as "비공개".
void sendProfileOf(const PROFILE& p)
{
    char sent[PROFILE_FIELDS][PROFILE_TEXT_SIZE];
    for (int i = 0; i < PROFILE_FIELDS; i++) {
        char text[PROFILE_TEXT_SIZE];
        // The category travels unchanged beside the text, while the real text of a private entry
        // stays here and never enters the message.
        if (i < PROFILE_ENTRY_COUNT)
            copyTextCut(text, p.entries[i].categoryId == 0 ? kPrivate : p.entries[i].text, sizeof text);
        else
            copyTextCut(text, p.comment, sizeof text);
        makeEscapeString(text, sent[i], sizeof sent[i]);
    }
    // The three entries are written out by hand, so a different PROFILE_ENTRY_COUNT needs this
    // call and sendPRS changed too.
    sendPRS(netSocket, p.entries[0].categoryId, sent[0], p.entries[1].categoryId, sent[1], p.entries[2].categoryId,
            sent[2], sent[PROFILE_NOTE_FIELD]);
}

// Starts from a blank record so nothing of an earlier set-up survives, then links it to its field.
// The record keeps the field's address, not a copy, so the field must outlive it.
void setUpEditLine(EDIT_LINE_DESC& e, EDIT_FIELD& f, int y, int lines, int bytes, int step)
{
    e = EDIT_LINE_DESC{};
    e.field = &f;
    e.x = TEXT_X;
    e.y = y;
    e.layer = EDIT_LAYER;
    e.font = TEXT_FONT;
    e.color = EDIT_COLOR;
    e.lineCount = lines;
    e.bytesPerLine = bytes;
    e.lineSpacing = step;
}

}   // namespace

void sendProfile(int mode)
{
    PROFILE& stored = currentStoredProfile();
    if (mode == PROFILE_SEND_STORED) {
        sendProfileOf(stored);
        return;
    }
    if (mode != PROFILE_SEND_EDITED)
        return;
    // The filler goes into editProfile itself, so the window, the message and the stored copy
    // agree. A private entry left empty is stored as "미설정" although "PRS" carries "비공개" for it.
    for (int f = 0; f < PROFILE_FIELDS; f++)
        if (workingText(f)[0] == 0)
            copyTextCut(workingText(f), kUnset, PROFILE_TEXT_SIZE);
    sendProfileOf(editProfile);
    // isPublic is not among the copied members: onProfilePublic changes it directly in the stored
    // profile, and a save must not put back an older value.
    std::memcpy(stored.name, editProfile.name, sizeof stored.name);
    std::memcpy(stored.entries, editProfile.entries, sizeof stored.entries);
    std::memcpy(stored.comment, editProfile.comment, sizeof stored.comment);
}

// Redraws the window from the player's status, editProfile and the stored profile. The pictures
// come from editProfile, so a category picked in window 59 is visible before it is saved.
int updateProfileWindow(int)
{
    const PROFILE& stored = currentStoredProfile();
    setCurGraphic(PFW_FACE, playerStatus.valueD16);
    // Graphic 0 shows no picture, which leaves the face visible for a public profile; a private
    // one gets the private picture instead.
    setCurGraphic(PFW_PUBLIC, stored.isPublic ? 0 : PRIVATE_GRAPHIC);
    showCharNameLevel(PFW_NAME, PFW_LEVEL);
    setCurText(PFW_NICKNAME, playerStatus.nickname);
    setCurText(PFW_JOB, ownCaption);
    setCurText(PFW_GUILD, ownGuildName());
    for (int i = 0; i < PROFILE_ENTRY_COUNT; i++)
        setCurGraphic(PFW_PICTURE + i, editProfile.entries[i].picture);
    for (int i = 0; i < PROFILE_ENTRY_COUNT; i++)
        showEntry(i, stored);
    showNote(stored);
    // Asked after showEntry and showNote, which have by then moved typed text into editProfile;
    // asked earlier, the button would lag one update behind the typing.
    setCurActive(PFW_SAVE, isProfileChanged() != 0);
    return 1;
}

// Serves the entries and the note with one handler, which works because PFW_NOTE_EDIT follows the
// entry controls directly: index 8 gives field 3, the note. A click starts editing with the
// working text, so unsaved changes are kept.
int onProfileEditLine(int index, int flags)
{
    int f = index - PFW_ENTRY_EDIT;
    if (f < 0 || f >= PROFILE_FIELDS || !(flags & MF_OVER))
        return 0;
    setHintTextGbk(kHintEdit);
    if (flags & MF_LEFT_DOWN) {
        char text[PROFILE_TEXT_SIZE];
        copyTextCut(text, workingText(f), sizeof text);
        takeEditFocus(index, &profileWindow.profileEdit[(size_t)f], text);
    }
    return 1;
}

int onProfilePublic(int, int flags)
{
    if (!(flags & MF_OVER))
        return 0;
    PROFILE& stored = currentStoredProfile();
    // The hint names what a click would do, not the present state.
    setHintTextGbk(stored.isPublic ? kHintMakePrivate : kHintMakePublic);
    if (!(flags & MF_LEFT_DOWN))
        return 1;
    if (stored.isPublic) {
        sendPRO(netSocket, 0);
        stored.isPublic = 0;
    } else {
        // Going public sends the flag and then the stored texts; unsaved edits stay in editProfile
        // and are not published by this click. Going private needs the flag alone.
        sendPRO(netSocket, 1);
        sendProfile(PROFILE_SEND_STORED);
        stored.isPublic = 1;
    }
    playSe(WSND_MOVE, WSND_X);
    return 1;
}

int onProfileCategory(int index, int flags)
{
    int k = index - PFW_CATEGORY;
    if (k < 0 || k >= PROFILE_ENTRY_COUNT)
        return 0;
    bool over = (flags & MF_OVER) != 0;
    // The button keeps its open look while window 59 is choosing for this entry. The graphic is
    // set before the mouse test so that it also changes when the pointer is elsewhere.
    bool listed = windowSaveTbl[WINDOW_PROFILE_CATEGORY].window && categoryChoiceKind == k;
    setCurGraphic(index, listed ? CATEGORY_BUTTON_OPEN : over ? CATEGORY_BUTTON_OVER : CATEGORY_BUTTON);
    if (!over)
        return 0;
    setHintTextGbk(kHintCategory);
    if (flags & MF_LEFT_DOWN) {
        // Set before opening, because window 59 reads this number to pick its list, title and
        // target entry. Entry number and category kind are the same number.
        categoryChoiceKind = k;
        openWindowAnim(WINDOW_PROFILE_CATEGORY, 1, 0, nullptr);
        playSe(SE_CATEGORY, WSND_X);
    }
    return 1;
}

int onProfileSave(int index, int flags)
{
    showCurButtonGbk(index, flags, SAVE_BUTTON, SAVE_BUTTON_OVER, SAVE_BUTTON_OVER, kHintSave);
    if (!(flags & MF_OVER))
        return 0;
    if (flags & MF_LEFT_DOWN) {
        // Typing has to end before the save: a field still being followed would be copied back
        // into editProfile at the next update and wipe out the "미설정" that sendProfile puts into an
        // empty text. The hook may be unset.
        if (uiHooks.setChatInputFocus)
            uiHooks.setChatInputFocus();
        sendProfile(PROFILE_SEND_EDITED);
        playSe(WSND_MOVE, WSND_X);
    }
    return 1;
}

// The reset comes first because it also clears the edit-line records; set up earlier, they would
// lose their field pointers.
void installProfileWindow()
{
    profileWindow = {};
    for (int i = 0; i < PROFILE_ENTRY_COUNT; i++)
        setUpEditLine(profileWindow.profileEdit[(size_t)i], profileWindow.profileField[(size_t)i], kEntryY[(size_t)i],
                      1, PROFILE_ENTRY_BYTES, 0);
    setUpEditLine(profileWindow.profileEdit[PROFILE_NOTE_FIELD], profileWindow.profileField[PROFILE_NOTE_FIELD], NOTE_Y,
                  PROFILE_NOTE_LINES, PROFILE_NOTE_LINE_BYTES, NOTE_LINE_STEP);
    // Gives the edit code direct access to the note's field, another address that relies on
    // profileWindow staying in place.
    editState.pProfileTextField = &profileWindow.profileField[PROFILE_NOTE_FIELD];
    installWindowDesc(WINDOW_OWN_PROFILE, kControls.data(), PFW_COUNT, updateProfileWindow, nullptr, nullptr);
    // After the log-in: the stored profile, then its public flag.
    netHooks.sendProfileState = [] {
        sendProfile(PROFILE_SEND_STORED);
        sendPRO(netSocket, currentStoredProfile().isPublic != 0 ? 1 : 0);
    };
    netHooks.resetCreateProfileHook = resetCreatedProfile;
    uiHooks.readCategoryFile = [] { readCategoryFile(); };
    uiHooks.writeSocialFiles = writeProfileAndCategoryFiles;
}
