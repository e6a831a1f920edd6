/*
 * Shows the pet list and turns presses on its rows and buttons into state requests, reordering and
 * the opening of the pet pages. Each update copies the states from petTable into petWindows and
 * fills the rows from both. The button handlers change only that copy and send the whole set with
 * sendPetStates, so the next update shows what the records say again. Rows are places in petOrder,
 * while states, drags and requests use pet indexes, and petOfRow translates between them. The bar,
 * name and turning helpers outside the unnamed namespace keep no state of their own.
 */
#include "windows/character/petlist.h"

#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "core/records.h"
#include "core/status.h"
#include "field/flight.h"
#include "field/player.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "net/hooks.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/character/itemslots.h"
#include "windows/character/status.h"

PET_WINDOWS petWindows;

namespace {

constexpr int TEXT_FONT = 12;
constexpr int NAME_COLOR = 0;
constexpr int NAME_COLOR_FIELD = 7;
constexpr int ROW_STEP = 48;
constexpr int BAR_STEP_X = 6;
constexpr int BAR_STEP_Y = 10;
constexpr int BUTTON_W = 23, BUTTON_H = 18;
constexpr int ROW_W = 242, ROW_H = 47;

constexpr int ROW_BACK_GRAPHIC = 243140;
constexpr int ROW_DRAGGED_GRAPHIC = 244452;

// {first, middle, last, single} of each bar.
constexpr std::array<std::array<int, 4>, PET_BARS> kBarGraphics{{
    {243151, 243152, 243153, 243154},
    {243156, 243157, 243158, 243159},
    {243161, 243162, 243163, 243164},
    {243166, 243167, 243168, 243169},
}};

const char kHelpRow[] = "\xC0\xCC \xC6\xEA\xC0\xC7 \xBB\xF3\xC5\xC2 \xC0\xA9\xB5\xB5\xBF\xEC\xB8\xA6 "
                        "\xBF\xB1\xB4\xCF\xB4\xD9.";   // 이 펫의 상태 윈도우를 엽니다.
const char kHelpWalking[] = "\xC0\xCC \xC6\xEA\xC0\xBA Walk \xBB\xF3\xC5\xC2\xB7\xCE \xC7\xD2 \xBC\xF6 "
                            "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9.";   // 이 펫은 Walk 상태로 할 수 없습니다.
const char kHelpWalk[] = "\xC0\xCC \xC6\xEA\xC0\xBB Walk \xBB\xF3\xC5\xC2\xB7\xCE "
                         "\xC7\xD5\xB4\xCF\xB4\xD9.";   // 이 펫을 Walk 상태로 합니다.
const char kHelpStandbyOff[] = "\xC8\xA1\xCF\xFB\xD5\xE2\xB8\xF6\xB3\xE8\xB4\xFD\xC3\xFC\xD7\xB4\xCC\xAC"
                               "\xA1\xA3";   // 取消这个宠待命状态。
const char kHelpStandbyOn[] = "\xC9\xE8\xD6\xC3\xD5\xE2\xB8\xF6\xB3\xE8\xCE\xAA\xB4\xFD\xC3\xFC\xD7\xB4\xCC\xAC"
                              "\xA1\xA3";   // 设置这个宠为待命状态。
const char kHelpBattleOff[] = "\xC9\xE8\xD6\xC3\xD5\xE2\xB8\xF6\xB3\xE8\xCE\xEF\xCE\xAA\xB7\xC7\xD5\xBD\xB6\xB7"
                              "\xD7\xB4\xCC\xAC\xA1\xA3";   // 设置这个宠物为非战斗状态。
const char kHelpBattleOn[] = "\xC9\xE8\xD6\xC3\xD5\xE2\xB8\xF6\xB3\xE8\xCE\xEF\xCE\xAA\xD5\xBD\xB6\xB7\xD7\xB4"
                             "\xCC\xAC\xA1\xA3";   // 设置这个宠物为战斗状态。
const char kHelpFieldOff[] = "\xC0\xCC \xC6\xEA\xC0\xBA Field \xBB\xF3\xC5\xC2\xB7\xCE \xC7\xD2 \xBC\xF6 "
                             "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9.";   // 이 펫은 Field 상태로 할 수 없습니다.
const char kHelpFieldOn[] = "\xC0\xCC \xC6\xEA\xC0\xBB Field \xBB\xF3\xC5\xC2\xB7\xCE "
                            "\xC7\xD5\xB4\xCF\xB4\xD9.";   // 이 펫을 Field 상태로 합니다.

// Button pictures: on (in the state), off, under the mouse; the state, and
// the help in it and out of it (GBK or not).
struct STATE_BUTTON {
    int on, off, over;
    int state;
    const char* helpIn;
    const char* helpOut;
    // One flag serves both helps, so helpIn and helpOut of a button must share an encoding.
    bool gbk;
};
constexpr STATE_BUTTON kWalkButton{243078, 243079, 243080, PET_REST, kHelpWalking, kHelpWalk, false};
constexpr STATE_BUTTON kStandbyButton{243081, 243082, 243083, PET_STANDBY, kHelpStandbyOff, kHelpStandbyOn, true};
constexpr STATE_BUTTON kBattleButton{243084, 243085, 243086, PET_BATTLE, kHelpBattleOff, kHelpBattleOn, true};
constexpr STATE_BUTTON kFieldButton{243087, 243088, 243089, PET_FIELD, kHelpFieldOff, kHelpFieldOn, false};

bool isPetIndex(int pet) { return pet >= 0 && pet < PET_ROWS; }

// The 0-100 value the field state needs.
int fieldValue(const PET_DATA& p) { return p.valueK10[5]; }

void playMove() { playSe(WSND_MOVE, WSND_X); }

void setTextColor(int index, int color)
{
    if (CTL_TEXT_DATA* d = curTextData(index))
        d->color = (uint8_t)color;
}

// The states of the records, and the battle, standby and walking pets.
void reloadPetStates()
{
    // The -1 values mean none and must be set first, because the loop writes only what it finds.
    PET_WINDOWS& s = petWindows;
    s.battlePet = -1;
    s.standbyPets.fill(-1);
    s.walkPet = -1;
    int standby = 0;
    for (int i = 0; i < PET_ROWS; i++) {
        const PET_DATA& p = petTable[i];
        // An unused place counts as resting, so sendPetStates has a value for it too.
        s.petStates[(size_t)i] = p.used ? (int)p.state : (int)PET_REST;
        if (!p.used)
            continue;
        if (p.state == PET_BATTLE && s.battlePet < 0)
            s.battlePet = i;
        // Filled by pet index, not by the order of the rows; entry 0 is the pet that
        // onPetListStandby makes give way.
        if (p.state == PET_STANDBY && standby < PET_STANDBY_MAX)
            s.standbyPets[(size_t)standby++] = i;
        // Walking comes from the record's mark and stays out of petStates, which the handlers
        // compare with == against single states.
        if (p.marked && s.walkPet < 0)
            s.walkPet = i;
    }
}

int statePicture(const STATE_BUTTON& b, bool on) { return on ? b.on : b.off; }

// Needs reloadPetStates to have run: states come from petWindows, the other values from the
// record. For an empty row it switches the controls off and leaves before any text is set.
void fillRow(int r)
{
    int pet = petOfRow(r);
    const PET_DATA* p = pet >= 0 ? &petTable[pet] : nullptr;
    int state = p ? petWindows.petStates[(size_t)pet] : PET_REST;
    for (int t = 0; t < PLT_COUNT; t++)
        setCurActive(petListText(r, t), p != nullptr);
    setCurActive(PL_STANDBY + r, p != nullptr);
    setCurActive(PL_BATTLE + r, p != nullptr);
    // A pet already in the field keeps its button even when its value is no longer at
    // PET_FIELD_READY, so it can still be called back.
    setCurActive(PL_FIELD + r, p && (fieldValue(*p) == PET_FIELD_READY || state == PET_FIELD));
    setCurActive(PL_WALK + r, p && canPetWalk(pet));
    setCurGraphic(PL_ROW_BACK + r, r == petWindows.listDragRow ? ROW_DRAGGED_GRAPHIC : ROW_BACK_GRAPHIC);
    // Done before the early return, so that value 0 hides the segments of an empty row.
    for (int b = 0; b < PET_BARS; b++)
        showPetBar(petListBar(r, b), b, p ? p->valueK16[b] : 0);
    if (!p)
        return;
    char text[40];
    setCurText(petListText(r, PLT_NAME), petShownName(*p));
    setTextColor(petListText(r, PLT_NAME), state == PET_FIELD ? NAME_COLOR_FIELD : NAME_COLOR);
    std::snprintf(text, sizeof text, "%3d", p->level);
    setCurText(petListText(r, PLT_LEVEL), text);
    std::snprintf(text, sizeof text, "%6d/%6d", p->lp, p->maxLp);
    setCurText(petListText(r, PLT_LP), text);
    std::snprintf(text, sizeof text, "%6d/%6d", p->fp, p->maxFp);
    setCurText(petListText(r, PLT_FP), text);
    setCurTextGbk(petListText(r, PLT_FAMILY), petFamilyName(p->valueK21));
    // Puts the buttons back to their on or off picture, replacing a hover picture set by a
    // handler.
    setCurGraphic(PL_STANDBY + r, statePicture(kStandbyButton, state == PET_STANDBY));
    setCurGraphic(PL_BATTLE + r, statePicture(kBattleButton, state == PET_BATTLE));
    setCurGraphic(PL_FIELD + r, statePicture(kFieldButton, state == PET_FIELD));
    setCurGraphic(PL_WALK + r, statePicture(kWalkButton, p->marked != 0));
}

// The pet of a button of row index - base; -1 when the row has none.
int buttonPet(int index, int base) { return petOfRow(index - base); }

// Gives the working copy in petWindows, not the record. The index must be valid, as it is not
// checked here.
int& stateOf(int pet) { return petWindows.petStates[(size_t)pet]; }

int countBusyPets()
{
    int n = 0;
    // Counts the working states, so changes made since the last reload are included.
    for (int i = 0; i < PET_ROWS; i++)
        if (petTable[i].used && (stateOf(i) == PET_STANDBY || stateOf(i) == PET_BATTLE))
            n++;
    return n;
}

// A state button of row index - base: its hover picture and help; the
// pet on a left press, else -1.
int pressedStatePet(int index, int flags, int base, const STATE_BUTTON& b)
{
    int pet = buttonPet(index, base);
    if (pet < 0)
        return -1;
    if (flags & MF_OVER) {
        setCurGraphic(index, b.over);
        const char* help = stateOf(pet) == b.state ? b.helpIn : b.helpOut;
        if (b.gbk)
            setHintTextGbk(help);
        else
            setHintText(help);
    }
    // The press is tested apart from the hover, so it counts even without MF_OVER.
    return (flags & MF_LEFT_DOWN) ? pet : -1;
}

void setListDragState()
{
    PET_WINDOWS& s = petWindows;
    bool on = getDragSourceKind() == DRAG_PET_ROW;
    s.listDragging = on ? 1 : 0;
    // The drag source is a pet index, so its row is looked up in petOrder. fillRow uses the result
    // for the dragged picture.
    s.listDragRow = on ? findPetOrderRow(getDragSourceIndex()) : -1;
}

// The pet index a row stands for, in use or not; -1 for a bad one.
int rowPetIndex(int row)
{
    // Unlike petOfRow, this accepts a pet that is not in use, so a dragged pet can be let go on an
    // empty row.
    int pet = row >= 0 && row < PET_ROWS ? petOrder[row].index : -1;
    return isPetIndex(pet) ? pet : -1;
}

bool anyPageOpen()
{
    return findOpenWindow(WINDOW_PET_STATUS) || findOpenWindow(WINDOW_PET_DETAIL) || findOpenWindow(WINDOW_PET_SKILLS);
}

// An attrWord of -1 has all bits set, so each of its four bytes is 0xFF.
constexpr CTL_IMAGE_DATA image(int g, int attrWord = -1) { return CTL_IMAGE_DATA{g, 0, 0, 0, 0, attrWord}; }

constexpr CTL_IMAGE_DATA kCloseImage = image(243001);
constexpr CTL_IMAGE_DATA kBarImage = image(243151);
constexpr CTL_IMAGE_DATA kWalkImage = image(kWalkButton.on);
constexpr CTL_IMAGE_DATA kStandbyImage = image(kStandbyButton.on);
constexpr CTL_IMAGE_DATA kBattleImage = image(kBattleButton.on);
constexpr CTL_IMAGE_DATA kFieldImage = image(kFieldButton.on);
constexpr CTL_IMAGE_DATA kRowBackImage = image(ROW_BACK_GRAPHIC);
constexpr CTL_IMAGE_DATA kBackImage = image(244450);
constexpr CTL_IMAGE_DATA kOverlayImage = image(244451, (int)0x80FFFFFF);   // half alpha
constexpr CTL_TEXT_DESC kText{NAME_COLOR, TEXT_FONT, ""};

// Built once at start-up and indexed by the PL_ values. Entries point at constants of namespace
// scope, which live as long as the table; anything not set stays zero.
const std::array<CONTROL_DESC, PL_COUNT> kControls = [] {
    std::array<CONTROL_DESC, PL_COUNT> t{};
    auto set = [&](int i, int type, int x, int y, int w, int h, const void* data, ControlHandler handler) {
        t[(size_t)i] = {type, x, y, w, h, CTL_ACTIVE, data, handler};
    };
    set(PL_CLOSE, CTL_IMAGE, 302, 8, 11, 11, &kCloseImage, handleCloseButton);
    // In the order of the PLT_ indexes, for row 0. The other rows add ROW_STEP each, so the first
    // text of row 2 is at y 34 + 96 = 130.
    constexpr std::array<std::array<int, 2>, PLT_COUNT> textPlace{{{23, 34}, {156, 34}, {52, 47}, {52, 60}, {133, 49}}};
    for (int r = 0; r < PET_ROWS; r++) {
        int dy = ROW_STEP * r;
        for (int k = 0; k < PLT_COUNT; k++)
            set(petListText(r, k), CTL_TEXT, textPlace[(size_t)k][0], textPlace[(size_t)k][1] + dy, 0, 0, &kText,
                nullptr);
        for (int b = 0; b < PET_BARS; b++)
            for (int s = 0; s < PET_BAR_SEGMENTS; s++)
                set(petListBar(r, b) + s, CTL_IMAGE, 190 + BAR_STEP_X * s, 33 + BAR_STEP_Y * b + dy, 0, 0, &kBarImage,
                    nullptr);
        set(PL_WALK + r, CTL_IMAGE, 259, 54 + dy, BUTTON_W, BUTTON_H, &kWalkImage, onPetListWalk);
        set(PL_STANDBY + r, CTL_IMAGE, 285, 54 + dy, BUTTON_W, BUTTON_H, &kStandbyImage, onPetListStandby);
        set(PL_BATTLE + r, CTL_IMAGE, 259, 34 + dy, BUTTON_W, BUTTON_H, &kBattleImage, onPetListBattle);
        set(PL_FIELD + r, CTL_IMAGE, 285, 34 + dy, BUTTON_W, BUTTON_H, &kFieldImage, onPetListField);
        set(PL_ROW_BACK + r, CTL_IMAGE, 15, 28 + dy, 0, 0, &kRowBackImage, nullptr);
        set(PL_ROW + r, CTL_TRACKER, 15, 28 + dy, ROW_W, ROW_H, nullptr, onPetListRow);
    }
    set(PL_BACK, CTL_IMAGE, 0, 0, 0, 0, &kBackImage, nullptr);
    set(PL_OVERLAY, CTL_IMAGE, 14, 26, 0, 0, &kOverlayImage, nullptr);
    set(PL_SIDE, CTL_AREA, 323, 0, 20, 130, nullptr, handleTitleBar);
    return t;
}();

}   // namespace

