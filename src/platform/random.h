// The program's own random generator: rand() semantics, RAND_MAX 32767,
// the same sequence for a seed on every machine.
#pragma once

#include <cstdint>

namespace plat {

constexpr int RANDOM_MAX = 32767;

void seedRandom(uint32_t seed);
int random();   // 0 .. RANDOM_MAX

}   // namespace plat
