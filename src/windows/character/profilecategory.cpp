/*
 * Lets the player pick the category of one profile entry from a scrolling list. The profile window
 * sets categoryChoiceKind and opens this one; that number selects the list, the title, the hint
 * and the entry to fill. The shared state is the index of the top row: the update draws ten
 * records from there, and the arrow, page, track and wheel handlers move it. Clicking a row
 * changes editProfile, so the choice takes effect in the profile window at once but is sent and
 * stored when the player saves there.
 */
#include "windows/character/profilecategory.h"

#include <array>

#include "core/log.h"
#include "core/socialdata.h"
#include "core/tokens.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winctl.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/character/status.h"

// Outlives the window's closing, so the scroll position is reset by updateProfileCategory and not
// by construction.
PROFILE_CATEGORY_WINDOW profileCategoryWindow;

namespace {

constexpr uint8_t TEXT_FONT = 12;
constexpr int ROW_GRAPHIC = 244482, ROW_GRAPHIC_OVER = 244484, ROW_GRAPHIC_CHOSEN = 244483;
// A page moves by exactly the rows shown, so no row is repeated between full pages.
constexpr int PAGE_STEP = CATEGORY_ROWS_SHOWN;

// Per kind (sale, buy, About): the title picture and the rows' hint.
constexpr std::array<int, CATEGORY_KINDS> kTitleGraphics{246662, 246663, 246661};
constexpr std::array<const char*, CATEGORY_KINDS> kRowHints{
    "\xC6\xC7\xB8\xC5 \xC4\xAB\xC5\xD7\xB0\xED\xB8\xAE\xB8\xA6 \xBC\xB3\xC1\xA4\xC7\xD5\xB4\xCF\xB4\xD9",   // 판매 카테고리를 설정합니다
    "\xB1\xB8\xC0\xD4 \xC4\xAB\xC5\xD7\xB0\xED\xB8\xAE\xB8\xA6 \xBC\xB3\xC1\xA4\xC7\xD5\xB4\xCF\xB4\xD9",   // 구입 카테고리를 설정합니다
    "About\xC0\xC7 \xC4\xAB\xC5\xD7\xB0\xED\xB8\xAE\xB8\xA6 \xBC\xB3\xC1\xA4\xC7\xD5\xB4\xCF\xB4\xD9",   // About의 카테고리를 설정합니다
};

constexpr BUTTON_LOOK kUp = kScrollUpLook;
constexpr BUTTON_LOOK kDown = kScrollDownLook;
constexpr BUTTON_LOOK kPageUp = kPageUpLook;
constexpr BUTTON_LOOK kPageDown = kPageDownLook;

constexpr CTL_IMAGE_DATA image(int graphicNo) { return charImage(graphicNo); }

const std::array<CTL_IMAGE_DATA, PCW_COUNT> kImages = [] {
    std::array<CTL_IMAGE_DATA, PCW_COUNT> t{};
    t[PCW_CLOSE] = image(CLOSE_BUTTON_GRAPHIC + 1);
    // A starting picture; the update sets the one for the current kind.
    t[PCW_TITLE] = image(kTitleGraphics[CATEGORY_SALE]);
    for (int r = 0; r < CATEGORY_ROWS_SHOWN; r++)
        t[(size_t)(PCW_ROW + r)] = image(ROW_GRAPHIC);
    t[PCW_UP] = image(kUp.normal);
    t[PCW_DOWN] = image(kDown.normal);
    t[PCW_PAGE_UP] = image(kPageUp.normal);
    t[PCW_PAGE_DOWN] = image(kPageDown.normal);
    t[PCW_THUMB] = image(SCROLL_THUMB_GRAPHIC);
    t[PCW_PANEL] = image(244481);
    t[PCW_BACK] = image(244480);
    return t;
}();

constexpr CTL_TEXT_DESC kRowText{0, TEXT_FONT, ""};

const std::array<CONTROL_DESC, PCW_COUNT> kControls = [] {
    std::array<CONTROL_DESC, PCW_COUNT> t{};
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kImages[(size_t)i], handler};
    };
    img(PCW_CLOSE, 206, 8, 12, 12, handleCloseButton);
    img(PCW_TITLE, 93, 7, 0, 0, nullptr);
    // Row r's text and its clickable bar are separate controls with the same step of 16, so row 9
    // has its text at y 174 and its bar at 172.
    for (int r = 0; r < CATEGORY_ROWS_SHOWN; r++) {
        t[(size_t)(PCW_ROW_TEXT + r)] = {CTL_TEXT, 20, 30 + 16 * r, 0, 0, CTL_ACTIVE, &kRowText, nullptr};
        img(PCW_ROW + r, 15, 28 + 16 * r, 186, 16, onCategoryRow);
    }
    img(PCW_UP, 206, 30, 11, 11, onCategoryUp);
    img(PCW_DOWN, 206, 174, 11, 11, onCategoryDown);
    img(PCW_PAGE_UP, 40, 189, 20, 20, onCategoryPageUp);
    img(PCW_PAGE_DOWN, 170, 189, 20, 20, onCategoryPageDown);
    img(PCW_THUMB, 205, 41, 0, 14, nullptr);
    // The track shares the thumb's corner at 205, 41. moveThumb looks up this control, not the
    // thumb, to set the position.
    t[PCW_TRACK] = {CTL_TRACKER, 205, 41, 11, 134, CTL_ACTIVE, nullptr, onCategoryTrack};
    // Covers the window from its corner so that the wheel works over the rows and buttons too.
    t[PCW_WHEEL] = {CTL_AREA, 0, 0, 225, 220, CTL_ACTIVE, nullptr, onCategoryWheel};
    img(PCW_PANEL, 12, 27, 0, 0, nullptr);
    img(PCW_BACK, 0, 0, 0, 0, nullptr);
    t[PCW_SIDE] = {CTL_AREA, 221, 0, 30, 100, CTL_ACTIVE, nullptr, handleTitleBar};
    return t;
}();

