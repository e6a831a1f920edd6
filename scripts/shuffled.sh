#!/usr/bin/env bash
# Runs every test program once with all its tests in one process, in a
# shuffled order. The seed is printed; TEST_SEED=N repeats a run.
# The programs that run against real time (the real window, the sound
# device) run after the others, one at a time, so that nothing starves them.
# Usage: scripts/shuffled.sh BUILD_DIR
set -uo pipefail
dir="$(cd "$1/tests" && pwd)"
seed="${TEST_SEED:-$(( $(date +%s) % 99999 + 1 ))}"
echo "shuffled run: seed $seed (TEST_SEED=$seed ./test repeats it)"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
logs="$(mktemp -d)"
status=0
count=0

realtime() {
    case "$1" in
        test_x11 | test_x11_* | test_sdl | test_sdl_*) return 0 ;;
    esac
    return 1
}

# Runs the programs of one batch at once and waits for them all.
run_batch() {
    local pids=() names=() name i
    for name in "$@"; do
        (cd "$dir" && timeout 600 "./$name" --gtest_shuffle --gtest_random_seed="$seed" >"$logs/$name.log" 2>&1) &
        pids+=("$!")
        names+=("$name")
    done
    for i in "${!pids[@]}"; do
        count=$((count + 1))
        if ! wait "${pids[$i]}"; then
            echo "FAILED shuffled: ${names[$i]} (seed $seed)"
            grep -E '^\[  FAILED|Failure|ERROR|Sanitizer' "$logs/${names[$i]}.log" | head -40
            status=1
        fi
    done
}

busy=()
timed=()
for prog in "$dir"/test_*; do
    [ -f "$prog" ] && [ -x "$prog" ] || continue
    name="$(basename "$prog")"
    if realtime "$name"; then timed+=("$name"); else busy+=("$name"); fi
done
run_batch "${busy[@]}"
for name in "${timed[@]}"; do
    run_batch "$name"
done
[ "$status" = 0 ] && echo "shuffled run: $count programs passed"
rm -rf "$logs"
exit "$status"
