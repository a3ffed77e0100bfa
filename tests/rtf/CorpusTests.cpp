// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Every file of the shared corpus of real RTF files opens without a crash or hang and yields its
// text. The corpus's manifests give rough counts of the Cyrillic, non-ASCII and CJK characters
// of each file's body text, which the text read is held against. corpus-manifest.tsv beside
// this file gives what an office suite shows in each file (corpus-reference.py made it with
// LibreOffice, and says how the texts are normalised and where the office suite's own text
// export is mended to what its page shows: hidden text, the Symbol font's private-use codes, a
// lone surrogate, the non-characters): the editor's text must match it on nearly every file,
// and every picture it shows must appear.

#include "RtfTestSupport.h"
#include "tests/support/QtMessages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdlib>
#include <map>
#include <optional>

#include <gtest/gtest.h>

namespace {

struct CorpusFile
{
    QString path;
    QString name;
    int cyrillic = 0;
    int nonAscii = 0;
    int cjk = 0;
    bool malformed = false;
};

QString corpusDir()
{
    return QStringLiteral(ZOREMKA_SHARED_DIR "/corpus/rtf");
}

// On CI the corpus must be there: a missing one fails instead of passing in silence.
bool corpusMissing()
{
    if (QFileInfo::exists(corpusDir())) {
        return false;
    }
    const QByteArray ci = qgetenv("CI");
    if (!ci.isEmpty() && ci != "false" && ci != "0") {
        ADD_FAILURE() << "the RTF corpus is missing on CI: " << corpusDir().toStdString();
    }
    return true;
}

#define SKIP_WITHOUT_CORPUS() \
    if (corpusMissing()) { \
        GTEST_SKIP() << "the RTF corpus is not on this machine: " << corpusDir().toStdString(); \
    }

// What the office suite read in a corpus file; lines < 0 when it could not open the file.
struct Reference
{
    int lines = -1;
    QByteArray sha256;
    int pictures = 0;
};

std::map<QString, Reference> references()
{
    std::map<QString, Reference> result;
    QFile file(QStringLiteral(ZOREMKA_SOURCE_DIR "/tests/rtf/corpus-manifest.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QTextStream in(&file);
    in.readLine();
    while (!in.atEnd()) {
        const QStringList cells = in.readLine().split(QLatin1Char('\t'));
        if (cells.size() < 4) {
            continue;
        }
        Reference reference;
        if (cells[1] != QLatin1String("-")) {
            reference.lines = cells[1].toInt();
            reference.sha256 = cells[2].toLatin1();
            reference.pictures = cells[3].toInt();
        }
        result[cells[0]] = reference;
    }
    return result;
}

// The lines of a text normalised as corpus-reference.py does it.
QStringList normalisedLines(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case 0xFEFF:
        case 0x00AD:
        case 0x200B:
        case 0xFFFC:
            break;
        case u'\r':
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
            kept += QLatin1Char('\n');
            break;
        case 0x000B:
        case 0x000C:
        case 0x2028:
        case 0x2029:
            kept += QLatin1Char('\n');
            break;
        default:
            kept += QChar(c);
        }
    }
    QStringList lines;
    for (const QString &line : kept.split(QLatin1Char('\n'))) {
        QString collapsed;
        bool blank = false;
        for (const QChar c : line) {
            const char16_t u = c.unicode();
            if (u == u' ' || u == u'\t' || u == 0x00A0 || u == 0x1680
                || (u >= 0x2000 && u <= 0x200A) || u == 0x202F || u == 0x205F || u == 0x3000) {
                blank = true;
                continue;
            }
            if (blank && !collapsed.isEmpty()) {
                collapsed += QLatin1Char(' ');
            }
            blank = false;
            collapsed += c;
        }
        if (!collapsed.isEmpty()) {
            lines.append(collapsed);
        }
    }
    return lines;
}

// The editor's text: every paragraph, table cells' ones included, on a line of its own.
QString editorText(const QTextDocument &document)
{
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        paragraphs.append(block.text());
    }
    return paragraphs.join(QLatin1Char('\n'));
}

