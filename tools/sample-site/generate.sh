#!/bin/bash
# Rebuilds resources/sample-site from the mall plans in tests/fixtures/floorplans/site1 and checks
# the result against the library's own routes. Installs the Debian packages it needs when they are
# missing (as root) and builds zelvor_route_printer (in build/release) when no build holds one.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repository="$(cd "$here/../.." && pwd)"
python=/usr/bin/python3
if ! "$python" -c "import shapely, numpy, scipy" 2>/dev/null; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        python3 python3-shapely python3-numpy python3-scipy
fi
if ! ls "$repository"/build/*/tools/route-printer/zelvor_route_printer >/dev/null 2>&1; then
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$repository}
    cmake -S "$repository" -B "$repository/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DZELVOR_BUILD_TESTS=OFF -DZELVOR_BUILD_BENCH=OFF >/dev/null
    cmake --build "$repository/build/release" -j "${JOBS:-$(nproc)}" --target zelvor_route_printer
fi
"$python" "$here/generate.py" "$@"
"$python" "$here/check.py"
