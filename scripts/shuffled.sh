#!/usr/bin/env bash
# Runs every test program that needs no real time once, with all its tests
# in one process in a shuffled order, the programs side by side. The seed is
# printed; TEST_SEED=N repeats a run. The programs that run against real
# time (the real window, the sound device) are left to ctest, which runs
# each of their tests once.
# Usage: scripts/shuffled.sh BUILD_DIR
set -uo pipefail
dir="$(cd "$1/tests" && pwd)"
seed="${TEST_SEED:-$(( $(date +%s) % 99999 + 1 ))}"
echo "shuffled run: seed $seed (TEST_SEED=$seed ./test repeats it)"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
logs="$(mktemp -d)"
status=0

realtime() {
    case "$1" in
        test_x11 | test_x11_* | test_sdl_audio) return 0 ;;
    esac
    return 1
}

pids=()
names=()
for prog in "$dir"/test_*; do
    [ -f "$prog" ] && [ -x "$prog" ] || continue
    name="$(basename "$prog")"
    realtime "$name" && continue
    (cd "$dir" && timeout --foreground 600 "./$name" --gtest_shuffle --gtest_random_seed="$seed" >"$logs/$name.log" 2>&1) &
    pids+=("$!")
    names+=("$name")
done
tests=0
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "FAILED shuffled: ${names[$i]} (seed $seed)"
        grep -E '^\[  FAILED|Failure|ERROR|Sanitizer' "$logs/${names[$i]}.log" | head -40
        status=1
    fi
    n="$(grep -m1 -E '^\[==========\] [0-9]+ tests? from .* ran\.' "$logs/${names[$i]}.log" | awk '{print $2}')"
    tests=$((tests + ${n:-0}))
done
[ "$status" = 0 ] && echo "shuffled run: ${#names[@]} programs, $tests tests passed"
rm -rf "$logs"
exit "$status"
