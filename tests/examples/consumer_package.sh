#!/usr/bin/env bash
# The installed package as an application meets it: installs the build tree into a temporary prefix
# (cmake --install), checks what the tree holds and that each installed header compiles alone, builds
# examples/consumer against the prefix alone (find_package) and runs its programs against the
# development backend (the consumer, and the screens over the program's own first screen), builds the
# consumer with what pkg-config gives and runs it too, and asks find_package for accepted and refused
# versions.
#   tests/examples/consumer_package.sh BUILD_DIR SOURCE_DIR CXX_COMPILER "SANITIZER_FLAGS" VERSION BACKEND ["LINK_FLAGS"]
# BACKEND is the development backend program the consumer starts. A sanitizer build's static libraries
# need the sanitizers when a program links them; the package does not export the flags, so the caller
# hands them over. LINK_FLAGS are given to the consumer's links alone (the linker the build chose).
set -euo pipefail
build=$1
source=$2
cxx=$3
flags=$4
version=$5
backend=$6
link_flags=${7:-}
jobs=${JOBS:-2}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

echo "== install into $prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log"
    fail "cmake --install"
}

echo "== the installed tree"
# Headers only under include/zelvor, each in a folder an application includes from, one of the
# toolkit's an application hosts the screens with, or included by another installed header; every
# public header is there; no file of the tests, tools, benchmarks
# or examples, no source file. The screens' resources under share/zelvor/ZelvorViewAssets.bundle,
# all of them.
python3 - "$prefix" "$source" <<'PY' || fail "the installed tree"
import os, re, sys
prefix, source = sys.argv[1:3]
roots = ("api/", "ar/api/", "ui/", "ar/view/", "platform/mainloop/")
# The toolkit's headers a host application and its tests include: window, view controllers, navigation
# controller, snapshot canvas, touches, taps, pans, typing, alert actions and the recorder.
toolkit = ["platform/ui/views/ZLVWindow.h", "platform/ui/controllers/ZLVViewController.h",
           "platform/ui/controllers/ZLVNavigationController.h", "platform/ui/controllers/ZLVAlertController.h",
           "platform/ui/graphics/ZLVSnapshotCanvas.h", "platform/ui/input/ZLVTouch.h",
           "platform/ui/input/ZLVTapGestureRecognizer.h", "platform/ui/input/ZLVPanGestureRecognizer.h",
           "platform/ui/controls/ZLVTextField.h", "platform/ui/views/ZLVUIRecorder.h"]
include_root = os.path.join(prefix, "include", "zelvor")
installed = []
problems = []
# The screens' resources: every file of resources/ but the sample program's site, under this folder.
assets = "share/zelvor/ZelvorViewAssets.bundle"
assets_installed = set()
for folder, _, files in os.walk(prefix):
    for name in files:
        path = os.path.relpath(os.path.join(folder, name), prefix)
        if path.startswith("include/"):
            if not path.startswith("include/zelvor/") or not name.endswith(".h"):
                problems.append("not a header of include/zelvor: " + path)
            else:
                installed.append(os.path.relpath(path, "include/zelvor"))
        elif path.startswith(assets + "/"):
            assets_installed.add(os.path.relpath(path, assets))
        elif not re.fullmatch(r"lib[^/]*/(libzelvor\w*\.a|cmake/Zelvor/Zelvor[\w-]*\.cmake|pkgconfig/zelvor(_ui)?\.pc)", path):
            problems.append("unexpected file: " + path)
for path in installed:
    if path.split("/")[0] in ("tests", "tools", "bench", "examples", "support"):
        problems.append("a file of the programs: " + path)
included = set()
for path in installed:
    with open(os.path.join(include_root, path), encoding="utf-8") as header:
        included.update(re.findall(r'^\s*#\s*include\s*"([^"]+)"', header.read(), re.M))
for path in installed:
    if not path.startswith(roots) and path not in toolkit and path not in included:
        problems.append("included by no installed header: " + path)
for root in roots:
    for folder, _, files in os.walk(os.path.join(source, root)):
        for name in files:
            path = os.path.relpath(os.path.join(folder, name), source)
            if name.endswith(".h") and path not in installed:
                problems.append("public header not installed: " + path)
for path in toolkit:
    if path not in installed:
        problems.append("toolkit header not installed: " + path)
