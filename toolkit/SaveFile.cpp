// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace toolkit {

namespace {

// Why a file could not be written, in words for the user.
QString failure(const QString &path, const QSaveFile &file)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    if (info.isDir()) {
        return u"это папка, а не файл"_s;
    }
    if (!folder.isDir()) {
        return u"папка «%1» не найдена"_s.arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    }
    if (!folder.isWritable() || (info.exists() && !info.isWritable())
        || file.error() == QFileDevice::PermissionsError) {
        return u"нет прав на запись"_s;
    }
    return u"данные не записаны (возможно, диск переполнен)"_s;
}

// The bytes written so far reach the disk before the file takes the old one's place: after a
// power cut the name holds the old content or the new one, never a file of zeros.
bool syncToDisk(QSaveFile &file)
{
#ifdef Q_OS_UNIX
    int result;
    do {
        result = ::fsync(file.handle());
    } while (result != 0 && errno == EINTR);
    // Some filesystems (pipes, a few network ones) cannot sync; that is no failure to write.
    return result == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP;
#else
    return file.flush();
#endif
}

} // namespace

bool writeAll(QIODevice &device, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 written = device.write(data, left);
        if (written <= 0) {
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

SaveResult saveFile(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    QSaveFile file(path);
    const bool saved = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && write(file)
        && file.error() == QFileDevice::NoError && syncToDisk(file) && file.commit();
    if (saved) {
        return {true, {}};
    }
    SaveResult result{false, failure(path, file)};
    file.cancelWriting(); // the temporary file goes; the old file was never touched
    return result;
}

SaveResult saveFile(const QString &path, QByteArrayView bytes)
{
    return saveFile(path, [bytes](QIODevice &file) { return writeAll(file, bytes); });
}

} // namespace toolkit
