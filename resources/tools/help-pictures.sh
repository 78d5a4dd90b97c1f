#!/usr/bin/env bash
# Takes the pictures of the help pages from the real program, so that they show the windows as
# they are. It builds nothing: give it the built program.
#
#   resources/tools/help-pictures.sh build/src/app/zrkchess [DISPLAY]
#
# It needs Xvfb, openbox, xdotool, xwd and convert (Debian: xvfb openbox xdotool x11-apps
# imagemagick) and the command-line companion zrk (found beside zrkchess in the build tree or
# installed, or on the PATH), which makes the sample games. It starts its own X server on DISPLAY
# (:49 unless given), opens each window with the keys a user would press, takes a picture of that
# window alone into resources/help/pictures/NAME.png and closes it again. Run it by hand after a
# window has changed, look at the pictures, and commit them; the tests do not run it.
set -euo pipefail

program=$(realpath "${1:?usage: help-pictures.sh path/to/zrkchess [DISPLAY]}")
export DISPLAY=${2:-:49}
here=$(cd "$(dirname "$0")/.." && pwd)
out=$here/help/pictures
zrk=$(dirname "$program")/../cli/zrk
[ -x "$zrk" ] || zrk=$(dirname "$program")/zrk
[ -x "$zrk" ] || zrk=$(command -v zrk)

work=$(mktemp -d)
pids=()
finish() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap finish EXIT

# Two games of one opening in a collection.
mkdir -p "$work/games"
cat >"$work/sample.pgn" <<'PGN'
[Event "Club correspondence 2026"]
[White "Ann Archer"]
[Black "Ben Brook"]
[Date "2026.03.01"]
[Result "*"]

1. e4 e5 2. Nf3 Nc6 (2... d6 3. d4 exd4) 3. Bb5 {The Spanish game} a6 4. Ba4 Nf6
5. O-O Be7 *

[Event "Club correspondence 2026"]
[White "Carl Cole"]
[Black "Ann Archer"]
[Date "2026.03.02"]
[Result "1/2-1/2"]

1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 1/2-1/2
PGN
(cd "$work/games" && "$zrk" import ../sample.pgn --variations >/dev/null 2>&1)
game=$(ls "$work"/games/*/0001.* | head -n 1)
collection=$(dirname "$game")
printf '%s\r\n' "Only move" "Thank you for the game" "Your move, please" >"$collection/ShortCut.TXT"

Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
(cd "$collection" && exec "$program" "$game") >/dev/null 2>&1 &
pids+=($!)
main=$(xdotool search --sync --onlyvisible --name '^ZRK Chess' | head -n 1)
sleep 1

mkdir -p "$out"

# The window that has the focus now, once it is not the main window.
active_window() {
    local id
    for _ in $(seq 50); do
        id=$(xdotool getactivewindow 2>/dev/null || true)
        if [ -n "$id" ] && [ "$id" != "$main" ]; then
            echo "$id"
            return
        fi
        sleep 0.1
    done
    echo "no window opened" >&2
    return 1
}

# picture NAME WINDOW: the window alone, as PNG, in as few colours as it needs.
picture() {
    sleep 0.7
    xwd -silent -id "$2" | convert xwd:- -strip -colors 64 "$out/$1.png"
    echo "$out/$1.png"
}

keys() {
    xdotool key --delay 150 "$@"
    sleep 0.5
}

# Each window: open it with its key or tool button, picture it, close it. The tool bar's
# buttons are 30 pixels apart, from 4 pixels in, below the menu bar.
tool_button() {
    xdotool mousemove --window "$main" $((4 + 30 * $1 + 14)) 37 click 1
    sleep 0.5
}
xdotool windowactivate --sync "$main"
picture main "$main"

keys F11
picture game_details "$(active_window)"
keys Escape

keys F12
picture move_details "$(active_window)"
keys Escape

tool_button 0
picture analysis "$(active_window)"
keys Escape

# F10 makes the moves so far the Game line and puts the reply into the e-mail window.
keys F10
keys F6
picture email_window "$(active_window)"
keys Escape

keys F5
picture shortcut_texts "$(active_window)"
keys Escape
