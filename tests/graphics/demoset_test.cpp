#include "gfx_fixture.h"
#include "core/profiles.h"
#include "core/socialdata.h"
#include "graphics/graphicnumber.h"
#include "social_assets.h"

// The demo set as the client reads it: every graphic decodes, every
// animation loads, and the pictures of the built scenes exist.
TEST_F(GfxTest, DemoSetReadsWhole)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_EQ(load(set), 0);
    ASSERT_EQ(loadAnime(), 0);
    int records = graphicFileBase[6] + set.ed[6].records;
    uint8_t* px;
    int w, h;
    for (int i = 0; i < records; i++)
        ASSERT_EQ(readGraphic(i, &px, &w, &h, nullptr), 1) << i;
    for (int r = 0; r < animeIndexCount; r++)
        ASSERT_EQ(loadAnimation(r), 1) << r;
    // The characters, the effects and the figures of the character screens.
    for (int base : {100000, 105000, 106000})
        for (int offset : dm::demo::LOOK_ANIM_OFFSETS)
            for (int colour = 0; colour < 4; colour++)
                EXPECT_GE(findAnime(base + offset + 6 * colour - ANIME_FIRST), 0) << base + offset + 6 * colour;
    EXPECT_GE(findAnime(dm::demo::DEFAULT_FIGURE_ANIM - ANIME_FIRST), 0);
    for (int n : {22025, 22027, 22028, 22029, 22211, 238558, 238564, 245158, 245159, 246687, 245151, 22311, 22212,
                  22002, 245310, 245318, dm::demo::FLOOR_FIRST, dm::demo::PAL_GRAPHIC})
        EXPECT_GE(indexOf(n), 1) << n;
    EXPECT_EQ(indexOf(12345), 0);
    int16_t sw, sh;
    ASSERT_EQ(getGraphicSize(indexOf(22025), &sw, &sh), 1);
    EXPECT_EQ(sw, 640);
    EXPECT_EQ(sh, 480);
    ASSERT_EQ(getGraphicSize(indexOf(245310), &sw, &sh), 1);
    EXPECT_EQ(sw, 74);
    EXPECT_EQ(sh, 54);
    // Edition 3's animation has its coordinates.
    int row = findAnime(dm::demo::EFFECT_ANIM - ANIME_FIRST);
    ASSERT_GE(row, 0);
    EXPECT_EQ(pAnimeIndex[row].coordCount, 2);
    EXPECT_NE(pAnimeIndex[row].coords, nullptr);
}

namespace {

// Graphics first to first + count - 1, each w x h.
struct Piece {
    int first, count, w, h;
};

template <size_t N> void expectPieces(const Piece (&pieces)[N])
{
    for (const Piece& p : pieces)
        for (int n = p.first; n < p.first + p.count; n++) {
            int i = -1;
            getGraphicIndex(n, &i);
            int16_t w = 0, h = 0;
            ASSERT_GE(i, 1) << n;
            ASSERT_EQ(getGraphicSize(i, &w, &h), 1);
            EXPECT_EQ(w, p.w) << n;
            EXPECT_EQ(h, p.h) << n;
        }
}

// The directions in which animation n plays action with frames; -1 when
// the animation is missing or does not load.
int directionsPlaying(int n, int action)
{
    int row = findAnime(n - ANIME_FIRST);
    if (row < 0 || loadAnimation(row) != 1)
        return -1;
    const ANIME_INDEX& a = pAnimeIndex[row];
    int dirs = 0;
    for (int k = 0; k < a.actionCount; k++)
        dirs += a.actions[k].action == action && a.actions[k].frameCount > 0;
    return dirs;
}

}   // namespace

