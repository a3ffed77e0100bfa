# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 Разработчики Зоремки

"""The grid's events as a screen reader hears them: the tests that need the platform's
accessibility bridge on, run in a private X server with a private session bus and an
accessibility bus, as a desktop with a screen reader has them.

Arguments: the test binary, the artifacts directory.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from xsession import XSession, require_programs, skip  # noqa: E402

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
TESTS = "CalcGridInUseTest.aScreenReaderIsTold*"


def main():
    binary, artifacts = sys.argv[1], sys.argv[2]
    require_programs("Xvfb", "dbus-run-session")
    if not os.access(LAUNCHER, os.X_OK):
        skip("not installed here: at-spi2-core")
    with XSession(artifacts) as session:
        env = session.env(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", ZOREMKA_ACCESSIBILITY_BUS="1",
                          LANG="C.UTF-8", LC_ALL="C.UTF-8")
        # The accessibility bus first, then the tests on the same session bus.
        script = (f"{LAUNCHER} --launch-immediately & launcher=$!; sleep 1; "
                  f"'{binary}' --gtest_filter='{TESTS}'; status=$?; kill $launcher; exit $status")
        result = subprocess.run(["dbus-run-session", "--", "sh", "-c", script], env=env,
                                timeout=240)
        return result.returncode


if __name__ == "__main__":
    sys.exit(main())
