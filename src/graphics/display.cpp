/*
 * Sets up and tears down the 16-bit display: back buffer, pixel tables, optional drawing device
 * and two work surfaces. initDirectDraw comes first and leaves its result in pDirectDraw and
 * backBufferPixels, which the drawing and copying functions test before they act. It tries the
 * requested mode, steps down through the device modes and ends at mode 1, which needs no device.
 * flipScreen presents each finished frame, and releaseDirectDraw undoes the set-up so that a new
 * one can follow.
 */
#include "graphics/display.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/config.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/platform.h"

// 이 게임은 16 비트색이 아니면 움직이지 않습니다.
static const char TXT_NOT_16BIT[] =
    "\xc0\xcc \xb0\xd4\xc0\xd3\xc0\xba 16 \xba\xf1\xc6\xae\xbb\xf6\xc0\xcc \xbe\xc6\xb4\xcf\xb8\xe9 "
    "\xbf\xf2\xc1\xf7\xc0\xcc\xc1\xf6 \xbe\xca\xbd\xc0\xb4\xcf\xb4\xd9. ";
// 백 버퍼의 작성에 실패했습니다.
static const char TXT_NO_BACKBUFFER[] =
    "\xb9\xe9 \xb9\xf6\xc6\xdb\xc0\xc7 \xc0\xdb\xbc\xba\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ";
// Direct3D 오브젝트의 작성에 실패.
static const char TXT_NO_D3D[] =
    "Direct3D \xbf\xc0\xba\xea\xc1\xa7\xc6\xae\xc0\xc7 \xc0\xdb\xbc\xba\xbf\xa1 \xbd\xc7\xc6\xd0. ";
// 설정한 묘화 기능으로 기동할 수 없었습니다. \n묘화 기능　N(으)로 기동합니다.
#define TXT_MODE_HEAD                                                                                                  \
    "\xbc\xb3\xc1\xa4\xc7\xd1 \xb9\xa6\xc8\xad \xb1\xe2\xb4\xc9\xc0\xb8\xb7\xce \xb1\xe2\xb5\xbf\xc7\xd2 "             \
    "\xbc\xf6 \xbe\xf8\xbe\xfa\xbd\xc0\xb4\xcf\xb4\xd9. \n\xb9\xa6\xc8\xad \xb1\xe2\xb4\xc9\xa1\xa1"
static const char TXT_MODE1[] = TXT_MODE_HEAD "1\xc0\xb8\xb7\xce \xb1\xe2\xb5\xbf\xc7\xd5\xb4\xcf\xb4\xd9. ";
static const char TXT_MODE2[] = TXT_MODE_HEAD "2\xb7\xce \xb1\xe2\xb5\xbf\xc7\xd5\xb4\xcf\xb4\xd9. ";
static const char TXT_MODE3[] = TXT_MODE_HEAD "3\xc0\xb8\xb7\xce \xb1\xe2\xb5\xbf\xc7\xd5\xb4\xcf\xb4\xd9. ";

static void displayMessage(const char* text, plat::Codepage cp = plat::Codepage::CP949)
{
    // Text and caption carry separate code pages because their bytes are encoded differently;
    // passing one page for both would garble one of them.
    plat::messageBox(text, cp, TXT_CAPTION_NOTICE, plat::Codepage::GBK, plat::MB_OK_ONLY | plat::MB_ICON_STOP);
}

// "data\update.dat": the mode in effect as decimal digits, nothing else.
static void writeUpdateFile(int mode)
{
    if (FILE* f = plat::openFile("data\\update.dat", "wb")) {
        std::fprintf(f, "%d", mode);
        std::fclose(f);
    }
}

int countBits(uint32_t mask)
{
    int n = 0;
    // Each round clears the lowest set bit, so the loop runs once per set bit and a mask of 0
    // gives 0.
    for (; mask; mask &= mask - 1)
        n++;
    return n;
}

