/*
 * Runs character creation: a page for choosing the look, a form for name, points and attributes,
 * and the exchange with the server. runCharCreateProc is called repeatedly and moves through
 * procSubNo; the two page functions take input, queue their sprites and return 0 to stay, 1 to go
 * on or 2 to go back. The choices live in charCreateState, so the form builds on what the look
 * page left there. On confirmation the form fixes body, portrait and name and packs the values,
 * which the sending step then passes on.
 */
#include "net/charcreate.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "core/action.h"
#include "core/charslot.h"
#include "core/proc.h"
#include "core/savedata.h"
#include "graphics/anim.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/graphicnumber.h"
#include "net/charselect.h"
#include "net/login.h"
#include "net/loginreq.h"
#include "net/loginwidgets.h"
#include "sound/sound.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/mouse.h"

namespace {

constexpr int COLOUR_COUNT = 4;

// Rows A and B serve face set 0, rows C and D face set 1.
constexpr std::array<int, 4> rowBase = {100000, 105000, 106000, 106000};

// Top left corner of a 64 x 72 cell. Sprites are placed at its centre, so the cell at 79, 133
// draws at 111, 169.
struct Cell {
    int x, y;
};
// The position in this array is the lookIndex, which also selects the animation offset and the
// portrait number, so reordering cells would change which character a click gives. The columns do
// not run left to right: the one at x 283 comes before the one at x 215.
constexpr std::array<Cell, LOOK_COUNT> lookCells = {{{79, 133},
                                                     {79, 207},
                                                     {79, 281},
                                                     {147, 97},
                                                     {147, 171},
                                                     {147, 245},
                                                     {147, 319},
                                                     {283, 133},
                                                     {283, 207},
                                                     {283, 281},
                                                     {215, 97},
                                                     {215, 171},
                                                     {215, 245},
                                                     {215, 319}}};

// An action code, how many times its animation runs before the next step, and a turn added to the
// direction the player chose.
struct MotionStep {
    int code, loops, offset;
};
// The six steps with code 5 turn the figure: from direction 5 the offsets -2 to 3 give 3, 4, 5, 6,
// 7 and 0. After the last entry the cycle starts again at the first.
constexpr std::array<MotionStep, 16> motionCycle = {{{1, 2, 0},
                                                     {3, 2, 0},
                                                     {5, 1, -2},
                                                     {5, 1, -1},
                                                     {5, 1, 0},
                                                     {5, 1, 1},
                                                     {5, 1, 2},
                                                     {5, 1, 3},
                                                     {6, 1, 0},
                                                     {7, 1, 0},
                                                     {8, 1, 0},
                                                     {9, 1, 0},
                                                     {10, 1, 0},
                                                     {11, 1, 0},
                                                     {12, 1, 0},
                                                     {13, 1, 0}}};

// The form's refusals, in the order OK checks them.
enum FormMessage : int {
    // These values index formMessages and also set the form state, so both lists must keep the
    // same order. MSG_ATTRIBUTES_LEFT is 2 and gives the states FORM_MESSAGE + 4 and + 5.
    MSG_NO_NAME,
    MSG_POINTS_LEFT,
    MSG_ATTRIBUTES_LEFT,
    MSG_NAME_TAKEN,
    MSG_BLANK,
    MSG_RESERVED,
    MSG_GM,
    FORM_MESSAGE_COUNT,
};

// The flag picks the message box that matches the text's encoding; the bytes alone do not tell it.
struct FORM_MESSAGE_TEXT {
    const char* text;
    bool gbk;
};

// checkCreateForm returns one of these pointers and runCreateForm finds the row again by comparing
// addresses, not characters. Two rows with the same text could share one address, and the later
// row would then be picked.
constexpr std::array<FORM_MESSAGE_TEXT, FORM_MESSAGE_COUNT> formMessages = {{
    {"\xc7\xeb\xca\xe4\xc8\xeb\xc3\xfb\xd7\xd6!", true},                                  // 请输入名字!
    {"\xc7\xeb\xbd\xab\xc8\xcb\xce\xef\xb5\xe3\xca\xfd\xb7\xd6\xc5\xe4\xcd\xea", true},   // 请将人物点数分配完
    {"\xc7\xeb\xbd\xab\xc8\xcb\xce\xef\xca\xf4\xd0\xd4\xb7\xd6\xc5\xe4\xcd\xea", true},   // 请将人物属性分配完
    {"\xb4\xcb\xbd\xc7\xc9\xab\xc3\xfb\xd2\xd1\xbe\xad\xb4\xe6\xd4\xda", true},           // 此角色名已经存在
    {"\xc3\xfb\xd7\xd6\xc4\xda\xbb\xb9\xd3\xd0\xb7\xc7\xb7\xa8\xd7\xd6\xb7\xfb", true},   // 名字内还有非法字符
    {" | \xb3\xaa \\ \xb9\xae\xc0\xda\xb0\xa1 \xc6\xf7\xc7\xd4\xb5\xc7\xb4\xc2 \xc0\xcc\xb8\xa7\xc0\xba \xbb\xe7"
     "\xbf\xeb\xc7\xd2 \xbc\xf6 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9! ",
     false},   //  | 나 \ 문자가 포함되는 이름은 사용할 수 없습니다!
    {" \xc8\xcb\xce\xef\xc3\xfb\xb2\xbb\xb5\xc3\xb4\xf8\xd3\xd0GM\xd7\xd6\xb7\xfb", true},   //  人物名不得带有GM字符
}};

constexpr const char* CREATE_FAILED_TEXT =
    "\xc4\xb3\xb8\xaf\xc5\xcd\xc0\xc7 \xc0\xdb\xbc\xba\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ";   // 캐릭터의 작성에 실패했습니다.

// The right and bottom edges are outside: x 79 with width 64 covers 79 to 142.
bool inRect(int x, int y, int w, int h) { return mouse.x >= x && mouse.x < x + w && mouse.y >= y && mouse.y < y + h; }

// An image button: held image while the left button is held over it, hover
// image while the mouse is only over it; 1 on a left press.
int imageButton(int x, int y, int w, int h, int normal, int held, int hover, int dx, int dy)
{
    // The hit box and the drawing point are separate, as callers may give the centre of the box or
    // its corner for drawing. The button is built anew on each call and keeps nothing, so a button
    // whose call is skipped is neither drawn nor pressed.
    BUTTON b{dx, dy, x, y, w, h, normal, hover, nullptr};
    int state = getButtonState(&b);
    int g = normal;
    if (state & BUTTON_OVER)
        g = (state & BUTTON_LEFT_HELD) ? held : hover;
    addDispSprite(dx, dy, 10, g, 0, nullptr);
    return (state & BUTTON_LEFT_DOWN) ? 1 : 0;
}

// Passing one end lands on the other, whatever the step: with limits 0 and 3, stepping down from 0
// gives 3. With limits 1 and 2, stepping up from 2 gives 1.
int wrapStep(int v, int step, int lo, int hi)
{
    v += step;
    if (v < lo)
        return hi;
    if (v > hi)
        return lo;
    return v;
}

// Adds the row's base, the look's offset and 6 numbers per colour, so colour 2 lies 12 above
// colour 0. Rows 2 and 3 share a base and give the same animation. A look index out of range falls
// back to look 0.
int previewAnime(int row)
{
    int li = (charCreateState.lookIndex >= 0 && charCreateState.lookIndex < LOOK_COUNT) ? charCreateState.lookIndex : 0;
    return rowBase[row] + lookAnimeOffset[li] + 6 * charCreateState.lookColour;
}

// Returns null when no action can be had, so users of the two figures check for it. The figure
// only carries animation state: it is flagged ACT_NO_SPRITE, and runLookSelect queues its current
// graphic itself.
ACTION* makePreview(int y)
{
    ACTION* t = GetAction(2, 0);
    if (!t)
        return nullptr;
    t->x = 517;
    t->y = y;
    t->dir = 5;
    t->dispPrio = 10;
    t->flags |= ACT_NO_SPRITE;
    return t;
}

// Clears the pointers after deleting, so a repeated call does nothing. After deleteAllAction the
// pointers must be nulled without coming here, or the figures would be deleted twice.
void deletePreviews()
{
    if (charCreateState.previewFigure)
        deleteAction(charCreateState.previewFigure);
    if (charCreateState.previewFigure2)
        deleteAction(charCreateState.previewFigure2);
    charCreateState.previewFigure = nullptr;
    charCreateState.previewFigure2 = nullptr;
}

// Walks the name by character, taking a byte of 0x80 or more together with the next one, and finds
// both the ASCII space and the double-byte space A1 A1. Stepping by pairs matters: in B0 A1 A1 B0
// the middle bytes look like that space but belong to two other characters. A lone high byte at
// the end counts as one character.
bool hasBlank(const char* s)
{
    for (size_t i = 0; s[i];) {
        auto b = (uint8_t)s[i];
        if (b >= 0x80 && s[i + 1]) {
            if (b == 0xa1 && (uint8_t)s[i + 1] == 0xa1)
                return true;
            i += 2;
        } else {
            if (b == ' ')
                return true;
            i++;
        }
    }
    return false;
}

// Looks for the two letters side by side in either case: "xGm" matches, "g1m" does not. Names
// shorter than two bytes never match.
bool hasGm(const char* s)
{
    for (size_t i = 0; s[i] && s[i + 1]; i++)
        if ((s[i] == 'g' || s[i] == 'G') && (s[i + 1] == 'm' || s[i + 1] == 'M'))
            return true;
    return false;
}

// The attribute two places further on, wrapping at the end; with a count of 4, attribute 3 gives
// 1. While that one holds points, this one cannot be raised and its buttons are hidden.
int excludedOf(int j) { return (j + 2) % ATTRIBUTE_COUNT; }

void drawNumber(int x, int y, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    addTextFont(x, y, 0, 8, 131, text, 0);
}

}   // namespace

