/*
 * Runs the album list and the single-entry window over one shared state, albumWindows. The list's
 * controls move albumTop and a press on a row sets albumEntry; the two update functions read those
 * indexes on their next run and write names, numbers and pictures into the controls again. A
 * handler therefore changes an index and leaves the refill to the update. An update input of -1
 * puts the list back to its top and the figure back to direction 5. Controls of one sort have
 * consecutive indexes, and the loops reach a cell by arithmetic from the first of them.
 */
#include "windows/character/albumwin.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "core/action.h"
#include "core/album.h"
#include "core/charslot.h"
#include "graphics/displist.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/character/petlist.h"

ALBUM_WINDOWS albumWindows;

namespace {

constexpr int TEXT_FONT = 12;
constexpr int SND_SWITCH = 56;
constexpr int DIGIT_GRAPHIC = 243380;
constexpr int DIGIT_PRIO = 223;
constexpr int ROW_STEP = 16;
constexpr int ROW_GRAPHIC = 244482, ROW_OVER_GRAPHIC = 244484;
constexpr int RATING_FULL = 244492, RATING_HALF = 244493;
constexpr int PICTURE_0 = 244495, PICTURE_1 = 244494, PICTURE_2 = 244496;
constexpr int ALBUM_BARS = 4;
// values6 of an entry: the five ratings, the four bars, the shown number.
constexpr int RATING_VALUE = 0, BAR_VALUE = 5, NUMBER_VALUE = 9;

// The bytes are Korean text in code page 949, escaped so that they stay the same whatever encoding
// the source is saved in.
const char kHelpRow[] = "\xB8\xF3\xBD\xBA\xC5\xCD\xC0\xC7 \xBE\xD9\xB9\xFC \xC0\xA9\xB5\xB5\xBF\xEC\xB8\xA6 "
                        "\xBF\xB1\xB4\xCF\xB4\xD9. ";   // 몬스터의 앨범 윈도우를 엽니다.
const char kHelpTen[] = "\xC6\xE4\xC0\xCC\xC1\xF6\xB8\xA6 10 \xC6\xE4\xC0\xCC\xC1\xF6 \xBA\xB8\xB3\xC0\xB4\xCF"
                        "\xB4\xD9. ";   // 페이지를 10 페이지 보냅니다.
const char kHelpOne[] = "\xC6\xE4\xC0\xCC\xC1\xF6\xB8\xA6 \xB9\xD9\xB2\xDF\xB4\xCF\xB4\xD9. ";   // 페이지를 바꿉니다.

// Buttons: normal, under the mouse, held, and the step they take.
struct STEP_BUTTON {
    // The order is normal, over, held, while the graphic numbers run normal, held, over: kUp is
    // 243090, 243092, 243091. Swapping two of them shows the wrong face without an error.
    int normal, over, held;
    int step;
};
constexpr STEP_BUTTON kUp{243090, 243092, 243091, -1};
constexpr STEP_BUTTON kDown{243093, 243095, 243094, 1};
// The step is the number of visible rows, so a press moves the list by one full screen and no row
// is skipped or repeated except at the ends.
constexpr STEP_BUTTON kTenBack{243030, 243032, 243031, -ALBUM_ROWS_SHOWN};
constexpr STEP_BUTTON kTenForward{243033, 243035, 243034, ALBUM_ROWS_SHOWN};
// The entry window's page buttons, from control AE_TEN_BACK.
constexpr std::array<STEP_BUTTON, 4> kPageButtons{{
    {243036, 243038, 243037, -10},
    {245341, 245343, 245342, -1},
    {245338, 245340, 245339, 1},
    {243039, 243041, 243040, 10},
}};

// Expects lo not above hi. The low end is tested first.
int clampTo(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Slot 1 picks the second set of entries and any other slot number the first. The index is
// clamped, so the reference is valid for any e, but 320 quietly gives entry 319; a caller that
// must tell the two apart tests the range first, as onAlbumRow does.
ALBUM_DATA& entryAt(int e) { return albumFile.entries[charSlotNo == 1 ? 1 : 0][clampTo(e, 0, ALBUM_ENTRY_COUNT - 1)]; }

// The name of an entry; the file's 17 bytes need not end in a terminator.
void setEntryName(int index, const ALBUM_DATA& d)
{
    char name[sizeof d.name + 1];
    std::memcpy(name, d.name, sizeof d.name);
    name[sizeof d.name] = '\0';
    setCurText(index, name);
}

// Looked up in the window being run, so the result can be null and the callers test it.
CONTROL* track() { return curControlAt(AL_TRACK); }

// Sets the top and moves the thumb to match, so the two agree. It does not clamp: callers pass 0
// to ALBUM_TOP_MAX. onAlbumThumb goes the other way and reads the top from the thumb.
void setTop(int top)
{
    albumWindows.albumTop = top;
    if (CONTROL* t = track())
        setScrollPos(t, ALBUM_TOP_MAX, top);
}

// Draws the number as three sprites at the places of the row's digit controls, which are installed
// inactive and serve here as positions.
void queueNumber(const WINDOW& w, int r, int number)
{
    // Leading zeros are kept: 7 gives 0, 0, 7 and 320 gives 3, 2, 0. A number above 999 would lose
    // its higher digits. The graphics of the digits follow DIGIT_GRAPHIC in order.
    const int digits[ALBUM_DIGITS] = {number / 100 % 10, number / 10 % 10, number % 10};
    for (int j = 0; j < ALBUM_DIGITS; j++)
        if (const CONTROL* c = curControlAt(AL_DIGIT + ALBUM_DIGITS * r + j))
            addDispSprite(w.x + c->x + 1, w.y + c->y + 4, DIGIT_PRIO, DIGIT_GRAPHIC + digits[j], 0, nullptr);
}

// Takes a count, not a last index.
void setRange(int first, int count, bool on)
{
    for (int i = 0; i < count; i++)
        setCurActive(first + i, on);
}

// A format with one conversion ignores b, which C allows for surplus arguments. Text beyond 31
// characters is cut.
void setNumberText(int index, const char* fmt, int a, int b = 0)
{
    char text[32];
    std::snprintf(text, sizeof text, fmt, a, b);
    setCurText(index, text);
}

// Graphic 0 means hidden: the control is switched off and keeps the graphic it had.
void showPicture(int index, int graphic)
{
    setCurActive(index, graphic != 0);
    if (graphic)
        setCurGraphic(index, graphic);
}

// Takes the entry by non-const reference because showing it clears its "new" mark in the album
// data itself; the list drops its mark on its next update.
void fillEntry(ALBUM_DATA& d)
{
    d.isNew = 0;
    setEntryName(AE_NAME, d);
    CONTROL* c = curControlAt(AE_FIGURE);
    // The type is tested before the cast, since data is an untyped pointer whose layout depends on
    // the kind of control.
    if (c && c->type == CTL_ANIM && c->data)
        if (ACTION* t = static_cast<CTL_ANIM_DATA*>(c->data)->task) {
            t->animNo = d.value2;
            // Written again on each run for a present entry, which is how a turn made by
            // onAlbumFigureTurn reaches the figure.
            t->dir = albumWindows.albumDirection;
        }
    setNumberText(AE_VALUE, "%2d", d.values6[NUMBER_VALUE]);
    setCurTextGbk(AE_FAMILY, petFamilyName(d.value5));
    // value3 has two pictures, for 0 and 1, and other values hide the control. The second picture
    // has a single graphic, shown for value4 equal to 1.
    showPicture(AE_PICTURE, d.value3 == 0 ? PICTURE_0 : d.value3 == 1 ? PICTURE_1 : 0);
    showPicture(AE_PICTURE + 1, d.value4 == 1 ? PICTURE_2 : 0);
    // Five rows of five icons in one run of indexes: row 2, icon 3 is control 53 + 5 * 2 + 3 = 66.
    for (int k = 0; k < ALBUM_RATINGS; k++)
        for (int j = 0; j < ALBUM_RATING_ICONS; j++)
            showPicture(AE_RATING + ALBUM_RATING_ICONS * k + j, albumRatingIcon(d.values6[RATING_VALUE + k], j));
    // showPetBar gets the first segment of its bar: 13, 23, 33 and 43.
    for (int b = 0; b < ALBUM_BARS; b++)
        showPetBar(AE_BAR + PET_BAR_SEGMENTS * b, b, d.values6[BAR_VALUE + b]);
}

constexpr CTL_IMAGE_DATA image(int g, int attrWord = -1) { return CTL_IMAGE_DATA{g, 0, 0, 0, 0, attrWord}; }

// The control tables below hold the addresses of these templates, so they have to stay at
// namespace scope and outlive the tables' use.
constexpr CTL_IMAGE_DATA kCloseImage = image(243001);
constexpr CTL_IMAGE_DATA kThumbImage = image(SCROLL_THUMB_GRAPHIC);
constexpr CTL_IMAGE_DATA kUpImage = image(kUp.normal);
constexpr CTL_IMAGE_DATA kDownImage = image(kDown.normal);
constexpr CTL_IMAGE_DATA kTenBackImage = image(kTenBack.normal);
constexpr CTL_IMAGE_DATA kTenForwardImage = image(kTenForward.normal);
constexpr CTL_IMAGE_DATA kDigitImage = image(DIGIT_GRAPHIC);
constexpr CTL_IMAGE_DATA kNewImage = image(244485);
constexpr CTL_IMAGE_DATA kRowImage = image(244483);
constexpr CTL_IMAGE_DATA kListBack = image(244480);
constexpr CTL_IMAGE_DATA kListPanel = image(244481, (int)0x80FFFFFF);   // half alpha
constexpr CTL_TEXT_DESC kText{0, TEXT_FONT, ""};

constexpr CTL_ANIM_DESC kFigure{0, 0};
constexpr CTL_IMAGE_DATA kPicture = image(PICTURE_0);
constexpr std::array<CTL_IMAGE_DATA, 4> kPageImages{image(kPageButtons[0].normal), image(kPageButtons[1].normal),
                                                    image(kPageButtons[2].normal), image(kPageButtons[3].normal)};
constexpr CTL_IMAGE_DATA kBarImage = image(243151);
constexpr CTL_IMAGE_DATA kRatingImage = image(RATING_FULL);
constexpr CTL_IMAGE_DATA kEntryBack = image(244490);
constexpr CTL_IMAGE_DATA kEntryPanel = image(244491, (int)0x80FFFFFF);   // half alpha

// Fills a table by control index instead of by position, so the lines may stand in any order. An
// index that is not set stays zeroed, and a control is active unless the last argument says
// otherwise.
template <size_t N> struct TableMaker {
    std::array<CONTROL_DESC, N> t{};
    void set(int i, int type, int x, int y, int w, int h, const void* data, ControlHandler handler, int active = 1)
    {
        t[(size_t)i] = {type, x, y, w, h, active, data, handler};
    }
};

const std::array<CONTROL_DESC, AL_COUNT> kListControls = [] {
    TableMaker<AL_COUNT> m;
    m.set(AL_CLOSE, CTL_IMAGE, 206, 8, 11, 11, &kCloseImage, handleCloseButton);
    m.set(AL_THUMB, CTL_IMAGE, 206, 41, 0, 14, &kThumbImage, nullptr);
    m.set(AL_TRACK, CTL_TRACKER, 205, 41, 11, 134, nullptr, onAlbumThumb);
    m.set(AL_UP, CTL_IMAGE, 206, 30, 11, 11, &kUpImage, onAlbumArrow);
    m.set(AL_DOWN, CTL_IMAGE, 206, 174, 11, 11, &kDownImage, onAlbumArrow);
    m.set(AL_TEN_BACK, CTL_IMAGE, 40, 189, 20, 20, &kTenBackImage, onAlbumTenStep);
    m.set(AL_TEN_FORWARD, CTL_IMAGE, 170, 189, 20, 20, &kTenForwardImage, onAlbumTenStep);
    // Covers the window's whole 225 by 220 face, so the wheel works wherever the mouse is over the
    // list.
    m.set(AL_AREA, CTL_AREA, 0, 0, 225, 220, nullptr, onAlbumWheel);
    // Rows are 16 apart and the row strip is 16 high, so the strips meet without a gap: row 0
    // covers y 28 to 43 and row 9 covers 172 to 187.
    for (int r = 0; r < ALBUM_ROWS_SHOWN; r++) {
        int y = ROW_STEP * r;
        for (int j = 0; j < ALBUM_DIGITS; j++)
            m.set(AL_DIGIT + ALBUM_DIGITS * r + j, CTL_IMAGE, 19 + 6 * j, 31 + y, 0, 0, &kDigitImage, nullptr, 0);
        m.set(AL_NEW + r, CTL_IMAGE, 47, 31 + y, 0, 0, &kNewImage, nullptr);
        m.set(AL_NAME + r, CTL_TEXT, 75, 29 + y, 0, 0, &kText, nullptr);
        m.set(AL_ROW + r, CTL_IMAGE, 15, 28 + y, 186, 16, &kRowImage, onAlbumRow);
    }
    m.set(AL_BACK, CTL_IMAGE, 0, 0, 0, 0, &kListBack, nullptr);
    m.set(AL_BACK + 1, CTL_IMAGE, 0, 0, 0, 0, &kListPanel, nullptr);
    m.set(AL_SIDE, CTL_AREA, 225, 0, 20, 130, nullptr, handleTitleBar);
    return m.t;
}();

const std::array<CONTROL_DESC, AE_COUNT> kEntryControls = [] {
    TableMaker<AE_COUNT> m;
    m.set(AE_CLOSE, CTL_IMAGE, 235, 8, 11, 11, &kCloseImage, handleCloseButton);
    m.set(AE_FIGURE, CTL_ANIM, 186, 135, 0, 0, &kFigure, nullptr);
    m.set(AE_NAME, CTL_TEXT, 55, 27, 0, 0, &kText, nullptr);
    m.set(AE_NUMBER, CTL_TEXT, 214, 28, 0, 0, &kText, nullptr);
    m.set(AE_VALUE, CTL_TEXT, 95, 47, 0, 0, &kText, nullptr);
    m.set(AE_FAMILY, CTL_TEXT, 63, 63, 0, 0, &kText, nullptr);
    m.set(AE_COUNTER, CTL_TEXT, 48, 262, 0, 0, &kText, nullptr);
    m.set(AE_PICTURE, CTL_IMAGE, 18, 175, 0, 0, &kPicture, nullptr);
    m.set(AE_PICTURE + 1, CTL_IMAGE, 54, 173, 0, 0, &kPicture, nullptr);
    // Pairs of x and width for the four page buttons, in the order of kPageButtons; y 261 and
    // height 18 are common to them.
    constexpr std::array<std::array<int, 2>, 4> place{{{18, 18}, {38, 10}, {90, 12}, {102, 18}}};
    for (int i = 0; i < 4; i++)
        m.set(AE_TEN_BACK + i, CTL_IMAGE, place[(size_t)i][0], 261, place[(size_t)i][1], 18, &kPageImages[(size_t)i],
              onAlbumPage);
    // Ten segments 6 apart to a bar and 16 between bars, so the last bar's last segment is control
    // 13 + 30 + 9 = 52, at x 85, y 148.
    for (int b = 0; b < ALBUM_BARS; b++)
        for (int s = 0; s < PET_BAR_SEGMENTS; s++)
            m.set(AE_BAR + PET_BAR_SEGMENTS * b + s, CTL_IMAGE, 31 + 6 * s, 100 + 16 * b, 0, 0, &kBarImage, nullptr);
    for (int k = 0; k < ALBUM_RATINGS; k++)
        for (int j = 0; j < ALBUM_RATING_ICONS; j++)
            m.set(AE_RATING + ALBUM_RATING_ICONS * k + j, CTL_IMAGE, 145 + 20 * j, 173 + 21 * k, 0, 0, &kRatingImage,
                  nullptr);
    m.set(AE_BACK, CTL_IMAGE, 0, 0, 0, 0, &kEntryBack, nullptr);
    m.set(AE_BACK + 1, CTL_IMAGE, 0, 0, 0, 0, &kEntryPanel, nullptr);
    // Lies over the figure placed at 186, 135, so that dragging on the figure turns it.
    m.set(AE_TURN, CTL_TRACKER, 131, 59, 114, 110, nullptr, onAlbumFigureTurn);
    m.set(AE_SIDE, CTL_AREA, 256, 0, 20, 130, nullptr, handleTitleBar);
    return m.t;
}();

}   // namespace

// Empty braces bring back the member initialisers, so the direction becomes 5, not 0.
void resetAlbumWindows() { albumWindows = {}; }

// A value of v fills v + 1 half icons from the left. Value 4 makes 5 halves: icons 0 and 1 are
// full, icon 2 is half and the rest are hidden. Value 0 still shows one half and 9 shows five full
// icons. A value outside 0 to 9 hides the whole row.
int albumRatingIcon(int value, int icon)
{
    if (value < 0 || value > ALBUM_RATING_MAX || icon < 0 || icon >= ALBUM_RATING_ICONS)
        return 0;
    int halves = value + 1;
    if (icon < halves / 2)
        return RATING_FULL;
    return icon == halves / 2 && (halves & 1) ? RATING_HALF : 0;
}

int updateAlbumListWindow(int input)
{
    if (input == -1)
        setTop(0);
    // The top can also be written by the thumb and the wheel, so it is bounded before use: 310 + 9
    // is 319, the last entry.
    albumWindows.albumTop = clampTo(albumWindows.albumTop, 0, ALBUM_TOP_MAX);
    for (int r = 0; r < ALBUM_ROWS_SHOWN; r++) {
        int e = albumWindows.albumTop + r;
        const ALBUM_DATA& d = entryAt(e);
        bool present = d.present != 0;
        setCurActive(AL_NEW + r, present && d.isNew);
        // The name is emptied because the control would otherwise keep the text of the entry that
        // stood in this row before scrolling. No number is queued, so the row looks blank.
        if (!present) {
            setCurText(AL_NAME + r, "");
            continue;
        }
        setEntryName(AL_NAME + r, d);
        if (pCurWindow)
            queueNumber(*pCurWindow, r, e + 1);
    }
    return 1;
}

// The thumb is moved first, so the position read afterwards belongs to this call. It is taken over
// while a drag is on; at other times albumTop leads and the thumb follows it.
int onAlbumThumb(int index, int flags)
{
    int r = trackScrollThumb(index, flags);
    CONTROL* t = track();
    if (t && t->data && (static_cast<CTL_TRACK_DATA*>(t->data)->value & SCROLL_DRAGGING))
        albumWindows.albumTop = getScrollPos(t, ALBUM_TOP_MAX);
    return r;
}

int onAlbumArrow(int index, int flags)
{
    const STEP_BUTTON& b = index == AL_UP ? kUp : kDown;
    showCurButton(index, flags, b.normal, b.over, b.held, nullptr);
    if (!(flags & MF_LEFT_PULSE))
        return 0;
    int top = albumWindows.albumTop + b.step;
    int se = WSND_MOVE;
    // At the ends the press still counts as handled: from 0 an upward step gives -1, which is put
    // back to 0 and answered with the refusal sound.
    if (top < 0 || top >= ALBUM_TOP_MAX) {
        top = clampTo(top, 0, ALBUM_TOP_MAX);
        se = WSND_REFUSE;
    }
    setTop(top);
    playSe(se, WSND_X);
    return 1;
}

int onAlbumTenStep(int index, int flags)
{
    const STEP_BUTTON& b = index == AL_TEN_BACK ? kTenBack : kTenForward;
    showCurButton(index, flags, b.normal, b.over, b.held, nullptr);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    // A step near the end is shortened instead of refused: from 305 forward the top becomes 310.
    setTop(clampTo(albumWindows.albumTop + b.step, 0, ALBUM_TOP_MAX));
    playSe(WSND_MOVE, WSND_X);
    return 1;
}

int onAlbumWheel(int, int flags)
{
    if ((flags & MF_OVER) && track())
        albumWindows.albumTop = scrollByWheel(track(), albumWindows.albumTop, ALBUM_TOP_MAX, mouse.wheel);
    return 0;
}

int onAlbumRow(int index, int flags)
{
    int r = index - AL_ROW;
    if (r < 0 || r >= ALBUM_ROWS_SHOWN)
        return 0;
    // Set before the return below, so a row the mouse has left gets its normal graphic back.
    setCurGraphic(index, (flags & MF_OVER) ? ROW_OVER_GRAPHIC : ROW_GRAPHIC);
    if (!(flags & MF_OVER))
        return 0;
    setHintText(kHelpRow);
    int e = albumWindows.albumTop + r;
    // The range test has to come before entryAt, which would turn an index past the end into the
    // last entry.
    if ((flags & MF_LEFT_DOWN) && e < ALBUM_ENTRY_COUNT && entryAt(e).present) {
        // Stored before the window is opened. If the entry window is already open, its next update
        // picks up the new index, so a sound is enough.
        albumWindows.albumEntry = e;
        if (findOpenWindow(WINDOW_ALBUM_ENTRY))
            playSe(SND_SWITCH, WSND_X);
        else
            openWindowAnim(WINDOW_ALBUM_ENTRY, 1, 0, nullptr);
    }
    return 1;
}

int updateAlbumWindow(int input)
{
    ALBUM_WINDOWS& s = albumWindows;
    if (input == -1)
        s.albumDirection = 5;
    // Also protects the number lines below, which print the index itself and do not go through
    // entryAt.
    s.albumEntry = clampTo(s.albumEntry, 0, ALBUM_ENTRY_COUNT - 1);
    setNumberText(AE_NUMBER, "%3d", s.albumEntry + 1);
    setNumberText(AE_COUNTER, "%3d/%3d", s.albumEntry + 1, ALBUM_ENTRY_COUNT);
    ALBUM_DATA& d = entryAt(s.albumEntry);
    bool present = d.present != 0;
    for (int i : {(int)AE_FIGURE, (int)AE_NAME, (int)AE_VALUE, (int)AE_FAMILY})
        setCurActive(i, present);
    // An entry that is not present keeps its number and the counter, so the player can go on
    // paging. The second range runs from the first bar segment up to AE_BACK: 78 - 13 = 65
    // controls, the 40 segments and the 25 rating icons.
    if (!present) {
        setRange(AE_PICTURE, 2, false);
        setRange(AE_BAR, AE_BACK - AE_BAR, false);
        return 1;
    }
    fillEntry(d);
    return 1;
}

int onAlbumPage(int index, int flags)
{
    int i = index - AE_TEN_BACK;
    if (i < 0 || i >= (int)kPageButtons.size())
        return 0;
    const STEP_BUTTON& b = kPageButtons[(size_t)i];
    bool ten = b.step == 10 || b.step == -10;
    showCurButton(index, flags, b.normal, b.over, b.held, ten ? kHelpTen : kHelpOne);
    if (!(flags & MF_LEFT_PULSE))
        return 0;
    // Paging stops at the ends and does not wrap: ten forward from index 315 gives 319, shown as
    // 320.
    albumWindows.albumEntry = clampTo(albumWindows.albumEntry + b.step, 0, ALBUM_ENTRY_COUNT - 1);
    playSe(WSND_MOVE, WSND_X);
    return 1;
}

int onAlbumFigureTurn(int, int flags) { return turnPetFigure(&albumWindows.albumDirection, flags); }

void installAlbumWindows()
{
    albumWindows = {};
    installWindowDesc(WINDOW_ALBUM_LIST, kListControls.data(), AL_COUNT, updateAlbumListWindow, nullptr, nullptr);
    installWindowDesc(WINDOW_ALBUM_ENTRY, kEntryControls.data(), AE_COUNT, updateAlbumWindow, nullptr, nullptr);
}
