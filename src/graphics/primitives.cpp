/*
 * Draws boxes and particle dots straight into the 16-bit back buffer, and turns pictures into
 * palette indexes or BMP files. The drawing functions lock the back buffer, write pixels clipped
 * to the display size, and unlock it again. getAverageColor decodes a graphic through readGraphic,
 * averages its visible pixels and lets getNearestColor pick the index. saveScreenShot finds a free
 * name with screenShotName, copies the locked frame into a 24-bit image, hands it to writeBmp and
 * passes the outcome to report.
 */
#include "graphics/primitives.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/log.h"
#include "graphics/display.h"
#include "graphics/hooks.h"
#include "graphics/palette.h"
#include "graphics/spritesurf.h"
#include "graphics/sprmgr.h"
#include "platform/codepage.h"
#include "platform/files.h"

// VellVM载图
static const char SHOT_FOLDER[] = "VellVM\xd4\xd8\xcd\xbc";
// 오늘은 더 이상 화상을 보존할 수 없습니다.
static const char TXT_SHOT_FULL[] =
    "\xbf\xc0\xb4\xc3\xc0\xba \xb4\xf5 \xc0\xcc\xbb\xf3 \xc8\xad\xbb\xf3\xc0\xbb \xba\xb8\xc1\xb8\xc7\xd2 "
    "\xbc\xf6 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9. ";
// 画面撷取成功。(%s)
static const char TXT_SHOT_OK[] = "\xbb\xad\xc3\xe6\xdf\xa2\xc8\xa1\xb3\xc9\xb9\xa6\xa1\xa3(%s)";
// 화상의 보존에 실패했습니다. (%s)
static const char TXT_SHOT_FAILED[] =
    "\xc8\xad\xbb\xf3\xc0\xc7 \xba\xb8\xc1\xb8\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. (%s)";

// The result line; the success text is GBK, the others cp949.
static void report(const char* text, plat::Codepage cp = plat::Codepage::CP949)
{
    // The hook gets the bytes as they are, with no code page; cp matters just for the log, which
    // takes UTF-8.
    if (graphicsHooks.screenShotReport)
        graphicsHooks.screenShotReport(text, 4, 3);
    else
        logError("%s", plat::toUtf8(text, cp).c_str());
}

int clearSurface(plat::Surface* surface) { return plat::fillRect(surface, nullptr, 0); }

// Mode 0 draws a two-pixel frame, 1 a filled box and 2 a single row at y1; other modes draw
// nothing. In modes 0 and 1 x2 and y2 lie one past the last pixel, while in mode 2 the column x2
// itself is drawn.
void drawBox(int x1, int y1, int x2, int y2, uint32_t color, int mode)
{
    if (!pDirectDraw || !pDirectDraw->backBuffer)
        return;
    const int SW = pDirectDraw->width, SH = pDirectDraw->height;
    if (x1 >= SW || x2 < 0 || y1 >= SH || y2 < 0)
        return;
    if (x1 < 0)
        x1 = 0;
    if (x2 >= SW)
        x2 = SW;
    if (y1 < 0)
        y1 = 0;
    if (y2 >= SH)
        y2 = SH;
    int w = x2 - x1, h = y2 - y1;
    if ((mode == 0 || mode == 1) && (w <= 2 || h <= 2))
        return;
    if (mode == 2 && w <= 0)
        return;
    if (mode < 0 || mode > 2)
        return;

    uint16_t* px;
    int pitch;
    if (plat::lockSurface(pDirectDraw->backBuffer, &px, &pitch) != plat::SURF_OK)
        return;
    // Colour 256 in mode 0 stands outside the palette and gives a fixed colour; otherwise the low
    // byte is the index, so 256 in mode 1 becomes entry 0.
    unsigned c = color & 0xFFFF;
    uint16_t pix;
    if (mode == 0 && c == 256)
        pix = makePixel(162, 232, 255);
    else
        pix = paletteTable16[c & 255];
    auto put = [&](int x, int y) {
        // pitch is in bytes, so the row is found on a byte pointer before the cast back to 16-bit
        // pixels.
        if (x >= 0 && x < SW && y >= 0 && y < SH)
            reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(px) + y * pitch)[x] = pix;
    };
    auto hline = [&](int y, int xa, int xb) {   // inclusive
        for (int x = xa; x <= xb; x++)
            put(x, y);
    };
    auto vline = [&](int x, int ya, int yb) {
        for (int y = ya; y <= yb; y++)
            put(x, y);
    };
    // For a box from 10 to 20 both ways, rows 10, 11, 18 and 19 run over x 11 to 18, and the same
    // columns over y 11 to 18. The corner pixel (10, 10) is in neither, which rounds the outside.
    if (mode == 0) {
        for (int y : {y1, y1 + 1, y1 + h - 2, y1 + h - 1})
            hline(y, x1 + 1, x1 + w - 2);
        for (int x : {x1, x1 + 1, x1 + w - 2, x1 + w - 1})
            vline(x, y1 + 1, y1 + h - 2);
        // The inner corners are filled to round the inside too: (12, 12), (17, 12), (12, 17) and
        // (17, 17) in that box.
        put(x1 + 2, y1 + 2);
        put(x1 + w - 3, y1 + 2);
        put(x1 + 2, y1 + h - 3);
        put(x1 + w - 3, y1 + h - 3);
    } else if (mode == 1) {
        hline(y1, x1 + 1, x1 + w - 2);
        for (int y = y1 + 1; y <= y1 + h - 2; y++)
            hline(y, x1, x1 + w - 1);
        hline(y1 + h - 1, x1 + 1, x1 + w - 2);
    } else {
        int end = x1 + w;
        if (end > SW - 1)
            end = SW - 1;
        hline(y1, x1 + 1, end);
    }
    plat::unlockSurface(pDirectDraw->backBuffer);
}