int& scroll() { return profileCategoryWindow.categoryChoiceScroll; }

// Gives a kind that is fit for indexing the titles, the hints and editProfile.entries. An
// out-of-range choice is logged and treated as the sale list, so callers need no check of their
// own.
int choiceKind()
{
    int k = categoryChoiceKind;
    if (k >= 0 && k < CATEGORY_KINDS)
        return k;
    logOnce("profile category: kind %d", k);
    return CATEGORY_SALE;
}

// The positions the list can scroll through: count - 10 (0 or less: none).
int scrollRangeOf(int kind) { return categoryCount(kind) - CATEGORY_ROWS_SHOWN; }

// The highest allowed top row. With 23 categories it is 23 - 10 = 13, showing records 13 to 22;
// with 7 the range is -3 and the limit 0, so the list stays put.
int scrollLimit(int kind) { return scrollRangeOf(kind) > 0 ? scrollRangeOf(kind) : 0; }

// Must follow a direct change of scroll(), or the thumb would show the old place. The raw range
// goes in, zero or negative when everything fits.
void moveThumb()
{
    if (CONTROL* t = curControlAt(PCW_TRACK))
        setScrollPos(t, scrollRangeOf(choiceKind()), scroll());
}

// The record on row r, null past the list.
const CATEGORY* rowRecord(int kind, int r)
{
    int i = scroll() + r;
    const CATEGORY* list = categoryList(kind);
    // The bound is the list's capacity, not the number of categories in it, so a returned record
    // may be unused and callers must check its used flag.
    if (!list || i < 0 || i >= CATEGORY_COUNT)
        return nullptr;
    return &list[i];
}

// Scrolls to pos within the list; 1 when pos lay outside it.
int scrollTo(int kind, int pos)
{
    // With a limit of 13, position 14 ends at 13 and -1 ends at 0, both returning 1. The position
    // is corrected in either case, and callers use the result just to choose a sound.
    int limit = scrollLimit(kind);
    int refused = pos < 0 || pos > limit ? 1 : 0;
    scroll() = pos < 0 ? 0 : pos > limit ? limit : pos;
    moveThumb();
    return refused;
}

// Draws the button before testing the mouse, so its look also returns to normal once the pointer
// has left. The caller names the flag that counts as a press: the arrows use MF_LEFT_PULSE, the
// page buttons MF_LEFT_DOWN.
bool pressedOn(int index, int flags, const BUTTON_LOOK& look, int bit)
{
    showCurButton(index, flags, look.normal, look.over, look.held, nullptr);
    return (flags & MF_OVER) && (flags & bit);
}

}   // namespace

int updateProfileCategory(int input)
{
    // Input -1 starts the list from the top, so a position left from another kind's list is not
    // carried over.
    if (input == -1) {
        scroll() = 0;
        moveThumb();
    }
    // The choice has no purpose without the profile window. Setting the flag requests the close;
    // the rest of this update still runs.
    if (!windowSaveTbl[WINDOW_OWN_PROFILE].window && pCurWindow)
        pCurWindow->flags |= WF_CLOSE;
    int kind = choiceKind();
    setCurGraphic(PCW_TITLE, kTitleGraphics[(size_t)kind]);
    for (int r = 0; r < CATEGORY_ROWS_SHOWN; r++) {
        const CATEGORY* c = rowRecord(kind, r);
        // Starts empty so that rows past the end, or on unused records, lose the name they showed
        // before a scroll or a change of kind.
        char name[PROFILE_TEXT_SIZE] = "";
        if (c && c->used)
            copyTextCut(name, c->name, sizeof name);
        setCurText(PCW_ROW_TEXT + r, name);
    }
    return 1;
}

