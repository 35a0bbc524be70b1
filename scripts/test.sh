#!/usr/bin/env bash
# Sets up, builds (Debug with sanitizers) and runs every test with ctest;
# without arguments then the fuzz targets' smoke run and the network, host
# and mode tests under ThreadSanitizer. Arguments go to ctest (and skip those).
#   JOBS=N   N parallel build jobs and tests (default: the number of processors)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
bash "$here/build.sh" debug
# The independent implementation of the database codec that a test checks ours against.
bash "$here/setup-node.sh" "$root/build/debug"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}
cd "$root/build/debug"
ctest --output-on-failure --no-label-summary --parallel "$jobs" --timeout 600 "$@"
if (($# == 0)); then
  bash "$here/fuzz-smoke.sh"
  bash "$here/test-tsan.sh"
fi
