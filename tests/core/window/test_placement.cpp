// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/window/placement.h"

#include <QTest>

using namespace tarnwick;

namespace {

// The main window's frame as the program centres it on a screen of the
// given free area: its 325 x 325 client area in openbox's frame (a pixel on
// three sides, a 20-pixel title bar).
QRect centredMain(const QRect &available)
{
    const QPoint client = available.center() - QPoint(162, 162);
    return { client - QPoint(1, 20), QSize(327, 347) };
}

// The explorer's frame at its opening size (1000 x 640 in openbox's frame of
// a window the user can resize: 1, 1, 20 and 5 pixels), and at its least.
const QSize explorer(1002, 665);
const QSize explorerLeast(602, 465);

} // namespace

class TestPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Where a tool window opens: beside the main window where the screen has
    // room, else where it covers the least of it; always wholly on the
    // screen, made smaller to fit but never below its least size.
    void besideTheMainWindow_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("mainFrame");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("expected");
        // A 1600 x 1000 screen with a 40-pixel panel along its top.
        const QRect panel(0, 40, 1600, 960);
        const QSize small(540, 400);
        const QSize none(0, 0);
        QTest::newRow("room on the right")
            << panel << QRect(100, 200, 330, 330) << small << none << QRect(430, 200, 540, 400);
        QTest::newRow("right edge exactly")
            << panel << QRect(730, 200, 330, 330) << small << none << QRect(1060, 200, 540, 400);
        QTest::newRow("one pixel short on the right, so the left")
            << panel << QRect(731, 200, 330, 330) << small << none << QRect(191, 200, 540, 400);
        QTest::newRow("no room on either side: below, left edges level")
            << panel << QRect(500, 200, 600, 330) << small << none << QRect(500, 530, 540, 400);
        QTest::newRow("room above alone")
            << panel << QRect(500, 560, 600, 330) << small << none << QRect(500, 160, 540, 400);
        // Wherever it goes it covers 40 pixels of the main window's width;
        // at the top, 140 of its height, at the bottom 200. Of the two top
        // corners, the right is nearer its place on the right.
        QTest::newRow("no room beside: the least covered, a top corner")
            << panel << QRect(500, 300, 600, 500) << small << none << QRect(1060, 40, 540, 400);
        QTest::newRow("low main window: lifted to stay on the screen")
            << panel << QRect(100, 800, 330, 330) << small << none << QRect(430, 600, 540, 400);
        QTest::newRow("main window above the panel: kept under it")
            << panel << QRect(100, 0, 330, 330) << small << none << QRect(430, 40, 540, 400);
        QTest::newRow("wider than the screen: as wide as it, below")
            << panel << QRect(100, 200, 330, 330) << QSize(1700, 400) << none
            << QRect(0, 530, 1600, 400);
        QTest::newRow("least size wider than the screen: its left edge in sight")
            << panel << QRect(100, 200, 330, 330) << QSize(1700, 400) << QSize(1650, 300)
            << QRect(0, 530, 1650, 400);

        // The screens the program meets, the main window centred as the
        // program places it, under openbox (no panel).
        const QRect xga(0, 0, 1024, 768);
        const QRect wide(0, 0, 1366, 768);
        const QRect large(0, 0, 1600, 1000);
        // The explorer covers the main window wherever it goes on the
        // smaller screens: as far right as it can, lifted from the bottom.
        QTest::newRow("explorer, 1024 x 768") << xga << centredMain(xga) << explorer
                                              << explorerLeast << QRect(QPoint(22, 103), explorer);
        QTest::newRow("explorer, 1366 x 768") << wide << centredMain(wide) << explorer
                                              << explorerLeast << QRect(QPoint(364, 103), explorer);
        // At the bottom it leaves the main window's top 18 pixels in sight,
        // at the top none.
        QTest::newRow("explorer, 1600 x 1000")
            << large << centredMain(large) << explorer << explorerLeast
            << QRect(QPoint(598, 335), explorer);
        // Scale 2 halves the screen a window sees: 800 x 500 of 1600 x 1000.
        const QRect halfLarge(0, 0, 800, 500);
        QTest::newRow("explorer, 1600 x 1000 at scale 2: made smaller")
            << halfLarge << centredMain(halfLarge) << explorer << explorerLeast
            << QRect(0, 0, 800, 500);
        const QRect halfXga(0, 0, 512, 384);
        QTest::newRow("explorer, 1024 x 768 at scale 2: its least size, from the top left")
            << halfXga << centredMain(halfXga) << explorer << explorerLeast
            << QRect(QPoint(0, 0), explorerLeast);
        // Six files: 1287 pixels wide. Low on the screen it covers 250 of
        // the main window's rows, high up 269.
        const QSize sixFiles(1287, 470);
        const QSize compareLeast(520, 300);
        QTest::newRow("compare window of six files, 1366 x 768")
            << wide << centredMain(wide) << sixFiles << compareLeast
            << QRect(QPoint(79, 298), sixFiles);
        QTest::newRow("compare window of six files, 1024 x 768: narrowed to the screen")
            << xga << centredMain(xga) << sixFiles << compareLeast << QRect(0, 298, 1024, 470);
        QTest::newRow("compare window of two files, 1600 x 1000: on the right")
            << large << centredMain(large) << QSize(560, 470) << compareLeast
            << QRect(963, 317, 560, 470);
        // The help: 640 x 560 in its frame. On the smaller screen, right of
        // the main window it covers 293 of its columns, at the left 294; on
        // the larger it lacks 5 pixels on the right, and covers 5 columns of
        // 249 rows at the bottom.
        const QSize help(642, 585);
        QTest::newRow("help, 1024 x 768")
            << xga << centredMain(xga) << help << QSize(300, 200) << QRect(QPoint(382, 183), help);
        QTest::newRow("help, 1600 x 1000: five pixels short on the right")
            << large << centredMain(large) << help << QSize(300, 200)
            << QRect(QPoint(958, 415), help);
    }

    void besideTheMainWindow()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, mainFrame);
        QFETCH(QSize, size);
        QFETCH(QSize, minimum);
        QFETCH(QRect, expected);
        const QRect frame = besideWindow(mainFrame, size, minimum, available);
        QCOMPARE(frame, expected);
        if (minimum.width() <= available.width() && minimum.height() <= available.height())
            QVERIFY(available.contains(frame));
    }

    // A window that grew, or whose frame came out larger than was thought,
    // goes back within the screen.
    void fittedToTheScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("within: as it is")
            << QRect(10, 10, 500, 400) << QSize() << QRect(10, 10, 500, 400);
        QTest::newRow("off the right and the bottom: moved back")
            << QRect(700, 500, 400, 300) << QSize() << QRect(624, 468, 400, 300);
        QTest::newRow("above and left of it: moved in")
            << QRect(-5, -20, 400, 300) << QSize() << QRect(0, 0, 400, 300);
        QTest::newRow("taller than the screen: made shorter")
            << QRect(100, 100, 400, 900) << QSize(200, 200) << QRect(100, 0, 400, 768);
        QTest::newRow("least size above the screen's: top left in sight")
            << QRect(100, 100, 1100, 300) << QSize(1100, 200) << QRect(0, 100, 1100, 300);
    }

    void fittedToTheScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(QSize, minimum);
        QFETCH(QRect, expected);
        QCOMPARE(fittedToScreen(frame, minimum, QRect(0, 0, 1024, 768)), expected);
    }
};

QTEST_GUILESS_MAIN(TestPlacement)
#include "test_placement.moc"
