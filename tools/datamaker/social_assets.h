// The demo's profile category file "category.dat" (makeDemoSet writes it
// under Bin/): the sale and buy list and the About list of the test
// server's social.script, with the versions that make the client ask for
// the About list only. Written on its own, without the client's readers.
#pragma once

#include <cstdint>
#include <vector>

namespace dm {

struct CategoryDef {
    int id;
    int picture;
    const char* name;   // cp949
};

namespace demo {
constexpr int CATEGORY_FILE_SIZE = 81620;
constexpr int CATEGORY_SALE_VERSION = 3;    // as the test server's "PRV"
constexpr int CATEGORY_ABOUT_VERSION = 1;   // the server's is 2
constexpr int MINI_MAIL_COST = 50;
}   // namespace demo

extern const CategoryDef SALE_CATEGORIES[4];
extern const CategoryDef ABOUT_CATEGORIES[3];

// The file's bytes: five numbers (the two versions, the two counts, the
// mini-mail cost), then the sale, buy and About lists of 100 records of
// 272 bytes each (in use, id, picture, name, search flag).
std::vector<uint8_t> makeCategoryFile();

}   // namespace dm
