/*
 * Qt Test cases that drive the main window through AppFixture, each one building a fresh fixture,
 * starting the window over a settings file in the fixture's folder and checking what the user
 * would see: the visible panel, pixel geometry, captions, menus, the two status lines and the text
 * of a calculation. Tabs are chosen by mouse clicks on their pictures or labels, or by the tab
 * strip's focus operations, and a selection is checked through the stacking order of the tab
 * strip's children. Data-driven cases pair a "_data" function, which adds named columns and rows,
 * with a test that fetches those columns by name.
 */
#include "app/ctl_tabs.h"
#include "app_fixture.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace tarnwick;
using tarnwick::test::AppFixture;

namespace {

// The tab strip's controls from the bottom of the stacking order to the top.
QStringList stackingOrder(const QWidget *tabs)
{
    // QObject::children() lists children in creation order, and raise() moves a widget to the end,
    // so this list runs from bottom to top. Non-widget children such as the layout are skipped.
    QStringList names;
    for (const QObject *child : tabs->children()) {
        if (child->isWidgetType())
            names.append(child->objectName());
    }
    return names;
}

// A point on a tab picture that its label does not cover.
QPoint pictureEdge()
{
    // The picture is 78 by 24. Row 2 is its top highlight row, and the label starts lower down
    // (Label3 at y 14 against Image2's y 9), so a click or pointer move here reaches the picture
    // and not the label.
    return QPoint(39, 2);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Uses the C locale so that numbers are formatted and read the same way on every machine
    // running the tests.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // With no settings file the first start shows the variables panel, writes a 72-byte file and
    // uses the pound captions. The second start in the same folder finds that file and shows the
    // trade panel. Neither start raises a message box.
    void firstStartShowsVariablesSecondCalculate()
    {
        AppFixture app;
        MainWindow &window = app.start();
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarnwick"));
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlVar1") });
        QCOMPARE(app.settingsBytes().size(), 72);
        QCOMPARE(app.statusTop(), QStringLiteral("Tarnwick Is Ready To Roll"));
        QCOMPARE(app.statusBot(), QStringLiteral("Tarnwick Is Ready To Roll"));
        QCOMPARE(app.find<QCheckBox>("ChkFlat")->text(), QStringLiteral("Flat Commission (£)"));
        QCOMPARE(
            app.find<QLabel>("lblinitial")->text(), QStringLiteral("Initial price per unit (£)"));
        QCOMPARE(
            app.find<QLabel>("lblSelling")->text(), QStringLiteral("Selling price per unit (£)"));
        QCOMPARE(window.root(), app.dir.path() + QStringLiteral("/"));
        QVERIFY(app.fake.boxes.isEmpty());

        app.start();
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlCalc1") });
        QVERIFY(app.fake.boxes.isEmpty());
    }

    // The file's currency line is "$", so every caption follows it, including the PTM switch,
    // which turns to cents. The stored "40.00" and "0.50%" come back as "40" and "0.5".
    void startUpLoadsTheTradeTexts()
    {
        AppFixture app;
        const QString longUnits(150, QLatin1Char('7'));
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
        QVERIFY(!app.find<QCheckBox>("ChkMax")->isChecked());
        QVERIFY(!app.find<QLineEdit>("txtMax")->isEnabled());
    }

    // The 15-line file puts up exactly one message box and leaves every panel hidden and every box
    // and caption empty. mid(5) drops the first five children, leaving Image1 and Label1 on top as
    // after a normal first start.
    void failedStartUpShowsNoPanel()
    {
        // A file of 15 lines: the reader fails before any tab is chosen.
        AppFixture app;
        app.writeSettings(QByteArrayLiteral(
            "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n£\r\n9\r\n8\r\n"));
        app.start();
        QCOMPARE(app.visiblePanels(), QStringList());
        QCOMPARE(app.fake.boxes.size(), 1);
        QCOMPARE(app.find<QLineEdit>("txtunits")->text(), QString());
        QCOMPARE(app.find<QCheckBox>("ChkFlat")->text(), QString());
        QCOMPARE(stackingOrder(app.find("CtlTabs1")).mid(5),
            (QStringList { QStringLiteral("Image1"), QStringLiteral("Label1") }));
        // The tabs still work.
        QTest::mouseClick(app.find("Label2"), Qt::LeftButton);
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlCalc1") });
    }

    // Each rectangle is in its parent's coordinates. All three panels share one rectangle because
    // they are stacked in the same place, and the results box fills its panel from (0, 0).
    void layoutInPixels_data()
    {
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
        QTest::newRow("results box") << "txtresult" << QRect(0, 0, 289, 201);
        QTest::newRow("PTM box") << "txtPTM" << QRect(200, 160, 81, 25);
    }

    void layoutInPixels()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        AppFixture app;
        app.start();
        // find() takes a C string, so the row's name is converted to Latin-1 first.
        QWidget *widget = app.find(name.toLatin1().constData());
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
    }

