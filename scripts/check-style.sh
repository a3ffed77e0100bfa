#!/bin/sh
# House checks: clang-format, and no Latin look-alike letter inside a Cyrillic name (a silent
# second identifier).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h' | grep -v '/build')
status=0
if command -v clang-format >/dev/null 2>&1; then
    # shellcheck disable=SC2086
    clang-format --dry-run -Werror $files || status=1
fi
# Identifiers holding Cyrillic must be Cyrillic letters followed by an ASCII tail (a word right
# after a backslash is a string escape such as \n, not a name).
# shellcheck disable=SC2086
bad=$(LC_ALL=C.UTF-8 grep -HnoP '(*UCP)(?<!\\)\b\w*\p{Cyrillic}\w*\b' $files \
      | LC_ALL=C.UTF-8 grep -vP '(*UCP)^[^:]+:\d+:\p{Cyrillic}*[A-Za-z0-9_]*$' || true)
if [ -n "$bad" ]; then
    echo "Mixed-script names (a Latin letter inside a Cyrillic name?):"
    echo "$bad"
    status=1
fi
exit $status
