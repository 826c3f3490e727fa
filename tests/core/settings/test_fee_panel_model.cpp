// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/box_text.h"
#include "core/settings/fee_panel_model.h"
#include "panel_state.h"

#include <QtTest>

using namespace tarnwick;
using namespace Qt::StringLiterals;

// Registers CurrencyCaptions with Qt's meta-type system so that captions_data can declare a column
// of that type and QFETCH in captions can read it back.
Q_DECLARE_METATYPE(tarnwick::CurrencyCaptions)
using tarnwick::test::applySwitches;
using tarnwick::test::panelState;

namespace {

// The named states (see panelState for the letters).
const QString design = QStringLiteral("tEM TEW TEW TEW TEW TEW");
// Flat is unticked with its box disabled and grey, and every other row is ticked with its box
// enabled in window colour.
const QString pct = QStringLiteral("tEG TEW TEW TEW TEW TEW"); // percentage, min and max
// Only the minimum row differs from pct: it is unticked and its box is greyed, while its check box
// stays enabled.
const QString pctNoMin = QStringLiteral("tEG TEW tEG TEW TEW TEW"); // percentage, max only
const QString pctNoMax = QStringLiteral("tEG TEW TEW tEG TEW TEW"); // percentage, min only
const QString pctBare = QStringLiteral("tEG TEW tEG tEG TEW TEW"); // percentage, neither
// Commission is unticked but its check box stays enabled, while minimum and maximum are unticked
// and both their check boxes and boxes are disabled; stamp duty and PTM levy are untouched.
const QString noComm = QStringLiteral("tEG tEG teG teG TEW TEW");
// Flat is ticked with its box enabled, and commission, minimum and maximum are unticked with their
// check boxes and boxes disabled.
const QString flat = QStringLiteral("TEW teG teG teG TEW TEW");

// Turns a script word into a FeeRow by its position in names, which follows the top-to-bottom row
// order that panelState reads from allFeeRows; for example "Min" is at index 2 and gives
// allFeeRows[2].
FeeRow rowNamed(const QString &name)
{
    static const QStringList names
        = { QStringLiteral("Flat"), QStringLiteral("Commission"), QStringLiteral("Min"),
              QStringLiteral("Max"), QStringLiteral("Stamp"), QStringLiteral("PTM") };
    const qsizetype i = names.indexOf(name);
    // An unknown word stops the whole test run through qFatal rather than letting a misspelt
    // script pick some row.
    if (i < 0)
        qFatal("unknown row %s", qPrintable(name));
    return allFeeRows[static_cast<std::size_t>(i)];
}

// Runs a script of steps, separated by blanks:
//   Row        a user click on that row's check box
//   +Row -Row  a program step ticks / unticks it
//   zero:TEXT  TEXT typed into txtCommission, then the focus leaves it
//   load:SSSSSS  the six switches of a settings file applied in file order
void run(FeePanelModel &panel, const QString &script)
{
    // SkipEmptyParts makes an empty script, such as QString() as a start, run no steps at all, so
    // such a row starts from the design state.
    for (const QString &step : script.split(u' ', Qt::SkipEmptyParts)) {
        // Both prefixed forms are tested before the final branch, which treats any other word as a
        // row name and would stop on them through rowNamed.
        if (step.startsWith(QStringLiteral("zero:"))) {
            // mid(5) drops "zero:", so "zero:" alone types an empty box; the text is set first
            // because the rule reads it when the focus leaves.
            panel.setText(FeeRow::Commission, step.mid(5));
            panel.commissionFocusLost();
        } else if (step.startsWith(QStringLiteral("load:"))) {
            // applySwitches reads six characters with at(), so a load step must carry exactly six
            // digits after "load:".
            applySwitches(panel, step.mid(5));
        } else if (step.startsWith(u'+') || step.startsWith(u'-')) {
            // setTicked is the program path: the transition table shows it changing even a
            // disabled check box and running that row's rule, but doing nothing when the state
            // already matches.
            panel.setTicked(rowNamed(step.mid(1)), step.startsWith(u'+'));
        } else {
            // click is the user path, which the transition table shows doing nothing on a disabled
            // check box.
            panel.click(rowNamed(step));
        }
    }
}

// Scripts that reach the named states from the design state.
const QString toPct = QStringLiteral("load:111110");
// In file order (commission, minimum, maximum, stamp duty, PTM levy, flat), "101110" switches off
// only the minimum and flat.
const QString toPctNoMin = QStringLiteral("load:101110");
const QString toPctBare = QStringLiteral("load:100110");
// Commission, minimum, maximum and flat are off; stamp duty and PTM levy are on.
const QString toNoComm = QStringLiteral("load:000110");
// As toNoComm, but with the flat switch on as the last one applied.
const QString toFlat = QStringLiteral("load:000111");

} // namespace