// The argument only says that a figure finished a run; the change goes to both figures so that
// they stay in step. Calls are counted until the current step has had its number of runs, so an
// entry with 2 loops changes on the second call.
void stepPreviewMotion(ACTION* task)
{
    if (!task)
        return;
    charCreateState.previewLoops++;
    if (charCreateState.previewLoops < motionCycle[charCreateState.previewMotion].loops)
        return;
    charCreateState.previewLoops = 0;
    charCreateState.previewMotion = (charCreateState.previewMotion + 1) % (int)motionCycle.size();
    const MotionStep& m = motionCycle[charCreateState.previewMotion];
    for (ACTION* t : {charCreateState.previewFigure, charCreateState.previewFigure2}) {
        if (!t)
            continue;
        t->action = m.code;
        // The remainder of a negative number is negative in C++, hence the added 8: direction 0
        // with offset -2 gives -2, then 6.
        t->dir = ((charCreateState.previewDir + m.offset) % 8 + 8) % 8;
        // Restarts the new action from its first frame. runLookSelect reads animLoop afresh before
        // each step, so zeroing it does not count as another finished run.
        t->animFrame = 0;
        t->animLoop = 0;
    }
}

// With reset 0 the chosen look, colour and face set survive, which is what coming back from the
// form needs. The figures are made anew either way, because initCreateForm deleted them.
void resetCreateScreen(int reset)
{
    if (reset) {
        charCreateState.faceSet = 1;
        charCreateState.lookIndex = 0;
        charCreateState.lookColour = 0;
    }
    deletePreviews();
    charCreateState.previewFigure = makePreview(243);
    charCreateState.previewFigure2 = makePreview(396);
    charCreateState.previewMotion = 0;
    charCreateState.previewLoops = 0;
    // Matches the direction makePreview gives the figures; the motion cycle turns relative to this
    // value.
    charCreateState.previewDir = 5;
    // The name field may still have the focus when the player returns from the form.
    setFocusEdit(nullptr);
}

