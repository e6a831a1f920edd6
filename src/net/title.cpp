/*
 * Runs the title screens as a state machine stepped through procSubNo: an opening on editions 2 to
 * 4, a log-in form, then the change to server selection. Each runTitleProc function handles one
 * call's worth of work and moves procSubNo on. The form functions keep their fields, focus and
 * fade counters in titleState and hand back a result code, which the caller turns into the next
 * step. An accepted form stores the account and extra text, copies the log-in texts and wipes the
 * password field, in that order. A form with empty fields shows a message and is then set up
 * again.
 */
#include "net/title.h"

#include <cstring>

#include "core/action.h"
#include "core/frame.h"
#include "core/keystate.h"
#include "core/proc.h"
#include "core/savedata.h"
#include "graphics/anim.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/palette.h"
#include "graphics/sprmgr.h"
#include "net/login.h"
#include "net/loginreq.h"
#include "net/loginwidgets.h"
#include "net/state.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/ime.h"
#include "ui/mouse.h"
#include "ui/winfx.h"

namespace {

constexpr int SE_FIELD_CLICK = 51;
constexpr int SE_FORM_OK = 53;
constexpr int SE_QUIT = 54;
constexpr int SE_EMPTY = 56;
constexpr int FORM_FONT = 10;
constexpr int FORM_COLOR = 3;
constexpr int FORM_LAYER = 0;
constexpr int FIELD_AREA_W = 372;
constexpr int FIELD_AREA_H = 26;
// These limits are also used as indexes for a terminator in initAccountFormOld, so ACCOUNT_MAX and
// EXTRA_MAX must stay below LOGIN_FIELD_SIZE.
constexpr int ACCOUNT_MAX = 40;
constexpr int PASSWORD_MAX = 16;
constexpr int OLD_PASSWORD_MAX = 8;
constexpr int EXTRA_MAX = 23;
// Added to fadeAlpha per frame until it reaches 255: a step of 6 takes 43 frames for one picture
// (43 * 6 = 258), a step of 4 takes 64.
constexpr int FADE_STEP = 6;
constexpr int BRIGHT_STEP = 4;

// 用户名和密码不能为空
constexpr const char* EMPTY_FIELD_TEXT =
    "\xd3\xc3\xbb\xa7\xc3\xfb\xba\xcd\xc3\xdc\xc2\xeb\xb2\xbb\xc4\xdc\xce\xaa\xbf\xd5";

// One layer of an opening. A list is shown in order and must end with an entry whose graphic is 0,
// because runOpening counts up to it.
struct OPENING_PICTURE {
    int graphic;
    int prio;
};
constexpr OPENING_PICTURE openingPictures4[] = {{246681, 3}, {246684, 4}, {246685, 5}, {246686, 6}, {0, 0}};
constexpr OPENING_PICTURE openingPictures3[] = {{245150, 3}, {245151, 4}, {245152, 5},
                                                {245156, 6}, {245157, 7}, {0, 0}};

// How an opening picture comes in.
enum OpeningRamp : int {
    RAMP_ALPHA = 0,        // translucent to opaque, every frame
    RAMP_BRIGHTNESS = 1,   // dark to bright, not on a late frame
};

constexpr LOGIN_BUTTON okButton{240, 452, 64, 16, 243048, 243050, 243049};
constexpr LOGIN_BUTTON quitButton{332, 452, 64, 16, 245153, 245155, 245154};

// The click areas of the two-field forms.
struct FIELD_AREA {
    int x, y;
};
// Each area begins 2 pixels left of and above its field from initTwoFieldForm (259,360 and
// 259,391). If a field moves, its area has to move too.
constexpr FIELD_AREA twoFieldAreas[2] = {{257, 358}, {257, 389}};

// The three-field forms of the older editions, by level (0, 1, 2).
struct OLD_FORM_ROW {
    int x, y0;
    int titleGraphic;
    // startPalette is faded in by runTitleProc, so only rows 0 and 1 use it there; runTitleProc2
    // names its palettes itself. leavePalette is the fade that runs after OK.
    int startPalette, leavePalette;
};
constexpr OLD_FORM_ROW oldFormRows[3] = {
    {204, 288, 22002, 16, 17},
    {199, 347, 22212, 28, 19},
    {199, 347, 22311, 29, 17},
};
// With click areas 26 high, a step of 31 leaves 5 pixels between neighbours, so one click can't
// hit two fields.
constexpr int OLD_FIELD_STEP = 31;
constexpr BUTTON oldOkButton{243, 427, 243, 427, 64, 20, 22003, 22003, nullptr};
constexpr BUTTON oldQuitButton{375, 427, 375, 427, 64, 20, 22004, 22004, nullptr};

bool leftPressed() { return (mouse.events & MOUSE_LEFT_DOWN) != 0; }

bool focusKey() { return (keyState[plat::VKEY_TAB] & KEY_REPEAT) || (keyState[plat::VKEY_RETURN] & KEY_REPEAT); }

// Called every frame by the forms, so it sets the focus only when it really changes.
void focusField(int no)
{
    EDIT_FIELD* f = &titleState.accountFields[no];
    if (pFocusEdit != f)
        setFocusEdit(f);
}

// Run before the fields are counted or copied. A length outside the buffer is treated as an empty
// field, which filledResult then reports as missing.
void terminateFields()
{
    for (EDIT_FIELD& f : titleState.accountFields) {
        if (f.length < 0 || f.length >= EDIT_TEXT_SIZE)
            f.length = 0;
        f.text[f.length] = '\0';
    }
}

void copyText(char* out, const char* text)
{
    // The field may hold more than a log-in text: the rest is cut.
    std::memset(out, 0, LOGIN_TEXT_SIZE);
    // At most LOGIN_TEXT_SIZE - 1 bytes are copied over the zeroed buffer, so the last byte stays
    // a terminator.
    std::memcpy(out, text, strnlen(text, LOGIN_TEXT_SIZE - 1));
}

// The log-in texts server selection sends; the password lives only here.
void handOverLogin()
{
    // Must run before clearPasswordField, or an empty password would be handed over.
    copyText(loginTexts.loginAccount, titleState.accountFields[FIELD_ACCOUNT].text);
    copyText(loginTexts.loginAccountCopy, titleState.accountFields[FIELD_ACCOUNT].text);
    copyText(loginTexts.loginPassword, titleState.accountFields[FIELD_PASSWORD].text);
}

// Zeroes the whole buffer and not just the first byte, so no typed characters stay behind the
// terminator. Length and cursor go back with it to keep the field consistent.
void clearPasswordField()
{
    std::memset(titleState.accountFields[FIELD_PASSWORD].text, 0, EDIT_TEXT_SIZE);
    titleState.accountFields[FIELD_PASSWORD].length = 0;
    titleState.accountFields[FIELD_PASSWORD].cursor = 0;
}

// Draws a box behind the text being composed in the input method, sized by that text. It acts only
// when the focus is on one of this form's own fields, since pFocusEdit can point at an edit field
// elsewhere.
void drawCompositionBox()
{
    const EDIT_FIELD* f = pFocusEdit;
    if (!f || !imeCompStr[0] || f < &titleState.accountFields[0] || f >= &titleState.accountFields[ACCOUNT_FIELD_COUNT])
        return;
    // The font number is an index into fontTbl, so one out of range falls back to font 0.
    int font = f->font >= 0 && f->font < FONT_COUNT ? f->font : 0;
    int x = f->cursorX - 1, y = f->cursorY - 1;
    addDispBox(x, y, x + getTextWidth(imeCompStr, font), y + fontTbl[font].textHeight, 211, 0, 1);
}

// Counts the non-empty fields from the first on. With fieldCount 2, two filled give FORM_OK, one
// gives FORM_ONE_EMPTY (-1) and none gives FORM_ALL_EMPTY (-2); callers test for a negative value
// to catch both.
int filledResult(int fieldCount)
{
    int filled = 0;
    for (int i = 0; i < fieldCount; i++)
        if (titleState.accountFields[i].length > 0)
            filled++;
    if (filled == fieldCount)
        return FORM_OK;
    return filled == 0 ? FORM_ALL_EMPTY : FORM_ONE_EMPTY;
}

// Starts all fields empty, without reading a saved account. The extra field is set up and drawn
// too, but neither the focus key nor the click areas lead to it, and the OK check leaves it out.
void initTwoFieldForm()
{
    initEditField(&titleState.accountFields[FIELD_ACCOUNT], 259, 360, FORM_LAYER, FORM_FONT, FORM_COLOR, nullptr, 1,
                  ACCOUNT_MAX, 0, 0);
    initEditField(&titleState.accountFields[FIELD_PASSWORD], 259, 391, FORM_LAYER, FORM_FONT, FORM_COLOR, nullptr, 1,
                  PASSWORD_MAX, 0, 1);
    initEditField(&titleState.accountFields[FIELD_EXTRA], 259, 422, FORM_LAYER, FORM_FONT, FORM_COLOR, nullptr, 1,
                  EXTRA_MAX, 0, 0);
    titleState.formFocus = FIELD_ACCOUNT;
    focusField(titleState.formFocus);
    titleState.titleEdition = getInstalledEdition();
}

// One frame of the form. A pressed button returns at once, before any field or button is drawn;
// otherwise the focus is updated, the form is drawn and FORM_NONE is returned.
int runTwoFieldForm()
{
    if (getLoginButtonState(okButton) & BUTTON_LEFT_DOWN) {
        terminateFields();
        return filledResult(2);
    }
    if (getLoginButtonState(quitButton) & BUTTON_LEFT_DOWN)
        return FORM_QUIT;
    drawCompositionBox();
    for (EDIT_FIELD& f : titleState.accountFields)
        addEditText(&f);
    // Toggles between the two fields. The result is applied by focusField below, after the clicks,
    // so a click in the same frame wins over the key.
    if (focusKey())
        titleState.formFocus = titleState.formFocus == FIELD_ACCOUNT ? FIELD_PASSWORD : FIELD_ACCOUNT;
    for (int i = 0; i < 2; i++) {
        const FIELD_AREA& a = twoFieldAreas[i];
        bool in = mouse.x >= a.x && mouse.x < a.x + FIELD_AREA_W && mouse.y >= a.y && mouse.y < a.y + FIELD_AREA_H;
        if (in && leftPressed()) {
            playSe(SE_FIELD_CLICK, 320);
            titleState.formFocus = i;
        }
    }
    focusField(titleState.formFocus);
    for (const FIELD_AREA& a : twoFieldAreas)
        isMouseInRect(a.x - 5, a.y - 4, a.x - 5 + FIELD_AREA_W, a.y - 4 + FIELD_AREA_H, 206);
    drawLoginButton(okButton, 207, 0, 0, 0);
    drawLoginButton(quitButton, 207, 0, 0, 0);
    addText(540, 462, FORM_LAYER, 0, titleState.titleEdition >= 1 ? 3 : 0, "6.0", 0, 0);
    return FORM_NONE;
}

// The account form's panel stands under the fields.
constexpr int ACCOUNT_PANEL_X = 159, ACCOUNT_PANEL_Y = 350;

// A color of -1 is 0xffffffff, full alpha and full brightness, so the picture appears unchanged.
void drawPicture(int graphic, int prio, int color) { addSpriteColored(0, 0, prio, graphic, 0, color); }

void drawCentred(int graphic, int prio)
{
    DRAW_ATTR attr = defaultDrawAttr();
    addDispSprite(320, 240, prio, graphic, 0, &attr);
}

void quitGame()
{
    playSe(SE_QUIT, 320);
    // Only posts the request. procSubNo stays as it is, so the form goes on running until the
    // message is handled.
    plat::postMessage(plat::MSG_CLOSE);
}

// The figures that walk in during the older openings.
void runTitleFigure(ACTION* t)
{
    // work[0] is the signed step per frame and work[1] the x to stop at, both set by
    // makeTitleFigure.
    int dx = t->work[0];
    if ((dx > 0 && t->x < t->work[1]) || (dx < 0 && t->x > t->work[1])) {
        // The step may pass the stop, so x is then pulled back to it. From 451 with step -3
        // towards 320, 43 steps reach 322 and the 44th would give 319, which becomes 320.
        t->x += dx;
        if ((dx > 0 && t->x > t->work[1]) || (dx < 0 && t->x < t->work[1]))
            t->x = t->work[1];
    }
    stepAnimation(t, 100, 0, 0);
}

// Returns null when no action can be had; the openings ignore the result and simply run without
// the figure. The sign of dx must point from x towards stopX, or the figure stands still.
ACTION* makeTitleFigure(int animNo, int x, int y, int dx, int stopX)
{
    ACTION* t = GetAction(100, 0);
    if (!t)
        return nullptr;
    t->func = runTitleFigure;
    t->animNo = animNo;
    t->dispPrio = 100;
    t->x = x;
    t->y = y;
    t->work[0] = dx;
    t->work[1] = stopX;
    return t;
}

// The empty-field message, then a fresh form.
void runEmptyFieldStates()
{
    // The start step runs once, so the sound plays a single time while the show step repeats until
    // the box is answered. Any other procSubNo falls through without effect, which lets callers
    // use this as their default case.
    if (procSubNo == TITLE_EMPTY_START) {
        resetMessageBox();
        playSe(SE_EMPTY, 320);
        procSubNo = TITLE_EMPTY_SHOW;
    } else if (procSubNo == TITLE_EMPTY_SHOW && runMessageBoxGbk(EMPTY_FIELD_TEXT)) {
        procSubNo = TITLE_FORM_INIT;
    }
}

// Checks the palette numbers as well as the fade flag, so a requested palette that is not yet the
// current one counts as unfinished.
bool fadeDone() { return palReqNo == palCurNo && !palFadeActive; }

// The older editions' answer to the form: settings record, then a fade.
void takeOldFormResult(int result, int leavePalette)
{
    // The password is copied out and wiped before the settings are written. FORM_NONE matches no
    // branch, so the form stays up for the next frame.
    if (result == FORM_OK) {
        setSaveAccountName(titleState.accountFields[FIELD_ACCOUNT].text);
        setSaveAccountExtra(titleState.accountFields[FIELD_EXTRA].text);
        handOverLogin();
        clearPasswordField();
        writeSaveData();
        playSe(SE_FORM_OK, 320);
        changePalette(leavePalette, 30);
        procSubNo = TITLE_LEAVE_FADE;
    } else if (result == FORM_QUIT) {
        quitGame();
    } else if (result < 0) {
        procSubNo = TITLE_EMPTY_START;
    }
}

// Maps every edition but 1 and 2 to 0, including -1 for none found, so the result is a valid index
// into oldFormRows.
int oldLevel()
{
    int level = getInstalledEdition();
    return level == 1 || level == 2 ? level : 0;
}

}   // namespace

