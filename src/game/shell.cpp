/*
 * Connects the game to its host: it reads the command line, owns the window and its messages, and
 * builds or rebuilds the display. WinMain settles the options before the window is created and
 * then stays in the main loop. That loop calls pumpMessages every turn, and windowProc turns each
 * message into key states, mouse events, text or a change of the display. resetDisplay is the
 * common way to recover from a lost surface, a busy surface or a switch between window and full
 * screen. Closing ends in a quit message, which makes pumpMessages return 0 and stops the loop.
 */
#include "game/shell.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/mainloop.h"
#include "game/state.h"
#include "game/process.h"
#include "core/savedata.h"
#include "game/startup.h"
#include "core/text.h"
#include "graphics/datafiles.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/palette.h"
#include "graphics/spritesurf.h"
#include "battle/battle.h"
#include "field/field.h"
#include "net/net.h"
#include "platform/keys.h"
#include "sound/sound.h"
#include "core/log.h"
#include "ui/edit.h"
#include "ui/ime.h"
#include "ui/input.h"
#include "ui/mouse.h"

// DirectDraw의 초기화에 실패했습니다.
static const char TXT_DD_FAILED[] =
    "DirectDraw\xc0\xc7 \xc3\xca\xb1\xe2\xc8\xad\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ";

// ---- desktop colour: the desktop of this host has no colour to change ----

void saveSysColor() { }
void setSysColor() { }
void restoreSysColor() { }

// ---- command line ----

// Copies the word right behind key into out when it fits; a longer word is
// refused and the old value stays.
static bool readWordValue(const char* key, char* out, size_t outSize)
{
    // Finds the first match anywhere in the line. The colon belongs to the key and keeps
    // "graphicbin:" from matching "graphicbinex:".
    const char* p = std::strstr(cmdLine, key);
    if (!p)
        return false;
    p += std::strlen(key);
    // Blanks behind the key are skipped, so "mapfolder: maps" and "mapfolder:maps" give the same
    // value.
    while (*p == ' ' || *p == '\t')
        p++;
    size_t n = 0;
    while (p[n] && p[n] != ' ' && p[n] != '\t' && p[n] != '\r' && p[n] != '\n')
        n++;
    if (n == 0)
        return false;
    // One byte is needed for the closing zero: a buffer of 16 takes 15 characters and refuses 16.
    // The refusal goes to the error log at once and is kept for flushCommandLineNotes.
    if (n >= outSize) {
        cmdLineNotes.push_back(std::string("command line: value of ") + key + " is too long, ignored");
        logError("%s", cmdLineNotes.back().c_str());
        return false;
    }
    std::memcpy(out, p, n);
    out[n] = 0;
    return true;
}

// True only when the key is there and a number follows it; otherwise out keeps its value.
static bool readIntValue(const char* key, int* out)
{
    const char* p = std::strstr(cmdLine, key);
    if (!p)
        return false;
    return std::sscanf(p + std::strlen(key), "%d", out) == 1;
}

// A plain substring search: the word also matches inside a longer one.
static bool hasWord(const char* key) { return std::strstr(cmdLine, key) != nullptr; }