// The pieces of the input and window parts, each at its size.
TEST_F(GfxTest, DemoSetHoldsTheWindowAndCursorPieces)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_EQ(load(set), 0);
    const Piece pieces[] = {
        {243000, 3, 11, 11},                            // close button
        {243030, 6, 18, 18},                            // page arrows
        {243042, 3, 49, 17},                            // cancel
        {243090, 6, 11, 11},                            // row arrows
        {243096, 1, 11, 14},                            // scroll thumb
        {243100, 1, 216, 16},  {243170, 30, 22, 19},    // number pad digits
        {243200, 9, 25, 19},   {243209, 3, 22, 19},     // its side keys, its OK
        {243300, 100, 5, 8},                            // digits and symbols of size 0, colours 0-9
        {243490, 4, 5, 8},     {245500, 14, 5, 8},      // colours 10-12
        {243500, 100, 10, 14},                          // size 1
        {243690, 4, 10, 14},   {243700, 100, 11, 15},   // size 2
        {243890, 4, 11, 15},   {245520, 14, 7, 9},      // size 3
        {245580, 10, 7, 9},    {22620, 19, 64, 48},     // frame tiles
        {245300, 9, 74, 54},   {245380, 9, 74, 54},   {245400, 5, 40, 40},   // cursors
        {246689, 8, 32, 32},
    };
    expectPieces(pieces);
    for (int n = 243000; n <= 243211; n++)
        EXPECT_GE(indexOf(n), 1) << n;
    for (int n = 245300; n <= 245389; n++)
        EXPECT_GE(indexOf(n), 1) << n;
    // The chat-range mark is drawn by its bitmap number.
    EXPECT_EQ(indexOf(dm::demo::RANGE_MARK_NO), dm::demo::RANGE_MARK_BMP);
    // Cursors are drawn 16 up and left of their table place.
    int16_t ox, oy;
    ASSERT_EQ(getGraphicOffset(indexOf(245403), &ox, &oy), 1);
    EXPECT_EQ(ox, -16);
    EXPECT_EQ(oy, -16);
}

// The pieces of the player's own windows at the sizes they are drawn at,
// every number of their ranges, the marks over items, the bag's item icons
// and the pets' figures with the stand of the window figures and a battle
// figure's motions.
TEST_F(GfxTest, DemoSetHoldsTheOwnWindowsPieces)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_EQ(load(set), 0);
    ASSERT_EQ(loadAnime(), 0);
    const Piece pieces[] = {
        {244290, 1, 278, 259},                        // item window background
        {244291, 3, 80, 17},                          // drop-money button
        {244294, 3, 19, 46},                          // equipment tab
        {244307, 2, 293, 222},                        // equipment panels
        {244309, 2, 126, 136},                        // amount pop-up backgrounds
        {244317, 1, 247, 164},                        // tooltip box
        {244342, 3, 57, 17},                          // recall button
        {246030, 1, 315, 261},                        // character windows' frame
        {244405, 6, 38, 25},                          // status and titles tabs
        {246032, 3, 38, 25},                          // profile tab
        {243075, 3, 38, 25},                          // details tab
        {244412, 6, 36, 25},                          // battle-row buttons
        {244418, 3, 49, 17},                          // set-title button
        {243003, 3, 11, 11},                          // point buttons
        {243060, 6, 49, 17},                          // no-title and delete-mode buttons
        {243101, 2, 216, 16},                         // title rows
        {243054, 3, 32, 16},                          // rename button
        {243078, 12, 23, 18},                         // pet state buttons
        {243127, 1, 206, 15},                         // technique row
        {243140, 1, 242, 47},                         // pet row frame
        {244452, 1, 242, 47},  {243151, 19, 6, 8},    // pet bar segments
        {244450, 1, 323, 281},                        // pet list background
        {244460, 1, 250, 306},                        // pet page background
        {244465, 6, 35, 25},                          // pet page buttons
        {244471, 3, 49, 15},                          // release button
        {244480, 1, 225, 220},                        // album list
        {244483, 1, 186, 16},                         // album row
        {244490, 1, 256, 289},                        // album entry
        {245338, 6, 12, 16},                          // album one-step buttons
        {243380, 10, 5, 8},                           // album entry digits
        {22738, 2, 48, 48},                           // marks over items
        {23040, 1, 48, 48},    {26560, 16, 40, 40},   // item icons
    };
    expectPieces(pieces);
    const struct {
        int first, last;
    } ranges[] = {
        {244290, 244344}, {244401, 244441}, {243220, 243224}, {246030, 246035}, {243030, 243169},
        {244450, 244473}, {243380, 243389}, {244480, 244496}, {245338, 245343},
    };
    for (const auto& r : ranges)
        for (int n = r.first; n <= r.last; n++)
            EXPECT_GE(indexOf(n), 1) << n;
    // Items are drawn at the cell's centre; the equipment panel's mark is
    // drawn 105, 93 past it and lands on the same cell.
    int16_t ox, oy;
    ASSERT_EQ(getGraphicOffset(indexOf(26569), &ox, &oy), 1);
    EXPECT_EQ(ox, -20);
    EXPECT_EQ(oy, -20);
    ASSERT_EQ(getGraphicOffset(indexOf(22739), &ox, &oy), 1);
    EXPECT_EQ(ox + 105, -24);
    EXPECT_EQ(oy + 93, -24);
    for (int n : {100510, 100511}) {
        int row = findAnime(n - ANIME_FIRST);
        ASSERT_GE(row, 0) << n;
        ASSERT_EQ(loadAnimation(row), 1) << n;
        const ANIME_INDEX& a = pAnimeIndex[row];
        bool stand5 = false, attack5 = false;
        for (int k = 0; k < a.actionCount; k++) {
            stand5 = stand5 || (a.actions[k].dir == 5 && a.actions[k].action == 0);
            attack5 = attack5 || (a.actions[k].dir == 5 && a.actions[k].action == 5);
        }
        EXPECT_TRUE(stand5 && attack5) << n;
    }
}