// The ?: covers the whole || expression, so the masked flag comes back as 1 and not as its bit
// value.
int isPlayerCarriedOrWarping() { return (playerStatus.stateFlags & PLAYER_CARRIED) || isWarping() ? 1 : 0; }

// Gives the petTable index shown at a row, or -1. A bad row or an unused pet gives -1 quietly; an
// index out of range in petOrder is logged as well.
int petOfRow(int row)
{
    if (row < 0 || row >= PET_ROWS)
        return -1;
    int pet = petOrder[row].index;
    if (!isPetIndex(pet)) {
        logOnce("pet list: row %d names pet %d", row, pet);
        return -1;
    }
    return petTable[pet].used ? pet : -1;
}

const PET_DATA* petAtRow(int row)
{
    int pet = petOfRow(row);
    return pet >= 0 ? &petTable[pet] : nullptr;
}

// The text belongs to the record passed in, so the pointer must not outlive it.
const char* petShownName(const PET_DATA& pet) { return pet.nickname[0] ? pet.nickname : pet.name; }

// The names are shown with the GBK text calls. A family out of range is logged and gives an empty
// string, so callers need no check to stay within the table.
const char* petFamilyName(int family)
{
    if (family < 0 || family >= FAMILY_COUNT) {
        logOnce("pet windows: family %d has no name", family);
        return "";
    }
    return familyNames[(size_t)family];
}

