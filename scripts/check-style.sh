#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 Разработчики Зоремки
# House checks: clang-format, no Latin look-alike letter inside a Cyrillic name (a silent second
# identifier), and the licence line in every source file.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h' | grep -v '/build')
status=0
if command -v clang-format >/dev/null 2>&1; then
    # shellcheck disable=SC2086
    clang-format --dry-run -Werror $files || status=1
fi
# A single Latin look-alike letter between two Cyrillic ones, or the reverse, is a silent second
# identifier (a Latin "o" in "копировать"). Acronyms such as "PDF" inside a name are fine.
# shellcheck disable=SC2086
bad=$(printf '%s\n' $files | python3 -c '
import re, sys
bad = re.compile(r"[а-яёА-ЯЁ][aceopxyABCEHKMOPTX][а-яёА-ЯЁ]|[a-zA-Z][асеорхуАВСЕНКМОРТХ][a-zA-Z]")
for f in sys.stdin.read().split():
    for n, line in enumerate(open(f, encoding="utf-8", errors="replace"), 1):
        for m in bad.finditer(line):
            print(f"{f}:{n}: ...{line[max(0, m.start() - 12):m.end() + 12].strip()}...")
')
if [ -n "$bad" ]; then
    echo "Mixed-script names (a Latin letter inside a Cyrillic name?):"
    echo "$bad"
    status=1
fi
# Every source file names its licence in its first lines.
# shellcheck disable=SC2046
unlicensed=$(for f in $(git ls-files '*.cpp' '*.h' '*CMakeLists.txt' '*.cmake' '*.sh' '*.py' \
    .ci/run 2>/dev/null); do
    head -n 3 "$f" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || echo "$f"
done)
if [ -n "$unlicensed" ]; then
    echo "Without the line \"SPDX-License-Identifier: GPL-3.0-or-later\" in its first three lines:"
    echo "$unlicensed"
    status=1
fi
# Every source file is named in the build file of its folder (tests/<folder>/ in tests/): the
# libraries and the test binaries list their files, and a file left out would not be built or,
# for a test, never run.
unlisted=$(for f in $(git ls-files '*.cpp' '*.h' 2>/dev/null); do
    dir=$(dirname "$f")
    case "$dir" in
        tests/e2e | tests/*/*) continue ;; # no C++ built there / fixtures
        tests/*) build=tests/CMakeLists.txt name=${f#tests/*/} ;;
        tools | fuzz | fuzz/*) continue ;; # named by the build of the targets using them
        *) build=$dir/CMakeLists.txt name=$(basename "$f") ;;
    esac
    [ -f "$build" ] || continue
    grep -qE "(^|[ /])$name([ )]|\$)" "$build" || echo "$f"
done)
if [ -n "$unlisted" ]; then
    echo "Not named in their folder's CMakeLists.txt:"
    echo "$unlisted"
    status=1
fi
exit $status
