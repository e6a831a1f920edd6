/*
 * Brings the game up, shows the opening logos and the loading picture, and tears everything down
 * again. initGame runs its steps in a fixed order: display, surfaces, palette and graphic tables
 * come first because the scenes draw with them, then the logos, then the remaining files load
 * behind the loading picture. The scene loops share one frame pattern: pump messages, empty the
 * queues, queue the picture, sort, step the palette, and hand over to drawScenesFrame. When the
 * message pump reports a closed window, the scene itself calls endGame and returns 0, which
 * initGame passes on.
 */
#include "game/startup.h"

#include "core/action.h"
#include "core/album.h"
#include "game/mainloop.h"
#include "game/state.h"
#include "core/mathutil.h"
#include "game/process.h"
#include "core/savedata.h"
#include "game/shell.h"
#include "core/text.h"
#include "graphics/anim.h"
#include "graphics/colortable.h"
#include "graphics/datafiles.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/palette.h"
#include "graphics/spritesurf.h"
#include "graphics/sprmgr.h"
#include "net/login.h"
#include "net/net.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "sound/midi.h"
#include "sound/sound.h"
#include "core/log.h"
#include "ui/clickcount.h"
#include "ui/ime.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/winsys.h"

// The text and the caption are in different code pages, so each is passed with its own.
static void stopBox(const char* cp949Text)
{
    plat::messageBox(cp949Text, plat::Codepage::CP949, TXT_CAPTION_NOTICE, plat::Codepage::GBK,
                     plat::MB_OK_ONLY | plat::MB_ICON_STOP);
}

static bool graphicExists(int number)
{
    // Preset to 0 so that a lookup which writes nothing reads as missing; index 0 itself also
    // counts as missing.
    int index = 0;
    getGraphicIndex(number, &index);
    return index >= 1;
}

// The scenes rebuild their lists from nothing, so this must run before a frame queues anything, or
// the previous frame's entries would be drawn again.
static void emptyQueues()
{
    dispCount = 0;
    textItemCount = 0;
    clearTextQueue();
}

// Draws and paces one frame of the start-up scenes. clearFirst clears the
// back buffer before the list is drawn.
static void drawScenesFrame(bool clearFirst)
{
    // A late frame is not drawn; its deadline just moves on one period so the scene catches up.
    // Since skipCount restarts at 1 after a drawn frame, at most 19 frames in a row are dropped
    // before one is shown.
    if (frameClock() > nextFrameTime + frameLateLimit && skipCount < 20) {
        nextFrameTime += framePeriod;
        skipCount++;
        return;
    }
    if (!hasD3DDevice())
        advancePaletteStepCounter();
    if (displayActive == 1)
        displayActive = 2;
    if (clearFirst)
        clearBackBuffer();
    drawDispList();
    flipScreen();
    waitNextFrame();
    // Adds a fixed period instead of taking the current time, so small delays do not add up.
    nextFrameTime += framePeriod;
    skipCount = 1;
    drawFrameCount++;
}

static void resetLogoAttr()
{
    logoAttr = DRAW_ATTR{};
    // setLogoColor changes only the first three values, so this one stays 255 through the whole
    // fade.
    logoAttr.color[3] = 255;
}

static void setLogoColor(int v) { logoAttr.color[0] = logoAttr.color[1] = logoAttr.color[2] = (uint8_t)v; }

// The keys are tested for being held, so a key already down when the logos begin skips them too.
static bool skipPressed()
{
    return mouseButtonEvent() || (keyState[plat::VKEY_RETURN] & KEY_HOLD) || (keyState[plat::VKEY_SPACE] & KEY_HOLD) ||
           (keyState[plat::VKEY_ESCAPE] & KEY_HOLD);
}

void beginOpeningLogo()
{
    installedEdition = getInstalledEdition();
    // Pacing starts from now; otherwise the time spent loading before the logos would count as
    // lateness and frames would be dropped.
    setNextFrameTimeNow();
    logoStep = 0;
    logoPicture = -1;
    logoKeptTime = 0;
}