int petBarSegments(int value)
{
    // Whole tens count: 9 gives no segment and 39 gives three. Values below 0 give none, and large
    // ones stop at the number of controls.
    int n = value / 10;
    return n < 0 ? 0 : n > PET_BAR_SEGMENTS ? PET_BAR_SEGMENTS : n;
}

// Picks the picture of segment s in a bar of n. With n = 4, segment 0 is the first piece, 1 and 2
// are middles, 3 is the last, and 4 onwards give 0, which means not shown.
int petBarGraphic(int bar, int s, int n)
{
    if (bar < 0 || bar >= PET_BARS || s < 0 || s >= n)
        return 0;
    const std::array<int, 4>& g = kBarGraphics[(size_t)bar];
    // Tested first, since a lone segment is both first and last.
    if (n == 1)
        return g[3];
    return s == 0 ? g[0] : s == n - 1 ? g[2] : g[1];
}

// The segments must be consecutive controls starting at first. The ones past the bar's end are
// switched off, so a bar that shrinks leaves nothing behind.
void showPetBar(int first, int bar, int value)
{
    int n = petBarSegments(value);
    for (int s = 0; s < PET_BAR_SEGMENTS; s++) {
        int g = petBarGraphic(bar, s, n);
        setCurActive(first + s, g != 0);
        if (g)
            setCurGraphic(first + s, g);
    }
}

