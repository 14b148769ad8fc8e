#!/bin/bash
# Rebuilds resources/sample-site from the mall plans in tests/fixtures/floorplans/site1 and checks
# the result. Installs the Debian packages it needs when they are missing (as root).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
python=/usr/bin/python3
if ! "$python" -c "import shapely" 2>/dev/null; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends python3 python3-shapely
fi
"$python" "$here/generate.py" "$@"
"$python" "$here/check.py"
