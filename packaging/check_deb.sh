#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 Разработчики Зоремки
# Builds the Debian package from a built tree into a temporary folder and checks what it holds:
# the program, the desktop entry, the metainfo, every icon size, the copyright file, the changelog
# and the manual page, and dependencies found by dpkg-shlibdeps beside the ones named by hand; then
# lintian must find no error (its warnings are shown). Exits 77 (skipped) without Debian's tools.
#
# Usage: check_deb.sh <build directory> <icon size>...
set -eu
build=$1
shift
for tool in cpack dpkg-deb dpkg-shlibdeps file; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed here (cmake, dpkg-dev, file)"
        exit 77
    fi
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log"
    exit 1
}
deb=$(ls "$out"/zoremka_*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
status=0
expect() {
    if ! printf '%s\n' "$contents" | grep -qx "$1"; then
        echo "missing from the package: $1"
        status=1
    fi
}
expect ./usr/bin/zoremka
expect ./usr/share/applications/ru.zoremka.Zoremka.desktop
expect ./usr/share/metainfo/ru.zoremka.Zoremka.metainfo.xml
expect ./usr/share/doc/zoremka/copyright
expect ./usr/share/doc/zoremka/changelog.gz
expect ./usr/share/man/man1/zoremka.1.gz
for size in "$@"; do
    expect "./usr/share/icons/hicolor/${size}x${size}/apps/ru.zoremka.Zoremka.png"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6printsupport6 libicu72 qt6-translations-l10n \
    fonts-liberation fonts-liberation2 fonts-dejavu-core; do
    case ", $depends," in
    *", $package"[\ ,]*) ;;
    *)
        echo "not among the dependencies: $package (Depends: $depends)"
        status=1
        ;;
    esac
done
extra=$(printf '%s\n' "$contents" | grep -v -e '/$' -e '^./usr/bin/zoremka$' \
    -e '^./usr/share/applications/' -e '^./usr/share/metainfo/' -e '^./usr/share/icons/' \
    -e '^./usr/share/doc/zoremka/' -e '^./usr/share/man/man1/' || true)
if [ -n "$extra" ]; then
    echo "unexpected files in the package:"
    echo "$extra"
    status=1
fi
if command -v lintian >/dev/null 2>&1; then
    # As root (CI) lintian warns that it would rather not run so; that is no finding.
    lintian --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1 || true
    grep -v '^running with root privileges' "$out/lintian.log" || true
    if grep -q '^E: ' "$out/lintian.log"; then
        echo "lintian found errors in the package"
        status=1
    fi
else
    echo "lintian is not installed here: the package is not checked by it"
fi
[ "$status" -eq 0 ] && echo "$(basename "$deb"): $(printf '%s\n' "$contents" | grep -vc '/$') files; Depends: $depends"
exit $status
