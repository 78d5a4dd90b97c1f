#!/bin/sh
# zrk import as a whole process, side by side with Scid's import of the same PGN file into a
# database of its own where Scid is installed: each run in turn with Scid's, and the median wall
# time of each printed with their ratio.
#
#   bench/import_side_by_side.sh [ZRK_BINARY] [RUNS] [PGN_FILE]
#
# ZRK_BINARY defaults to build/src/cli/zrk, RUNS to 7. Without PGN_FILE, 10,000 random games are
# made by random_pgn_file from the same build. Scid is run as `tkscid` (on the PATH or in
# /usr/games) with a script that creates a database and imports the file; without it the runs
# of zrk alone are printed. zrk syncs its folder to the disk before it takes its name; Scid
# leaves its database to the system's own time, so the ratio flatters Scid a little.
set -eu

zrk=${1:-build/src/cli/zrk}
runs=${2:-7}
pgn=${3:-}

if [ ! -x "$zrk" ]; then
    echo "no zrk program at $zrk: build it first or name it as the first argument" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "$pgn" ]; then
    maker=$(dirname "$zrk")/../../bench/random_pgn_file
    if [ ! -x "$maker" ]; then
        echo "no random_pgn_file at $maker: name a PGN file as the third argument" >&2
        exit 1
    fi
    pgn=$work/games.pgn
    "$maker" "$pgn" 10000 >/dev/null
fi
pgn=$(cd "$(dirname "$pgn")" && pwd)/$(basename "$pgn")

scid=$(command -v tkscid || true)
[ -z "$scid" ] && [ -x /usr/games/tkscid ] && scid=/usr/games/tkscid
if [ -z "$scid" ]; then
    echo "no tkscid installed: timing zrk alone (install scid to compare)"
fi
cat >"$work/import.tcl" <<'TCL'
set base [sc_base create SCID4 [lindex $argv 0]]
sc_base import $base [lindex $argv 1]
sc_base close $base
exit
TCL

. "$(dirname "$0")/wall_time.sh"

ours=$work/ours theirs=$work/theirs
# Each run writes a folder (or a database) of its own, all removed at the end; one run of each
# first, not counted, so the programs and the PGN file are in the system's cache.
i=0
while [ "$i" -le "$runs" ]; do
    t=$(seconds "$zrk" import "$pgn" --into "$work/zrk$i")
    [ "$i" -gt 0 ] && echo "$t" >>"$ours"
    if [ -n "$scid" ]; then
        t=$(seconds "$scid" "$work/import.tcl" "$work/scid$i" "$pgn")
        [ "$i" -gt 0 ] && echo "$t" >>"$theirs"
    fi
    i=$((i + 1))
done
games=$(ls "$work/zrk0" | wc -l)
a=$(median <"$ours")
if [ -n "$scid" ]; then
    b=$(median <"$theirs")
    printf 'import of %s games   zrk %6.3f s   scid %6.3f s   ratio %5.2f\n' "$games" "$a" "$b" \
        "$(echo "$a / $b" | bc -l)"
else
    printf 'import of %s games   zrk %6.3f s\n' "$games" "$a"
fi
