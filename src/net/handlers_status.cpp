#include "net/handlers_status.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/log.h"
#include "core/records.h"
#include "core/status.h"
#include "net/net.h"
#include "platform/platform.h"
#include "ui/winsys.h"

// "CP2", "CN" and "PR" reach field characters; the field defines them.

namespace {

constexpr int PET_SLOTS = 5;
constexpr int REBIRTH_MS_PER_SECOND = 1000;
// Bit 0x02 of the permission flags is never kept.
constexpr int PERMISSION_NEVER = 0x02;

}   // namespace

void recvCP(int, const char* a1)
{
    if (loggingOut || !a1)
        return;
    fillStatusCP(a1);
}

void recvCJ(int, int, const char* a2)
{
    if (loggingOut || !a2)
        return;
    setOwnCaption(a2);
}

void recvHL(int, int) { }

void recvFS(int, int a1)
{
    if (loggingOut)
        return;
    playerStatus.permissionFlags = static_cast<int16_t>(a1 & ~PERMISSION_NEVER);
}

void recvPOS(int, int a1) { playerStatus.battleRow = static_cast<int16_t>(a1); }

void recvBT(int, int a1, int a2)
{
    if (loggingOut)
        return;
    PLAYER_STATUS& s = playerStatus;
    s.rebirthTimeRunning = a2;
    // Whole seconds from the server; the milliseconds stay within 32 bits.
    int64_t ms = static_cast<int64_t>(std::max(a1, 0)) * REBIRTH_MS_PER_SECOND;
    s.rebirthTimeLeft = static_cast<int32_t>(std::min<int64_t>(ms, std::numeric_limits<int32_t>::max()));
    s.rebirthTimeStamp = static_cast<int32_t>(plat::getTickCount());
}

void recvLVUP(int, int a1) { unspentBonusPoints = a1; }

void recvPLVUP(int, int a1, int a2)
{
    if (a1 < 0 || a1 >= PET_SLOTS) {
        logOnce("PLVUP: pet slot %d dropped", a1);
        return;
    }
    petTable[a1].points = a2;
}
