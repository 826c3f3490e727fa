#include "gui/common/hint_filter.h"

#include <QEvent>
#include <QWidget>

namespace tarnwick {

void HintFilter::add(QWidget *widget, const QString &hint)
{
    if (!m_hints.contains(widget)) {
        // Without tracking a widget sees pointer moves only while a button
        // is held down.
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
        connect(widget, &QObject::destroyed, this, [this](QObject *gone) { m_hints.remove(gone); });
    }
    m_hints.insert(widget, hint);
}

bool HintFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        const auto found = m_hints.constFind(watched);
        if (found != m_hints.constEnd())
            Q_EMIT hint(*found);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarnwick
