// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace toolkit {

QString Clipboard::text() const
{
    const QMimeData *data = mimeData();
    return data ? data->text() : QString();
}

bool Clipboard::isEmpty() const
{
    const QMimeData *data = mimeData();
    return !data || data->formats().isEmpty();
}

void QtClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void QtClipboard::setMimeData(QMimeData *data)
{
    if (data != mimeData()) { // placing the data it holds again must not delete it
        QGuiApplication::clipboard()->setMimeData(data);
    }
}

const QMimeData *QtClipboard::mimeData() const
{
    return QGuiApplication::clipboard()->mimeData();
}

void QtClipboard::clear()
{
    QGuiApplication::clipboard()->clear();
}

} // namespace toolkit