// The test server's town walks on the demo floors: tiles 1001-1009 are
// walkable (a hit other than 0) and its wall 1010 blocks.
TEST_F(GfxTest, DemoSetFloorsWalkAndEveryTenthBlocks)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_EQ(load(set), 0);
    for (int n = dm::demo::FLOOR_FIRST; n < dm::demo::FLOOR_FIRST + 20; n++) {
        int16_t hit = -1;
        ASSERT_EQ(getGraphicHit(indexOf(n), &hit), 1) << n;
        if (n % 10 == 0)
            EXPECT_EQ(hit % 100, 0) << n;
        else
            EXPECT_NE(hit % 100, 0) << n;
    }
}

// Every frame of the characters' animations is a bitmap that the display
// list takes (it refuses the indexes below 1000), so the figures show.
TEST_F(GfxTest, DemoSetFigureFramesAreDrawableBitmaps)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_EQ(load(set), 0);
    ASSERT_EQ(loadAnime(), 0);
    for (int n = dm::demo::CHAR_ANIM; n < dm::demo::CHAR_ANIM + dm::demo::CHAR_ANIM_COUNT; n++) {
        int row = findAnime(n - ANIME_FIRST);
        ASSERT_GE(row, 0) << n;
        ASSERT_EQ(loadAnimation(row), 1) << n;
        const ANIME_INDEX& a = pAnimeIndex[row];
        ASSERT_GT(a.actionCount, 0) << n;
        for (int k = 0; k < a.actionCount; k++)
            for (int f = 0; f < a.actions[k].frameCount; f++) {
                int bmp = a.actions[k].frames[f].bmpNo;
                EXPECT_GE(bmp, 1000) << n << " action " << k << " frame " << f;
                EXPECT_GE(addDispBitmap(320, 240, 10, bmp, 0, nullptr), 0) << n << " action " << k;
            }
    }
    // The reserved records before them decode like any other.
    uint8_t* px;
    int w, h;
    EXPECT_EQ(readGraphic(indexOf(dm::demo::PAD_FIRST + 1), &px, &w, &h, nullptr), 1);
}