// Input is handled before drawing, so a click shows its effect in the same call.
int runLookSelect()
{
    int result = 0;
    for (int i = 0; i < LOOK_COUNT; i++)
        if ((mouse.events & MOUSE_LEFT_DOWN) && inRect(lookCells[i].x, lookCells[i].y, 64, 72)) {
            // A click also returns the colour to 0, even on the look already chosen.
            charCreateState.lookIndex = i;
            charCreateState.lookColour = 0;
        }
    if (imageButton(256, 400, 65, 17, 243048, 243049, 243050, 289, 409)) {
        playSe(53, 320);
        result = 1;
    }
    if (imageButton(105, 400, 66, 17, 245045, 245046, 245047, 138, 409)) {
        playSe(54, 320);
        result = 2;
    }
    // The arrow's images follow the face set, and a press flips it between 0 and 1.
    int fs = charCreateState.faceSet == 0 ? 243033 : 243030;
    if (imageButton(203, 420, 18, 18, fs, fs + 1, fs + 2, 212, 429))
        charCreateState.faceSet ^= 1;
    if (imageButton(458, 268, 18, 18, 243030, 243031, 243032, 467, 277))
        charCreateState.lookColour = wrapStep(charCreateState.lookColour, -1, 0, COLOUR_COUNT - 1);
    if (imageButton(559, 268, 18, 18, 243033, 243034, 243035, 568, 277))
        charCreateState.lookColour = wrapStep(charCreateState.lookColour, 1, 0, COLOUR_COUNT - 1);
    // Both figure areas turn the pair: a left press steps down, a right press up, and left wins if
    // both arrive together. Directions wrap, so 0 steps down to 7.
    for (int y : {138, 291}) {
        if (!inRect(455, y, 125, 125))
            continue;
        int step = (mouse.events & MOUSE_LEFT_DOWN) ? -1 : (mouse.events & MOUSE_RIGHT_DOWN) ? 1 : 0;
        if (step)
            charCreateState.previewDir = wrapStep(charCreateState.previewDir, step, 0, 7);
        if (step)
            for (ACTION* t : {charCreateState.previewFigure, charCreateState.previewFigure2})
                if (t)
                    t->dir = charCreateState.previewDir;
    }

    const Cell& cell = lookCells[charCreateState.lookIndex];
    addDispSprite(cell.x + 32, cell.y + 36, 10, 245042, 0, nullptr);
    if (drawMode >= 2)
        addSpriteColored(cell.x + 32, cell.y + 36, 10, 245043, 0, (int)0x80ffffff);
    addDispSprite(203, 412, 10, charCreateState.faceSet == 0 ? 245481 : 245482, 0, nullptr);
    addDispSprite(221, 412, 10, 245482, 0, nullptr);
    // Portraits lie 100 numbers apart per look, the same scheme as getNewCharPortrait: look 3 of
    // face set 1 is 241700.
    int base = charCreateState.faceSet == 0 ? 240000 : 241400;
    for (int i = 0; i < LOOK_COUNT; i++)
        addDispSprite(lookCells[i].x + 32, lookCells[i].y + 36, 10, base + 100 * i, 0, nullptr);
    addDispSprite(214, 254, 10, 245041, 0, nullptr);
    addDispSprite(518, 275, 10, 245044, 0, nullptr);
    addDispSprite(320, 240, 3, 245040, 0, nullptr);

    int rowA = charCreateState.faceSet == 0 ? 0 : 2;
    // Without both figures the page still works, just without the animated preview.
    if (charCreateState.previewFigure && charCreateState.previewFigure2) {
        // Set on every call, so a new look, colour or face set shows at once.
        charCreateState.previewFigure->animNo = previewAnime(rowA);
        charCreateState.previewFigure2->animNo = previewAnime(rowA + 1);
        // Remembered before stepping, since a changed count is the sign that the animation
        // finished a run. The first figure alone drives the motion cycle.
        int loops = charCreateState.previewFigure->animLoop;
        stepAnimation(charCreateState.previewFigure, 100, 0, 0);
        stepAnimation(charCreateState.previewFigure2, 100, 0, 0);
        if (charCreateState.previewFigure->animLoop != loops)
            stepPreviewMotion(charCreateState.previewFigure);
        addDispSprite(517, 243, 10, charCreateState.previewFigure->graphicNo, 0, nullptr);
        // Face set 1 would show the same animation twice, as its two rows share a base.
        if (charCreateState.faceSet == 0)
            addDispSprite(517, 396, 10, charCreateState.previewFigure2->graphicNo, 0, nullptr);
    }
    return result;
}