namespace {

// The pattern is used as a format with one int, so it must hold exactly one %d. The key carries
// its colon.
struct VersionKey {
    const char* key;
    const char* pattern;
};

// Per kind and edition: the key and the versioned file-name pattern.
const VersionKey versionKeys[DATA_KIND_COUNT][EDITION_COUNT] = {
    {{"graphicbin:", "graphic_%d.bin"},
     {"graphicbinex:", "graphicex_%d.bin"},
     {"graphicbinv2:", "graphicv2_%d.bin"},
     {"graphicbinv3:", "graphicv3_%d.bin"},
     {"graphicbin_zeb2:", "ZEB2\\graphic_zeb2_%d.bin"},
     {"graphicbin_zeb3:", "ZEB3\\graphic_zeb3_%d.bin"},
     {"graphicbin_rj:", "RJ\\graphic_rj_%d.bin"}},
    {{"graphicinfobin:", "graphicInfo_%d.bin"},
     {"graphicinfobinex:", "graphicinfoex_%d.bin"},
     {"graphicinfobinv2:", "graphicinfov2_%d.bin"},
     {"graphicinfobinv3:", "graphicinfov3_%d.bin"},
     {"graphicinfobin_zeb2:", "ZEB2\\graphicinfo_zeb2_%d.bin"},
     {"graphicinfobin_zeb3:", "ZEB3\\graphicinfo_zeb3_%d.bin"},
     {"graphicinfobin_rj:", "RJ\\graphicinfo_rj_%d.bin"}},
    {{"animebin:", "anime_%d.bin"},
     {"animebinex:", "animeex_%d.bin"},
     {"animebinv2:", "animev2_%d.bin"},
     {"animebinv3:", "animev3_%d.bin"},
     {"animebin_zeb2:", "ZEB2\\anime_zeb2_%d.bin"},
     {"animebin_zeb3:", "ZEB3\\anime_zeb3_%d.bin"},
     {"animebin_rj:", "RJ\\anime_rj_%d.bin"}},
    {{"animeinfobin:", "animeinfo_%d.bin"},
     {"animeinfobinex:", "animeinfoex_%d.bin"},
     {"animeinfobinv2:", "animeinfov2_%d.bin"},
     {"animeinfobinv3:", "animeinfov3_%d.bin"},
     {"animeinfobin_zeb2:", "ZEB2\\animeinfo_zeb2_%d.bin"},
     {"animeinfobin_zeb3:", "ZEB3\\animeinfo_zeb3_%d.bin"},
     {"animeinfobin_rj:", "RJ\\animeinfo_rj_%d.bin"}},
    {{"coordinatebin:", "coordinate_%d.bin"},
     {"coordinatebinex:", "coordinateex_%d.bin"},
     {"coordinatebinv2:", "coordinatev2_%d.bin"},
     {"coordinatebinv3:", "coordinatev3_%d.bin"},
     {"coordinatebin_zeb2:", "ZEB2\\coordinate_zeb2_%d.bin"},
     {"coordinatebin_zeb3:", "ZEB3\\coordinate_zeb3_%d.bin"},
     {"coordinatebin_rj:", "RJ\\coordinate_rj_%d.bin"}},
    {{"coordinateinfobin:", "coordinateinfo_%d.bin"},
     {"coordinateinfobinex:", "coordinateinfoex_%d.bin"},
     {"coordinateinfobinv2:", "coordinateinfov2_%d.bin"},
     {"coordinateinfobinv3:", "coordinateinfov3_%d.bin"},
     {"coordinateinfobin_zeb2:", "ZEB2\\coordinateinfo_zeb2_%d.bin"},
     {"coordinateinfobin_zeb3:", "ZEB3\\coordinateinfo_zeb3_%d.bin"},
     {"coordinateinfobin_rj:", "RJ\\coordinateinfo_rj_%d.bin"}},
};

// With "graphicbin:66" on the command line, kind DATA_GRAPHIC and edition 0 get the name
// "graphic_66.bin". Without the key the name already in dataFileName stays. Both arguments index
// the table directly and must be in range.
void applyVersionKey(int kind, int edition)
{
    int v = 0;
    const VersionKey& k = versionKeys[kind][edition];
    bool found = readIntValue(k.key, &v);
    // The V2 graphic key has a second spelling.
    if (!found && kind == DATA_GRAPHIC && edition == 2)
        found = readIntValue("graphicbiv2x:", &v);
    if (found)
        std::snprintf(dataFileName[kind][edition], DATA_NAME_SIZE, k.pattern, v);
}

}   // namespace

