# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 Разработчики Зоремки

"""A private X server with a window manager, driven by xdotool, for whole-program tests.

Everything it starts is stopped again by stop() (or on leaving the with-block), also when a test
fails half-way. Screenshots go to the artifacts directory given to the session.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77  # ctest's SKIP_RETURN_CODE for these tests


def skip(reason):
    print(f"SKIPPED: {reason}", flush=True)
    sys.exit(SKIP)


def require_programs(*names):
    missing = [name for name in names if shutil.which(name) is None]
    if missing:
        skip("not installed here: " + ", ".join(missing))


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=20.0, interval=0.1):
    """Calls probe() until it returns something true; raises Failure after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(interval)


class XSession:
    def __init__(self, artifacts, size="1920x1200"):
        self.artifacts = artifacts
        self.size = size
        self.work = tempfile.mkdtemp(prefix="zoremka-e2e-")
        self.home = os.path.join(self.work, "home")
        self.runtime = os.path.join(self.work, "run")
        os.makedirs(self.home)
        os.makedirs(self.runtime, mode=0o700)
        os.makedirs(artifacts, exist_ok=True)
        self.display = None
        self.processes = []
        self.shots = 0

    # -- lifetime --------------------------------------------------------------------------

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.size + "x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=self._log("xvfb"))
        self.processes.append(xvfb)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or xvfb.poll() is not None:
                os.close(read_end)
                skip("Xvfb could not start here (see xvfb.log)")
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        # A Latin and a Russian layout, so that xdotool finds every letter on a key and never
        # remaps one while the program reads the keymap (a remapped first letter gets lost).
        subprocess.run(["setxkbmap", "-layout", "us,ru"], env=self.tool_env(), check=False)
        self.spawn(["openbox", "--sm-disable"], "openbox", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        wait_for("the window manager", self._window_manager_running)

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes.clear()
        shutil.rmtree(self.work, ignore_errors=True)

    def env(self, **extra):
        """The environment of a desktop user in a Russian locale on this display."""
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("QT_", "XDG_", "LC_")) and key not in ("DISPLAY", "LANG")}
        env.update(DISPLAY=self.display, HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                   LANG="ru_RU.UTF-8", LC_ALL="ru_RU.UTF-8", QT_QPA_PLATFORM="xcb")
        env.update(extra)
        return env

    def spawn(self, command, name, **extra):
        process = subprocess.Popen(command, env=self.env(**extra), stdin=subprocess.DEVNULL,
                                   stdout=self._log(name), stderr=subprocess.STDOUT,
                                   cwd=self.home)
        self.processes.append(process)
        return process

    def _log(self, name):
        return open(os.path.join(self.artifacts, name + ".log"), "wb")

    def _window_manager_running(self):
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.tool_env(),
                                capture_output=True, text=True)
        return "window id" in result.stdout

    # -- input and inspection --------------------------------------------------------------

    def tool_env(self):
        # The tools read window titles in the locale's encoding: always UTF-8 for them.
        return self.env(LANG="C.UTF-8", LC_ALL="C.UTF-8")

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.tool_env(),
                                capture_output=True, text=True, timeout=30)
        if check and result.returncode != 0:
            raise Failure(f"xdotool {' '.join(map(str, args))}: {result.stderr.strip()}")
        return result.stdout

    def visible_windows(self):
        out = self.xdotool("search", "--onlyvisible", "--name", "", check=False)
        return [int(line) for line in out.split()]

    def windows(self, title):
        """Visible windows whose title matches the regular expression, in stacking order."""
        # xdotool's own --name matching misses Cyrillic titles: match here instead.
        pattern = re.compile(title)
        return [w for w in self.visible_windows() if pattern.search(self.title(w))]

    def title(self, window):
        return self.xdotool("getwindowname", window, check=False).rstrip("\n")

    def wait_window(self, title, timeout=20.0, exclude=()):
        """Waits until a visible window with a matching title (not one of exclude) is mapped."""
        def probe():
            found = [w for w in self.windows(title) if w not in exclude]
            return found[-1] if found else None
        try:
            window = wait_for(f"a window titled /{title}/", probe, timeout)
        except Failure as failure:
            raise self.failure(str(failure)) from None
        self.settle()
        return window

    def failure(self, message):
        """A Failure that names the windows on the screen, with a screenshot of it."""
        titles = [self.title(w) for w in self.visible_windows()]
        shot = self.screenshot("failure")
        return Failure(f"{message}; visible windows: {[t for t in titles if t]}; see {shot}")

    def wait_gone(self, window, timeout=20.0):
        def probe():
            return window not in self.visible_windows()
        wait_for(f"window {window} to close", probe, timeout)
        self.settle()

    def geometry(self, window):
        """(width, height) of the window's client area."""
        out = self.xdotool("getwindowgeometry", window)
        match = re.search(r"Geometry: (\d+)x(\d+)", out)
        if not match:
            raise Failure(f"no geometry for window {window}: {out}")
        return int(match.group(1)), int(match.group(2))

    def activate(self, window):
        self.xdotool("windowactivate", "--sync", window, check=False)
        self.settle()

    def click(self, window, x, y):
        """A left click at (x, y) in the window's client coordinates."""
        self.xdotool("mousemove", "--window", window, int(x), int(y))
        self.settle(0.1)
        self.xdotool("click", "1")
        self.settle()

    def key(self, *keys):
        for key in keys:
            self.xdotool("key", "--clearmodifiers", key)
            self.settle(0.1)
        self.settle()

    def type(self, text, delay_ms=30):
        self.xdotool("type", "--delay", delay_ms, text)
        self.settle()

    def type_lines(self, lines, delay_ms=15):
        """Types each line and presses Return after it."""
        # xdotool's type takes the rest of its command line as text, and its newline is no
        # Return key for Qt: one type and one key press per line.
        for line in lines:
            self.xdotool("type", "--delay", delay_ms, line)
            self.xdotool("key", "Return")
        self.settle()

    def settle(self, seconds=0.3):
        time.sleep(seconds)

    def screenshot(self, name):
        self.shots += 1
        path = os.path.join(self.artifacts, f"{self.shots:02d}-{name}.png")
        subprocess.run(["import", "-display", self.display, "-window", "root", path],
                       env=self.tool_env(), capture_output=True, timeout=30)
        return path
