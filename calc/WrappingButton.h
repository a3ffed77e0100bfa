// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// A push button whose caption wraps at word boundaries when it is wider than the button, as the
// calculation window's long "Вставить результат в выбранную ячейку" must.

#include <QPushButton>

namespace calc {

class WrappingButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace calc