// Options that are absent keep the values set before, except the draw mode, which starts from 1
// here. The coordinate names take three passes, and their order matters.
void analyzeCommandLine()
{
    readWordValue("newest:", newestPath, sizeof newestPath);
    readWordValue("datafolder:", dataFolder, sizeof dataFolder);
    readWordValue("binfolder:", binFolder, sizeof binFolder);
    readWordValue("mapfolder:", mapFolder, sizeof mapFolder);
    readWordValue("helppage:", helpPageUrl, sizeof helpPageUrl);

    for (int e = 0; e < EDITION_COUNT; e++)
        for (int kind = DATA_GRAPHIC; kind <= DATA_ANIME_INFO; kind++)
            applyVersionKey(kind, e);
    // A coordinate name with a star stands for the file of another edition, so a version key must
    // not overwrite it.
    for (int e = 0; e < EDITION_COUNT; e++)
        for (int kind = DATA_CRD; kind <= DATA_CRD_INFO; kind++)
            if (!std::strchr(dataFileName[kind][e], '*'))
                applyVersionKey(kind, e);
    // Runs after the version keys, so that the copy receives the final name. A name "*0" in
    // edition 2 becomes whatever edition 0 now uses.
    for (int e = 0; e < EDITION_COUNT; e++)
        for (int kind = DATA_CRD; kind <= DATA_CRD_INFO; kind++) {
            int src = -1;
            // A reference outside the editions, or to the entry itself, is not followed and the
            // name stays as it is.
            if (std::sscanf(dataFileName[kind][e], "*%d", &src) == 1 && src >= 0 && src < EDITION_COUNT && src != e)
                std::memcpy(dataFileName[kind][e], dataFileName[kind][src], DATA_NAME_SIZE);
        }

    if (hasWord("windowmode"))
        windowMode = 1;
    if (hasWord("nodelay"))
        tcpNoDelay = 0;
    int x = 0, y = 0;
    const char* wp = std::strstr(cmdLine, "winpos:");
    // Both numbers must be present and not negative, as in "winpos:100,50"; otherwise the old
    // position stays. The 7 is the length of the key.
    if (wp && std::sscanf(wp + 7, "%d,%d", &x, &y) == 2 && x >= 0 && y >= 0) {
        winPosX = x;
        winPosY = y;
    }
    drawModeSetting = 1;
    int mode = 0;
    if (readIntValue("3Ddevice:", &mode))
        drawModeSetting = (uint8_t)mode;
    if (hasWord("soundoff"))
        seEnable = 0;
    if (hasWord("musicoff"))
        bgmEnable = 0;

    // Makes the title the first process that runProc will run.
    setProc(PROC_TITLE);
    parseServerList(cmdLine);
}

void flushCommandLineNotes()
{
    for (const auto& n : cmdLineNotes)
        writeSystemLog(n.c_str());
    // Emptied after writing, so that a second call does not log the same notes again.
    cmdLineNotes.clear();
}

// ---- window ----

void createGameWindow()
{
    if (windowMode)
        setSysColor();
    // Called again when the mode is switched: a window that exists is restyled and not created
    // twice. Full screen is placed at 0,0 and ignores the configured position.
    if (!plat::hasWindow())
        plat::createWindow("Vellorin", windowMode ? winPosX : 0, windowMode ? winPosY : 0, windowMode != 0);
    else
        plat::restyleWindow(windowMode != 0, windowMode ? winPosX : 0, windowMode ? winPosY : 0);
}

int pumpMessages()
{
    plat::Msg msg;
    while (plat::peekMessage(msg)) {
        // Messages behind the quit message are no longer handled; the 0 ends mainLoopTurn and with
        // it the loop.
        if (msg.id == plat::MSG_QUIT)
            return 0;
        windowProc(msg);
    }
    return 1;
}

// When the display list met a busy surface, rebuild the display.
static void pendingRebuildCheck()
{
    if (surfaceBusy == 1) {
        // Cleared before the rebuild, so that a busy surface met while the rebuild redraws is
        // noted again and not lost.
        surfaceBusy = 0;
        resetDisplay();
    }
}

