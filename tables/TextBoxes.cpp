// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "tables/TextBoxes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

namespace tables {

namespace {

// toPlainText() turns no-break spaces into blanks; the raw text keeps every character and only
// marks paragraph ends, which were the line feeds.
QString plainText(const QTextDocument *document)
{
    QString text = document->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

} // namespace

QString textOf(const QWidget *box)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(box)) {
        return line->text();
    }
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(box)) {
        return plainText(plain->document());
    }
    if (const auto *rich = qobject_cast<const QTextEdit *>(box)) {
        return plainText(rich->document());
    }
    return {};
}

void setTextOf(QWidget *box, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        line->setText(text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(box)) {
        plain->setPlainText(text);
    } else if (auto *rich = qobject_cast<QTextEdit *>(box)) {
        rich->setPlainText(text);
    }
}

} // namespace tables
