// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "gui/common/look.h"
#include "gui/dialogs/dialogs.h"
#include "gui/dialogs/save_data_dialog.h"
#include "palettes.h"
#include "user_input.h"

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

using namespace tarnwick;
using tarnwick::test::AppFixture;

namespace {

// The lowest contrast between a pixel of the band around rect, width
// pixels wide, in before and the same pixel in after.
double leastChange(const QImage &before, const QImage &after, const QRect &rect, int width)
{
    double least = 21;
    const QRect outer = rect.adjusted(-width, -width, width, width);
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        for (int x = outer.left(); x <= outer.right(); ++x) {
            if (rect.contains(x, y))
                continue;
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
    const auto edge = [&](QPoint at, QPoint outwards) {
        const QColor e = shown.pixelColor(at);
        least = std::min(
            { least, contrastRatio(e, shown.pixelColor(at + outwards)), contrastRatio(e, face) });
    };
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

// Marks stay visible in the desktop's light palette and in a dark one: the
// focus mark and a box's edge at least 3 : 1 against what they are drawn
// over.
class TestContrast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void focusMarks_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<QString>("place"); // a tab, or the save dialog
        QTest::addColumn<QString>("control");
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
        model.initcalc(QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6"));
        model.calculate();
        QWidget *window = app.window.get();
        if (place == QLatin1String("Variables"))
            model.focus1();
        else if (place == QLatin1String("Calculate"))
            model.focus2();
        else if (place == QLatin1String("Results"))
            model.focus3();
        else {
            app.window->dialogs().saveResults(QStringLiteral("x"));
            window = app.window->dialogs().saveDataDialog();
            QVERIFY(test::waitForActive(window));
        }
        auto *marked = window->findChild<QWidget *>(control);
        QVERIFY(marked && marked->isVisible());

        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        const QImage before = window->grab().toImage();
        marked->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), marked);
        const QImage after = window->grab().toImage();
        // A switch is marked round its box and its caption.
        QRect rect = marked->rect();
        if (auto *check = qobject_cast<QCheckBox *>(marked)) {
            QStyleOptionButton option;
            option.initFrom(check);
            option.text = check->text();
            rect = check->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, check);
        }
        rect.translate(marked->mapTo(window, QPoint(0, 0)));
        const double change = leastChange(before, after, rect, 2);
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
        save->saveButton()->setFocus();
        const QImage shown = save->grab().toImage();
        for (QWidget *box : { static_cast<QWidget *>(save->fileNameBox()),
                 static_cast<QWidget *>(save->folderList()),
                 static_cast<QWidget *>(save->fileList()) }) {
            const double edge
                = leastEdge(shown, box->geometry(), box->palette().color(QPalette::Base));
            QVERIFY2(edge >= 3,
                qPrintable(box->objectName() + QLatin1Char(' ') + QString::number(edge)));
        }
    }
};

QTEST_MAIN(TestContrast)
#include "test_contrast.moc"
