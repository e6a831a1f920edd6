// The map draw on the real display with the demo data: a floor tile's
// pixels land where the map projection puts its cell.
#include <cmath>
#include <string>
#include <vector>

#include "core/config.h"
#include "field/field.h"
#include "graphics/gfx_fixture.h"

namespace {

class MapPixelTest : public GfxTest {
protected:
    std::vector<uint16_t> screenCopy()
    {
        std::vector<uint16_t> out(640 * 480);
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                out[(size_t)y * 640 + x] = pixelAt(x, y);
        return out;
    }
    // A 60 x 60 cache file of map 3 with one received tile.
    void cacheWithTile(int x, int y, uint16_t tile)
    {
        // The header takes 20 bytes: three letters, one byte and four 32-bit numbers, low byte
        // first. Three layers of 60 x 60 16-bit values follow, row by row. Cell (32, 29) is value
        // 29 * 60 + 32 = 1772 of the first layer and value 7200 + 1772 = 8972 of the whole array
        // in the third.
        std::string bytes = "MAP";
        bytes += '\x01';
        for (int v : {0, 0, 60, 60})
            for (int k = 0; k < 4; k++)
                bytes += (char)((uint32_t)v >> (8 * k));
        std::vector<uint16_t> layers(3 * 60 * 60, 0);
        layers[(size_t)y * 60 + x] = tile;
        layers[2 * 3600 + (size_t)y * 60 + x] = 0xC000;
        for (uint16_t v : layers) {
            bytes += (char)(v & 0xFF);
            bytes += (char)(v >> 8);
        }
        writeFile(std::string(mapFolder) + "/0/3.dat", bytes);
    }
};

TEST_F(MapPixelTest, ATileIsDrawnWhereTheProjectionPutsItsCell)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_EQ(load(set), 0);
    startDisplay();
    struct Case {
        int x, y;
        uint16_t stored;
        int graphic;
        float cameraShift;
    };
    const Case cases[] = {
        {32, 29, 1007, 1007, 0.0f},
        {28, 33, 20012, dm::demo::HIGH_TILE_FIRST + 2, 10.3f},   // remapped, camera between cells
        {31, 31, 1003, 1003, -21.7f},
    };
    for (const Case& c : cases) {
        cacheWithTile(c.x, c.y, c.stored);
        setMap(0, 3, 60, 60, 0, 0, 0, 0);
        setPlayerGrid(30, 30);
        updateViewWindow();
        // Both frames of a case are placed with this shifted camera. A shift of 10.3 moves x by
        // 10.3 and y by -5.15, so the cell's position needs rounding to a pixel.
        cameraX += c.cameraShift;
        cameraY -= c.cameraShift / 2;
        resetDrawLists();
        drawFieldMap(0);
        drawFrame();
        std::vector<uint16_t> drawn = screenCopy();

        float sx, sy;
        mapToScreen(64.0f * c.x, 64.0f * c.y, &sx, &sy);
        // floor(v + 0.5) rounds to the nearest pixel for negative positions too, where a plain
        // cast would round toward zero.
        addDispSprite((int)std::floor(sx + 0.5f), (int)std::floor(sy + 0.5f), 5, c.graphic, 0, nullptr);
        drawFrame();
        std::vector<uint16_t> alone = screenCopy();
        int lit = 0;
        for (uint16_t p : alone)
            lit += p != 0;
        // Two black frames would also compare equal, so the reference frame must show a good part
        // of the tile.
        EXPECT_GT(lit, 1000) << c.x << "," << c.y;
        EXPECT_TRUE(drawn == alone) << c.x << "," << c.y;
    }
}

}   // namespace
