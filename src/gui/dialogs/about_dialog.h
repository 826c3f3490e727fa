#pragma once

#include "gui/common/fixed_dialog.h"

#include <QPointer>

class QLabel;
class QPushButton;

namespace tarnwick {

class Desktop;

// frmAbout: the program's name and maker, and two links to the maker's
// support. The pointer and the status line react to the pointer's moves; a
// link click leaves the dialog open.
class AboutDialog final : public FixedDialog
{
    Q_OBJECT

public:
    AboutDialog(QWidget *owner, Desktop &desktop);

    QLabel *titleLabel() const { return m_title; }
    QLabel *supportLink() const { return m_support; }
    QLabel *emailLink() const { return m_email; }
    QPushButton *okButton() const { return m_ok; }
    QLabel *statusLine() const { return m_status; }

protected:
    void closeDialog() override;
    bool event(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void onLinkHovered(const QString &link);
    void onLinkActivated(const QString &link);

    QPointer<QWidget> m_owner;
    Desktop &m_desktop;
    QLabel *m_title;
    QLabel *m_support;
    QLabel *m_email;
    QPushButton *m_ok;
    QLabel *m_status;
};

} // namespace tarnwick