static void recordKeyDown(uint32_t vk)
{
    uint8_t& s = keyState[vk & 0xFF];
    // A held key sends this message repeatedly. Each one sets hold and repeat, but the trigger is
    // set only while the key was not yet down, so one press triggers once. The mask keeps the
    // index within 256 keys.
    s |= KEY_HOLD | KEY_REPEAT;
    if (!(s & KEY_DOWN))
        s |= KEY_TRIGGER | KEY_DOWN;
}

static void recordKeyUp(uint32_t vk)
{
    uint8_t& s = keyState[vk & 0xFF];
    // The trigger is left alone, so a key pressed and released between two frames is still seen.
    // Clearing KEY_DOWN lets the next press trigger again.
    s &= (uint8_t) ~(KEY_HOLD | KEY_DOWN);
    s |= KEY_RELEASE;
}

// Plays the part of the system's default handling. Alt+F4 is posted as a system command, so it
// passes through windowProc and its question before it becomes MSG_CLOSE.
void defWindowProc(const plat::Msg& msg)
{
    switch (msg.id) {
    case plat::MSG_SYSCOMMAND:
        if (msg.wparam == plat::SC_CLOSE_CMD)
            plat::postMessage(plat::MSG_CLOSE);
        break;
    case plat::MSG_SYSKEYDOWN:
        if (msg.wparam == plat::VKEY_F1 + 3)   // Alt+F4
            plat::postMessage(plat::MSG_SYSCOMMAND, plat::SC_CLOSE_CMD);
        break;
    case plat::MSG_SETCURSOR: plat::showSystemCursor(true); break;
    default: break;
    }
}