// Loss is the number of low bits an 8-bit channel drops, shift its place in the pixel. Masks F800,
// 07E0 and 001F give losses 3, 2, 3 and shifts 11, 5, 0. The shifts come from bit counts alone, so
// the masks must be adjacent with red highest and blue lowest.
void setPixelFormat(uint32_t red, uint32_t green, uint32_t blue)
{
    redMask = red;
    greenMask = green;
    blueMask = blue;
    redLoss = 8 - countBits(red);
    greenLoss = 8 - countBits(green);
    blueLoss = 8 - countBits(blue);
    redShift = countBits(green) + countBits(blue);
    greenShift = countBits(blue);
    blueShift = 0;
}

// Precomputes each channel's share of a pixel so that a colour is three lookups joined by OR. In
// 5-6-5 format green 128 becomes (128 >> 2) << 5 = 0x400. Run setPixelFormat first.
void fillPalData(PALDATA* pd)
{
    for (int v = 0; v < 256; v++) {
        pd[v].blue = static_cast<uint16_t>((v >> blueLoss) << blueShift);
        pd[v].green = static_cast<uint16_t>((v >> greenLoss) << greenShift);
        pd[v].red = static_cast<uint16_t>((v >> redLoss) << redShift);
    }
}

uint16_t makePixel(int r, int g, int b)
{
    if (!pDirectDraw || !pDirectDraw->palData)
        return 0;
    const PALDATA* pd = pDirectDraw->palData;
    // The mask wraps values and does not limit them: 256 counts as 0, so clamp sums before
    // calling.
    return static_cast<uint16_t>(pd[r & 255].red | pd[g & 255].green | pd[b & 255].blue);
}

// Raises a texture side pair to the device's texture caps.
static void fitTextureSize(uint32_t caps, int& w, int& h)
{
    // A 66 x 50 request becomes 128 x 64 here, and 128 x 128 if the device also wants squares.
    if (caps & TEXCAPS_POW2) {
        int p = 1;
        while (p < w)
            p <<= 1;
        w = p;
        p = 1;
        while (p < h)
            p <<= 1;
        h = p;
    }
    if (caps & TEXCAPS_SQUAREONLY) {
        if (w < h)
            w = h;
        else
            h = w;
    }
}

plat::Surface* createSurface(int16_t width, int16_t height, uint16_t colorKey, uint32_t)
{
    if (!pDirectDraw)
        return nullptr;
    int w = width, h = height;
    bool texture = pDirectDraw->direct3D != 0;
    // Textures get 2 extra pixels each way before rounding, so the result can be much larger than
    // asked: 640 x 480 becomes 1024 x 512 under the power-of-two cap. Without a device the size is
    // exact.
    if (texture) {
        w += 2;
        h += 2;
        fitTextureSize(pDirectDraw->textureCaps, w, h);
    }
    plat::Surface* s = plat::createSurface(w, h, texture);
    if (s)
        plat::setColorKey(s, colorKey);
    return s;
}

void releaseSurface(plat::Surface* s) { plat::releaseSurface(s); }

// Mode 1 from here on: the device goes, the file and M1 say so.
static int fallBackToMode1()
{
    // Returns 0, the success result of initDirectDraw, since drawing goes on without a device.
    // Clearing direct3D also makes createSurface return to plain surfaces of exact size.
    DIRECT_DRAW* dd = pDirectDraw;
    plat::releaseDevice(dd->device);
    dd->device = nullptr;
    dd->direct3D = 0;
    dd->colorKeyEnabled = 0;
    writeUpdateFile(1);
    displayMessage(TXT_MODE1);
    drawMode = drawModeSetting = 1;
    return 0;
}