int turnPetFigure(int* direction, int flags)
{
    if (!direction || !(flags & (MF_LEFT_PULSE | MF_RIGHT_PULSE)))
        return 0;
    // In C++ the remainder of a negative number is negative; adding PET_DIRECTIONS and reducing
    // again turns -1 into PET_DIRECTIONS - 1.
    int d = ((*direction % PET_DIRECTIONS) + PET_DIRECTIONS) % PET_DIRECTIONS;
    if (flags & MF_LEFT_PULSE)
        d = (d + 1) % PET_DIRECTIONS;
    // One step back, written as an addition so that 0 wraps to the last direction.
    if (flags & MF_RIGHT_PULSE)
        d = (d + PET_DIRECTIONS - 1) % PET_DIRECTIONS;
    *direction = d;
    playMove();
    return 1;
}

void setCurTextGbk(int index, const char* text)
{
    setCurText(index, text);
    // Only turns the flag on, so a control used here should show GBK text alone.
    if (CTL_TEXT_DATA* d = curTextData(index))
        d->gbk = 1;
}

void sendPetStates()
{
    // A copy, so the walk bit goes out with the message but never stays in petStates. Every send
    // carries the states of all pets, not just the changed one.
    std::array<int, PET_ROWS> s = petWindows.petStates;
    if (isPetIndex(petWindows.walkPet))
        s[(size_t)petWindows.walkPet] |= PET_WALK_BIT;
    sendKS(netSocket, s[0], s[1], s[2], s[3], s[4]);
}

