#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them all at once for a bounded
# time (FUZZ_SECONDS, default 60, for the whole run, not per target). Exits
# non-zero when any target reports a fault; its log is printed.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
dir="$top/build/fuzz"
seconds="${FUZZ_SECONDS:-60}"
CC=clang-14 CXX=clang++-14 cmake -S "$top/fuzz" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
start="$SECONDS"
cmake --build "$dir" --target fuzz_all -j"$(nproc)"
echo "time: fuzz build $((SECONDS - start)) s"
mkdir -p "$dir/artifacts" "$dir/work"
cd "$dir/work"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Each target with the length of its longest input.
targets=(fuzz_lines:20000 fuzz_graphics:70000 fuzz_anim:20000 fuzz_wave:20000 fuzz_save:4096 fuzz_album:90000 fuzz_battle:8192 fuzz_items:16384 fuzz_serverwin:16384 fuzz_social_files:100000)
pids=()
for entry in "${targets[@]}"; do
    t="${entry%%:*}"
    mkdir -p "$dir/corpus/$t"
    timeout -k 10 $((seconds + 60)) "$dir/$t" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
        -max_len="${entry#*:}" -artifact_prefix="$dir/artifacts/$t-" "$dir/corpus/$t" "$top/fuzz/corpus/$t" \
        >"$dir/$t.log" 2>&1 &
    pids+=("$!")
done
status=0
for i in "${!pids[@]}"; do
    t="${targets[$i]%%:*}"
    if wait "${pids[$i]}"; then
        echo "$t: $(grep -m1 '^stat::number_of_executed_units' "$dir/$t.log" | cut -d' ' -f2) runs, no fault"
    else
        echo "$t: FAULT (log $dir/$t.log)"
        tail -n 40 "$dir/$t.log"
        status=1
    fi
done
exit "$status"
