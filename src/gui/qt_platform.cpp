// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/qt_platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QUrl>

namespace tarnwick {

namespace {

// The window a box or a file dialog belongs to: the one the user works in
// (the compare window for its "Add...", the explorer for "Save image..."), so
// that the keyboard goes back there when it closes, not to the main window;
// the main window when no window of the program is active.
QWidget *ownerWindow(QWidget *mainWindow)
{
    QWidget *active = QApplication::activeWindow();
    return active ? active : mainWindow;
}

} // namespace

Answer QtMessageBoxes::show(const QString &text, const QString &title, BoxButtons buttons)
{
    QMessageBox box(ownerWindow(m_parent));
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(title);
    box.setText(text);
    if (buttons == BoxButtons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (buttons == BoxButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        break;
    }
    switch (buttons) {
    case BoxButtons::Ok:
        return Answer::Ok;
    case BoxButtons::YesNo:
        return Answer::No;
    case BoxButtons::YesNoCancel:
        break;
    }
    return Answer::Cancel;
}

namespace {

std::optional<QString> askForFile(QWidget *parent, const FileQuestion &question, bool save)
{
    QFileDialog dialog(parent, question.title, question.folder);
    dialog.setNameFilters(question.filters);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save) {
        // "Schedules (*.txt)" gives a name without one its ".txt".
        static const QRegularExpression extension(QStringLiteral("\\*\\.(\\w+)"));
        const auto m = extension.match(question.filters.value(0));
        if (m.hasMatch())
            dialog.setDefaultSuffix(m.captured(1));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> QtFileDialogs::fileToOpen(const FileQuestion &question)
{
    return askForFile(ownerWindow(m_parent), question, false);
}

std::optional<QString> QtFileDialogs::fileToSave(const FileQuestion &question)
{
    return askForFile(ownerWindow(m_parent), question, true);
}

void QtDesktop::openUrl(const QString &address)
{
    // Whether a browser or mail program answered is never reported.
    QDesktopServices::openUrl(QUrl(address));
}

void QtDesktop::showHelp(const QString &path)
{
    if (m_helpViewer)
        m_helpViewer(path);
}

} // namespace tarnwick