// Drives FeePanelModel through run scripts and compares panelState codes, and also checks
// captions, text filtering, paste handling, the settings and calculation inputs, and change
// notifications.
class TestFeePanelModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void designState();
    void startScripts_data();
    void startScripts();
    void transitions_data();
    void transitions();
    void zeroRuleKeepsTextAndOtherRows();
    void captions_data();
    void captions();
    void lineBreaksNeverEnterABox_data();
    void lineBreaksNeverEnterABox();
    void pasteKeepsItsFirstLine_data();
    void pasteKeepsItsFirstLine();
    void feeSettingsAndFindvals();
    void changedHandlerOncePerCascade();
};

void TestFeePanelModel::designState()
{
    // A default-constructed panel is the design state, where flat's box shows menu colour and no
    // load has run yet.
    const FeePanelModel panel;
    QCOMPARE(panelState(panel), design);
    for (const FeeRow r : allFeeRows)
        QCOMPARE(panel.row(r).text, QString());
    QCOMPARE(panel.pubcurrency, Currency::None);
    // Captions stay empty until setcurrency runs, so flat's caption is empty, while commission and
    // stamp duty have fixed percent captions that do not depend on a currency.
    QCOMPARE(panel.captions(), CurrencyCaptions {});
    QCOMPARE(panel.caption(FeeRow::Flat), QString());
    QCOMPARE(panel.caption(FeeRow::Commission), QStringLiteral("Commission Rate (%)"));
    QCOMPARE(panel.caption(FeeRow::Stamp), QStringLiteral("Stamp Duty (%)"));
}

// The start states of the transition table are themselves reached by loads.
void TestFeePanelModel::startScripts_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");
    QTest::newRow("percentage mode") << toPct << pct;
    QTest::newRow("percentage mode, max only") << toPctNoMin << pctNoMin;
    QTest::newRow("percentage mode, neither") << toPctBare << pctBare;
    QTest::newRow("no-commission") << toNoComm << noComm;
    QTest::newRow("flat mode") << toFlat << flat;
    // pctNoMax has no script constant of its own; "110110" switches off only the maximum and flat.
    QTest::newRow("percentage mode, min only") << QStringLiteral("load:110110") << pctNoMax;
}

void TestFeePanelModel::startScripts()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    // Each row starts from a fresh panel, so its load is applied over the design state.
    FeePanelModel panel;
    run(panel, script);
    QCOMPARE(panelState(panel), expected);
}