int windowProc(const plat::Msg& msg)
{
    switch (msg.id) {
    case plat::MSG_DESTROY: plat::postQuitMessage(); return 0;
    case plat::MSG_SIZE:
        // At 0 the main loop runs the game without drawing; a restored window goes straight back
        // to 2.
        displayActive = msg.wparam == plat::SIZE_MINIMIZED ? 0 : 2;
        setNextFrameTimeNow();
        return 0;
    case plat::MSG_ACTIVATE:
        // Keys released while another window had the focus send no key-up here, and would
        // otherwise stay held.
        clearKeyStates();
        if ((msg.wparam == plat::ACTIVE_YES || msg.wparam == plat::ACTIVE_CLICK) && displayExists()) {
            if (isSurfaceLost())
                resetDisplay();
            // No palette object to refill on the 16-bit screen.
        }
        setNextFrameTimeNow();
        return 0;
    case plat::MSG_CLOSE:
        plat::destroyWindow();
        // Handled directly and not posted: it puts the quit message in the queue, which
        // pumpMessages then finds.
        windowProc(plat::Msg{plat::MSG_DESTROY});
        return 0;
    case plat::MSG_SETCURSOR:
        if (msg.wparam == plat::HIT_CLIENT)
            return 1;   // the game draws its own cursor
        defWindowProc(msg);
        return 0;
    case plat::MSG_NCMOUSEMOVE:
        clearMouseHeldAndEvents();
        // sysCursorShown remembers which cursor is visible, so the system cursor is switched only
        // when the mouse crosses the border of the client area and not at every move.
        if (mouse.sysCursorShown == 0) {
            plat::showSystemCursor(true);
            mouse.sysCursorShown = 1;
        }
        return 0;
    case plat::MSG_MOUSEMOVE:
        setMousePos(msg.x, msg.y);
        if (mouse.sysCursorShown == 1) {
            plat::showSystemCursor(false);
            mouse.sysCursorShown = 0;
        }
        pendingRebuildCheck();
        return 0;
    case plat::MSG_KEYDOWN:
        pendingRebuildCheck();
        // Presses count only while the display is fully active, but releases below are recorded in
        // any state, so that no key stays held.
        if (displayActive == 2)
            recordKeyDown(msg.wparam);
        return 0;
    case plat::MSG_KEYUP:
        pendingRebuildCheck();
        recordKeyUp(msg.wparam);
        return 0;
    case plat::MSG_CHAR:
        // Enter is not text for the edit fields; it is still recorded through its key-down
        // message.
        if ((msg.wparam & 0xFF) != '\r')
            inputChar((uint8_t)msg.wparam);
        return 0;
    case plat::MSG_SYSKEYDOWN:
        pendingRebuildCheck();
        if (msg.wparam == plat::VKEY_RETURN) {
            // Alt+Enter switches between window and full screen, but not in frame mode 2, while a
            // transition is on the screen. The display is rebuilt for the new mode first and the
            // window restyled afterwards. resetDisplay posts this same message to try the other
            // mode.
            if (frameMode != 2 && displayExists()) {
                windowMode = !windowMode;
                resetDisplay();
                createGameWindow();
                setNextFrameTimeNow();
            }
            return 0;
        }
        // F10 arrives as a system key without Alt; it is recorded here like a plain key.
        if (msg.wparam == plat::VKEY_F10) {
            recordKeyDown(msg.wparam);
            return 0;
        }
        defWindowProc(msg);
        return 0;
    case plat::MSG_SYSKEYUP:
        // F10 comes as a system key: its release is a plain key-up.
        if (msg.wparam == plat::VKEY_F10)
            recordKeyUp(msg.wparam);
        else
            defWindowProc(msg);
        return 0;
    case plat::MSG_SYSCOMMAND:
        // Only window mode asks first; in full screen the command goes straight on to closing.
        if (msg.wparam == plat::SC_CLOSE_CMD && windowMode) {
            // 您要强行退出游戏中的Vellorin吗。
            int r = plat::messageBox(
                "\xc4\xfa\xd2\xaa\xc7\xbf\xd0\xd0\xcd\xcb\xb3\xf6\xd3\xce\xcf\xb7\xd6\xd0\xb5\xc4Vellorin"
                "\xc2\xf0\xa1\xa3",
                TXT_CAPTION_NOTICE, plat::MB_OK_CANCEL, plat::Codepage::GBK);
            if (r != plat::ID_OK) {
                // The loop stood still while the box was open, so the frame deadline starts
                // afresh.
                setNextFrameTimeNow();
                return 0;
            }
        }
        defWindowProc(msg);
        return 0;
    case plat::MSG_LBUTTONDOWN:
        if (displayActive == 2)
            handleLeftButtonDown(msg.x, msg.y);
        return 0;
    case plat::MSG_LBUTTONDBLCLK:
        if (displayActive == 2)
            handleLeftDoubleClick(msg.x, msg.y);
        return 0;
    case plat::MSG_RBUTTONDOWN:
        if (displayActive == 2)
            handleRightButtonDown(msg.x, msg.y);
        return 0;
    case plat::MSG_RBUTTONDBLCLK:
        if (displayActive == 2)
            handleRightDoubleClick(msg.x, msg.y);
        return 0;
    // Releases are passed on even when the display is not fully active, unlike the presses above,
    // so a button cannot stay held.
    case plat::MSG_LBUTTONUP: handleLeftButtonUp(msg.x, msg.y); return 0;
    case plat::MSG_RBUTTONUP: handleRightButtonUp(msg.x, msg.y); return 0;
    case plat::MSG_MBUTTONDOWN: return 0;
    case plat::MSG_MOUSEWHEEL:
        // The sign is turned round, so a positive wheel value is added as a negative step.
        if (displayActive == 2)
            addMouseWheel(-msg.wheel);
        return 0;
    case plat::MSG_IME_STARTCOMPOSITION: return 0;
    // An empty string leaves drawImeComposition with no old composition to show.
    case plat::MSG_IME_ENDCOMPOSITION: imeCompStr[0] = 0; return 0;
    case plat::MSG_IME_COMPOSITION: handleImeComposition((uint32_t)msg.lparam); return 0;
    case plat::MSG_IME_NOTIFY: readImeModes(); return 0;
    default: defWindowProc(msg); return 0;
    }
}

