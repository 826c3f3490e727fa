// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/common/fixed_dialog.h"

#include <QLabel>
#include <QPointer>

class QPushButton;

namespace tarnwick {

class Desktop;

// A label that is one link: it says when the keyboard focus reaches it, so
// that the dialog can show the link's hint as the pointer over it does.
class LinkLabel final : public QLabel
{
    Q_OBJECT

public:
    LinkLabel(const QString &caption, const QString &link, QWidget *parent);

Q_SIGNALS:
    void focused(const QString &link);

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    QString m_link;
};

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
