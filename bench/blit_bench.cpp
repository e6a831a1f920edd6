// Piece blits: mode 1 (keyed copies), mode 2 (the rasteriser, tinted and
// translucent, and opaque) and SDL's own keyed blit (RLE) over the same 2000
// pieces at the same places, a quarter of them mirrored; and
// one palette fade step with the tables it invalidates.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <string>
#include <vector>

#include "game/shell.h"
#include "graphics/blit.h"
#include "graphics/colortable.h"
#include "graphics/display.h"
#include "core/draw_attr.h"
#include "graphics/palette.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/pixelrows.h"

namespace {

// At most 16, for piecePixel's sake: its lowest colour field is n * 2 + 1, which reaches 31 at n =
// 15 and would spill out of its five bits at n = 16.
constexpr int PIECES = 16;
constexpr int DRAWS = 2000;

struct Draw {
    int x, y, piece, flags;
};

// The fixed seed gives each caller the same list, so the blitters are compared on equal work.
// Adding or reordering rng() calls changes every later draw and makes new timings incomparable
// with old ones.
std::vector<Draw> makeDraws()
{
    std::mt19937 rng(12345);
    std::vector<Draw> out;
    for (int i = 0; i < DRAWS; i++) {
        Draw d;
        // The range is -48 to 655, so some pieces are cut at the left or right edge and those from
        // 640 on lie wholly outside. The cast comes before the subtraction because rng() is
        // unsigned and would wrap below zero.
        d.x = static_cast<int>(rng() % (640 + 64)) - 48;
        d.y = static_cast<int>(rng() % (480 + 48)) - 36;
        d.piece = static_cast<int>(rng() % PIECES);
        d.flags = (rng() % 4 == 0) ? DRAW_MIRROR_X : 0;
        out.push_back(d);
    }
    return out;
}

// A sprite-like piece: an ellipse of colours, transparent around it.
uint16_t piecePixel(int n, int x, int y)
{
    // For n = 0 the limit is 9216, an ellipse 32 wide and 24 high from its centre; each further
    // piece is slightly smaller.
    int dx = x - 32, dy = y - 24;
    if (dx * dx * 9 + dy * dy * 16 > 9 * 32 * 32 - n * 40)
        return 0;
    // RGB565. The lowest bit is always set, so no pixel inside the ellipse equals the transparent
    // 0. With n = 3, x = 30, y = 10 the fields are 1, 20 and 7, giving 2048 + 640 + 7 = 2695.
    return static_cast<uint16_t>(((x + n) & 31) << 11 | ((y * 2) & 63) << 5 | (n * 2 + 1));
}

// Owns the backend and the pieces for one benchmark. The host is a member, so it still exists
// while the destructor body releases what was made through it.
struct Display {
    plat::HeadlessBackend host;
    std::vector<plat::Surface*> pieces;

