#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 Разработчики Зоремки
"""Writes corpus-manifest.tsv: what an office suite shows in each file of the shared RTF corpus.

For every file, LibreOffice (Debian's package) converts it to ODF, and opens it under remote
control to save its plain text; the manifest keeps the number of lines and the SHA-256 of the
normalised text, and the number of pictures the ODF shows (frames holding an image).
CorpusTests.cpp normalises the editor's text the same way and compares the hashes.

The office suite's plain-text export writes some text other than the way it shows it, so before
the text is saved the script mends the open document:
  - hidden text (\\v) is removed: the export writes it, the page does not show it;
  - text in the Symbol font is kept as the font's private-use codes (U+F020 to U+F0FF), which
    the page draws with that font as its Greek letters and signs: they become those characters
    (the font's published encoding). (Without a font of that name the page shows blanks: the
    stand-in Debian installs has no glyphs at those codes.) Other symbol fonts' codes stay,
    except U+F020, where every such font has its blank: it becomes a blank;
  - a lone surrogate, which the page shows as U+FFFD, is written "?" by the export: it becomes
    U+FFFD;
  - the non-characters U+FFFE and U+FFFF, which the page shows as nothing, are removed.
A file that brings the remote-controlled office suite down twice (one with a comment sometimes
does; none does in a conversion) keeps its converted, unmended text, and the script says so.

Normalisation, the same on both sides:
  - CR LF, CR, LF, U+000B, U+000C, U+2028 and U+2029 end a line;
  - U+FEFF, U+00AD (soft hyphen), U+200B and U+FFFC (a picture's place) are dropped;
  - runs of tabs and spaces of any width (U+0020, U+00A0, U+1680, U+2000 to U+200A, U+202F,
    U+205F, U+3000) become one blank; lines are trimmed;
  - empty lines are dropped, the rest joined by LF and hashed as UTF-8.
So paragraphs and table cells each make a line, as the office suite writes them, and
differences only in spacing or empty paragraphs do not count.

Needs libreoffice-writer-nogui and python3-uno; run it with Debian's own Python.
Usage: /usr/bin/python3 corpus-reference.py CORPUS_DIR > tests/rtf/corpus-manifest.tsv
"""

import hashlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zipfile

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException
from com.sun.star.uno import Exception as UnoException
from com.sun.star.uno import RuntimeException as UnoRuntimeException

LINE_ENDS = re.compile("\r\n|[\r\n\x0b\x0c\u2028\u2029]")
DROPPED = re.compile("[\ufeff\u00ad\u200b\ufffc]")
BLANKS = re.compile("[\t \u00a0\u1680\u2000-\u200a\u202f\u205f\u3000]+")

# The Symbol font's characters from 0x20 up and from 0xA0 up, as its published encoding maps
# them to Unicode, but for its asterisk operator, minus and radical extender, read as the "*",
# "-" and "`" they look like; U+0000 where the font has no character.
SYMBOL = (
    " !\u2200#\u2203%&\u220b()*+,-./0123456789:;<=>?"
    "\u2245\u0391\u0392\u03a7\u0394\u0395\u03a6\u0393\u0397\u0399\u03d1\u039a\u039b\u039c"
    "\u039d\u039f\u03a0\u0398\u03a1\u03a3\u03a4\u03a5\u03c2\u03a9\u039e\u03a8\u0396[\u2234]"
    "\u22a5_`\u03b1\u03b2\u03c7\u03b4\u03b5\u03c6\u03b3\u03b7\u03b9\u03d5\u03ba\u03bb\u03bc"
    "\u03bd\u03bf\u03c0\u03b8\u03c1\u03c3\u03c4\u03c5\u03d6\u03c9\u03be\u03c8\u03b6{|}\u223c"
)
SYMBOL_HIGH = (  # from 0xA0
    "\u20ac\u03d2\u2032\u2264\u2044\u221e\u0192\u2663\u2666\u2665\u2660\u2194\u2190\u2191"
    "\u2192\u2193\u00b0\u00b1\u2033\u2265\u00d7\u221d\u2202\u2022\u00f7\u2260\u2261\u2248"
    "\u2026\u23d0\u23af\u21b5\u2135\u2111\u211c\u2118\u2297\u2295\u2205\u2229\u222a\u2283"
    "\u2287\u2284\u2282\u2286\u2208\u2209\u2220\u2207\u00ae\u00a9\u2122\u220f\u221a\u22c5"
    "\u00ac\u2227\u2228\u21d4\u21d0\u21d1\u21d2\u21d3\u25ca\u2329\u00ae\u00a9\u2122\u2211"
    "\u239b\u239c\u239d\u23a1\u23a2\u23a3\u23a7\u23a8\u23a9\u23aa\u0000\u232a\u222b\u2320"
    "\u23ae\u2321\u239e\u239f\u23a0\u23a4\u23a5\u23a6\u23ab\u23ac\u23ad"
)


