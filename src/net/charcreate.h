// Character creation (process 4): the look selection, then the form.
#pragma once

#include <cstdint>

#include "net/loginwidgets.h"

#include "ui/edit.h"

struct ACTION;

enum CharCreateSub : int {
    CREATE_ENTRY = 0,
    CREATE_RESET = 1,
    CREATE_KEEP = 2,
    CREATE_LOOK = 3,
    CREATE_FORM = 12,
    CREATE_SEND_RESET = 30,
    CREATE_SENDING = 31,
    CREATE_FAILED = 32,
    CREATE_FAILED_MSG = 33,
};

enum CreateFormState : int {
    FORM_EDIT = 1,
    FORM_CONFIRM = 10,
    FORM_SENT = 11,
    FORM_MESSAGE = 100,   // 100 + 2k open, 101 + 2k shown
};

constexpr int POINT_COUNT = 5;
constexpr int ATTRIBUTE_COUNT = 4;
constexpr int BONUS_POINTS = 30;
constexpr int ATTRIBUTE_POINTS = 10;
constexpr int ATTRIBUTE_MAX = 10;
constexpr int NEW_NAME_SIZE = 17;

struct CHAR_CREATE_STATE {
    int lookIndex = 0;
    int lookColour = 0;
    int faceSet = 1;
    int newLookClass = 2;
    int facePartA = 0;
    int facePartB = 0;
    int8_t newPointValues[POINT_COUNT]{};
    int bonusPool = BONUS_POINTS;
    int8_t newAttributeValues[ATTRIBUTE_COUNT]{};
    int attributePool = ATTRIBUTE_POINTS;
    EDIT_FIELD createNameField{};
    char newCharName[NEW_NAME_SIZE]{};
    int formState = 0;
    ACTION* previewFigure = nullptr;
    ACTION* previewFigure2 = nullptr;
    int newCharBody = 0;
    int previewMotion = 0;
    int previewLoops = 0;
    int previewDir = 5;
    // The values "CreateNewChar" carries after the slot and the name.
    int createCharValues[CREATE_VALUE_COUNT]{};
};
extern CHAR_CREATE_STATE charCreateState;

void resetCreateScreen(int reset);
int runLookSelect();
void initCreateForm();
int runCreateForm();
void stepPreviewMotion(ACTION* task);

// Point and attribute buttons: 1 when a point moved.
int getPointCap();
int canRaisePoint(int i);
int raisePoint(int i);
int lowerPoint(int i);
// 1 moved, 0 refused quietly, -1 no point to take.
int raiseAttribute(int j);
int lowerAttribute(int j);
// The first refusal of the form's OK, or null when the form may be sent.
const char* checkCreateForm(const char* name);
int getNewCharPortrait();
int getNewCharBody();
// Fills createCharValues from the form as "CreateNewChar" sends them.
void fillCreateValues();
// Sends the form's "CreateNewChar" for charSlotNo.
void requestNewCharFromForm();
