// Feeds arbitrary bytes to the client as the server would: through the
// receive buffer and line splitting, the line decoder and the dispatcher.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/config.h"
#include "game/game.h"
#include "net/dispatcher.h"
#include "net/net.h"
#include "net/rpc.h"
#include "platform/headless.h"

namespace {

plat::HeadlessBackend* host = nullptr;

void setUp()
{
    resetAllState();
    // Map changes would make a cache file of up to 24 MiB for every map
    // number the input names: the cache folder can never be made.
    std::strcpy(mapFolder, "/dev/null/map");
    host = new plat::HeadlessBackend();
    plat::setBackend(host);
    rpcLogShortLines = 0;
    initNetwork();
    netConnected = 1;
    netSocket = -1;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!host)
        setUp();
    if (!netReady) {
        initNetwork();
        netSocket = -1;
    }
    netConnected = 1;
    netBroken = 0;
    recvLen = 0;
    sendLen = 0;

    // The bytes arrive in blocks whose sizes come from the first byte.
    size_t block = size ? 1 + data[0] % 64 * 97 : 1;
    for (size_t off = 0; off < size && netConnected; off += block) {
        size_t n = size - off < block ? size - off : block;
        if (appendRecvBuffer((const char*)data + off, (int)n) != 0)
            break;
        dispatchRecvLines();
        if (netBroken) {
            netBroken = 0;
            recvLen = 0;
        }
    }

    // The whole input as one line, straight to the decoder and dispatcher.
    std::vector<char> line(data, data + size);
    line.push_back(0);
    decodeRecvLine(line.data());
    dispatchServerLine(netSocket, line.data());
    return 0;
}
