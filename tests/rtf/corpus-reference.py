#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 Разработчики Зоремки
"""Writes corpus-manifest.tsv: what an office suite reads in each file of the shared RTF corpus.

For every file, LibreOffice (Debian's package) converts it to plain text and to ODF; the
manifest keeps the number of lines and the SHA-256 of the normalised text, and the number of
pictures the ODF shows (frames holding an image). CorpusTests.cpp normalises the editor's text
the same way and compares the hashes.

Normalisation, the same on both sides:
  - CR LF, CR, LF, U+000B, U+000C, U+2028 and U+2029 end a line;
  - U+FEFF, U+00AD (soft hyphen), U+200B and U+FFFC (a picture's place) are dropped;
  - runs of tabs and spaces of any width (U+0020, U+00A0, U+1680, U+2000 to U+200A, U+202F,
    U+205F, U+3000) become one blank; lines are trimmed;
  - empty lines are dropped, the rest joined by LF and hashed as UTF-8.
So paragraphs and table cells each make a line, as the office suite writes them, and
differences only in spacing or empty paragraphs do not count.

Usage: corpus-reference.py CORPUS_DIR > tests/rtf/corpus-manifest.tsv
"""

import hashlib
import os
import re
import subprocess
import sys
import tempfile
import zipfile

LINE_ENDS = re.compile("\r\n|[\r\n\x0b\x0c\u2028\u2029]")
DROPPED = re.compile("[\ufeff\u00ad\u200b\ufffc]")
BLANKS = re.compile("[\t \u00a0\u1680\u2000-\u200a\u202f\u205f\u3000]+")


def normalise(text):
    lines = []
    for line in LINE_ENDS.split(DROPPED.sub("", text)):
        line = BLANKS.sub(" ", line).strip(" ")
        if line:
            lines.append(line)
    return lines


def pictures(odt):
    with zipfile.ZipFile(odt) as archive:
        content = archive.read("content.xml").decode("utf-8")
    frames = re.findall(r"<draw:frame\b.*?</draw:frame>", content, re.S)
    return sum(1 for frame in frames if "<draw:image" in frame)


def convert(files, target, out, profile):
    subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless",
                    "--convert-to", target, "--outdir", out] + files,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)


def main():
    corpus = sys.argv[1]
    print("file\tlines\tsha256\tpictures")
    with tempfile.TemporaryDirectory() as work:
        profile = os.path.join(work, "profile")
        for folder in sorted(os.listdir(corpus)):
            path = os.path.join(corpus, folder)
            if not os.path.isdir(path):
                continue
            files = sorted(os.path.join(path, f) for f in os.listdir(path) if f.endswith(".rtf"))
            out = os.path.join(work, folder)
            convert(files, "txt:Text (encoded):UTF8", out, profile)
            convert(files, "odt", out, profile)
            for file in files:
                stem = os.path.splitext(os.path.basename(file))[0]
                name = folder + "/" + os.path.basename(file)
                txt = os.path.join(out, stem + ".txt")
                odt = os.path.join(out, stem + ".odt")
                if not os.path.exists(txt) or not os.path.exists(odt):
                    print(name + "\t-\t-\t-")  # the office suite could not open it
                    continue
                with open(txt, encoding="utf-8") as f:
                    lines = normalise(f.read())
                digest = hashlib.sha256("\n".join(lines).encode("utf-8")).hexdigest()
                print(f"{name}\t{len(lines)}\t{digest}\t{pictures(odt)}")


if __name__ == "__main__":
    main()
