// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "gui/common/look.h"
#include "gui/compare/compare_window.h"
#include "gui/dialogs/dialogs.h"
#include "gui/dialogs/help_window.h"
#include "gui/dialogs/save_data_dialog.h"
#include "gui/explorer/explorer_window.h"
#include "palettes.h"
#include "user_input.h"

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace tarnwick;
using tarnwick::test::AppFixture;

namespace {

// The colour text of format is drawn in: its own, or the palette's.
QColor drawnColour(const QTextCharFormat &format, const QPalette &palette)
{
    // A foreground of NoBrush means the fragment has no colour of its own and is drawn in the
    // palette's Text colour.
    return format.foreground().style() == Qt::NoBrush ? palette.color(QPalette::Text)
                                                      : format.foreground().color();
}

// The least contrast of the text in cursor's selection against background,
// with the text and the place it stands in where it is the least.
struct Least
{
    // The ratio starts at 21, the highest a pair of colours can reach, so any measured fragment
    // replaces it. If nothing is measured it stays 21 and where stays empty.
    double ratio = 21;
    QString where;
};

// Each call scans one block and lowers least where a fragment reads worse. Repeated calls with the
// same Least therefore keep the minimum over many blocks, with a note such as 'heading "Fees":
// #000000 on #ffffff'.
void leastContrast(Least &least, const QTextBlock &block, const QColor &background,
    const QPalette &palette, const QString &what)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Blank fragments draw no visible text, so their colour is not measured.
        if (!fragment.isValid() || fragment.text().trimmed().isEmpty())
            continue;
        const QColor text = drawnColour(fragment.charFormat(), palette);
        const double ratio = contrastRatio(text, background);
        // The strict comparison keeps the first fragment found when two have the same ratio.
        if (ratio < least.ratio)
            least = { ratio,
                QStringLiteral("%1 \"%2\": %3 on %4")
                    .arg(what, fragment.text(), text.name(), background.name()) };
    }
}

// The lowest contrast between a pixel of the band around rect, width
// pixels wide, in before and the same pixel in after.
double leastChange(const QImage &before, const QImage &after, const QRect &rect, int width)
{
    // The minimum starts at 21, so a band with no pixels returns 21.
    double least = 21;
    // The outer rectangle grows by width on each side. For a 100×20 rect and width 2, the outer
    // rect is 104×24, and 2496 − 2000 = 496 band pixels are compared.
    const QRect outer = rect.adjusted(-width, -width, width, width);
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        for (int x = outer.left(); x <= outer.right(); ++x) {
            if (rect.contains(x, y))
                continue;
            // Each band pixel is compared with itself in the other image, so only pixels the focus
            // mark changed score well.
            least = std::min(least, contrastRatio(before.pixelColor(x, y), after.pixelColor(x, y)));
        }
    }
    return least;
}

// The lowest contrast of the outermost pixels of rect against the pixels
// just outside them and against face, the box's own colour within.
double leastEdge(const QImage &shown, const QRect &rect, const QColor &face)
{
    double least = 21;
    // Each edge pixel must stand out both from its neighbour just outside and from the face.
    const auto edge = [&](QPoint at, QPoint outwards) {
        const QColor e = shown.pixelColor(at);
        least = std::min(
            { least, contrastRatio(e, shown.pixelColor(at + outwards)), contrastRatio(e, face) });
    };
    // Each side starts and stops four pixels in from its corners, so the corners are not measured.
    // An 81-pixel-wide box gives 73 pixels on its top and bottom edges.
    for (int x = rect.left() + 4; x <= rect.right() - 4; ++x) {
        edge({ x, rect.top() }, { 0, -1 });
        edge({ x, rect.bottom() }, { 0, 1 });
    }
    for (int y = rect.top() + 4; y <= rect.bottom() - 4; ++y) {
        edge({ rect.left(), y }, { -1, 0 });
        edge({ rect.right(), y }, { 1, 0 });
    }
    return least;
}

} // namespace