def symbol_char(code):
    byte = code - 0xF000
    if 0x20 <= byte < 0x20 + len(SYMBOL):
        return SYMBOL[byte - 0x20]
    if 0xA0 <= byte < 0xA0 + len(SYMBOL_HIGH) and SYMBOL_HIGH[byte - 0xA0] != "\u0000":
        return SYMBOL_HIGH[byte - 0xA0]
    return chr(code)


def shown(text, font):
    """The text as the page shows it, for a run in the given font."""
    out = []
    for c in text:
        code = ord(c)
        if code in (0xFFFE, 0xFFFF):
            continue
        elif 0xF020 <= code <= 0xF0FF and font.lower() == "symbol":
            out.append(symbol_char(code))
        elif code == 0xF020:
            out.append(" ")
        else:
            out.append(c)
    return "".join(out)


def mend_text(text):
    """Mends the paragraphs of a text (body, cell, frame or note) as the module says."""
    enumeration = text.createEnumeration()
    while enumeration.hasMoreElements():
        element = enumeration.nextElement()
        if element.supportsService("com.sun.star.text.TextTable"):
            for name in element.getCellNames():
                mend_text(element.getCellByName(name))
            continue
        if not element.supportsService("com.sun.star.text.Paragraph"):
            continue
        changes = []
        portions = element.createEnumeration()
        while portions.hasMoreElements():
            portion = portions.nextElement()
            kind, hidden, font = portion.getPropertyValues(
                ("TextPortionType", "CharHidden", "CharFontName"))
            if kind != "Text":
                continue
            if hidden:
                changes.append((portion, ""))
                continue
            string = portion.getString()
            wanted = shown(string, font)
            if wanted != string:
                changes.append((portion, wanted))
        for portion, wanted in reversed(changes):
            portion.setString(wanted)


def replace_all(document, pattern, replacement):
    descriptor = document.createReplaceDescriptor()
    descriptor.SearchRegularExpression = True
    descriptor.SearchString = pattern
    descriptor.ReplaceString = replacement
    document.replaceAll(descriptor)


def mend(document):
    # Done by the office suite itself: a lone surrogate cannot cross the remote connection.
    replace_all(document, "\\p{Cs}", "\ufffd")
    mend_text(document.getText())
    frames = document.getTextFrames()
    for name in frames.getElementNames():
        mend_text(frames.getByName(name).getText())
    notes = document.getFootnotes()
    for i in range(notes.getCount()):
        mend_text(notes.getByIndex(i))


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


def properties(**values):
    result = []
    for name, value in values.items():
        p = PropertyValue()
        p.Name = name
        p.Value = value
        result.append(p)
    return tuple(result)


def convert(files, target, out, profile):
    subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless",
                    "--convert-to", target, "--outdir", out] + files,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)