void TestFeePanelModel::transitions_data()
{
    // Each row runs start and then actions on one panel; an empty start means the design state.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("expected");

    // Cascade 1: untick commission.
    QTest::newRow("1: untick commission, min and max ticked") << toPct << u"Commission"_s << noComm;
    // The result is noComm whether or not the minimum was ticked before, because the cascade
    // leaves minimum and maximum unticked and disabled either way.
    QTest::newRow("1: untick commission, min unticked") << toPctNoMin << u"Commission"_s << noComm;
    // This cascade does not touch the flat row, so it keeps the menu colour of the design state.
    QTest::newRow("1: untick commission before any load")
        << QString() << u"Commission"_s << QStringLiteral("tEM tEG teG teG TEW TEW");
    // Cascade 2: tick commission; min and max stay unticked.
    QTest::newRow("2: tick commission in no-commission") << toNoComm << u"Commission"_s << pctBare;
    // Unticking and then ticking commission gives pctBare, not pct: the minimum and maximum ticks
    // lost in cascade 1 stay lost.
    QTest::newRow("1+2: min and max do not come back")
        << toPct << u"Commission Commission"_s << pctBare;
    // After cascade 2 the minimum's check box is enabled again, so a user click ticks it and the
    // result equals pctNoMax.
    QTest::newRow("2 then min ticked by hand")
        << toNoComm << u"Commission Min"_s << QStringLiteral("tEG TEW TEW tEG TEW TEW");
    // Cascade 3: tick flat.
    QTest::newRow("3: tick flat in percentage mode") << toPct << u"Flat"_s << flat;
    QTest::newRow("3: tick flat, percentage without min or max") << toPctBare << u"Flat"_s << flat;
    QTest::newRow("3: tick flat in no-commission") << toNoComm << u"Flat"_s << flat;
    QTest::newRow("3: tick flat before any load") << QString() << u"Flat"_s << flat;
    // Cascade 4: untick flat.
    QTest::newRow("4: untick flat") << toFlat << u"Flat"_s << pct;
    // Flat on and then off gives pct with the minimum ticked, so unticking flat ticks minimum and
    // maximum whatever they were before.
    QTest::newRow("4: min was unticked before flat") << toPctNoMin << u"Flat Flat"_s << pct;
    QTest::newRow("4: from no-commission through flat") << toNoComm << u"Flat Flat"_s << pct;
    // Cascade 5: minimum, maximum, stamp duty and PTM levy change only their own box.
    QTest::newRow("5: untick min") << toPct << u"Min"_s << pctNoMin;
    QTest::newRow("5: untick max") << toPct << u"Max"_s << pctNoMax;
    QTest::newRow("5: tick min again") << toPctNoMin << u"Min"_s << pct;
    QTest::newRow("5: untick both") << toPct << u"Min Max"_s << pctBare;
    QTest::newRow("5: untick stamp in percentage mode")
        << toPct << u"Stamp"_s << QStringLiteral("tEG TEW TEW TEW tEG TEW");
    QTest::newRow("5: untick PTM in percentage mode")
        << toPct << u"PTM"_s << QStringLiteral("tEG TEW TEW TEW TEW tEG");
    QTest::newRow("5: untick stamp in no-commission")
        << toNoComm << u"Stamp"_s << QStringLiteral("tEG tEG teG teG tEG TEW");
    QTest::newRow("5: untick PTM in flat mode")
        << toFlat << u"PTM"_s << QStringLiteral("TEW teG teG teG TEW tEG");
    QTest::newRow("5: stamp off and on in flat mode") << toFlat << u"Stamp Stamp"_s << flat;
    // Unticking flat brings back commission, minimum and maximum, but stamp duty and PTM levy stay
    // as the user left them.
    QTest::newRow("5: stamp and PTM off, then flat off")
        << toFlat << u"Stamp PTM Flat"_s << QStringLiteral("tEG TEW TEW TEW tEG tEG");

    // A user click on a disabled check box does nothing.
    QTest::newRow("click commission in flat mode") << toFlat << u"Commission"_s << flat;
    QTest::newRow("click min in flat mode") << toFlat << u"Min"_s << flat;
    QTest::newRow("click max in no-commission") << toNoComm << u"Max"_s << noComm;

    // Setting the state a check box already has runs nothing.
    QTest::newRow("untick an unticked flat before any load") << QString() << u"-Flat"_s << design;
    // "010111" leaves commission unticked with the minimum ticked; after -Commission the minimum
    // is still ticked, which shows commission's untick rule did not run.
    QTest::newRow("untick an unticked commission, min ticked") << QStringLiteral(
        "load:010111") << u"-Commission"_s << QStringLiteral("TEW teG TeW teG TEW TEW");
    QTest::newRow("tick a ticked commission") << toPctBare << u"+Commission"_s << pctBare;
    // A program step changes a disabled check box, and its rule runs.
    QTest::newRow("tick commission by program in flat mode")
        << toFlat << u"+Commission"_s << QStringLiteral("TEW TeW tEG tEG TEW TEW");
    // The minimum becomes ticked with its box enabled, but its check box stays disabled, as
    // no-commission left it.
    QTest::newRow("tick min by program in no-commission")
        << toNoComm << u"+Min"_s << QStringLiteral("tEG tEG TeW teG TEW TEW");

    // The zero rule on leaving txtCommission.
    QTest::newRow("zero rule: 0") << toPct << u"zero:0"_s << noComm;
    QTest::newRow("zero rule: 0.00") << toPct << u"zero:0.00"_s << noComm;
    QTest::newRow("zero rule: empty") << toPct << u"zero:"_s << noComm;
    QTest::newRow("zero rule: abc") << toPct << u"zero:abc"_s << noComm;
    QTest::newRow("zero rule: -0") << toPct << u"zero:-0"_s << noComm;
    QTest::newRow("zero rule: 0 without min or max") << toPctBare << u"zero:0"_s << noComm;
    QTest::newRow("zero rule: 0.01 changes nothing") << toPct << u"zero:0.01"_s << pct;
    QTest::newRow("zero rule: 2% changes nothing") << toPct << u"zero:2%"_s << pct;
    QTest::newRow("zero rule: -1 changes nothing") << toPctNoMin << u"zero:-1"_s << pctNoMin;
    // Where commission is already unticked, the rule changes nothing.
    QTest::newRow("zero rule in no-commission") << toNoComm << u"zero:0"_s << noComm;
    QTest::newRow("zero rule in flat mode") << toFlat << u"zero:0"_s << flat;
    // Commission already unticked, so only the direct second run of its
    // rule puts the minimum row in order.
    QTest::newRow("zero rule, commission off and min ticked")
        << QStringLiteral("load:010110") << u"zero:0"_s << noComm;
    // The second load ticks commission under flat ("TEW TeW tEG tEG"); the zero rule then puts
    // commission, minimum and maximum back to plain flat mode.
    QTest::newRow("zero rule, commission ticked under flat")
        << QStringLiteral("load:000111 load:100111") << u"zero:0"_s << flat;

    // Loading switches: every state comes back as saved at start-up...
    QTest::newRow("load percentage at start-up") << QString() << u"load:111110"_s << pct;
    QTest::newRow("load max only at start-up") << QString() << u"load:101110"_s << pctNoMin;
    QTest::newRow("load no-commission at start-up") << QString() << u"load:000110"_s << noComm;
    QTest::newRow("load flat at start-up") << QString() << u"load:000111"_s << flat;
    QTest::newRow("load stamp and PTM off at start-up")
        << QString() << u"load:111000"_s << QStringLiteral("tEG TEW TEW TEW tEG tEG");
    // ... and while flat is unticked.
    QTest::newRow("load percentage over no-commission") << toNoComm << u"load:111110"_s << pct;
    QTest::newRow("load bare percentage over max only")
        << toPctNoMin << u"load:100110"_s << pctBare;
    QTest::newRow("load no-commission over percentage") << toPct << u"load:000110"_s << noComm;
    QTest::newRow("load flat over no-commission") << toNoComm << u"load:000111"_s << flat;
    // Combinations that only a load gives.
    QTest::newRow("flat on while flat unticked, all on") << toPct << u"load:111111"_s << flat;
    // Stamp duty and PTM levy are switched off before flat, and flat's rule leaves them off.
    QTest::newRow("flat on while flat unticked, all off")
        << toPct << u"load:000001"_s << QStringLiteral("TEW teG teG teG tEG tEG");
    QTest::newRow("flat on at start-up, all on") << QString() << u"load:111111"_s << flat;
    // Flat is unticked last, so its rule re-ticks commission, minimum and maximum although their
    // switches said off; only stamp duty and PTM levy stay off.
    QTest::newRow("flat off while flat ticked, all off")
        << toFlat << u"load:000000"_s << QStringLiteral("tEG TEW TEW TEW tEG tEG");
    QTest::newRow("flat off while flat ticked, min and max off")
        << toFlat << u"load:100110"_s << pct;
    // Commission off unticks and disables minimum and maximum; then the minimum switch ticks it
    // and enables its box, while its check box stays disabled.
    QTest::newRow("flat and commission off, min on, flat unticked")
        << toPct << u"load:010110"_s << QStringLiteral("tEG tEG TeW teG TEW TEW");
    QTest::newRow("flat and commission off, max on, flat unticked")
        << toPct << u"load:001110"_s << QStringLiteral("tEG tEG teG TeW TEW TEW");
    // Flat is already ticked, so its switch runs no rule and the commission tick made under flat
    // stays in place.
    QTest::newRow("flat on, commission on, flat ticked")
        << toFlat << u"load:100111"_s << QStringLiteral("TEW TeW tEG tEG TEW TEW");
    QTest::newRow("flat on, commission off, min on, flat ticked")
        << toFlat << u"load:010111"_s << QStringLiteral("TEW teG TeW teG TEW TEW");
    QTest::newRow("flat on, commission off, max on, flat ticked")
        << toFlat << u"load:001111"_s << QStringLiteral("TEW teG teG TeW TEW TEW");
    // Unticking flat from such a combination still ends in percentage mode.
    QTest::newRow("untick flat after a commission-on load under flat")
        << QStringLiteral("load:000111 load:100111") << u"Flat"_s << pct;
}