QByteArray sha256(const QStringList &lines)
{
    return QCryptographicHash::hash(lines.join(QLatin1Char('\n')).toUtf8(),
                                    QCryptographicHash::Sha256)
        .toHex();
}

std::vector<CorpusFile> corpusFiles()
{
    std::vector<CorpusFile> files;
    const QDir root(corpusDir());
    for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile manifest(root.filePath(folder + QStringLiteral("/manifest.tsv")));
        if (!manifest.open(QIODevice::ReadOnly)) {
            continue;
        }
        QTextStream in(&manifest);
        const QStringList columns = in.readLine().split(QLatin1Char('\t'));
        const auto column = [&](const char *name) {
            return columns.indexOf(QLatin1String(name));
        };
        const qsizetype fileColumn = column("file");
        const qsizetype cyrillicColumn = column("cyrillic_chars");
        const qsizetype nonAsciiColumn = column("non_ascii_chars");
        const qsizetype cjkColumn = column("cjk_chars");
        const qsizetype notesColumn = column("notes");
        while (!in.atEnd()) {
            const QStringList cells = in.readLine().split(QLatin1Char('\t'));
            if (cells.size() <= std::max({fileColumn, cyrillicColumn, nonAsciiColumn, cjkColumn})) {
                continue;
            }
            CorpusFile file;
            file.name = folder + QLatin1Char('/') + cells[fileColumn];
            file.path = root.filePath(file.name);
            file.cyrillic = cells[cyrillicColumn].toInt();
            file.nonAscii = cells[nonAsciiColumn].toInt();
            file.cjk = cells[cjkColumn].toInt();
            file.malformed = notesColumn >= 0 && notesColumn < cells.size()
                && cells[notesColumn].contains(QLatin1String("malformed"));
            files.push_back(file);
        }
    }
    return files;
}

struct Counts
{
    int cyrillic = 0;
    int nonAscii = 0;
    int cjk = 0;
    int visible = 0;
    int pictures = 0;
};

Counts countsOf(const QTextDocument &document)
{
    Counts counts;
    for (const QChar c : document.toRawText()) {
        const char16_t u = c.unicode();
        if (u >= 0x0400 && u <= 0x04FF) {
            ++counts.cyrillic;
        }
        if (u >= 0x80 && u != 0x2028 && u != 0x2029 && u != 0xFFFC) {
            ++counts.nonAscii;
        }
        if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3040 && u <= 0x30FF)) {
            ++counts.cjk;
        }
        if (!c.isSpace() && u != 0xFFFC) {
            ++counts.visible;
        }
        if (u == 0xFFFC) {
            ++counts.pictures;
        }
    }
    return counts;
}

// Files whose whole content is picture data that is no picture at all.
const QStringList kWithoutText = {
    QStringLiteral("tika/testBinControlWord.rtf"),
};

// Files with a damaged JPEG picture, which Qt's decoder reports as it reads what it can.
const QStringList kDamagedJpeg = {
    QStringLiteral("sogo/zentyal_crash_8346.rtf"),
};