// Text and marks stay readable in the desktop's light palette and in a dark
// one: text at least 4.5 : 1 against what it stands on, the focus mark and
// a box's edge at least 3 : 1 against what they are drawn over.
class TestContrast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void helpHeadingsAndTableHeaders_data()
    {
        // "opened" is the palette when the help opens and "shown" is the palette measured. The
        // last two rows switch palette while the window is open.
        QTest::addColumn<QPalette>("opened");
        QTest::addColumn<QPalette>("shown");
        QTest::newRow("light") << test::lightPalette() << test::lightPalette();
        QTest::newRow("dark") << test::darkerPalette() << test::darkerPalette();
        QTest::newRow("dark chosen while the help is open")
            << test::lightPalette() << test::darkerPalette();
        QTest::newRow("light chosen while the help is open")
            << test::darkerPalette() << test::lightPalette();
    }

    void helpHeadingsAndTableHeaders()
    {
        QFETCH(QPalette, opened);
        QFETCH(QPalette, shown);
        test::PaletteScope scope(opened);
        showHelpWindow(QStringLiteral(TARNWICK_BUILT_HELP_FILE));
        QApplication::setPalette(shown);
        HelpBrowser *browser = currentHelpWindow()->browser();
        // A new palette reaches the windows through the event loop.
        QTRY_COMPARE(browser->palette().color(QPalette::Base), shown.color(QPalette::Base));
        const QPalette &palette = browser->palette();
        const QTextDocument &help = *browser->document();

        Least headings, headers, links;
        int headingCount = 0, headerCount = 0, linkCount = 0;
        for (QTextBlock block = help.begin(); block.isValid(); block = block.next()) {
            // Heading blocks are measured against the browser's Base colour.
            if (block.blockFormat().headingLevel() > 0) {
                ++headingCount;
                leastContrast(headings, block, palette.color(QPalette::Base), palette,
                    QStringLiteral("heading"));
            }
            // A block counts as one link if any fragment is an anchor with an href. The whole
            // block is then measured, and the break stops a block with several links from counting
            // more than once.
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isAnchor()
                    && !it.fragment().charFormat().anchorHref().isEmpty()) {
                    ++linkCount;
                    QTextBlock one = block;
                    leastContrast(
                        links, one, palette.color(QPalette::Base), palette, QStringLiteral("link"));
                    break;
                }
            }
        }
        // Every table's first row is its header.
        for (QTextFrame *frame : help.rootFrame()->childFrames()) {
            auto *table = qobject_cast<QTextTable *>(frame);
            if (!table)
                continue;
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(0, column);
                const QBrush background = cell.format().background();
                // Each header cell must set its own background, since its text is measured against
                // that colour.
                QVERIFY(background.style() != Qt::NoBrush);
                ++headerCount;
                for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it)
                    leastContrast(headers, it.currentBlock(), background.color(), palette,
                        QStringLiteral("table header"));
            }
        }
        // The counts keep the test from passing on a document where nothing was found, since an
        // unmeasured ratio stays at 21.
        QVERIFY(headingCount > 20);
        QVERIFY(headerCount > 20);
        QVERIFY(linkCount > 20);
        QVERIFY2(headings.ratio >= 4.5, qPrintable(headings.where));
        QVERIFY2(headers.ratio >= 4.5, qPrintable(headers.where));
        QVERIFY2(links.ratio >= 4.5, qPrintable(links.where));
        // Closing the window lets the next data row open the help afresh.
        currentHelpWindow()->close();
    }

    // A message in place of the help file stays when the palette changes.
    void helpMessageStaysOnANewPalette()
    {
        test::PaletteScope scope(test::lightPalette());
        // The added suffix names a file that does not exist, so the browser shows a message naming
        // that path.
        const QString missing = QStringLiteral(TARNWICK_BUILT_HELP_FILE) + QStringLiteral(".gone");
        showHelpWindow(missing);
        HelpBrowser *browser = currentHelpWindow()->browser();
        const QString message = browser->toPlainText();
        QVERIFY(message.contains(missing));
        QApplication::setPalette(test::darkerPalette());
        // The loop waits until the dark palette has reached the browser before comparing the text
        // again.
        QTRY_COMPARE(browser->palette().color(QPalette::Base), QColor(0x3d3d3d));
        QCOMPARE(browser->toPlainText(), message);
        currentHelpWindow()->close();
    }

    void focusMarks_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<QString>("place"); // a tab, the save dialog or a tool window
        QTest::addColumn<QString>("control");
        // Every control gets one light row and one dark row: 32 rows in all.
        const struct
        {
            const char *name, *place, *control;
        } controls[] = {
            { "fee box", "Variables", "txtCommission" },
            { "fee switch", "Variables", "ChkMin" },
            { "trade box", "Calculate", "txtunits" },
            { "button", "Calculate", "cmdCalc" },
            { "results box", "Results", "txtresult" },
            { "save dialog's folder list", "Save Data", "Dir1" },
            { "save dialog's file list", "Save Data", "File1" },
            { "save dialog's name box", "Save Data", "txtFileName" },
            { "save dialog's button", "Save Data", "cmdSave" },
            { "compare window's table", "Compare", "compareTable" },
            { "compare window's button", "Compare", "compareAdd" },
            { "compare window's trade box", "Compare", "txtTradeSelling" },
            { "explorer's chart", "Explorer", "chartView" },
            { "explorer's range box", "Explorer", "txtFrom" },
            { "explorer's button", "Explorer", "cmdCopyData" },
            { "explorer's trade box", "Explorer", "txtTradeUnits" },
        };
        for (const auto &[name, palette] :
            { std::pair { "light", test::lightPalette() }, { "dark", test::darkerPalette() } }) {
            for (const auto &c : controls)
                QTest::addRow("%s: %s", name, c.name)
                    << palette << QString::fromLatin1(c.place) << QString::fromLatin1(c.control);
        }
    }

    // The two pixels around the control that has the keyboard focus change
    // to a colour that stands out from what they showed before.
    void focusMarks()
    {
        QFETCH(QPalette, palette);
        QFETCH(QString, place);
        QFETCH(QString, control);
        test::PaletteScope scope(palette);
        AppFixture app;
        app.start();
        QVERIFY(app.activate());
        MainWindowModel &model = app.window->model();
        // A calculation first gives the results box and the tool windows figures to show.
        model.initcalc(QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6"));
        model.calculate();
        QWidget *window = app.window.get();
        if (place == QLatin1String("Variables"))
            model.focus1();
        else if (place == QLatin1String("Calculate"))
            model.focus2();
        else if (place == QLatin1String("Results"))
            model.focus3();
        else if (place == QLatin1String("Compare"))
            window = app.openByKeyboard(Qt::Key_K, &MainWindow::compareWindow);
        else if (place == QLatin1String("Explorer"))
            window = app.openByKeyboard(Qt::Key_E, &MainWindow::explorerWindow);
        else {
            // Any other place is the save dialog, opened by a save of results and then waited on
            // until active.
            app.window->dialogs().saveResults(QStringLiteral("x"));
            window = app.window->dialogs().saveDataDialog();
            QVERIFY(test::waitForActive(window));
        }
        QVERIFY(window);
        auto *marked = window->findChild<QWidget *>(control);
        QVERIFY(marked && marked->isVisible());

        // Clearing the focus first means the "before" image shows no focus mark anywhere.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        const QImage before = window->grab().toImage();
        // TabFocusReason gives the focus as keyboard navigation would.
        marked->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), marked);
        const QImage after = window->grab().toImage();
        // A switch is marked round its box and its caption.
        QRect rect = marked->rect();
        // For a check box the band surrounds the click rectangle, which covers both the box and
        // its caption.
        if (auto *check = qobject_cast<QCheckBox *>(marked)) {
            QStyleOptionButton option;
            option.initFrom(check);
            option.text = check->text();
            rect = check->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, check);
        }
        // The rectangle is moved into window coordinates, since both images are grabs of the whole
        // window.
        rect.translate(marked->mapTo(window, QPoint(0, 0)));
        const double change = leastChange(before, after, rect, 2);
        // The focus mark must reach 3 : 1 against what the band showed before.
        QVERIFY2(change >= 3, qPrintable(QString::number(change)));
    }

    void nameBoxEdge_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light") << test::lightPalette();
        QTest::newRow("dark") << test::darkerPalette();
    }

    // The save dialog's name box and lists have an edge that stands out
    // from the dialog around them and from their own orange face.
    void nameBoxEdge()
    {
        QFETCH(QPalette, palette);
        test::PaletteScope scope(palette);
        AppFixture app;
        app.start();
        app.window->dialogs().saveResults(QStringLiteral("x"));
        SaveDataDialog *save = app.window->dialogs().saveDataDialog();
        // The focus goes to the save button, so the measured boxes show their plain edges with no
        // focus mark.
        save->saveButton()->setFocus();
        const QImage shown = save->grab().toImage();
        for (QWidget *box : { static_cast<QWidget *>(save->fileNameBox()),
                 static_cast<QWidget *>(save->folderList()),
                 static_cast<QWidget *>(save->fileList()) }) {
            // The face is the box's Base colour, which the edge must also stand out from.
            const double edge
                = leastEdge(shown, box->geometry(), box->palette().color(QPalette::Base));
            QVERIFY2(edge >= 3,
                qPrintable(box->objectName() + QLatin1Char(' ') + QString::number(edge)));
        }
    }
};

// QTEST_MAIN builds the application and runs each private slot, once for each data row.
QTEST_MAIN(TestContrast)
#include "test_contrast.moc"