// Returns 0 when the display is usable, also after falling back to mode 1; 1 when the back buffer
// or a table could not be made; 2 when a windowed start finds a desktop that is not 16-bit. The
// last case is decided before the release, so an existing display is left untouched.
int initDirectDraw()
{
    plat::DisplayCaps caps = plat::displayCaps();
    displayBitDepth = caps.desktopDepth;
    if (windowMode && displayBitDepth != 16) {
        displayMessage(TXT_NOT_16BIT);
        return 2;
    }

    // Whatever a failed earlier set-up left goes first.
    releaseDirectDraw();
    pDirectDraw = new (std::nothrow) DIRECT_DRAW{};
    if (!pDirectDraw) {
        displayMessage("GlobalAllocPtr Error ( DIRECT_DRAW )");
        return 1;
    }
    DIRECT_DRAW* dd = pDirectDraw;
    dd->width = plat::SCREEN_W;
    dd->height = plat::SCREEN_H;
    pieceWidth = 64;
    pieceHeight = 48;

    // The layer always presents 16-bit pixels; full screen sets the mode.
    if (!windowMode)
        displayBitDepth = 16;
    dd->backBuffer = plat::createSurface(dd->width, dd->height);
    if (!dd->backBuffer) {
        displayMessage(TXT_NO_BACKBUFFER);
        return 1;
    }
    backBufferPixels = dd->backBuffer->pixels;
    backBufferPitch = dd->backBuffer->pitch;

    // The format must be set before fillPalData, which reads the loss and shift globals.
    setPixelFormat(0xF800, 0x07E0, 0x001F);
    const int bufferBits = 16;
    dd->palData = new (std::nothrow) PALDATA[256]{};
    if (!dd->palData) {
        displayMessage("GlobalAllocPtr Error ( PALDATA )");
        return 1;
    }
    fillPalData(dd->palData);

    // The second test reads the setting as a signed byte, so 0 and also 128 to 255 count as below
    // 1 and turn into mode 1.
    if (drawModeSetting == 1) {
        drawMode = 1;
    } else if (static_cast<int8_t>(drawModeSetting) < 1) {
        displayMessage(TXT_MODE1);
        drawMode = drawModeSetting = 1;
    }
    if (bufferBits != displayBitDepth) {
        displayMessage(TXT_MODE1);
        drawMode = drawModeSetting = 1;
        return 0;
    }
    if (drawModeSetting <= 1)
        return 0;

    if (!caps.deviceObject) {
        displayMessage(TXT_NO_D3D);
        return fallBackToMode1();
    }
    dd->direct3D = 1;
    int setting = drawModeSetting;
    // Tries the best kind first and stops at the first device: a setting of 4 tries 4, 3, 2, and a
    // setting above 4 also starts at 4.
    for (int kind = setting >= 4 ? 4 : setting; kind >= 2 && !dd->device; kind--) {
        dd->device = plat::createDevice(dd->backBuffer, kind);
        if (dd->device) {
            drawMode = static_cast<uint8_t>(kind);
            dd->deviceKind = kind;
        }
    }
    if (!dd->device)
        return fallBackToMode1();

    dd->colorKeyEnabled = (caps.deviceCaps & 0x400) ? 1 : 0;
    if (!plat::setupDeviceState(dd->device, dd->colorKeyEnabled != 0))
        return fallBackToMode1();
    plat::setViewport(dd->device, {0, 0, dd->width, dd->height});
    // The caps must be stored before the probe below is made, because createSurface sizes textures
    // by them.
    dd->textureCaps = caps.textureCaps;
    int tw = pieceWidth + 2, th = pieceHeight + 2;
    fitTextureSize(dd->textureCaps, tw, th);
    dd->textureWidth = static_cast<int16_t>(tw);
    dd->textureHeight = static_cast<int16_t>(th);

    if (plat::Surface* probe = createSurface(256, 256, 0, DDSCAPS_SYSTEMMEMORY)) {
        int misses = 0;
        bool found = false;
        // Binds the probe and asks for it back, up to eight times. A bind error or eight empty
        // answers lead to mode 1; otherwise the number of empty answers is kept in textureStage, 0
        // when the first try works.
        while (misses < 8) {
            if (plat::setTexture(dd->device, 0, probe) != plat::SURF_OK) {
                plat::releaseSurface(probe);
                return fallBackToMode1();
            }
            if (plat::getTexture(dd->device, 0)) {
                found = true;
                break;
            }
            misses++;
        }
        // The probe is unbound before its release so that the device does not keep pointing at it.
        plat::setTexture(dd->device, 0, nullptr);
        plat::releaseSurface(probe);
        if (!found)
            return fallBackToMode1();
        textureStage = misses;
    }

    // A lower mode than requested is saved as the new setting, so the next set-up starts from the
    // one that worked.
    if (drawMode != drawModeSetting) {
        if (drawMode == 3)
            displayMessage(TXT_MODE3);
        else if (drawMode == 2)
            displayMessage(TXT_MODE2);
        writeUpdateFile(drawMode);
        drawModeSetting = drawMode;
    }
    return 0;
}

