/*
 * Takes typed bytes into the field pFocusEdit points to, moves and draws its cursor, and keeps the
 * chat lines sent earlier. Bytes reach inputChar, which pairs them into whole characters;
 * insertChar places each one and trims the text by the lines splitLines finds, the same lines the
 * up and down moves use. editState is shared by these steps: it holds the waiting lead byte, the
 * blink counter and the history. addEditText must run before drawEditCursor, which draws at the
 * position stored there. loadInputHistory creates the file that saveInputHistory updates in place.
 */
#include "ui/edit.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/config.h"
#include "core/keystate.h"
#include "core/log.h"
#include "core/socialdata.h"
#include "core/tokens.h"
#include "graphics/font.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/textinput.h"
#include "ui/hooks.h"
#include "ui/ime.h"
#include "ui/state.h"
#include "ui/textutil.h"

namespace {

// Enough for the worst case: 287 carriage returns give 288 lines, the last one empty.
constexpr int MAX_EDIT_LINES = EDIT_TEXT_SIZE + 1;

// One display line: its bytes run from start to end (without the carriage
// return that ends it); the next line starts at next.
struct EditLine {
    // "ab\rcd" in a wide field gives {0, 2, 3} and {3, 5, 6}. At a wrap no byte is skipped, so end
    // equals next.
    int start, end, next;
};

// Cuts the text into display lines as addEditText draws them.
int splitLines(const EDIT_FIELD& f, EditLine* lines)
{
    int len = f.length;
    // Without a row width the limit lies beyond the text, so only carriage returns split it.
    int per = f.bytesPerLine > 0 ? f.bytesPerLine : len + 1;
    int count = 0, start = 0;
    while (start <= len && count < MAX_EDIT_LINES) {
        int end = start;
        bool cr = false;
        for (; end < len && end - start < per; end++)
            if (f.text[end] == '\r') {
                cr = true;
                break;
            }
        int next;
        if (cr) {
            next = end + 1;
        } else if (end >= len && end - start < per) {
            // A next beyond the length marks the last line and ends the loop. It also lets
            // lineOfCursor find a cursor standing at the very end.
            next = len + 1;
        } else {
            // The row is full. Walking whole characters from its start shows whether the last one
            // straddles the edge; if so, it moves to the next row. With 4 bytes per row, "abcd"
            // gives {0, 4, 4} and then an empty line {4, 4, 5}, where the cursor goes.
            int i = start;
            while (i < end)
                i += getCharBytes((unsigned char)f.text[i]);
            if (i > end)
                end--;
            next = end;
        }
        lines[count++] = {start, end, next};
        if (next > len)
            break;
        start = next;
    }
    return count;
}

// A cursor at a wrap belongs to the row that begins there, and one on a carriage return to the
// line it ends.
int lineOfCursor(const EditLine* lines, int count, int cursor)
{
    for (int i = 0; i < count; i++)
        if (lines[i].next > cursor)
            return i;
    return count - 1;
}

// Moves the terminator along with the length and pulls the cursor back if it is now outside. n
// must lie within 0 to EDIT_TEXT_MAX.
void setLength(EDIT_FIELD& f, int n)
{
    f.length = n;
    f.text[n] = 0;
    if (f.cursor > n)
        f.cursor = n;
}

// Brings a length and cursor that other code left outside the text back
// into it.
void checkField(EDIT_FIELD& f)
{
    // The range is tested first, so that the terminator test reads inside the array.
    if (f.length < 0 || f.length > EDIT_TEXT_MAX || f.text[f.length] != 0) {
        f.length = (int)strnlen(f.text, EDIT_TEXT_MAX);
        f.text[f.length] = 0;
    }
    if (f.cursor < 0 || f.cursor > f.length)
        f.cursor = f.length;
}

// The focused field, checked; null when no field has the focus.
EDIT_FIELD* focusedField()
{
    if (pFocusEdit)
        checkField(*pFocusEdit);
    return pFocusEdit;
}

// Drops a first byte left alone at the end of the text.
void dropLoneLead(EDIT_FIELD& f)
{
    if (getLastCharKindN(f.text, f.length) == LAST_CHAR_LONE_LEAD)
        setLength(f, f.length - 1);
}

// Inserts one whole character (one or two bytes) at the cursor and keeps
// the text within the field's size and lines.
void insertChar(EDIT_FIELD& f, const uint8_t* bytes, int n)
{
    int len = f.length;
    int cur = f.cursor;
    // In a full field the tail gives way to the new character: at length 287, cursor 10 and two
    // bytes, 275 bytes move up and the last two are lost.
    int total = len + n < EDIT_TEXT_MAX ? len + n : EDIT_TEXT_MAX;
    int kept = total - cur - n;   // bytes after the cursor that stay
    if (kept > 0)
        std::memmove(f.text + cur + n, f.text + cur, (size_t)kept);
    for (int i = 0; i < n && cur + i < EDIT_TEXT_MAX; i++)
        f.text[cur + i] = (char)bytes[i];
    // May pass the end when the field is full; setLength brings it back. The lone lead check
    // follows because the cut can split the last character.
    f.cursor = cur + n;
    setLength(f, total);
    dropLoneLead(f);

    EditLine lines[MAX_EDIT_LINES];
    int count = splitLines(f, lines);
    int allowed = f.lineCount > 0 ? f.lineCount : 1;
    // The excess is cut at the end of the last permitted line, whatever the cursor's place, so
    // typing in the middle of a full field drops its tail. The extra empty line after an exactly
    // full row costs no text.
    if (count > allowed) {
        setLength(f, lines[allowed - 1].end);
        dropLoneLead(f);
    }
    editState.editCursorBlink = CURSOR_BLINK_SHOW;
}

bool composing() { return imeCompStr[0] != 0; }

bool keyHeld(int vk) { return (keyState[vk] & KEY_HOLD) != 0; }

// Moves a cursor that stands on a second byte back onto its first.
void alignCursor(EDIT_FIELD& f)
{
    // Columns and steps are counted in bytes, so a move can land inside a two-byte character.
    if (getCharPosKind(f.text, f.cursor) == CHAR_POS_TRAIL)
        f.cursor--;
}

// The lines of the focused multi-line field and the cursor's line; -1 when
// the cursor does not move between lines now.
int startLineMove(EditLine* lines, int* count)
{
    if (!focusedField() || composing())
        return -1;
    // The blink restarts even in a one-line field, where the cursor then stays put.
    editState.editCursorBlink = CURSOR_BLINK_SHOW;
    if (pFocusEdit->lineCount < 2)
        return -1;
    *count = splitLines(*pFocusEdit, lines);
    return lineOfCursor(lines, *count, pFocusEdit->cursor);
}

void historyPath(char* out, size_t size) { std::snprintf(out, size, "%s\\chathis.dat", dataFolder); }

void clearLine(EDIT_FIELD& f)
{
    f.text[0] = 0;
    f.length = 0;
    f.cursor = 0;
    f.scroll = 0;
}

// Types the entry through typeString, so chatInput must have the focus; browseInputHistory checks
// that first.
void loadHistoryEntry(int n)
{
    clearLine(chatInput);
    typeString(editState.inputHistory.line[n]);
    int width = uiHooks.chatLineCharsHook ? uiHooks.chatLineCharsHook() : chatInput.bytesPerLine;
    // Shows the end of a long line: 100 bytes in a width of 40 start at byte 60, or at 61 if 60 is
    // a second byte.
    int scroll = chatInput.length - width;
    if (scroll > 0 && getCharPosKind(chatInput.text, scroll) == CHAR_POS_TRAIL)
        scroll++;
    chatInput.scroll = scroll > 0 ? scroll : 0;
}

}   // namespace

