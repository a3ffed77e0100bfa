// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "testing/MemoryClipboard.h"

namespace toolkit {

void MemoryClipboard::setText(const QString &text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    m_data = std::move(data);
}

void MemoryClipboard::setMimeData(QMimeData *data)
{
    if (data != m_data.get()) { // placing the data it holds again must not delete it
        m_data.reset(data);
    }
}

const QMimeData *MemoryClipboard::mimeData() const
{
    return m_data.get();
}

void MemoryClipboard::clear()
{
    m_data.reset();
}

} // namespace toolkit
