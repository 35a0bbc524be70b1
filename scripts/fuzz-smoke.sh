#!/usr/bin/env bash
# Builds the fuzz targets (scripts/build.sh fuzz) and runs each one briefly:
# first once over each of its seeds and regression inputs, then for a few
# seconds of fuzzing from its seeds. A crash, a sanitizer report, a leak or a
# time-out fails the run. Seeds come from the project's fixtures (listed
# below) and fuzz/seeds/<target>/; regression inputs from
# fuzz/regression/<target>/, plus a generated 150,000-row ranking.
#   FUZZ_SECONDS=N   seconds of fuzzing per target (default 3; 0: none)
#   FUZZ_TARGETS="a b"  only these targets
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
bash "$here/build.sh" fuzz
bin="$root/build/fuzz/fuzz"
package="$root/build/fuzz/package"
seconds=${FUZZ_SECONDS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
separator=$'\n--zamo-part--\n'

# seed NAME FILE...: copies fixture files into the target's seed folder.
seed() {
  local target=$1; shift
  mkdir -p "$work/seeds/$target"
  local f
  for f in "$@"; do
    [[ -f "$f" ]] && cp "$f" "$work/seeds/$target/$(echo "${f#"$root"/}" | tr '/' '_')"
  done
  return 0
}

collect_seeds() {
  local f act
  mkdir -p "$work/seeds/reply"
  # The local server's fixtures are reply children: each goes in its reply.
  for f in "$root"/tools/gameserver/acts/*.json; do
    act=$(basename "$f" .json)
    { printf '{"zev%s":' "$act"; cat "$f"; printf '}'; } > "$work/seeds/reply/gameserver_$act.json"
  done
  seed reply "$root"/tests/net/fixtures/acts/*.json "$root"/tests/shop/fixtures/*.json
  seed plist "$root"/assets/strings.xml "$root"/assets/DUV_QOV_RPG/ACT/*.plist "$root"/tests/engine_res/fixtures/sheet.plist
  seed sheet "$root"/assets/DUV_QOV_RPG/*/*.plist "$root"/tests/engine_res/fixtures/sheet.plist
  seed frame_animation "$root"/assets/DUV_QOV_RPG/ACT/*.xml
  seed skeleton_xml "$root"/assets/DUV_QOV_RPG/JSN/*.xml "$root"/tests/engine_res/fixtures/F_Test.xml
  seed skeleton_json "$root"/tests/engine_res/fixtures/F_Json.ExportJson
  seed png "$root"/tests/engine_res/fixtures/tiny.png "$package"/DUV_QOV_RPG/PNG/*.png
  seed touch_script "$root"/scripts/chapter1.txt "$root"/scripts/endless*.txt "$root"/scripts/pvp_*.txt
  seed codec "$package/USER.db" "$package/GAME.db"
  mkdir -p "$work/seeds/user_files"
  { printf '1700000000000 1700086400000%s' "$separator"; cat "$package/USER.db"; } > "$work/seeds/user_files/package_user_db"
  local target
  for target in "$root"/fuzz/seeds/*/; do seed "$(basename "$target")" "$target"*; done
}

# A ranking of 150,000 rows, near the reply size limit.
collect_regressions() {
  mkdir -p "$work/regression/reply"
  awk 'BEGIN { printf "{\"zev1050\":{\"userList\":[";
               for (i = 0; i < 150000; ++i) printf "%s{\"uid\":%d,\"name\":\"Sanzang %d\",\"head\":3,\"pm\":%d,\"p_fen\":90000,\"p_num\":40,\"npcList\":\"\"}", (i ? "," : ""), 100000 + i, i, i + 1;
               printf "]}}" }' > "$work/regression/reply/ranking-150000-rows.json"
}

collect_seeds
collect_regressions
failed=()
for exe in "$bin"/fuzz_*; do
  target=${exe##*/fuzz_}
  if [[ -n "${FUZZ_TARGETS:-}" && " $FUZZ_TARGETS " != *" $target "* ]]; then continue; fi
  inputs=()
  for dir in "$work/seeds/$target" "$root/fuzz/regression/$target" "$work/regression/$target"; do
    [[ -d "$dir" ]] && for f in "$dir"/*; do [[ -f "$f" ]] && inputs+=("$f"); done
  done
  log="$work/$target.log"
  echo "fuzz-smoke: $target: ${#inputs[@]} inputs, then ${seconds} s of fuzzing"
  ok=1
  if ((${#inputs[@]})) && ! "$exe" -timeout=60 -rss_limit_mb=4096 "${inputs[@]}" > "$log" 2>&1; then ok=0; fi
  if ((ok && seconds > 0)); then
    mkdir -p "$work/corpus/$target" "$work/seeds/$target" "$work/artifacts/$target"
    maxlen=65536
    [[ $target == codec || $target == user_files ]] && maxlen=262144  # whole database files
    if ! "$exe" -seed=1 -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -max_len="$maxlen" \
         -artifact_prefix="$work/artifacts/$target/" "$work/corpus/$target" "$work/seeds/$target" >> "$log" 2>&1; then
      ok=0
      cp -r "$work/artifacts/$target" "$root/build/fuzz/artifacts-$target" 2>/dev/null || true
    fi
  fi
  if ((!ok)); then
    failed+=("$target")
    tail -n 60 "$log" >&2
  fi
done
if ((${#failed[@]})); then
  echo "fuzz-smoke: failed: ${failed[*]} (crash inputs under build/fuzz/artifacts-<target>)" >&2
  exit 1
fi
echo "fuzz-smoke: every target passed"
