// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "gui/common/text_box.h"
#include "gui/panels/ctl_var.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>

using namespace tarnwick;
using tarnwick::test::AppFixture;
using tarnwick::test::focusName;
using tarnwick::test::press;

namespace {

// Clicks a check box where the user would: on its tick mark.
void clickCheck(QCheckBox *check)
{
    QStyleOptionButton option;
    option.initFrom(check);
    // The style computes the tick mark's rectangle in the check box's own coordinates from an
    // option filled with the widget's state. Clicking its centre lands on the mark even when a
    // long caption would move the widget's centre elsewhere.
    const QRect mark = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
    QTest::mouseClick(check, Qt::LeftButton, {}, mark.center());
}

// One row as the widgets show it: "ticked/unticked, check on/off, box
// on/off, colour".
QString shownRow(const CtlVar &var, FeeRow r)
{
    const QCheckBox *check = var.check(r);
    const QLineEdit *box = var.box(r);
    const QColor base = box->palette().color(QPalette::Base);
    // The box's Base colour becomes one word: (192, 192, 192) is "grey", the application palette's
    // Base is "window", and any other colour is shown by its hex name, so a failure message shows
    // the unexpected colour.
    QString colour = base == QColor(192, 192, 192)              ? QStringLiteral("grey")
        : base == QApplication::palette().color(QPalette::Base) ? QStringLiteral("window")
                                                                : base.name();
    // The four fields are joined by spaces. For example, a ticked, enabled check beside an enabled
    // box on the default Base gives "ticked on on window".
    return QStringLiteral("%1 %2 %3 %4")
        .arg(check->isChecked() ? QStringLiteral("ticked") : QStringLiteral("unticked"),
            check->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"),
            box->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"), colour);
}

QStringList shownRows(const CtlVar &var)
{
    // Rows follow the order of allFeeRows, and the expected lists are compared entry by entry. In
    // these tests the first entry reacts to Flat, and entries 1 to 3 react to Commission.
    QStringList rows;
    for (FeeRow r : allFeeRows)
        rows.append(shownRow(var, r));
    return rows;
}

// This is the state after a start: the first row is unticked with a disabled grey box, and the
// other five rows are ticked with enabled boxes. Flat's untick and a commission that keeps a
// number both lead back to it.
const QStringList percentageMode = {
    QStringLiteral("unticked on off grey"),
    QStringLiteral("ticked on on window"),
    QStringLiteral("ticked on on window"),
    QStringLiteral("ticked on on window"),
    QStringLiteral("ticked on on window"),
    QStringLiteral("ticked on on window"),
};

} // namespace

class TestCtlVarView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The C locale makes the dot the decimal sign, so typed values such as "0.01" read the same on
    // every machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void clickOnFlatRunsItsCascade()
    {
        // Each test builds its own fixture, so no tick or text carries over from another test.
        AppFixture app;
        app.start();
        CtlVar &var = *app.window->variables();
        QCOMPARE(shownRows(var), percentageMode);

        // Ticking flat unticks the next three rows and disables both their checks and their boxes.
        // The last two rows keep their state.
        clickCheck(var.check(FeeRow::Flat));
        const QStringList flatMode = {
            QStringLiteral("ticked on on window"),
            QStringLiteral("unticked off off grey"),
            QStringLiteral("unticked off off grey"),
            QStringLiteral("unticked off off grey"),
            QStringLiteral("ticked on on window"),
            QStringLiteral("ticked on on window"),
        };
        QCOMPARE(shownRows(var), flatMode);
        // This checks the model as well as the widgets, so the click must have reached
        // FeePanelModel and not only the check box.
        QVERIFY(var.model().row(FeeRow::Flat).ticked);

        // In flat mode commission cannot be ticked by the user.
        clickCheck(var.check(FeeRow::Commission));
        // A click on a disabled check box changes neither widget nor model.
        QCOMPARE(shownRows(var), flatMode);

        // Unticking minimum before flat does not survive flat's untick.
        clickCheck(var.check(FeeRow::Flat));
        // Unticking flat restores every row exactly, including the three rows it unticked, which
        // come back ticked.
        QCOMPARE(shownRows(var), percentageMode);
    }

    void clickOnCommissionUnticksMinAndMax()
    {
        AppFixture app;
        app.start();
        CtlVar &var = *app.window->variables();
        // Unticking commission leaves its own check enabled but disables its box. Minimum and
        // maximum become unticked with both check and box disabled; only entries 1 to 3 are
        // compared.
        clickCheck(var.check(FeeRow::Commission));
        QCOMPARE(shownRows(var).mid(1, 3),
            (QStringList { QStringLiteral("unticked on off grey"),
                QStringLiteral("unticked off off grey"),
                QStringLiteral("unticked off off grey") }));
        // Ticking commission again re-enables its box. Minimum and maximum come back enabled but
        // stay unticked, unlike after flat's untick.
        clickCheck(var.check(FeeRow::Commission));
        QCOMPARE(shownRows(var).mid(1, 3),
            (QStringList { QStringLiteral("ticked on on window"),
                QStringLiteral("unticked on off grey"), QStringLiteral("unticked on off grey") }));
    }

