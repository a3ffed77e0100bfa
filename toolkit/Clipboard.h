// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The system clipboard as the windows use it: place data, read it back for pastes, empty it.
// QtClipboard goes to QGuiApplication::clipboard(); MemoryClipboard (testing/) keeps test suites
// apart.

#include <QMimeData>
#include <QString>

#include <memory>

namespace toolkit {

class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString &text) = 0;
    // Takes ownership of the data.
    virtual void setMimeData(QMimeData *data) = 0;
    // Null when the clipboard is empty.
    virtual const QMimeData *mimeData() const = 0;
    virtual void clear() = 0;

    QString text() const;
    bool isEmpty() const;
};

class QtClipboard final : public Clipboard
{
public:
    void setText(const QString &text) override;
    void setMimeData(QMimeData *data) override;
    const QMimeData *mimeData() const override;
    void clear() override;
};

} // namespace toolkit
