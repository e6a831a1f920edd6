/*
 * Works out which of the twenty battle positions a command may aim at, turns the hovered one into
 * the target number for the server, and does small jobs over pCombatant such as names, gauges,
 * walk-in and known marks. A choice starts with resetTargetSelection, because setTargetChoice only
 * adds ACT_TARGETABLE marks and would leave older ones standing. pickBattleTarget then combines
 * those marks, the stored targetFlags and hoverDispNo into a result. Positions 0-9 form one side
 * and 10-19 the other, and a null entry in pCombatant is an empty position.
 */
#include "battle/targets.h"

#include "battle/combatant.h"
#include "battle/combatant_links.h"
#include "battle/playback_seam.h"
#include "battle/process.h"
#include "battle/status.h"
#include "core/action.h"
#include "core/album.h"
#include "core/charslot.h"
#include "core/mathutil.h"
#include "core/records.h"
#include "core/savedata.h"
#include "field/charadraw.h"
#include "graphics/anim.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/sprmgr.h"
#include "ui/mouse.h"

#include <cstddef>
#include <cstring>

// Rows 0 and 3 are the back rows, rows 1 and 2 the front rows facing each other. Partners share a
// column, so row ^ 1 leads from one to the other: 12 at row 0, column 1 stands behind 17 at row 1,
// column 1. Reach and neighbour shapes both depend on this layout.
const std::array<std::array<int8_t, GRID_COLUMNS>, GRID_ROWS> battleGrid = {{
    {14, 12, 10, 11, 13},
    {19, 17, 15, 16, 18},
    {9, 7, 5, 6, 8},
    {4, 2, 0, 1, 3},
}};

namespace {

constexpr int PET_STATE_BATTLE = 2;
constexpr int PET_ROWS = 5;
constexpr int BOX_FRAME = 0;
constexpr int NAME_RAISE = 24;
constexpr int NAME_FONT = 1;
constexpr int NAME_COLOUR_OWN = 4;
constexpr uint32_t ACT_NO_GAUGE = 0x2000;
constexpr int GAUGE_DX = -10;
constexpr int GAUGE_DY = 3;
constexpr int GAUGE_PLAIN_COLOUR = -1;   // 0xFFFFFFFF: drawn as it is
// The four integers at bytes 32-44 of an album entry tell its variant marks.
constexpr int ALBUM_FIRST_MARK_VALUE = 5;
constexpr int ALBUM_VARIANT_MARKS = 4;
// Index 5 times 4 bytes is 20, so this holds only while values6 starts at byte 12 of the entry. A
// change to the record layout stops the build here instead of shifting the marks.
static_assert(offsetof(ALBUM_DATA, values6) + sizeof(int32_t) * ALBUM_FIRST_MARK_VALUE == 32);
constexpr size_t NAME_BYTES = CHARA_NICK - CHARA_NAME;

// Gives nullptr for an index outside 0-19 as well as for an empty position, so callers can pass a
// partner of -1 without a test of their own.
ACTION* at(int i) { return (i >= 0 && i < SIDE_POSITIONS) ? pCombatant[i] : nullptr; }

bool selectable(int row, int column)
{
    if (row < 0 || row >= GRID_ROWS || column < 0 || column >= GRID_COLUMNS)
        return false;
    ACTION* t = at(battleGrid[row][column]);
    return t && (t->flags & ACT_TARGETABLE);
}

void unmark(int row, int column)
{
    if (ACTION* t = at(battleGrid[row][column]))
        t->flags &= ~ACT_TARGETABLE;
}

// A back-row actor with a living partner in front reaches only the enemies
// in front of their own partners.
void applyReach(int actor)
{
    int row, column;
    if (!findGridCell(actor, &row, &column))
        return;
    // The partner in front is judged by its ACT_TARGETABLE mark, not by lp, so the offers must
    // already be made. For actor 12 with 17 marked, a marked 5 at row 2, column 2 takes the mark
    // from 0 behind it, while a back-row enemy with no marked partner in front stays reachable.
    if (row == 0 && selectable(1, column)) {
        for (int k = 0; k < GRID_COLUMNS; k++)
            if (selectable(2, k))
                unmark(3, k);
    } else if (row == 3 && selectable(2, column)) {
        for (int k = 0; k < GRID_COLUMNS; k++)
            if (selectable(1, k))
                unmark(0, k);
    }
}

int hoveredTarget()
{
    for (int i = 0; i < SIDE_POSITIONS; i++) {
        ACTION* t = pCombatant[i];
        // The mark is tested along with the display number, so hovering a combatant that may not
        // be chosen counts as hovering nothing.
        if (t && (t->flags & ACT_TARGETABLE) && t->dispNo == hoverDispNo)
            return i;
    }
    return -1;
}

}   // namespace

