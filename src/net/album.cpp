/*
 * Compares the server's entry mask with the local album of one of two character slots, clears what
 * the server lacks and requests what is missing or outdated.
 */
#include "net/album.h"

#include <cstdint>

#include "core/album.h"
#include "core/charslot.h"
#include "core/tokens.h"
#include "net/net.h"
#include "net/senders.h"

void checkAlbumFlags(int stamp, const char* maskText)
{
    int c = charSlotNo == 1 ? 1 : 0;
    for (int i = 0; i < ALBUM_ENTRY_COUNT / 32; i++) {
        int mask = 0;
        if (getIntegerTokenEx(maskText, '|', i + 1, &mask) == 2)
            break;
        for (int k = 0; k < 32; k++) {
            // Entry numbers start at 1: the second token's bit 0 is entry 33, stored at index 32.
            int no = 32 * i + k + 1;
            ALBUM_DATA& e = albumFile.entries[c][no - 1];
            if (!(static_cast<uint32_t>(mask) & (1u << k)))
                e.present = 0;
            else if (!e.present || albumFile.stamp[c] < stamp)
                sendALI(netSocket, no);
        }
    }
    // Stored after the loop, which still compares with the old stamp.
    albumFile.stamp[c] = stamp;
}