// Starts the form from scratch, so going back to the look page and forward again loses the name
// and the distributed points.
void initCreateForm()
{
    deletePreviews();
    std::memset(charCreateState.newPointValues, 0, sizeof charCreateState.newPointValues);
    std::memset(charCreateState.newAttributeValues, 0, sizeof charCreateState.newAttributeValues);
    charCreateState.bonusPool = BONUS_POINTS;
    charCreateState.attributePool = ATTRIBUTE_POINTS;
    charCreateState.facePartA = 0;
    charCreateState.facePartB = 0;
    // Class 2 is allowed for both face sets, whose lower limits in runCreateForm are 0 and 1.
    charCreateState.newLookClass = 2;
    initEditField(&charCreateState.createNameField, 352, 108, 0, 8, 131, "", 1, NEW_NAME_SIZE - 1, 0, 0);
    setFocusEdit(&charCreateState.createNameField);
    charCreateState.formState = FORM_EDIT;
}

// Raising and lowering move points between pool and values without changing the sum, so the cap
// stays at half the total, rounded down. With 30 points in all, no value could pass 15.
int getPointCap()
{
    int sum = charCreateState.bonusPool;
    for (int8_t v : charCreateState.newPointValues)
        sum += v;
    return sum / 2;
}

int canRaisePoint(int i)
{
    if (i < 0 || i >= POINT_COUNT)
        return 0;
    return charCreateState.bonusPool > 0 && charCreateState.newPointValues[i] < getPointCap() ? 1 : 0;
}

