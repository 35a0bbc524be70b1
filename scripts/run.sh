#!/usr/bin/env bash
# Sets up, builds (Release) and runs the game headless.
#   bash scripts/run.sh          plays chapter 1 from a new player against the
#                                local game server and prints a summary
#   bash scripts/run.sh ARGS...  runs the host program zamo with ARGS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build="$root/build/release"
# Only what playing needs: the host (and its database tool), the local game
# server and the package.
echo "run.sh: building the host zamo, the database tool zamo_db, the local game server and the package assets in $build" \
    "(the first time takes a few minutes)" >&2
bash "$here/build.sh" release zamo zamo_db zamo_gameserver package_assets >&2
if (($# > 0)); then exec "$build/host/zamo" "$@"; fi

seed=7
run=$(mktemp -d "${TMPDIR:-/tmp}/zamo-run.XXXXXX")
started=$(date +%s%N)
# A seeded host's device clock starts at 2023-11-14T22:13:20Z: the server's
# day is that moment's local date.
day=$(date -d @1700000000 +%Y%m%d)

# The local game server on a free loopback port, stopped whatever happens.
"$build/tools/gameserver/zamo_gameserver" --port 0 --day "$day" --settings "$build/package/settings.json" \
    >"$run/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
url=""
for _ in $(seq 100); do
    url=$(sed -n 's/^listening on //p' "$run/server.log")
    [[ -n "$url" ]] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
if [[ -z "$url" ]]; then
    echo "run.sh: the local game server did not start:" >&2
    cat "$run/server.log" >&2
    exit 1
fi

status=0
: >"$run/zamo.log"
"$build/host/zamo" --writable "$run/phone" --seed "$seed" --script "$here/chapter1.txt" \
    --server "$url" --log "$run/zamo.log" --report >"$run/report.json" || status=$?
kill -TERM "$server" 2>/dev/null || true
wait "$server" 2>/dev/null || true
trap - EXIT
wall=$(( ($(date +%s%N) - started) / 1000000 ))

# The summary, from the host's progress lines ("frame F: battle N: stage S
# won, 3 stars, 825 coins, 0 jade, 4765 frames") and its last line.
awk -v status="$status" -v wall="$wall" -v seed="$seed" -v run="$run" '
    / battle [0-9]+: / {
        line = $0; sub(/.* battle [0-9]+: /, "", line)
        n = split(line, part, ", ")
        split(part[1], head, " ")            # "stage 5 won" or "hard stage 5 won"
        stage = head[length(head) - 1]; hard = (head[1] == "hard")
        key = (hard ? "hard stage " : "stage ") stage
        if (!(key in tries)) order[++stages] = key
        tries[key]++
        for (i = 2; i <= n; i++) {
            split(part[i], f, " ")
            if (f[2] ~ /^stars?$/) stars[key] = f[1]
            if (f[2] == "coins") coins += f[1]
            if (f[2] == "jade") jade += f[1]
        }
        if (head[length(head)] == "won") won[key] = 1
        battles++
    }
    /I\/host: stop frames=/ { frames = $0; sub(/.*frames=/, "", frames); sub(/ .*/, "", frames) }
    END {
        cleared = 0
        for (s = 1; s <= 5; s++) if (("stage " s) in won) cleared++
        if (status != 0) print "The run stopped with exit code " status " (the log says where):"
        else print "Chapter 1 " (cleared == 5 ? "cleared" : "played") " by a new player against the local game server (seed " seed "):"
        for (i = 1; i <= stages; i++) {
            k = order[i]
            lost = tries[k] - (k in won ? 1 : 0)
            printf "  %-14s %s", k, (k in won ? "cleared, " stars[k] " star" (stars[k] == 1 ? "" : "s") : "not cleared")
            if (lost > 0) printf " (%d lost %s)", lost, (lost == 1 ? "try" : "tries")
            printf "\n"
        }
        printf "  earned         %d coins, %d jade in %d battles\n", coins, jade, battles
        seconds = int(frames / 60)
        printf "  time           %d frames, %d min %02d s of game time, %.1f s of wall time to play\n", \
            frames, seconds / 60, seconds % 60, wall / 1000
        print "  report         " run "/report.json"
        print "  log            " run "/zamo.log (the server'"'"'s: " run "/server.log)"
    }' "$run/zamo.log"
exit "$status"