void TestFeePanelModel::transitions()
{
    QFETCH(QString, start);
    QFETCH(QString, actions);
    QFETCH(QString, expected);
    FeePanelModel panel;
    // Both scripts run on the same panel, so the actions act on the state that the start script
    // left behind.
    run(panel, start);
    run(panel, actions);
    QCOMPARE(panelState(panel), expected);
}

// The zero rule changes only ticks and enabled state: commission keeps its "0.00", and the minimum
// keeps its text while being unticked and greyed.
void TestFeePanelModel::zeroRuleKeepsTextAndOtherRows()
{
    FeePanelModel panel;
    run(panel, toPct);
    panel.setText(FeeRow::Min, QStringLiteral("11.99"));
    panel.setText(FeeRow::Commission, QStringLiteral("0.00"));
    panel.commissionFocusLost();
    QCOMPARE(panel.row(FeeRow::Commission).text, QStringLiteral("0.00"));
    QCOMPARE(panel.row(FeeRow::Min).text, QStringLiteral("11.99"));
    QCOMPARE(panelState(panel), noComm);
}

void TestFeePanelModel::captions_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<CurrencyCaptions>("expected");
    // Each row gives the currency as its sign, and captions turns that sign into a Currency with
    // currencyOf.
    QTest::newRow("pound") << QStringLiteral("\u00A3")
                           << CurrencyCaptions { QStringLiteral("Flat Commission (\u00A3)"),
                                  QStringLiteral("Minimum Commission (\u00A3)"),
                                  QStringLiteral("Maximum Commission (\u00A3)"),
                                  QStringLiteral("PTM Levy (pence)"),
                                  QStringLiteral("Initial price per unit (\u00A3)"),
                                  QStringLiteral("Selling price per unit (\u00A3)") };
    QTest::newRow("dollar") << QStringLiteral("$")
                            << CurrencyCaptions { QStringLiteral("Flat Commission ($)"),
                                   QStringLiteral("Minimum Commission ($)"),
                                   QStringLiteral("Maximum Commission ($)"),
                                   QStringLiteral("PTM Levy (cents)"),
                                   QStringLiteral("Initial price per unit ($)"),
                                   QStringLiteral("Selling price per unit ($)") };
}

