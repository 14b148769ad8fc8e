#!/usr/bin/env bash
# Ten runs of the sample program in a row, each against its in-process development backend, leave one
# cache database and one offline data folder in their files folder: every run takes up the cache of
# the runs before it. Each run stops at once (--seconds 0), once the engine has opened its storage and
# unpacked its offline content, which is where those files are made.
#   tests/examples/ten_sample_runs.sh build/asan/examples/zelvor_sample
set -euo pipefail
sample=$1
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT

for run in $(seq 1 10); do
    output=$("$sample" --files "$files" --seconds 0 --log-level error)
    # Another program holds the backend's port: that run's cache is its own, as it must be.
    if grep -q "is taken" <<<"$output"; then
        echo "run $run: the sample backend's port is taken by another program; skipped"
        exit 77
    fi
done
databases=$(find "$files" -maxdepth 1 -type f -name 'zelvor-data-storage*.sqlite3' | wc -l)
folders=$(find "$files" -maxdepth 1 -type d -name 'zelvor-offline-data*' | wc -l)
echo "after ten runs: $databases cache database(s), $folders offline data folder(s)"
[ "$databases" -eq 1 ] && [ "$folders" -eq 1 ]