// Marks the row whose category the entry already has, and on a click gives the entry this row's
// category. The window is not closed here, so another row can be tried straight away.
int onCategoryRow(int index, int flags)
{
    int r = index - PCW_ROW;
    if (r < 0 || r >= CATEGORY_ROWS_SHOWN)
        return 0;
    int kind = choiceKind();
    const CATEGORY* c = rowRecord(kind, r);
    bool inUse = c && c->used;
    PROFILE_ENTRY& entry = editProfile.entries[kind];
    bool over = (flags & MF_OVER) != 0;
    // The chosen look outranks the mouse-over look. It compares ids and not row numbers, so the
    // mark follows the category while scrolling.
    if (inUse && c->id == entry.categoryId)
        setCurGraphic(index, ROW_GRAPHIC_CHOSEN);
    else
        setCurGraphic(index, over ? ROW_GRAPHIC_OVER : ROW_GRAPHIC);
    if (!over)
        return 0;
    setHintText(kRowHints[(size_t)kind]);
    // A click on an empty row is still taken, returning 1, but leaves the entry alone.
    if ((flags & MF_LEFT_DOWN) && inUse) {
        // Id and picture must change together: the save sends the id while the profile window
        // draws the picture.
        entry.categoryId = c->id;
        entry.picture = c->picture;
        if (uiHooks.setChatInputFocus)
            uiHooks.setChatInputFocus();
    }
    return 1;
}

int onCategoryUp(int index, int flags)
{
    if (!pressedOn(index, flags, kUp, MF_LEFT_PULSE))
        return (flags & MF_OVER) ? 1 : 0;
    // At the top, scroll() - 1 is -1, so scrollTo refuses it and the refusal sound plays.
    int refused = scrollTo(choiceKind(), scroll() - 1);
    playSe(refused ? WSND_REFUSE : WSND_MOVE, WSND_X);
    return 1;
}

int onCategoryDown(int index, int flags)
{
    if (!pressedOn(index, flags, kDown, MF_LEFT_PULSE))
        return (flags & MF_OVER) ? 1 : 0;
    int kind = choiceKind();
    int next = scroll() + 1;
    // Reaching the last position sounds as a refusal too.
    bool atEnd = next > categoryCount(kind) - CATEGORY_ROWS_SHOWN - 1;
    scrollTo(kind, atEnd ? scrollLimit(kind) : next);
    playSe(atEnd ? WSND_REFUSE : WSND_MOVE, WSND_X);
    return 1;
}

int onCategoryPageUp(int index, int flags)
{
    if (!pressedOn(index, flags, kPageUp, MF_LEFT_DOWN))
        return (flags & MF_OVER) ? 1 : 0;
    // May go below zero; scrollTo brings it back, so a page up from row 4 lands on 0. The result
    // is ignored, as paging has no refusal sound.
    scrollTo(choiceKind(), scroll() - PAGE_STEP);
    playSe(WSND_MOVE, WSND_X);
    return 1;
}

int onCategoryPageDown(int index, int flags)
{
    if (!pressedOn(index, flags, kPageDown, MF_LEFT_DOWN))
        return (flags & MF_OVER) ? 1 : 0;
    int kind = choiceKind();
    int next = scroll() + PAGE_STEP;
    // From row 5 of 23 categories, next is 15, above 12, so the list stops at 13 and the last page
    // stays full.
    scrollTo(kind, next > categoryCount(kind) - CATEGORY_ROWS_SHOWN - 1 ? scrollLimit(kind) : next);
    playSe(WSND_MOVE, WSND_X);
    return 1;
}

// Hands over the address of the scroll index, so dragging changes the same value the buttons use.
int onCategoryTrack(int index, int flags)
{
    return trackScrollTo(index, flags, scrollRangeOf(choiceKind()), &scroll());
}

int onCategoryWheel(int, int flags)
{
    wheelScroll(PCW_TRACK, flags, scrollRangeOf(choiceKind()), &scroll());
    // Returns 0 whatever the wheel did, so this window-wide area does not claim the mouse from the
    // controls it overlaps.
    return 0;
}

void installProfileCategoryWindow()
{
    profileCategoryWindow = {};
    installWindowDesc(WINDOW_PROFILE_CATEGORY, kControls.data(), PCW_COUNT, updateProfileCategory, nullptr, nullptr);
}
