// The reference the drawing benchmarks are measured against: a plain copy of
// n 16-bit pixels, row by row of a 640-pixel screen.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

inline void runPlainCopy(benchmark::State& state, long n)
{
    std::vector<uint16_t> src(640 * 480), dst(640 * 480);
    for (size_t i = 0; i < src.size(); i++)
        src[i] = (uint16_t)(i * 31);
    for (auto _ : state) {
        long left = n;
        while (left > 0) {
            long c = left < (long)src.size() ? left : (long)src.size();
            for (long off = 0; off < c; off += 640)
                std::memcpy(&dst[off], &src[off], (size_t)(c - off < 640 ? c - off : 640) * 2);
            left -= c;
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = (double)n;
}