// Leaves row and column untouched when it returns false, so they may be read only after a true
// result or for a position known to be 0-19.
bool findGridCell(int position, int* row, int* column)
{
    for (int r = 0; r < GRID_ROWS; r++)
        for (int c = 0; c < GRID_COLUMNS; c++)
            if (battleGrid[r][c] == position) {
                *row = r;
                *column = c;
                return true;
            }
    return false;
}

void markCommandedCombatants()
{
    // The mask belongs to one turn only. Applied in another turn, it would mark combatants by the
    // commands of the wrong turn.
    if (commandedTurn != turnNumber)
        return;
    // Bit i stands for position i, so a mask of 0x401 marks positions 0 and 10. Marks are only
    // added here; clearCommandedMarks takes them away.
    for (int i = 0; i < SIDE_POSITIONS; i++)
        if (pCombatant[i] && (commandedMask & (1 << i)))
            pCombatant[i]->flags |= ACT_COMMANDED;
}

void clearCommandedMarks()
{
    for (int i = 0; i < SIDE_POSITIONS; i++)
        if (pCombatant[i])
            pCombatant[i]->flags &= ~ACT_COMMANDED;
}

void resetTargetSelection()
{
    for (int i = 0; i < SIDE_POSITIONS; i++)
        if (ACTION* t = pCombatant[i]) {
            t->flags &= ~ACT_TARGETABLE;
            t->flags |= ACT_HIT_TESTED;
            // -2 is also the number GetAction gives a new task. It drops the display number of an
            // earlier frame, which hoveredTarget could otherwise match against hoverDispNo.
            t->dispNo = -2;
        }
}

int setTargetChoice(int actorPosition, int flags)
{
    // Stored before the early return, so pickBattleTarget works with the flags of this call even
    // when no target is needed.
    targetFlags = flags;
    if (!(flags & TGT_NEEDED))
        return 0;
    int p = actorPosition;
    bool onSide = p >= 0 && p < SIDE_POSITIONS;
    int partner = onSide ? getFrontBackPosition(p) : -1;
    auto offer = [flags](int i) {
        ACTION* t = at(i);
        // A combatant with no lp left is offered only with TGT_FALLEN_OK; empty positions are
        // passed over.
        if (t && (t->lp > 0 || (flags & TGT_FALLEN_OK)))
            t->flags |= ACT_TARGETABLE;
    };
    if (flags & TGT_PARTNER)
        offer(partner);
    if (flags & TGT_SELF)
        offer(p);
    // A watcher (20 or more) has no side of its own: the low side counts as
    // the other one.
    int ownBase = (onSide && p >= 10) ? 10 : 0;
    int otherBase = (onSide && p < 10) ? 10 : 0;
    // The actor and its partner are left out here, so they become targets only through TGT_SELF
    // and TGT_PARTNER. Actor 13 gets a base of 10 for its own side and 0 for the other.
    if ((flags & TGT_OWN_SIDE) && onSide)
        for (int i = ownBase; i < ownBase + 10; i++)
            if (i != p && i != partner)
                offer(i);
    if (flags & TGT_OTHER_SIDE)
        for (int i = otherBase; i < otherBase + 10; i++)
            offer(i);
    // Comes last because it removes marks the offers have set. The player's own position is
    // limited only when turnFlags has 0x80 (TURN_OWN_REACH); other actors are limited whenever
    // TGT_REACH is given.
    if ((flags & TGT_REACH) && ((turnFlags & 0x80) || p != ownBattlePosition))
        applyReach(p);
    return 1;
}

