#!/usr/bin/env bash
# Builds the thread-checked flavour (scripts/build.sh tsan: ThreadSanitizer,
# no AddressSanitizer) and runs the network, host and mode tests under it
# (the areas with threads: the HTTP worker, the local game servers, the host
# program and its children). A data race fails its test.
#   JOBS=N        N parallel build jobs and tests (default: the number of processors)
#   TSAN_AREAS=…  the test areas to run (default: "net bridge hostile host endless pvp")
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
areas=${TSAN_AREAS:-net bridge hostile host endless pvp}
targets=()
for area in $areas; do targets+=("tests_$area"); done
bash "$here/build.sh" tsan "${targets[@]}"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}
labels="^($(echo $areas | tr ' ' '|'))\$"
export TSAN_OPTIONS="suppressions=$here/tsan-suppressions.txt second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
cd "$root/build/tsan"
# Without address-space randomisation: ThreadSanitizer's fixed shadow layout
# then fits whatever randomisation the kernel is set to.
setarch "$(uname -m)" -R ctest --output-on-failure --no-label-summary --parallel "$jobs" --timeout 1200 -L "$labels" "$@"