void plotParticles()
{
    if (!graphicsHooks.gatherParticles)
        return;
    // Static, so the 500 dots stay off the stack; the hook's count is brought into 0 to 500 before
    // use.
    static PARTICLE_DOT dots[MAX_PARTICLE_DOTS];
    int n = graphicsHooks.gatherParticles(dots, MAX_PARTICLE_DOTS);
    plotParticleDots(dots, n < 0 ? 0 : n > MAX_PARTICLE_DOTS ? MAX_PARTICLE_DOTS : n);
}

// Variants above 3 use the last pair, so variant 7 with sub 0 gives 116; a negative variant or
// another sub gives 159.
static int kind4Color(int variant, int sub)
{
    static const int colors[4][2] = {{223, 217}, {212, 208}, {130, 147}, {116, 99}};
    if (sub != 0 && sub != 1)
        return 159;
    int v = variant < 0 ? -1 : variant > 3 ? 3 : variant;
    if (v < 0)
        return 159;
    return colors[v][sub];
}

void plotParticleDots(const PARTICLE_DOT* dots, int count)
{
    if (!dots || !pDirectDraw || !pDirectDraw->backBuffer)
        return;
    uint16_t* px;
    int pitch;
    if (plat::lockSurface(pDirectDraw->backBuffer, &px, &pitch) != plat::SURF_OK)
        return;
    const int SW = pDirectDraw->width, SH = pDirectDraw->height;
    auto put = [&](int x, int y, int idx) {
        if (x >= 0 && x < SW && y >= 0 && y < SH)
            reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(px) + y * pitch)[x] = paletteTable16[idx];
    };
    for (int i = 0; i < count; i++) {
        const PARTICLE_DOT& p = dots[i];
        // The limits are fixed and apply to the top-left pixel; a shape that starts inside can
        // still reach past the edge, which put clips.
        if (p.x < 0 || p.x >= 636 || p.y < 0 || p.y >= 468)
            continue;
        int x = p.x, y = p.y;
        if (p.kind == 1) {
            put(x, y, 143);
            put(x, y + 1, 143);
            put(x + 1, y + 2, 143);
            put(x + 1, y + 3, 143);
        } else if (p.kind == 2 && p.variant == 0) {
            for (int dy = 0; dy < 3; dy++)
                for (int dx = 0; dx < 3; dx++)
                    put(x + dx, y + dy, (dx == 1 || dy == 1) ? 159 : 161);
        } else if (p.kind == 2 && p.variant == 1) {
            for (int dy = 0; dy < 4; dy++)
                for (int dx = 0; dx < 4; dx++)
                    put(x + dx, y + dy, ((dx == 0 || dx == 3) && (dy == 0 || dy == 3)) ? 162 : 159);
        } else if (p.kind == 4) {
            int c = kind4Color(p.variant, p.subKind);
            // A size of 0 or less draws nothing, as the loops do not run.
            int bw = p.blockWidth > 8 ? 8 : p.blockWidth, bh = p.blockHeight > 8 ? 8 : p.blockHeight;
            for (int dy = 0; dy < bh; dy++)
                for (int dx = 0; dx < bw; dx++)
                    put(x + dx, y + dy, c);
        }
    }
    plat::unlockSurface(pDirectDraw->backBuffer);
}

