// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/figure_format.h"

#include <QTest>

#include <limits>

using namespace tarnwick;

// Checks that formatFigure and plainFigure turn a double into text for each FigureKind, and that
// formatWhole and plainWhole do the same for a count already in the smallest unit. The rows show
// the rules. Amounts have two decimals and prices three, trailing zeros kept. Percentages are the
// fraction times 100 with two decimals. The shown form adds the currency symbol after any minus
// sign, and a percent sign. The plain form drops both. NaN and infinity print a single dash. The
// metatype declarations let FigureKind and Currency be data columns.
Q_DECLARE_METATYPE(tarnwick::FigureKind)
Q_DECLARE_METATYPE(tarnwick::Currency)

class TestFigureFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pins the default QLocale to C before any row runs, so any locale-dependent formatting
    // matches the fixed expected texts whatever the machine's locale is.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void figuresToThePenny_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<FigureKind>("kind");
        QTest::addColumn<Currency>("currency");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("plain"); // for a spreadsheet
        const auto amount = FigureKind::Amount;
        const auto price = FigureKind::Price;
        const auto percent = FigureKind::Percentage;
        const auto pound = Currency::Pound;
        // The report shows £40; a comparison needs the penny.
        QTest::newRow("maximum commission")
            << 39.99 << amount << pound << u"£39.99"_qs << u"39.99"_qs;
        QTest::newRow("whole pounds") << 895.0 << amount << pound << u"£895.00"_qs << u"895.00"_qs;
        QTest::newRow("dollars") << 5064.99 << amount << Currency::Dollar << u"$5064.99"_qs
                                 << u"5064.99"_qs;
        // The minus sign goes before the currency symbol: -29.03 shows as -£29.03.
        QTest::newRow("a loss") << -29.03 << amount << pound << u"-£29.03"_qs << u"-29.03"_qs;
        QTest::newRow("below a penny") << 0.004 << amount << pound << u"£0.00"_qs << u"0.00"_qs;
        // 0.125 is exact as a double, so it is truly a half and rounds up to 0.13; the next row
        // rounds -0.125 away from zero to -0.13.
        QTest::newRow("half a penny up") << 0.125 << amount << pound << u"£0.13"_qs << u"0.13"_qs;
        QTest::newRow("half a penny away from zero")
            << -0.125 << amount << pound << u"-£0.13"_qs << u"-0.13"_qs;
        // 0.145 is a little below the half as a double: the double decides.
        QTest::newRow("the double below the half")
            << 0.145 << amount << pound << u"£0.14"_qs << u"0.14"_qs;
        // -0.004 rounds to zero pence and is shown without a minus sign, so no negative zero
        // appears.
        QTest::newRow("a loss that rounds to nothing")
            << -0.004 << amount << pound << u"£0.00"_qs << u"0.00"_qs;
        // 123456789012.34 is 12345678901234 pence, far above 2147483647, so rounding to the penny
        // must not go through a 32-bit whole number.
        QTest::newRow("beyond a 32-bit whole number")
            << 123456789012.34 << amount << pound << u"£123456789012.34"_qs
            << u"123456789012.34"_qs;
        QTest::newRow("price") << 5.105 << price << pound << u"£5.105"_qs << u"5.105"_qs;
        // A price keeps all three decimals: 1.01 shows as 1.010.
        QTest::newRow("price with zeros") << 1.01 << price << pound << u"£1.010"_qs << u"1.010"_qs;
        QTest::newRow("price below one") << 0.0245 << price << pound << u"£0.025"_qs << u"0.025"_qs;
        // A percentage is the fraction times 100: 0.1767071603 becomes 17.67071603, shown as
        // 17.67%.
        QTest::newRow("margin") << 0.1767071603 << percent << pound << u"17.67%"_qs << u"17.67"_qs;
        QTest::newRow("negative margin")
            << -0.5867881121 << percent << pound << u"-58.68%"_qs << u"-58.68"_qs;
        // With Currency::None the shown form has no symbol and equals the plain form.
        QTest::newRow("no currency yet")
            << 12.5 << amount << Currency::None << u"12.50"_qs << u"12.50"_qs;
        QTest::newRow("not a number")
            << std::numeric_limits<double>::quiet_NaN() << amount << pound << u"-"_qs << u"-"_qs;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << price << pound
                                  << u"-"_qs << u"-"_qs;
    }

    void figuresToThePenny()
    {
        QFETCH(double, value);
        QFETCH(FigureKind, kind);
        QFETCH(Currency, currency);
        QFETCH(QString, shown);
        QFETCH(QString, plain);
        // Both forms are checked on every row; the plain form takes no currency.
        QCOMPARE(formatFigure(value, kind, currency), shown);
        QCOMPARE(plainFigure(value, kind), plain);
    }

    // A figure already whole in its smallest unit is shown with the same
    // point, sign and symbol, and no rounding at all.
    void wholeFigures_data()
    {
        // The whole number counts the kind's smallest unit: pence for an amount, thousandths for a
        // price, hundredths of a percent for a percentage.
        QTest::addColumn<qint64>("whole");
        QTest::addColumn<FigureKind>("kind");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("plain");
        QTest::newRow("pennies") << qint64(407855) << FigureKind::Amount << u"£4078.55"_qs
                                 << u"4078.55"_qs;
        QTest::newRow("one penny") << qint64(1) << FigureKind::Amount << u"£0.01"_qs << u"0.01"_qs;
        QTest::newRow("nothing") << qint64(0) << FigureKind::Amount << u"£0.00"_qs << u"0.00"_qs;
        QTest::newRow("a loss of pennies")
            << qint64(-5) << FigureKind::Amount << u"-£0.05"_qs << u"-0.05"_qs;
        QTest::newRow("thousandths of a price")
            << qint64(5105) << FigureKind::Price << u"£5.105"_qs << u"5.105"_qs;
        QTest::newRow("hundredths of a percent")
            << qint64(-927) << FigureKind::Percentage << u"-9.27%"_qs << u"-9.27"_qs;
        // The most negative qint64 pence is -92233720368547758.08 pounds. Its negation does not
        // fit in a qint64, and no double holds it exactly, so every digit must come from integer
        // arithmetic.
        QTest::newRow("beyond a double's whole numbers")
            << std::numeric_limits<qint64>::min() << FigureKind::Amount
            << u"-£92233720368547758.08"_qs << u"-92233720368547758.08"_qs;
    }

    void wholeFigures()
    {
        QFETCH(qint64, whole);
        QFETCH(FigureKind, kind);
        QFETCH(QString, shown);
        QFETCH(QString, plain);
        QCOMPARE(formatWhole(whole, kind, Currency::Pound), shown);
        QCOMPARE(plainWhole(whole, kind), plain);
    }
};

QTEST_GUILESS_MAIN(TestFigureFormat)
#include "test_figure_format.moc"