void initEditField(EDIT_FIELD* field, int x, int y, int layer, int font, int color, const char* text, int lineCount,
                   int bytesPerLine, int lineSpacing, int password)
{
    if (!field)
        return;
    *field = EDIT_FIELD{};
    field->x = x;
    field->y = y;
    field->layer = layer;
    field->font = font;
    field->color = color;
    field->lineCount = lineCount;
    field->bytesPerLine = bytesPerLine;
    field->lineSpacing = lineSpacing;
    field->password = password;
    if (text) {
        // Typing goes to the focused field, so the focus is lent to this one for the moment. The
        // pointer is set directly, because setFocusEdit would also switch the host's text input.
        // The line limits above must be set by now, as insertChar trims by them.
        EDIT_FIELD* old = pFocusEdit;
        pFocusEdit = field;
        typeString(text);
        pFocusEdit = old;
    }
}

EDIT_FIELD* setFocusEdit(EDIT_FIELD* field)
{
    pFocusEdit = field;
    // A first byte typed in the old field must not pair with a byte meant for the new one.
    editState.editLeadByte = 0;
    // A password field takes no composition: nothing of it is shown.
    bool hidden = field && field->password;
    plat::setImeComposing(!hidden);
    if (hidden) {
        imeCompStr[0] = 0;
        imeCompAttr[0] = 0;
        imeCandidateList.count = 0;
    }
    // Starting the host's text input again would drop its composition.
    if (field && !plat::textInputActive())
        plat::startTextInput();
    else if (!field)
        plat::stopTextInput();
    return field;
}

