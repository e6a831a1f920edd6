/*
 * Mirrors the host input method's composition in the ime* globals, draws it at the focused field's
 * cursor and applies the edit keys. handleImeComposition copies in what the host reports and types
 * finished text into the field; drawImeComposition then paints the copy, with findClause locating
 * the part being converted. An empty imeCompStr means that nothing is being composed: drawing
 * stops there, and handleEditKeys lets Backspace and Delete reach the field.
 */
#include "ui/ime.h"

#include <cstring>
#include <string>

#include "core/keystate.h"
#include "core/tokens.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "platform/keys.h"
#include "platform/textinput.h"
#include "ui/chatlog.h"
#include "ui/edit.h"
#include "ui/textutil.h"

namespace {

constexpr int COMP_TEXT_COLOR = 0;   // white
constexpr int COMP_BOX_COLOR = 1;
constexpr int CLAUSE_BOX_COLOR = 252;
constexpr int CANDIDATE_LAYER = 4;
constexpr int CANDIDATE_BOX_PRIO = 217;
constexpr int BOX_FILLED = 1;
constexpr int VKEY_V = plat::VKEY_A + ('V' - 'A');

// Ending both strings at their first byte is enough, since readers stop at the terminator or at
// count; older bytes stay behind it.
void clearComposition()
{
    imeCompStr[0] = 0;
    imeCompAttr[0] = 0;
    imeCompCursor = 0;
    imeCandidateList.count = 0;
}

bool repeatKey(int vk) { return (keyState[vk] & KEY_REPEAT) != 0; }

// The pixel span [start, end) of the clause being converted; false when
// there is none.
bool findClause(int font, int* start, int* end)
{
    // imeCompAttr runs parallel to imeCompStr, one attribute per byte. With three two-byte
    // characters marked converted, target, converted, s becomes 2 and the scan ends at i = 4, so
    // the span is the width of the first 2 bytes to that of the first 4.
    int len = (int)std::strlen(imeCompStr);
    int s = -1;
    for (int i = 0; i < len;) {
        int a = (unsigned char)imeCompAttr[i];
        if (s < 0) {
            // Text still in the input state ahead of any target means there is no clause to mark.
            if (a == plat::IME_ATTR_INPUT)
                return false;
            if (a == plat::IME_ATTR_TARGET_CONVERTED || a == plat::IME_ATTR_TARGET_NOTCONVERTED)
                s = i;
        } else if (a == plat::IME_ATTR_CONVERTED || a == plat::IME_ATTR_INPUT) {
            *start = getTextWidthN(imeCompStr, font, s);
            *end = getTextWidthN(imeCompStr, font, i);
            return true;
        }
        // Steps by whole characters, so that neither the attribute lookup nor the measured prefix
        // splits a double-byte character.
        i += getCharBytes((unsigned char)imeCompStr[i]);
    }
    // A clause that reaches the end of the text meets no closing attribute and is measured to len.
    if (s < 0)
        return false;
    *start = getTextWidthN(imeCompStr, font, s);
    *end = getTextWidthN(imeCompStr, font, len);
    return true;
}

}   // namespace

void initIme()
{
    releaseIme();
    readImeModes();
}

void releaseIme()
{
    clearComposition();
    plat::stopTextInput();
}

int getImeOpenStatus() { return plat::imeOpen() ? 1 : 0; }

// Drops the composition both at the host and in the local copy; with the IME closed it leaves both
// alone.
void resetImeOpenStatus()
{
    if (!getImeOpenStatus())
        return;
    plat::cancelImeComposition();
    clearComposition();
}

// The flags tell which parts changed: a part without its flag keeps its earlier contents. The
// candidates are taken afresh on every call, whatever the flags.
void handleImeComposition(uint32_t flags)
{
    const plat::ImeComposition& c = plat::imeComposition();
    // A password field shows nothing composed; its result is typed all the same.
    bool hidden = pFocusEdit && pFocusEdit->password;

    imeCandidateList.count = 0;
    if (!hidden) {
        int n = (int)c.candidates.size() < IME_CANDIDATE_MAX ? (int)c.candidates.size() : IME_CANDIDATE_MAX;
        for (int i = 0; i < n; i++)
            copyTextCut(imeCandidateList.text[i], c.candidates[i].c_str(), IME_CANDIDATE_SIZE);
        imeCandidateList.count = n;
        imeCandidateList.selection = c.selection;
    }
    // The result goes in byte by byte, so a double-byte character takes two inputChar calls. This
    // must come before the password return below, or such a field would lose its text.
    if (flags & plat::IME_CHANGE_RESULTSTR) {
        for (size_t i = 0; i < c.result.size() && i < 255 && c.result[i]; i++)
            inputChar((uint8_t)c.result[i]);
    }
    if (hidden) {
        clearComposition();
        return;
    }
    if (flags & plat::IME_CHANGE_COMPSTR)
        copyTextCut(imeCompStr, c.text.c_str(), sizeof imeCompStr);
    if (flags & plat::IME_CHANGE_COMPATTR) {
        // At most 255 attributes are copied, which leaves the last byte of the buffer for the
        // terminator.
        int n = (int)c.attr.size() < 255 ? (int)c.attr.size() : 255;
        std::memcpy(imeCompAttr, c.attr.data(), (size_t)n);
        imeCompAttr[n] = 0;
    }
    if (flags & plat::IME_CHANGE_CURSORPOS) {
        // Measured after the new text is in place, because the cursor is held within it: with 6
        // bytes of text, 9 becomes 6 and -1 becomes 0.
        int len = (int)std::strlen(imeCompStr);
        imeCompCursor = c.cursor < 0 ? 0 : c.cursor > len ? len : c.cursor;
        editState.editCursorBlink = CURSOR_BLINK_SHOW;
    }
}

