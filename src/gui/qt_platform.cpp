#include "gui/qt_platform.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace tarnwick {

int QtMessageBoxes::show(const QString &text, const QString &title, BoxButtons buttons)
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
        return answer::yes;
    case QMessageBox::No:
        return answer::no;
    case QMessageBox::Ok:
        return answer::ok;
    default:
        break;
    }
    switch (buttons) {
    case BoxButtons::Ok:
        return answer::ok;
    case BoxButtons::YesNo:
        return answer::no;
    case BoxButtons::YesNoCancel:
        break;
    }
    return answer::cancel;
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