// Finds the edition by probing for one title graphic of each, newest first, and returns 4 down to
// 0. If 246687 is missing but 245151 is there, i is 1 and the result is 3. With none of them
// present it is -1.
int getInstalledEdition()
{
    static const int titleGraphics[] = {246687, 245151, 22311, 22212, 22002};
    for (int i = 0; i < 5; i++) {
        int index = 0;
        getGraphicIndex(titleGraphics[i], &index);
        if (index >= 1)
            return 4 - i;
    }
    return -1;
}

void initAccountForm() { initTwoFieldForm(); }

int runAccountForm() { return runTwoFieldForm(); }

void initAccountForm3() { initTwoFieldForm(); }

int runAccountForm3() { return runTwoFieldForm(); }

// Fills the account and extra fields from the saved settings and stacks the three fields 31 pixels
// apart: for level 0 at y 288, 319 and 350. A level outside 0 to 2 takes row 0 for the layout,
// while titleEdition keeps the value as given.
void initAccountFormOld(int level)
{
    const OLD_FORM_ROW& row = oldFormRows[level >= 0 && level <= 2 ? level : 0];
    char account[LOGIN_FIELD_SIZE] = {};
    char extra[LOGIN_FIELD_SIZE] = {};
    getSaveAccountName(account);
    getSaveAccountExtra(extra);
    // Cuts saved texts to what the edit fields accept.
    account[ACCOUNT_MAX] = '\0';
    extra[EXTRA_MAX] = '\0';
    initEditField(&titleState.accountFields[FIELD_ACCOUNT], row.x, row.y0, FORM_LAYER, FORM_FONT, FORM_COLOR, account,
                  1, ACCOUNT_MAX, 0, 0);
    // The password is never kept: the field starts empty.
    initEditField(&titleState.accountFields[FIELD_PASSWORD], row.x, row.y0 + OLD_FIELD_STEP, FORM_LAYER, FORM_FONT,
                  FORM_COLOR, nullptr, 1, OLD_PASSWORD_MAX, 0, 1);
    initEditField(&titleState.accountFields[FIELD_EXTRA], row.x, row.y0 + 2 * OLD_FIELD_STEP, FORM_LAYER, FORM_FONT,
                  FORM_COLOR, extra, 1, EXTRA_MAX, 0, 0);
    titleState.formFocus = FIELD_ACCOUNT;
    focusField(titleState.formFocus);
    titleState.titleEdition = level;
}