void readImeModes()
{
    imeConversionMode = plat::imeConversionMode();
    imeSentenceMode = 0;
}

void drawImeComposition()
{
    EDIT_FIELD* f = pFocusEdit;
    if (!f)
        return;
    int font = f->font >= 0 && f->font < FONT_COUNT ? f->font : 0;
    int h = fontTbl[font].textHeight;
    int cx = f->cursorX, cy = f->cursorY;
    // The host's candidate window, if it shows one, opens at the cursor.
    plat::setTextInputRect(cx, cy, 1, h);
    if (f->password || !getImeOpenStatus() || !imeCompStr[0])
        return;

    int layer = f->layer;
    // The text goes one layer above its field, or on the last layer if there is none above.
    int textLayer = layer + 1 < TEXT_LAYER_COUNT ? layer + 1 : TEXT_LAYER_COUNT - 1;
    int prio = layer == 0 ? 210 : 224;
    addTextFont(cx, cy, textLayer, font, COMP_TEXT_COLOR, imeCompStr, 0);
    int w = getTextWidth(imeCompStr, font);
    addDispBox(cx - 1, cy - 1, cx + w, cy + h, prio, COMP_BOX_COLOR, BOX_FILLED);

    // s also serves as the candidates' left edge: the clause's start, or the start of the
    // composition when there is no clause.
    int s = 0, e = 0;
    if (findClause(font, &s, &e))
        addDispBox(cx + s - 1, cy - 1, cx + e, cy + h, prio + 1, CLAUSE_BOX_COLOR, BOX_FILLED);
    else
        s = 0;

    int count = imeCandidateList.count < IME_CANDIDATE_MAX ? imeCandidateList.count : IME_CANDIDATE_MAX;
    for (int i = 0; i < count; i++) {
        if (i == imeCandidateList.selection)
            continue;
        // Rows count from the selected candidate, which is skipped because the composition
        // occupies its line. With selection 2 and a height of 16, candidate 0 lies 32 pixels above
        // the cursor line and candidate 3 lies 16 below.
        int r = i - imeCandidateList.selection;
        const char* t = imeCandidateList.text[i];
        addTextFont(cx + s, cy + r * h, CANDIDATE_LAYER, font, COMP_TEXT_COLOR, t, 0);
        addDispBox(cx + s - 1, cy + r * h - 1, cx + s + getTextWidth(t, font), cy + (r + 1) * h, CANDIDATE_BOX_PRIO,
                   COMP_TEXT_COLOR, BOX_FILLED);
    }
}

void handleEditKeys()
{
    if (!pFocusEdit)
        return;
    bool ctrl = keyState[plat::VKEY_CONTROL] & KEY_HOLD;
    bool shift = keyState[plat::VKEY_SHIFT] & KEY_HOLD;
    if (!ctrl && !shift) {
        if (repeatKey(plat::VKEY_UP))
            moveCursorUp();
        if (repeatKey(plat::VKEY_DOWN))
            moveCursorDown();
        if (repeatKey(plat::VKEY_LEFT))
            moveCursorLeft();
        if (repeatKey(plat::VKEY_RIGHT))
            moveCursorRight();
    }
    // While a composition is shown, Backspace and Delete edit it in the
    // host's input method, not the field.
    if (!imeCompStr[0]) {
        if (repeatKey(plat::VKEY_BACK))
            deleteCharBack();
        if (repeatKey(plat::VKEY_DELETE))
            deleteCharAt();
    }
    if (repeatKey(plat::VKEY_RETURN))
        enterEditLine();
    // Tests the trigger bit, not the repeat bit used for the other keys, so holding the keys does
    // not paste over and over.
    if (ctrl && (keyState[VKEY_V] & KEY_TRIGGER))
        pasteClipboard();
}