// Compares squared distances over bytes 0 to 2 and returns an index. Entry 0 is the first
// candidate, then 16 to count - 17 are tried, so with 256 entries the result is 0 or 16 to 239. A
// tie keeps the lower index, and with count 32 or less the result is 0.
int getNearestColor(uint32_t color, const uint8_t* pal, int count)
{
    if (!pal || count <= 0)
        return 0;
    int c0 = color & 255, c1 = (color >> 8) & 255, c2 = (color >> 16) & 255;
    auto dist = [&](int i) {
        int d0 = pal[i * 4] - c0, d1 = pal[i * 4 + 1] - c1, d2 = pal[i * 4 + 2] - c2;
        return d0 * d0 + d1 * d1 + d2 * d2;
    };
    int best = 0, bestDist = dist(0);
    for (int i = 16; i < count - 16; i++) {
        int d = dist(i);
        if (d < bestDist) {
            best = i;
            bestDist = d;
        }
    }
    return best;
}

int getAverageColor(int bitmapIndex, const uint8_t* pal)
{
    uint8_t* px = nullptr;
    int w = 0, h = 0, palSize = 0;
    int ok = readGraphic(bitmapIndex, &px, &w, &h, &palSize);
    // readGraphic writes to the decode buffer that decodedPixels may point to, so the graphic
    // named by decodedNo can be gone. Without this drawSpritePieces would take the new pixels for
    // the old graphic. It comes before the failure test because a failed read can also have
    // changed the buffer.
    decodedNo = -1;
    if (!ok || !px || !pal || w <= 0 || h <= 0)
        return 0;
    long long sum[3] = {0, 0, 0}, count = 0;
    long long n = static_cast<long long>(w) * h;
    for (long long i = 0; i < n; i++) {
        int p = px[i];
        // Index 0 is transparent and must not pull the average; a graphic with nothing else
        // returns 0 below.
        if (!p)
            continue;
        sum[0] += pal[p * 4];
        sum[1] += pal[p * 4 + 1];
        sum[2] += pal[p * 4 + 2];
        count++;
    }
    if (!count)
        return 0;
    uint32_t c = static_cast<uint32_t>(sum[0] / count) | static_cast<uint32_t>(sum[1] / count) << 8 |
                 static_cast<uint32_t>(sum[2] / count) << 16;
    return getNearestColor(c, pal, 256);
}

