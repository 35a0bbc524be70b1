#!/usr/bin/env bash
# Configures and builds one flavour: release (for running) or debug (tests,
# with AddressSanitizer and UndefinedBehaviorSanitizer); with targets after
# the flavour, only those (and what they need).
#   bash scripts/build.sh release zamo zamo_gameserver
#   JOBS=N   build with N parallel jobs (default: the number of processors)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
flavour=${1:-release}
targets=("${@:2}")

case "$flavour" in
  release) dir="$root/build/release"; args=(-DCMAKE_BUILD_TYPE=Release -DZAMO_SANITIZE=OFF -DZAMO_BENCH=ON) ;;
  debug)   dir="$root/build/debug";   args=(-DCMAKE_BUILD_TYPE=Debug -DZAMO_SANITIZE=ON -DZAMO_BENCH=OFF) ;;
  *) echo "build.sh: flavour must be release or debug" >&2; exit 2 ;;
esac

bash "$here/setup.sh"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}
cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" --parallel "$jobs" ${targets[@]+--target "${targets[@]}"}
