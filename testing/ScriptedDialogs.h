// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The test implementation of Dialogs: answers from a queue that the test fills in the order the
// program will ask, and keeps a transcript of everything shown. Plain message boxes (OK only) need
// no answer; every other dialog takes the next step of the script. A dialog that the script did
// not expect, or of another kind than the next step, or a box given an answer it has no button
// for, is recorded in errors() and cancelled. The file-OK check runs on every chosen file, as in
// the real dialogs: a refused file keeps the dialog open for the next step.
// It does no more than a dialog's contract: the chosen path is returned as scripted.

#include "toolkit/Dialogs.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace toolkit {

struct ShownDialog
{
    enum Kind { MessageBox, OpenFile, SaveFile, Font, Color } kind;
    Message message;  // MessageBox
    FileRequest file; // OpenFile, SaveFile: the request as the dialog received it
    FontRequest font; // Font
};

class ScriptedDialogs final : public Dialogs
{
public:
    // Script steps, in the order the program asks.
    ScriptedDialogs &answer(Answer answer);           // a Yes/No or Yes/No/Cancel box
    ScriptedDialogs &chooseFile(const QString &path); // an open or save dialog: OK
    ScriptedDialogs &cancelFile();                    // an open or save dialog: Cancel
    ScriptedDialogs &chooseFont(const QFont &font, const QColor &color);
    ScriptedDialogs &cancelFont();
    ScriptedDialogs &chooseColor(const QColor &color);
    ScriptedDialogs &cancelColor();

    Answer show(const Message &message) override;
    std::optional<QString> openFile(FileRequest &request) override;
    std::optional<QString> saveFile(FileRequest &request) override;
    std::optional<FontChoice> pickFont(const FontRequest &request) override;
    std::optional<QColor> pickColor() override;

    const std::vector<ShownDialog> &transcript() const { return m_transcript; }
    // The texts of every message box shown, in order.
    QStringList messages() const;
    // The texts of the plain message boxes only.
    QStringList plainMessages() const;
    const QStringList &errors() const { return m_errors; }
    // Steps the program never asked for.
    int pendingSteps() const { return int(m_steps.size()); }
    void clearTranscript() { m_transcript.clear(); }

private:
    struct Step
    {
        ShownDialog::Kind kind;
        bool ok = true;
        Answer answer = Answer::Ok;
        QString path;
        QFont font;
        QColor color;
    };
    std::optional<Step> take(ShownDialog::Kind kind, const QString &what);
    std::optional<QString> chooseIn(FileRequest &request, ShownDialog::Kind kind,
                                    const QString &what);

    std::deque<Step> m_steps;
    std::vector<ShownDialog> m_transcript;
    QStringList m_errors;
};

} // namespace toolkit
