#!/bin/sh
# zrk print from an installation: zrk in bin/ runs zrk-print from libexec/zrkchess, wherever the
# installation was put; a zrk without zrk-print says that printing is not available.
# Arguments: the build directory, the cmake program.
set -eu
build=$1
cmake=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null
test -x "$work/prefix/libexec/zrkchess/zrk-print"
test ! -e "$work/prefix/bin/zrk-print"
# Moved after installing: zrk-print is found from where zrk is now.
mv "$work/prefix" "$work/moved"
zrk=$work/moved/bin/zrk
cd "$work"
printf '[Event "E"]\n[White "A"]\n[Black "B"]\n[Result "*"]\n\n1. e4 e5 2. Nf3 *\n' >game.pgn
"$zrk" import game.pgn --into games >/dev/null
printed=$("$zrk" print games/0001.ZRK --pdf out.pdf --diagram 2>/dev/null)
test "$printed" = "$(printf 'out.pdf\t1')"
test "$(head -c 5 out.pdf)" = "%PDF-"

mkdir alone
cp "$zrk" alone/zrk
status=0
message=$(./alone/zrk print games/0001.ZRK --pdf alone.pdf 2>&1) || status=$?
test "$status" = 1
test "$message" = "zrk: printing needs the build with windows (ZRK_WINDOWS=ON)"
test ! -e alone.pdf
echo "zrk print from an installation: passed"