// Works like runTwoFieldForm, but all three fields can be focused and all three must be filled for
// FORM_OK.
int runAccountFormOld()
{
    if (getButtonState(&oldOkButton) & BUTTON_LEFT_DOWN) {
        terminateFields();
        return filledResult(ACCOUNT_FIELD_COUNT);
    }
    if (getButtonState(&oldQuitButton) & BUTTON_LEFT_DOWN)
        return FORM_QUIT;
    drawCompositionBox();
    for (EDIT_FIELD& f : titleState.accountFields)
        addEditText(&f);
    if (focusKey())
        titleState.formFocus = (titleState.formFocus + 1) % ACCOUNT_FIELD_COUNT;
    for (int i = 0; i < ACCOUNT_FIELD_COUNT; i++) {
        const EDIT_FIELD& f = titleState.accountFields[i];
        // The click area is taken from the field's own position, so it follows the row chosen in
        // initAccountFormOld.
        bool in = mouse.x >= f.x - 2 && mouse.x < f.x - 2 + FIELD_AREA_W && mouse.y >= f.y - 2 &&
                  mouse.y < f.y - 2 + FIELD_AREA_H;
        if (in && leftPressed()) {
            playSe(SE_FIELD_CLICK, 320);
            titleState.formFocus = i;
        }
    }
    focusField(titleState.formFocus);
    drawButtonLit(&oldOkButton, 207, BUTTON_BOX_NONE, 0, BUTTON_LIT_HOVER);
    drawButtonLit(&oldQuitButton, 207, BUTTON_BOX_NONE, 0, BUTTON_LIT_HOVER);
    return FORM_NONE;
}