// The skill, production, gathering and target-skill windows' pieces at the
// sizes they are drawn at; the list rows that the skill window draws at the
// row's point (105, 8) cover the row from its corner; the material icons;
// and the player's work figures with pictures of their own for each work
// action, facing the windows' direction.
TEST_F(GfxTest, DemoSetHoldsTheWorkWindowsPieces)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_EQ(load(set), 0);
    ASSERT_EQ(loadAnime(), 0);
    const Piece pieces[] = {
        {244260, 3, 241, 258}, {244264, 1, 241, 258},   // skill window backgrounds
        {244263, 1, 217, 226},                          // its panel
        {243057, 3, 50, 15},   {243066, 3, 50, 15},     // back and rebirth buttons
        {245374, 3, 49, 17},                            // pass button
        {243103, 24, 207, 16}, {243130, 9, 207, 16},    // skill, ability and recipe rows
        {244280, 2, 563, 239},                          // production backgrounds
        {244282, 1, 165, 72},  {244286, 1, 150, 27},    // panels
        {244283, 1, 106, 152}, {244284, 1, 48, 48},     // material frame, result frame
        {243139, 1, 48, 48},                            // slot frame
        {243045, 3, 49, 17},   {243051, 3, 49, 17},     // close / pause, execute / resume
        {244273, 3, 49, 17},                            // again
        {244270, 1, 198, 232}, {244287, 1, 198, 232},   // gathering and target-skill windows
        {244272, 1, 166, 40},  {244276, 1, 168, 48},    // gathering panels
        {26576, 16, 40, 40},                            // materials, gems, products, finds
    };
    expectPieces(pieces);
    for (int n = 244270; n <= 244287; n++)
        EXPECT_GE(indexOf(n), 1) << n;
    int16_t ox, oy;
    for (int n : {243103, 243126, 243130, 243138}) {
        ASSERT_EQ(getGraphicOffset(indexOf(n), &ox, &oy), 1) << n;
        EXPECT_EQ(ox, -105) << n;
        EXPECT_EQ(oy, -8) << n;
    }
    ASSERT_EQ(getGraphicOffset(indexOf(243139), &ox, &oy), 1);
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);
    // Figures 100000-100002 (and the windows' first figure) play each work
    // action in direction 5 on pictures no other action shows.
    for (int n : {100000, 100001, 100002, 110358}) {
        int row = findAnime(n - ANIME_FIRST);
        ASSERT_GE(row, 0) << n;
        ASSERT_EQ(loadAnimation(row), 1) << n;
        const ANIME_INDEX& a = pAnimeIndex[row];
        for (int action : {0, 1, 5, 6, 10, 15, 16, 18}) {
            const ANIME_ACTION* found = nullptr;
            for (int k = 0; k < a.actionCount; k++)
                if (a.actions[k].dir == 5 && a.actions[k].action == action)
                    found = &a.actions[k];
            ASSERT_NE(found, nullptr) << n << " action " << action;
            ASSERT_GT(found->frameCount, 0);
            if (action < 5)
                continue;
            EXPECT_EQ(found->frames[0].bmpNo, indexOf(40400 + 10 * action)) << n << " action " << action;
        }
    }
}