int raisePoint(int i)
{
    if (!canRaisePoint(i))
        return 0;
    charCreateState.newPointValues[i]++;
    charCreateState.bonusPool--;
    return 1;
}

int lowerPoint(int i)
{
    if (i < 0 || i >= POINT_COUNT || charCreateState.newPointValues[i] <= 0)
        return 0;
    charCreateState.newPointValues[i]--;
    charCreateState.bonusPool++;
    return 1;
}

// Returns 1 when a point was placed, 0 when the attribute is blocked or full, and -1 when there is
// no point to be had.
int raiseAttribute(int j)
{
    if (j < 0 || j >= ATTRIBUTE_COUNT)
        return 0;
    if (charCreateState.newAttributeValues[excludedOf(j)] != 0 ||
        charCreateState.newAttributeValues[j] >= ATTRIBUTE_MAX)
        return 0;
    if (charCreateState.attributePool > 0) {
        charCreateState.attributePool--;
        charCreateState.newAttributeValues[j]++;
        return 1;
    }
    // With an empty pool the point comes from the first other attribute that has any: raising
    // attribute 1 in 3, 7, 0, 0 gives 2, 8, 0, 0. The total stays the same, and the excluded
    // attribute is already known to be zero.
    for (int k = 0; k < ATTRIBUTE_COUNT; k++)
        if (k != j && charCreateState.newAttributeValues[k] > 0) {
            charCreateState.newAttributeValues[k]--;
            charCreateState.newAttributeValues[j]++;
            return 1;
        }
    return -1;
}

int lowerAttribute(int j)
{
    if (j < 0 || j >= ATTRIBUTE_COUNT || charCreateState.newAttributeValues[j] <= 0)
        return 0;
    charCreateState.newAttributeValues[j]--;
    charCreateState.attributePool++;
    return 1;
}

