// The production window (11): crafting by recipe, the item skills
// (appraisal, two repairs, engraving) and the gem insertion. Its slots point
// at bag items, which stay in the bag locked while they are chosen; the work
// runs on a timer, then "TU" asks the server, whose answer the window shows.
#pragma once

#include <array>
#include <cstdint>

#include "core/records.h"
#include "core/status.h"
#include "ui/edit.h"
#include "ui/editline.h"

// Window 11.
enum ProduceControl : int {
    PRW_BOX_RESERVED = 0,   // message box: the name holds a reserved character
    PRW_BOX_BLANK = 1,      // message box: the name is only blanks
    PRW_CLOSE = 2,
    PRW_FIGURE = 3,
    PRW_NAME_LINE = 4,   // the engraving name, pressed to edit it
    PRW_NAME_EDIT = 5,
    PRW_ENGRAVE = 6,   // the execute button of engraving
    PRW_TEXT = 7,      // 7-11, the information lines
    PRW_TEXT_LAST = 11,
    PRW_PANEL = 12,
    PRW_SLOT = 13,   // 13-18, material slots 0-5
    PRW_SLOT_LAST = 18,
    PRW_TARGET = 19,
    PRW_RESULT = 20,
    PRW_RESULT_2 = 21,
    PRW_SLOT_FRAME = 22,
    PRW_EXECUTE = 23,
    PRW_AGAIN = 24,
    PRW_CLOSE_BUTTON = 25,
    PRW_BAG = 26,
    PRW_BACKGROUND = 27,
    PRW_SIDE = 28,
    PRW_COUNT = 29,
};

// Working ints of the window's WINDOW_SAVE record.
enum ProduceWork : int {
    PRW_WORK_TIP_SLOT = 0,   // the item slot whose tooltip is shown this frame, -1 none
    PRW_WORK_TIP_PAGE = 1,
    PRW_WORK_HOVER = 2,   // the bag cell (0-19) or slot (PRW_HOVER_SLOT + 0-6) hovered last
};
constexpr int PRW_HOVER_SLOT = 100;

// The sub-modes after the three starting ones (ProduceMode of skilluse.h).
enum ProduceStep : uint8_t {
    PRODUCE_CRAFT_WORKING = 1,
    PRODUCE_CRAFT_RESULT = 2,   // "TU" sent, then the result
    PRODUCE_ITEM_WORKING = 4,
    PRODUCE_ITEM_RESULT = 5,
    PRODUCE_DECORATE_WORKING = 7,
    PRODUCE_DECORATE_SENT = 8,
    PRODUCE_STEP_COUNT = 9,
};

// The skill kind codes the window tells apart; others craft.
enum ProduceKind : int {
    PRODUCE_KIND_NO_ADDITIVE_A = 215,   // crafting that takes no gem as an additive
    PRODUCE_KIND_NO_ADDITIVE_B = 216,
    PRODUCE_KIND_REPAIR_A = 217,
    PRODUCE_KIND_REPAIR_B = 218,
    PRODUCE_KIND_APPRAISE = 219,
    PRODUCE_KIND_ENGRAVE = 220,
    PRODUCE_KIND_DECORATE = 255,
};

// The drag kind of a material or target slot (the source index 0-5, or 6
// for the target).
constexpr int DRAG_MATERIAL_SLOT = 10;
constexpr int MATERIAL_SLOT_COUNT = 6;
constexpr int TARGET_SLOT = 6;
// A material slot's row in the gem insertion.
enum DecoratePlace : int {
    PLACE_EQUIPMENT = 0,
    PLACE_GEM = 1,
};
constexpr int ENGRAVE_NAME_BYTES = 16;

struct MATERIAL_SLOT {
    int slot = -1;   // the item slot, -1 empty
    int row = -1;    // crafting: the ingredient row 0-4, -1 the additive; gem insertion: DecoratePlace
    int graphic = 0;
};

// What the figure plays.
enum FigurePhase : uint8_t {
    FIGURE_IDLE = 0,
    FIGURE_WORKING = 1,
    FIGURE_SUCCESS = 2,
    FIGURE_FAILURE = 3,
};

struct PRODUCE_WINDOW {
    std::array<MATERIAL_SLOT, MATERIAL_SLOT_COUNT> materialSlots{};
    // Crafting: the ingredient rows filled (rows without an ingredient count
    // as filled); the gem insertion: entry 0 the equipment, 1 the gem placed.
    std::array<uint8_t, RECIPE_INGREDIENT_COUNT> ingredientDone{};
    // 1 while the item is in a material or the target slot.
    std::array<uint8_t, ITEM_SLOT_COUNT> usedAsMaterial{};
    int produceTarget = -1;
    int targetGraphic = 0;
    uint32_t produceDeadline = 0;
    int produceResultGraphic = -1;
    uint8_t figurePhase = FIGURE_IDLE;
    EDIT_FIELD engraveField{};
    EDIT_LINE_DESC engraveEdit{};
    char decoratedName[sizeof(ITEM_DATA::name)]{};
    // The slot drag ended on a material slot: its end keeps the slot.
    bool slotDragLanded = false;
};
extern PRODUCE_WINDOW produceWindow;

// Show craftResult / itemSkillResult when the window is open (the first
// releases the six materials, the second the target after a success other
// than an engraving).
void refreshCraftResult();
void refreshItemSkillResult();
// Empties material slot 0-5 or the target (6): the item's lock and mark go.
void releaseMaterial(int slot);
// After the server swapped item records a and b, while the window is open:
// the slots follow their items (a material moved into the equipment is
// released). Called before the two slots' locks are swapped.
void fixMaterialSlots(int a, int b);
// The repair class of an item type: 1 for 0-6, 2 for 7-14, else 0.
int repairClass(int type);

int updateProduceWindow(int input);
int drawProduceWindow(int input);
int closeProduceWindow();
int onProduceBag(int index, int flags);
int onMaterialSlot(int index, int flags);
int onTargetSlot(int index, int flags);
int onProduceExecute(int index, int flags);
int onProduceAgain(int index, int flags);
int onProduceClose(int index, int flags);
int onEngraveLine(int index, int flags);
int onProduceMessageBox(int index, int flags);
int onProduceResult(int index, int flags);

// Starts the window's state afresh and installs window 11.
void installProduceWindow();
