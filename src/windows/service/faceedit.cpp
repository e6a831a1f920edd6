/*
 * Runs two server requests: picking a face by its parts, and a message with a picture beside it.
 * openFaceEditor resets faceEditor and starts the opening effect; once the window exists,
 * updateFaceEditor splits the player's face number into parts, the arrows step those parts, and OK
 * sends the number composed from them. The picture message has no window of its own: it fills a
 * DIALOG_BOX and answers through onPictureMessageReply. Both depend on
 * serverWindowState.serverWindowType, which tells whose request is in use, so each releases it
 * only while it still holds it or has just answered.
 */
#include "windows/service/faceedit.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/action.h"
#include "core/mapview.h"
#include "core/serverwin.h"
#include "core/status.h"
#include "core/tokens.h"
#include "graphics/graphicnumber.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/dialogs.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "ui/wrap.h"
#include "windows/character/petlist.h"
#include "windows/service/msgbox.h"
#include "windows/service/servicewin.h"

FACE_EDITOR faceEditor;
PICTURE_MESSAGE pictureMessage;

namespace {

constexpr int FACE_EDITOR_TYPE = 36;
constexpr int PICTURE_MESSAGE_TYPE = 37;
constexpr int FACE_BLOCK = 100;
// Each step is the full range of the parts below it: 5 noses fill one eyes step of 5, and 5 eyes
// fill one variant step of 25. The parts therefore cannot overlap, and splitFaceNumber can undo
// composeFaceNumber.
constexpr int VARIANT_STEP = 25, EYES_STEP = 5;
// The family-0 numbering steps its eyes by 10 and its variants by 1000.
constexpr int FAMILY0_EYES_STEP = 10, FAMILY0_VARIANT_STEP = 1000;
// Faces from here on (in the family-2 numbering) have no family-0 form.
constexpr int NO_FAMILY0_FROM = 241400;
constexpr int FIGURE_DIR = 5;
constexpr int MESSAGE_TEXT_SIZE = 1023;
constexpr int NAME_SIZE = 16;
// One less than FACE_ROW_SIZE, which leaves the terminator its byte.
constexpr int ROW_BYTES = 45;
constexpr int TEXT_SIZE = 16;

// graphicnumber's classes by family: 0 the 30000s, 1-3 the 200000s, 4-5 the 240000s.
constexpr int CLASS_LAST_200 = 3;

// Declared as normal, held, over, while showCurButton takes normal, over, held; keep the two
// orders apart when adding a button.
constexpr int OK_NORMAL = 243048, OK_HELD = 243049, OK_OVER = 243050;
constexpr int DOWN_NORMAL = 243030, DOWN_HELD = 243031, DOWN_OVER = 243032;
constexpr int UP_NORMAL = 243033, UP_HELD = 243034, UP_OVER = 243035;
constexpr int BACKDROP = 245042;

// The picture message.
constexpr int PICTURE_X = 96, PICTURE_Y = 108, PICTURE_W = 448, PICTURE_H = 240;
constexpr int PICTURE_TEXT_SIZE = 1000;
// Rows 0-2 of the box stay blank; the text starts below them.
constexpr int PICTURE_FIRST_ROW = 3;
constexpr int PICTURE_INDENT = 14;
constexpr int PICTURE_PART_SIZE = 67;
constexpr int PICTURE_AT_X = 86, PICTURE_AT_Y = 98;

// Labels (GBK).
const char kShape[] = "\xC1\xB3";   // 脸
const char kEyes[] = "\xD1\xDB";    // 眼
const char kNose[] = "\xB1\xC7";    // 鼻

constexpr CTL_IMAGE_DATA image(int g) { return CTL_IMAGE_DATA{g, 0, 0, 0, 0, -1}; }
constexpr CTL_IMAGE_DATA kOk = image(OK_NORMAL);
constexpr CTL_IMAGE_DATA kBackdrop = image(BACKDROP);
// Graphic 0 is a start value only; showFace puts the composed face number here during setup.
constexpr CTL_IMAGE_DATA kFace = image(0);
constexpr CTL_IMAGE_DATA kDown = image(DOWN_NORMAL);
constexpr CTL_IMAGE_DATA kUp = image(UP_NORMAL);
constexpr CTL_TEXT_DESC kText{0, 0, ""};
constexpr CTL_ANIM_DESC kFigure{0, 0};

// The rows stand in the order of FaceEditorControl. Handlers and the setCur calls address a
// control by its index, so a row added or moved here needs the same change in the enum.
const std::array<CONTROL_DESC, FE_COUNT> kControls{{
    {CTL_IMAGE, 197, 206, 66, 17, CTL_ACTIVE, &kOk, handleFaceEditorOk},
    {CTL_IMAGE, 48, 19, 0, 0, CTL_ACTIVE, &kBackdrop, nullptr},
    {CTL_IMAGE, 48, 19, 0, 0, CTL_ACTIVE, &kFace, nullptr},
    {CTL_IMAGE, 144, 26, 18, 18, CTL_ACTIVE, &kDown, handleFaceArrows},
    {CTL_TEXT, 194, 28, 0, 0, CTL_ACTIVE, &kText, nullptr},
    {CTL_IMAGE, 260, 26, 18, 18, CTL_ACTIVE, &kUp, handleFaceArrows},
    {CTL_IMAGE, 144, 47, 18, 18, CTL_ACTIVE, &kDown, handleFaceArrows},
    {CTL_TEXT, 194, 49, 0, 0, CTL_ACTIVE, &kText, nullptr},
    {CTL_IMAGE, 260, 47, 18, 18, CTL_ACTIVE, &kUp, handleFaceArrows},
    {CTL_IMAGE, 144, 68, 18, 18, CTL_ACTIVE, &kDown, handleFaceArrows},
    {CTL_TEXT, 190, 70, 0, 0, CTL_ACTIVE, &kText, nullptr},
    {CTL_IMAGE, 260, 68, 18, 18, CTL_ACTIVE, &kUp, handleFaceArrows},
    {CTL_ANIM, 390, 120, 0, 0, CTL_ACTIVE, &kFigure, nullptr},
    {CTL_TEXT, 20, 147, 0, 0, CTL_ACTIVE, &kText, nullptr},
    {CTL_TEXT, 20, 163, 0, 0, CTL_ACTIVE, &kText, nullptr},
}};

// The remainder of a by m in 0 .. m - 1.
int wrapMod(int a, int m) { return ((a % m) + m) % m; }

// Within an int, whatever the server's face number was.
int clampToInt(int64_t v) { return (int)std::clamp(v, (int64_t)INT_MIN, (int64_t)INT_MAX); }

// A face number in the family-2 numbering.
int family2Number(int face) { return convertGraphicNo200To240(convertGraphicNo30To200(face)); }

bool closing(const WINDOW* w) { return (w->flags & WF_CLOSE) != 0; }

// The type goes free with the editor's own request only: a new request may
// have come before the window that held it is freed.
void freeEditorType()
{
    // openFaceEditor puts active back to 0, so an older window that closes after a new request
    // came fails this test and leaves the new request in use.
    if (faceEditor.active == 1 && serverWindowState.serverWindowType == faceEditor.type) {
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
        faceEditor.type = NO_SERVER_WINDOW;
    }
}

void showFace() { setCurGraphic(FE_FACE, composeFaceNumber(faceEditor.face)); }

// The value a selector's arrows step, and its range.
struct SELECTOR {
    int* value;
    int min, max;
};
// The value is a pointer into faceEditor.face, so the arrow handler changes the face in place. An
// index that is no arrow gives a null pointer, which the handler must test.
SELECTOR selectorOf(int index)
{
    FACE_EDITOR& f = faceEditor;
    switch (index) {
    case FE_FAMILY_DOWN:
    case FE_FAMILY_UP: return {&f.face.family, f.minFamily, f.maxFamily};
    case FE_EYES_DOWN:
    case FE_EYES_UP: return {&f.face.eyes, 0, FACE_PARTS_EACH - 1};
    case FE_NOSE_DOWN:
    case FE_NOSE_UP: return {&f.face.nose, 0, FACE_PARTS_EACH - 1};
    default: return {nullptr, 0, 0};
    }
}

bool isUpArrow(int index) { return index == FE_FAMILY_UP || index == FE_EYES_UP || index == FE_NOSE_UP; }

// Returns 1 on both paths, which tells the dialog box to close. After a button the box clears
// dialogActive, so closeDialogBox does not call here a second time.
int onPictureMessageReply(int button, int, const DialogInput*, int)
{
    // Closed otherwise, the box leaves another window's request in use.
    if (button != 0 || serverWindowState.serverWindowType == pictureMessage.type)
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    // Button 0 means the box closed without a press: the request is released above and nothing is
    // sent.
    if (button == 0)
        return 1;
    char text[TEXT_SIZE], escaped[2 * TEXT_SIZE];
    std::snprintf(text, sizeof text, "%d", pictureMessage.picture);
    makeEscapeString(text, escaped, sizeof escaped);
    // The window number and object are those kept at opening, so the answer belongs to this
    // message whatever serverWindowState holds by now.
    sendWN(netSocket, playerGridX, playerGridY, pictureMessage.windowNo, pictureMessage.object, button, escaped);
    playSe(SE_ANSWERED, WSND_X);
    playSe(WSND_CLOSE, WSND_X);
    return 1;
}

}   // namespace

