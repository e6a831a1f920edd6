/*
 * Builds the bytes of a fixed-layout file: a header of five little-endian numbers, then three
 * lists of equal size. makeCategoryFile starts from a buffer of zeros and writes only the places
 * in use, so spare records and the tail of each name stay zero.
 */
#include "social_assets.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace dm {

// 무기, 방어구, 물약, 재료 (weapons, armour, potions, materials)
const CategoryDef SALE_CATEGORIES[4] = {
    {11, 246010, "\xb9\xab\xb1\xe2"},
    {12, 246011, "\xb9\xe6\xbe\xee\xb1\xb8"},
    {13, 246012, "\xb9\xb0\xbe\xe0"},
    {14, 246013, "\xc0\xe7\xb7\xe1"},
};
// 낚시, 교역, 모험 (fishing, trading, adventure)
const CategoryDef ABOUT_CATEGORIES[3] = {
    {21, 246014, "\xb3\xac\xbd\xc3"},
    {22, 246015, "\xb1\xb3\xbf\xaa"},
    {23, 246016, "\xb8\xf0\xc7\xe8"},
};

namespace {

constexpr size_t HEADER_SIZE = 20;
constexpr size_t RECORD_SIZE = 272;
constexpr size_t LIST_RECORDS = 100;
constexpr size_t LIST_SIZE = RECORD_SIZE * LIST_RECORDS;
// The name ends at 12 + 256 = 268; the last four bytes of a record keep their zeros.
constexpr size_t ID_AT = 4, PICTURE_AT = 8, NAME_AT = 12, NAME_SIZE = 256;
static_assert(HEADER_SIZE + 3 * LIST_SIZE == demo::CATEGORY_FILE_SIZE);

void put32At(std::vector<uint8_t>& v, size_t at, int32_t x)
{
    for (int i = 0; i < 4; i++)
        v[at + (size_t)i] = (uint8_t)((uint32_t)x >> (8 * i));
}

// N must not exceed LIST_RECORDS, or the records would run into the next list.
template <size_t N> void putList(std::vector<uint8_t>& v, size_t at, const CategoryDef (&list)[N])
{
    for (size_t i = 0; i < N; i++) {
        size_t r = at + RECORD_SIZE * i;
        v[r] = 1;
        put32At(v, r + ID_AT, list[i].id);
        put32At(v, r + PICTURE_AT, list[i].picture);
        // At most 255 bytes are copied, so a zero byte always ends the name.
        std::memcpy(&v[r + NAME_AT], list[i].name, std::min(std::strlen(list[i].name), NAME_SIZE - 1));
    }
}

}   // namespace

std::vector<uint8_t> makeCategoryFile()
{
    std::vector<uint8_t> v(demo::CATEGORY_FILE_SIZE, 0);
    put32At(v, 0, demo::CATEGORY_SALE_VERSION);
    put32At(v, 4, demo::CATEGORY_ABOUT_VERSION);
    put32At(v, 8, (int32_t)std::size(SALE_CATEGORIES));
    put32At(v, 12, (int32_t)std::size(ABOUT_CATEGORIES));
    put32At(v, 16, demo::MINI_MAIL_COST);
    // The lists start at 20, 27220 and 54420, however few records each one uses.
    putList(v, HEADER_SIZE, SALE_CATEGORIES);               // sale
    putList(v, HEADER_SIZE + LIST_SIZE, SALE_CATEGORIES);   // buy
    putList(v, HEADER_SIZE + 2 * LIST_SIZE, ABOUT_CATEGORIES);
    return v;
}

}   // namespace dm
