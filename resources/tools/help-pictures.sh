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

work=$(mktemp -d "${TMPDIR:-/tmp}/chess.XXXXXX")
pids=()
# The program, the window manager and the X server it started, in that order.
finish() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

# A collection of two games of one opening.
mkdir -p "$work/games"
cat >"$work/club.pgn" <<'PGN'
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
(cd "$work/games" && "$zrk" import ../club.pgn --variations >/dev/null 2>&1)
game=$(ls "$work"/games/*/0001.* | head -n 1)
collection=$(dirname "$game")
cp "$work/club.pgn" "$collection/club.pgn"
# Ann Archer is the user: White in the first game, Black in the second; both in the library.
(
    cd "$collection"
    "$zrk" details 0001.* --set iPlayed=White --set excludedFromLibrary=false
    "$zrk" details 0002.* --set iPlayed=Black --set excludedFromLibrary=false
    "$zrk" library create
) >/dev/null 2>&1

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

# picture NAME WINDOW: the window alone with its title bar, which names it, as PNG in as few
# colours as it needs. The title bar is cut out of the whole screen by the frame extents the
# window manager gives the window.
picture() {
    sleep 0.7
    local x y width height left right top bottom
    eval "$(xwininfo -id "$2" | awk '/Absolute upper-left X/ {print "x=" $NF}
        /Absolute upper-left Y/ {print "y=" $NF} /Width:/ {print "width=" $NF}
        /Height:/ {print "height=" $NF}')"
    read -r left right top bottom < <(xprop -id "$2" _NET_FRAME_EXTENTS |
        sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\)/\1 \2 \3 \4/p')
    local crop=$((width + ${left:-0} + ${right:-0}))x$((height + ${top:-0} + ${bottom:-0}))
    crop+=+$((x - ${left:-0}))+$((y - ${top:-0}))
    # The window's own contents come from the window itself, which the screen may not show yet.
    xwd -silent -id "$2" | convert xwd:- "$work/window.png"
    xwd -silent -root | convert xwd:- -crop "$crop" +repage "$work/window.png" \
        -geometry "+${left:-0}+${top:-0}" -composite -strip -colors 64 "$out/$1.png"
    echo "$out/$1.png"
}

keys() {
    xdotool key --delay 150 "$@"
    sleep 0.5
}

# menu LETTER KEY...: opens a menu of the main window and presses the keys in it, one at a time,
# as the menu needs a moment to open.
menu() {
    xdotool windowactivate --sync "$main"
    xdotool key "alt+$1"
    shift
    for key in "$@"; do
        sleep 0.6
        xdotool key "$key"
    done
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
keys F3

# Windows from the menus. A letter picks the menu item it marks; where two items share a letter
# (File has Email Window and Export, PGN file(s) and Print Game) the first press picks the first.
menu f e e Return
picture copy_to_clipboard "$(active_window)"
keys Escape

menu f t
search=$(active_window)
xdotool type --delay 50 "Spanish"
keys Return
sleep 1
picture text_search "$search"
keys Escape

menu f d
compress=$(active_window)
sleep 1
picture compress "$compress"
keys Escape

menu f p Return
active_window >/dev/null
xdotool type --delay 30 "$collection/club.pgn"
keys Return
sleep 1
picture pgn_games "$(active_window)"
keys Escape

# Library > Load, then the games the position on the board occurs in.
menu l l
active_window >/dev/null
sleep 2
keys Escape
xdotool windowactivate --sync "$main"
# The hit button (for example "1 hit") stands 8 pixels right of the eleven tool buttons.
xdotool mousemove --window "$main" $((4 + 30 * 11 + 8 + 32)) 37 click 1
sleep 0.5
picture hit_list "$(active_window)"
keys Escape
