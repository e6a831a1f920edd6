#include "graphics/palette.h"

#include <cstdio>

#include "core/shell.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/platform.h"

int palReqNo = 0, palFadeFrames = 1, palCurNo = -1;
int palFading = 0;
int palFadeStep = 0;
int palVersionCount = 0;
uint16_t paletteTable16[256];

// Palette loading and fades come with the palette module. Until then the
// start-up check of the first palette file is made, and requests are kept
// but never change the screen.
int initPalette()
{
    char path[FOLDER_SIZE + 32];
    std::snprintf(path, sizeof path, "%s\\pal\\palet_00.vmp", binFolder);
    FILE* f = plat::openFile(path, "rb");
    if (!f) {
        // 请使用Vellorin最新登陆器登陆!
        plat::messageBox("\xc7\xeb\xca\xb9\xd3\xc3Vellorin\xd7\xee\xd0\xc2\xb5\xc7\xc2\xbd\xc6\xf7\xb5\xc7\xc2\xbd!",
                         TXT_CAPTION_ERROR, plat::MB_OK_ONLY | plat::MB_ICON_STOP, plat::Codepage::GBK);
        return 0;
    }
    std::fclose(f);
    palFading = 0;
    return 1;
}

int changePalette(int palette, int frames)
{
    if (palette < 0 || palette > 38)
        return palette;
    palReqNo = palette;
    palFadeFrames = frames <= 0 ? 1 : frames;
    return frames;
}

void updatePalette() {}

void advancePaletteStepCounter()
{
    palVersionCount++;
}
