#!/bin/sh
# Move generation as whole processes, side by side with a chess engine's perft where one is
# installed: perft 6 from the start and perft 5 from Kiwipete, each run in turn with the engine,
# and the median wall time of each printed with their ratio.
#
#   bench/perft_side_by_side.sh [ZRK_BINARY] [RUNS]
#
# ZRK_BINARY defaults to build/src/cli/zrk, RUNS to 5. The engine is looked up as `stockfish`
# on the PATH or in /usr/games; without one the runs of zrk alone are printed.
set -eu

zrk=${1:-build/src/cli/zrk}
runs=${2:-5}
kiwipete='r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1'

if [ ! -x "$zrk" ]; then
    echo "no zrk program at $zrk: build it first or name it as the first argument" >&2
    exit 1
fi
engine=$(command -v stockfish || true)
[ -z "$engine" ] && [ -x /usr/games/stockfish ] && engine=/usr/games/stockfish
if [ -z "$engine" ]; then
    echo "no stockfish installed: timing zrk alone (install one to compare)"
fi

. "$(dirname "$0")/wall_time.sh"
engine_perft() { # FEN-or-startpos depth
    if [ "$1" = startpos ]; then position='position startpos'; else position="position fen $1"; fi
    printf '%s\ngo perft %s\nquit\n' "$position" "$2" | "$engine"
}

compare() { # label depth fen-or-startpos
    label=$1 depth=$2 fen=$3
    ours=$(mktemp) theirs=$(mktemp)
    # One run of each first, not counted: the programs and the pages they read are then cached.
    if [ "$fen" = startpos ]; then set -- "$zrk" perft "$depth"; else set -- "$zrk" perft "$depth" --fen "$fen"; fi
    "$@" >/dev/null
    [ -n "$engine" ] && engine_perft "$fen" "$depth" >/dev/null
    i=0
    while [ "$i" -lt "$runs" ]; do
        seconds "$@" >>"$ours"
        [ -n "$engine" ] && seconds engine_perft "$fen" "$depth" >>"$theirs"
        i=$((i + 1))
    done
    a=$(median <"$ours")
    if [ -n "$engine" ]; then
        b=$(median <"$theirs")
        printf '%-28s zrk %6.3f s   stockfish %6.3f s   ratio %5.2f\n' "$label" "$a" "$b" \
            "$(echo "$a / $b" | bc -l)"
    else
        printf '%-28s zrk %6.3f s\n' "$label" "$a"
    fi
    rm -f "$ours" "$theirs"
}

echo "leaves: $("$zrk" perft 6) from the start, $("$zrk" perft 5 --fen "$kiwipete") from Kiwipete"
compare "perft 6 from the start" 6 startpos
compare "perft 5 from Kiwipete" 5 "$kiwipete"
