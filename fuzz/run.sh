#!/bin/sh
# Builds the fuzz targets and runs them, starting from the inputs kept in fuzz/corpus.
#
#   bash fuzz/run.sh [SECONDS]             each target in turn for SECONDS seconds (default 60);
#                                          the test command runs this briefly
#   bash fuzz/run.sh --campaign SECONDS    every target at once for SECONDS seconds, the machine's
#                                          cores shared out among them (ZRK_FUZZ_CORES to use
#                                          fewer); then each target's corpus is merged and
#                                          minimized into fuzz/corpus/TARGET
#
# Every fuzz/TARGET_fuzz.cpp is a target fuzz_TARGET: a new reader needs only its file and its
# line in fuzz/CMakeLists.txt. Exits non-zero when a target crashes; the
# input that did it is left in fuzz-build/artifacts. Inputs named crash-* in fuzz/corpus are
# earlier findings, kept as regression cases: every run replays them, and the merge keeps them.
set -eu
campaign=0
if [ "${1:-}" = "--campaign" ]; then
  campaign=1
  shift
fi
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/fuzz-build"
targets=$(for f in "$root"/fuzz/*_fuzz.cpp; do basename "$f" _fuzz.cpp; done)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DZRK_FUZZ=ON \
  -DZRK_WINDOWS=OFF -DZRK_TESTS=OFF -DZRK_BENCH=OFF >/dev/null
ninja -C "$build" $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)
mkdir -p "$build/artifacts" "$build/logs"
options="-timeout=10 -rss_limit_mb=2048 -print_final_stats=1"

if [ $campaign -eq 0 ]; then
  status=0
  for target in $targets; do
    work="$build/corpus/$target"
    mkdir -p "$work" "$root/fuzz/corpus/$target"
    echo "== fuzz_$target for $seconds s"
    # shellcheck disable=SC2086
    if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" $options \
        -artifact_prefix="$build/artifacts/$target-" "$work" "$root/fuzz/corpus/$target"; then
      echo "fuzz_$target found a crash" >&2
      status=1
    fi
  done
  exit $status
fi

# Campaign: the cores are shared out evenly, each target running that many workers in libFuzzer's
# fork mode, which goes on after a crash (-ignore_crashes) so one finding does not end the search.
count=$(echo "$targets" | wc -w)
cores=${ZRK_FUZZ_CORES:-$(nproc)}
workers=$((cores / count))
[ "$workers" -ge 1 ] || workers=1
echo "== campaign: $count targets, $workers workers each, $seconds s"
stamp="$build/campaign-start"
: >"$stamp"
pids=""
for target in $targets; do
  work="$build/corpus/$target"
  mkdir -p "$work" "$root/fuzz/corpus/$target"
  # shellcheck disable=SC2086
  "$build/fuzz/fuzz_$target" -fork="$workers" -ignore_crashes=1 -max_total_time="$seconds" \
    $options -artifact_prefix="$build/artifacts/$target-" \
    "$work" "$root/fuzz/corpus/$target" >"$build/logs/$target.log" 2>&1 &
  pids="$pids $!"
done
for pid in $pids; do wait "$pid" || true; done

# Each corpus is merged into a fresh folder that keeps only inputs adding coverage, then replaces
# the generated inputs kept before (those named by their SHA-1, as libFuzzer names them). Inputs
# with names of their own, the hand-made seeds and the earlier findings, stay whatever their
# coverage, and are not kept twice.
status=0
for target in $targets; do
  kept="$root/fuzz/corpus/$target"
  merged="$build/merged/$target"
  rm -rf "$merged"
  mkdir -p "$merged"
  "$build/fuzz/fuzz_$target" -merge=1 "$merged" "$kept" "$build/corpus/$target" \
    >"$build/logs/$target-merge.log" 2>&1
  for f in "$kept"/*; do
    case $(basename "$f") in
      *[!0-9a-f]*) named=1 ;;
      ???????????????????????????????????????? ) named=0 ;;
      *) named=1 ;;
    esac
    if [ $named -eq 1 ]; then
      rm -f "$merged/$(sha1sum <"$f" | cut -c1-40)"
    else
      rm -f "$f"
    fi
  done
  cp "$merged"/* "$kept/" 2>/dev/null || true
  log="$build/logs/$target.log"
  last=$(grep -E '#[0-9]+:? +(DONE|cov:|pulse)' "$log" | tail -n 1 || true)
  crashes=$(find "$build/artifacts" -name "$target-*" -type f -newer "$stamp" | wc -l)
  echo "== fuzz_$target: $last; $(ls "$kept" | wc -l) inputs kept; $crashes new findings"
  [ "$crashes" -eq 0 ] || status=1
done
exit $status
