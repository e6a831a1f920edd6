// The protocol runtime and the pump: encode and decode of lines of 20, 300
// and 4000 bytes, one pump turn over a 16 KB burst of typical lines, and the
// dispatcher alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "net/dispatcher.h"
#include "net/net.h"
#include "net/rpc.h"
#include "platform/headless.h"

namespace {

std::string lastLine;

int captureHook(int, const char* bytes, int length)
{
    lastLine.assign(bytes, (size_t)length);
    return 0;
}

std::string messageOfLength(size_t length)
{
    std::string msg = "C ";
    unsigned seed = 1;
    while (msg.size() < length - 1) {
        seed = seed * 1103515245u + 12345u;
        msg += std::to_string(seed % 5000) + "|" + std::to_string((seed >> 8) % 64) + "|name|";
    }
    msg.resize(length - 1);
    msg += " ";
    return msg;
}

struct Runtime {
    Runtime() { initRpc(captureHook, RPC_WORK_SIZE, 0); }
    ~Runtime() { freeRpcBuffers(); }
};

void BM_EncodeLine(benchmark::State& state)
{
    Runtime rt;
    std::string msg = messageOfLength((size_t)state.range(0));
    for (auto _ : state) {
        sendRpcLine(0, msg.c_str());
        benchmark::DoNotOptimize(lastLine.data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)msg.size());
}
BENCHMARK(BM_EncodeLine)->Arg(20)->Arg(300)->Arg(4000);

void BM_DecodeLine(benchmark::State& state)
{
    Runtime rt;
    std::string msg = messageOfLength((size_t)state.range(0));
    sendRpcLine(0, msg.c_str());
    std::string line = lastLine;
    for (auto _ : state) {
        char** argv = decodeRecvLine(line.c_str());
        benchmark::DoNotOptimize(argv);
    }
    // Throughput counted in message text (the bytes the line carries).
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)msg.size());
}
BENCHMARK(BM_DecodeLine)->Arg(20)->Arg(300)->Arg(4000);

void BM_PumpBurst16K(benchmark::State& state)
{
    plat::HeadlessBackend host;
    plat::setBackend(&host);
    initNetwork();
    netConnected = 1;
    // Typical traffic: positions, actions, chat and status updates.
    const char* messages[] = {"XYD 1a 2b 3 ",
                              "CA 1|2|3|4|5|6 ",
                              "TK 12 P|hello\\Sthere 0 2 ",
                              "CP 1|2|3|4|5|6|7|8|9|10|11|12 ",
                              "C 1|2|3|4|name|6|7|8|9|10|11|12|13 ",
                              "PP 1|2|3|4|5|6|7|8 ",
                              "Echo nr "};
    std::string burst;
    for (int i = 0; burst.size() < 16000; i++) {
        std::string coded;
        char out[4096];
        int n = encodeLine(messages[i % 7], out, sizeof out);
        coded.assign(out, (size_t)n);
        burst += coded + "\n";
    }
    int lines = 0;
    for (char c : burst)
        lines += c == '\n';
    for (auto _ : state) {
        recvLen = 0;
        appendRecvBuffer(burst.data(), (int)burst.size());
        dispatchRecvLines();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)burst.size());
    state.counters["lines"] = lines;
    closeNetwork();
    plat::setBackend(nullptr);
}
BENCHMARK(BM_PumpBurst16K);

// The dispatcher alone: coded lines in turn, each decoded, looked up and
// handed to a handler that does little ("Echo" nothing, "XYD" drops a cell
// outside the map, "CharLogout" an answer nobody asked for), and a name the
// table does not know.
void BM_DispatchLine(benchmark::State& state)
{
    plat::HeadlessBackend host;
    plat::setBackend(&host);
    initNetwork();
    netConnected = 1;
    const char* messages[] = {"Echo nr ", "XYD 1a 2b 3 ", "CharLogout x y ", "PLAYERNUM 1 "};
    std::vector<std::string> lines;
    for (const char* m : messages) {
        char out[4096];
        int n = encodeLine(m, out, sizeof out);
        lines.emplace_back(out, (size_t)n);
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dispatchServerLine(netSocket, lines[i].c_str()));
        i = (i + 1) % lines.size();
    }
    closeNetwork();
    plat::setBackend(nullptr);
}
BENCHMARK(BM_DispatchLine);

}   // namespace

#include "bench_main.h"
