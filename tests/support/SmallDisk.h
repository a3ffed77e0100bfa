// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// A real filesystem with little room, for saves onto a full disk: a tmpfs of a few kilobytes
// mounted over a temporary folder for the lifetime of the object. Mounting needs root (CI runs
// as root); where it is not permitted, mounted() is false and whyNot() says why, for the test's
// skip message.

#include <QString>
#include <QTemporaryDir>

namespace testing_support {

class SmallDisk
{
public:
    explicit SmallDisk(int kilobytes = 64);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString whyNot() const { return m_whyNot; }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // The names in the filesystem's root, the filler of leaveFree() aside.
    QStringList files() const;

    // Fills the disk with a filler file, then frees `bytes` of it again (a multiple of the
    // filesystem's 4 KiB pages). False when the disk could not be brought there.
    bool leaveFree(qint64 bytes);
    qint64 freeBytes() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_whyNot;
};

} // namespace testing_support
