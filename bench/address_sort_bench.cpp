// The address book's per-frame sort: a full guild roster of 200 members and
// the 60 name cards, for every sort key. Run with repetitions for the min
// and median (e.g. --benchmark_repetitions=20).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/addresssort.h"
#include "core/records.h"
#include "core/socialdata.h"

namespace {

unsigned nextRandom(unsigned& seed)
{
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
}

// Names with shared prefixes, levels and titles with repeats, a third of
// the people offline, join and card numbers shuffled.
void fillRecords()
{
    unsigned seed = 26;
    std::vector<int> ties(200);
    for (int i = 0; i < 200; i++)
        ties[(size_t)i] = i * 3 + 1;
    for (int i = 199; i > 0; i--)
        std::swap(ties[(size_t)i], ties[nextRandom(seed) % (unsigned)(i + 1)]);
    for (int i = 0; i < 200; i++) {
        GUILD_MEMBER& m = guildMembers[i];
        std::memset(&m, 0, sizeof m);
        m.used = 1;
        m.memberValueB = ties[(size_t)i];
        m.memberKey = i + 100;
        m.memberValueC = static_cast<int16_t>(nextRandom(seed) % 3 == 0 ? 0 : 1 + nextRandom(seed) % 12);
        m.memberValueD = static_cast<int>(1 + nextRandom(seed) % 140);
        m.memberNo = static_cast<int>(nextRandom(seed) % 32);
        std::snprintf(m.memberName, sizeof m.memberName, "member%c%03u", 'a' + (char)(nextRandom(seed) % 4),
                      nextRandom(seed) % 1000);
    }
    for (int i = 0; i < ADDRESS_COUNT; i++) {
        ADDRESS_DATA& c = addressBook[i];
        const GUILD_MEMBER& m = guildMembers[i];
        std::memset(&c, 0, sizeof c);
        c.used = 1;
        c.online = m.memberValueC;
        c.regNo = m.memberValueB;
        c.valueA5 = m.memberValueD;
        std::memcpy(c.name, m.memberName, sizeof c.name);
        std::snprintf(c.status1, sizeof c.status1, "guild%u", nextRandom(seed) % 8);
    }
}

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Arguments: the tab (0 the 60 name cards, 1 the roster of 200), the key.
void BM_SortView(benchmark::State& state)
{
    fillRecords();
    const int tab = static_cast<int>(state.range(0));
    addressSortKey = static_cast<int>(state.range(1));
    for (auto _ : state) {
        sortAddressBookView(tab);
        benchmark::DoNotOptimize(addressViewOrder);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SortView)
    ->ArgsProduct({{ADDRESS_TAB_GUILD, ADDRESS_TAB_CARDS}, {0, 1, 2, 3, 4}})
    ->ArgNames({"tab", "key"})
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", minimum);

}   // namespace

#include "bench_main.h"
