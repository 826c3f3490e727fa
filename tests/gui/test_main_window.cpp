// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "gui/panels/ctl_tabs.h"
#include "worked_example.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace tarnwick;
using tarnwick::test::AppFixture;
using tarnwick::test::press;
using tarnwick::test::type;

namespace {

// The tab strip's controls from the bottom of the stacking order to the top.
QStringList stackingOrder(const QWidget *tabs)
{
    // QWidget::raise() and lower() reorder the parent's children() list, so walking that list
    // front to back gives the stacking order from bottom to top.
    QStringList names;
    for (const QObject *child : tabs->children()) {
        // Children that are not widgets take no part in stacking and are skipped.
        if (!child->isWidgetType())
            continue;
        names.append(child->objectName());
        // A tab's caption lies inside its picture.
        for (const QObject *inner : child->children()) {
            if (inner->isWidgetType())
                names.append(inner->objectName());
        }
    }
    return names;
}

// A point on a tab picture that its label does not cover.
QPoint pictureEdge()
{
    // Column 39 is about the middle of the 78-pixel-wide picture. Row 2 is near its top edge,
    // where the caption label does not reach, so a click there lands on the picture itself.
    return QPoint(39, 2);
}

} // namespace

// Each slot builds its own AppFixture, so windows, settings files and recorded boxes never carry
// over between tests; only the C default locale set in initTestCase is shared.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The locale is pinned to C so that numbers and captions do not follow the locale of the
    // machine running the tests.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void firstStartShowsVariablesSecondCalculate()
    {
        AppFixture app;
        MainWindow &window = app.start();
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarnwick"));
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlVar1") });
        // With no settings file, the first start writes one of 72 bytes and opens on the Variables
        // panel without showing any box.
        QCOMPARE(app.settingsBytes().size(), 72);
        QCOMPARE(app.statusTop(), QStringLiteral("Tarnwick Is Ready To Roll"));
        QCOMPARE(app.statusBot(), QStringLiteral("Tarnwick Is Ready To Roll"));
        QCOMPARE(app.find<QCheckBox>("ChkFlat")->text(), QStringLiteral("Flat Commission (£)"));
        QCOMPARE(
            app.find<QLabel>("lblinitial")->text(), QStringLiteral("Initial price per unit (£)"));
        QCOMPARE(
            app.find<QLabel>("lblSelling")->text(), QStringLiteral("Selling price per unit (£)"));
        // The model's root is the fixture folder with a trailing slash.
        QCOMPARE(window.model().root(), app.dir.path() + QStringLiteral("/"));
        QVERIFY(app.fake.boxes.isEmpty());

        // Starting again in the same folder finds the file the first start wrote, so the trade
        // panel opens instead, still without any box.
        app.start();
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlCalc1") });
        QVERIFY(app.fake.boxes.isEmpty());
    }

    void startUpLoadsTheTradeTexts()
    {
        AppFixture app;
        // 150 sevens are more than the units box accepts by typing, yet the whole text must reach
        // the box.
        const QString longUnits(150, QLatin1Char('7'));
        // Lines end in CRLF. The assertions below show how the read texts are shown: 40.00 appears
        // as 40, 0.50% as 0.5, the $ line turns the captions to dollars, and an empty line leaves
        // txtSelling empty.
        app.writeSettings(
            QByteArrayLiteral(
                "2\r\n3\r\n40.00\r\n0.50%\r\n10\r\n5\r\n1\r\n1\r\n0\r\n1\r\n0\r\n0\r\n$\r\n")
            + longUnits.toLatin1() + QByteArrayLiteral("\r\n1.5\r\n\r\n\r\n\r\n"));
        app.start();
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlCalc1") });
        // A text longer than the typing limit is kept whole.
        QCOMPARE(app.find<QLineEdit>("txtunits")->text(), longUnits);
        QCOMPARE(app.find<QLineEdit>("txtInitial")->text(), QStringLiteral("1.5"));
        QCOMPARE(app.find<QLineEdit>("txtSelling")->text(), QString());
        QCOMPARE(app.find<QLineEdit>("txtMax")->text(), QStringLiteral("40"));
        QCOMPARE(app.find<QLineEdit>("txtStamp")->text(), QStringLiteral("0.5"));
        QCOMPARE(
            app.find<QLabel>("lblinitial")->text(), QStringLiteral("Initial price per unit ($)"));
        QCOMPARE(app.find<QCheckBox>("ChkPTM")->text(), QStringLiteral("PTM Levy (cents)"));
        // The max switch is read unticked, and its box is disabled with it.
        QVERIFY(!app.find<QCheckBox>("ChkMax")->isChecked());
        QVERIFY(!app.find<QLineEdit>("txtMax")->isEnabled());
    }

    void startUpWithAShortFileShowsWhatWasRead()
    {
        // A file of 15 lines: the reader fails at the last line. What it
        // read stays, and the Variables tab shows it; the bottom line names
        // the file that could not be read in full.
        AppFixture app;
        const QByteArray file = QByteArrayLiteral(
            "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n$\r\n9\r\n8\r\n");
        app.writeSettings(file);
        app.start();
        QCOMPARE(app.fake.boxes.size(), 1);
        // The single box joins the error number and its text with CRLF.
        QCOMPARE(app.fake.boxes[0].text, QStringLiteral("Error: 62\r\nInput past end of file"));
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlVar1") });
        // mid(5) skips the first five of the seven entries, so only the top of the stack is
        // checked: Image1 and Label1 on top mean the Variables tab is the chosen one.
        QCOMPARE(stackingOrder(app.find("CtlTabs1")).mid(5),
            (QStringList { QStringLiteral("Image1"), QStringLiteral("Label1") }));
        // Values read before the failure are applied, while the units box stays empty.
        QCOMPARE(app.find<QLineEdit>("txtCommission")->text(), QStringLiteral("1"));
        QCOMPARE(app.find<QLineEdit>("txtFlat")->text(), QStringLiteral("6"));
        QCOMPARE(app.find<QLineEdit>("txtunits")->text(), QString());
        QCOMPARE(app.find<QCheckBox>("ChkFlat")->text(), QStringLiteral("Flat Commission ($)"));
        // The bottom line names the full path of the settings file.
        QCOMPARE(
            app.statusBot(), QStringLiteral("Settings not fully loaded: ") + app.settingsPath());
        QCOMPARE(app.statusTop(), QStringLiteral("Tarnwick Is Ready To Roll"));
        // The file is left as it was.
        QCOMPARE(app.settingsBytes(), file);
    }

    void layoutInPixels_data()
    {
        // Each expected rectangle is in pixels relative to the widget's parent, except the tab
        // labels, which are placed within the tab strip.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("top status line") << "lblStatusTop" << QRect(0, 0, 321, 25);
        QTest::newRow("tab strip") << "CtlTabs1" << QRect(0, 25, 321, 249);
        QTest::newRow("fee settings panel") << "CtlVar1" << QRect(16, 64, 289, 201);
        QTest::newRow("trade panel") << "CtlCalc1" << QRect(16, 64, 289, 201);
        QTest::newRow("results panel") << "CtlResults1" << QRect(16, 64, 289, 201);
        QTest::newRow("bottom status line") << "lblStatusBot" << QRect(0, 280, 321, 25);
        QTest::newRow("Calculate tab picture") << "Image2" << QRect(84, 9, 78, 24);
        QTest::newRow("Results tab label") << "Label3" << QRect(168, 14, 65, 17);
        // The frame's 2-pixel border straddles its outline (8, 32, 305, 217).
        QTest::newRow("frame") << "Shape1" << QRect(7, 31, 307, 219);
        QTest::newRow("selling box") << "txtSelling" << QRect(208, 72, 73, 25);
        QTest::newRow("output button") << "butOutput" << QRect(8, 168, 273, 25);
        // The results box fills its panel: 289 x 201 at the origin, the same size as each panel in
        // the strip.
        QTest::newRow("results box") << "txtresult" << QRect(0, 0, 289, 201);
        QTest::newRow("PTM box") << "txtPTM" << QRect(200, 160, 81, 25);
    }

    void layoutInPixels()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        AppFixture app;
        app.start();
        // find takes a C string, so the row's name is converted to Latin-1.
        QWidget *widget = app.find(name.toLatin1().constData());
        QVERIFY(widget);
        // A tab's label lies inside its picture; its place is given within
        // the tab strip, as the other tab controls'.
        const QWidget *within = name.startsWith(QLatin1String("Label")) ? app.find("CtlTabs1")
                                                                        : widget->parentWidget();
        // mapTo of the widget's origin gives its top left corner in the chosen ancestor. For
        // Label3 that corner is (168, 14) in the strip, even though the label's own parent is its
        // picture.
        QCOMPARE(QRect(widget->mapTo(within, QPoint(0, 0)), widget->size()), geometry);
    }

    void windowHasAFixedSize()
    {
        AppFixture app;
        MainWindow &window = app.start();
        QCOMPARE(window.minimumSize(), window.maximumSize());
        // The central widget is 325 x 306. The bottom status line ends at y 305 (280 + 25), just
        // inside that height.
        QCOMPARE(window.centralWidget()->size(), QSize(325, 306));
        // Maximising is ruled out, but minimising is still offered.
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    }

    void tabPictureHasItsFiveColours()
    {
        // The picture is built on its own, without a window; its 78 x 24 size matches Image2's
        // geometry in layoutInPixels.
        const QImage picture = TabButton::picture();
        QCOMPARE(picture.size(), QSize(78, 24));
        const QRgb black = qRgb(0, 0, 0), corner = qRgb(192, 192, 192), top = qRgb(220, 220, 220),
                   face = qRgb(255, 192, 128), shadow = qRgb(128, 128, 128);
        struct Pixel
        {
            int x, y;
            QRgb colour;
        };
        // The samples run row by row: grey corners outside the rounded outline, a black outline,
        // the light top row, the orange face, and the grey shadow down the right side.
        const Pixel pixels[] = {
            { 0, 0, corner },
            { 2, 0, corner },
            { 3, 0, black },
            { 74, 0, black },
            { 75, 0, corner },
            { 77, 0, corner },
            { 1, 1, corner },
            { 2, 1, black },
            { 75, 1, black },
            { 76, 1, corner },
            { 0, 2, corner },
            { 1, 2, black },
            { 2, 2, black },
            { 3, 2, top },
            { 74, 2, top },
            { 75, 2, black },
            { 76, 2, black },
            { 77, 2, corner },
            { 0, 3, black },
            { 1, 23, black },
            { 2, 3, face },
            { 74, 23, face },
            { 75, 3, shadow },
            { 75, 23, shadow },
            { 76, 23, black },
            { 77, 23, black },
        };
        for (const Pixel &p : pixels)
            QCOMPARE(picture.pixel(p.x, p.y), p.colour);
        // Counting the distinct colours over every pixel shows that no sixth colour appears
        // anywhere in the picture.
        QSet<QRgb> colours;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 78; ++x)
                colours.insert(picture.pixel(x, y));
        }
        QCOMPARE(colours.size(), 5);
    }

    // Each tab's caption stands on the orange of the design, over its
    // picture, whichever tab is chosen.
    void tabLabelsShowTheDesignColour()
    {
        AppFixture app;
        MainWindow &window = app.start();
        // The window is grabbed again for each label, so each check reads what is on screen at
        // that moment.
        for (const char *name : { "Label1", "Label2", "Label3" }) {
            QWidget *label = app.find(name);
            const QImage shown = window.grab().toImage();
            // The label's top right corner, clear of its caption.
            const QPoint corner = label->mapTo(&window, QPoint(label->width() - 2, 1));
            // The colour expected is the face colour that tabPictureHasItsFiveColours finds in the
            // picture.
            QCOMPARE(QColor(shown.pixel(corner)), QColor(255, 192, 128));
        }
    }

    void selectingTabs_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("shown");
        // The tab strip from the bottom of its stacking order to the top; a
        // label lies inside its own picture.
        QTest::addColumn<QStringList>("order");
        // Every row starts from the first start: the Variables tab.
        const auto list
            = [](const char *text) { return QString::fromLatin1(text).split(QLatin1Char(' ')); };
        // Only the chosen tab's picture and label lie above Shape1, the frame. Below the frame,
        // the tab chosen most recently before it lies next to the frame, above the one chosen
        // longer ago.
        QTest::newRow("at start") << QStringList() << "CtlVar1"
                                  << list("Image2 Label2 Image3 Label3 Shape1 Image1 Label1");
        QTest::newRow("Results picture") << list(
            "Image3") << "CtlResults1" << list("Image2 Label2 Image1 Label1 Shape1 Image3 Label3");
        QTest::newRow("Results label") << list("Label3") << "CtlResults1"
                                       << list("Image2 Label2 Image1 Label1 Shape1 Image3 Label3");
        QTest::newRow("Calculate picture") << list(
            "Image2") << "CtlCalc1" << list("Image3 Label3 Image1 Label1 Shape1 Image2 Label2");
        QTest::newRow("Calculate label") << list(
            "Label2") << "CtlCalc1" << list("Image3 Label3 Image1 Label1 Shape1 Image2 Label2");
        // Clicking the tab that is already chosen leaves the order exactly as at start.
        QTest::newRow("Variables again changes nothing")
            << list("Image1 Label1") << "CtlVar1"
            << list("Image2 Label2 Image3 Label3 Shape1 Image1 Label1");
        // Results, then Calculate: Results moves down to just under the frame, and Variables,
        // chosen longest ago, goes to the bottom.
        QTest::newRow("Results then Calculate")
            << list("Label3 Image2") << "CtlCalc1"
            << list("Image1 Label1 Image3 Label3 Shape1 Image2 Label2");
        QTest::newRow("Calculate, Results, Variables")
            << list("Image2 Image3 Label1") << "CtlVar1"
            << list("Image2 Label2 Image3 Label3 Shape1 Image1 Label1");
    }

    void selectingTabs()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, shown);
        QFETCH(QStringList, order);
        AppFixture app;
        app.start();
        for (const QString &name : clicks) {
            QWidget *control = app.find(name.toLatin1().constData());
            // Pictures are clicked at pictureEdge so that the label inside does not take the
            // click; labels are clicked at their centre.
            const bool picture = name.startsWith(QLatin1String("Image"));
            QTest::mouseClick(
                control, Qt::LeftButton, {}, picture ? pictureEdge() : control->rect().center());
        }
        QCOMPARE(app.visiblePanels(), QStringList { shown });
        QCOMPARE(stackingOrder(app.find("CtlTabs1")), order);
    }

    // focus3, focus2 and focus1 select the Results, Calculate and Variables panels, and the order
    // in which they are called does not matter.
    void focusOperationsSelectTabs()
    {
        AppFixture app;
        MainWindow &window = app.start();
        window.model().focus3();
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlResults1") });
        window.model().focus2();
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlCalc1") });
        window.model().focus1();
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlVar1") });
    }

    void menusAtStart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("reset") << "ResetVariables"
                               << "Re&setSettings" << true;
        QTest::newRow("restore") << "RestoreVariables"
                                 << "&RestoreSettings" << true;
        QTest::newRow("save settings") << "SaveVariables"
                                       << "&SaveSettings" << true;
        // SaveResults is the one entry disabled at start; a calculation enables it.
        QTest::newRow("save results") << "SaveResults"
                                      << "S&aveResults..." << false;
        QTest::newRow("currency") << "Currency"
                                  << "&Currency..." << true;
        QTest::newRow("exit") << "Exit"
                              << "E&xit" << true;
        QTest::newRow("contents") << "Contents"
                                  << "&Contents..." << true;
        QTest::newRow("about") << "About"
                               << "&About..." << true;
    }

    void menusAtStart()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        AppFixture app;
        app.start();
        // Each action is looked up by object name, and then its caption, with its & access key, is
        // compared.
        auto *action = app.find<QAction>(name.toLatin1().constData());
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->isEnabled(), enabled);
    }

    void menuOrder()
    {
        AppFixture app;
        MainWindow &window = app.start();
        QStringList menus, file, help;
        for (QAction *menu : window.menuBar()->actions())
            menus.append(menu->text());
        QCOMPARE(menus,
            (QStringList {
                QStringLiteral("&File"), QStringLiteral("&Tools"), QStringLiteral("&Help") }));
        // Taking at(0), at(1) and at(2) relies on the menu order that the comparison just above
        // has already checked.
        for (QAction *entry : window.menuBar()->actions().at(0)->menu()->actions())
            file.append(entry->objectName());
        QCOMPARE(file,
            QStringLiteral("ResetVariables RestoreVariables SaveVariables OpenSchedule "
                           "SaveScheduleAs OpenLedger NewLedger SaveResults Currency Exit")
                .split(QLatin1Char(' ')));
        QStringList tools;
        for (QAction *entry : window.menuBar()->actions().at(1)->menu()->actions())
            tools.append(entry->objectName() + QLatin1Char(' ') + entry->shortcut().toString());
        QCOMPARE(tools,
            (QStringList { QStringLiteral("CompareSchedules Ctrl+K"),
                QStringLiteral("SellPriceExplorer Ctrl+E"),
                QStringLiteral("HoldingsAndGains Ctrl+H") }));
        for (QAction *entry : window.menuBar()->actions().at(2)->menu()->actions())
            help.append(entry->objectName());
        QCOMPARE(help, (QStringList { QStringLiteral("Contents"), QStringLiteral("About") }));
    }

    void calculateWithEmptyBoxes()
    {
        AppFixture app;
        app.start();
        QTest::mouseClick(app.find("Label2"), Qt::LeftButton);
        QTest::mouseClick(app.find("cmdCalc"), Qt::LeftButton);

        // Each of the three errors is preceded by a blank line, and the lines end in CRLF.
        const QString box
            = QStringLiteral("\r\n\r\nError001: Must enter a positive number of units"
                             "\r\n\r\nError002: Must enter a positive starting unit price"
                             "\r\n\r\nError003: End unit price cannot be less than zero");
        QCOMPARE(app.window->model().results().boxText(), box);
        QCOMPARE(app.find<QPlainTextEdit>("txtresult")->toPlainText(),
            QString(box).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // A failed run leaves no file text, yet the output button and the menu entry are both
        // enabled.
        QCOMPARE(app.window->model().results().pubfiletext(), QString());
        QCOMPARE(app.statusBot(), QStringLiteral("Statistics could not be calculated"));
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlResults1") });
        QVERIFY(app.find("butOutput")->isEnabled());
        QVERIFY(app.find<QAction>("SaveResults")->isEnabled());
    }

    void calculateExampleA()
    {
        AppFixture app;
        app.start();
        // The window must be active before typing; QVERIFY ends the test here if it cannot be
        // activated.
        QVERIFY(app.activate());
        QTest::mouseClick(app.find("Label2"), Qt::LeftButton);
        // Keys are typed into the three trade boxes, so the example goes through the boxes' own
        // editing rather than through initcalc.
        QTest::keyClicks(app.find("txtunits"), QStringLiteral("1000"));
        QTest::keyClicks(app.find("txtInitial"), QStringLiteral("5"));
        QTest::keyClicks(app.find("txtSelling"), QStringLiteral("6"));
        QTest::mouseClick(app.find("cmdCalc"), Qt::LeftButton);

        const QString display = test::workedExampleReport();
        QCOMPARE(app.window->model().results().boxText(), display);
        QCOMPARE(app.find<QPlainTextEdit>("txtresult")->toPlainText(),
            QString(display).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(app.statusBot(), QStringLiteral("Last Action: Statistics calculated"));
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlResults1") });
        QVERIFY(app.window->model().results().pubfiletext().startsWith(
            QStringLiteral("Data saved:\t\t13/12/2026 07:35:12\r\n")));
        QVERIFY(app.find("butOutput")->isEnabled());
        QVERIFY(app.find<QAction>("SaveResults")->isEnabled());
    }

    void pointerHints_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::newRow("Variables picture") << "Image1"
                                           << "View and edit variables";
        QTest::newRow("Variables label") << "Label1"
                                         << "View and edit variables";
        QTest::newRow("Calculate picture") << "Image2"
                                           << "Calculate Statistics";
        QTest::newRow("Calculate label") << "Label2"
                                         << "Calculate Statistics";
        QTest::newRow("Results picture") << "Image3"
                                         << "View Results";
        QTest::newRow("Results label") << "Label3"
                                       << "View Results";
        QTest::newRow("units label") << "lblunits"
                                     << "Number of shares purchased";
        // The price hints name both £ and $, whichever currency is chosen.
        QTest::newRow("purchase label") << "lblinitial"
                                        << "Purchase price per share (£/$)";
        QTest::newRow("selling label") << "lblSelling"
                                       << "Selling price per share (£/$)";
        QTest::newRow("save settings button") << "butSave"
                                              << "Save all settings to the config file";
        QTest::newRow("save output button") << "butOutput"
                                            << "Save output to file";
        QTest::newRow("flat switch") << "ChkFlat"
                                     << "Enter a flat commission rate";
        QTest::newRow("minimum switch") << "ChkMin"
                                        << "Set minimum commission in £/$";
    }

    void pointerHints()
    {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        AppFixture app;
        app.start();
        QWidget *control = app.find(name.toLatin1().constData());
        // butOutput is disabled before a calculation, so any control on the trade panel is reached
        // only after one.
        if (app.find("CtlCalc1")->isAncestorOf(control)) {
            // A calculation enables the output button; then back to the trade panel.
            app.window->model().focus2();
            QTest::mouseClick(app.find("cmdCalc"), Qt::LeftButton);
            app.window->model().focus2();
        }
        // The control must be on show, or the pointer moves below would not reach it.
        QVERIFY(control->isVisible());
        const QPoint at
            = name.startsWith(QLatin1String("Image")) ? pictureEdge() : control->rect().center();
        // The pointer comes from a place without a hint.
        QTest::mouseMove(app.find("lblStatusBot"));
        QTest::mouseMove(control, at);
        QCOMPARE(app.statusTop(), hint);

        // The hint stays when the pointer moves on to a place without one.
        QWidget *panel = control->parentWidget();
        // A point near the bottom right corner of the control's parent panel. The top line keeps
        // the last hint rather than going back to the ready text.
        QTest::mouseMove(panel, QPoint(panel->width() - 2, panel->height() - 2));
        QCOMPARE(app.statusTop(), hint);
    }

    void controlsWithoutHints()
    {
        AppFixture app;
        app.start();
        QTest::mouseClick(app.find("Label2"), Qt::LeftButton);
        // Five trade-panel controls, the panel included, leave the top line at its ready text when
        // the pointer is 5 pixels inside each.
        for (const char *name : { "cmdCalc", "txtunits", "txtInitial", "txtSelling", "CtlCalc1" }) {
            QWidget *control = app.find(name);
            QTest::mouseMove(control, QPoint(5, 5));
            QCOMPARE(app.statusTop(), QStringLiteral("Tarnwick Is Ready To Roll"));
        }
    }

    void tradeBoxesSelectOnFocus_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("way");
        // Three ways for the box to gain focus (tab key, click and program) are tried, plus an
        // empty box.
        QTest::newRow("units by the tab key") << "txtunits"
                                              << "1000"
                                              << "tab";
        QTest::newRow("purchase by a click") << "txtInitial"
                                             << "5.25"
                                             << "click";
        QTest::newRow("selling by a click") << "txtSelling"
                                            << "6"
                                            << "click";
        QTest::newRow("selling by the program") << "txtSelling"
                                                << "6"
                                                << "program";
        QTest::newRow("empty box by a click") << "txtunits"
                                              << ""
                                              << "click";
    }

    void tradeBoxesSelectOnFocus()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, way);
        AppFixture app;
        app.start();
        QTest::mouseClick(app.find("Label2"), Qt::LeftButton);
        QVERIFY(app.activate());
        // All three boxes get the same text, so whichever box a row tests holds it.
        app.window->model().initcalc(text, text, text);
        auto *box = app.find<QLineEdit>(name.toLatin1().constData());
        // Focus is moved to another control first, so that the box then gains it anew.
        app.find("butSave")->setFocus();
        if (way == QLatin1String("click"))
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
        else if (way == QLatin1String("tab"))
            box->setFocus(Qt::TabFocusReason);
        else
            box->setFocus(Qt::OtherFocusReason);
        QVERIFY(box->hasFocus());
        QCOMPARE(box->selectedText(), text);
        // QLineEdit reports a selection start of -1 when nothing is selected, which is the case
        // for an empty box.
        QCOMPARE(box->selectionStart(), text.isEmpty() ? -1 : 0);
        // Typing replaces the whole text.
        QTest::keyClicks(box, QStringLiteral("42"));
        QCOMPARE(box->text(), QStringLiteral("42"));
    }

    // The keys a user types after choosing a tab go to the panel on show:
    // to its first control in focus order, never to a box of a hidden panel.
    void keysGoToTheShownPanel_data()
    {
        QTest::addColumn<bool>("firstStart");
        // An empty name means no box is clicked before the tab.
        QTest::addColumn<QString>("clickFirst"); // the box the user clicked before the tab
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("focused");
        QTest::newRow("stamp duty box, then Calculate") << true << "txtStamp"
                                                        << "Label2"
                                                        << "txtunits";
        QTest::newRow("first start, then Calculate") << true << ""
                                                     << "Label2"
                                                     << "txtunits";
        QTest::newRow("units box, then Variables picture") << false << "txtunits"
                                                           << "Image1"
                                                           << "txtCommission";
        QTest::newRow("selling box, then Results") << false << "txtSelling"
                                                   << "Label3"
                                                   << "txtresult";
    }

    void keysGoToTheShownPanel()
    {
        QFETCH(bool, firstStart);
        QFETCH(QString, clickFirst);
        QFETCH(QString, tab);
        QFETCH(QString, focused);
        AppFixture app;
        // Rows that are not first starts save settings and destroy the window, so the start below
        // reads that file and opens on the trade panel.
        if (!firstStart) {
            app.start();
            app.window->model().initcalc(
                QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("2"));
            app.find<QAction>("SaveVariables")->trigger();
            app.window.reset();
        }
        app.start();
        QVERIFY(app.activate());
        if (!clickFirst.isEmpty())
            QTest::mouseClick(app.find(clickFirst.toLatin1().constData()), Qt::LeftButton);
        // The file, the fee texts and the trade texts are captured after the optional click and
        // before the tab is chosen.
        const QByteArray before = app.settingsBytes();
        const FeeSettings feesBefore = app.window->variables()->model().feeSettings();
        const TradeTexts tradeBefore = app.window->model().trade();

        QWidget *control = app.find(tab.toLatin1().constData());
        QTest::mouseClick(control, Qt::LeftButton, {},
            tab.startsWith(QLatin1String("Image")) ? pictureEdge() : control->rect().center());
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QCOMPARE(focus->objectName(), focused);
        // 9, Backspace, then 1000 give the focused control an edit that goes past simply replacing
        // its text.
        QTest::keyClicks(focus, QStringLiteral("9"));
        press(Qt::Key_Backspace);
        type(QStringLiteral("1000"));

        // Whatever panel is hidden kept its texts.
        QWidget *shown = app.find(app.visiblePanels().value(0).toLatin1().constData());
        // Only boxes on hidden panels are checked; the box on the shown panel is expected to
        // change.
        if (!shown->isAncestorOf(app.find("txtunits")))
            QCOMPARE(app.window->model().trade().units, tradeBefore.units);
        if (!shown->isAncestorOf(app.find("txtStamp"))) {
            const FeeSettings fees = app.window->variables()->model().feeSettings();
            QCOMPARE(fees.txtStamp, feesBefore.txtStamp);
            QCOMPARE(fees.txtCommission, feesBefore.txtCommission);
        }
        // No typing, on any panel, rewrites the settings file.
        QCOMPARE(app.settingsBytes(), before);
    }

    // Leaving the commission box by choosing a tab is leaving it: the zero
    // rule runs, and the fee panel shows commission unticked.
    void zeroRuleRunsWhenATabIsChosen()
    {
        AppFixture app;
        app.start();
        QVERIFY(app.activate());
        // Once the window is active at first start, the commission box holds focus.
        QCOMPARE(QApplication::focusWidget(), app.find("txtCommission"));
        type(QStringLiteral("0"));
        QTest::mouseClick(app.find("Label2"), Qt::LeftButton);
        // Choosing the tab clears both the commission and minimum switches.
        QVERIFY(!app.find<QCheckBox>("ChkCommission")->isChecked());
        QVERIFY(!app.find<QCheckBox>("ChkMin")->isChecked());

        // Each Tab moves on through units, purchase and selling, in focus order.
        type(QStringLiteral("1000"));
        press(Qt::Key_Tab);
        type(QStringLiteral("5"));
        press(Qt::Key_Tab);
        type(QStringLiteral("6"));
        // The access key presses the button as a click does, after a moment.
        press(Qt::Key_C, Qt::AltModifier);
        // No rate: the sale and the purchase pay no commission, not Error009.
        QTRY_COMPARE(app.statusBot(), QStringLiteral("Last Action: Statistics calculated"));
        QVERIFY(app.window->model().results().boxText().contains(
            QStringLiteral("   Commission                     £0\r\n")));
    }

    // The tab operations move the focus as a click on the tab does.
    void focusOperationsMoveTheFocus()
    {
        AppFixture app;
        app.start();
        QVERIFY(app.activate());
        app.window->model().focus2();
        QCOMPARE(QApplication::focusWidget(), app.find("txtunits"));
        app.window->model().focus3();
        QCOMPARE(QApplication::focusWidget(), app.find("txtresult"));
        app.window->model().focus1();
        QCOMPARE(QApplication::focusWidget(), app.find("txtCommission"));
    }

    // A read-only program folder: the defaults cannot be written, so nothing
    // can be read back. After the three failure boxes the window holds the
    // default schedule, on the Variables tab, with its captions.
    void firstStartInAReadOnlyFolderShowsTheDefaults()
    {
        AppFixture app;
        // The guard makes the folder unwritable; REQUIRE_GUARD checks the guard before the test
        // goes on.
        test::ImmutableGuard guard(app.dir.path());
        REQUIRE_GUARD(guard);
        app.start();
        QStringList titles;
        for (const auto &box : app.fake.boxes)
            titles.append(box.title);
        // Three boxes in this order: a failed save, an error, and a second failed save.
        QCOMPARE(titles,
            (QStringList { QStringLiteral("File Save Error!"), QStringLiteral("Error!"),
                QStringLiteral("File Save Error!") }));
        QVERIFY(!QFile::exists(app.settingsPath()));
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlVar1") });
        // The defaults show two decimals (1.00 and 39.99), unlike the 40 shown for 40.00 read from
        // a file in startUpLoadsTheTradeTexts.
        QCOMPARE(app.find<QLineEdit>("txtCommission")->text(), QStringLiteral("1.00"));
        QCOMPARE(app.find<QLineEdit>("txtMax")->text(), QStringLiteral("39.99"));
        QVERIFY(!app.find<QLineEdit>("txtFlat")->isEnabled());
        QCOMPARE(app.find<QCheckBox>("ChkFlat")->text(), QStringLiteral("Flat Commission (£)"));
        QCOMPARE(
            app.find<QLabel>("lblinitial")->text(), QStringLiteral("Initial price per unit (£)"));
        QCOMPARE(app.statusBot(), QStringLiteral("Tarnwick Is Ready To Roll"));

        // The window can be used: the worked example calculates.
        app.window->model().initcalc(
            QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6"));
        QTest::mouseClick(app.find("Label2"), Qt::LeftButton);
        QTest::mouseClick(app.find("cmdCalc"), Qt::LeftButton);
        QCOMPARE(app.statusBot(), QStringLiteral("Last Action: Statistics calculated"));

        // A later save still reports its own failure.
        app.fake.boxes.clear();
        app.find<QAction>("SaveVariables")->trigger();
        QCOMPARE(app.fake.boxes.last().text, QStringLiteral("Error Saving Config File"));
    }

    void scrollBarWhenTheResultsAreTallerThanTheBox()
    {
        AppFixture app;
        app.start();
        // Every rule broken: nine messages, taller than the box.
        app.window->variables()->model().setText(FeeRow::Commission, QStringLiteral("200"));
        app.window->variables()->model().setText(FeeRow::Min, QStringLiteral("-1"));
        app.window->variables()->model().setText(FeeRow::Stamp, QStringLiteral("101"));
        app.window->variables()->model().setText(FeeRow::PTM, QStringLiteral("-1"));
        app.window->variables()->model().setText(FeeRow::Max, QStringLiteral("-5"));
        app.window->model().focus2();
        QTest::mouseClick(app.find("cmdCalc"), Qt::LeftButton);
        auto *box = app.find<QPlainTextEdit>("txtresult");
        // The scroll bar appears only after the text box has laid out the new text, so this check
        // polls.
        QTRY_VERIFY(box->verticalScrollBar()->isVisible());
        QVERIFY(box->verticalScrollBar()->maximum() > 0);

        // The report itself fits: no scroll bar.
        app.window->variables()->model().click(FeeRow::Flat);
        app.window->variables()->model().click(FeeRow::Flat);
        for (FeeRow r :
            { FeeRow::Commission, FeeRow::Min, FeeRow::Max, FeeRow::Stamp, FeeRow::PTM })
            app.window->variables()->model().setText(r, QStringLiteral("1"));
        app.window->model().initcalc(
            QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6"));
        app.window->model().focus2();
        QTest::mouseClick(app.find("cmdCalc"), Qt::LeftButton);
        QCOMPARE(app.statusBot(), QStringLiteral("Last Action: Statistics calculated"));
        QTRY_VERIFY(!box->verticalScrollBar()->isVisible());
    }

    // A trade text that is not wholly a number is read by its leading number,
    // and the box then says how it was read until its text changes. The
    // report is the same as for the number itself.
    void boxesSayHowATextWasRead()
    {
        AppFixture app;
        app.start();
        QVERIFY(app.activate());
        // 1,000 is read as 1 because reading stops at the comma, 5x is read as 5, and six has no
        // leading number, so it is read as 0.
        app.window->model().initcalc(
            QStringLiteral("1,000"), QStringLiteral("5x"), QStringLiteral("six"));
        app.window->model().focus2();
        QTest::mouseClick(app.find("cmdCalc"), Qt::LeftButton);
        // The report is kept to compare with the one for the plain numbers.
        const QString reported = app.window->model().results().boxText();
        app.window->model().focus2();

        const struct
        {
            const char *box, *note;
        } notes[] = { { "txtunits", "read as 1" }, { "txtInitial", "read as 5" },
            { "txtSelling", "read as 0" } };
        for (const auto &n : notes) {
            QWidget *box = app.find(n.box);
            QCOMPARE(box->toolTip(), QLatin1String(n.note));
            // Each note label's name comes from its box's name with txt replaced by lblRead, for
            // example txtunits becomes lblReadunits.
            auto *beside
                = app.find<QLabel>((QByteArray(n.box).replace("txt", "lblRead")).constData());
            QVERIFY(beside);
            QVERIFY(beside->isVisible());
            QCOMPARE(beside->text(), QLatin1String(n.note));
        }

        // The numbers as they were read give the same report, and since these texts are read
        // exactly, every note is cleared.
        app.window->model().initcalc(QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("0"));
        app.window->model().focus2();
        QTest::mouseClick(app.find("cmdCalc"), Qt::LeftButton);
        QCOMPARE(app.window->model().results().boxText(), reported);
        app.window->model().focus2();
        for (const auto &n : notes) {
            QCOMPARE(app.find(n.box)->toolTip(), QString());
            QVERIFY(
                !app.find((QByteArray(n.box).replace("txt", "lblRead")).constData())->isVisible());
        }

        // Typing into a box takes its note away.
        app.window->model().initcalc(QStringLiteral("1,000"), QStringLiteral("5"), QString());
        app.window->model().focus2();
        QTest::mouseClick(app.find("cmdCalc"), Qt::LeftButton);
        QCOMPARE(app.find("txtunits")->toolTip(), QStringLiteral("read as 1"));
        QCOMPARE(app.find("txtSelling")->toolTip(), QString()); // empty: missing, not misread
        app.window->model().focus2();
        // focus2 puts focus in the units box, so the typed 2 goes there and removes only that
        // box's note.
        type(QStringLiteral("2"));
        QCOMPARE(app.find("txtunits")->toolTip(), QString());
        QVERIFY(!app.find("lblReadunits")->isVisible());
    }

    void exitEndsWithoutSaving()
    {
        AppFixture app;
        MainWindow &window = app.start();
        const QByteArray before = app.settingsBytes();
        // The trade texts change before Exit, yet the window hides and the file keeps its earlier
        // bytes.
        window.model().initcalc(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
        app.find<QAction>("Exit")->trigger();
        QVERIFY(!window.isVisible());
        QCOMPARE(app.settingsBytes(), before);
    }
};

// QTEST_MAIN supplies main(), and the .moc include holds the meta-object code for the Q_OBJECT
// class in this file.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
