#include <cstdlib>
#include <cstring>

#include "core/log.h"
#include "core/proc.h"
#include "core/status.h"
#include "core/tokens.h"
#include "field/map.h"
#include "field/player.h"
#include "graphics/displist.h"
#include "graphics/graphicnumber.h"
#include "net/handlers_objects.h"

namespace {

constexpr char ENTRY_SEPARATOR = '\t';
constexpr int ENTRY_MAX = 4096;
constexpr int NUMBER_MAX = 16;

// Field numbers of a character entry.
enum CharaField {
    CF_TYPE = 1, CF_ID, CF_X, CF_Y, CF_DIR, CF_GRAPHIC, CF_LEVEL, CF_VALUE, CF_NAME, CF_TITLES,
    CF_MARK40, CF_MARK80, CF_UNUSED, CF_TEXT2, CF_EXTRA,
};

// Field n when it is a number of at most maxDigits digits of the base
// (10 or 62) with an optional '-'; false when empty or holding another letter.
bool numberField(const char* entry, int n, int base, size_t maxDigits, int* out)
{
    char buf[NUMBER_MAX + 1];
    getStringToken(entry, '|', n, NUMBER_MAX, buf);
    const char* p = buf[0] == '-' ? buf + 1 : buf;
    if (!*p || std::strlen(p) > maxDigits)
        return false;
    for (const char* q = p; *q; q++) {
        bool digit = *q >= '0' && *q <= '9';
        bool letter = (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z');
        if (!digit && !(base == 62 && letter))
            return false;
    }
    *out = base == 62 ? a62toi(buf) : std::atoi(buf);
    return true;
}

bool decimalField(const char* entry, int n, int* out)
{
    return numberField(entry, n, 10, 9, out);
}

// The own character's entry: made when missing, else its graphic changes.
void ownCharaEntry(const char* entry)
{
    int x, y, dir, graphic;
    if (!decimalField(entry, CF_X, &x) || !decimalField(entry, CF_Y, &y) || !decimalField(entry, CF_DIR, &dir) ||
        !decimalField(entry, CF_GRAPHIC, &graphic)) {
        logOnce("C: own entry with a missing or bad number; dropped");
        return;
    }
    if (x < 0 || y < 0 || x >= mapWidth || y >= mapHeight || dir < 0 || dir > 7 || graphic < 0) {
        logOnce("C: own entry at (%d, %d) direction %d graphic %d; dropped", x, y, dir, graphic);
        return;
    }
    graphic = replaceSpriteNo(graphic);
    if (pPlayerChara)
        setPlayerGraphic(graphic, playerStatus.direction);
    else
        setPlayerChara(graphic, x, y, dir);
    fieldDataWait = (uint8_t)(fieldDataWait & ~FIELD_WAIT_OBJECTS);
    updateViewWindow();
}

void charaEntry(const char* entry)
{
    int id;
    if (!numberField(entry, CF_ID, 62, 5, &id)) {
        logOnce("C: character entry without a usable id; dropped");
        return;
    }
    if (id == playerStatus.objectId)
        ownCharaEntry(entry);
    // Other characters wait for the object table.
}

} // namespace

// "C": characters, items and gold piles, one '|' entry per TAB-separated part.
void recvC(int, const char* text)
{
    if (loggingOut || inBattle || !text)
        return;
    char entry[ENTRY_MAX];
    for (const char* p = text; *p;) {
        const char* end = std::strchr(p, ENTRY_SEPARATOR);
        size_t len = end ? (size_t)(end - p) : std::strlen(p);
        if (len >= sizeof entry) {
            logOnce("C: entry of %zu bytes; dropped", len);
        } else {
            std::memcpy(entry, p, len);
            entry[len] = '\0';
            if (fieldExists(entry, '|', CF_MARK40))
                charaEntry(entry);
            // Items (field 6) and gold piles (field 4) wait for the object table.
        }
        if (!end)
            break;
        p = end + 1;
    }
}
