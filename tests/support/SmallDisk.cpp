// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "tests/support/SmallDisk.h"

#include <QDir>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace testing_support {

namespace {

// leaveFree() writes to this name and files() drops it, so both go by this one constant, or the
// filler would be listed among the files a test saved.
const char fillerName[] = "filler";

} // namespace

SmallDisk::SmallDisk(int kilobytes)
{
    if (!m_dir.isValid()) {
        m_whyNot = QStringLiteral("no temporary folder to mount the small disk on");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + 'k';
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                options.constData())
        != 0) {
        m_whyNot = QStringLiteral("cannot mount a small tmpfs here (%1); run as root to test "
                                  "saves onto a full disk")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    // The mount goes before m_dir is destroyed, so the temporary folder is uncovered when it is
    // removed. MNT_DETACH works even while a file on it is still open.
    if (m_mounted) {
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
}

QStringList SmallDisk::files() const
{
    QStringList names
        = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(QString::fromLatin1(fillerName));
    return names;
}

qint64 SmallDisk::freeBytes() const
{
    struct statvfs info = {};
    if (::statvfs(QFile::encodeName(m_dir.path()).constData(), &info) != 0) {
        return -1;
    }
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

bool SmallDisk::leaveFree(qint64 bytes)
{
    const QByteArray filler = QFile::encodeName(path(QString::fromLatin1(fillerName)));
    // O_APPEND lets a second call go on from the filler of the first: it fills the disk again and
    // cuts anew.
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) {
        return false;
    }
    const QByteArray page(4096, 'x');
    while (::write(fd, page.constData(), size_t(page.size())) > 0) { }
    // Read before lseek(), which may overwrite errno.
    const bool full = errno == ENOSPC;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    const bool freed = full && size >= bytes && ::ftruncate(fd, size - bytes) == 0;
    ::close(fd);
    // Space comes back in whole pages. On an empty 64 KiB disk, 8192 cuts the filler from 65536 to
    // 57344 bytes; 5000 would free one page, 4096 bytes, and give false.
    return freed && freeBytes() == bytes;
}

} // namespace testing_support