// The server windows' pieces at the sizes they are drawn at: the dialog
// box's buttons and input background, the healer's injury pictures, the
// shop window's backgrounds, labels and buttons; every face the face editor
// composes from a demo character's face in each of its three numberings
// (the client's own conversions give the numbers); the shopkeepers' figures
// standing in direction 5.
TEST_F(GfxTest, DemoSetHoldsTheServerWindowsPieces)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_EQ(load(set), 0);
    ASSERT_EQ(loadAnime(), 0);
    const Piece pieces[] = {
        {243048, 3, 66, 17},   {245320, 15, 66, 17},    // OK, cancel, yes, no, next, back
        {243225, 1, 300, 16},                           // input background
        {245300, 9, 74, 54},   {245042, 1, 64, 72},     // frame, face backdrop
        {22520, 5, 20, 12},                             // injury pictures
        {244380, 1, 549, 366},                          // shop window
        {244381, 1, 274, 325}, {244388, 1, 274, 325},   // list backgrounds
        {244382, 1, 40, 11},   {244389, 1, 40, 11},     // line labels
        {243003, 6, 11, 11},                            // plus and minus
        {243203, 3, 25, 19},                            // register all
        {243139, 1, 48, 48},                            // confirmation cell
        {243090, 6, 11, 11},   {243096, 1, 11, 14},     // scroll arrows and thumb
        {245161, 2, 18, 16},   {245187, 2, 18, 16},     // chat width and height buttons
        {245172, 14, 18, 16},  {245192, 10, 18, 16},    // chat range and colour buttons
        {245204, 8, 18, 16},   {245167, 1, 456, 25},    // chat text size, bar
        {245171, 1, 567, 300}, {245212, 1, 476, 25},    // chat backdrop, overlay
    };
    expectPieces(pieces);
    for (int n = 244380; n <= 244389; n++)
        EXPECT_GE(indexOf(n), 1) << n;
    for (int base : {240100, 241300, 242700})
        for (int variant = 0; variant < 4; variant++)
            for (int eyes = 0; eyes < 5; eyes++)
                for (int nose = 0; nose < 5; nose++) {
                    int parts = variant * 25 + eyes * 5 + nose;
                    EXPECT_GE(indexOf(base + parts), 1) << base + parts;
                    EXPECT_GE(indexOf(convertGraphicNo240To200(base) + parts), 1) << base << " " << parts;
                    if (base >= 241400)
                        continue;
                    int face30 =
                        nose + convertGraphicNo200To30(convertGraphicNo240To200(base)) + eyes * 10 + variant * 1000;
                    EXPECT_GE(indexOf(face30), 1) << face30;
                }
    for (int n = dm::demo::SHOPKEEPER_ANIM; n < dm::demo::SHOPKEEPER_ANIM + dm::demo::SHOPKEEPER_ANIM_COUNT; n++) {
        int row = findAnime(n - ANIME_FIRST);
        ASSERT_GE(row, 0) << n;
        ASSERT_EQ(loadAnimation(row), 1) << n;
        const ANIME_INDEX& a = pAnimeIndex[row];
        bool stand5 = false;
        for (int k = 0; k < a.actionCount; k++)
            stand5 = stand5 || (a.actions[k].dir == 5 && a.actions[k].action == 0);
        EXPECT_TRUE(stand5) << n;
    }
}

