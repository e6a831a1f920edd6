/*
 * Moves window positions and settings between the live globals and the layout file, with
 * layoutFileBuf as the file's exact image. Loading sets the defaults first, then checks length,
 * version and a few positions before applyWindowLayout copies the records out, so a rejected file
 * leaves the defaults standing. Saving fills the image from the globals and writes it whole.
 * layoutFileLength decides how many records count as read, so it must be set before the image is
 * applied.
 */
#include "ui/layout.h"

#include <cstring>
#include <vector>

#include "core/chardata.h"
#include "core/log.h"
#include "platform/files.h"
#include "ui/chatlog.h"
#include "ui/shortcuts.h"
#include "ui/window.h"

namespace {

constexpr int64_t LAYOUT_SIZE = (int64_t)sizeof(WINDOW_LAYOUT);
constexpr int64_t RECORD_SIZE = (int64_t)sizeof(LAYOUT_RECORD);

constexpr int DEFAULT_CHAT_WIDTH = CHAT_WIDTH_MIN;
constexpr int DEFAULT_CHAT_HEIGHT = CHAT_HEIGHT_MIN;

// Records that the file held; the rest keep their defaults.
int recordsRead()
{
    if (layoutFileLength == LAYOUT_SIZE)
        return WINDOW_ID_COUNT;
    // The 4 bytes are the version field. A file one record short has 18948 bytes, and (18948 - 4)
    // / 296 gives 64 of the 65 records. Length 0 gives -4 / 296, which truncates to 0 records.
    return (int)((layoutFileLength - 4) / RECORD_SIZE);
}

// A setting that picks one of n windows or forms; another value is dropped.
int checkedChoice(int value, int n, const char* name)
{
    if (value >= 0 && value < n)
        return value;
    logOnce("%s: %s %d dropped", LAYOUT_FILE, name, value);
    return 0;
}

// A size that picks the chat window's graphics and cut rectangles: one out
// of its range is brought to the nearest end.
int clampedSize(int value, int lo, int hi, const char* name)
{
    if (value >= lo && value <= hi)
        return value;
    logOnce("%s: %s %d out of %d..%d", LAYOUT_FILE, name, value, lo, hi);
    return value < lo ? lo : hi;
}

// Reads the fields that storeWindowLayout writes, so a setting added to one must be added to the
// other at the same index. Windows past the records read are skipped and their settings stay as
// they are.
void applySettings(int records)
{
    auto has = [records](int id) { return id < records; };
    const LAYOUT_RECORD* r = layoutFileBuf.rec;
    if (has(WINDOW_STATUS_LARGE)) {
        statusPanelSize = checkedChoice(r[WINDOW_STATUS_LARGE].setting[0], 3, "status panel");
        showLpFpGauges = r[WINDOW_STATUS_LARGE].setting[1] == 1 ? 1 : 0;
    }
    if (has(WINDOW_ACTION_MENU))
        actionMenuForm = checkedChoice(r[WINDOW_ACTION_MENU].setting[0], 2, "action menu");
    if (has(WINDOW_ITEMS)) {
        // Keeps the low byte as a signed value, so the default -1 survives the trip: it is stored
        // as a 32-bit -1, masked to 255 and narrowed back to -1.
        equipPanelState = (int8_t)(r[WINDOW_ITEMS].setting[0] & 0xFF);
        battleItemWndMode = (int8_t)(r[WINDOW_ITEMS].setting[1] & 0xFF);
    }
    if (has(WINDOW_ADDRESS_BOOK))
        addressBookView = r[WINDOW_ADDRESS_BOOK].setting[0];
    if (has(WINDOW_SYSTEM_MENU))
        shortcutMode = r[WINDOW_SYSTEM_MENU].setting[0];
    if (has(WINDOW_LOCATION_BAR))
        windowSaveTbl[WINDOW_LOCATION_BAR].reopen = r[WINDOW_LOCATION_BAR].setting[0];
    if (has(WINDOW_GESTURE_BAR))
        windowSaveTbl[WINDOW_GESTURE_BAR].reopen = r[WINDOW_GESTURE_BAR].setting[0];
    if (has(WINDOW_CHAT_BAR)) {
        chatWidth = clampedSize(r[WINDOW_CHAT_BAR].setting[0], CHAT_WIDTH_MIN, CHAT_WIDTH_MAX, "chat width");
        chatHeight = clampedSize(r[WINDOW_CHAT_BAR].setting[1], CHAT_HEIGHT_MIN, CHAT_HEIGHT_MAX, "chat height");
        chatBarMode = checkedChoice(r[WINDOW_CHAT_BAR].setting[2], 2, "chat bar");
    }
}

}   // namespace

void clearLayoutFileBuf() { std::memset(&layoutFileBuf, 0, sizeof layoutFileBuf); }

// Covers positions and most settings; showLpFpGauges and chatBarMode are left as they stand.
void setDefaultWindowLayout()
{
    for (int id = 0; id < WINDOW_ID_COUNT; id++) {
        windowSaveTbl[id].x = windowDescs[id].x;
        windowSaveTbl[id].y = windowDescs[id].y;
    }
    statusPanelSize = 0;
    actionMenuForm = 0;
    equipPanelState = -1;
    battleItemWndMode = -1;
    addressBookView = 0;
    shortcutMode = SHORTCUTS_STD;
    windowSaveTbl[WINDOW_LOCATION_BAR].reopen = 0;
    windowSaveTbl[WINDOW_GESTURE_BAR].reopen = 0;
    chatWidth = DEFAULT_CHAT_WIDTH;
    chatHeight = DEFAULT_CHAT_HEIGHT;
}

