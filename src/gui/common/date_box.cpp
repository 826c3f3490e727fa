// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/date_box.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tarnwick {

DateBox::DateBox(QWidget *parent)
    : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
}

void DateBox::setName(const QString &name)
{
    setAccessibleName(name);
    lineEdit()->setAccessibleName(name);
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    // A section the editor moved into by itself is selected whole, just
    // after its separator.
    const QLineEdit *box = lineEdit();
    const int start = box->selectionStart();
    if (event->text() == QLatin1String("-") && start > 0 && box->hasSelectedText()
        && box->text().at(start - 1) == QLatin1Char('-')) {
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

bool DateBox::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

} // namespace tarnwick
