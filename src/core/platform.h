// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarnwick {

// The services the program takes from the desktop, kept behind small
// interfaces so that every rule that uses them runs in a test without a
// window: the widget layer supplies the real ones, tests a scripted fake.

// OK alone; Yes, No and Cancel with Yes the default; Yes and No with No the
// default (for a question whose Yes cannot be undone).
enum class BoxButtons { Ok, YesNoCancel, YesNo };

// The answer a message box gives.
enum class Answer { Ok, Cancel, Yes, No };

class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    // Shows a modal box with no icon; Yes is the default button of a
    // Yes/No/Cancel box, No that of a Yes/No box. Closing the box without an
    // answer gives cancel, or no for a Yes/No box.
    virtual Answer show(const QString &text, const QString &title, BoxButtons buttons) = 0;
};

class Desktop
{
public:
    virtual ~Desktop() = default;
    // Hands an address (a web page or a mailto: address) to the desktop's
    // handler. Whether that worked is never looked at.
    virtual void openUrl(const QString &address) = 0;
    // Opens the help file at path on its contents page. Failures are not
    // reported.
    virtual void showHelp(const QString &path) = 0;
};

class Clock
{
public:
    virtual ~Clock() = default;
    // The current local date and time as one line of text: the short date
    // and the time with seconds in the system's locale.
    virtual QString now() = 0;
    // The current local date: the day a new deal is dated by default.
    virtual QDate today() = 0;
};

class Folders
{
public:
    virtual ~Folders() = default;
    // The folder that holds the program file, without a trailing separator.
    virtual QString applicationFolder() = 0;
    // The process's current folder, without a trailing separator.
    virtual QString currentFolder() = 0;
    // The user's configuration folder for the program, without a trailing
    // separator; it may not exist yet. Empty when the system has none.
    virtual QString configurationFolder() = 0;
};

// What a file dialog asks: its title, the folder it opens in and its filters
// ("Schedules (*.txt)"), the first of them chosen.
struct FileQuestion
{
    QString title;
    QString folder;
    QStringList filters;
};

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // The desktop's dialog for a file to open, or to save to (it asks
    // before replacing one); nullopt when the user cancels.
    virtual std::optional<QString> fileToOpen(const FileQuestion &question) = 0;
    virtual std::optional<QString> fileToSave(const FileQuestion &question) = 0;
};

struct Platform
{
    MessageBoxes &boxes;
    Desktop &desktop;
    Clock &clock;
    Folders &folders;
    FileDialogs &files;
};

} // namespace tarnwick
