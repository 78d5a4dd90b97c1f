#!/usr/bin/env bash
# Two checks of the source tree that need no build, run first by scripts/test:
#  - a Qt header is included only by files in a qt/ folder or in src/app/, so the path of a file
#    says whether it may use Qt (the core targets link no Qt library);
#  - every C++ file is formatted as .clang-format says (`clang-format -i FILE` mends one).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
status=0

outside=$(git grep -l -E '^\s*#\s*include\s*[<"](Q[A-Za-z]|qt)' -- src \
            ':(exclude,glob)src/app/**' ':(exclude,glob)src/**/qt/**' || true)
if [ -n "$outside" ]; then
  echo "Qt headers included outside a qt/ folder or src/app/:"
  echo "$outside" | sed 's/^/  /'
  status=1
fi

mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${sources[@]}" 2>/tmp/zrk-format-check.$$; then
  echo "Files not formatted as .clang-format says (mend with clang-format -i):"
  grep -E ': (error|warning):' /tmp/zrk-format-check.$$ | cut -d: -f1 | sort -u | sed 's/^/  /'
  status=1
fi
rm -f /tmp/zrk-format-check.$$
exit $status
