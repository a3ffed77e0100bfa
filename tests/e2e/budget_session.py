#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 Разработчики Зоремки
"""The whole program in a real X server, as a person uses it: open the budget table from the main
menu, type two purchases and a limit, press "Итоговая сумма:", save through the file dialog,
return to the main menu and close the program answering its questions. Then the saved file is
checked byte for byte. A screenshot of every step goes to the artifacts directory.

Usage: budget_session.py <zoremka binary> <artifacts directory>
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from xsession import Failure, XSession, require_programs  # noqa: E402
from zoremka import BUDGET, MAIN_MENU, QUESTION_EXIT, QUESTION_SAVE, Program  # noqa: E402

# Where a person clicks in the budget window, at design scale.
BUDGET_FIRST_CELL = (12 + 80, 116 + 30 + 12)  # the "Дата" cell of the first row
BUDGET_LIMIT_FIELD = (829 + 161 / 2, 56 + 33 / 2)  # textBox3
BUDGET_TOTAL_BUTTON = (12 + 201 / 2, 54 + 37 / 2)  # button2, "Итоговая сумма:"
FILE_SAVE, FILE_RETURN = 3, 1  # positions in "Файл"

PURCHASES = [
    ("19.12.2024", "Хлеб ржаной", "45,5", "2"),
    ("20.12.2024", "Молоко 3,2%", "89,9", "3"),
]
LIMIT = "1000"

# Seven columns; every cell followed by a tab, CR LF after every row, the row for new entries
# last. The sums are the line sums the button wrote (45,5 × 2 and 89,9 × 3), the first row carries
# the limit of funds.
EXPECTED = (
    "19.12.2024\tХлеб ржаной\t45,5\t2\t91\t\t1000\t\r\n"
    "20.12.2024\tМолоко 3,2%\t89,9\t3\t269,7\t\t\t\r\n"
    "\t\t\t\t\t\t\t\r\n"
).encode("utf-8")


def main():
    binary, artifacts = sys.argv[1], sys.argv[2]
    require_programs("Xvfb", "openbox", "xdotool", "xprop", "setxkbmap", "import")
    if not os.access(binary, os.X_OK):
        raise Failure(f"no program at {binary}")

    with XSession(artifacts) as x:
        saved = os.path.join(x.work, "бюджет декабрь.txt")
        program = Program(x, binary)

        menu = program.window(MAIN_MENU)
        x.screenshot("main-menu")
        program.press_main_menu_button(menu, 'Таблица "Бюджет"')

        budget = program.window(BUDGET)
        x.screenshot("budget-window")
        # Tab commits a cell and moves on, past the last column to the next row's first.
        program.click_design(budget, BUDGET, BUDGET_FIRST_CELL)
        for row, purchase in enumerate(PURCHASES):
            if row > 0:
                x.key(*["Tab"] * (7 - len(purchase) + 1))
            for column, text in enumerate(purchase):
                if column > 0:
                    x.key("Tab")
                x.type(text)
        x.key("Return")  # ends the editing of the last cell
        x.screenshot("purchases-typed")

        program.click_design(budget, BUDGET, BUDGET_LIMIT_FIELD)
        x.type(LIMIT)
        x.screenshot("limit-typed")
        program.click_design(budget, BUDGET, BUDGET_TOTAL_BUTTON)
        x.screenshot("total-and-balance")

        before = x.visible_windows()
        program.file_menu(budget, BUDGET, FILE_SAVE)
        program.file_dialog(saved, exclude=before)
        x.screenshot("saved")

        before = x.visible_windows()
        program.file_menu(budget, BUDGET, FILE_RETURN)
        second_menu = program.window(MAIN_MENU, exclude=[menu])
        program.answer(QUESTION_SAVE, "н")  # the return question: saved already
        x.screenshot("back-in-main-menu")

        program.press_main_menu_button(second_menu, "Закрыть программу")
        # The exit request asks every window in the order first shown: the start window, the
        # hidden budget window, the second main menu window.
        program.answer(QUESTION_EXIT, "д")
        program.answer(QUESTION_SAVE, "н")
        program.answer(QUESTION_EXIT, "д")
        program.wait_exit()
        if program.exit_code != 0:
            raise Failure(f"the program ended with exit code {program.exit_code}")

        if not os.path.exists(saved):
            raise Failure(f"nothing was saved at {saved}")
        with open(saved, "rb") as f:
            content = f.read()
        with open(os.path.join(artifacts, "saved-budget.txt"), "wb") as f:
            f.write(content)
        if content != EXPECTED:
            raise Failure(f"the saved file differs:\n  expected {EXPECTED!r}\n"
                          f"  got      {content!r}")
    print("budget session: saved file matches byte for byte; questions answered:",
          program.questions)


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