// Returns the first refusal that applies, or null when the form can be sent. Points and attributes
// must be spent completely. The pointer must come from formMessages, because the caller looks up
// its row by address.
const char* checkCreateForm(const char* name)
{
    if (!name[0])
        return formMessages[MSG_NO_NAME].text;
    if (charCreateState.bonusPool != 0)
        return formMessages[MSG_POINTS_LEFT].text;
    if (charCreateState.attributePool != 0)
        return formMessages[MSG_ATTRIBUTES_LEFT].text;
    if (hasCharName(name))
        return formMessages[MSG_NAME_TAKEN].text;
    if (hasBlank(name))
        return formMessages[MSG_BLANK].text;
    if (checkReservedChar(name))
        return formMessages[MSG_RESERVED].text;
    if (hasGm(name))
        return formMessages[MSG_GM].text;
    return nullptr;
}

// Portraits exist in three number ranges, one per class, and the base is converted before the
// parts are added. For class 2, face set 1, look 3, colour 2 and parts 1 and 4 the result is
// 241700 + (1 + 10) * 5 + 4 = 241759. The parts run from 0 to 4, so in this range four colours use
// offsets 0 to 99 and just fit the 100 numbers of a look.
int getNewCharPortrait()
{
    int p = (charCreateState.faceSet == 0 ? 240000 : 241400) + 100 * charCreateState.lookIndex;
    switch (charCreateState.newLookClass) {
    case 0:
        return convertGraphicNo200To30(convertGraphicNo240To200(p)) + charCreateState.facePartB +
               (charCreateState.facePartA + 100 * charCreateState.lookColour) * 10;
    case 1:
        return convertGraphicNo240To200(p) + charCreateState.facePartB +
               (charCreateState.facePartA + 5 * charCreateState.lookColour) * 5;
    default: return p + (charCreateState.facePartA + 5 * charCreateState.lookColour) * 5 + charCreateState.facePartB;
    }
}

// Class 0 takes the first row of the face set, classes 1 and 2 the second.
int getNewCharBody()
{
    int row = (charCreateState.faceSet == 0 ? 0 : 2) + (charCreateState.newLookClass == 0 ? 0 : 1);
    return previewAnime(row);
}

// Packs body, portrait, points and attributes in that order. The body and the chosen portrait must
// be set first, as they are copied, not worked out here.
void fillCreateValues()
{
    charCreateState.createCharValues[0] = charCreateState.newCharBody;
    charCreateState.createCharValues[1] = charSelectState.chosenLookGraphic;
    for (int i = 0; i < POINT_COUNT; i++)
        charCreateState.createCharValues[2 + i] = charCreateState.newPointValues[i];
    for (int j = 0; j < ATTRIBUTE_COUNT; j++)
        charCreateState.createCharValues[2 + POINT_COUNT + j] = charCreateState.newAttributeValues[j];
}

// Uses the name and values fixed at confirmation, not the live form fields.
void requestNewCharFromForm()
{
    requestCreateNewChar(charSlotNo, charCreateState.newCharName, charCreateState.createCharValues);
}

