# Shared by ./play and ./check: installs the Debian packages that are missing and configures a build folder.

packages=(
    g++ cmake ninja-build ccache mold pkg-config clang-format
    libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl1
    libtomlplusplus-dev libcli11-dev libfreetype-dev fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev zlib1g-dev
    libespeak-ng-dev espeak-ng-data espeak-ng libpocketsphinx-dev pocketsphinx-en-us sox libavcodec-dev
)

# install_missing PACKAGE...
install_missing() {
    local missing=() package as_root=()
    for package in "$@"; do
        dpkg-query -W -f '${Status}\n' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    if ! command -v apt-get >/dev/null; then
        echo "This is not a Debian system, so nothing is installed. The build needs the likes of: ${missing[*]}" >&2
        return 0
    fi
    echo "Installing missing packages: ${missing[*]}"
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure PRESET: leaves the preset's build folder in $build.
configure() {
    build=build
    [ "$1" = default ] || build=build-$1
    [ ! -f "$build/build.ninja" ] || return 0
    echo "Configuring $build/"
    cmake --preset "$1" >/dev/null
}