void TestFeePanelModel::captions()
{
    QFETCH(QString, currency);
    QFETCH(CurrencyCaptions, expected);
    FeePanelModel panel;
    // Captions follow pubcurrency only when setcurrency runs.
    panel.pubcurrency = currencyOf(currency);
    QCOMPARE(panel.captions(), CurrencyCaptions {});
    // setcurrency is what fills the captions from pubcurrency; changedHandlerOncePerCascade shows
    // it also notifies once.
    panel.setcurrency();
    QCOMPARE(panel.captions(), expected);
    QCOMPARE(panel.caption(FeeRow::Flat), expected.flat);
    QCOMPARE(panel.caption(FeeRow::Min), expected.min);
    QCOMPARE(panel.caption(FeeRow::Max), expected.max);
    QCOMPARE(panel.caption(FeeRow::PTM), expected.ptm);
    QCOMPARE(panel.caption(FeeRow::Commission), QStringLiteral("Commission Rate (%)"));
    QCOMPARE(panel.caption(FeeRow::Stamp), QStringLiteral("Stamp Duty (%)"));
    // The hints name both currencies whichever is chosen.
    QCOMPARE(feeToolTip(FeeRow::Min),
        QStringLiteral("Set minimum commission in \u00A3pounds or $Dollars"));
    QCOMPARE(feeHoverHint(FeeRow::Max), QStringLiteral("Set maximum commission in \u00A3/$"));
    QCOMPARE(feeHoverHint(FeeRow::PTM), QStringLiteral("Set PTM levy in pence"));
}