// Input depends on formState, but the drawing at the end runs in all states, so the form stays
// visible behind its boxes. The buttons are queued only while editing.
int runCreateForm()
{
    int result = 0;
    if (charCreateState.formState == FORM_EDIT) {
        // Face set 1 has no class 0, so the arrows wrap between 1 and 2 there.
        int minClass = charCreateState.faceSet == 1 ? 1 : 0;
        struct Step {
            int x, y, w, h;
            int* value;
            int step, lo, hi;
        };
        const std::array<Step, 6> steps = {{{407, 130, 9, 13, &charCreateState.facePartA, -1, 0, 4},
                                            {438, 130, 9, 13, &charCreateState.facePartA, 1, 0, 4},
                                            {407, 148, 9, 13, &charCreateState.facePartB, -1, 0, 4},
                                            {438, 148, 9, 13, &charCreateState.facePartB, 1, 0, 4},
                                            {457, 150, 9, 13, &charCreateState.newLookClass, -1, minClass, 2},
                                            {533, 150, 9, 13, &charCreateState.newLookClass, 1, minClass, 2}}};
        for (const Step& s : steps)
            if ((mouse.events & MOUSE_LEFT_DOWN) && inRect(s.x, s.y, s.w, s.h)) {
                *s.value = wrapStep(*s.value, s.step, s.lo, s.hi);
                playSe(51, 320);
            }
        for (int i = 0; i < POINT_COUNT; i++) {
            int y = 199 + 14 * i;
            // The order of the conditions counts: the button is drawn only when there is a point
            // to take, and the point moves only on a press.
            if (charCreateState.newPointValues[i] > 0 && imageButton(504, y, 11, 11, 245056, 245057, 245058, 504, y) &&
                lowerPoint(i))
                playSe(51, 320);
            if (canRaisePoint(i) && imageButton(518, y, 11, 11, 245059, 245057, 245058, 518, y) && raisePoint(i))
                playSe(51, 320);
        }
        for (int j = 0; j < ATTRIBUTE_COUNT; j++) {
            // Points in the opposite attribute lock this one until they are taken back.
            if (charCreateState.newAttributeValues[excludedOf(j)] != 0)
                continue;   // both buttons hidden
            int y = 307 + 14 * j;
            if (charCreateState.newAttributeValues[j] > 0 &&
                imageButton(504, y, 11, 11, 245056, 245057, 245058, 504, y) && lowerAttribute(j))
                playSe(51, 320);
            if (charCreateState.newAttributeValues[j] < ATTRIBUTE_MAX &&
                imageButton(518, y, 11, 11, 245059, 245057, 245058, 518, y)) {
                int r = raiseAttribute(j);
                if (r == 1)
                    playSe(51, 320);
                else if (r < 0)
                    playSe(55, 320);
            }
        }
        if (imageButton(450, 372, 65, 17, 243048, 243049, 243050, 450, 372)) {
            const char* refusal = checkCreateForm(charCreateState.createNameField.text);
            if (!refusal) {
                playSe(53, 320);
                charCreateState.formState = FORM_CONFIRM;
            } else {
                // Each message has two states: even offsets prepare the box, odd ones run it.
                // MSG_BLANK is 4 and starts at FORM_MESSAGE + 8.
                for (int k = 0; k < FORM_MESSAGE_COUNT; k++)
                    if (formMessages[k].text == refusal)
                        charCreateState.formState = FORM_MESSAGE + 2 * k;
            }
        }
        // The state is tested again because the OK button just above may have changed it in this
        // call.
        if (charCreateState.formState == FORM_EDIT && imageButton(371, 372, 66, 17, 245045, 245046, 245047, 371, 372)) {
            playSe(54, 320);
            result = 2;
        }
    } else if (charCreateState.formState == FORM_CONFIRM) {
        int r = runYesNoBoxGbk(320, 240, "\xc8\xb7\xb6\xa8\xc2\xf0?", 0, 0, 0);   // 确定吗?
        if (r == 2) {
            charCreateState.formState = FORM_EDIT;
        } else if (r == 1) {
            // No branch handles this state, so later calls only draw and cannot confirm twice.
            charCreateState.formState = FORM_SENT;
            lookSetFlag = charCreateState.newLookClass == 0 ? 0 : 1;
            // Body and portrait are fixed before fillCreateValues copies them below.
            charCreateState.newCharBody = getNewCharBody();
            charSelectState.chosenLookGraphic = getNewCharPortrait();
            // Takes at most 16 bytes of the typed name, and never more than the buffer holds.
            std::snprintf(charCreateState.newCharName, sizeof charCreateState.newCharName, "%.16s",
                          charCreateState.createNameField.text);
            fillCreateValues();
            fadeOutBgm();
            result = 1;
        }
    } else if (charCreateState.formState >= FORM_MESSAGE &&
               charCreateState.formState < FORM_MESSAGE + 2 * FORM_MESSAGE_COUNT) {
        int k = (charCreateState.formState - FORM_MESSAGE) / 2;
        // The box is reset once, then run on later calls until it is answered, which leads back to
        // editing with the entries kept.
        if ((charCreateState.formState - FORM_MESSAGE) % 2 == 0) {
            resetMessageBox();
            charCreateState.formState++;
        } else if (formMessages[k].gbk ? runMessageBoxGbk(formMessages[k].text) : runMessageBox(formMessages[k].text)) {
            charCreateState.formState = FORM_EDIT;
        }
    }

    for (int j = 0; j < ATTRIBUTE_COUNT; j++)
        for (int n = 0; n < charCreateState.newAttributeValues[j] && n < ATTRIBUTE_MAX; n++)
            addDispSprite(406 + 10 * n, 313 + 14 * j, 10, 245052 + j, 0, nullptr);
    addDispSprite(500, 126, 10, getNewCharPortrait(), 0, nullptr);
    addTextFont(charCreateState.createNameField.x, charCreateState.createNameField.y, 0, 8, 131,
                charCreateState.createNameField.text, 0);
    drawNumber(518, 185, charCreateState.bonusPool);
    for (int i = 0; i < POINT_COUNT; i++)
        drawNumber(479, 199 + 14 * i, charCreateState.newPointValues[i]);
    drawNumber(518, 293, charCreateState.attributePool);
    addDispSprite(442, 241, 3, 245051, 0, nullptr);
    addDispSprite(320, 240, 3, 245050, 0, nullptr);
    return result;
}

