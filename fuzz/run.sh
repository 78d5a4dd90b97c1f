#!/bin/sh
# Builds the fuzz targets and runs each for the given number of seconds (default 60), starting
# from the seed inputs in fuzz/corpus. Exits non-zero when a target crashes; the input that did it
# is left in fuzz-build/artifacts.
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/fuzz-build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DZRK_FUZZ=ON \
  -DZRK_WINDOWS=OFF -DZRK_TESTS=OFF -DZRK_BENCH=OFF >/dev/null
ninja -C "$build" fuzz_game_file fuzz_expand_line fuzz_settings fuzz_pgn_import fuzz_pgn_scan fuzz_shortcut_file fuzz_genius_file
mkdir -p "$build/artifacts"
status=0
for target in game_file expand_line settings pgn_import pgn_scan shortcut_file genius_file; do
  work="$build/corpus/$target"
  mkdir -p "$work"
  echo "== fuzz_$target for $seconds s"
  if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
      "$work" "$root/fuzz/corpus/$target"; then
    echo "fuzz_$target found a crash" >&2
    status=1
  fi
done
exit $status
