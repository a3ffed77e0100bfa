// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The one way the program writes a file: every document and table saved goes through
// saveFile(). A save either leaves the new content on the disk, every byte of it, or fails and
// leaves the old file as it was: the bytes go to a temporary file beside it (QSaveFile), which
// replaces the old one only when all of it was written and synced to the disk.
//
// The temporary file is written unbuffered and every write's count is checked: through Qt's
// buffer a short document waits in memory, write() reports every byte taken, and the flush that
// fails on a full disk goes unnoticed by commit(), which then puts an empty or cut file in place
// of the old one.

#include <QByteArrayView>
#include <QString>

#include <functional>

class QIODevice;

namespace toolkit {

// Writes all of `bytes` to the device, however many calls the device needs to take them. False
// as soon as a call takes nothing or fails: the device stopped taking bytes (a full disk).
bool writeAll(QIODevice &device, QByteArrayView bytes);

struct SaveResult
{
    bool saved = false;
    // Why the file was not saved, in a few Russian words for the user ("нет прав на запись");
    // empty when it was.
    QString reason;

    explicit operator bool() const { return saved; }
};

// Writes the file through `write`, which is handed the new file and writes it with writeAll(),
// returning false to give up. The file is replaced only when `write` succeeded, every byte
// reached the disk and the replacement itself succeeded.
SaveResult saveFile(const QString &path, const std::function<bool(QIODevice &)> &write);
SaveResult saveFile(const QString &path, QByteArrayView bytes);

} // namespace toolkit