// The storage, feed box, trade and skill shop windows' pieces at the sizes
// they are drawn at, every number the windows name, the pet row frame drawn
// from the row's corner, and the pets of the test server's character, banker
// and trade partner playing action 5 for the detail panel.
TEST_F(GfxTest, DemoSetHoldsTheStorageTradeAndSkillShopPieces)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_EQ(load(set), 0);
    ASSERT_EQ(loadAnime(), 0);
    const Piece pieces[] = {
        {244390, 1, 567, 339}, {244320, 1, 567, 339},   // storage windows
        {244391, 3, 273, 280}, {244321, 3, 273, 280},   // their pages
        {243143, 3, 273, 280},                          // bag pages
        {243021, 9, 80, 15},                            // page, deposit and withdraw buttons
        {243141, 1, 240, 69},                           // pet row frame
        {243048, 3, 66, 17},   {243000, 3, 11, 11},     // close button and box
        {245220, 1, 273, 280}, {245222, 1, 273, 280},   // feed box pages
        {245221, 1, 567, 339},                          // feed box window
        {244360, 1, 567, 339},                          // trade window
        {244361, 6, 49, 17},   {243042, 3, 49, 17},     // show, confirm, withdraw
        {244367, 6, 273, 280},                          // offer and partner pages
        {244373, 1, 227, 310},                          // pet detail panel
        {243151, 19, 6, 8},    {243100, 1, 216, 16},    // its bars and technique row
        {244383, 1, 549, 366},                          // skill shop window
        {244384, 2, 274, 325}, {244386, 1, 241, 55},    // its left panels, offer row frame
        {245320, 15, 66, 17},                           // cancel, yes, no, next, back
        {243127, 3, 206, 15},  {243103, 3, 207, 16},    // slot and forget rows
        {243030, 6, 18, 18},   {243090, 6, 11, 11},     // page and row arrows
        {23040, 1, 48, 48},                             // mark of an item that may not go
    };
    expectPieces(pieces);
    const struct {
        int first, last;
    } ranges[] = {
        {244320, 244323}, {244390, 244393}, {243021, 243145}, {245220, 245222},
        {244360, 244373}, {243151, 243169}, {244383, 244386}, {243048, 243105},
    };
    for (const auto& r : ranges)
        for (int n = r.first; n <= r.last; n++)
            EXPECT_GE(indexOf(n), 1) << n;
    int16_t ox, oy;
    ASSERT_EQ(getGraphicOffset(indexOf(243141), &ox, &oy), 1);
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);
    for (int n : {100510, 100511, 100512, 100513})
        EXPECT_EQ(directionsPlaying(n, 5), 8) << n;
}

// The address book's and the mail reading window's pieces at the sizes
// they are drawn at (the mini-mail tab's sort labels are storage pictures,
// hidden there), and the demo's category file where the client reads it.
TEST_F(GfxTest, DemoSetHoldsTheAddressBookAndMailPiecesAndTheCategoryFile)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_EQ(load(set), 0);
    const Piece pieces[] = {
        {244190, 1, 331, 381}, {244195, 1, 331, 381},   // backgrounds: cards, roster
        {244192, 1, 292, 87},  {244200, 1, 292, 87},    // card frames
        {244197, 3, 41, 17},                            // guild detail button
        {243009, 12, 19, 19},                           // group mail, write, history, delete
        {243030, 6, 18, 18},   {243090, 6, 11, 11},     // arrows
        {243000, 1, 11, 11},   {243096, 1, 11, 14},     // close, thumb
        {243069, 3, 39, 24},   {243072, 3, 38, 25},     // name-card and roster tabs
        {246037, 3, 60, 25},                            // mini-mail tab
        {243142, 1, 230, 29},                           // list row area
        {245042, 1, 64, 72},                            // row hover frame
        {244230, 1, 230, 210},                          // mail backdrop
        {244251, 3, 49, 17},                            // reply
        {246010, 8, 20, 20},                            // category pictures
    };
    expectPieces(pieces);
    for (int n : {244191, 244231, 244236, 246036, 244320, 244321, 244390, 244391, 244392})
        EXPECT_GE(indexOf(n), 1) << n;
    for (int n = 243212; n <= 243219; n++)
        EXPECT_GE(indexOf(n), 1) << n;

    ASSERT_EQ(dm::makeDemoSet(".", false, nullptr), 0);
    EXPECT_EQ(std::filesystem::file_size("Bin/category.dat"), sizeof(CATEGORY_TABLE));
    ASSERT_EQ(readCategoryFile(), 1);
    EXPECT_EQ(categoryTable.saleVersion, 3);
    EXPECT_EQ(categoryTable.aboutVersion, 1);
    EXPECT_EQ(categoryTable.miniMailCost, 50);
    ASSERT_EQ(categoryCount(CATEGORY_SALE), 4);
    ASSERT_EQ(categoryCount(CATEGORY_ABOUT), 3);
    for (int kind : {CATEGORY_SALE, CATEGORY_BUY})
        for (int i = 0; i < 4; i++) {
            const CATEGORY& c = categoryList(kind)[i];
            EXPECT_EQ(c.used, 1);
            EXPECT_EQ(c.id, dm::SALE_CATEGORIES[i].id);
            EXPECT_EQ(c.picture, dm::SALE_CATEGORIES[i].picture);
            EXPECT_STREQ(c.name, dm::SALE_CATEGORIES[i].name);
            EXPECT_EQ(c.searchable, 0);
        }
    EXPECT_EQ(categoryList(CATEGORY_SALE)[4].used, 0);
    EXPECT_STREQ(categoryList(CATEGORY_ABOUT)[2].name, "\xb8\xf0\xc7\xe8");
    EXPECT_EQ(getCategoryPicture(22, 1), 246015);
}

