#include "gui/qt_platform.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace tarnwick {

Answer QtMessageBoxes::show(const QString &text, const QString &title, BoxButtons buttons)
{
    QMessageBox box(m_parent);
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
