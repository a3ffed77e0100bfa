#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 Разработчики Зоремки
"""Printing on a real printer queue: a private cupsd with Debian's PDF printer as the default
queue, the program in a real X server. The editor's "Печать" (its preview, whose own print button
prints at once, then the print when the preview closes) and the budget table's "Печать таблицы"
(its print dialog) run for real; the pages that cups-pdf writes are counted, and the text is read
from the PDF the program sent to the queue (cups-pdf's own PDFs carry no text that can be
extracted).

Usage: cups_printing.py <zoremka binary> <artifacts directory>
"""

import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cupsd import Cupsd, pdf_pages, pdf_text, require_cups  # noqa: E402
from xsession import Failure, XSession, require_programs  # noqa: E402
from zoremka import (BUDGET, EDITOR, MAIN_MENU, QUESTION_EXIT, QUESTION_SAVE,  # noqa: E402
                     Program)

EDITOR_TEXT_AREA = (400, 300)  # inside richTextBox1, at design scale
EDITOR_PRINT, EDITOR_RETURN = 5, 1  # positions in the editor's "Файл"
PREVIEW_PRINT_BUTTON = (16, 16)  # the first button of the preview's toolbar
BUDGET_OPEN, BUDGET_PRINT, BUDGET_CLOSE = 2, 5, 4  # positions in the budget window's "Файл"

# 55 lines: 50 on the first page, 5 on the second.
EDITOR_LINES = [f"Строка {n}" for n in range(1, 56)]
# 30 purchases and the row for new entries on two landscape pages. The columns are a little wider
# than the paper, so the table prints smaller: more than the 26 rows of full size on the first page.
# The first row also carries a limit of funds, as a saved budget table does.
TABLE_ROWS = [(f"{n:02d}.12.2024", f"Товар {n}", f"{n},5", "1") for n in range(1, 31)]


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_job(cups, number, name, artifacts):
    """Waits for the job; checks that cups-pdf wrote as many pages as the program sent and
    returns the text of each page the program sent."""
    pdf, job_file = cups.wait_job(number)
    shutil.copy(pdf, os.path.join(artifacts, f"{name}-cups-pdf.pdf"))
    check(os.path.exists(job_file), f"{name}: cupsd kept no job file at {job_file}")
    shutil.copy(job_file, os.path.join(artifacts, f"{name}-sent.pdf"))
    pages, sent = pdf_pages(pdf), pdf_pages(job_file)
    check(pages == sent, f"{name}: cups-pdf wrote {pages} pages of the {sent} sent")
    texts = [pdf_text(job_file, page) for page in range(1, sent + 1)]
    with open(os.path.join(artifacts, f"{name}.txt"), "w") as f:
        f.write("\f".join(texts))
    print(f"{name}: {pages} pages at the printer")
    return texts


def check_rows(name, page_text, labels, first, last):
    """The page holds the rows first..last, and no other, of the numbered labels."""
    numbers = [int(n) for n in re.findall(labels + r" (\d+)\b", page_text)]
    check(numbers == list(range(first, last + 1)),
          f"{name}: expected rows {first}..{last} on the page, found {numbers}")


def main():
    binary, artifacts = sys.argv[1], sys.argv[2]
    require_programs("Xvfb", "openbox", "xdotool", "xprop", "setxkbmap", "import")
    require_cups()

    with Cupsd(artifacts) as cups, XSession(artifacts) as x:
        table = os.path.join(x.work, "покупки.txt")
        with open(table, "wb") as f:
            for row in TABLE_ROWS:
                f.write(("\t".join(row) + "\t\t\t\t\r\n").encode("utf-8"))

        program = Program(x, binary, CUPS_SERVER=cups.socket)
        menu = program.window(MAIN_MENU)
        program.press_main_menu_button(menu, "Текстовый редактор")

        editor = program.window(EDITOR)
        program.click_design(editor, EDITOR, EDITOR_TEXT_AREA)
        x.type_lines(EDITOR_LINES)
        x.screenshot("editor-typed")
        before = x.visible_windows()
        program.file_menu(editor, EDITOR, EDITOR_PRINT)
        preview = program.window(".", exclude=before)
        x.screenshot("editor-preview")
        width, height = x.geometry(preview)
        check((width, height) == (400, 300), f"editor: the preview opened at {width}x{height}")
        x.activate(preview)
        # The preview's own print button, first on its toolbar, prints at once: no dialog.
        x.click(preview, *PREVIEW_PRINT_BUTTON)
        pages = check_job(cups, 1, "editor-from-preview", artifacts)
        check(len(pages) == 2, f"editor from the preview: {len(pages)} pages, expected 2")
        check_rows("editor from the preview, page 1", pages[0], "Строка", 1, 50)
        check(preview in x.visible_windows(), "editor: the preview closed after its print")
        x.screenshot("editor-preview-printed")
        x.activate(preview)
        x.key("Escape")  # closing the preview prints on the default printer once more
        x.wait_gone(preview)
        pages = check_job(cups, 2, "editor", artifacts)
        check(len(pages) == 2, f"editor: {len(pages)} pages, expected 2")
        check_rows("editor page 1", pages[0], "Строка", 1, 50)
        check_rows("editor page 2", pages[1], "Строка", 51, 55)

        program.file_menu(editor, EDITOR, EDITOR_RETURN)
        second_menu = program.window(MAIN_MENU, exclude=[menu])
        program.answer(QUESTION_SAVE, "н")
        program.press_main_menu_button(second_menu, 'Таблица "Бюджет"')

        budget = program.window(BUDGET)
        before = x.visible_windows()
        program.file_menu(budget, BUDGET, BUDGET_OPEN)
        program.file_dialog(table, exclude=before)
        x.screenshot("budget-opened")
        before = x.visible_windows()
        program.file_menu(budget, BUDGET, BUDGET_PRINT)
        dialog = program.window(".", exclude=before)
        x.screenshot("budget-print-dialog")
        x.activate(dialog)
        x.key("Return")  # the print dialog's default button prints
        x.wait_gone(dialog)
        # The rows run down two pages, every column on each of them.
        pages = check_job(cups, 3, "budget", artifacts)
        check(len(pages) == 2, f"budget: {len(pages)} pages, not 2")
        on_first = len(re.findall(r"Товар \d+\b", pages[0]))
        check(26 < on_first < 30, f"budget: {on_first} rows on the first page")
        check_rows("budget page 1", pages[0], "Товар", 1, on_first)
        check_rows("budget page 2", pages[1], "Товар", on_first + 1, 30)
        check("01.12.2024" in pages[0] and "1,5" in pages[0],
              "budget: the first row's date or price is not on page 1")
        check("30,5" in pages[1], "budget: the price 30,5 is not on page 2")

        # Closing the program: the start window, the editor (its text was typed, not saved),
        # the second main menu window and the budget window ask in turn.
        program.file_menu(budget, BUDGET, BUDGET_CLOSE)
        program.answer(QUESTION_EXIT, "д")
        program.answer(QUESTION_SAVE, "н")
        program.answer(QUESTION_EXIT, "д")
        program.answer(QUESTION_SAVE, "н")
        program.wait_exit()
        check(program.exit_code == 0, f"the program ended with exit code {program.exit_code}")
    print("cups printing: both jobs arrived with the expected pages and text")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
