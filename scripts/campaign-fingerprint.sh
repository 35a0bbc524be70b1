#!/usr/bin/env bash
# Plays the whole campaign (seeds 7 and 11) and chapter 1 in the campaign
# tests of one build and prints a digest of each run's table, log, touch
# script and USER.db; two builds play alike when their digests match.
#   bash scripts/campaign-fingerprint.sh [release|debug] [folder to keep the runs in]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
flavour=${1:-release}
out=${2:-$(mktemp -d)}
bash "$here/build.sh" "$flavour" >/dev/null
mkdir -p "$out"
rm -f "$out"/seed*
ZAMO_CAMPAIGN_RECORD="$out" "$root/build/$flavour/tests/campaign/tests_campaign" \
    --gtest_filter='Campaign.EveryStage*:Campaign.AnotherSeed*:Campaign.ChapterOne*' >"$out/run.txt" 2>&1 ||
    { tail -n 40 "$out/run.txt"; exit 1; }
(cd "$out" && sha256sum seed*)
