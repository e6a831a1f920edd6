#!/usr/bin/env bash
# Runs every test program once with all its tests in one process, in a
# shuffled order. The seed is printed; TEST_SEED=N repeats a run.
# Usage: scripts/shuffled.sh BUILD_DIR
set -uo pipefail
dir="$(cd "$1/tests" && pwd)"
seed="${TEST_SEED:-$(( $(date +%s) % 99999 + 1 ))}"
echo "shuffled run: seed $seed (TEST_SEED=$seed ./test repeats it)"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
logs="$(mktemp -d)"
pids=()
names=()
for prog in "$dir"/test_*; do
    [ -f "$prog" ] && [ -x "$prog" ] || continue
    name="$(basename "$prog")"
    (cd "$dir" && timeout 600 "$prog" --gtest_shuffle --gtest_random_seed="$seed" >"$logs/$name.log" 2>&1) &
    pids+=("$!")
    names+=("$name")
done
status=0
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "FAILED shuffled: ${names[$i]} (seed $seed)"
        grep -E '^\[  FAILED|Failure|ERROR|Sanitizer' "$logs/${names[$i]}.log" | head -40
        status=1
    fi
done
[ "$status" = 0 ] && echo "shuffled run: ${#names[@]} programs passed"
rm -rf "$logs"
exit "$status"
