// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "testing/ScriptedDialogs.h"

namespace toolkit {

namespace {

const char *kindName(ShownDialog::Kind kind)
{
    switch (kind) {
    case ShownDialog::MessageBox:
        return "message box";
    case ShownDialog::OpenFile:
        return "open dialog";
    case ShownDialog::SaveFile:
        return "save dialog";
    case ShownDialog::Font:
        return "font dialog";
    case ShownDialog::Color:
        return "colour dialog";
    }
    return "dialog";
}

// A file step answers an open and a save dialog alike.
const char *stepName(ShownDialog::Kind kind)
{
    return kind == ShownDialog::OpenFile ? "file dialog" : kindName(kind);
}

// The answers a box can give: a Yes/No box has no Cancel, and neither has OK.
bool canAnswer(Buttons buttons, Answer answer)
{
    switch (buttons) {
    case Buttons::Ok:
        return answer == Answer::Ok;
    case Buttons::YesNo:
        return answer == Answer::Yes || answer == Answer::No;
    case Buttons::YesNoCancel:
        return answer == Answer::Yes || answer == Answer::No || answer == Answer::Cancel;
    }
    return false;
}

const char *answerName(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return "OK";
    case Answer::Yes:
        return "Yes";
    case Answer::No:
        return "No";
    case Answer::Cancel:
        return "Cancel";
    }
    return "?";
}

// The script queues every file step as OpenFile, so a save dialog has to match it as well. The
// other kinds match only themselves.
bool sameFamily(ShownDialog::Kind a, ShownDialog::Kind b)
{
    const auto isFile = [](ShownDialog::Kind k) {
        return k == ShownDialog::OpenFile || k == ShownDialog::SaveFile;
    };
    return a == b || (isFile(a) && isFile(b));
}

} // namespace