void resetPetWindows()
{
    // Leaves nameEdit and its link to nameField alone, unlike installPetListWindow, which clears
    // the whole struct.
    PET_WINDOWS& s = petWindows;
    s.shownRow = 0;
    s.lastShownRow = 0;
    s.direction = PET_FIGURE_DIRECTION;
    s.petStates.fill(PET_REST);
    s.battlePet = -1;
    s.standbyPets.fill(-1);
    s.walkPet = -1;
    s.listDragging = 0;
    s.listDragRow = -1;
}

void markPetListChanged() { petWindows.petListChanged = 1; }

// Chooses the row the pet pages show. A negative mode keeps the figure's direction, and a bad row
// changes nothing.
void setPetWindowRow(int row, int mode)
{
    if (row < 0 || row >= PET_ROWS) {
        logOnce("pet windows: no row %d", row);
        return;
    }
    petWindows.shownRow = row;
    if (mode >= 0)
        petWindows.direction = mode % PET_DIRECTIONS;
}

// Draws a row away from the list window. The offsets repeat the layout of kControls, measured from
// the point (165, 52) of row 0: the name at (23, 34) becomes x - 142, y - 18. A change of layout
// has to be made in both places. For a bad or unused pet only the row's background is drawn.
void drawPetListRow(int x, int y, int pet, int layer, int prio, uint32_t colorWord)
{
    DRAW_ATTR a = defaultDrawAttr();
    // Copies the word's bytes as they lie in memory, so which colour part gets which byte depends
    // on the byte order.
    std::memcpy(a.color, &colorWord, sizeof a.color);
    if (isPetIndex(pet) && petTable[pet].used) {
        const PET_DATA& p = petTable[pet];
        char text[40];
        clearTextLayer(layer);
        addTextFont(x - 142, y - 18, layer, TEXT_FONT, 0, petShownName(p), 0);
        std::snprintf(text, sizeof text, "%3d", p.level);
        addTextFont(x - 9, y - 18, layer, TEXT_FONT, 0, text, 0);
        // Checked here so that an unknown family draws nothing and petFamilyName does not log it.
        if (p.valueK21 >= 0 && p.valueK21 < FAMILY_COUNT)
            addTextGbk(x - 32, y - 3, layer, TEXT_FONT, 0, petFamilyName(p.valueK21), 0);
        std::snprintf(text, sizeof text, "%6d/%6d", p.lp, p.maxLp);
        addTextFont(x - 113, y - 5, layer, TEXT_FONT, 0, text, 0);
        std::snprintf(text, sizeof text, "%6d/%6d", p.fp, p.maxFp);
        addTextFont(x - 113, y + 8, layer, TEXT_FONT, 0, text, 0);
        if (canPetWalk(pet))
            addDispSprite(x + 94, y + 2, prio, statePicture(kWalkButton, p.marked != 0), 0, &a);
        // Reads the record's own state, so the picture does not depend on the list having been
        // updated.
        addDispSprite(x + 120, y + 2, prio, statePicture(kStandbyButton, p.state == PET_STANDBY), 0, &a);
        addDispSprite(x + 94, y - 18, prio, statePicture(kBattleButton, p.state == PET_BATTLE), 0, &a);
        for (int b = 0; b < PET_BARS; b++) {
            int n = petBarSegments(p.valueK16[b]);
            for (int s = 0; s < n; s++)
                addDispSprite(x + 25 + BAR_STEP_X * s, y - 19 + BAR_STEP_Y * b, prio, petBarGraphic(b, s, n), 0, &a);
        }
    }
    addDispSprite(x, y, prio, ROW_BACK_GRAPHIC, 0, &a);
}