// The writing windows' pieces at the sizes they are drawn at: the mail and
// pet mail windows with the addressees, the guild detail, title and monster
// windows, the message board and the profile search and view windows; each
// number they name is in the set, and the guild monster, the board and the
// clerk stand on the field as the shopkeepers do.
TEST_F(GfxTest, DemoSetHoldsTheWritingWindowsPieces)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_EQ(load(set), 0);
    const Piece pieces[] = {
        {244232, 3, 56, 16},   {244237, 1, 232, 259},   // pet mail button, pet mail backdrop
        {244230, 1, 230, 210}, {244251, 3, 49, 17},     // the reading window's backdrop and button
        {244245, 1, 280, 317}, {244247, 2, 220, 27},    // addressees: backdrop, row frames
        {244254, 5, 19, 19},                            // choose all, row checks
        {245332, 3, 66, 17},   {245338, 6, 12, 16},     // normal mail, pet steps
        {243139, 1, 48, 48},                            // item slot
        {244210, 1, 317, 325}, {244214, 1, 15, 15},     // guild detail, permission boxes
        {244221, 1, 15, 15},   {244215, 3, 57, 17},     // rename
        {243042, 3, 49, 17},   {243054, 3, 32, 16},     // cancel, set and change
        {244330, 1, 267, 305}, {244332, 3, 57, 17},     // monster backdrop, feed
        {245300, 9, 74, 54},   {245310, 9, 74, 54},     // frames
        {244540, 1, 634, 424}, {244542, 6, 49, 17},     // board, write and stop
        {243063, 3, 49, 17},   {243000, 3, 11, 11},     // delete, close
        {246029, 1, 317, 250}, {246041, 1, 634, 424},   // profile view, category search
        {246042, 1, 90, 12},   {246043, 1, 305, 398},   // category cell, user search
        {246047, 2, 55, 20},   {246058, 3, 280, 16},    // keyword search, user rows
        {244480, 1, 225, 220}, {244482, 3, 186, 16},    // category choice, its rows
        {244401, 1, 291, 198}, {246031, 1, 285, 190},   // profile panels
        {246000, 1, 20, 20},                            // no category
    };
    expectPieces(pieces);
    const struct {
        int first, last;
    } ranges[] = {
        {244230, 244258}, {245332, 245343}, {244210, 244217}, {243042, 243056}, {244330, 244334},
        {244540, 244547}, {244480, 244484}, {246041, 246060}, {246661, 246663}, {245520, 245529},
    };
    for (const auto& r : ranges)
        for (int n = r.first; n <= r.last; n++)
            EXPECT_GE(indexOf(n), 1) << n;
    for (int n : {244221, 244387, 243001, 243002, 243065, 246029, 246031, 244401, 246000})
        EXPECT_GE(indexOf(n), 1) << n;
    ASSERT_EQ(loadAnime(), 0);
    for (int n = dm::demo::SHOPKEEPER_ANIM + 7; n < dm::demo::SHOPKEEPER_ANIM + 10; n++)
        EXPECT_EQ(directionsPlaying(n, 0), 8) << n;
}
