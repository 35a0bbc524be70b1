#!/usr/bin/env bash
# Configures and builds one flavour: release (for running), debug (tests,
# with AddressSanitizer and UndefinedBehaviorSanitizer), tsan (the tests
# with ThreadSanitizer instead) or fuzz (the fuzz targets: clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer; only the fuzzers built).
#   bash scripts/build.sh FLAVOUR [TARGET...]   (targets: only those and what they need)
#   JOBS=N   build with N parallel jobs (default: the number of processors)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
flavour=${1:-release}
shift || true
target=()

case "$flavour" in
  release) dir="$root/build/release"; args=(-DCMAKE_BUILD_TYPE=Release -DZAMO_SANITIZE=OFF -DZAMO_BENCH=ON) ;;
  debug)   dir="$root/build/debug";   args=(-DCMAKE_BUILD_TYPE=Debug -DZAMO_SANITIZE=ON -DZAMO_BENCH=OFF) ;;
  tsan)    dir="$root/build/tsan";    args=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" -DZAMO_SANITIZE=OFF
                                            -DZAMO_TSAN=ON -DZAMO_BENCH=OFF) ;;
  fuzz)    dir="$root/build/fuzz";    args=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" "-DCMAKE_C_FLAGS_DEBUG=-g1 -O1"
                                            -DZAMO_SANITIZE=OFF -DZAMO_FUZZ=ON -DZAMO_BENCH=OFF
                                            -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
           target=(--target fuzzers) ;;
  *) echo "build.sh: flavour must be release, debug, tsan or fuzz" >&2; exit 2 ;;
esac

bash "$here/setup.sh"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}
cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
if (($#)); then target=(--target "$@"); fi
cmake --build "$dir" --parallel "$jobs" "${target[@]}"