// Compares the saved x of three windows with their built-in x. Changing one of these in
// windowDescs therefore makes existing files count as stale. A short file that ends before one of
// these records is compared with the zero left by clearLayoutFileBuf.
int isWindowLayoutStale()
{
    for (int id : {WINDOW_STATUS_LARGE, WINDOW_ACTION_MENU, WINDOW_BOTTOM_BAR})
        if (layoutFileBuf.rec[id].x != windowDescs[id].x)
            return 1;
    return 0;
}

// Gives windows beyond the end of a short file their built-in positions. A file 592 bytes short
// lacks two records, so ids 63 and 64 are filled in. Returns 0, changing nothing, when the file is
// too long or not short by whole records.
int fixShortWindowLayout()
{
    if (layoutFileLength == LAYOUT_SIZE)
        return 1;
    int64_t missing = LAYOUT_SIZE - layoutFileLength;
    if (missing < 0 || missing % RECORD_SIZE != 0)
        return 0;
    for (int id = recordsRead(); id < WINDOW_ID_COUNT; id++) {
        windowSaveTbl[id].x = windowDescs[id].x;
        windowSaveTbl[id].y = windowDescs[id].y;
    }
    return 1;
}

// Needs layoutFileBuf and layoutFileLength filled beforehand; it does not check the version or
// staleness itself, as loadWindowLayout does that first.
int applyWindowLayout()
{
    int records = recordsRead();
    for (int id = 0; id < records; id++) {
        windowSaveTbl[id].x = layoutFileBuf.rec[id].x;
        windowSaveTbl[id].y = layoutFileBuf.rec[id].y;
    }
    fixShortWindowLayout();
    applySettings(records);
    return 1;
}

int loadWindowLayout()
{
    setDefaultWindowLayout();
    clearLayoutFileBuf();
    layoutFileLength = 0;
    std::vector<uint8_t> bytes;
    if (!plat::readWholeFile(LAYOUT_FILE, bytes, (size_t)LAYOUT_SIZE))
        return 0;
    int64_t len = (int64_t)bytes.size();
    // A file of the full size, or one short by whole records; any other
    // length is a torn write.
    int64_t missing = LAYOUT_SIZE - len;
    // The shortest length accepted is 300 bytes, the version and one record: 18944 bytes are then
    // missing, exactly 64 records.
    if (len < 4 + RECORD_SIZE || missing % RECORD_SIZE != 0) {
        logOnce("%s: %lld bytes, defaults kept", LAYOUT_FILE, (long long)len);
        return 0;
    }
    std::memcpy(&layoutFileBuf, bytes.data(), bytes.size());
    // Must precede applyWindowLayout, which works out the record count from it.
    layoutFileLength = len;
    if (layoutFileBuf.version != LAYOUT_VERSION || isWindowLayoutStale()) {
        setDefaultWindowLayout();
        return 0;
    }
    return applyWindowLayout();
}

// Clearing first makes the unused bytes of each record zero in the file. Positions come from
// windowSaveTbl, not from the open windows themselves, so a moved window has to be entered there
// before saving.
void storeWindowLayout()
{
    clearLayoutFileBuf();
    layoutFileBuf.version = LAYOUT_VERSION;
    LAYOUT_RECORD* r = layoutFileBuf.rec;
    for (int id = 0; id < WINDOW_ID_COUNT; id++) {
        r[id].x = windowSaveTbl[id].x;
        r[id].y = windowSaveTbl[id].y;
    }
    r[WINDOW_STATUS_LARGE].setting[0] = statusPanelSize;
    r[WINDOW_STATUS_LARGE].setting[1] = showLpFpGauges == 1 ? 1 : 0;
    r[WINDOW_ACTION_MENU].setting[0] = actionMenuForm;
    r[WINDOW_ITEMS].setting[0] = equipPanelState;
    r[WINDOW_ITEMS].setting[1] = battleItemWndMode;
    r[WINDOW_ADDRESS_BOOK].setting[0] = addressBookView;
    r[WINDOW_SYSTEM_MENU].setting[0] = shortcutMode;
    r[WINDOW_LOCATION_BAR].setting[0] = windowSaveTbl[WINDOW_LOCATION_BAR].reopen;
    r[WINDOW_GESTURE_BAR].setting[0] = windowSaveTbl[WINDOW_GESTURE_BAR].reopen;
    r[WINDOW_CHAT_BAR].setting[0] = chatWidth;
    r[WINDOW_CHAT_BAR].setting[1] = chatHeight;
    r[WINDOW_CHAT_BAR].setting[2] = chatBarMode;
}

// Writes the full size every time, so a short file that was loaded is complete after the next
// save. Returns 1 on success, 0 if the write failed.
int saveWindowLayout()
{
    storeWindowLayout();
    return plat::writeWholeFile(LAYOUT_FILE, &layoutFileBuf, sizeof layoutFileBuf) ? 1 : 0;
}
