#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 Разработчики Зоремки
"""The calculation window in a real X server with the system clipboard, as a person uses it: a
grid cell selected, text put on the clipboard by another program (xclip) and pasted with Ctrl+V
into each of the calculator's boxes and the find box; the keypad's decimal key typed into a box
under the US and the Russian layout; Enter in a cell; one click inside a dragged block. Every box is read back through the system
clipboard (Ctrl+A, Ctrl+C in the box, then xclip -o), so the test sees what the person sees. The
program must live through all of it; the run ends with the closing question answered "No".

Usage: calc_session.py <zoremka binary> <artifacts directory>
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from xsession import Failure, XSession, require_programs, wait_for  # noqa: E402
from zoremka import CALC, DESIGN_SIZE, MAIN_MENU, QUESTION_EXIT, QUESTION_SAVE, Program  # noqa: E402

# Centres of the boxes in client coordinates at design scale.
BOXES = {
    "Первое число": (530 + 157 / 2, 75 + 32 / 2),  # textBox1
    "Второе число": (708 + 146 / 2, 75 + 32 / 2),  # textBox2
    "дисплей": (7 + 481 / 2, 44 + 119 / 2),  # textBox4, the calculator display
    "поиск": (881 + 205 / 2, 112 + 31 / 2),  # textBox3, the find box
}
GRID_TOP_LEFT = (7, 169)
ROW_HEADER_WIDTH = 60  # design pixels
ROW_HEIGHT = 24  # real pixels: the grid's row template height
COLUMN_WIDTH = 100  # real pixels: the grid's default column width
FILE_CLOSE = 4  # "Закрыть программу" in "Файл"
FIRST_NUMBER_BUTTON = (530 + 157 / 2, 37 + 34 / 2)  # button1, "Первое число"


class Clipboard:
    """The system clipboard seen from another program."""

    def __init__(self, session):
        self.session = session
        self.owner = None

    def put(self, text):
        self.stop()
        # xclip stays behind to serve the selection until another program takes it over.
        self.owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-i"],
                                      stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL, env=self.session.tool_env())
        self.owner.stdin.write(text.encode("utf-8"))
        self.owner.stdin.close()
        wait_for("xclip to own the clipboard", lambda: self.read() == text, 10)

    def read(self):
        result = subprocess.run(["xclip", "-selection", "clipboard", "-o"],
                                env=self.session.tool_env(), capture_output=True, timeout=10)
        return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None

    def stop(self):
        if self.owner and self.owner.poll() is None:
            self.owner.terminate()
            self.owner.wait()
        self.owner = None


class CalcWindow:
    def __init__(self, program, window):
        self.program = program
        self.x = program.session
        self.window = window

    def click(self, design_point):
        self.program.click_design(self.window, CALC, design_point)

    def cell_point(self, row, column):
        width, height = self.x.geometry(self.window)
        scale_x = width / DESIGN_SIZE[CALC][0]
        scale_y = height / DESIGN_SIZE[CALC][1]
        left = GRID_TOP_LEFT[0] * scale_x + ROW_HEADER_WIDTH * scale_x
        # Below the column header, which is about a row high.
        top = GRID_TOP_LEFT[1] * scale_y + 1.5 * ROW_HEIGHT
        return (int(left + 20 + column * COLUMN_WIDTH),
                int(top + ROW_HEIGHT / 2 + row * ROW_HEIGHT))

    def click_cell(self, row, column):
        self.x.click(self.window, *self.cell_point(row, column))

    def drag(self, start, end):
        """Presses the left button on one cell and lets it go on another."""
        self.x.xdotool("mousemove", "--window", self.window, *self.cell_point(*start))
        self.x.settle(0.1)
        self.x.xdotool("mousedown", "1")
        for step in (0.5, 1.0):
            point = [a + (b - a) * step for a, b in zip(self.cell_point(*start),
                                                        self.cell_point(*end))]
            self.x.xdotool("mousemove", "--window", self.window, *map(int, point))
            self.x.settle(0.1)
        self.x.xdotool("mouseup", "1")
        self.x.settle()

    def alive(self, step):
        self.x.settle(0.5)
        if self.program.process.poll() is not None:
            shot = self.x.screenshot("dead")
            raise Failure(f"the program died ({self.program.process.returncode}) after {step}; "
                          f"see {shot}")


def read_box(calc, clipboard, box):
    """The box's whole text, copied out by the box's own Ctrl+A, Ctrl+C."""
    clipboard.put("-")  # so that a copy that places nothing is seen
    calc.click(BOXES[box])
    calc.x.key("ctrl+a", "ctrl+c")
    calc.alive(f"Ctrl+C in {box}")
    return clipboard.read()


def expect(what, got, wanted):
    if got != wanted:
        raise Failure(f"{what}: expected {wanted!r}, got {got!r}")


def main():
    binary, artifacts = sys.argv[1], sys.argv[2]
    require_programs("Xvfb", "openbox", "xdotool", "xprop", "setxkbmap", "import", "xclip")
    if not os.access(binary, os.X_OK):
        raise Failure(f"no program at {binary}")

    with XSession(artifacts) as x:
        clipboard = Clipboard(x)
        try:
            program = Program(x, binary)
            menu = program.window(MAIN_MENU)
            program.press_main_menu_button(menu, "Таблица для расчётов")
            calc = CalcWindow(program, program.window(CALC))
            x.screenshot("calc-window")

            # Enter commits a cell and moves to the one below: "aa" and "bb" in two rows.
            calc.click_cell(0, 0)
            x.type("aa")
            x.key("Return")
            x.type("bb")
            x.key("Return")
            x.screenshot("two-cells-typed")
            calc.alive("typing into cells")

            # A grid cell selected, the focus in a box, Ctrl+V: the box pastes what another
            # program put on the clipboard, and the cell is left alone.
            for number, box in enumerate(BOXES):
                text = f"12{number},5"
                calc.click_cell(0, 0)
                clipboard.put(text)
                calc.click(BOXES[box])
                x.key("ctrl+a", "ctrl+v")
                calc.alive(f"Ctrl+V in {box}")
                x.screenshot(f"pasted-into-{number}")
                expect(f"the text of {box} after Ctrl+V", read_box(calc, clipboard, box), text)

            # The keypad's decimal key types the decimal comma, under either layout.
            for layouts in (["us", "ru"], ["ru", "us"]):
                subprocess.run(["setxkbmap", "-layout", ",".join(layouts)], env=x.tool_env(),
                               check=True)
                x.settle(0.5)
                calc.click(BOXES["Второе число"])
                x.key("ctrl+a", "BackSpace", "KP_2", "KP_Decimal", "KP_5")
                calc.alive("the keypad")
                subprocess.run(["setxkbmap", "-layout", "us,ru"], env=x.tool_env(), check=True)
                x.settle(0.5)
                expect(f"the keypad's decimal key under {layouts[0]}",
                       read_box(calc, clipboard, "Второе число"), "2,5")

            # The cells hold what was typed: the grid's own copy of a selected cell.
            for row, text in enumerate(["aa", "bb"]):
                clipboard.put("-")
                calc.click_cell(row, 0)
                x.key("ctrl+c")
                calc.alive("Ctrl+C in the grid")
                expect(f"the cell in row {row + 1}", clipboard.read(), text)
            x.screenshot("checked")

            # A drag over two rows and two columns, then one click inside the block: the clicked
            # cell alone is selected, so "Первое число" takes its text (a kept block would give
            # its first cell's, "aa").
            calc.click(BOXES["Первое число"])
            x.key("ctrl+a", "BackSpace")
            calc.drag((0, 0), (1, 1))
            x.screenshot("block-dragged")
            x.settle(1.0)  # no double click
            calc.click_cell(1, 0)
            x.settle(1.0)
            calc.click(FIRST_NUMBER_BUTTON)
            calc.alive("a click inside the block")
            x.screenshot("first-number-taken")
            expect('"Первое число" after a click inside the block',
                   read_box(calc, clipboard, "Первое число"), "bb")

            # "Закрыть программу": the hidden start window asks first, then this window.
            program.file_menu(calc.window, CALC, FILE_CLOSE)
            program.answer(QUESTION_EXIT, "д")
            program.answer(QUESTION_SAVE, "н")
            program.wait_exit()
            if program.exit_code != 0:
                raise Failure(f"the program ended with exit code {program.exit_code}")
        finally:
            clipboard.stop()
    print("calc session: the program pasted into every box with a cell selected and survived")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
