// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// Every modal interaction of the program goes through Dialogs: message boxes, the open, save,
// font and colour dialogs. QtDialogs shows the real Qt dialogs, owned by the active window so that
// they stay above always-on-top windows; ScriptedDialogs (testing/ScriptedDialogs.h) answers
// from a queue in tests and keeps a transcript of what was shown.

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace toolkit {

enum class Answer { Ok, Yes, No, Cancel };
enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Icon { None, Question, Exclamation, Information, Error };

struct Message
{
    QString text;
    QString caption;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
};

// An open or save dialog. Filters use the "Caption|*.ext|Caption|*.ext" notation, the filter
// index counts from 1. A window that keeps its save dialog keeps one FileRequest: a confirmed
// dialog writes the chosen name and filter index back, so the next showing proposes them again.
struct FileRequest
{
    QString filter;
    int filterIndex = 1;
    QString fileName; // proposed name; the chosen path after OK
    // The process's current folder is put back after the dialog; otherwise it becomes the chosen
    // file's folder.
    bool restoreDirectory = false;
    // An open dialog where several files may be selected; the first one is the one chosen.
    bool multiSelect = false;
    // The file-OK check, run on the chosen file before the dialog closes: false keeps it open.
    std::function<bool(const QString &)> fileOk;
};

struct FontRequest
{
    QFont font;
    QColor color;
    bool showColor = true;
    bool showApply = false; // Apply is shown but has no effect
};

struct FontChoice
{
    QFont font;
    QColor color;
};

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    virtual Answer show(const Message &message) = 0;
    virtual std::optional<QString> openFile(FileRequest &request) = 0;
    virtual std::optional<QString> saveFile(FileRequest &request) = 0;
    virtual std::optional<FontChoice> pickFont(const FontRequest &request) = 0;
    virtual std::optional<QColor> pickColor() = 0;

    // The three boxes the program uses.
    void message(const QString &text) { show({text, {}, Buttons::Ok, Icon::None}); }
    Answer askYesNo(const QString &text, const QString &caption)
    {
        return show({text, caption, Buttons::YesNo, Icon::Question});
    }
    Answer askYesNoCancel(const QString &text, const QString &caption)
    {
        return show({text, caption, Buttons::YesNoCancel, Icon::Exclamation});
    }
};

// Splits "A|*.a|B|*.b" into Qt's "A (*.a);;B (*.b)" form.
QStringList qtNameFilters(const QString &filter);
// The extension a save dialog appends to a name typed without one: ".txt" for "*.txt", none for
// "*.*" or an empty filter.
QString extensionForFilter(const QString &filter, int filterIndex);
// The name the save dialog writes to: the typed name, plus the chosen type's extension when the
// name has none.
QString withDefaultExtension(const QString &name, const QString &filter, int filterIndex);

// The real dialogs. Each is owned by owner() and carries the always-on-top hint when its owner
// does, so that no box opens behind the always-on-top windows. File dialogs are Qt's own
// (non-native) dialogs, the same on every desktop; they start in the folder of the proposed name,
// else in the folder confirmed last. The save dialog adds the chosen type's extension to a name
// typed without one and asks before replacing a file. The font dialog is Qt's with a colour
// choice added.
class QtDialogs final : public Dialogs
{
public:
    Answer show(const Message &message) override;
    std::optional<QString> openFile(FileRequest &request) override;
    std::optional<QString> saveFile(FileRequest &request) override;
    std::optional<FontChoice> pickFont(const FontRequest &request) override;
    std::optional<QColor> pickColor() override;

    // The parent for a box: the active modal dialog or window, else the top-most visible window
    // (an always-on-top one first, else the one made last).
    static QWidget *owner();
    // Gives a dialog about to be shown the always-on-top hint when its owner has it.
    static void placeAbove(QWidget *dialog, QWidget *owner);

private:
    std::optional<QString> runFileDialog(FileRequest &request, bool save);

    QString m_lastDirectory;
};

} // namespace toolkit
