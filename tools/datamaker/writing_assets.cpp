/*
 * Fills edition 3 with plain placeholder boxes, one graphic for each number that the rows of a
 * single table span. The loop expands a row into consecutive numbers of one size and takes the
 * colour from the number, so neighbouring pieces need no entries of their own.
 */
#include "writing_assets.h"

namespace dm {

namespace {

// Pieces first to first + count - 1, w x h each, anchored at the top left.
struct PieceRow {
    int first, count;
    int w, h;
    const char* use;
};
// The number ranges of the rows do not overlap, and the rows need not be in order: 244210 follows
// 244257. Keep a new row clear of the others, because the loop below adds its numbers without
// asking whether they are taken.
constexpr PieceRow writingPieces[] = {
    // mail and pet mail, group-mail addressees
    {244232, 3, 56, 16, "pet mail button: normal, held, hover"},
    {244235, 1, 200, 16, "recipient name strip (also the mini-mail window's)"},
    {244237, 1, 232, 259, "pet mail backdrop"},
    {244238, 1, 206, 18, "pet mail title strip"},
    {244239, 6, 16, 16, "mail window pieces"},
    {244245, 1, 280, 317, "addressee window backdrop"},
    {244246, 1, 260, 18, "addressee title strip"},
    {244247, 2, 220, 27, "addressee row frame, group row frame"},
    {244249, 2, 16, 16, "addressee window pieces"},
    {244254, 3, 19, 19, "choose-all button: normal, pressed, hover"},
    {244257, 2, 19, 19, "row check: chosen, not chosen"},
    // guild detail, title and monster
    {244210, 1, 317, 325, "guild detail backdrop"},
    {244211, 1, 293, 18, "guild detail title strip"},
    {244212, 1, 280, 19, "guild title row frame"},
    {244213, 1, 12, 12, "master mark"},
    {244214, 1, 15, 15, "permission box, set"},
    {244215, 3, 57, 17, "monster rename button: normal, held, hover"},
    {244221, 1, 15, 15, "permission box, clear"},
    {244330, 1, 267, 305, "guild monster backdrop"},
    {244331, 1, 207, 18, "guild monster title strip"},
    {244332, 3, 57, 17, "feed button: normal, held, hover"},
    // message board
    {244540, 1, 634, 424, "message board backdrop"},
    {244541, 1, 604, 18, "board and category search title strip"},
    {244542, 3, 49, 17, "write button: normal, held, hover"},
    {244545, 3, 49, 17, "stop button: normal, held, hover"},
    // profile search and view
    {246029, 1, 317, 250, "profile view backdrop"},
    {246041, 1, 634, 424, "category search backdrop"},
    {246042, 1, 90, 12, "category cell under the mouse"},
    {246043, 1, 305, 398, "user search backdrop"},
    {246044, 1, 277, 18, "user search title strip"},
    {246045, 2, 60, 16, "user search titles: sale, About"},
    {246047, 2, 55, 20, "keyword search button: hover, normal"},
    {246049, 2, 16, 16, "search window pieces"},
    {246051, 1, 56, 16, "mini-mail label"},
    {246052, 6, 16, 16, "profile window pieces"},
    {246058, 3, 280, 16, "user rows: shown, hover, normal"},
    {246661, 3, 60, 16, "category choice titles: About, sale, buy"},
};

}   // namespace

void addWritingWindowAssets(DataSet& set)
{
    // The row that starts with 244232 and counts 3 gives 244232, 244233 and 244234; first + count
    // itself is not included.
    for (const PieceRow& r : writingPieces)
        for (int n = r.first; n < r.first + r.count; n++) {
            // Only the number and the picture are set. The other members keep their defaults,
            // without the centring that the spell stills get.
            GraphicDef g;
            g.number = n;
            g.pic = makePlain(n, r.w, r.h, colourFor(n));
            set.ed[3].addGraphic(g);
        }
}

}   // namespace dm