TEST(RtfCorpus, EveryFileOpensAndYieldsItsText)
{
    SKIP_WITHOUT_CORPUS();
    const auto officeSuite = references();
    const std::vector<CorpusFile> files = corpusFiles();
    ASSERT_GE(files.size(), 200u) << "the manifests list fewer files than the corpus holds";
    int opened = 0;
    for (const CorpusFile &file : files) {
        SCOPED_TRACE(file.name.toStdString());
        std::optional<testing_support::ExpectQtWarning> damaged;
        if (kDamagedJpeg.contains(file.name)) {
            damaged.emplace(QStringLiteral("Corrupt JPEG data"));
        }
        QFile in(file.path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray data = in.readAll();
        QTextDocument document;
        document.setPlainText(QStringLiteral("прежний текст"));
        QString error;
        if (!rtf::read(data, document, &error)) {
            // Only a file that does not start as RTF may be refused, and then nothing changes.
            EXPECT_FALSE(data.trimmed().startsWith("{\\rtf"));
            EXPECT_FALSE(error.isEmpty());
            EXPECT_EQ(document.toPlainText(), QStringLiteral("прежний текст"));
            continue;
        }
        ++opened;
        const Counts counts = countsOf(document);
        const auto reference = officeSuite.find(file.name);
        const bool officeSuiteReadsNothing
            = reference != officeSuite.end() && reference->second.lines == 0;
        if (!file.malformed && !kWithoutText.contains(file.name) && !officeSuiteReadsNothing) {
            EXPECT_GT(counts.visible + counts.pictures, 0) << "neither text nor pictures read";
        }
        // The manifests' counts come from a rough scan of the bytes: Cyrillic is held to them
        // closely; the scan also counts list and style names and the bytes of double-byte
        // code pages, so the other counts only need to be met halfway.
        EXPECT_GE(counts.cyrillic, file.cyrillic * 9 / 10);
        if (file.cyrillic == 0) {
            EXPECT_LE(counts.cyrillic, 5);
        }
        EXPECT_GE(counts.cjk, file.cjk * 8 / 10 - 5);
        EXPECT_GE(counts.nonAscii, file.nonAscii / 2 - 15);
    }
    EXPECT_GE(opened, int(files.size()) - 5);
}

// The least share of files whose text must match the office suite's: what the reader reaches
// now, to be raised as it learns more. Files differ where the office suite reads otherwise
// than the producer meant: both parts of \upr, field results it computes anew, a dropdown's
// default item, a bad \'hh as a paragraph end, \fcharset1 bytes as U+FFFD, cells without a
// table run together; where it shows a header-only file's text only as a header; and in some
// list labels.
constexpr double kLeastTextShare = 0.953;

TEST(RtfCorpus, TextMatchesTheOfficeSuite)
{
    SKIP_WITHOUT_CORPUS();
    const auto officeSuite = references();
    ASSERT_GE(officeSuite.size(), 200u);
    int compared = 0;
    QStringList differing;
    for (const auto &[name, reference] : officeSuite) {
        QFile in(corpusDir() + QLatin1Char('/') + name);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << name.toStdString();
        QTextDocument document;
        // Files the office suite cannot open, and files that are no RTF, which the editor
        // refuses and the office suite shows as plain text, have nothing to compare.
        if (reference.lines < 0 || !rtf::read(in.readAll(), document)) {
            continue;
        }
        ++compared;
        const QStringList lines = normalisedLines(editorText(document));
        if (sha256(lines) != reference.sha256) {
            differing.append(QStringLiteral("%1 (%2 lines, the office suite %3)")
                                 .arg(name)
                                 .arg(lines.size())
                                 .arg(reference.lines));
        }
    }
    ASSERT_GT(compared, 200);
    const int matching = compared - int(differing.size());
    const double share = double(matching) / compared;
    std::printf("The text matches the office suite's on %d of %d corpus files (%.1f %%).\n",
                matching, compared, share * 100);
    EXPECT_GE(share, kLeastTextShare) << "differing:\n"
                                      << differing.join(QLatin1Char('\n')).toStdString();
}

TEST(RtfCorpus, EveryPictureTheOfficeSuiteShowsAppears)
{
    SKIP_WITHOUT_CORPUS();
    const auto officeSuite = references();
    int expected = 0;
    int shown = 0;
    for (const auto &[name, reference] : officeSuite) {
        if (reference.lines < 0) {
            continue;
        }
        SCOPED_TRACE(name.toStdString());
        QFile in(corpusDir() + QLatin1Char('/') + name);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QTextDocument document;
        rtf::read(in.readAll(), document);
        const int pictures = countsOf(document).pictures;
        EXPECT_GE(pictures, reference.pictures);
        expected += reference.pictures;
        shown += std::min(pictures, reference.pictures);
    }
    std::printf("The editor shows %d of the %d pictures the office suite shows.\n", shown,
                expected);
}

} // namespace
