// The address book of the demo character as the real-window tests reach
// it: the bottom bar's button opens it at (2, 64) on the name cards; its
// tabs, its cards' buttons, and the client's save files read back after it
// has ended.
#pragma once

#include "town_people.h"

namespace road {

// The bottom bar's address-book button.
constexpr int BOOK_BUTTON_X = 346, BOOK_BUTTON_Y = 469;

// The address book at (2, 64); the part left of the cards' buttons (whose
// history buttons blink while a card has unread mail), and in it the
// cards' (or rows') texts and faces.
constexpr int BOOK_X = 2, BOOK_Y = 64;
constexpr Box BOOK_LEFT = {BOOK_X, BOOK_Y, BOOK_X + 222, BOOK_Y + 381};
constexpr Box CARDS = {BOOK_X + 16, BOOK_Y + 67, BOOK_X + 222, BOOK_Y + 328};
constexpr int at(int base, int offset) { return base + offset; }
// Tabs: name cards, guild roster, mini-mail book.
constexpr int TAB_CARDS_X = at(BOOK_X, 237), TAB_ROSTER_X = at(BOOK_X, 290), TAB_MINI_X = at(BOOK_X, 173);
constexpr int TAB_Y = at(BOOK_Y, 364);
// Card k's history, write and delete buttons.
constexpr int cardY(int k) { return BOOK_Y + 129 + 87 * k; }
constexpr int HISTORY_X = at(BOOK_X, 231), WRITE_X = at(BOOK_X, 252), DELETE_X = at(BOOK_X, 273);
// By name: Bert (card 3), Dara (0), Eska (1) on the first page.
constexpr int BERT_CARD = 0, DARA_CARD = 1;

class AddressBookScreen : public TownPeople {
protected:
    // Clicks (x, y), moves the mouse away, and grabs until the box has
    // changed from before and holds still for three grabs 100 ms apart;
    // kept as name.
    bool clickChanges(int x, int y, const x11::Image& before, const Box& box, x11::Image& shot, const std::string& name)
    {
        clickAt(x, y);
        moveTo(AWAY_X, AWAY_Y);
        return settles(box, shot, name, [&](const x11::Image& s) { return changed(before, s, box) > 0; });
    }
    // Grabs until done holds and the box holds still over three grabs.
    template <class Done> bool settles(const Box& box, x11::Image& shot, const std::string& name, Done done)
    {
        x11::Image last = x11::grabScreen();
        int still = 0;
        return shows(SCREEN_WAIT_MS, shot, name, [&](const x11::Image& s) {
            still = done(s) && changed(last, s, box) == 0 ? still + 1 : 0;
            last = s;
            if (still < 3)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return still >= 3;
        });
    }
    // The box shows exactly what it showed in reference.
    bool showsAgain(const x11::Image& reference, const Box& box, x11::Image& shot, const std::string& name)
    {
        return shows(SCREEN_WAIT_MS, shot, name, [&](const x11::Image& s) { return changed(reference, s, box) == 0; });
    }
    // The client's save file of that name (in its save slot's folder under
    // data/), when there is exactly one of that size; the paths found in
    // where.
    bool readSaveFile(const std::string& name, size_t size, std::string& bytes, std::string& where)
    {
        int found = 0;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.path().filename() == name) {
                found++;
                where += fs::relative(e.path(), dir).string() + " ";
                bytes = readAll(e.path());
            }
        return found == 1 && bytes.size() == size;
    }
};

}   // namespace road
