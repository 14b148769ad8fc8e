#!/usr/bin/env bash
# The full-disk content test on a real file system: mounts a small tmpfs and runs the content load of
# the given test program there while the disk fills up. Mounting needs root; without it the script says
# so and exits 77, which ctest reports as a skipped test.
#   bash tests/full-disk-tmpfs.sh build/asan/tests/test_engine_content
set -euo pipefail
program=${1:?usage: full-disk-tmpfs.sh <test_engine_content program>}
mountpoint=$(mktemp -d)
cleanup() {
    umount "$mountpoint" 2>/dev/null || true
    rmdir "$mountpoint"
}
trap cleanup EXIT
if ! mount -t tmpfs -o size=8m,mode=0700 zelvor-full-disk "$mountpoint" 2>/dev/null; then
    echo "full-disk-tmpfs: cannot mount a tmpfs here (needs root), skipped"
    exit 77
fi
ZELVOR_FULL_DISK_FOLDER="$mountpoint" "$program" --gtest_brief=1 \
    --gtest_filter='ContentOnAFullDiskTest.AFilledTmpfsLeavesContentThatARestartCompletes'
