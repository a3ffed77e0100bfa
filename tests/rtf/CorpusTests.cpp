// Every file of the shared corpus of real RTF files opens without a crash or hang and yields its
// text. The manifests give rough counts of the Cyrillic, non-ASCII and CJK characters of each
// file's body text, which the text read is held against.

#include "RtfTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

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

// Files whose whole content is pictures this reader cannot show: vector metafiles that carry no
// bitmap (object icons), or picture data that is no picture at all.
const QStringList kWithoutText = {
    QStringLiteral("tika/testRTFEmbeddedLink.rtf"),
    QStringLiteral("tika/testRTFEmbeddedFiles.rtf"),
    QStringLiteral("tika/testBinControlWord.rtf"),
};

TEST(RtfCorpus, EveryFileOpensAndYieldsItsText)
{
    if (!QFileInfo::exists(corpusDir())) {
        GTEST_SKIP() << "the RTF corpus is not on this machine: " << corpusDir().toStdString();
    }
    const std::vector<CorpusFile> files = corpusFiles();
    ASSERT_GE(files.size(), 200u) << "the manifests list fewer files than the corpus holds";
    int opened = 0;
    for (const CorpusFile &file : files) {
        SCOPED_TRACE(file.name.toStdString());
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
        if (!file.malformed && !kWithoutText.contains(file.name)) {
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

} // namespace
