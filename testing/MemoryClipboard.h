// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// A clipboard of its own for each test, apart from the desktop's.

#include "toolkit/Clipboard.h"

#include <QMimeData>

#include <memory>

namespace toolkit {

class MemoryClipboard final : public Clipboard
{
public:
    void setText(const QString &text) override;
    void setMimeData(QMimeData *data) override;
    const QMimeData *mimeData() const override;
    void clear() override;

private:
    std::unique_ptr<QMimeData> m_data;
};

} // namespace toolkit