void highlightCombatant(ACTION* t)
{
    if (!t || !(t->flags & ACT_TARGETABLE))
        return;
    int16_t w = 0, h = 0;
    getGraphicSize(t->graphicNo, &w, &h);
    int x = t->x + t->offX, y = t->y + t->offY;
    addDispBox(x - 2, y - 2, x + w + 2, y + h + 2, HIGHLIGHT_PRIO, hoverBlinkColor, BOX_FRAME);
}

// The shape flags are tested from the narrowest to the widest and the first one set decides. The
// hovered combatant itself gets no box here, only the others the shape covers. With no shape flag
// the result is TARGET_NONE even over a valid target.
int pickBattleTarget()
{
    int i = hoveredTarget();
    if (i < 0)
        return TARGET_NONE;
    if (targetFlags & TGT_SHAPE_ONE)
        return i;
    if (targetFlags & TGT_SHAPE_NEIGHBOURS) {
        int row, column;
        // The result needs no test, since hoveredTarget gives 0-19 and the grid holds each of
        // these once.
        findGridCell(i, &row, &column);
        // Hovering 7 at row 2, column 1 boxes 2 behind it and 5 and 9 beside it, as far as they
        // are targetable, and returns 27.
        highlightCombatant(at(battleGrid[row ^ 1][column]));
        if (column + 1 < GRID_COLUMNS)
            highlightCombatant(at(battleGrid[row][column + 1]));
        if (column > 0)
            highlightCombatant(at(battleGrid[row][column - 1]));
        return TARGET_NEIGHBOURS + i;
    }
    if (targetFlags & TGT_SHAPE_SIDE) {
        int base = i < 10 ? 0 : 10;
        for (int k = base; k < base + 10; k++)
            if (k != i)
                highlightCombatant(pCombatant[k]);
        return i < 10 ? TARGET_SIDE_LOW : TARGET_SIDE_HIGH;
    }
    if (targetFlags & TGT_SHAPE_ALL) {
        for (int k = 0; k < SIDE_POSITIONS; k++)
            if (k != i)
                highlightCombatant(pCombatant[k]);
        return TARGET_ALL;
    }
    return TARGET_NONE;
}

int isTargetUnderMouse() { return hoveredTarget() >= 0 ? 1 : 0; }

int findBattlePet()
{
    for (int i = 0; i < PET_ROWS; i++)
        if (petTable[i].used && petTable[i].state == PET_STATE_BATTLE)
            return i;
    return -1;
}

// Returns 1 once no combatant lacks CST_PLACED. Until then each call sets CODE_WALK_IN again on
// those still missing it.
int walkInCombatants()
{
    int none = 1;
    for (int i = 0; i < SIDE_POSITIONS; i++) {
        ACTION* t = pCombatant[i];
        COMBATANT* c = combatantOf(t);
        if (c && !(c->statusFlags & CST_PLACED)) {
            t->state = CODE_WALK_IN;
            none = 0;
        }
    }
    return none;
}

void turnAmbushedSide()
{
    for (int i = 0; i < SIDE_POSITIONS; i++) {
        // Bit 0x1 turns positions 10-19 and bit 0x2 positions 0-9.
        bool turn = i >= 10 ? (turnFlags & 0x1) : (turnFlags & 0x2);
        ACTION* t = pCombatant[i];
        COMBATANT* c = combatantOf(t);
        if (!turn || !c)
            continue;
        // The vector runs from the home place to the entry place, so the combatant faces the way
        // it came in. Entry (100, 50) and home (160, 90) give (-60, -40).
        angleOf(t) = getAngle((float)(c->entryX - c->homeX), (float)(c->entryY - c->homeY));
        updateDirection(t);
        stepBattleAnimation(t, 0);
    }
}

