# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 Разработчики Зоремки

"""What the whole-program tests know of Зоремка's windows: titles, design sizes, where the
controls a person clicks stand (at design scale), and how questions are answered."""

import os
import subprocess

from xsession import Failure, wait_for

MAIN_MENU = r'^Главное меню "Зоремка"\.'
EDITOR = r"^Текстовый редактор$"
BUDGET = r'^Таблица "Бюджет"$'
CALC = r"^ Таблица$"
QUESTION_EXIT = r"^Вы уверены\?$"
QUESTION_SAVE = r"^Внимательно!$"

# Client sizes at design scale; every window scales by its font, so a window's real client size
# divided by its design size gives the scale for the positions below.
DESIGN_SIZE = {MAIN_MENU: (1332, 783), EDITOR: (1332, 783), BUDGET: (1468, 779),
               CALC: (1472, 783)}

# Centres of controls in client coordinates at design scale.
MAIN_MENU_BUTTONS = {
    "Текстовый редактор": (63 + 321 / 2, 233 + 210 / 2),
    "Таблица для расчётов": (965 + 306 / 2, 233 + 210 / 2),
    'Таблица "Бюджет"': (527 + 298 / 2, 233 + 210 / 2),
    "Закрыть программу": (527 + 298 / 2, 503 + 120 / 2),
}
FILE_MENU_TITLE = (32, 19)  # "Файл", the first title of every window's menu bar


class Program:
    """The running program on an XSession."""

    def __init__(self, session, binary, **env):
        self.session = session
        self.process = session.spawn([os.path.abspath(binary)], "zoremka", **env)
        self.questions = []  # titles of the boxes answered, in order

    def window(self, title, exclude=()):
        window = self.session.wait_window(title, exclude=exclude)
        self.check_running()
        return window

    def check_running(self):
        if self.process.poll() is not None:
            raise Failure(f"the program ended early with exit code {self.process.returncode}")

    def click_design(self, window, title, point):
        width, height = self.session.geometry(window)
        design_width, design_height = DESIGN_SIZE[title]
        x = point[0] * width / design_width
        y = point[1] * height / design_height
        self.session.click(window, x, y)

    def press_main_menu_button(self, window, caption):
        self.click_design(window, MAIN_MENU, MAIN_MENU_BUTTONS[caption])

    def file_menu(self, window, title, position):
        """Opens "Файл" with the mouse and picks its item at position (1 = the first)."""
        self.session.activate(window)
        before = self.session.visible_windows()
        self.click_design(window, title, FILE_MENU_TITLE)
        # The keys go to the menu only once it is on the screen, which takes longer on a busy
        # machine.
        try:
            wait_for('the "Файл" menu to open',
                     lambda: set(self.session.visible_windows()) - set(before), 10)
        except Failure as failure:
            raise self.session.failure(str(failure)) from None
        self.session.key(*["Down"] * position, "Return")

    def answer(self, title, letter):
        """Answers the next box titled title by the underlined letter of a button ("д", "н")."""
        box = self.window(title)
        self.session.screenshot("question")
        self.session.activate(box)
        self.session.type(letter)
        self.session.wait_gone(box)
        self.questions.append((title, letter))

    def file_dialog(self, path, exclude):
        """Types path into the open or save dialog that opens next (any window but exclude) and
        confirms it."""
        dialog = self.window(".", exclude=exclude)
        self.session.activate(dialog)
        self.session.screenshot("file-dialog")
        self.session.key("ctrl+a")
        self.session.type(path)
        self.session.screenshot("file-dialog-typed")
        self.session.key("Return")
        self.session.wait_gone(dialog)

    def wait_exit(self, timeout=20.0):
        try:
            return wait_for("the program to end", lambda: self.process.poll() is not None, timeout)
        except Failure as failure:
            raise self.session.failure(str(failure)) from None
        finally:
            if self.process.poll() is None:
                self.process.kill()
                self.process.wait()

    @property
    def exit_code(self):
        return self.process.returncode


def run_checked(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs)