class Office:
    """The office suite under remote control, started again when a file brings it down."""

    def __init__(self, work):
        self.work = work
        self.process = None
        self.desktop = None
        self.starts = 0

    def start(self):
        self.starts += 1
        pipe = "zoremka_corpus_%d_%d" % (os.getpid(), self.starts)
        # A fresh profile each time: one that saw a crash makes the office suite restart, and so
        # does a new one, once, which the first run takes care of; either would cut the
        # connection.
        profile = "-env:UserInstallation=file://" + os.path.join(self.work,
                                                                 "profile%d" % self.starts)
        subprocess.run(["soffice", profile, "--headless", "--terminate_after_init"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        self.process = subprocess.Popen(
            ["soffice", profile, "--headless", "--invisible", "--norestore",
             "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        for _ in range(120):
            try:
                context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except NoConnectException:
                time.sleep(0.5)
        else:
            self.stop()
            sys.exit("corpus-reference: the office suite did not start")
        self.desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)

    def stop(self):
        if self.process is None:
            return
        try:
            self.desktop.terminate()
        except Exception:  # the bridge went down with the office suite
            pass
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            pass
        # After a crash the office suite may start itself again, out of reach of the bridge.
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        self.process = None
        self.desktop = None

    def text(self, file, txt):
        """Saves the text the office suite shows in file; False when it cannot open it or
        falls over on it."""
        # A copy is opened, so that no lock file is left beside the corpus's files.
        copy = os.path.join(os.path.dirname(txt), os.path.basename(file))
        shutil.copyfile(file, copy)
        for _ in range(2):
            if self.desktop is None:
                self.start()
            try:
                return self.save_text(copy, txt)
            except UnoRuntimeException:  # it went down: once more with a new one
                self.stop()
        return False

    def save_text(self, file, txt):
        try:
            document = self.desktop.loadComponentFromURL(
                uno.systemPathToFileUrl(file), "_blank", 0, properties(Hidden=True))
        except UnoException as error:
            if isinstance(error, UnoRuntimeException):
                raise
            return False  # the office suite refuses the file
        if document is None or not document.supportsService("com.sun.star.text.TextDocument"):
            if document is not None:
                document.close(True)
            return False
        try:
            mend(document)
            document.storeToURL(uno.systemPathToFileUrl(txt),
                                properties(FilterName="Text (encoded)", FilterOptions="UTF8"))
        finally:
            document.close(True)
        return True


def main():
    corpus = sys.argv[1]
    print("file\tlines\tsha256\tpictures")
    with tempfile.TemporaryDirectory() as work:
        office = Office(work)
        try:
            for folder in sorted(os.listdir(corpus)):
                path = os.path.join(corpus, folder)
                if not os.path.isdir(path):
                    continue
                files = sorted(os.path.join(path, f) for f in os.listdir(path)
                               if f.endswith(".rtf"))
                out = os.path.join(work, folder)
                batch = os.path.join(work, "batch")
                convert(files, "txt:Text (encoded):UTF8", out, batch)
                convert(files, "odt", out, batch)
                for file in files:
                    stem = os.path.splitext(os.path.basename(file))[0]
                    name = folder + "/" + os.path.basename(file)
                    txt = os.path.join(out, stem + ".txt")
                    odt = os.path.join(out, stem + ".odt")
                    if not os.path.exists(txt) or not os.path.exists(odt):
                        print(name + "\t-\t-\t-")  # the office suite could not open it
                        continue
                    mended = os.path.join(work, "mended.txt")
                    if office.text(file, mended):
                        txt = mended
                    else:
                        # Some files bring the office suite down when it is remote-controlled
                        # (one with a comment does), never when it converts them.
                        print("corpus-reference: %s: its plain export unmended" % name,
                              file=sys.stderr)
                    with open(txt, encoding="utf-8") as f:
                        lines = normalise(f.read())
                    digest = hashlib.sha256("\n".join(lines).encode("utf-8")).hexdigest()
                    print(f"{name}\t{len(lines)}\t{digest}\t{pictures(odt)}", flush=True)
        finally:
            office.stop()


if __name__ == "__main__":
    main()