int writeBmp(const uint8_t* pixels, int width, int height, const char* path)
{
    // A negative height stores the rows top row first.
    int rows = height < 0 ? -height : height;
    // The limits keep imageSize within 32 bits: 32768 * 3 * 32768 is 3221225472.
    if (!pixels || width <= 0 || width > 32768 || rows <= 0 || rows > 32768 || !path)
        return 0;
    // Rounded up to a multiple of 4: width 5 gives 15 and then 16.
    uint32_t rowSize = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    uint32_t imageSize = rowSize * static_cast<uint32_t>(rows);
    uint8_t head[54] = {};
    auto put16 = [&](int at, uint32_t v) {
        head[at] = v & 255;
        head[at + 1] = (v >> 8) & 255;
    };
    auto put32 = [&](int at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    head[0] = 'B';
    head[1] = 'M';
    put32(2, 54 + imageSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    put16(26, 1);
    put16(28, 24);
    FILE* f = plat::openFile(path, "wb");
    if (!f)
        return 0;
    bool ok = std::fwrite(head, 1, 14, f) == 14;
    ok = ok && std::fwrite(head + 14, 1, 40, f) == 40;
    ok = ok && std::fwrite(pixels, 1, imageSize, f) == imageSize;
    // fclose runs first, so the file is closed after a failed write as well, and an error while
    // flushing counts as a failure.
    ok = (std::fclose(f) == 0) && ok;
    return ok ? 1 : 0;
}

void screenShotName(int n, char* hostName, int hostSize, char* ownName, int ownSize)
{
    std::time_t t = std::time(nullptr);
    std::tm tmv{};
    localtime_r(&t, &tmv);
    char file[32];
    std::snprintf(file, sizeof file, "VM%02d%02d%02d_%03d.bmp", tmv.tm_year % 100, tmv.tm_mon + 1, tmv.tm_mday, n);
    std::string folder = plat::toUtf8(SHOT_FOLDER, plat::Codepage::GBK);
    if (hostName)
        std::snprintf(hostName, hostSize, "%s/%s", folder.c_str(), file);
    if (ownName)
        std::snprintf(ownName, ownSize, "%s\\%s", SHOT_FOLDER, file);
}

// The picture is read from the back buffer (the frame just drawn), not from
// the desktop, so a window partly off the screen still gives the whole frame.
void saveScreenShot()
{
    if (!pDirectDraw || !pDirectDraw->backBuffer)
        return;
    std::string folder = plat::toUtf8(SHOT_FOLDER, plat::Codepage::GBK);
    if (!plat::makeFolder(folder.c_str()))
        return;
    char hostName[256], ownName[256];
    int n = 0;
    // Takes the first number of today that has no file yet; reaching 1000 means 000 to 999 are
    // taken.
    for (; n < 1000; n++) {
        screenShotName(n, hostName, sizeof hostName, ownName, sizeof ownName);
        if (!plat::fileExists(hostName))
            break;
    }
    if (n == 1000) {
        report(TXT_SHOT_FULL);
        return;
    }

    plat::Surface* bb = pDirectDraw->backBuffer;
    uint16_t* px;
    int pitch;
    char text[512];
    if (plat::lockSurface(bb, &px, &pitch) != plat::SURF_OK) {
        std::snprintf(text, sizeof text, TXT_SHOT_FAILED, ownName);
        report(text);
        return;
    }
    const int W = pDirectDraw->width, H = pDirectDraw->height;
    // Must equal the row size writeBmp works out, since it reads that many bytes per row from this
    // buffer. The zero fill covers the padding.
    const int rowSize = (W * 3 + 3) & ~3;
    std::vector<uint8_t> bmp(static_cast<size_t>(rowSize) * H, 0);
    for (int y = 0; y < H; y++) {
        const uint16_t* src = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(px) + y * pitch);
        // Rows are stored bottom first, to match the positive height given to writeBmp.
        uint8_t* d = &bmp[static_cast<size_t>(H - 1 - y) * rowSize];
        for (int x = 0; x < W; x++) {
            unsigned v = src[x];
            // The casts cut off the bits of neighbouring channels. With greenShift 5 and greenLoss
            // 2, 0xFFFF becomes 0x7FF, then 0xFF after the inner cast and 0xFC after the left
            // shift and the outer one.
            d[x * 3] = static_cast<uint8_t>(static_cast<uint8_t>(v >> blueShift) << blueLoss);
            d[x * 3 + 1] = static_cast<uint8_t>(static_cast<uint8_t>(v >> greenShift) << greenLoss);
            d[x * 3 + 2] = static_cast<uint8_t>(static_cast<uint8_t>(v >> redShift) << redLoss);
        }
    }
    plat::unlockSurface(bb);
    int ok = writeBmp(bmp.data(), W, H, hostName);
    std::snprintf(text, sizeof text, ok ? TXT_SHOT_OK : TXT_SHOT_FAILED, ownName);
    report(text, ok ? plat::Codepage::GBK : plat::Codepage::CP949);
}