// Takes the parts off from the smallest up, in the family-2 numbering. For 240137 the nose is 2,
// leaving 240135; 240135 / 5 = 48027 gives eyes 2, leaving 240125; 240125 / 25 = 9605 gives
// variant 1, leaving the base 240100.
FACE_PARTS splitFaceNumber(int face)
{
    FACE_PARTS p;
    int c = classifyGraphicNo(face);
    p.family = c <= 0 ? 0 : c <= CLASS_LAST_200 ? 1 : 2;
    int d = family2Number(face);
    p.nose = wrapMod(d, FACE_PARTS_EACH);
    // 64 bits, because taking the nose from a number close to INT_MIN would overflow an int.
    int64_t rest = (int64_t)d - p.nose;
    // The remainder is taken before the cast, so the value fits an int; wrapMod then lifts a
    // negative one into range. A face of -3 splits into nose 2, eyes 4, variant 3 and base -100,
    // which add up to -3 again.
    p.eyes = wrapMod((int)((rest / EYES_STEP) % FACE_PARTS_EACH), FACE_PARTS_EACH);
    rest -= (int64_t)p.eyes * EYES_STEP;
    p.variant = wrapMod((int)((rest / VARIANT_STEP) % FACE_VARIANTS), FACE_VARIANTS);
    p.base = clampToInt(rest - (int64_t)p.variant * VARIANT_STEP);
    return p;
}