namespace {

// One frame of an opening: the finished pictures, then the one coming in.
// Ends (procSubNo to the form) after the last picture or at a left press.
void runOpening(const OPENING_PICTURE* pictures, int ramp)
{
    titleState.titleFrame++;
    int count = 0;
    while (pictures[count].graphic != 0)
        count++;
    // A stage outside the list becomes count: all pictures are then drawn finished and none is
    // fading in.
    int stage = titleState.fadeStage >= 0 && titleState.fadeStage < count ? titleState.fadeStage : count;
    for (int i = 0; i < stage; i++)
        drawPicture(pictures[i].graphic, pictures[i].prio, -1);
    if (stage < count) {
        uint32_t level = static_cast<uint32_t>(titleState.fadeAlpha < 255 ? titleState.fadeAlpha : 255);
        // Alpha mode keeps the colour white and raises the top byte; brightness mode stays opaque
        // and raises red, green and blue together, so level 0x40 gives 0xff404040. In both modes
        // level 255 gives 0xffffffff, the -1 that finished pictures are drawn with.
        uint32_t color = ramp == RAMP_ALPHA ? (level << 24) + 0xffffffu : 0xff000000u | level * 0x010101u;
        drawPicture(pictures[stage].graphic, pictures[stage].prio, static_cast<int>(color));
        if (ramp == RAMP_ALPHA)
            titleState.fadeAlpha += FADE_STEP;
        else if (plat::getTickCount() <= nextFrameTime + 1000.0 / 60.0)
            titleState.fadeAlpha += BRIGHT_STEP;
        // The next picture starts from 0 on the following frame, while this one joins the finished
        // ones.
        if (titleState.fadeAlpha >= 255) {
            titleState.fadeAlpha = 0;
            titleState.fadeStage = stage + 1;
        }
    }
    if (titleState.fadeStage >= count || leftPressed())
        procSubNo = TITLE_FORM_INIT;
}

// Drops the edit focus and clears the counters, so that a second visit to the title begins with
// the first picture again. A negative bgm starts no music.
void startOpening(int bgm)
{
    setFocusEdit(nullptr);
    titleState.fadeAlpha = 0;
    titleState.fadeStage = 0;
    titleState.titleFrame = 0;
    if (bgm >= 0)
        playBgm(bgm);
    procSubNo = TITLE_OPENING;
}

// The steps the older screens share after their opening; formLevel 3 is
// the two-field form.
void runOldTitleSteps(int formLevel, int titleGraphic, int leavePalette)
{
    switch (procSubNo) {
    // Also reached again after the empty-field message, which is why the fields lose what was
    // typed.
    case TITLE_FORM_INIT:
        if (formLevel == 3)
            initAccountForm3();
        else
            initAccountFormOld(formLevel);
        procSubNo = TITLE_FORM;
        break;
    case TITLE_FORM: {
        if (formLevel == 3)
            drawPicture(titleGraphic, 3, -1);
        else
            drawCentred(titleGraphic, 1);
        takeOldFormResult(formLevel == 3 ? runAccountForm3() : runAccountFormOld(), leavePalette);
        break;
    }
    // Server selection waits here until the fade started by takeOldFormResult has ended.
    case TITLE_LEAVE_FADE:
        if (fadeDone())
            setProc(PROC_SERVER_SELECT);
        break;
    default: runEmptyFieldStates(); break;
    }
}

}   // namespace