    explicit Display(int mode)
    {
        plat::setBackend(&host);
        windowMode = 0;
        drawModeSetting = static_cast<uint8_t>(mode);
        initDirectDraw();
        for (int n = 0; n < PIECES; n++) {
            plat::Surface* s = createSurface(64, 48, 0, DDSCAPS_VIDEOMEMORY);
            // Rows are found by pitch, which counts bytes and may exceed 64 pixels; hence the step
            // through a byte pointer.
            for (int y = 0; y < 48; y++)
                for (int x = 0; x < 64; x++)
                    reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
                        piecePixel(n, x, y);
            pieces.push_back(s);
        }
    }
    ~Display()
    {
        for (auto* s : pieces)
            ::releaseSurface(s);
        releaseDirectDraw();
        // The global pointer must not outlive host, which is destroyed right after this body.
        plat::setBackend(nullptr);
    }
};

void runPieces(benchmark::State& state, int mode, uint32_t color)
{
    Display d(mode);
    // The mode in force can differ from the one asked for; skipping keeps a timing from being
    // reported under the wrong mode.
    if (drawMode != mode) {
        state.SkipWithError("mode not available");
        return;
    }
    auto draws = makeDraws();
    const BLT_RECT rect{0, 0, 64, 48};
    for (auto _ : state) {
        // One iteration is the whole list, so the reported time is for 2000 pieces, while the item
        // rate counts single ones.
        for (const Draw& dr : draws)
            bltPiece(dr.x, dr.y, &rect, d.pieces[dr.piece], dr.flags, color);
        benchmark::DoNotOptimize(backBufferPixels[0]);
    }
    state.SetItemsProcessed(state.iterations() * DRAWS);
}

void BM_PiecesMode1(benchmark::State& state) { runPieces(state, 1, 0xFFFFFFFF); }

void BM_PiecesMode2TintedTranslucent(benchmark::State& state) { runPieces(state, 2, 0x80C0A0FF); }

void BM_PiecesMode2Opaque(benchmark::State& state) { runPieces(state, 2, 0xFFFFFFFF); }

// The same with narrower forms: AVX2 rects (processors without AVX-512BW),
// and the run tables and rows alone.
void runPiecesLimited(benchmark::State& state, int forms, uint32_t color)
{
    plat::rows::limitRectForms(forms);
    runPieces(state, static_cast<int>(state.range(0)), color);
    // The limit is global and would slow later benchmarks if left. A skipped runPieces also
    // returns normally, so this line is still reached.
    plat::rows::limitRectForms(plat::rows::RECTS_ALL);
}

void BM_PiecesNarrowerMode1(benchmark::State& state)
{
    runPiecesLimited(state, static_cast<int>(state.range(1)), 0xFFFFFFFF);
}

void BM_PiecesNarrowerMode2TintedTranslucent(benchmark::State& state)
{
    runPiecesLimited(state, static_cast<int>(state.range(1)), 0x80C0A0FF);
}

void BM_PiecesSdlKeyedRle(benchmark::State& state)
{
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
    // SDL has no mirrored blit: mirrored draws use mirrored pieces made
    // beforehand, as ours use the mirrored copies the surfaces keep.
    std::vector<SDL_Surface*> pieces[2];
    for (int mirrored = 0; mirrored < 2; mirrored++)
        for (int n = 0; n < PIECES; n++) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 16, SDL_PIXELFORMAT_RGB565);
            for (int y = 0; y < 48; y++)
                for (int x = 0; x < 64; x++)
                    reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
                        piecePixel(n, mirrored ? 63 - x : x, y);
            // The key is the 0 that piecePixel returns outside the ellipse.
            SDL_SetColorKey(s, SDL_TRUE, 0);
            // Turned on only after the pixels are written, since an RLE surface must be locked
            // before its pixels are touched.
            SDL_SetSurfaceRLE(s, 1);
            pieces[mirrored].push_back(s);
        }
    auto draws = makeDraws();
    for (auto _ : state) {
        for (const Draw& dr : draws) {
            SDL_Rect src{0, 0, 64, 48};
            // Made anew for each draw because SDL_BlitSurface writes the clipped rectangle back
            // into it.
            SDL_Rect dst{dr.x, dr.y, 64, 48};
            SDL_BlitSurface(pieces[(dr.flags & DRAW_MIRROR_X) ? 1 : 0][dr.piece], &src, screen, &dst);
        }
        benchmark::DoNotOptimize(static_cast<uint16_t*>(screen->pixels)[0]);
    }
    state.SetItemsProcessed(state.iterations() * DRAWS);
    for (auto& set : pieces)
        for (auto* s : set)
            SDL_FreeSurface(s);
    SDL_FreeSurface(screen);
}

// One frame of a long fade: updatePalette (working palette, paletteTable16,
// tint maps) and the colour tables of a full cache made again.
void BM_PaletteFadeStep(benchmark::State& state)
{
    // The process id keeps simultaneous runs out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("vellorin-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Bin" / "pal");
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    for (const char* name : {"palet_00.vmp", "palet_01.vmp"}) {
        std::string bytes;
        // name[7] is the last digit of the number, so the two files get different bytes and a fade
        // has something to change. Values wrap to a byte: in the second file i = 300 gives -45,
        // stored as 211.
        for (int i = 0; i < 672; i++)
            bytes += static_cast<char>(name[7] == '0' ? i * 7 : 255 - i);
        FILE* f = std::fopen((std::string("Bin/pal/") + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    plat::forgetFolderCache();
    {
        // The block ends the display's life before the working folder is restored and the
        // temporary one removed.
        Display d(1);
        initColorCache();
        initPalette();
        uint8_t ownPalette[768];
        for (int i = 0; i < 768; i++)
            ownPalette[i] = static_cast<uint8_t>(i * 5);
        int target = 1;
        for (auto _ : state) {
            // A finished fade is followed by one to the other palette, target going 1, 0, 1, so
            // the timed steps keep falling within a fade.
            if (!palFadeActive) {
                changePalette(target, 600);
                target ^= 1;
            }
            updatePalette();
            // One request per cache slot, each with a different first argument, after the palette
            // step so that the tables are made from the new colours.
            for (int g = 0; g < COLOR_CACHE_SIZE; g++)
                getColorTable(g, 2, 1, ownPalette);
            ageColorCache();
            benchmark::DoNotOptimize(paletteTable16[100]);
        }
        releaseColorCache();
    }
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
}

}   // namespace

BENCHMARK(BM_PiecesMode1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PiecesMode2TintedTranslucent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PiecesMode2Opaque)->Unit(benchmark::kMicrosecond);
// Arguments: the mode, and 1 for AVX2 rects or 0 for runs and rows.
BENCHMARK(BM_PiecesNarrowerMode1)->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMicrosecond);
// The first argument reaches runPiecesLimited as range(0), the mode, the second as range(1), the
// limit on forms.
BENCHMARK(BM_PiecesNarrowerMode2TintedTranslucent)->Args({2, 1})->Args({2, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PiecesSdlKeyedRle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaletteFadeStep)->Unit(benchmark::kMicrosecond);

#include "bench_main.h"