ScriptedDialogs &ScriptedDialogs::answer(Answer answer)
{
    // Steps join the back of the queue and take() removes them from the front; returning the
    // object lets a test chain its script in one expression.
    m_steps.push_back({ShownDialog::MessageBox, true, answer, {}, {}, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::chooseFile(const QString &path)
{
    m_steps.push_back({ShownDialog::OpenFile, true, Answer::Ok, path, {}, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::cancelFile()
{
    // With ok false, chooseIn() returns before the file-OK check and leaves the request's fileName
    // as it was.
    m_steps.push_back({ShownDialog::OpenFile, false, Answer::Cancel, {}, {}, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::chooseFont(const QFont &font, const QColor &color)
{
    m_steps.push_back({ShownDialog::Font, true, Answer::Ok, {}, font, color});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::cancelFont()
{
    m_steps.push_back({ShownDialog::Font, false, Answer::Cancel, {}, {}, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::chooseColor(const QColor &color)
{
    m_steps.push_back({ShownDialog::Color, true, Answer::Ok, {}, {}, color});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::cancelColor()
{
    m_steps.push_back({ShownDialog::Color, false, Answer::Cancel, {}, {}, {}});
    return *this;
}

// Gives the next step if it suits the dialog being shown. Otherwise it records an error and
// returns nothing, which the callers turn into a cancelled dialog. The text in `what` serves only
// to tell in the error which dialog it was.
std::optional<ScriptedDialogs::Step> ScriptedDialogs::take(ShownDialog::Kind kind,
                                                           const QString &what)
{
    if (m_steps.empty()) {
        m_errors
            << QStringLiteral("unexpected %1: %2").arg(QString::fromLatin1(kindName(kind)), what);
        return std::nullopt;
    }
    // A step of another kind stays in the queue. If a font step is next and a message box comes
    // first, the error reads "expected font dialog, got message box: ..." and the font dialog can
    // still take its step afterwards.
    if (!sameFamily(m_steps.front().kind, kind)) {
        m_errors << QStringLiteral("expected %1, got %2: %3")
                        .arg(QString::fromLatin1(stepName(m_steps.front().kind)),
                             QString::fromLatin1(kindName(kind)), what);
        return std::nullopt;
    }
    // The step is copied out first, since pop_front() destroys the element that front() refers to.
    Step step = m_steps.front();
    m_steps.pop_front();
    return step;
}

Answer ScriptedDialogs::show(const Message &message)
{
    ShownDialog shown{ShownDialog::MessageBox, message, {}, {}};
    // Recorded before the script is consulted, so boxes that were not expected appear in the
    // transcript as well.
    m_transcript.push_back(shown);
    if (message.buttons == Buttons::Ok) {
        return Answer::Ok;
    }
    // The refusal has to be an answer the box offers: No for Yes/No, Cancel for Yes/No/Cancel.
    const Answer refusal = message.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    const auto step = take(ShownDialog::MessageBox, message.text);
    if (!step) {
        return refusal;
    }
    // Unlike a step of the wrong kind, this one has already left the queue, so the next dialog
    // moves on to the step after it.
    if (!canAnswer(message.buttons, step->answer)) {
        m_errors << QStringLiteral("the box cannot answer %1: %2")
                        .arg(QString::fromLatin1(answerName(step->answer)), message.text);
        return refusal;
    }
    return step->answer;
}

std::optional<QString> ScriptedDialogs::openFile(FileRequest &request)
{
    // The request goes into the transcript before chooseIn() can write the chosen path into its
    // fileName, so the entry shows what the program asked for.
    m_transcript.push_back({ShownDialog::OpenFile, {}, request, {}});
    return chooseIn(request, ShownDialog::OpenFile, request.filter);
}

std::optional<QString> ScriptedDialogs::saveFile(FileRequest &request)
{
    m_transcript.push_back({ShownDialog::SaveFile, {}, request, {}});
    return chooseIn(request, ShownDialog::SaveFile, request.fileName);
}

std::optional<QString> ScriptedDialogs::chooseIn(FileRequest &request, ShownDialog::Kind kind,
                                                 const QString &what)
{
    // Like the real dialog, a file refused by the file-OK check keeps the dialog open for the
    // next answer.
    while (true) {
        // Each pass uses up a step, so the loop ends at the latest when the queue is empty. If
        // paths A and B are scripted and A is refused, B is returned; with A alone, the second
        // pass records an unexpected dialog and the result is a cancel.
        const auto step = take(kind, what);
        if (!step || !step->ok) {
            return std::nullopt;
        }
        // A request without a check accepts any path. The fileName changes only once a path is
        // accepted, so a refused one leaves no trace in it.
        if (!request.fileOk || request.fileOk(step->path)) {
            request.fileName = step->path;
            return step->path;
        }
    }
}

std::optional<FontChoice> ScriptedDialogs::pickFont(const FontRequest &request)
{
    m_transcript.push_back({ShownDialog::Font, {}, {}, request});
    const auto step = take(ShownDialog::Font, request.font.family());
    if (!step || !step->ok) {
        return std::nullopt;
    }
    return FontChoice{step->font, step->color};
}

std::optional<QColor> ScriptedDialogs::pickColor()
{
    m_transcript.push_back({ShownDialog::Color, {}, {}, {}});
    const auto step = take(ShownDialog::Color, {});
    if (!step || !step->ok) {
        return std::nullopt;
    }
    return step->color;
}

QStringList ScriptedDialogs::messages() const
{
    // Built from the transcript at each call, so clearTranscript() empties this list too.
    QStringList texts;
    for (const ShownDialog &shown : m_transcript) {
        if (shown.kind == ShownDialog::MessageBox) {
            texts << shown.message.text;
        }
    }
    return texts;
}

QStringList ScriptedDialogs::plainMessages() const
{
    QStringList texts;
    for (const ShownDialog &shown : m_transcript) {
        if (shown.kind == ShownDialog::MessageBox && shown.message.buttons == Buttons::Ok) {
            texts << shown.message.text;
        }
    }
    return texts;
}

} // namespace toolkit