void setEditFocus(EDIT_FIELD* field) { setFocusEdit(field); }

void typeString(const char* text)
{
    if (!pFocusEdit || !text)
        return;
    for (int i = 0; i < EDIT_TEXT_MAX && text[i]; i++)
        inputChar((uint8_t)text[i]);
    // A text that ends in half a character leaves nothing waiting.
    editState.editLeadByte = 0;
}

void inputChar(uint8_t c)
{
    if (!focusedField())
        return;
    EDIT_FIELD& f = *pFocusEdit;
    // The second byte is tested before anything else, since it may itself look like a lead byte.
    // For 0xB0 0xA1 the first call only stores 0xB0 and the second inserts both.
    if (editState.editLeadByte) {
        uint8_t pair[2] = {(uint8_t)editState.editLeadByte, c};
        editState.editLeadByte = 0;
        // A control byte or zero is no second byte: both are dropped.
        if (c >= 0x20)
            insertChar(f, pair, 2);
        return;
    }
    if (c == 0 || (c < 0x20 && c != '\r'))
        return;
    if (isLeadByte(c)) {
        editState.editLeadByte = c;
        return;
    }
    insertChar(f, &c, 1);
}

void moveCursorLeft()
{
    if (!focusedField() || composing())
        return;
    EDIT_FIELD& f = *pFocusEdit;
    if (f.cursor > 0) {
        f.cursor--;
        alignCursor(f);
    }
    editState.editCursorBlink = CURSOR_BLINK_SHOW;
}

void moveCursorRight()
{
    if (!focusedField() || composing())
        return;
    EDIT_FIELD& f = *pFocusEdit;
    if (f.cursor < f.length) {
        f.cursor += getCharBytes((unsigned char)f.text[f.cursor]);
        if (f.cursor > f.length)
            f.cursor = f.length;
    }
    editState.editCursorBlink = CURSOR_BLINK_SHOW;
}

void moveCursorUp()
{
    EditLine lines[MAX_EDIT_LINES];
    int count = 0;
    int li = startLineMove(lines, &count);
    if (li <= 0)
        return;
    EDIT_FIELD& f = *pFocusEdit;
    int col = f.cursor - lines[li].start;
    int aboveLen = lines[li - 1].next - lines[li - 1].start;
    // Subtracting the upper line's full length, its carriage return included, keeps the column:
    // from byte 8 in a line starting at 6, below a line of 6 bytes, the cursor goes to 2.
    if (col < aboveLen) {
        f.cursor -= aboveLen;
    } else {
        // The line above is too short for the column. The cursor walks back to the carriage return
        // that ends it, or at most one row's width: in "ab\rcdefg" it goes from 8 to 2, just after
        // "ab".
        for (int steps = 0; steps < f.bytesPerLine && f.cursor > 0; steps++) {
            f.cursor--;
            if (f.text[f.cursor] == '\r')
                break;
        }
    }
    alignCursor(f);
}

void moveCursorDown()
{
    EditLine lines[MAX_EDIT_LINES];
    int count = 0;
    int li = startLineMove(lines, &count);
    if (li < 0 || li >= count - 1)
        return;
    EDIT_FIELD& f = *pFocusEdit;
    int col = f.cursor - lines[li].start;
    // Adding the current line's full length keeps the column; a shorter line below takes the
    // cursor at its end.
    if (col < lines[li + 1].end - lines[li + 1].start)
        f.cursor += lines[li].next - lines[li].start;
    else
        f.cursor = lines[li + 1].end;
    alignCursor(f);
}

void deleteCharBack()
{
    if (!focusedField())
        return;
    EDIT_FIELD& f = *pFocusEdit;
    if (f.cursor > 0) {
        // Finds the start of the character before the cursor: with a two-byte character at 3 and 4
        // and the cursor at 5, at becomes 3 and two bytes go.
        int at = f.cursor - 1;
        if (getCharPosKind(f.text, at) == CHAR_POS_TRAIL)
            at--;
        int n = f.cursor - at;
        std::memmove(f.text + at, f.text + f.cursor, (size_t)(f.length - f.cursor));
        // Set before setLength, which would otherwise clamp the old position rather than step back
        // over the deleted character.
        f.cursor = at;
        setLength(f, f.length - n);
    }
    editState.editCursorBlink = CURSOR_BLINK_SHOW;
}

