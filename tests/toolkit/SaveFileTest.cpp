// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The one save routine: on a real full disk (a small tmpfs) it fails, says so and leaves the old
// file as it was, whether nothing or part of the new file found room; it takes every byte from a
// device that takes few at a time and stops at one that takes no more.

#include "toolkit/SaveFile.h"

#include "tests/support/SmallDisk.h"
#include "tests/support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::SmallDisk;

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QByteArray letter(qsizetype size)
{
    QByteArray bytes;
    while (bytes.size() < size) {
        bytes += "{\\rtf1 Письмо, строка " + QByteArray::number(bytes.size()) + "\\par}\n";
    }
    bytes.truncate(size);
    return bytes;
}

// Stands for a disk: takes at most `perCall` bytes a call and nothing beyond `room`, then
// answers a write with `whenFull` (0: took nothing, -1: an error).
class InjectedDevice final : public QIODevice
{
public:
    InjectedDevice(qint64 perCall, qint64 room, qint64 whenFull)
        : m_perCall(perCall)
        , m_room(room)
        , m_whenFull(whenFull)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    QByteArray taken;
    int calls = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        ++calls;
        const qint64 n = std::min({length, m_perCall, m_room - taken.size()});
        if (n <= 0) {
            return m_whenFull;
        }
        taken.append(data, n);
        return n;
    }

private:
    qint64 m_perCall;
    qint64 m_room;
    qint64 m_whenFull;
};

TEST(WriteAll, takesEveryByteFromADeviceThatTakesFewAtATime)
{
    const QByteArray bytes = letter(10000);
    InjectedDevice device(7, 1 << 20, 0);
    EXPECT_TRUE(toolkit::writeAll(device, bytes));
    EXPECT_EQ(device.taken, bytes);
    EXPECT_GE(device.calls, 10000 / 7);
}

TEST(WriteAll, failsWhenTheDeviceTakesNoMore)
{
    struct Case
    {
        const char *name;
        qint64 perCall;
        qint64 whenFull;
    };
    const Case cases[] = {
        {"all at once, then nothing", 1 << 20, 0},
        {"all at once, then an error", 1 << 20, -1},
        {"a little at a time, then nothing", 100, 0},
        {"a little at a time, then an error", 100, -1},
    };
    const QByteArray bytes = letter(12000);
    for (const Case &c : cases) {
        InjectedDevice device(c.perCall, 8192, c.whenFull);
        EXPECT_FALSE(toolkit::writeAll(device, bytes)) << c.name;
        EXPECT_EQ(device.taken, bytes.left(8192)) << c.name;
    }
}

TEST(SaveFile, ontoAFullDiskFailsAndLeavesTheOldFile)
{
    struct Case
    {
        const char *name;
        qint64 free;
        qsizetype size;
    };
    const Case cases[] = {
        // Qt's buffer would have held all of it, and the flush that fails gone unnoticed.
        {"a short letter, no room at all", 0, 300},
        {"a long letter, no room at all", 0, 12000},
        {"a long letter, room for part of it", 8192, 12000},
    };
    for (const Case &c : cases) {
        SmallDisk disk;
        if (!disk.mounted()) {
            GTEST_SKIP() << disk.whyNot().toStdString();
        }
        const QString path = disk.path(u"письмо.rtf"_s);
        const QByteArray old = letter(2000);
        ASSERT_TRUE(toolkit::saveFile(path, old)) << c.name;
        ASSERT_TRUE(disk.leaveFree(c.free)) << c.name;

        const toolkit::SaveResult result = toolkit::saveFile(path, letter(c.size));

        EXPECT_FALSE(result.saved) << c.name;
        EXPECT_EQ(result.reason, u"данные не записаны (возможно, диск переполнен)"_s) << c.name;
        EXPECT_EQ(contentsOf(path), old) << c.name;
        EXPECT_EQ(disk.files(), QStringList{u"письмо.rtf"_s}) << c.name << ": nothing left behind";
    }
}

TEST(SaveFile, withRoomEnoughReplacesTheOldFileWhole)
{
    SmallDisk disk;
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.whyNot().toStdString();
    }
    const QString path = disk.path(u"письмо.rtf"_s);
    ASSERT_TRUE(toolkit::saveFile(path, letter(2000)));
    ASSERT_TRUE(disk.leaveFree(16384));
    const QByteArray replacement = letter(12000);

    const toolkit::SaveResult result = toolkit::saveFile(path, replacement);

    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.reason, QString());
    EXPECT_EQ(contentsOf(path), replacement);
    EXPECT_EQ(disk.files(), QStringList{u"письмо.rtf"_s});
}

TEST(SaveFile, aWriterThatGivesUpLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"таблица.txt"_s);
    ASSERT_TRUE(toolkit::saveFile(path, "old\r\n"));
    const toolkit::SaveResult result = toolkit::saveFile(path, [](QIODevice &file) {
        toolkit::writeAll(file, "half a t");
        return false; // the rest could not be made
    });
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(contentsOf(path), "old\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"таблица.txt"_s});
}

TEST(SaveFile, saysWhyAFileCannotBeWritten)
{
    QTemporaryDir dir;
    const toolkit::SaveResult missing = toolkit::saveFile(dir.filePath(u"нет/папки.txt"_s), "x");
    EXPECT_FALSE(missing.saved);
    EXPECT_EQ(missing.reason,
              u"папка «%1» не найдена"_s.arg(QDir::toNativeSeparators(dir.filePath(u"нет"_s))));
    const toolkit::SaveResult folder = toolkit::saveFile(dir.path(), "x");
    EXPECT_FALSE(folder.saved);
    EXPECT_EQ(folder.reason, u"это папка, а не файл"_s);
}

} // namespace
