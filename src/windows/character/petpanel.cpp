/*
 * Draws a pet's compact row and its detail panel straight into the text layers and the display
 * list. The public functions check the index and the record's used flag, fill a small view struct
 * from the record, and pass it to one of two drawing routines: ROW_VIEW goes to drawRow,
 * PANEL_VIEW to drawPanel. That keeps the layout the same for own, stored and traded pets, whose
 * records differ. The views borrow pointers from the records and live only for the call. What
 * stays between calls is the animation task in petPanelState, shared by the detail panels.
 */
#include "windows/character/petpanel.h"

#include <algorithm>
#include <cstdio>

#include "core/action.h"
#include "core/draw_attr.h"
#include "core/log.h"
#include "core/records.h"
#include "core/status.h"
#include "core/storage.h"
#include "core/tradedata.h"
#include "graphics/anim.h"
#include "graphics/displist.h"
#include "graphics/font.h"

// The index is the family number, so the order is fixed. The bytes are GBK, which is why drawRow
// prints them with addTextGbk and not addText.
const char* const petFamilyNames[PET_FAMILY_COUNT] = {
    "\xC8\xCB\xD0\xCD\xCF\xB5",   // 人型系
    "\xC1\xFA\xCF\xB5",           // 龙系
    "\xB2\xBB\xCB\xC0\xCF\xB5",   // 不死系
    "Fly",
    "\xC0\xA5\xB3\xE6\xCF\xB5",   // 昆虫系
    "\xD6\xB2\xCE\xEF\xCF\xB5",   // 植物系
    "\xD2\xB0\xCA\xDE\xCF\xB5",   // 野兽系
    "\xCC\xD8\xCA\xE2\xCF\xB5",   // 特殊系
    "\xBD\xF0\xCA\xF4\xCF\xB5",   // 金属系
    "\xD0\xB0\xC4\xA7\xCF\xB5",   // 邪魔系
};
PET_PANEL_STATE petPanelState;