void releaseDirectDraw()
{
    DIRECT_DRAW* dd = pDirectDraw;
    if (dd) {
        delete[] dd->palData;
        dd->palData = nullptr;
    }
    // Surfaces go before the device that may use them as textures, and the device before the back
    // buffer it was created on. The pool and work surfaces are released even when pDirectDraw is
    // null.
    if (releasePoolSurfaces)
        releasePoolSurfaces();
    plat::releaseSurface(pBattleSurface);
    pBattleSurface = nullptr;
    plat::releaseSurface(pAutoMapSurface);
    pAutoMapSurface = nullptr;
    if (!dd)
        return;
    plat::releaseDevice(dd->device);
    dd->device = nullptr;
    dd->direct3D = 0;
    plat::releaseSurface(dd->backBuffer);
    dd->backBuffer = nullptr;
    delete dd;
    pDirectDraw = nullptr;
    // Cleared so that flipScreen and displayExists no longer see the freed pixels.
    backBufferPixels = nullptr;
    backBufferPitch = 0;
}

// The host waits for the vertical blank when its presentation is synced.
void flipScreen()
{
    if (backBufferPixels)
        plat::present(backBufferPixels, backBufferPitch);
    // Switches between 0 and 1 even when nothing was presented; addTaskSprites uses it to show
    // some tasks on alternate frames only.
    frameParity = 1 - frameParity;
}

int clearBackBuffer()
{
    if (!pDirectDraw || !pDirectDraw->backBuffer)
        return plat::SURF_ERR_INVALID;
    return plat::fillRect(pDirectDraw->backBuffer, nullptr, clearColor);
}

int isSurfaceLost()
{
    if (plat::surfaceLost(pBattleSurface))
        return 1;
    if (pDirectDraw && plat::surfaceLost(pDirectDraw->backBuffer))
        return 1;
    return 0;
}

int getDrawMode() { return drawMode; }

int isDirect3DActive() { return pDirectDraw && pDirectDraw->direct3D ? 1 : 0; }

bool hasD3DDevice() { return isDirect3DActive() != 0; }

// Both parts are needed: after a failed back buffer pDirectDraw is set while the pixels are still
// null.
bool displayExists() { return pDirectDraw != nullptr && backBufferPixels != nullptr; }

int createDisplayWorkSurfaces()
{
    if (!displayExists())
        return 0;
    // Surfaces already present are kept, so a repeated call makes only what is missing.
    if (!pAutoMapSurface)
        pAutoMapSurface = createSurface(640, 480, 0, DDSCAPS_SYSTEMMEMORY);
    if (!pBattleSurface)
        pBattleSurface = createSurface(640, 480, 0, DDSCAPS_VIDEOMEMORY);
    return pAutoMapSurface && pBattleSurface ? 1 : 0;
}

void copyBackBufferToWorkSurface()
{
    if (!pDirectDraw || !pDirectDraw->backBuffer || !pBattleSurface)
        return;
    plat::bltCopy(pBattleSurface, 0, 0, pDirectDraw->backBuffer, nullptr, false);
}
