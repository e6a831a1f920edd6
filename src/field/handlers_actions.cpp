// "CA" (character actions) and "PME" (client-moved characters).
#include <cstring>

#include "core/log.h"
#include "core/status.h"
#include "core/tokens.h"
#include "field/actions.h"
#include "field/objects.h"
#include "field/party.h"
#include "field/player.h"
#include "field/wanderer.h"
#include "graphics/displist.h"
#include "graphics/graphicnumber.h"
#include "field/handlers.h"

namespace {

constexpr char RECORD_SEPARATOR = ',';
// Includes the terminator, so the longest record accepted has 511 bytes.
constexpr int RECORD_MAX = 512;
constexpr int PME_TEXT_MAX = 64;

// Token numbers count from 1, in the order the fields stand in a record.
enum ActionField { AF_ID = 1, AF_X, AF_Y, AF_CODE, AF_DIR, AF_VALUE, AF_EXTRA };
enum PmeField {
    PF_TYPE = 1,
    PF_ID,
    PF_X,
    PF_Y,
    PF_DIR,
    PF_GRAPHIC,
    PF_LEVEL,
    PF_VALUE,
    PF_NAME,
    PF_TITLES,
    PF_MARK40,
    PF_MARK80,
};

void actionRecord(const char* r)
{
    int id = getInteger62Token(r, '|', AF_ID);
    int x = getInteger62Token(r, '|', AF_X);
    int y = getInteger62Token(r, '|', AF_Y);
    int code = getInteger62Token(r, '|', AF_CODE);
    int dir = getInteger62Token(r, '|', AF_DIR);
    int value = getInteger62Token(r, '|', AF_VALUE);
    int extra = getInteger62Token(r, '|', AF_EXTRA);
    // Carriers are asked first and get the raw record as well; an action they take reaches neither
    // the player nor the object path.
    if (applyCarrierAction(id, x, y, dir, code, r))
        return;
    if (id == playerObjectId()) {
        // Without a task or an animation the own action is dropped. The return below comes either
        // way, so the own id never falls through to the other objects.
        if (pPlayerChara && pPlayerChara->animNo != 0)
            applyPlayerAction(x, y, dir, code, value, extra);
        return;
    }
    // Actions for an id without a task are ignored.
    if (ACTION* t = getObjectTask(id))
        applyCharaAction(t, x, y, dir, code, value, extra);
}

// Patterns by the message type, without and with a bound object.
int patternOf(int type, bool bound)
{
    static constexpr int unbound[4] = {WANDER_SPIRAL_OUT, WANDER_HOP, WANDER_BLINK_OUT, WANDER_WALK};
    static constexpr int boundTo[4] = {WANDER_SPIRAL_IN, WANDER_HOP_IN, WANDER_BLINK_IN, WANDER_PUFFS};
    // Types outside 0-3 give -1, on which recvPME drops the message.
    if (type < 0 || type > 3)
        return -1;
    return bound ? boundTo[type] : unbound[type];
}

}   // namespace

void recvCA(int, const char* text)
{
    if (loggingOut || inBattle || !text)
        return;
    char record[RECORD_MAX];
    // Splits the text at commas. Empty records are skipped, so "a,,b" yields a and b, and a comma
    // at the end adds nothing.
    for (const char* p = text; *p;) {
        const char* end = std::strchr(p, RECORD_SEPARATOR);
        size_t len = end ? (size_t)(end - p) : std::strlen(p);
        // Only the overlong record is lost; the loop goes on with the next one.
        if (len >= sizeof record) {
            logOnce("CA: record of %zu bytes; dropped", len);
        } else if (len > 0) {
            std::memcpy(record, p, len);
            record[len] = '\0';
            actionRecord(record);
        }
        if (!end)
            break;
        p = end + 1;
    }
}

void recvPME(int, int, int graphic, int x, int y, int dir, int withRecord, int type, const char* record)
{
    if (loggingOut || inBattle)
        return;
    int pattern = patternOf(type, withRecord != 0);
    if (pattern < 0)
        return;
    graphic = replaceSpriteNo(graphic);
    // Without a record the wanderer takes its place and direction from the arguments and is bound
    // to no object (-1). With one, both come from the record and the arguments x, y and dir are
    // not used.
    if (!withRecord) {
        if (dir < 0 || dir > 7) {
            logOnce("PME: direction %d; dropped", dir);
            return;
        }
        createWanderer(graphic, x, y, dir, pattern, pattern == WANDER_WALK ? dir : 0, -1);
        return;
    }
    if (!record)
        return;
    // Position and direction are read as plain integers, while the id below is read in base 62.
    int rx = getIntegerToken(record, '|', PF_X), ry = getIntegerToken(record, '|', PF_Y);
    int rdir = getIntegerToken(record, '|', PF_DIR);
    if (rdir < 0 || rdir > 7) {
        logOnce("PME: record direction %d; dropped", rdir);
        return;
    }
    char name[PME_TEXT_MAX], titles[PME_TEXT_MAX];
    getStringToken(record, '|', PF_NAME, sizeof name - 1, name);
    getStringToken(record, '|', PF_TITLES, sizeof titles - 1, titles);
    // Unescaped only after the fields are cut out; done earlier, a '|' produced by it would count
    // as a separator.
    makeStringFromEscaped(name);
    makeStringFromEscaped(titles);
    int objId = getInteger62Token(record, '|', PF_ID);
    int objGraphic = replaceSpriteNo(getIntegerToken(record, '|', PF_GRAPHIC));
    // The object has to be entered before a wanderer is bound to its id; if that fails, no
    // wanderer is created either.
    if (!addObjectEntry(objId, objGraphic, rx, ry, rdir, name, titles, getIntegerToken(record, '|', PF_LEVEL),
                        getIntegerToken(record, '|', PF_VALUE), getIntegerToken(record, '|', PF_MARK40),
                        getIntegerToken(record, '|', PF_MARK80), getIntegerToken(record, '|', PF_TYPE)))
        return;
    createWanderer(graphic, rx, ry, rdir, pattern, 0, objId);
}
