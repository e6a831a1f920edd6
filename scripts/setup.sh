# Sourced by ./run and ./test: installs the Debian packages that are missing
# (the list is packages.txt) and configures a build folder.
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

install_missing_packages() {
    local missing=()
    local pkg
    while read -r pkg; do
        pkg="${pkg%%#*}"
        pkg="${pkg//[[:space:]]/}"
        [ -n "$pkg" ] || continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done < "$top/packages.txt"
    if [ ${#missing[@]} -gt 0 ]; then
        echo "installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# configure_build <folder> [cmake options...]
# Configures a new folder, and an old one again when the options changed.
configure_build() {
    local dir="$1"; shift
    local options="$*"
    if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$dir/.vellorin-options" 2>/dev/null)" != "$options" ]; then
        cmake -S "$top" -B "$dir" -G Ninja "$@"
        echo "$options" >"$dir/.vellorin-options"
    fi
}