int updatePetListWindow(int input)
{
    // Clears the row marked as dragged, so that fillRow gives it the normal background.
    if (input == -1) {
        petWindows.listDragging = 0;
        petWindows.listDragRow = -1;
    }
    // Must come before the rows are filled, as fillRow takes its states from here. It also
    // overwrites what the handlers changed since the last update.
    reloadPetStates();
    for (int r = 0; r < PET_ROWS; r++)
        fillRow(r);
    return 1;
}

int onPetListWalk(int index, int flags)
{
    int pet = buttonPet(index, PL_WALK);
    if (pet < 0 || !canPetWalk(pet))
        return 0;
    bool walking = petTable[pet].marked != 0;
    if (flags & MF_OVER) {
        setCurGraphic(index, kWalkButton.over);
        setHintText(walking ? kHelpWalking : kHelpWalk);
    }
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    if (walking) {
        // Sent without the walk bit, walking ends.
        petWindows.walkPet = -1;
        sendPetStates();
        playMove();
    } else if (petWindows.walkPet < 0) {
        // The bit is set just for this send, since walkPet is still -1 and sendPetStates would not
        // add it. walkPet follows once a reload finds the record marked. While another pet walks,
        // the press sends nothing.
        stateOf(pet) |= PET_WALK_BIT;
        sendPetStates();
        stateOf(pet) &= ~PET_WALK_BIT;
        playMove();
    }
    return 1;
}

int onPetListStandby(int index, int flags)
{
    int pet = pressedStatePet(index, flags, PL_STANDBY, kStandbyButton);
    if (pet < 0)
        return 0;
    int& state = stateOf(pet);
    // A pet in the field must be called back with its field button first; the press is taken but
    // changes nothing.
    if (state == PET_FIELD)
        return 1;
    if (state == PET_STANDBY) {
        state = PET_REST;
        sendPetStates();
        return 1;
    }
    // At most three pets stand by or fight: the first standby pet gives way.
    int first = petWindows.standbyPets[0];
    // With pets 0 and 1 standing by and pet 2 fighting, a press for resting pet 3 finds three
    // busy, so pet 0 gives way. A fighting pet is already among the three, so its change to
    // standby needs no room.
    if (countBusyPets() >= PET_STANDBY_MAX && state != PET_BATTLE && isPetIndex(first))
        stateOf(first) &= ~PET_STANDBY;
    state = PET_STANDBY;
    sendPetStates();
    playMove();
    return 1;
}

