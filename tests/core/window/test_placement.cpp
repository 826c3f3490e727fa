// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/window/placement.h"

#include <QTest>

using namespace tarnwick;

class TestPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void besideTheMainWindow_data()
    {
        QTest::addColumn<QRect>("mainFrame");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("expected");
        // A 1600 x 1000 screen with a 40-pixel panel along its top.
        QTest::newRow("room on the right")
            << QRect(100, 200, 330, 330) << QSize(540, 400) << QPoint(430, 200);
        QTest::newRow("right edge exactly")
            << QRect(730, 200, 330, 330) << QSize(540, 400) << QPoint(1060, 200);
        QTest::newRow("one pixel short on the right, so the left")
            << QRect(731, 200, 330, 330) << QSize(540, 400) << QPoint(191, 200);
        QTest::newRow("no room on either side")
            << QRect(500, 200, 600, 330) << QSize(540, 400) << QPoint(1060, 200);
        QTest::newRow("low main window: lifted to stay on the screen")
            << QRect(100, 800, 330, 330) << QSize(540, 400) << QPoint(430, 600);
        QTest::newRow("main window above the panel: kept under it")
            << QRect(100, 0, 330, 330) << QSize(540, 400) << QPoint(430, 40);
        QTest::newRow("wider than the screen: its left edge in sight")
            << QRect(100, 200, 330, 330) << QSize(1700, 400) << QPoint(0, 200);
    }

    void besideTheMainWindow()
    {
        QFETCH(QRect, mainFrame);
        QFETCH(QSize, size);
        QFETCH(QPoint, expected);
        QCOMPARE(besideWindow(mainFrame, size, QRect(0, 40, 1600, 960)), expected);
    }
};

QTEST_GUILESS_MAIN(TestPlacement)
#include "test_placement.moc"