    void windowHasAFixedSize()
    {
        AppFixture app;
        MainWindow &window = app.start();
        // Equal minimum and maximum sizes fix the window's size. The title bar keeps a minimise
        // button but drops the maximise button.
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QCOMPARE(window.centralWidget()->size(), QSize(325, 306));
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    }

    // The sample points cover the grey corners, the black outline stepping in over rows 0 to 2,
    // the light top row, the face, the shadow column at x 75 and the black bottom-right edge. The
    // full scan then proves that no sixth colour appears anywhere.
    void tabPictureHasItsFiveColours()
    {
        const QImage picture = CtlTabs::tabPicture();
        QCOMPARE(picture.size(), QSize(78, 24));
        const QRgb black = qRgb(0, 0, 0), corner = qRgb(192, 192, 192), top = qRgb(220, 220, 220),
                   face = qRgb(255, 192, 128), shadow = qRgb(128, 128, 128);
        struct Pixel
        {
            int x, y;
            QRgb colour;
        };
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
        QSet<QRgb> colours;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 78; ++x)
                colours.insert(picture.pixel(x, y));
        }
        QCOMPARE(colours.size(), 5);
    }

    // Each row gives the clicks to make, the one panel expected to be visible and the expected
    // stacking order. The selected tab's picture and label always end up above the frame Shape1,
    // and the tab selected just before sits directly under it. For example, "Results then
    // Calculate" leaves "Image3 Label3" below Shape1 and "Image2 Label2" on top. Clicking the
    // selected tab again leaves the order as it was.
    void selectingTabs_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("order");
        // Every row starts from the first start: the Variables tab.
        const auto list
            = [](const char *text) { return QString::fromLatin1(text).split(QLatin1Char(' ')); };
        QTest::newRow("at start") << QStringList() << "CtlVar1"
                                  << list("Image2 Image3 Label3 Label2 Shape1 Image1 Label1");
        QTest::newRow("Results picture") << list(
            "Image3") << "CtlResults1" << list("Image2 Label2 Image1 Label1 Shape1 Image3 Label3");
        QTest::newRow("Results label") << list("Label3") << "CtlResults1"
                                       << list("Image2 Label2 Image1 Label1 Shape1 Image3 Label3");
        QTest::newRow("Calculate picture") << list(
            "Image2") << "CtlCalc1" << list("Image3 Label3 Image1 Label1 Shape1 Image2 Label2");
        QTest::newRow("Calculate label") << list(
            "Label2") << "CtlCalc1" << list("Image3 Label3 Image1 Label1 Shape1 Image2 Label2");
        QTest::newRow("Variables again changes nothing")
            << list("Image1 Label1") << "CtlVar1"
            << list("Image2 Image3 Label3 Label2 Shape1 Image1 Label1");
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
            const bool picture = name.startsWith(QLatin1String("Image"));
            // Pictures are clicked at pictureEdge so that the label lying over them does not take
            // the click. Labels are clicked at their centre.
            QTest::mouseClick(
                control, Qt::LeftButton, {}, picture ? pictureEdge() : control->rect().center());
        }
        QCOMPARE(app.visiblePanels(), QStringList { shown });
        QCOMPARE(stackingOrder(app.find("CtlTabs1")), order);
    }

    void focusOperationsSelectTabs()
    {
        AppFixture app;
        MainWindow &window = app.start();
        // The focus operations select tabs just as clicks do, in any order.
        window.tabs()->focus3();
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlResults1") });
        window.tabs()->focus2();
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlCalc1") });
        window.tabs()->focus1();
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlVar1") });
    }

    // The captions keep their "&" access keys. Save results starts disabled and is enabled by a
    // calculation, as calculateWithEmptyBoxes shows.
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
        // Only the two top-level menus are expected. Their entries are compared by object name in
        // menu order.
        for (QAction *menu : window.menuBar()->actions())
            menus.append(menu->text());
        QCOMPARE(menus, (QStringList { QStringLiteral("&File"), QStringLiteral("&Help") }));
        for (QAction *entry : window.menuBar()->actions().at(0)->menu()->actions())
            file.append(entry->objectName());
        QCOMPARE(file,
            QStringLiteral("ResetVariables RestoreVariables SaveVariables SaveResults "
                           "Currency Exit")
                .split(QLatin1Char(' ')));
        for (QAction *entry : window.menuBar()->actions().at(1)->menu()->actions())
            help.append(entry->objectName());
        QCOMPARE(help, (QStringList { QStringLiteral("Contents"), QStringLiteral("About") }));
    }

    void calculateWithEmptyBoxes()
    {
        AppFixture app;
        app.start();
        // Clicking Label2 shows the trade panel, where the Calculate button lives.
        QTest::mouseClick(app.find("Label2"), Qt::LeftButton);
        QTest::mouseClick(app.find("cmdCalc"), Qt::LeftButton);

        // Each error is preceded by a blank line. The model keeps CRLF line ends, while the text
        // control shows the same text with plain LF, hence the replace below.
        const QString box
            = QStringLiteral("\r\n\r\nError001: Must enter a positive number of units"
                             "\r\n\r\nError002: Must enter a positive starting unit price"
                             "\r\n\r\nError003: End unit price cannot be less than zero");
        QCOMPARE(app.window->results()->model().boxText(), box);
        QCOMPARE(app.find<QPlainTextEdit>("txtresult")->toPlainText(),
            QString(box).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // With errors there is nothing to publish, yet the output button and Save results are
        // still enabled, and the window switches to the results panel.
        QCOMPARE(app.window->results()->pubfiletext(), QString());
        QCOMPARE(app.statusBot(), QStringLiteral("Statistics could not be calculated"));
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlResults1") });
        QVERIFY(app.find("butOutput")->isEnabled());
        QVERIFY(app.find<QAction>("SaveResults")->isEnabled());
    }

    void calculateExampleA()
    {
        AppFixture app;
        app.start();
        // The window must be active for the key clicks below to reach the boxes.
        QVERIFY(app.activate());
        QTest::mouseClick(app.find("Label2"), Qt::LeftButton);
        QTest::keyClicks(app.find("txtunits"), QStringLiteral("1000"));
        QTest::keyClicks(app.find("txtInitial"), QStringLiteral("5"));
        QTest::keyClicks(app.find("txtSelling"), QStringLiteral("6"));
        QTest::mouseClick(app.find("cmdCalc"), Qt::LeftButton);

        // The figures trace as follows. 1000 units at 5 cost 5000, plus 40 commission and 25 stamp
        // duty (0.5% of 5000), giving 5065 risked. The sale brings 6000 less 40, so 5960 is
        // recovered. The net is 5960 - 5065 = 895, the fees are 40 + 40 + 25 = 105, the margin is
        // 895 / 5065, about 17.7%, shown as 18%, and the break-even price is (5065 + 40) / 1000 =
        // 5.105.
        const QString display = QStringLiteral("Amount risked                      £5065\r\n"
                                               "Break even unit price          £5.105\r\n"
                                               "Lower re-purchase              £5.891\r\n"
                                               "Amount lost to fees             £105\r\n"
                                               "   ptm levy                            £0\r\n"
                                               "   Commission                     £80\r\n"
                                               "      On purchase                 £40\r\n"
                                               "      On sale                         £40\r\n"
                                               "   Stamp duty                      £25\r\n"
                                               "Amount recovered             £5960\r\n"
                                               "Profit margin                      18%\r\n"
                                               "Net profit on sale              £895");
        QCOMPARE(app.window->results()->model().boxText(), display);
        QCOMPARE(app.find<QPlainTextEdit>("txtresult")->toPlainText(),
            QString(display).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(app.statusBot(), QStringLiteral("Last Action: Statistics calculated"));
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlResults1") });
        // The text for the output file starts with a "Data saved:" line stamped with the fixed
        // time this test expects from the fixture's clock.
        QVERIFY(app.window->results()->pubfiletext().startsWith(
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
        // Controls on the trade panel need that panel visible. A calculation moves the window to
        // the results panel, so focus2 is called again afterwards.
        if (app.find("CtlCalc1")->isAncestorOf(control)) {
            // A calculation enables the output button; then back to the trade panel.
            app.window->tabs()->focus2();
            QTest::mouseClick(app.find("cmdCalc"), Qt::LeftButton);
            app.window->tabs()->focus2();
        }
        QVERIFY(control->isVisible());
        const QPoint at
            = name.startsWith(QLatin1String("Image")) ? pictureEdge() : control->rect().center();
        QTest::mouseMove(control, at);
        QCOMPARE(app.statusTop(), hint);

        // The hint stays when the pointer moves on to a place without one.
        QWidget *panel = control->parentWidget();
        // Moving the pointer to the panel's bottom-right corner, a place with no hint, leaves the
        // last hint in the top status line.
        QTest::mouseMove(panel, QPoint(panel->width() - 2, panel->height() - 2));
        QCOMPARE(app.statusTop(), hint);
    }

    void controlsWithoutHints()
    {
        AppFixture app;
        app.start();
        QTest::mouseClick(app.find("Label2"), Qt::LeftButton);
        // None of these trade controls sets a hint, so the top status line keeps its start-up text
        // whichever one the pointer crosses.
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
        // initcalc puts the same text in all three trade boxes. Focus then moves to butSave so
        // that the box gains focus afresh by the chosen way.
        app.window->trade()->initcalc(text, text, text);
        auto *box = app.find<QLineEdit>(name.toLatin1().constData());
        app.find("butSave")->setFocus();
        if (way == QLatin1String("click"))
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
        else if (way == QLatin1String("tab"))
            box->setFocus(Qt::TabFocusReason);
        else
            box->setFocus(Qt::OtherFocusReason);
        QVERIFY(box->hasFocus());
        QCOMPARE(box->selectedText(), text);
        // With an empty box there is nothing to select, and QLineEdit reports -1 when there is no
        // selection.
        QCOMPARE(box->selectionStart(), text.isEmpty() ? -1 : 0);
        // Typing replaces the whole text.
        QTest::keyClicks(box, QStringLiteral("42"));
        QCOMPARE(box->text(), QStringLiteral("42"));
    }

    void exitEndsWithoutSaving()
    {
        AppFixture app;
        MainWindow &window = app.start();
        const QByteArray before = app.settingsBytes();
        // The trade texts change after start-up, but the settings file must still hold the bytes
        // written at start.
        window.trade()->initcalc(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
        app.find<QAction>("Exit")->trigger();
        QVERIFY(!window.isVisible());
        QCOMPARE(app.settingsBytes(), before);
    }
};

// QTEST_MAIN supplies main() with the application object. The moc include is needed because this
// file declares a Q_OBJECT class.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