// The edition 4 title. Unlike the older screens it stores the account in the current slot and has
// a separate apply step, which loads that slot into the settings before leaving.
void runTitleProc4()
{
    switch (procSubNo) {
    case TITLE_START: startOpening(42); break;
    case TITLE_OPENING: runOpening(openingPictures4, RAMP_ALPHA); break;
    case TITLE_FORM_INIT:
        initSaveData();
        initAccountForm();
        procSubNo = TITLE_FORM;
        break;
    case TITLE_FORM: {
        int result = runAccountForm();
        drawPicture(246687, 3, -1);
        addSpriteColored(ACCOUNT_PANEL_X, ACCOUNT_PANEL_Y, 206, 246680, 0, -1);
        if (result == FORM_OK) {
            // The account id and its extra text are kept; the password is not.
            setSlotAccountName(titleState.accountFields[FIELD_ACCOUNT].text, currentSlot);
            setSlotAccountExtra(titleState.accountFields[FIELD_EXTRA].text, currentSlot);
            // The copy comes before the wipe, as in takeOldFormResult.
            handOverLogin();
            clearPasswordField();
            playSe(SE_FORM_OK, 320);
            changePalette(30, 30);
            procSubNo = TITLE_APPLY;
        } else if (result == FORM_QUIT) {
            quitGame();
        } else if (result < 0) {
            procSubNo = TITLE_EMPTY_START;
        }
        break;
    }
    case TITLE_APPLY: {
        // Read before the slot is loaded, because loading can replace the setting. The system
        // cursor is switched only if the mode differs afterwards.
        int oldCursor = settingsCursorMode();
        loadSlotToSaveData();
        applySoundSettings();
        applyOptionSettings();
        applyFuncKeyWords();
        applyAddressSortMode();
        int cursor = settingsCursorMode();
        if (cursor != oldCursor)
            plat::showSystemCursor(cursor != 0);
        // Leaves without waiting for the palette fade begun at OK, unlike TITLE_LEAVE_FADE.
        setProc(PROC_SERVER_SELECT);
        break;
    }
    default: runEmptyFieldStates(); break;
    }
}