int countUndecidedCombatants()
{
    int n = 0;
    for (int i = 0; i < SIDE_POSITIONS; i++)
        if (COMBATANT* c = combatantOf(pCombatant[i]))
            n += (c->statusFlags & CST_STAYS_4) ? 1 : 0;
    return n;
}

void drawCombatantNames()
{
    if (f11Mode == 0)
        return;
    bool playing = ownBattlePosition >= 0 && ownBattlePosition < SIDE_POSITIONS;
    int partner = playing ? getFrontBackPosition(ownBattlePosition) : -1;
    for (int i = 0; i < SIDE_POSITIONS; i++) {
        ACTION* t = pCombatant[i];
        if (!t)
            continue;
        const char* name = t->charaText + CHARA_NAME;
        // For a watcher playing is false, so no name gets the own colour.
        int colour = (playing && (i == ownBattlePosition || i == partner)) ? NAME_COLOUR_OWN : 0;
        int w = getTextWidth(name, NAME_FONT);
        addTextFont(t->x - w / 2, t->y - NAME_RAISE, 0, NAME_FONT, colour, name, 0);
    }
}

void setKnownFlag(int position)
{
    ACTION* t = combatantAt(position);
    COMBATANT* c = combatantOf(t);
    if (!c)
        return;
    int p = c->position;
    int own = ownBattlePosition;
    // Cleared first so that a repeated call can also take the mark away. It is set again for the
    // player, the player's partner and enemies found in the album, but not for the other
    // combatants of the own side.
    c->sideFlags &= ~SIDE_KNOWN;
    bool otherSide = own >= 0 && own < SIDE_POSITIONS && p >= 0 && p < SIDE_POSITIONS && ((p < 10) != (own < 10));
    if (p == own || (own >= 0 && own < SIDE_POSITIONS && p == getFrontBackPosition(own)) ||
        (otherSide && isAlbumMonster(t)))
        c->sideFlags |= SIDE_KNOWN;
}

int isAlbumMonster(ACTION* combatant)
{
    COMBATANT* c = combatantOf(combatant);
    if (!c)
        return 0;
    const char* name = combatant->charaText + CHARA_NAME;
    const size_t nameLength = strnlen(name, NAME_BYTES);
    const ALBUM_DATA* entries = albumFile.entries[charSlotNo == 1 ? 1 : 0];
    for (int i = 0; i < ALBUM_ENTRY_COUNT; i++) {
        // Comparing the bounded lengths first keeps memcmp inside both fields; a combatant name
        // longer than the entry's field can never match.
        const ALBUM_DATA& e = entries[i];
        // The entry's name is file data: it need not end inside its 17 bytes.
        if (!e.present || strnlen(e.name, sizeof e.name) != nameLength || std::memcmp(e.name, name, nameLength) != 0)
            continue;
        bool marksAgree = true;
        // Only zero against non-zero counts, so a value of 7 agrees with a mark of 1. On a
        // mismatch the search goes on, as a later entry may have the same name with other marks.
        for (int k = 0; k < ALBUM_VARIANT_MARKS; k++)
            marksAgree = marksAgree && (e.values6[ALBUM_FIRST_MARK_VALUE + k] != 0) == (c->variantMarks[k] != 0);
        if (marksAgree)
            return 1;
    }
    return 0;
}

void drawBattleGauge(ACTION* combatant)
{
    if (combatant && combatant->func && combatant->lp > 0 && !(combatant->flags & ACT_NO_GAUGE))
        drawLpFpGauge(combatant, GAUGE_DX, GAUGE_DY, GAUGE_PLAIN_COLOUR);
}

bool combatantHoverInfo(const ACTION* task, int* position, uint32_t* flagWord, int* ownPosition)
{
    if (!task)
        return false;
    // The task is looked up by address alone and is not read, so any other task simply yields
    // false with the outputs untouched.
    for (ACTION* t : pCombatant)
        if (t == task) {
            COMBATANT* c = combatantOf(t);
            *position = c->position;
            *flagWord = c->statusFlags;
            *ownPosition = ownBattlePosition;
            return true;
        }
    return false;
}
