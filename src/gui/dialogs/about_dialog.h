// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/common/fixed_dialog.h"
#include "gui/common/link_label.h"

#include <QPointer>

class QPushButton;

namespace tarnwick {

class Desktop;

// frmAbout: the program's name and maker, and two links to the maker's
// support. The pointer and the status line react to the pointer's moves; a
// link click leaves the dialog open. It opens with the keyboard on OK, the
// default button; the two links follow it in the Tab order.
class AboutDialog final : public FixedDialog
{
    Q_OBJECT

public:
    AboutDialog(QWidget *owner, Desktop &desktop);

    QLabel *titleLabel() const { return m_title; }
    LinkLabel *supportLink() const { return m_support; }
    LinkLabel *emailLink() const { return m_email; }
    QPushButton *okButton() const { return m_ok; }
    QLabel *statusLine() const { return m_status; }

protected:
    void closeDialog() override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void onLinkHovered(const QString &link);
    // The status line's text for a link the pointer or the keyboard reached.
    void showLinkHint(const QString &link);
    void onLinkActivated(const QString &link);

    QPointer<QWidget> m_owner;
    Desktop &m_desktop;
    QLabel *m_title;
    LinkLabel *m_support;
    LinkLabel *m_email;
    QPushButton *m_ok;
    QLabel *m_status;
};

} // namespace tarnwick