void runTitleProc3()
{
    if (procSubNo == TITLE_START) {
        startOpening(33);
        // The two figures walk in from both sides, each 131 pixels from x 320, and so arrive
        // together after 44 steps. They move through their own action function, apart from the
        // pictures of runOpening.
        makeTitleFigure(245150, 451, 193, -3, 320);
        makeTitleFigure(245150, 189, 287, 3, 320);
    } else if (procSubNo == TITLE_OPENING) {
        runOpening(openingPictures3, RAMP_BRIGHTNESS);
    } else {
        runOldTitleSteps(3, 245151, 17);
    }
}

void runTitleProc2()
{
    const OLD_FORM_ROW& row = oldFormRows[2];
    if (procSubNo == TITLE_START) {
        startOpening(-1);
        changePalette(30, 0);
        makeTitleFigure(22313, 0, 240, 12, 320);
    } else if (procSubNo == TITLE_OPENING) {
        titleState.titleFrame++;
        // Palette 30 was set at the start; the fade to 29 begins on the second frame of the
        // opening.
        if (titleState.titleFrame == 2)
            changePalette(29, 60);
        drawCentred(22312, 1);
        // The frame count keeps fadeDone from ending the opening before the fade to palette 29 has
        // been requested and run. A left press skips the wait.
        if ((titleState.titleFrame > 60 && fadeDone()) || leftPressed())
            procSubNo = TITLE_FORM_INIT;
    } else {
        runOldTitleSteps(2, row.titleGraphic, row.leavePalette);
    }
}

// Serves editions 0 and 1, and anything oldLevel maps to 0. There is no opening: the start step
// requests the palette and goes straight to the form.
void runTitleProc()
{
    int level = oldLevel() == 1 ? 1 : 0;
    const OLD_FORM_ROW& row = oldFormRows[level];
    if (procSubNo == TITLE_START) {
        setFocusEdit(nullptr);
        changePalette(row.startPalette, 30);
        procSubNo = TITLE_FORM_INIT;
    } else {
        runOldTitleSteps(level, row.titleGraphic, row.leavePalette);
    }
}
