// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

namespace tarnwick::test {

// Where a key the user presses goes: an open menu, or the focused control.
inline QWidget *keyTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::focusWidget();
}

inline void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QVERIFY(keyTarget());
    QTest::keyClick(keyTarget(), Qt::Key(key), modifiers);
}

inline void type(const QString &text)
{
    QVERIFY(keyTarget());
    QTest::keyClicks(keyTarget(), text);
}

inline QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Waits for the window to take the keyboard. QTest::qWaitForWindowActive
// asks the platform, which may still call a window active when another,
// shown over it, has the keyboard.
inline bool waitForActive(QWidget *window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

} // namespace tarnwick::test