int onPetListBattle(int index, int flags)
{
    int pet = pressedStatePet(index, flags, PL_BATTLE, kBattleButton);
    if (pet < 0)
        return 0;
    int& state = stateOf(pet);
    if (state == PET_FIELD)
        return 1;
    if (state == PET_BATTLE) {
        state = PET_REST;
    } else {
        // One battle pet: the one before gives way.
        if (isPetIndex(petWindows.battlePet))
            stateOf(petWindows.battlePet) &= ~PET_BATTLE;
        state = PET_BATTLE;
    }
    sendPetStates();
    playMove();
    return 1;
}

int onPetListField(int index, int flags)
{
    int pet = pressedStatePet(index, flags, PL_FIELD, kFieldButton);
    if (pet < 0)
        return 0;
    int& state = stateOf(pet);
    if (state == PET_FIELD) {
        // Calling a pet back is possible even while the player is carried or warping; only sending
        // one out is refused then. The sound plays in either case.
        state = PET_REST;
        sendPetStates();
    } else if (!isPlayerCarriedOrWarping()) {
        state = PET_FIELD;
        sendPetStates();
    }
    playMove();
    return 1;
}

int onPetListRow(int index, int flags)
{
    int r = index - PL_ROW;
    int pet = petOfRow(r);
    int taken = 0;
    // Tested before the hover, so that during a drag the row shows no help and opens no page.
    if (flags & (MF_DRAG_OVER | MF_PICKUP_INSIDE)) {
        // Only a pet let go here does something: it moves to this row's place.
        taken = 1;
        if (getDragSourceKind() == DRAG_PET_ROW && (flags & MF_PICKUP_INSIDE)) {
            // The request reads the drag source, so it must come before finishCarry ends the
            // carry.
            requestPetMove(WINDOW_PET_LIST, index, getDragSourceIndex(), rowPetIndex(r));
            finishCarry();
        }
    } else if (flags & MF_OVER) {
        setHintText(kHelpRow);
        taken = 1;
        if ((flags & MF_LEFT_DOWN) && pet >= 0) {
            PET_WINDOWS& s = petWindows;
            // Set before a page is opened, so that it starts with this row's pet.
            s.shownRow = r;
            s.direction = PET_FIGURE_DIRECTION;
            if (!anyPageOpen()) {
                openWindowAnim(WINDOW_PET_STATUS, 1, 0, nullptr);
            } else if (pCurWindow) {
                // A page is already open and now shows another pet, so the name editor is filled
                // again with that pet's name and placed anew.
                copyTextFit(s.nameCopy, sizeof s.nameCopy, petShownName(petTable[pet]));
                copyTextFit(s.nameEdit.text, sizeof s.nameEdit.text, s.nameCopy);
                placeEditField(&s.nameEdit, pCurWindow->x, pCurWindow->y, EDIT_LINE_SET_UP);
            }
            cancelDrag();
        } else if ((flags & MF_RIGHT_DOWN) && pet >= 0 && beginPetDrag(pet, PET_DRAG_LIST)) {
            playMove();
        }
    }
    // Runs after every branch, so the marked row reflects a drag that was just begun, dropped or
    // cancelled.
    setListDragState();
    return taken;
}

void installPetListWindow()
{
    petWindows = {};
    EDIT_LINE_DESC& e = petWindows.nameEdit;
    // Must follow the clearing above, which drops this pointer into the same struct.
    e.field = &petWindows.nameField;
    e.x = PET_NAME_EDIT_X;
    e.y = PET_NAME_EDIT_Y;
    e.layer = PET_NAME_EDIT_LAYER;
    e.font = TEXT_FONT;
    e.lineCount = 1;
    // One byte of the name's size is left for the terminator.
    e.bytesPerLine = PET_NAME_SIZE - 1;
    // The window gets a pointer to the table, which is why kControls is not a local.
    installWindowDesc(WINDOW_PET_LIST, kControls.data(), PL_COUNT, updatePetListWindow, nullptr, nullptr);
    drawPetListRowHook = drawPetListRow;
    uiHooks.setPetWindowRow = setPetWindowRow;
    netHooks.markPetListChanged = markPetListChanged;
}