void deleteCharAt()
{
    if (!focusedField())
        return;
    EDIT_FIELD& f = *pFocusEdit;
    if (f.cursor < f.length) {
        int n = getCharBytes((unsigned char)f.text[f.cursor]);
        if (f.cursor + n > f.length)
            n = f.length - f.cursor;
        std::memmove(f.text + f.cursor, f.text + f.cursor + n, (size_t)(f.length - f.cursor - n));
        setLength(f, f.length - n);
    }
    editState.editCursorBlink = CURSOR_BLINK_SHOW;
}

void enterEditLine()
{
    // While a composition is open, Enter neither breaks the line nor sends it.
    if (!pFocusEdit || composing())
        return;
    EDIT_FIELD* f = pFocusEdit;
    if (f != &chatInput) {
        if (f == editState.pMailTextField || f == editState.pProfileTextField || f == editState.pMiniMailTextField)
            inputChar('\r');
        editState.editCursorBlink = CURSOR_BLINK_SHOW;
        return;
    }
    if (f->length == 0)
        return;
    int at = editState.inputHistory.writeIndex;
    // A line equal to the newest entry is not stored again. Otherwise the index advances first, so
    // writeIndex names the newest entry; after 63 it returns to 0 and overwrites the oldest.
    if (std::strcmp(f->text, editState.inputHistory.line[at]) != 0) {
        at = (at + 1) % HISTORY_COUNT;
        std::memcpy(editState.inputHistory.line[at], f->text, (size_t)f->length + 1);
        editState.inputHistory.writeIndex = at;
        saveInputHistory(at);
    }
    editState.historyBrowsePos = -1;
    // The hook gets the field's own text, so the line is cleared only afterwards.
    if (uiHooks.sendChatLineHook)
        uiHooks.sendChatLineHook(f->text, chatColor);
    clearLine(*f);
    editState.editCursorBlink = CURSOR_BLINK_SHOW;
}

int drawEditCursor()
{
    EDIT_FIELD* f = pFocusEdit;
    if (!f || (f == &chatInput && !chatInputShown))
        return editState.editCursorBlink;
    // The counter runs from 0 to 39 and the cursor shows from 20 on. Edits and moves set it to 20,
    // which keeps the cursor visible while the user types.
    if (editState.editCursorBlink >= CURSOR_BLINK_SHOW) {
        int font = f->font >= 0 && f->font < FONT_COUNT ? f->font : 0;
        int layer = f->layer + 1 < TEXT_LAYER_COUNT ? f->layer + 1 : TEXT_LAYER_COUNT - 1;
        // Half the glyph's width is taken off so that the bar in its middle stands on the cursor
        // position.
        int x = f->cursorX - fontTbl[font].doubleWidth / 2;
        bool shown = true;
        // During composition the cursor moves right by the width of the composed text before
        // imeCompCursor.
        if (getImeOpenStatus() && imeCompStr[0]) {
            shown = imeCompAttr[0] == 0;
            x += getTextWidthN(imeCompStr, font, imeCompCursor);
        }
        // ｜
        if (shown)
            addTextFont(x, f->cursorY, layer, font, f->color, "\xa3\xfc", 0);
    }
    if (++editState.editCursorBlink >= CURSOR_BLINK_PERIOD)
        editState.editCursorBlink = 0;
    return editState.editCursorBlink;
}

void browseInputHistory()
{
    if (pFocusEdit != &chatInput || composing())
        return;
    bool ctrl = keyHeld(plat::VKEY_CONTROL), shift = keyHeld(plat::VKEY_SHIFT);
    int& write = editState.inputHistory.writeIndex;
    if ((keyState[plat::VKEY_UP] & KEY_REPEAT) && !ctrl && !shift) {
        bool browsing = editState.historyBrowsePos >= 0;
        // The first Up takes the newest entry, later ones go back a step and wrap from 0 to 63. An
        // empty entry stops it, as does coming round to the newest: with write at 5, the last one
        // reached is 6.
        int cand = browsing ? (editState.historyBrowsePos + HISTORY_COUNT - 1) % HISTORY_COUNT : write;
        if (editState.inputHistory.line[cand][0] && !(browsing && cand == write)) {
            editState.historyBrowsePos = cand;
            loadHistoryEntry(cand);
        }
    }
    if ((keyState[plat::VKEY_DOWN] & KEY_REPEAT) && !ctrl && editState.historyBrowsePos >= 0) {
        // Down past the newest entry leaves the history and empties the input line.
        if (editState.historyBrowsePos == write) {
            editState.historyBrowsePos = -1;
            clearLine(chatInput);
        } else {
            editState.historyBrowsePos = (editState.historyBrowsePos + 1) % HISTORY_COUNT;
            loadHistoryEntry(editState.historyBrowsePos);
        }
    }
}

