#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 Разработчики Зоремки
"""A photo pasted into the text editor from the system clipboard, as a person pastes one from an
image viewer: another program (xclip) offers the JPEG file's bytes as image/jpeg, Ctrl+V in the
text, "Сохранить" through the real save dialog. The saved RTF must carry the photo as \\jpegblip
with the very bytes of the file, not as a PNG many times bigger. The run ends with "Закрыть",
the exit question answered "Да" and the save question "Нет".

Usage: editor_photo.py <zoremka binary> <artifacts directory>
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from xsession import Failure, XSession, require_programs, wait_for  # noqa: E402
from zoremka import EDITOR, MAIN_MENU, QUESTION_EXIT, QUESTION_SAVE, Program  # noqa: E402

PHOTO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "photo.jpg")
FILE_SAVE = 3  # "Сохранить" in "Файл"
FILE_CLOSE = 4  # "Закрыть", which ends the program
TEXT_AREA = (666, 420)  # somewhere in the text, at design scale


def jpeg_pictures(rtf):
    """The data of every \\jpegblip picture of an RTF file, in order."""
    pictures = []
    at = rtf.find(b"\\jpegblip")
    while at >= 0:
        start = rtf.index(b"\r\n", at) + 2
        end = rtf.index(b"}", start)
        pictures.append(bytes.fromhex(rtf[start:end].decode("ascii")))
        at = rtf.find(b"\\jpegblip", end)
    return pictures


def main():
    binary, artifacts = sys.argv[1], sys.argv[2]
    require_programs("Xvfb", "openbox", "xdotool", "xprop", "setxkbmap", "import", "xclip")
    if not os.access(binary, os.X_OK):
        raise Failure(f"no program at {binary}")
    with open(PHOTO, "rb") as f:
        photo = f.read()

    with XSession(artifacts) as x, tempfile.TemporaryDirectory() as work:
        owner = None
        try:
            program = Program(x, binary)
            menu = program.window(MAIN_MENU)
            program.press_main_menu_button(menu, "Текстовый редактор")
            editor = program.window(EDITOR)
            x.screenshot("editor-window")

            # xclip stays behind to serve the selection until another program takes it over.
            with open(PHOTO, "rb") as f:
                owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", "image/jpeg",
                                          "-i"], stdin=f, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL, env=x.tool_env())

            def offered():
                result = subprocess.run(["xclip", "-selection", "clipboard", "-t", "TARGETS",
                                         "-o"], env=x.tool_env(), capture_output=True,
                                        timeout=10)
                return b"image/jpeg" in result.stdout
            wait_for("xclip to offer the photo", offered, 10)

            x.activate(editor)
            program.click_design(editor, EDITOR, TEXT_AREA)
            x.key("ctrl+v")
            x.settle(1.0)
            program.check_running()
            x.screenshot("photo-pasted")

            saved = os.path.join(work, "photo.rtf")
            program.file_menu(editor, EDITOR, FILE_SAVE)
            program.file_dialog(saved, exclude=(editor, menu))
            wait_for("the document to be saved", lambda: os.path.exists(saved), 10)
            x.settle(0.5)
            with open(saved, "rb") as f:
                rtf = f.read()
            pictures = jpeg_pictures(rtf)
            if pictures != [photo]:
                raise Failure(f"the saved RTF ({len(rtf)} bytes) holds {len(pictures)} JPEG "
                              f"pictures, not the pasted photo's {len(photo)} bytes once")
            if b"\\pngblip" in rtf:
                raise Failure("the photo was saved as PNG as well")

            program.file_menu(editor, EDITOR, FILE_CLOSE)
            program.answer(QUESTION_EXIT, "д")
            program.answer(QUESTION_SAVE, "н")
            program.wait_exit()
        finally:
            if owner and owner.poll() is None:
                owner.terminate()
                owner.wait()
    print(f"the saved RTF carries the {len(photo)}-byte photo as it was ({len(rtf)} bytes)")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