// The reverse of splitFaceNumber, in the numbering the family asks for. Base 240100 with variant
// 1, eyes 2 and nose 2 gives 240100 + 25 + 10 + 2 = 240137 in family 2.
int composeFaceNumber(const FACE_PARTS& p)
{
    int64_t parts = (int64_t)p.variant * VARIANT_STEP + (int64_t)p.eyes * EYES_STEP + p.nose;
    switch (p.family) {
    case 0:
        // Family 0 has its own steps and cannot use the sum above: variant 1, eyes 2 and nose 2
        // add 1000 + 20 + 2 = 1022 to the base, which is converted in two stages.
        return clampToInt((int64_t)p.nose + convertGraphicNo200To30(convertGraphicNo240To200(p.base)) +
                          (int64_t)p.eyes * FAMILY0_EYES_STEP + (int64_t)p.variant * FAMILY0_VARIANT_STEP);
    case 1: return clampToInt(convertGraphicNo240To200(p.base) + parts);
    case 2: return clampToInt(p.base + parts);
    default: return p.base;
    }
}

void openFaceEditor(int windowNo, int objectId, const char* text)
{
    FACE_EDITOR& f = faceEditor;
    // The reset also clears active, which keeps a window still closing from releasing this
    // request.
    f = FACE_EDITOR{};
    f.type = FACE_EDITOR_TYPE;
    f.windowNo = windowNo;
    f.object = objectId;
    const char* s = text ? text : "";
    char name[NAME_SIZE];   // read and not shown, as the number before it
    getStringToken(s, '|', 2, NAME_SIZE - 1, name);
    char message[MESSAGE_TEXT_SIZE];
    getStringToken(s, '|', 3, MESSAGE_TEXT_SIZE - 1, message);
    // Unescaped after the split, so that a separator written in escaped form inside the message
    // does not end the token early.
    makeStringFromEscaped(message);
    // Only the first two wrapped lines are kept, as the window has two text rows; longer text is
    // cut.
    for (int i = 0; i < (int)f.rows.size(); i++)
        getWrappedLine(f.rows[(size_t)i].data(), FACE_ROW_SIZE, message, i, ROW_BYTES);
    // An opening effect still running for this window is dropped first, so the new request starts
    // its own.
    dropWindowOpening(WINDOW_NPC_TALK);
    openWindowAnim(WINDOW_NPC_TALK, 1, OPEN_FX_BAR, nullptr);
}