void TestFeePanelModel::lineBreaksNeverEnterABox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("plain") << QStringLiteral("12.50") << QStringLiteral("12.50");
    QTest::newRow("pasted cell with CR LF")
        << QStringLiteral("12.50\r\n") << QStringLiteral("12.50");
    QTest::newRow("CR LF inside") << QStringLiteral("1\r\n000") << QStringLiteral("1000");
    QTest::newRow("lone CR and lone LF") << QStringLiteral("a\rb\nc") << QStringLiteral("abc");
    // Every CR and every LF is removed wherever it stands, so a text made only of line breaks
    // becomes empty.
    QTest::newRow("only line breaks") << QStringLiteral("\r\n\n\r") << QString();
    // Only CR and LF are removed; blanks, tabs and the pound sign are kept as typed.
    QTest::newRow("blank, tab and pound kept")
        << QStringLiteral(" \t\u00A3 ") << QStringLiteral(" \t\u00A3 ");
}

void TestFeePanelModel::lineBreaksNeverEnterABox()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    // The free function and setText give the same result, so no box can hold a line break, whether
    // typed or set in code.
    QCOMPARE(withoutLineBreaks(typed), kept);
    FeePanelModel panel;
    panel.setText(FeeRow::PTM, typed);
    QCOMPARE(panel.row(FeeRow::PTM).text, kept);
}

void TestFeePanelModel::pasteKeepsItsFirstLine_data()
{
    // The box's text after the paste, with | where the cursor then stands.
    QTest::addColumn<QString>("pasted");
    // pastedEntry drops everything from the first line break up to the cursor and puts the cursor
    // where that break stood; for example "100\n77|9" keeps "100", then the cursor, then "9".
    QTest::addColumn<QString>("kept");
    QTest::newRow("one line") << QStringLiteral("1000|") << QStringLiteral("1000|");
    QTest::newRow("two lines") << QStringLiteral("1000\n5|") << QStringLiteral("1000|");
    QTest::newRow("Windows line ends")
        << QStringLiteral("1000\r\n5\r\n|") << QStringLiteral("1000|");
    QTest::newRow("a copied cell") << QStringLiteral("12.50\r\n|") << QStringLiteral("12.50|");
    QTest::newRow("into the middle") << QStringLiteral("100\n77|9") << QStringLiteral("100|9");
    QTest::newRow("first line empty") << QStringLiteral("1\r\n5|") << QStringLiteral("1|");
    QTest::newRow("at the start") << QStringLiteral("\n5|12") << QStringLiteral("|12");
}

