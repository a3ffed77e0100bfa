#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 Разработчики Зоремки
"""The program's footprint on a real X server (Xvfb with a window manager), side by side with a
bare Qt window with a menu and a button (bench_bare_window) started the same way:

- start-up: from starting the process to the first frame Qt flushes to the window (Qt's own
  painting log, qt.widgets.painting, on both programs alike);
- memory at the main menu: VmRSS and VmHWM from /proc once the first frame is on the screen and
  the program has settled;
- a trip to a tool and back: "Таблица \"Бюджет\"", then "Файл" → "Возврат в основное меню" and No
  to the save question, repeated; the resident memory it leaves behind, per trip.

The two programs take turns, so that a busy machine slows both alike; the medians are reported.

Usage: desktop_footprint.py <zoremka> <bench_bare_window> [rounds] [trips]
"""

import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

from xsession import Failure, XSession, require_programs, wait_for  # noqa: E402
from zoremka import BUDGET, MAIN_MENU, QUESTION_SAVE, Program  # noqa: E402

FILE_RETURN = 1  # "Возврат в основное меню", the first item of the budget window's "Файл"
SETTLE = 1.0  # seconds after the first frame before memory is read


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise Failure(f"no {field} for process {pid}")


def start_once(session, binary):
    """Starts the binary, waits for its first flushed frame; returns the seconds that took and
    the resident and peak memory (kB) once it settled."""
    env = session.env(QT_LOGGING_RULES="qt.widgets.painting=true")
    started = time.monotonic()
    process = subprocess.Popen([binary], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               cwd=session.home)
    try:
        for raw in process.stderr:
            line = raw.decode("utf-8", "replace")
            if line.startswith("qt.widgets.painting: Flushing QRegion("):
                seconds = time.monotonic() - started
                break
        else:
            raise Failure(f"{binary} ended before it painted")
        # Keep reading the log so that the program never blocks on a full pipe.
        drain = subprocess.Popen(["cat"], stdin=process.stderr, stdout=subprocess.DEVNULL)
        time.sleep(SETTLE)
        rss, hwm = status_kb(process.pid, "VmRSS"), status_kb(process.pid, "VmHWM")
    finally:
        process.kill()
        process.wait()
    drain.wait()
    return seconds, rss, hwm


def trips(session, binary, count):
    """Resident memory (kB) after the first trip and after count more."""
    program = Program(session, binary)
    menu = program.window(MAIN_MENU)
    readings = []
    for trip in range(count + 1):
        program.press_main_menu_button(menu, 'Таблица "Бюджет"')
        budget = program.window(BUDGET)
        program.file_menu(budget, BUDGET, FILE_RETURN)
        menu = program.window(MAIN_MENU, exclude=[menu])
        program.answer(QUESTION_SAVE, "н")
        session.settle(SETTLE)
        if trip == 0 or trip == count:
            readings.append(status_kb(program.process.pid, "VmRSS"))
    program.process.kill()
    program.process.wait()
    return readings


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    zoremka, bare = (os.path.abspath(path) for path in sys.argv[1:3])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    trip_count = int(sys.argv[4]) if len(sys.argv) > 4 else 20
    require_programs("Xvfb", "openbox", "xdotool", "xprop", "setxkbmap")
    artifacts = os.path.join(os.getcwd(), "desktop_footprint")
    results = {"bare": [], "zoremka": []}
    with XSession(artifacts) as session:
        for round_ in range(rounds):
            order = [("bare", bare), ("zoremka", zoremka)]
            if round_ % 2:
                order.reverse()
            for name, binary in order:
                results[name].append(start_once(session, binary))
        first, last = trips(session, zoremka, trip_count)

    def median(name, index):
        return statistics.median(reading[index] for reading in results[name])

    print(f"{'':24}{'bare window':>14}{'zoremka':>14}{'ratio':>8}")
    for label, index, unit, scale in (("start-up to first frame", 0, "ms", 1000),
                                      ("VmRSS at the main menu", 1, "MB", 1 / 1024),
                                      ("VmHWM at the main menu", 2, "MB", 1 / 1024)):
        b, z = median("bare", index) * scale, median("zoremka", index) * scale
        print(f"{label:24}{b:11.1f} {unit}{z:11.1f} {unit}{z / b:8.2f}")
    per_trip = (last - first) / 1024 / trip_count
    print(f"a trip to the budget table and back: {per_trip:.2f} MB each "
          f"({first / 1024:.1f} MB after the first, {last / 1024:.1f} MB after {trip_count} more)")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
