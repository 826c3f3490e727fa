// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace tarnwick {

// A label that is one link: its caption, underlined in the link colour, is
// an anchor whose address names the link. A screen reader reads it as a
// link by its caption and can follow it. The Tab key reaches it and Enter
// follows it; reached by the keyboard, it says so, so that its window can
// show the link's hint as the pointer over it does.
class LinkLabel final : public QLabel
{
    Q_OBJECT

public:
    LinkLabel(const QString &caption, const QString &link, QWidget *parent);

    const QString &link() const { return m_link; }

    // Follows the link, as a click on it does.
    void activate();

Q_SIGNALS:
    // Reached by the Tab key, either way.
    void reachedByKeyboard(const QString &link);

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    QString m_link;
};

} // namespace tarnwick
