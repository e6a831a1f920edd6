/*
 * Keeps one opener and one refresher per window type in serverWindowState; both setters and both
 * getters put the type through the same range test before indexing, and a later registration
 * replaces an earlier one.
 */
#include "core/serverwin.h"

#include <cstddef>

#include "core/log.h"

namespace {

bool isServerWindowType(int type) { return type >= 0 && type < SERVER_WINDOW_TYPE_COUNT; }

}   // namespace

void setServerWindowOpener(int type, ServerWindowOpener opener)
{
    if (!isServerWindowType(type)) {
        logOnce("setServerWindowOpener: no type %d", type);
        return;
    }
    serverWindowState.openers[(std::size_t)type] = opener;
}

void setServerWindowRefresher(int type, ServerWindowRefresher refresher)
{
    if (!isServerWindowType(type)) {
        logOnce("setServerWindowRefresher: no type %d", type);
        return;
    }
    serverWindowState.refreshers[(std::size_t)type] = refresher;
}

ServerWindowOpener serverWindowOpener(int type)
{
    // The test comes first because a negative type such as NO_SERVER_WINDOW would become a huge
    // index once cast to size_t.
    return isServerWindowType(type) ? serverWindowState.openers[(std::size_t)type] : nullptr;
}

ServerWindowRefresher serverWindowRefresher(int type)
{
    return isServerWindowType(type) ? serverWindowState.refreshers[(std::size_t)type] : nullptr;
}