// Input -1 is the setup call, made when the controls exist; other calls change nothing.
int updateFaceEditor(int input)
{
    if (input != -1)
        return 1;
    FACE_EDITOR& f = faceEditor;
    f.maxFamily = FACE_FAMILIES - 1;
    // From 241400 on the player can choose between families 1 and 2 only; below it all three are
    // offered.
    f.minFamily = family2Number(playerStatus.valueD16) >= NO_FAMILY0_FROM ? 1 : 0;
    for (int i = 0; i < (int)f.rows.size(); i++)
        setCurText(FE_ROW + i, f.rows[(size_t)i].data());
    setCurTextGbk(FE_FAMILY_LABEL, kShape);
    setCurTextGbk(FE_EYES_LABEL, kEyes);
    setCurTextGbk(FE_NOSE_LABEL, kNose);
    // A range of a single family would leave nothing to step, and the selector would be hidden.
    bool familyChoice = f.maxFamily - f.minFamily > 0;
    for (int i : {FE_FAMILY_DOWN, FE_FAMILY_LABEL, FE_FAMILY_UP})
        setCurActive(i, familyChoice);
    f.face = splitFaceNumber(playerStatus.valueD16);
    showFace();
    if (CONTROL* c = curControlAt(FE_FIGURE); c && c->data)
        if (ACTION* t = static_cast<CTL_ANIM_DATA*>(c->data)->task) {
            // The figure shows the player's own graphic and does not follow the face being edited.
            t->animNo = playerStatus.graphicNo;
            t->dir = FIGURE_DIR;
        }
    // Set last: from here on freeEditorType may release the request.
    f.active = 1;
    return 1;
}

// Steps one part and redraws the face at once; nothing is sent before OK. Values wrap at both
// ends: eyes 4 plus 1 becomes 0, and with families 1-2 a step down from 1 becomes 2.
int handleFaceArrows(int index, int flags)
{
    bool up = isUpArrow(index);
    showCurButton(index, flags, up ? UP_NORMAL : DOWN_NORMAL, up ? UP_OVER : DOWN_OVER, up ? UP_HELD : DOWN_HELD,
                  nullptr);
    SELECTOR s = selectorOf(index);
    if (!(flags & MF_LEFT_DOWN) || !s.value)
        return 0;
    int v = *s.value + (up ? 1 : -1);
    if (v < s.min)
        v = s.max;
    else if (v > s.max)
        v = s.min;
    *s.value = v;
    showFace();
    return 1;
}

