#!/usr/bin/env bash
# Installs the independent implementation of the database codec that the
# tests check ours against: the npm package better-sqlite3-multiple-ciphers
# (SQLite3 Multiple Ciphers for Node), built from source with npm's node-gyp
# against the headers of the machine's Node (no prebuilt binary is fetched).
# The built package is kept outside the checkout, one folder per version and
# Node ABI, so it is built once per machine; the build folder given as the
# argument gets a link to it:
#   <build>/node_modules/better-sqlite3-multiple-ciphers
#   ZAMO_CACHE=DIR   keep it under DIR (default: $XDG_CACHE_HOME/zamo or ~/.cache/zamo)
set -euo pipefail
package=better-sqlite3-multiple-ciphers
# 12.x is the line that runs on Node 20 (13 needs Node 22).
version=12.11.1
build=${1:?usage: setup-node.sh BUILD_FOLDER}

for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "setup-node: $tool is missing (the codec check needs Node 20 or later)" >&2; exit 1; }
done
abi=$(node -p process.versions.modules)
cache=${ZAMO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zamo}
home="$cache/npm/$package-$version-abi$abi"
module="$home/node_modules/$package"

loads() { [[ -f "$home/.built" ]] && node -e "new (require('$module'))(':memory:').close()" >/dev/null 2>&1; }

mkdir -p "$cache/npm"
exec 9>"$cache/npm/.lock"
flock 9
if ! loads; then
  echo "setup-node: building $package $version from source (once per machine)" >&2
  work=$(mktemp -d "$cache/npm/.build.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  # The install scripts would try a prebuilt binary first; the build is run
  # here instead, by npm's own node-gyp.
  log="$work/build.log"
  node_prefix=$(dirname "$(dirname "$(readlink -f "$(command -v node)")")")
  gyp="$(dirname "$(readlink -f "$(command -v npm)")")/../node_modules/node-gyp/bin/node-gyp.js"
  nodedir=()
  [[ -f "$node_prefix/include/node/node.h" ]] && nodedir=(--nodedir="$node_prefix")
  if ! { npm install --prefix "$work" --ignore-scripts --no-audit --no-fund --no-save "$package@$version" &&
         (cd "$work/node_modules/$package" && node "$gyp" rebuild --release "${nodedir[@]}" -j "${JOBS:-4}"); } \
       >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "setup-node: the build of $package failed" >&2
    exit 1
  fi
  touch "$work/.built"
  rm -rf "$home"
  mv "$work" "$home"
  trap - EXIT
  loads || { echo "setup-node: the built $package does not load" >&2; exit 1; }
fi
mkdir -p "$build/node_modules"
ln -sfn "$module" "$build/node_modules/$package"
