#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 Разработчики Зоремки
# Installs what Зоремка needs on Debian 12, from Debian's packages: to build and run it, and with
# --test also what its tests, benchmarks and fuzzing need. Only what is missing is installed; uses
# sudo when not run as root.
set -eu

# Building and running, and building the Debian package (cpack needs file).
packages="build-essential cmake ninja-build pkg-config
qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev libicu-dev
fonts-liberation fonts-liberation2 fonts-dejavu-core file"

# Testing: the test frameworks, clang for fuzzing, a real X server, a private print queue and the
# validators of the desktop files and of the package.
test_packages="python3 libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev
xvfb xauth xdotool xclip x11-utils x11-xkb-utils openbox imagemagick
cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils appstream desktop-file-utils
lintian at-spi2-core dbus-daemon"

case "${1:-}" in
    --test) packages="$packages $test_packages" ;;
    "") ;;
    *) echo "usage: $0 [--test]" >&2; exit 2 ;;
esac

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "setup: these packages are missing and there is no sudo to install them:$missing" >&2
    exit 1
fi
echo "setup: installing$missing"
$as_root apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -qq --no-install-recommends $missing