    // Text that reads as zero, an empty box, or text with no number unticks commission when focus
    // leaves. A positive leading number keeps it ticked: 0.01, or the 2 of "2%".
    void commissionFocusLost_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("stillTicked");
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("zero with decimals") << "0.00" << false;
        QTest::newRow("cleared") << "" << false;
        QTest::newRow("no number") << "abc" << false;
        QTest::newRow("a hundredth") << "0.01" << true;
        QTest::newRow("leading number") << "2%" << true;
    }

    void commissionFocusLost()
    {
        QFETCH(QString, typed);
        QFETCH(bool, stillTicked);
        AppFixture app;
        app.start();
        // The window must be active, or the clicks and Tab below would produce no focus changes.
        QVERIFY(app.activate());
        CtlVar &var = *app.window->variables();
        TextBox *box = var.box(FeeRow::Commission);
        // The window gives its first box the focus; start elsewhere.
        var.check(FeeRow::Stamp)->setFocus();
        // Gaining focus selects the whole text (see feeBoxesSelectOnFocus), so typed text replaces
        // the old value rather than adding to it.
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->hasFocus());
        // An empty value cannot be typed, so Delete removes the selected text instead.
        if (typed.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, typed);
        // The model's text follows each keystroke, while the tick waits until focus leaves.
        QCOMPARE(var.model().row(FeeRow::Commission).text, typed);
        // Still in the box: nothing has happened yet.
        QVERIFY(var.check(FeeRow::Commission)->isChecked());

        // Tab moves the focus on, which is what applies the zero rule.
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(!box->hasFocus());
        if (stillTicked) {
            QCOMPARE(shownRows(var), percentageMode);
        } else {
            QCOMPARE(shownRows(var).mid(1, 3),
                (QStringList { QStringLiteral("unticked on off grey"),
                    QStringLiteral("unticked off off grey"),
                    QStringLiteral("unticked off off grey") }));
        }
    }

    void leavingTheWindowIsNoLossOfFocus()
    {
        AppFixture app;
        app.start();
        QVERIFY(app.activate());
        CtlVar &var = *app.window->variables();
        TextBox *box = var.box(FeeRow::Commission);
        box->setFocus();
        // Box and model are both emptied directly, so a real loss of focus would untick
        // commission.
        box->setBoxText(QString());
        var.model().setText(FeeRow::Commission, QString());
        // ActiveWindowFocusReason is the reason given when the window itself stops being active.
        // The test expects this reason to leave the tick alone.
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(box, &away);
        QVERIFY(var.check(FeeRow::Commission)->isChecked());
    }

    // A paste of several lines keeps its first line: "1000", a line break
    // and "5" is 1000 units, never 10005.
    void pastedLinesKeepTheFirst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("entered");
        QTest::newRow("fee box, CR LF") << "txtMin"
                                        << "12\r\n34"
                                        << "12";
        QTest::newRow("fee box, LF and CR") << "txtStamp"
                                            << "0.\n5\r"
                                            << "0.";
        QTest::newRow("trade box, two lines") << "txtunits"
                                              << "1000\n5"
                                              << "1000";
        QTest::newRow("trade box, trailing line end") << "txtSelling"
                                                      << "6\r\n"
                                                      << "6";
    }

    void pastedLinesKeepTheFirst()
    {
        QFETCH(QString, name);
        QFETCH(QString, clipboard);
        QFETCH(QString, entered);
        AppFixture app;
        app.start();
        QVERIFY(app.activate());
        // The two trade boxes need focus2 before they can be clicked. The fee boxes can be clicked
        // straight after the start.
        if (name.startsWith(QLatin1String("txtunits")) || name == QLatin1String("txtSelling"))
            app.window->model().focus2();
        auto *box = app.find<QLineEdit>(name.toLatin1().constData());
        QApplication::clipboard()->setText(clipboard);
        // The clipboard is checked before the paste, so a later failure points at the box and not
        // at the clipboard.
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        QTest::mouseClick(box, Qt::LeftButton);
        // Only the text up to the first line break is kept. For example, "12\r\n34" gives "12",
        // "0.\n5\r" gives "0.", and "6\r\n" gives "6".
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), entered);
        // txtSelling is checked on the box alone; the other three are also checked in their
        // models.
        if (name == QLatin1String("txtMin"))
            QCOMPARE(app.window->variables()->model().feeSettings().txtMin, entered);
        if (name == QLatin1String("txtStamp"))
            QCOMPARE(app.window->variables()->model().feeSettings().txtStamp, entered);
        if (name == QLatin1String("txtunits"))
            QCOMPARE(app.window->model().getunits(), entered);
    }

    void typingStopsAtTheLimit()
    {
        AppFixture app;
        app.start();
        QVERIFY(app.activate());
        CtlVar &var = *app.window->variables();
        TextBox *box = var.box(FeeRow::Stamp);
        QTest::mouseClick(box, Qt::LeftButton);
        // Of 105 typed nines, only 100 stay in the box and in the model, so typing stops at 100
        // characters.
        QTest::keyClicks(box, QString(105, QLatin1Char('9')));
        QCOMPARE(box->text(), QString(100, QLatin1Char('9')));
        QCOMPARE(var.model().row(FeeRow::Stamp).text, QString(100, QLatin1Char('9')));
    }

    void longTextFromTheProgramIsKeptWhole()
    {
        AppFixture app;
        app.start();
        QVERIFY(app.activate());
        CtlVar &var = *app.window->variables();
        // The program sets 120 characters, more than typing allows, and the box still shows them
        // all.
        const QString longText = QString(120, QLatin1Char('1'));
        var.model().setText(FeeRow::PTM, longText);
        TextBox *box = var.box(FeeRow::PTM);
        QCOMPARE(box->text(), longText);

        // The user cannot lengthen it, only shorten it.
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_End);
        // The text is already past the limit, so these two keystrokes add nothing.
        QTest::keyClicks(box, QStringLiteral("23"));
        QCOMPARE(box->text(), longText);
        // Backspace leaves 119 characters, still above 100, so "23" is again refused. Box and
        // model end with 119 ones.
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QStringLiteral("23"));
        QCOMPARE(box->text(), QString(119, QLatin1Char('1')));
        QCOMPARE(var.model().row(FeeRow::PTM).text, QString(119, QLatin1Char('1')));
    }

    void feeBoxesSelectOnFocus()
    {
        AppFixture app;
        app.start();
        QVERIFY(app.activate());
        CtlVar &var = *app.window->variables();
        // Focus starts on a check box, so each click below is a fresh gain of focus.
        var.check(FeeRow::Stamp)->setFocus();
        for (FeeRow r : { FeeRow::Commission, FeeRow::Min, FeeRow::PTM }) {
            TextBox *box = var.box(r);
            // The click is 3 pixels from the left edge, where a plain click would place the
            // cursor. The whole text must still be selected from position 0.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(3, box->height() / 2));
            QVERIFY(box->hasFocus());
            QCOMPARE(box->selectedText(), var.model().row(r).text);
            QCOMPARE(box->selectionStart(), 0);
        }
    }

    void focusOrder()
    {
        // The design state: every box and check box enabled. A commission
        // rate keeps the zero rule from disabling minimum and maximum.
        FeePanelModel model;
        CtlVar var(model);
        var.model().setText(FeeRow::Commission, QStringLiteral("1"));
        var.show();
        var.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&var));
        // Twelve Tabs from txtFlat visit the other five boxes, then the six checks, and wrap back
        // to txtFlat: thirteen names in all.
        var.box(FeeRow::Flat)->setFocus();
        QStringList order { focusName() };
        for (int i = 0; i < 12; ++i) {
            press(Qt::Key_Tab);
            order.append(focusName());
        }
        QCOMPARE(order,
            QStringLiteral("txtFlat txtCommission txtMin txtMax txtStamp txtPTM ChkFlat "
                           "ChkCommission ChkMin ChkMax ChkStamp ChkPTM txtFlat")
                .split(QLatin1Char(' ')));
    }

    void designStateLooks()
    {
        // Without a fixture or load, the panel shows its state as built on a fresh model.
        FeePanelModel model;
        CtlVar var(model);
        // Before the first load txtFlat has the menu colour, though enabled.
        QCOMPARE(var.box(FeeRow::Flat)->palette().color(QPalette::Base),
            QApplication::palette("QMenu").color(QPalette::Window));
        QVERIFY(var.box(FeeRow::Flat)->isEnabled());
        QCOMPARE(var.check(FeeRow::Flat)->text(), QString());
        QCOMPARE(var.check(FeeRow::Commission)->text(), QStringLiteral("Commission Rate (%)"));
        QCOMPARE(var.check(FeeRow::Min)->toolTip(),
            QStringLiteral("Set minimum commission in £pounds or $Dollars"));
        // Geometries are relative to the parent widget, and fonts are checked at their exact point
        // size.
        QCOMPARE(var.check(FeeRow::Flat)->geometry(), QRect(0, 0, 201, 25));
        QCOMPARE(var.box(FeeRow::Max)->geometry(), QRect(200, 96, 81, 25));
        QCOMPARE(var.box(FeeRow::Max)->font().pointSizeF(), 8.25);
        QVERIFY(var.box(FeeRow::Max)->font().bold() && var.box(FeeRow::Max)->font().italic());
    }
};

// QTEST_MAIN creates the application and runs every private slot in order. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestCtlVarView)
#include "test_ctlvar_view.moc"
