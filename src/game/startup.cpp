#include "game/startup.h"

#include "core/action.h"
#include "core/album.h"
#include "game/mainloop.h"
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

int loadingGraphic = 0;
DRAW_ATTR logoAttr{};
int logoStep = 0;

static void stopBox(const char* cp949Text)
{
    plat::messageBox(cp949Text, plat::Codepage::CP949, TXT_CAPTION_NOTICE, plat::Codepage::GBK,
                     plat::MB_OK_ONLY | plat::MB_ICON_STOP);
}

static bool graphicExists(int number)
{
    int index = 0;
    getGraphicIndex(number, &index);
    return index >= 1;
}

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
    nextFrameTime += framePeriod;
    skipCount = 1;
    drawFrameCount++;
}

static void resetLogoAttr()
{
    logoAttr = DRAW_ATTR{};
    logoAttr.color[3] = 255;
}

static void setLogoColor(int v)
{
    logoAttr.color[0] = logoAttr.color[1] = logoAttr.color[2] = (uint8_t)v;
}

static bool skipPressed()
{
    return mouseButtonEvent() || (keyState[plat::VKEY_RETURN] & KEY_HOLD) ||
           (keyState[plat::VKEY_SPACE] & KEY_HOLD) || (keyState[plat::VKEY_ESCAPE] & KEY_HOLD);
}

static int logoPicture = -1;
static uint32_t logoKeptTime = 0;

void beginOpeningLogo()
{
    installedEdition = getInstalledEdition();
    setNextFrameTimeNow();
    logoStep = 0;
    logoPicture = -1;
    logoKeptTime = 0;
}

int openingLogoFrame()
{
    int& picture = logoPicture;
    bool d3d = hasD3DDevice();
    auto faded = [] { return palFading == 0; };
    auto keepTime = [] { logoKeptTime = plat::getTickCount(); };
    auto after = [](uint32_t ms) { return plat::getTickCount() - logoKeptTime >= ms; };
    {
        if (!pumpMessages()) {
            endGame();
            return 0;
        }
        emptyQueues();
        if (skipPressed() && (logoStep < 13 || (logoStep >= 18 && logoStep <= 29)))
            logoStep = 13;

        bool endAfterFrame = false;
        switch (logoStep) {
        case 0:
            clearBackBuffer();
            resetLogoAttr();
            changePalette(19, 1);
            deleteAllAction();
            logoStep = 22;
            break;
        case 1:
            picture = 22027;
            changePalette(31, 30);
            logoStep = 2;
            break;
        case 2:
        case 6:
        case 10:
        case 23:
        case 27:
            if (faded()) {
                keepTime();
                logoStep++;
            }
            break;
        case 3:
        case 7:
        case 28:
            if (after(2000)) {
                changePalette(19, 30);
                logoStep++;
            }
            break;
        case 4:
            if (faded())
                logoStep = graphicExists(238564) ? 18 : graphicExists(22029) ? 9 : 5;
            break;
        case 5:
            picture = 22028;
            changePalette(22, 30);
            logoStep = 6;
            break;
        case 8:
            if (faded())
                logoStep = 13;
            break;
        case 9:
            picture = 22029;
            changePalette(23, 60);
            logoStep = 10;
            break;
        case 11:
            if (after(2000)) {
                changePalette(19, 60);
                logoStep = 12;
            }
            break;
        case 12:
            if (faded())
                logoStep = 5;
            break;
        case 13:
            picture = -1;
            changePalette(0, 1);
            clearBackBuffer();
            logoStep = getInstalledEdition() < 0 ? 16 : 14;
            break;
        case 14:
            picture = -1;
            changePalette(19, 1);
            clearBackBuffer();
            logoStep = 15;
            break;
        case 15:
            picture = -1;
            endAfterFrame = true;
            break;
        case 16:
            resetMessageBox();
            logoStep = 17;
            break;
        case 17:
            // 정상적으로 인스톨 되지 않았습니다
            if (runMessageBox("\xc1\xa4\xbb\xf3\xc0\xfb\xc0\xb8\xb7\xce \xc0\xce\xbd\xba\xc5\xe7 "
                              "\xb5\xc7\xc1\xf6 \xbe\xca\xbe\xd2\xbd\xc0\xb4\xcf\xb4\xd9") == 1)
                return 0;
            break;
        case 18:
            picture = 238564;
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
                if (logoAttr.color[0] + 4 > 255) {
                    setLogoColor(255);
                    keepTime();
                    logoStep = 20;
                } else {
                    setLogoColor(logoAttr.color[0] + 4);
                }
            } else if (faded()) {
                keepTime();
                logoStep = 20;
            }
            break;
        case 20:
            if (after(2000)) {
                if (!d3d)
                    changePalette(19, 30);
                logoStep = 21;
            }
            break;
        case 21:
            if (d3d) {
                int v = logoAttr.color[0] - 4;
                setLogoColor(v < 0 ? 0 : v);
                if (logoAttr.color[0] == 0) {
                    changePalette(19, 1);
                    logoStep = graphicExists(22029) ? 9 : 5;
                }
            } else if (faded()) {
                logoStep = graphicExists(22029) ? 9 : 5;
            }
            break;
        case 22:
            picture = 245158;
            changePalette(31, 30);
            logoStep = 23;
            break;
        case 24:
            if (after(4000)) {
                changePalette(19, 30);
                logoStep = 25;
            }
            break;
        case 25:
            if (faded())
                logoStep = graphicExists(245159) ? 26 : 1;
            break;
        case 26:
            picture = 245159;
            changePalette(31, 30);
            logoStep = 27;
            break;
        case 29:
            if (faded())
                logoStep = graphicExists(22027) ? 1 : 18;
            break;
        default:
            break;
        }

        runAction();
        if (picture >= 0)
            addDispSprite(320, 240, 255, picture, 0,
                          (logoStep >= 18 && logoStep <= 21) ? &logoAttr : nullptr);
        updateMouse();
        sortDispList();
        pickHoverObject();
        updatePalette();
        clearKeyTriggers();
        drawScenesFrame(false);
        return endAfterFrame ? 1 : 2;
    }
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
    emptyQueues();
    addDispSprite(320, 240, 255, loadingGraphic, 0, nullptr);
    sortDispList();
    clearBackBuffer();
    drawDispList();
    flipScreen();
    return 1;
}

