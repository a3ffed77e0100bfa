// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// The editor's documents as Rich Text Format. Pictures live in the document as QTextImageFormat
// whose name is a document resource (QTextDocument::ImageResource) holding the image.
namespace rtf {

// Replaces the document's content with the RTF data. A failure leaves the document untouched and
// sets *error to a Russian sentence for the user. Only data that is not RTF at all fails; damaged
// RTF is read as far as it goes. After a read the undo history is empty, the document is not
// marked modified, and its pictures are resources named "rtf-picture-N.png" or ".jpg": PNG or
// JPEG bytes, or the QImage drawn from a Windows or enhanced metafile, whose bytes the picture's
// format keeps so that write() gives them back.
bool read(const QByteArray &data, QTextDocument &document, QString *error = nullptr);

// The whole document as RTF 1.x (\ansi\ansicpg1251 …).
QByteArray write(const QTextDocument &document);

} // namespace rtf
