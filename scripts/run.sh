#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 Разработчики Зоремки
# Sets everything up on a fresh Debian 12 machine, builds Зоремка and starts it.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build" -DZOREMKA_TESTS=OFF -DZOREMKA_BENCH=OFF
exec "$here/build/app/zoremka"