// Fatal display failure: the message, then the window closes.
static void displayFailed()
{
    plat::messageBox(TXT_DD_FAILED, plat::Codepage::CP949, TXT_CAPTION_NOTICE, plat::Codepage::GBK,
                     plat::MB_OK_ONLY | plat::MB_ICON_STOP);
    plat::postMessage(plat::MSG_CLOSE);
}

// Creates the display, with the one retry in the other window mode.
// Returns 1 when the display is ready.
int createDisplayWithRetry()
{
    int r = initDirectDraw();
    // A result of 2 asks for the other mode, 0 is success and anything else is final. After a
    // successful retry windowMode stays switched, so later code sees the mode really in use.
    if (r == 2) {
        windowMode = !windowMode;
        r = initDirectDraw();
    }
    if (r != 0) {
        displayFailed();
        return 0;
    }
    return 1;
}

// Everything is released and built again in order: display, work surfaces, palette, then the
// picture and the sprite palettes.
void resetDisplay()
{
    releaseDirectDraw();
    // The failure has already shown its message and posted MSG_CLOSE, so nothing more may be built
    // on the missing display.
    if (!createDisplayWithRetry())
        return;
    initWorkSurfaces();
    // A failed palette switches the screen mode once more; when the palette
    // fails in that mode too, the window closes instead of switching for ever.
    if (!initPalette()) {
        // The first failure sets the flag and posts Alt+Enter, which leads back here in the other
        // mode. A second failure finds the flag set and closes; a success clears it for the next
        // time.
        if (!paletteRetry) {
            paletteRetry = true;
            plat::postMessage(plat::MSG_SYSKEYDOWN, plat::VKEY_RETURN);
        } else {
            paletteRetry = false;
            plat::postMessage(plat::MSG_CLOSE);
        }
    } else {
        paletteRetry = false;
    }

    // The new surfaces do not hold the old picture, so battle and field draw their backgrounds
    // again. Other processes are left to fill the screen in their next frame.
    if (procNo == PROC_BATTLE) {
        redrawBattleBackground();
    } else if (procNo == PROC_FIELD) {
        drawFieldFirstFrame();
    }
    // The 16-bit screen has no palette object: paletteTable16 already holds
    // the palette, so there are no entries to set again.
    releaseSpritePalettes();
    initSpritePalettes();
    // A button held across the rebuild must not act afterwards, and the time it took must not
    // count as lateness.
    clearMouseHeldAndEvents();
    setNextFrameTimeNow();
}

int WinMain(const char* commandLine)
{
    // cmdLine is searched with strstr, so a null argument becomes an empty string. Only the
    // pointer is kept, and the caller's text must live as long as it is read.
    cmdLine = commandLine ? commandLine : "";
    // Without this word on the command line only a notice is shown, and nothing has been set up
    // yet.
    if (!std::strstr(cmdLine, "updated")) {
        // DODAR3.exe 를 실행하셔야합니다.
        plat::messageBox("DODAR3.exe \xb8\xa6 \xbd\xc7\xc7\xe0\xc7\xcf\xbc\xc5\xbe\xdf\xc7\xd5\xb4\xcf\xb4\xd9.",
                         plat::Codepage::CP949, TXT_CAPTION_NOTICE, plat::Codepage::GBK,
                         plat::MB_OK_ONLY | plat::MB_ICON_STOP);
        return 0;
    }
    cursorNo = 0;
    saveSysColor();
    makeSaveFolders();
    initSaveData();
    // Has to come before the data paths and the window, which depend on the folders, file names,
    // window mode and position read here.
    analyzeCommandLine();
    initDataFilePath();
    createGameWindow();
    // Returns only after the quit message or when the start-up of the game fails.
    runMainLoop();
    return 0;
}