resources = os.path.join(source, "resources")
for folder, _, files in os.walk(resources):
    for name in files:
        path = os.path.relpath(os.path.join(folder, name), resources)
        if not path.startswith("sample-site/") and path not in assets_installed:
            problems.append("resource not installed: " + path)
for path in assets_installed:
    if path.startswith("sample-site/"):
        problems.append("the sample site installed as a resource: " + path)
if "Base.lproj/Localizable.json" not in assets_installed:
    problems.append("no Base string table among the resources")
for problem in problems:
    print(problem)
print(f"{len(installed)} headers installed")
sys.exit(1 if problems else 0)
PY

echo "== each installed header alone"
# One source file including one header, compiled with nothing but include/zelvor on the include path.
# Paths are relative to the scratch folder, so that the compiler cache (when there is one) serves
# the headers that did not change since the last run.
mkdir -p "$work/alone"
(cd "$prefix/include/zelvor" && find . -name '*.h' | sed 's#^\./##' | sort) >"$work/headers"
while read -r header; do
    printf '#include "%s"\n' "$header" >"$work/alone/${header//\//_}.cpp"
done <"$work/headers"
launcher=$(command -v ccache || true)
# The compiler cache sees paths relative to the scratch folder, and headers installed just now.
export CCACHE_BASEDIR=$work CCACHE_SLOPPINESS=include_file_mtime,include_file_ctime
# shellcheck disable=SC2016 # expanded by the inner shell
(cd "$work" && find alone -name '*.cpp' | sort | xargs -P "$jobs" -I{} \
        sh -c '$1 "$2" -std=c++20 -Wall -Wextra -Wpedantic -Werror -Iprefix/include/zelvor -c "$3" -o "$3.o" ||
            { echo "does not compile alone: $(head -1 "$3")"; exit 255; }' sh "$launcher" "$cxx" {}) ||
    fail "an installed header"
echo "$(wc -l <"$work/headers") headers compile alone"

echo "== the consumer, with find_package"
cp -r "$source/examples/consumer" "$work/consumer"
cmake -S "$work/consumer" -B "$work/consumer-build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$link_flags" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
    -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF >"$work/consumer.log" 2>&1 || {
    cat "$work/consumer.log"
    fail "configuring the consumer"
}
# Nothing of the source or build tree reaches the consumer's build.
if grep -e "$source" -e "$(cd "$build" && pwd)" "$work/consumer-build/build.ninja"; then
    fail "the consumer's build names the library's own tree"
fi
cmake --build "$work/consumer-build" -j "$jobs" >"$work/consumer-build.log" 2>&1 || {
    cat "$work/consumer-build.log"
    fail "building the consumer"
}
# The consumer does the main job against the development backend: it exits 0 and prints, on standard
# output, its states, the sample mall's five levels, the places its word finds, and the route with its
# directions. The library's log lines go to standard error: some there, none on standard output.
run_consumer() { # program
    local out=$work/consumer.out err=$work/consumer.err
    "$1" "$backend" "$source/resources/sample-site" >"$out" 2>"$err" || {
        local status=$?
        cat "$out"
        tail -n 40 "$err"
        fail "$1 exited with $status"
    }
    cat "$out"
    local expected
    for expected in '^state: Zelvor Running$' '^the mall: Sample Mall, 5 levels$' \
        '^search "coffee": [1-9][0-9]* places\?$' '^  STARBUCKS COFFEE on level ' \
        '^route from MISSSIXTY (level 1) to ejams (level 2): [0-9]* m, about ' '^   1\. after ' \
        '^state: Zelvor Off$'; do
        grep -q -e "$expected" "$out" || fail "$1 printed no line like $expected"
    done
    [ "$(grep -c '^  level ' "$out")" -eq 5 ] || fail "$1 did not print five levels"
    if grep -e '\[Z++\]' -e '\[Z\]\[' "$out"; then
        fail "the library's log lines reached $1's standard output"
    fi
    grep -q -e '\[Z++\].* Zelvor state: Running' "$err" ||
        fail "the library's log lines did not reach $1's standard error"
}
run_consumer "$work/consumer-build/app"

echo "== the screens, with find_package"
# app_screens shows the map widget full screen over its own first screen, opens a shop's details
# through showPoiDetails and writes the window as a PNG: it exits 0 and prints the widget's layout state,
# the details' title as the window's tree shows it, and where the library found the screens' resources:
# beside the program, where the consumer's build copied the folder ZelvorConfig.cmake names (the library
# looks there first, after a folder the program sets).
screens_out=$work/screens.out
picture=$work/screens.png
"$work/consumer-build/app_screens" "$backend" "$source/resources/sample-site" "$picture" \
    >"$screens_out" 2>"$work/screens.err" || {
    status=$?
    cat "$screens_out"
    tail -n 40 "$work/screens.err"
    fail "app_screens exited with $status"
}
cat "$screens_out"
for expected in "view assets: $work/consumer-build/ZelvorViewAssets.bundle" "window picture: $picture" \
    'widget: base, the map rendered' 'widget: layout state poiDetails (UNIQLO)'; do
    grep -qxF -e "$expected" "$screens_out" || fail "app_screens printed no line \"$expected\""
done
grep -q '^Base table: /' "$screens_out" || fail "app_screens found no Base string table"
grep -q '^details'"'"' title: ZLVLabel .*text="UNIQLO"' "$screens_out" ||
    fail "the window's tree shows no title of the details"
# A PNG of the window's size: 390 × 844 points, one pixel per point.
python3 - "$picture" <<'PY' || fail "the window's picture"
import struct, sys
with open(sys.argv[1], "rb") as picture:
    head = picture.read(24)
if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
    sys.exit("not a PNG: " + sys.argv[1])
width, height = struct.unpack(">II", head[16:24])
print(f"the window's picture: a PNG of {width} x {height} pixels")
sys.exit(0 if (width, height) == (390, 844) else "not the window's size")
PY

echo "== the consumer, with pkg-config"
pcdir=$(dirname "$(find "$prefix" -name zelvor.pc)")
# The two modules' programs side by side, each compiled (through the compiler cache) and linked.
pc_build() { # module
    local objects=() source_file
    for source_file in main.cpp ConsumerRun.cpp; do
        # shellcheck disable=SC2046,SC2086 # pkg-config's words and the flags are the compiler's arguments
        (cd "$work" && $launcher "$cxx" -std=c++20 $flags $(PKG_CONFIG_PATH=$pcdir pkg-config --cflags "$1") \
            -c "consumer/$source_file" -o "pc-$1-$source_file.o") || return 1
        objects+=("$work/pc-$1-$source_file.o")
    done
    # shellcheck disable=SC2046,SC2086 # as above
    "$cxx" $flags $link_flags "${objects[@]}" -o "$work/app_pc_$1" \
        $(PKG_CONFIG_PATH=$pcdir pkg-config --static --libs "$1")
}
pc_build zelvor >"$work/pc-zelvor.log" 2>&1 &
pc_zelvor=$!
pc_build zelvor_ui >"$work/pc-zelvor_ui.log" 2>&1 || {
    cat "$work/pc-zelvor_ui.log"
    fail "building with pkg-config's flags of zelvor_ui"
}
wait "$pc_zelvor" || {
    cat "$work/pc-zelvor.log"
    fail "building with pkg-config's flags of zelvor"
}
run_consumer "$work/app_pc_zelvor"
# pkg-config names the folder of the screens' resources too.
[ "$(PKG_CONFIG_PATH=$pcdir pkg-config --variable=viewassetsdir zelvor_ui)" -ef \
    "$prefix/share/zelvor/ZelvorViewAssets.bundle" ] || fail "zelvor_ui.pc names no resources folder"

echo "== versions asked of find_package"
major=${version%%.*}
minor=$(cut -d. -f2 <<<"$version")
mkdir -p "$work/probe"
cat >"$work/probe/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(zelvor_version_probe LANGUAGES CXX)
find_package(Zelvor ${ASKED} REQUIRED)
CMAKE
# asked version | found
while read -r asked accepted; do
    rm -rf "$work/probe-build"
    if cmake -S "$work/probe" -B "$work/probe-build" -G Ninja -DASKED="$asked" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_CXX_COMPILER="$cxx" >"$work/probe.log" 2>&1; then found=yes; else found=no; fi
    echo "asked $asked: found $found"
    [ "$found" = "$accepted" ] || { cat "$work/probe.log"; fail "find_package asking for $asked"; }
done <<VERSIONS
$major.$minor yes
$major.0 yes
$major.$((minor + 1)) no
$((major + 1)) no
$((major - 1)).$minor no
VERSIONS
echo "the package holds"
