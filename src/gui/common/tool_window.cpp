// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/tool_window.h"

#include "core/window/placement.h"
#include "gui/common/accessibility.h"
#include "gui/common/rings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace tarnwick {

namespace {

// The frame the desktop draws round a window: what it adds on each side.
QMargins frameOf(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    return { inside.left() - frame.left(), inside.top() - frame.top(),
        frame.right() - inside.right(), frame.bottom() - inside.bottom() };
}

QRect availableFor(const QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize leastSize(const QWidget &window)
{
    return window.minimumSize().expandedTo(window.minimumSizeHint());
}

} // namespace

ToolWindow::ToolWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    installAccessibleInterfaces();
    // It goes with the main window, and never keeps the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    markFocus(this);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

QSize ToolWindow::openingSize() const
{
    return size();
}

void ToolWindow::bringUp(const QWidget *main)
{
    if (!m_placed) {
        m_placed = true;
        const QRect available = availableFor(main ? *main : *this);
        // Before it is first shown the desktop has not yet framed it: its
        // frame is taken to be the main window's.
        const QMargins frame = main ? frameOf(*main) : QMargins();
        const QSize size = openingSize().expandedTo(leastSize(*this)).grownBy(frame);
        const QSize least = leastSize(*this).grownBy(frame);
        const QRect placed = main ? besideWindow(main->frameGeometry(), size, least, available)
                                  : fittedToScreen(QRect(pos(), size), least, available);
        setGeometry(placed.marginsRemoved(frame));
        m_frameGuessed = !frame.isNull();
    }
    show();
    raise();
    activateWindow();
}

void ToolWindow::keepOnScreen()
{
    const QMargins frame = frameOf(*this);
    const QRect fitted
        = fittedToScreen(frameGeometry(), leastSize(*this).grownBy(frame), availableFor(*this));
    if (fitted != frameGeometry())
        setGeometry(fitted.marginsRemoved(frame));
}

bool ToolWindow::event(QEvent *event)
{
    const bool done = QWidget::event(event);
    // Once the window manager has framed the window (it tells no event of
    // its own), a frame that came out larger than the main window's may
    // have pushed it off the screen.
    if (m_frameGuessed && isVisible() && frameGeometry() != geometry()) {
        m_frameGuessed = false;
        QMetaObject::invokeMethod(this, &ToolWindow::keepOnScreen, Qt::QueuedConnection);
    }
    return done;
}

const QWidget *ownerOf(const QWidget *window)
{
    while (window && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

QPushButton *toolButton(const QString &caption, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(true);
    return button;
}

} // namespace tarnwick