namespace {

// The row: font 8, colour 10 without its shadow.
constexpr int ROW_FONT = 8;
constexpr int ROW_COLOR = 10 | 0x80;
constexpr int ROW_STATS_PER_LINE = 3;

// The panel.
constexpr int PANEL_LAYER = 5;
constexpr int PANEL_FONT = 12;
constexpr int PANEL_PRIO = 230;
constexpr int PANEL_BACK = 244373;
constexpr int TECH_ROW_GRAPHIC = 243100;
constexpr int BAR_GRAPHIC = 243151;   // + 5 per row: left cap, middle, right cap, single
constexpr int BAR_ROW_STEP = 5;
constexpr int BAR_LEFT = 0, BAR_MIDDLE = 1, BAR_RIGHT = 2, BAR_SINGLE = 3;
constexpr int BAR_X = 149, BAR_Y = 97, BAR_DY = 11, BAR_PIECE_W = 6;
// The widest bar the panel shows: a cap, the middle pieces, a cap up to
// the screen's edge beside the panel's 227 pixels.
constexpr int BAR_MAX_PIECES = (227 - BAR_X) / BAR_PIECE_W;
constexpr int PET_ACTION = 5;
constexpr uint32_t PANEL_TASK_FLAG = 0x4;
constexpr int PANEL_TASK_PRIO = 2;
constexpr int ANIM_SPEED = 100;
constexpr int ANIM_LOOP = 0;

// What one panel shows, read from its record.
struct PANEL_VIEW {
    // The pointers refer into the pet's own record; nothing is copied, so a view must not outlive
    // the call that filled it.
    const char* name;
    const int32_t* details;
    const int32_t* bars;
    int graphicNo;
    // An entry may be null or empty; drawPanel then prints no name in that row.
    const char* techNames[PET_TECH_COUNT];
};

// What one row shows, read from its record.
struct ROW_VIEW {
    const char* shownName;
    int level, family, maxLp, maxFp, extra;
    int32_t stats[STORAGE_STAT_COUNT];
};

void startLayer(int layer, int font)
{
    clearTextLayer(layer);
    addText(0, 0, layer, font, 0, "", 0, 0);
}

void number(int x, int y, int layer, int font, int color, const char* format, int value)
{
    // The format must take exactly one int. 24 bytes are enough for the widest one used here,
    // "%10d", since an int needs at most 11 characters.
    char text[24];
    std::snprintf(text, sizeof text, format, value);
    addText(x, y, layer, font, color, text, 0, 0);
}

void drawRow(int x, int y, const ROW_VIEW& r, int layer)
{
    startLayer(layer, ROW_FONT);
    addText(x + 45, y + 5, layer, ROW_FONT, ROW_COLOR, r.shownName, 0, 0);
    number(x + 35, y + 22, layer, ROW_FONT, ROW_COLOR, "%3d", r.level);
    // A family outside the table prints no name instead of reading past the array.
    if (r.family >= 0 && r.family < PET_FAMILY_COUNT)
        addTextGbk(x + 100, y + 22, layer, ROW_FONT, ROW_COLOR, petFamilyNames[r.family], 0);
    number(x + 210, y + 5, layer, ROW_FONT, ROW_COLOR, "%4d", r.maxLp);
    number(x + 210, y + 22, layer, ROW_FONT, ROW_COLOR, "%4d", r.maxFp);
    for (int k = 0; k < STORAGE_STAT_COUNT; k++) {
        int col = k % ROW_STATS_PER_LINE, line = k / ROW_STATS_PER_LINE;
        number(x + 95 + 60 * col, y + 40 + 15 * line, layer, ROW_FONT, ROW_COLOR, "%3d", r.stats[k]);
    }
    number(x + 45, y + 55, layer, ROW_FONT, ROW_COLOR, "%2d", r.extra);
}

// One bar of n = value / 10 pieces, never more than the panel shows.
void drawBar(int x, int y, int row, int value)
{
    // Whole tens only: 57 gives 5 pieces, and anything below 10 gives none. The cap is (227 - 149)
    // / 6 = 13 pieces, so 130 and every larger value look alike.
    int n = std::min(value / 10, BAR_MAX_PIECES);
    if (n <= 0)
        return;
    DRAW_ATTR a = defaultDrawAttr();
    int g = BAR_GRAPHIC + BAR_ROW_STEP * row;
    // One piece has a graphic of its own, because the caps below need at least two.
    if (n == 1) {
        addDispSprite(x, y, PANEL_PRIO, g + BAR_SINGLE, 0, &a);
        return;
    }
    addDispSprite(x, y, PANEL_PRIO, g + BAR_LEFT, 0, &a);
    int px = x + BAR_PIECE_W;
    // With n = 5 the left cap is at x, the middles at x + 6, 12 and 18, and px ends at x + 24 for
    // the right cap. With n = 2 the loop does not run and the caps touch.
    for (int k = 0; k < n - 2; k++, px += BAR_PIECE_W)
        addDispSprite(px, y, PANEL_PRIO, g + BAR_MIDDLE, 0, &a);
    addDispSprite(px, y, PANEL_PRIO, g + BAR_RIGHT, 0, &a);
}

// Sets the shared task to the given pet and advances it by one step, so the figure moves only
// while a panel is being drawn. The caller must use its graphic at once, since the next panel
// overwrites it.
ACTION* panelTask(int graphicNo)
{
    ACTION*& t = petPanelState.petPanelTask;
    if (!t)
        t = GetAction(PANEL_TASK_PRIO, 0);
    // Without a task the panel is still drawn, just without the figure.
    if (!t)
        return nullptr;
    t->animNo = graphicNo;
    t->action = PET_ACTION;
    // Drawn by the panel only, not by the task list.
    t->flags |= PANEL_TASK_FLAG | ACT_NO_SPRITE;
    t->func = nullptr;
    stepAnimation(t, ANIM_SPEED, ANIM_LOOP, 0);
    return t;
}

void drawPanel(int x, int y, const PANEL_VIEW& v)
{
    startLayer(PANEL_LAYER, 1);
    addText(x + 60, y + 11, PANEL_LAYER, PANEL_FONT, 0, v.name, 0, 0);
    for (int k = 0; k < PET_DETAIL_COUNT; k++)
        number(x + 144, y + 23 + 15 * k, PANEL_LAYER, PANEL_FONT, 0, "%10d", v.details[k]);
    if (ACTION* t = panelTask(v.graphicNo))
        addDispBitmap(x + 70, y + 120, PANEL_PRIO, t->graphicNo, 0, &t->attr);
    // Row r uses its own group of graphics: r = 2 starts at 243161 and is drawn at y + 119.
    for (int r = 0; r < PET_BAR_COUNT; r++)
        drawBar(x + BAR_X, y + BAR_Y + BAR_DY * r, r, v.bars[r]);
    DRAW_ATTR a = defaultDrawAttr();
    for (int k = 0; k < PET_TECH_COUNT; k++) {
        int rx = x + 10, ry = y + 141 + 16 * k;
        if (v.techNames[k] && v.techNames[k][0]) {
            startLayer(PANEL_LAYER, 1);
            addText(rx + 7, ry + 2, PANEL_LAYER, PANEL_FONT, 0, v.techNames[k], 0, 0);
        }
        addDispSprite(rx + 105, ry + 8, PANEL_PRIO, TECH_ROW_GRAPHIC, 0, &a);
    }
    addDispSprite(x, y, PANEL_PRIO, PANEL_BACK, 0, &a);
}

// Callers put this before the used test in an || chain, so the record is not read with a bad
// index. A bad index is logged; an unused record is skipped silently.
bool isPet(int n, int count, const char* what)
{
    if (n >= 0 && n < count)
        return true;
    logOnce("%s: no pet %d", what, n);
    return false;
}

}   // namespace

void drawPetRow(int x, int y, int petSlot, int layer)
{
    if (!isPet(petSlot, PET_SLOT_COUNT, "drawPetRow") || !petTable[petSlot].used)
        return;
    const PET_DATA& p = petTable[petSlot];
    // The nickname wins when there is one; showPetDetail prints the real name instead. The values
    // are positional and must follow the order of ROW_VIEW's fields.
    ROW_VIEW r{p.nickname[0] ? p.nickname : p.name, p.level, p.valueK21, p.maxLp, p.maxFp, p.valueK20, {}};
    // Five of the six numbers come from valueP1, the last one from valueK10.
    for (int k = 0; k < 5; k++)
        r.stats[k] = p.valueP1[k];
    r.stats[5] = p.valueK10[5];
    drawRow(x, y, r, layer);
}

void drawStoredPetRow(int x, int y, int storedPet, int layer)
{
    if (!isPet(storedPet, STORAGE_PET_COUNT, "drawStoredPetRow") || !storageView.bankPets[storedPet].used)
        return;
    const BANK_PET& p = storageView.bankPets[storedPet];
    ROW_VIEW r{p.displayName, p.level, p.family, p.maxLp, p.maxFp, p.extra, {}};
    std::copy(p.stats.begin(), p.stats.end(), r.stats);
    drawRow(x, y, r, layer);
}

void showPetDetail(int x, int y, int petSlot)
{
    if (!isPet(petSlot, PET_SLOT_COUNT, "showPetDetail") || !petTable[petSlot].used)
        return;
    const PET_DATA& p = petTable[petSlot];
    PANEL_VIEW v{p.name, p.valueK10, p.valueK16, p.graphicNo, {}};
    for (int k = 0; k < PET_TECH_COUNT; k++) {
        // techOrder holds the player's arrangement: row k shows the technique it names, not
        // technique k. An index out of range leaves the row without a name.
        int t = p.techOrder[k].index;
        v.techNames[k] = t >= 0 && t < PET_TECH_COUNT ? p.techs[t].name : nullptr;
    }
    drawPanel(x, y, v);
}

void showStoredPetDetail(int x, int y, int storedPet)
{
    if (!isPet(storedPet, STORAGE_PET_COUNT, "showStoredPetDetail") || !storageView.bankPets[storedPet].used)
        return;
    const BANK_PET& p = storageView.bankPets[storedPet];
    PANEL_VIEW v{p.name, p.details.data(), p.bars.data(), p.graphicNo, {}};
    for (int k = 0; k < PET_TECH_COUNT; k++)
        v.techNames[k] = p.techs[k].name;
    drawPanel(x, y, v);
}

void showTradePetDetail(int x, int y, int side, int pet)
{
    // OWN_TRADE_SIDE is itself a valid side, hence the > test. A bad side returns before isPet and
    // so is not logged.
    if (side < 0 || side > OWN_TRADE_SIDE || !isPet(pet, TRADE_PET_COUNT, "showTradePetDetail") ||
        !tradeData.tradePets[side][pet].used)
        return;
    const TRADE_PET& p = tradeData.tradePets[side][pet];
    PANEL_VIEW v{p.name, p.details.data(), p.bars.data(), p.graphicNo, {}};
    for (int k = 0; k < PET_TECH_COUNT; k++)
        v.techNames[k] = p.techs[k].name;
    drawPanel(x, y, v);
}

void installPetPanels() { petPanelState = {}; }
