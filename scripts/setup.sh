#!/usr/bin/env bash
# Installs what the build needs (Debian 12, as root), configures and builds, then runs what was asked:
#   scripts/setup.sh sample   build (release) and run the sample program
#   scripts/setup.sh widget-demo   build (release) and run the widget demo, its pictures in build/widget-demo
#   scripts/setup.sh test     build with AddressSanitizer + UndefinedBehaviorSanitizer and run every test
#   scripts/setup.sh tsan     build with ThreadSanitizer and run every test
#   scripts/setup.sh bench    build (release) and run the benchmark programs
#   scripts/setup.sh fuzz     build the libFuzzer targets with clang and run each for FUZZ_SECONDS (60)
#   scripts/setup.sh fuzz-build   only build the library and the libFuzzer targets with clang (CI)
#   scripts/setup.sh format   check that every source matches .clang-format
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-sample}
jobs=${JOBS:-$(nproc)}

packages=(
    build-essential cmake ninja-build pkg-config g++ ccache clang-format mold
    libgtest-dev libgmock-dev libbenchmark-dev libsimdjson-dev
    libbotan-2-dev libcurl4-openssl-dev libzip-dev libsqlite3-dev nlohmann-json3-dev
    libpolyclipping-dev zlib1g-dev libcpp-httplib-dev libssl-dev ca-certificates
    libsqlcipher-dev
    libgeographiclib-dev
    libeigen3-dev
    libboost-graph-dev
    libicu-dev
    uuid-dev
    # snapshots of view trees: Cairo, Pango that sets their texts, and the font they are set in
    libcairo2-dev libpango1.0-dev fonts-dejavu-core
    # the image decoders (PNG, JPEG, GIF) and the property-list readers (binary and XML forms)
    libpng-dev libjpeg62-turbo-dev libgif-dev libplist-dev libxml2-dev
    # the images' tests read the same files with ImageMagick, an implementation independent of ours
    imagemagick
    # the libraries that `pkg-config --static` names for libcurl and Botan, which a program linking the
    # installed static libraries through zelvor.pc needs (tests/examples/consumer_package.sh)
    libnghttp2-dev librtmp-dev libssh2-1-dev libpsl-dev libkrb5-dev libldap-dev libzstd-dev libtspi-dev
    python3
    # the sample site's generator and its check (tools/sample-site)
    python3-shapely python3-numpy python3-scipy
    # the layout oracle: layouts checked against kiwisolver's (tests/platform/ui/layout-oracle)
    python3-kiwisolver
)
case "$mode" in fuzz | fuzz-build) packages+=(clang libclang-rt-14-dev) ;; esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The compiler cache (in ccache's own folder unless CCACHE_DIR says otherwise) names files relative
# to the checkout, so builds of other clones on the machine share it.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}

# What CI sets to build faster (.ci/run), each empty by default: UNITY=ON compiles the libraries in
# unity units, LINKER=mold links with mold, DEBUG_INFO=lines keeps line tables alone.
build_options=(-DZELVOR_UNITY_BUILD="${UNITY:-OFF}" -DZELVOR_LINKER="${LINKER:-}" -DZELVOR_DEBUG_INFO="${DEBUG_INFO:-}")

configure_and_build() { # build-dir, cmake options...
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "${build_options[@]}" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

# The fuzz targets and the library they drive, with clang (libFuzzer); the test programs are not built.
configure_fuzz() {
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja "${build_options[@]}" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVOR_SANITIZE=address,undefined -DZELVOR_BUILD_FUZZ=ON \
        -DZELVOR_BUILD_BENCH=OFF >/dev/null
}

run_tests() { # build-dir
    ctest --test-dir "$1" --output-on-failure -j "$jobs"
}

case "$mode" in
sample)
    configure_and_build build/release -DCMAKE_BUILD_TYPE=Release -DZELVOR_BUILD_TESTS=OFF -DZELVOR_BUILD_BENCH=OFF
    ./build/release/examples/zelvor_sample
    ;;
widget-demo)
    configure_and_build build/release -DCMAKE_BUILD_TYPE=Release -DZELVOR_BUILD_TESTS=OFF -DZELVOR_BUILD_BENCH=OFF
    ./build/release/examples/zelvor_widget_demo build/widget-demo
    ;;
test)
    # The libraries' includes first: a library reaching a folder it does not link fails at once.
    python3 scripts/check-includes.py
    configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DZELVOR_SANITIZE=address,undefined -DZELVOR_BUILD_BENCH=OFF
    run_tests build/asan
    ;;
tsan)
    configure_and_build build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVOR_SANITIZE=thread -DZELVOR_BUILD_BENCH=OFF
    run_tests build/tsan
    ;;
bench)
    configure_and_build build/bench -DCMAKE_BUILD_TYPE=Release -DZELVOR_BUILD_TESTS=OFF
    for b in build/bench/bench/*; do [ -x "$b" ] && [ -f "$b" ] && "$b"; done
    ;;
fuzz | fuzz-build)
    configure_fuzz
    cmake --build build/fuzz -j "$jobs" --target zelvor_fuzz_targets
    [ "$mode" = fuzz-build ] && exit 0
    for f in build/fuzz/tests/fuzz/fuzz_*; do
        [ -x "$f" ] || continue
        corpus="tests/fuzz/corpus/$(basename "$f")"
        mkdir -p "build/fuzz/corpus/$(basename "$f")"
        "$f" -max_total_time="${FUZZ_SECONDS:-60}" "build/fuzz/corpus/$(basename "$f")" \
            $( [ -d "$corpus" ] && echo "$corpus" )
    done
    ;;
format)
    unformatted=()
    while IFS= read -r f; do
        clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
    done < <(git ls-files '*.h' '*.cpp')
    if [ ${#unformatted[@]} -gt 0 ]; then
        echo "Not formatted as .clang-format says (run clang-format -i on them):" >&2
        printf '  %s\n' "${unformatted[@]}" >&2
        exit 1
    fi
    echo "Every source matches .clang-format"
    ;;
*)
    echo "usage: $0 sample|widget-demo|test|tsan|bench|fuzz|fuzz-build|format" >&2
    exit 2
    ;;
esac