namespace {

// The regular steps of the logo sequence; the others are written out below.
enum LogoStepKind : uint8_t {
    // Must stay the first value: the empty table entries are zero-initialised and so become this
    // kind.
    LOGO_OWN,          // its own code in openingLogoFrame
    LOGO_SHOW,         // show the picture, fade to the palette
    LOGO_KEEP_FADED,   // when faded, keep the time
    LOGO_FADE_AFTER,   // after waitMs, fade to the palette
    LOGO_NEXT_FADED,   // when faded, go on
    LOGO_PICK_FADED,   // when faded: next when the graphic exists, else other
};

// A step reads only the fields its kind needs: graphic, palette and frames to show, waitMs,
// palette and frames to fade, graphic and other to pick. The rest stay 0.
struct LOGO_STEP {
    LogoStepKind kind;
    int graphic;
    int8_t palette;
    int8_t frames;
    uint16_t waitMs;
    int8_t next;
    int8_t other;
};

constexpr int LOGO_STEP_COUNT = 30;
// The index is the step number, so entries cannot be moved without changing next, other and the
// cases in runLogoOwnStep. The usual path is 0, 22 to 25, then 26 to 29 if graphic 245159 exists,
// then 1 to 4. Step 4 picks 18, 9 or 5, and the path through 5 to 8 ends at 13.
constexpr LOGO_STEP logoStepTbl[LOGO_STEP_COUNT] = {
    /* 0 */ {LOGO_OWN, 0, 0, 0, 0, 0, 0},
    /* 1 */ {LOGO_SHOW, 22027, 31, 30, 0, 2, 0},
    /* 2 */ {LOGO_KEEP_FADED, 0, 0, 0, 0, 3, 0},
    /* 3 */ {LOGO_FADE_AFTER, 0, 19, 30, 2000, 4, 0},
    /* 4 */ {LOGO_OWN, 0, 0, 0, 0, 0, 0},
    /* 5 */ {LOGO_SHOW, 22028, 22, 30, 0, 6, 0},
    /* 6 */ {LOGO_KEEP_FADED, 0, 0, 0, 0, 7, 0},
    /* 7 */ {LOGO_FADE_AFTER, 0, 19, 30, 2000, 8, 0},
    /* 8 */ {LOGO_NEXT_FADED, 0, 0, 0, 0, 13, 0},
    /* 9 */ {LOGO_SHOW, 22029, 23, 60, 0, 10, 0},
    /* 10 */ {LOGO_KEEP_FADED, 0, 0, 0, 0, 11, 0},
    /* 11 */ {LOGO_FADE_AFTER, 0, 19, 60, 2000, 12, 0},
    /* 12 */ {LOGO_NEXT_FADED, 0, 0, 0, 0, 5, 0},
    /* 13 to 21 */ {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    /* 22 */ {LOGO_SHOW, 245158, 31, 30, 0, 23, 0},
    /* 23 */ {LOGO_KEEP_FADED, 0, 0, 0, 0, 24, 0},
    /* 24 */ {LOGO_FADE_AFTER, 0, 19, 30, 4000, 25, 0},
    /* 25 */ {LOGO_PICK_FADED, 245159, 0, 0, 0, 26, 1},
    /* 26 */ {LOGO_SHOW, 245159, 31, 30, 0, 27, 0},
    /* 27 */ {LOGO_KEEP_FADED, 0, 0, 0, 0, 28, 0},
    /* 28 */ {LOGO_FADE_AFTER, 0, 19, 30, 2000, 29, 0},
    /* 29 */ {LOGO_PICK_FADED, 22027, 0, 0, 0, 1, 18},
};

bool logoFaded() { return palFading == 0; }

void keepLogoTime() { logoKeptTime = plat::getTickCount(); }

// Unsigned subtraction keeps the wait right when a 32-bit tick count wraps: kept at 0xFFFFFF00 and
// read at 0x100, it gives 512 ms.
bool logoWaited(uint32_t ms) { return plat::getTickCount() - logoKeptTime >= ms; }

// One frame of a regular step.
void runLogoTableStep(const LOGO_STEP& st)
{
    switch (st.kind) {
    case LOGO_SHOW:
        logoPicture = st.graphic;
        changePalette(st.palette, st.frames);
        logoStep = st.next;
        break;
    case LOGO_KEEP_FADED:
        if (logoFaded()) {
            keepLogoTime();
            logoStep = st.next;
        }
        break;
    // The wait counts from the time kept by the step before, when the picture was fully shown. The
    // next step then waits for this fade to finish.
    case LOGO_FADE_AFTER:
        if (logoWaited(st.waitMs)) {
            changePalette(st.palette, st.frames);
            logoStep = st.next;
        }
        break;
    case LOGO_NEXT_FADED:
        if (logoFaded())
            logoStep = st.next;
        break;
    case LOGO_PICK_FADED:
        if (logoFaded())
            logoStep = graphicExists(st.graphic) ? st.next : st.other;
        break;
    case LOGO_OWN: break;
    }
}

// The step after the first logo pair: the title logo, else the two others.
int logoAfterTitle() { return graphicExists(22029) ? 9 : 5; }

// One frame of a step with its own code; true when the sequence ends after
// this frame, and *acknowledged set when the installation message was closed.
bool runLogoOwnStep(bool* acknowledged)
{
    bool d3d = hasD3DDevice();
    switch (logoStep) {
    case 0:
        clearBackBuffer();
        resetLogoAttr();
        changePalette(19, 1);
        deleteAllAction();
        logoStep = 22;
        break;
    case 4:
        if (logoFaded())
            logoStep = graphicExists(238564) ? 18 : logoAfterTitle();
        break;
    // The common end of the sequence, reached from step 8 or by skipping. An edition below 0 goes
    // to the installation message, others to a dark last frame.
    case 13:
        logoPicture = -1;
        changePalette(0, 1);
        clearBackBuffer();
        logoStep = getInstalledEdition() < 0 ? 16 : 14;
        break;
    case 14:
        logoPicture = -1;
        changePalette(19, 1);
        clearBackBuffer();
        logoStep = 15;
        break;
    case 15: logoPicture = -1; return true;
    // The box is reset once here, because step 17 calls runMessageBox again frame after frame
    // until it returns 1.
    case 16:
        resetMessageBox();
        logoStep = 17;
        break;
    case 17:
        // 정상적으로 인스톨 되지 않았습니다
        if (runMessageBox("\xc1\xa4\xbb\xf3\xc0\xfb\xc0\xb8\xb7\xce \xc0\xce\xbd\xba\xc5\xe7 "
                          "\xb5\xc7\xc1\xf6 \xbe\xca\xbe\xd2\xbd\xc0\xb4\xcf\xb4\xd9") == 1)
            *acknowledged = true;
        break;
    case 18:
        logoPicture = 238564;
        // With a Direct3D device the palette is set at once and the fade is done through the
        // sprite's colour; without one the palette itself fades over 30 frames.
        if (d3d) {
            changePalette(0, 1);
            setLogoColor(0);
        } else {
            changePalette(0, 30);
        }
        logoStep = 19;
        break;
    case 19:
        if (d3d) {
            // Tested before storing, since 256 would wrap to 0 in a byte. From 0 the colour climbs
            // by 4 to 252 in 63 frames, and the 64th sets 255.
            if (logoAttr.color[0] + 4 > 255) {
                setLogoColor(255);
                keepLogoTime();
                logoStep = 20;
            } else {
                setLogoColor(logoAttr.color[0] + 4);
            }
        } else if (logoFaded()) {
            keepLogoTime();
            logoStep = 20;
        }
        break;
    case 20:
        if (logoWaited(2000)) {
            if (!d3d)
                changePalette(19, 30);
            logoStep = 21;
        }
        break;
    case 21:
        if (d3d) {
            // Kept as an int so it can go below 0 before clamping: from 255 the colour falls to 3
            // in 63 frames, then 3 - 4 = -1 becomes 0.
            int v = logoAttr.color[0] - 4;
            setLogoColor(v < 0 ? 0 : v);
            if (logoAttr.color[0] == 0) {
                changePalette(19, 1);
                logoStep = logoAfterTitle();
            }
        } else if (logoFaded()) {
            logoStep = logoAfterTitle();
        }
        break;
    default: break;
    }
    return false;
}

}   // namespace

int openingLogoFrame()
{
    if (!pumpMessages()) {
        endGame();
        return 0;
    }
    emptyQueues();
    // Steps 13 to 17 are left out, so a key press cannot jump past the installation message or
    // restart the ending. Step 13 then runs in this same frame.
    if (skipPressed() && (logoStep < 13 || (logoStep >= 18 && logoStep <= 29)))
        logoStep = 13;

    bool endAfterFrame = false;
    // The range test guards the table access; a step outside it falls to the default case of
    // runLogoOwnStep and changes nothing.
    if (logoStep >= 0 && logoStep < LOGO_STEP_COUNT && logoStepTbl[logoStep].kind != LOGO_OWN) {
        runLogoTableStep(logoStepTbl[logoStep]);
    } else {
        bool acknowledged = false;
        endAfterFrame = runLogoOwnStep(&acknowledged);
        if (acknowledged)
            return 0;
    }

    runAction();
    // logoStep may already have moved on above, so logoAttr applies from the frame that enters
    // step 18 and is dropped in the frame that leaves step 21.
    if (logoPicture >= 0)
        addDispSprite(320, 240, 255, logoPicture, 0, (logoStep >= 18 && logoStep <= 21) ? &logoAttr : nullptr);
    updateMouse();
    sortDispList();
    pickHoverObject();
    updatePalette();
    clearKeyTriggers();
    // The back buffer is not cleared here; steps 0, 13 and 14 clear it themselves.
    drawScenesFrame(false);
    return endAfterFrame ? 1 : 2;
}

int playOpeningLogo()
{
    beginOpeningLogo();
    for (;;) {
        int r = openingLogoFrame();
        if (r != 2)
            return r;
    }
}

// The loading picture's fade loop, shared by fade-in and fade-out.
static int runLoadingFade(int palette)
{
    setNextFrameTimeNow();
    // The fade starts only inside the first frame, so a palFading of 0 seen there says nothing
    // about this fade and must not end the loop.
    bool first = true;
    for (;;) {
        if (!pumpMessages()) {
            endGame();
            return 0;
        }
        emptyQueues();
        if (first)
            changePalette(palette, 30);
        addDispSprite(320, 240, 255, loadingGraphic, 0, nullptr);
        // Read before updatePalette, so the finished palette gets one more drawn frame before the
        // loop ends.
        bool done = !first && palFading == 0;
        sortDispList();
        updatePalette();
        clearKeyTriggers();
        drawScenesFrame(true);
        if (done)
            break;
        first = false;
    }
    return 1;
}

int fadeInNowLoading()
{
    // Chooses the picture by edition: 3 and 4 share one, 1 and 2 another, and any other value,
    // including a negative one, takes the default with palette 0. loadingGraphic is kept because
    // fadeOutNowLoading draws the same picture.
    installedEdition = getInstalledEdition();
    int palette = 0;
    if (installedEdition == 3 || installedEdition == 4) {
        loadingGraphic = 238558;
        palette = 26;
    } else if (installedEdition == 1 || installedEdition == 2) {
        loadingGraphic = 22211;
        palette = 26;
    } else {
        loadingGraphic = 22025;
    }
    if (!runLoadingFade(palette))
        return 0;
    // Draws the picture once more outside the paced loop, so it stays on screen while initGame
    // loads the remaining files.
    emptyQueues();
    addDispSprite(320, 240, 255, loadingGraphic, 0, nullptr);
    sortDispList();
    clearBackBuffer();
    drawDispList();
    flipScreen();
    return 1;
}

int fadeOutNowLoading() { return runLoadingFade(19); }

void drawModeChangeNotice()
{
    emptyQueues();
    // 묘화 기능을 변경하고 있습니다
    addText(
        220, 223, 3, 0, 0,
        "\xb9\xa6\xc8\xad \xb1\xe2\xb4\xc9\xc0\xbb \xba\xaf\xb0\xe6\xc7\xcf\xb0\xed \xc0\xd6\xbd\xc0\xb4\xcf\xb4\xd9",
        0, 0);
    drawWindowFrame(245310, 196, 180, 256, 96, 223, -1, (int)0x80FFFFFF, 74, 54);
    sortDispList();
    clearBackBuffer();
    // The notice gets a single frame, so the setting is 0 just for this draw and goes back to 1
    // straight after.
    limitSpriteLoad(0);
    drawDispList();
    limitSpriteLoad(1);
    // Leaves nothing of the notice queued for whatever draws next.
    emptyQueues();
    flipScreen();
}

int initGame()
{
    // The log must be cleared before the command-line notes are written, or they would be lost.
    clearSystemLog();
    flushCommandLineNotes();
    initClickCounter();

    if (!checkDataFiles()) {
        // FAQ 를 엽니까?
        int r = plat::messageBox("FAQ \xb8\xa6 \xbf\xb1\xb4\xcf\xb1\xee? ",
                                 "\xc6\xc4\xc0\xcf \xbf\xa1\xb7\xaf" /* 파일 에러 */,
                                 plat::MB_OK_CANCEL | plat::MB_ICON_STOP);
        // OK opens the help page and ends start-up; any other answer carries on.
        if (r == plat::ID_OK) {
            plat::openUrl(helpPageUrl);
            return 0;
        }
    }

    createDisplayWithRetry();
    limitSpriteLoad(1);

    if (!initWorkSurfaces()) {
        // OffScreenSurface의 작성에 실패했습니다.
        stopBox("OffScreenSurface\xc0\xc7 \xc0\xdb\xbc\xba\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ");
        return 0;
    }
    initColorCache();
    if (!initPalette())
        return 0;
    if (!initSpriteTables()) {
        // 메모리의 확보에 실패했습니다.
        stopBox(
            "\xb8\xde\xb8\xf0\xb8\xae\xc0\xc7 \xc8\xae\xba\xb8\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ");
        return 0;
    }
    resetSpriteSurfaces();
    // 1 and 2 are the failures told apart here, each with its own message; other results carry on.
    int r = loadGraphicInfo(dataFilePath[DATA_GRAPHIC], dataFilePath[DATA_GRAPHIC_INFO]);
    if (r == 1) {
        // 请用Vellorin最新登陆器启动游戏!
        plat::messageBox(
            "\xc7\xeb\xd3\xc3Vellorin\xd7\xee\xd0\xc2\xb5\xc7\xc2\xbd\xc6\xf7\xc6\xf4\xb6\xaf\xd3\xce\xcf\xb7!",
            TXT_CAPTION_NOTICE, plat::MB_OK_ONLY | plat::MB_ICON_STOP, plat::Codepage::GBK);
        return 0;
    }
    if (r == 2) {
        // GraphicV3.bin 의 오픈에 실패했습니다.
        stopBox("GraphicV3.bin \xc0\xc7 \xbf\xc0\xc7\xc2\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ");
        return 0;
    }

    initSpritePalettes();
    plat::seedRandom(plat::getTickCount());
    initRandomTable();
    initMouse();
    initAction();
    initFont(0);
    initIme();
    loadSettings();
    if (settingsCursorMode() == 0)
        plat::showSystemCursor(false);

    // Stays 0 for the logos and the loading picture and returns to 1 once the fade-out is over.
    limitSpriteLoad(0);
    if (!playOpeningLogo())
        return 0;

    // These lines are written before the step they name, so the last one in the log shows how far
    // start-up got.
    writeSystemLog("fadeInNowLoading Start");
    if (!fadeInNowLoading())
        return 0;

    writeSystemLog("initAutoMapColor Start");
    initAutoMapColor(dataFilePath[DATA_GRAPHIC_INFO]);

    writeSystemLog("InitSprBinFileOpen Start");
    // Here 0 means success, unlike the init calls above that return 0 on failure.
    if (InitSprBinFileOpen(dataFilePath[DATA_ANIME], dataFilePath[DATA_ANIME_INFO]) != 0) {
        // Anime.bin 의 오픈에 실패했습니다.
        stopBox("Anime.bin \xc0\xc7 \xbf\xc0\xc7\xc2\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ");
        return 0;
    }
    openCoordinateInfo(dataFilePath[DATA_CRD], dataFilePath[DATA_CRD_INFO]);

    writeSystemLog("t_music_init Start");
    t_music_init();
    initDirectMusic();

    writeSystemLog("initAlbumStartUp Start");
    initAlbumStartUp();

    setNextFrameTimeNow();
    nextProcNo = -1;

    writeSystemLog("fadeOutNowLoading Start");
    if (!fadeOutNowLoading())
        return 0;

    limitSpriteLoad(1);
    writeSystemLog("initGame OK");
    initWindowSystem();
    return 1;
}

void endGame()
{
    // Sprite palettes and the colour cache are released before DirectDraw, the reverse of the
    // order in which initGame set them up.
    releaseSpritePalettes();
    releaseColorCache();
    releaseDirectDraw();
    releaseDirectMusic();
    releaseDSound();
    closeGraphicFiles();
    releaseFont();
    releaseIme();
    endAction();
    closeNetwork();
    restoreSysColor();
    saveLayoutAndAlbum();
}
