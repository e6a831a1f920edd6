#!/usr/bin/env bash
# Checks that every C++ file is formatted as .clang-format says; with --fix
# formats them in place.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
mapfile -t files < <(find src tests tools bench fuzz -name '*.cpp' -o -name '*.h' | sort)
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/format.$$; then
    grep -E '^[^ ].*error:' /tmp/format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
    echo "scripts/format.sh --fix formats them"
    rm -f /tmp/format.$$
    exit 1
fi
rm -f /tmp/format.$$
