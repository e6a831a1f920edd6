#include "graphics/display.h"

#include <cstdio>
#include <vector>

#include "core/text.h"
#include "platform/files.h"
#include "platform/platform.h"

uint8_t drawMode = 0;
uint8_t drawModeSetting = 1;
int frameParity = 0;
uint16_t clearColor = 0;
uint16_t* backBufferPixels = nullptr;
int backBufferPitch = 0;

static std::vector<uint16_t> backBuffer;

// 설정한 묘화 기능으로 기동할 수 없었습니다. \n묘화 기능　1으로 기동합니다.
static const char TXT_MODE1[] =
    "\xbc\xb3\xc1\xa4\xc7\xd1 \xb9\xa6\xc8\xad \xb1\xe2\xb4\xc9\xc0\xb8\xb7\xce \xb1\xe2\xb5\xbf\xc7\xd2 "
    "\xbc\xf6 \xbe\xf8\xbe\xfa\xbd\xc0\xb4\xcf\xb4\xd9. \n\xb9\xa6\xc8\xad \xb1\xe2\xb4\xc9\xa1\xa1"
    "1\xc0\xb8\xb7\xce \xb1\xe2\xb5\xbf\xc7\xd5\xb4\xcf\xb4\xd9. ";

// Mode 1 only: the blits of the other modes come with the device layer, so
// a request for them falls back to mode 1 as when no device can be made.
int initDirectDraw()
{
    backBuffer.assign(plat::SCREEN_W * plat::SCREEN_H, 0);
    backBufferPixels = backBuffer.data();
    backBufferPitch = plat::SCREEN_W * 2;
    if (drawModeSetting != 1) {
        if (FILE* f = plat::openFile("data\\update.dat", "w")) {
            std::fputs("1", f);
            std::fclose(f);
        }
        plat::messageBox(TXT_MODE1, plat::Codepage::CP949, TXT_CAPTION_NOTICE, plat::Codepage::GBK,
                         plat::MB_OK_ONLY | plat::MB_ICON_INFO);
    }
    drawMode = 1;
    drawModeSetting = 1;
    return 0;
}

void releaseDirectDraw()
{
    backBuffer.clear();
    backBuffer.shrink_to_fit();
    backBufferPixels = nullptr;
    backBufferPitch = 0;
}

void flipScreen()
{
    if (backBufferPixels)
        plat::present(backBufferPixels, backBufferPitch);
    frameParity ^= 1;
}

int clearBackBuffer()
{
    if (!backBufferPixels)
        return -1;
    for (auto& p : backBuffer)
        p = clearColor;
    return 0;
}

int isSurfaceLost()
{
    return 0;
}

int getDrawMode()
{
    return drawMode;
}

bool hasD3DDevice()
{
    return drawMode >= 2;
}

bool displayExists()
{
    return backBufferPixels != nullptr;
}
