#!/usr/bin/env bash
# Makes the demo data set in FOLDER (its Bin/ under it) when it is missing or
# was made by another version of the maker.
#   make-demo-data.sh FOLDER [BUILD_DIR] [--full]
# BUILD_DIR: a configured build folder (default: build/ at the top); the
# maker is built there first.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
top="$(cd "$here/../.." && pwd)"
folder="${1:?usage: make-demo-data.sh FOLDER [BUILD_DIR] [--full]}"
build="${2:-$top/build}"
mode="${3:-}"
stamp_file="$folder/Bin/.datamaker-stamp"
stamp="$(cat "$here"/*.cpp "$here"/*.h | sha256sum | cut -d' ' -f1)$mode"
if [ -f "$stamp_file" ] && [ "$(cat "$stamp_file")" = "$stamp" ]; then
    exit 0
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLORIN_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target vellorin-datamaker >/dev/null
mkdir -p "$folder"
rm -rf "$folder/Bin"
"$build/vellorin-datamaker" $mode "$folder"
echo "$stamp" > "$stamp_file"
