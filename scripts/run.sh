#!/usr/bin/env bash
# Sets up, builds (Release) and runs the game headless. Extra arguments go to
# the host program (default: 600 frames with a state report).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
bash "$here/build.sh" release >&2
if (($# == 0)); then set -- --frames 600 --report; fi
exec "$root/build/release/host/zamo" "$@"
