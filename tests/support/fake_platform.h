// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform.h"

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarnwick::test {

// A scripted stand-in for the desktop: records every message box, address
// and help request, answers boxes from a queue, and reads a fixed clock and
// fixed folders. An OK box needs no queued answer; a Yes/No/Cancel box with
// none queued stops the test at once, since a real one would hang it.
class FakePlatform final : public MessageBoxes,
                           public Desktop,
                           public Clock,
                           public Folders,
                           public FileDialogs
{
public:
    struct Box
    {
        QString text;
        QString title;
        BoxButtons buttons;
    };

    QList<Box> boxes;
    // Runs as each box shows, to look at the program's state at that moment.
    std::function<void(const Box &)> onShow;
    QList<Answer> answers;
    QStringList openedUrls;
    QStringList helpPaths;
    QString clockText = QStringLiteral("13/12/2026 07:35:12");
    QDate todayDate = QDate(2026, 12, 13);
    QString appFolder = QStringLiteral("/opt/tarnwick");
    QString curFolder = QStringLiteral("/home/user");
    QString configFolder = QStringLiteral("/home/user/.config/tarnwick");

    Answer show(const QString &text, const QString &title, BoxButtons buttons) override;
    void openUrl(const QString &address) override { openedUrls.append(address); }
    void showHelp(const QString &path) override { helpPaths.append(path); }
    QString now() override { return clockText; }
    QDate today() override { return todayDate; }
    QString applicationFolder() override { return appFolder; }
    QString currentFolder() override { return curFolder; }
    QString configurationFolder() override { return configFolder; }

    // The files the dialogs answer, in order; nullopt is a cancel. A dialog
    // with none queued stops the test, as a real one would hang it.
    QList<std::optional<QString>> fileAnswers;
    // What each dialog asked.
    QList<FileQuestion> fileQuestions;
    std::optional<QString> fileToOpen(const FileQuestion &question) override
    {
        return answerFile(question);
    }
    std::optional<QString> fileToSave(const FileQuestion &question) override
    {
        return answerFile(question);
    }

    Platform platform() { return Platform { *this, *this, *this, *this, *this }; }

private:
    std::optional<QString> answerFile(const FileQuestion &question);
};

} // namespace tarnwick::test
Q_DECLARE_METATYPE(tarnwick::Answer)