void TestFeePanelModel::pasteKeepsItsFirstLine()
{
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    // Removing the single | marker leaves the text before it unchanged, so its index in the marked
    // string is the cursor position in the plain text.
    const BoxEntry entry = pastedEntry(QString(pasted).remove(u'|'), pasted.indexOf(u'|'));
    QCOMPARE(entry.text, QString(kept).remove(u'|'));
    QCOMPARE(entry.cursor, kept.indexOf(u'|'));
}

void TestFeePanelModel::feeSettingsAndFindvals()
{
    FeePanelModel panel;
    // The array is indexed by each FeeRow's integer value, so the order is flat, commission,
    // minimum, maximum, stamp duty, PTM levy, as the checks on s confirm.
    const QString texts[] = { QStringLiteral("12"), QStringLiteral("1.00"), QStringLiteral("11.99"),
        QStringLiteral("39.99"), QStringLiteral("0.5"), QStringLiteral("25") };
    for (const FeeRow r : allFeeRows)
        panel.setText(r, texts[static_cast<int>(r)]);
    panel.pubcurrency = Currency::Dollar;
    // The texts and currency are set before the load, and the checks below show that the load
    // leaves them as they were.
    run(panel, toPctNoMin);

    const FeeSettings s = panel.feeSettings();
    QVERIFY(s.chkCommission && !s.chkMin && s.chkMax && s.chkStamp && s.chkPTM && !s.chkFlat);
    QCOMPARE(s.txtFlat, QStringLiteral("12"));
    QCOMPARE(s.txtCommission, QStringLiteral("1.00"));
    QCOMPARE(s.txtMin, QStringLiteral("11.99"));
    QCOMPARE(s.txtMax, QStringLiteral("39.99"));
    QCOMPARE(s.txtStamp, QStringLiteral("0.5"));
    QCOMPARE(s.txtPTM, QStringLiteral("25"));
    QCOMPARE(s.pubcurrency, Currency::Dollar);

    // The three arguments come back unchanged as units, start price and end price, and each fee is
    // its box text read as a number.
    CalcInputs in = panel.findvals(100, 2.5, 3);
    QCOMPARE(in.numunits, 100.0);
    QCOMPARE(in.startprice, 2.5);
    QCOMPARE(in.endprice, 3.0);
    QCOMPARE(in.commission, 1.0);
    // The minimum is unticked in pctNoMin, so it counts as 0 although its box still holds "11.99".
    QCOMPARE(in.minimum, 0.0);
    QCOMPARE(in.maximum, 39.99);
    QCOMPARE(in.stamp, 0.5);
    QCOMPARE(in.ptm, 25.0);

    // In flat mode the flat fee is the minimum and there is no rate.
    panel.click(FeeRow::Flat);
    in = panel.findvals(100, 2.5, 3);
    QCOMPARE(in.commission, 0.0);
    QCOMPARE(in.minimum, 12.0);
    QCOMPARE(in.maximum, 99999999999.0);
}

void TestFeePanelModel::changedHandlerOncePerCascade()
{
    FeePanelModel panel;
    run(panel, toPct);
    int calls = 0;
    // The handler is added after the load, so only the steps below are counted.
    panel.addChangedHandler([&calls] { ++calls; });
    panel.click(FeeRow::Flat); // a three-deep cascade
    QCOMPARE(calls, 1);
    panel.click(FeeRow::Commission); // disabled: nothing changes
    // A disabled-box click and ticking an already ticked flat change nothing, so neither one
    // notifies.
    panel.setTicked(FeeRow::Flat, true);
    QCOMPARE(calls, 1);
    // A text change counts as one change, and so does setcurrency below.
    panel.setText(FeeRow::Flat, QStringLiteral("9"));
    QCOMPARE(calls, 2);
    panel.pubcurrency = Currency::Dollar;
    panel.setcurrency();
    QCOMPARE(calls, 3);
}

QTEST_GUILESS_MAIN(TestFeePanelModel)
#include "test_fee_panel_model.moc"
