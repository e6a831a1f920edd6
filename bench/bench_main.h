// main() of a benchmark program over the game library: the library's state
// gets its start values before the first benchmark runs.
#pragma once

#include <benchmark/benchmark.h>

#include "game/game.h"

int main(int argc, char** argv)
{
    resetAllState();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