int saveInputHistory(int n)
{
    if (n < 0 || n >= HISTORY_COUNT)
        return 0;
    char path[FOLDER_SIZE + 16];
    historyPath(path, sizeof path);
    // This mode opens only an existing file and keeps its contents, so the other entries survive.
    FILE* fp = plat::openFile(path, "r+b");
    if (!fp)
        return 0;
    int32_t index = n;
    // Writes just entry n and the index; entry 2 begins at byte 578. The chain stops at the first
    // failure.
    bool ok = std::fseek(fp, (long)HISTORY_LINE_SIZE * n, SEEK_SET) == 0 &&
              std::fwrite(editState.inputHistory.line[n], HISTORY_LINE_SIZE, 1, fp) == 1 &&
              std::fseek(fp, (long)offsetof(INPUT_HISTORY, writeIndex), SEEK_SET) == 0 &&
              std::fwrite(&index, sizeof index, 1, fp) == 1;
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // too, because buffered bytes may only be written then.
    ok = std::fclose(fp) == 0 && ok;
    return ok ? 1 : 0;
}

int loadInputHistory()
{
    editState.historyBrowsePos = -1;
    char path[FOLDER_SIZE + 16];
    historyPath(path, sizeof path);
    if (!plat::fileExists(path)) {
        editState.historyBrowsePos = HISTORY_COUNT - 1;
        // Writes the whole image, giving saveInputHistory a file of full size to update.
        plat::writeWholeFile(path, &editState.inputHistory, sizeof editState.inputHistory);
        return 0;
    }
    std::vector<uint8_t> bytes;
    if (!plat::readWholeFile(path, bytes, sizeof editState.inputHistory) ||
        bytes.size() != sizeof editState.inputHistory) {
        logOnce("chathis.dat: not a history of %d bytes, ignored", (int)sizeof editState.inputHistory);
        return 0;
    }
    // Checked in a local copy, so a rejected file leaves the history in memory as it was.
    INPUT_HISTORY h;
    std::memcpy(&h, bytes.data(), sizeof h);
    // The index is used directly to pick a line, so it must be in range before it is accepted.
    if (h.writeIndex < 0 || h.writeIndex >= HISTORY_COUNT) {
        logOnce("chathis.dat: write index %d out of range, ignored", (int)h.writeIndex);
        return 0;
    }
    for (auto& line : h.line) {
        line[HISTORY_LINE_SIZE - 1] = 0;
        // A line cut inside a character keeps only whole characters.
        line[cp949CutLength(line, HISTORY_LINE_SIZE - 1)] = 0;
    }
    editState.inputHistory = h;
    return 1;
}

void addEditText(EDIT_FIELD* field)
{
    if (!field)
        return;
    EDIT_FIELD& f = *field;
    // Must come before the stars are written: it holds the length to 287, which leaves room in
    // masked for the terminator.
    checkField(f);
    // A password field is measured on its stars, so that its cursor tells
    // nothing of the text.
    char masked[EDIT_TEXT_SIZE];
    if (f.password) {
        std::memset(masked, '*', (size_t)f.length);
        masked[f.length] = 0;
    }
    EDIT_TEXT_VIEW v{};
    v.text = f.password ? masked : f.text;
    v.cursor = f.cursor;
    v.length = f.length;
    v.x = f.x;
    v.y = f.y;
    v.layer = f.layer;
    v.font = f.font;
    v.color = f.color;
    v.lineCount = f.lineCount;
    v.bytesPerLine = f.bytesPerLine;
    v.lineSpacing = f.lineSpacing;
    v.password = f.password;
    v.widthLimit = f.widthLimit;
    // Passed by address, so the view works with the field's own scroll position.
    v.scrollOffset = &f.scroll;
    addEditTextView(v, field == pFocusEdit, &f.cursorX, &f.cursorY);
}