int handleFaceEditorOk(int index, int flags)
{
    showCurButton(index, flags, OK_NORMAL, OK_OVER, OK_HELD, nullptr);
    // The closing test keeps a second press from sending another answer while the window waits to
    // be freed.
    if (!(flags & MF_LEFT_DOWN) || closing(pCurWindow))
        return 0;
    char text[TEXT_SIZE];
    std::snprintf(text, sizeof text, "%d", composeFaceNumber(faceEditor.face));
    sendWN(netSocket, playerGridX, playerGridY, serverWindowState.serverWindowNo, serverWindowState.serverWindowObj,
           SWB_OK, text);
    pCurWindow->flags |= WF_CLOSE;
    // The step ends now: the server's next window may come before this one is freed.
    freeEditorType();
    return 1;
}

int drawFaceEditor(int input)
{
    WINDOW* w = pCurWindow;
    // Tested only while the window is open, so the closing sound plays once and not on each frame
    // until it is freed.
    if (!closing(w) && (isWalkedAway(DIALOG_WALK_DISTANCE, DIALOG_WALK_DISTANCE) ||
                        serverWindowState.serverWindowType != faceEditor.type)) {
        w->flags |= WF_CLOSE;
        playSe(WSND_CLOSE, WSND_X);
    }
    return drawFramedWindow(input);
}

int closeFaceEditor()
{
    // Covers the ways of closing other than OK. After OK faceEditor.type is already
    // NO_SERVER_WINDOW, so this call cannot release a request that came since.
    freeEditorType();
    return 1;
}

void openPictureMessage(int buttons, int windowNo, int objectId, const char* text)
{
    // Pictures add up in the dialog box and openDialogBox leaves them alone, so the last box's
    // must go before one is added.
    clearDialogPictures();
    PICTURE_MESSAGE& m = pictureMessage;
    m = PICTURE_MESSAGE{};
    m.type = serverWindowState.serverWindowType;
    m.windowNo = windowNo;
    m.object = objectId;
    const char* s = text ? text : "";
    m.picture = getIntegerToken(s, '|', 1);
    char message[PICTURE_TEXT_SIZE];
    getStringToken(s, '|', 2, PICTURE_TEXT_SIZE - 1, message);
    makeStringFromEscaped(message);

    DIALOG_BOX b;
    b.x = PICTURE_X;
    b.y = PICTURE_Y;
    b.width = PICTURE_W;
    b.height = PICTURE_H;
    b.buttons = buttons;
    // With buttons, 240 - 32 - 24 leaves 184 pixels for the rows. The cap keeps the loop below
    // inside the rows array.
    b.lineCount = std::min(getDialogLineCount(PICTURE_H, buttons, b.lineHeight), DIALOG_ROWS_MAX);
    std::array<DialogRow, DIALOG_ROWS_MAX> rows{};
    // (448 - 32) / 9 gives 46 bytes a row; the indent takes 14, which leaves 32 for text beside
    // the picture.
    int bytes = getDialogLineBytes(PICTURE_W) - PICTURE_INDENT;
    for (int i = PICTURE_FIRST_ROW; i < b.lineCount; i++) {
        char part[PICTURE_PART_SIZE];
        getWrappedLine(part, sizeof part, message, i - PICTURE_FIRST_ROW, bytes);
        // The empty string padded to the width 14 makes the indent.
        std::snprintf(rows[(size_t)i].data(), DIALOG_ROW_SIZE, "%*s%s", PICTURE_INDENT, "", part);
    }
    addDialogPicture(1, m.picture, 0, PICTURE_AT_X, PICTURE_AT_Y);
    b.inputMax = getDialogLineBytes(PICTURE_W);
    b.onReply = onPictureMessageReply;
    openDialogBox(b, rows.data());
}

void installFaceEditorWindow()
{
    faceEditor = {};
    pictureMessage = {};
    installWindowDesc(WINDOW_NPC_TALK, kControls.data(), FE_COUNT, updateFaceEditor, drawFaceEditor, closeFaceEditor);
    // The button mask is dropped, since the editor always has its own OK.
    setServerWindowOpener(FACE_EDITOR_TYPE, [](int, int n, int o, const char* t) { openFaceEditor(n, o, t); });
    setServerWindowOpener(PICTURE_MESSAGE_TYPE, openPictureMessage);
}