void runCharCreateProc()
{
    switch (procSubNo) {
    case CREATE_ENTRY:
        deleteAllAction();
        // The figures went with deleteAllAction, so the old pointers are dropped before
        // resetCreateScreen can delete them again.
        charCreateState.previewFigure = nullptr;
        charCreateState.previewFigure2 = nullptr;
        procSubNo = CREATE_RESET;
        break;
    case CREATE_RESET:
    case CREATE_KEEP:
        resetCreateScreen(procSubNo == CREATE_RESET ? 1 : 0);
        procSubNo = CREATE_LOOK;
        break;
    case CREATE_LOOK: {
        int r = runLookSelect();
        if (r == 1) {
            initCreateForm();
            procSubNo = CREATE_FORM;
        } else if (r == 2) {
            // Leaving the screen has to give back the figures, as the selection screen does not
            // use these pointers.
            deletePreviews();
            setProcSub(PROC_CHAR_SELECT, CHARSEL_FIGURES);
            return;
        }
        // Only an accepted look goes on into the form within the same call.
        if (procSubNo != CREATE_FORM)
            break;
        [[fallthrough]];
    }
    case CREATE_FORM: {
        int r = runCreateForm();
        if (r == 1) {
            // The slot's stored data is cleared and saved before the request goes out, so nothing
            // of an earlier character remains under the new one.
            clearCharSlot(charSlotNo);
            writeSaveData();
            setFocusEdit(nullptr);
            procSubNo = CREATE_SEND_RESET;
        } else if (r == 2) {
            // Back from the form keeps the look, unlike a fresh start through CREATE_RESET.
            procSubNo = CREATE_KEEP;
        }
        break;
    }
    case CREATE_SEND_RESET:
        resetCreateCharBox();
        // The request is set up once, after the box is reset; CREATE_SENDING then runs the box on
        // each call until it gives a result.
        setCreateCharRequest(charSlotNo, charCreateState.newCharName, charCreateState.createCharValues);
        procSubNo = CREATE_SENDING;
        [[fallthrough]];
    case CREATE_SENDING: {
        // 1 made; 2 refused or no answer.
        int r = runCreateCharBox();
        if (r == 1)
            setProc(PROC_CHAR_SELECT);
        else if (r != 0)
            procSubNo = CREATE_FAILED;
        break;
    }
    case CREATE_FAILED:
        // Done in a state of its own, so the box is not reset again while it is being shown.
        resetMessageBox();
        procSubNo = CREATE_FAILED_MSG;
        break;
    case CREATE_FAILED_MSG:
        if (runMessageBox(CREATE_FAILED_TEXT))
            setProcSub(PROC_CHAR_SELECT, CHARSEL_FIGURES);
        break;
    default: break;
    }
}
