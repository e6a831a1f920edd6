#!/usr/bin/env bash
# Builds the fuzz target with clang and runs it for a bounded time
# (FUZZ_SECONDS, default 60). Exits non-zero when it finds a crash.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
dir="$top/build/fuzz"
seconds="${FUZZ_SECONDS:-60}"
CC=clang-14 CXX=clang++-14 cmake -S "$top/fuzz" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target fuzz_lines -j"$(nproc)"
mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/work"
cd "$dir/work"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$dir/fuzz_lines" -max_total_time="$seconds" -print_final_stats=1 -max_len=20000 \
    -artifact_prefix="$dir/artifacts/" "$dir/corpus" "$top/fuzz/corpus"
