// Two server windows of one step each: the face editor (type 36, window 56),
// where the player picks a new face by its shape family, eyes and nose and
// OK sends the composed face number; and the picture message (type 37), a
// dialog box with a picture beside its text, whose buttons answer with the
// picture's number.
#pragma once

#include <array>
#include <cstdint>

constexpr int FACE_FAMILIES = 3;
constexpr int FACE_VARIANTS = 4;
constexpr int FACE_PARTS_EACH = 5;   // eyes and noses
constexpr int FACE_ROW_SIZE = 46;

// Window 56.
enum FaceEditorControl : int {
    FE_OK = 0,
    FE_BACKDROP = 1,
    FE_FACE = 2,
    FE_FAMILY_DOWN = 3,
    FE_FAMILY_LABEL = 4,
    FE_FAMILY_UP = 5,
    FE_EYES_DOWN = 6,
    FE_EYES_LABEL = 7,
    FE_EYES_UP = 8,
    FE_NOSE_DOWN = 9,
    FE_NOSE_LABEL = 10,
    FE_NOSE_UP = 11,
    FE_FIGURE = 12,
    FE_ROW = 13,   // 13-14
    FE_COUNT = 15,
};

// A face number taken apart: in the numbering of family 2 a face is
// base + variant * 25 + eyes * 5 + nose, base a multiple of 100; the family
// is the numbering the face is shown in (0 the 30000s, 1 the 200000s, 2 the
// 240000s).
struct FACE_PARTS {
    int base = 0;
    int family = 0;
    int variant = 0;   // 0-3
    int eyes = 0;      // 0-4
    int nose = 0;      // 0-4
};

struct FACE_EDITOR {
    int type = -1;   // 36 while the window belongs to the server window in use
    int windowNo = 0, object = 0;
    FACE_PARTS face{};
    int minFamily = 0, maxFamily = FACE_FAMILIES - 1;
    std::array<std::array<char, FACE_ROW_SIZE>, 2> rows{};
    uint8_t active = 0;   // 1 from the window's setup until a new request replaces it
};
extern FACE_EDITOR faceEditor;

struct PICTURE_MESSAGE {
    int type = -1;
    int windowNo = 0, object = 0;
    int picture = 0;
};
extern PICTURE_MESSAGE pictureMessage;

FACE_PARTS splitFaceNumber(int face);
// A family outside 0-2 gives the base alone.
int composeFaceNumber(const FACE_PARTS& parts);

void openFaceEditor(int windowNo, int objectId, const char* text);
void openPictureMessage(int buttons, int windowNo, int objectId, const char* text);

int updateFaceEditor(int input);
int drawFaceEditor(int input);
int closeFaceEditor();
int handleFaceEditorOk(int index, int flags);
// The three selectors' arrows (controls 3, 5, 6, 8, 9 and 11).
int handleFaceArrows(int index, int flags);

// Starts both afresh, installs window 56 and registers types 36 and 37.
void installFaceEditorWindow();