int fadeOutNowLoading()
{
    return runLoadingFade(19);
}

void drawModeChangeNotice()
{
    emptyQueues();
    // 묘화 기능을 변경하고 있습니다
    addText(220, 223, 3, 0, 0,
            "\xb9\xa6\xc8\xad \xb1\xe2\xb4\xc9\xc0\xbb \xba\xaf\xb0\xe6\xc7\xcf\xb0\xed \xc0\xd6\xbd\xc0\xb4\xcf\xb4\xd9",
            0, 0);
    drawWindowFrame(245310, 196, 180, 256, 96, 223, -1, (int)0x80FFFFFF, 74, 54);
    sortDispList();
    clearBackBuffer();
    limitSpriteLoad(0);
    drawDispList();
    limitSpriteLoad(1);
    emptyQueues();
    flipScreen();
}

int initGame()
{
    clearSystemLog();
    flushCommandLineNotes();
    initClickCounter();

    if (!checkDataFiles()) {
        // FAQ 를 엽니까?
        int r = plat::messageBox("FAQ \xb8\xa6 \xbf\xb1\xb4\xcf\xb1\xee? ",
                                 "\xc6\xc4\xc0\xcf \xbf\xa1\xb7\xaf" /* 파일 에러 */,
                                 plat::MB_OK_CANCEL | plat::MB_ICON_STOP);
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
        stopBox("\xb8\xde\xb8\xf0\xb8\xae\xc0\xc7 \xc8\xae\xba\xb8\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ");
        return 0;
    }
    resetSpriteSurfaces();
    int r = loadGraphicInfo(dataFilePath[DATA_GRAPHIC], dataFilePath[DATA_GRAPHIC_INFO]);
    if (r == 1) {
        // 请用Vellorin最新登陆器启动游戏!
        plat::messageBox("\xc7\xeb\xd3\xc3Vellorin\xd7\xee\xd0\xc2\xb5\xc7\xc2\xbd\xc6\xf7\xc6\xf4\xb6\xaf\xd3\xce\xcf\xb7!",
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

    limitSpriteLoad(0);
    if (!playOpeningLogo())
        return 0;

    writeSystemLog("fadeInNowLoading Start");
    if (!fadeInNowLoading())
        return 0;

    writeSystemLog("initAutoMapColor Start");
    initAutoMapColor(dataFilePath[DATA_GRAPHIC_INFO]);

    writeSystemLog("InitSprBinFileOpen Start");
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
