// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/shown_figures.h"

#include <QTest>

using namespace tarnwick;

class TestShownFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void figures_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        const Currency pound = Currency::Pound;
        // Amounts are held in pennies: 123456 becomes 1,234.56, grouped every three digits.
        QTest::newRow("amount") << shownAmount(Pennies(123456), pound) << u"£1,234.56"_qs;
        QTest::newRow("a penny") << shownAmount(Pennies(5), pound) << u"£0.05"_qs;
        // The minus sign goes before the currency symbol.
        QTest::newRow("a loss") << shownAmount(Pennies(-10000), pound) << u"-£100.00"_qs;
        QTest::newRow("millions in dollars")
            << shownAmount(Pennies(123456789012), Currency::Dollar) << u"$1,234,567,890.12"_qs;
        QTest::newRow("exactly a thousand")
            << shownAmount(Pennies(100000), pound) << u"£1,000.00"_qs;
        QTest::newRow("a year's sum")
            << shownAmount(PenniesSum(-99999999), pound) << u"-£999,999.99"_qs;
        // Currency::None gives the figure with no symbol.
        QTest::newRow("no currency yet") << shownAmount(Pennies(100), Currency::None) << u"1.00"_qs;
        // Units are held in millionths; trailing zero decimals are dropped, so 500000 becomes 0.5.
        QTest::newRow("units") << shownUnits(1500 * millionthsPerUnit) << u"1,500"_qs;
        QTest::newRow("half a unit") << shownUnits(500000) << u"0.5"_qs;
        QTest::newRow("units with decimals") << shownUnits(12345000001) << u"12,345.000001"_qs;
        // Prices in millionths show at least two decimals and as many more as are not zero, up to
        // six.
        QTest::newRow("price") << shownPrice(4100000, pound) << u"£4.10"_qs;
        QTest::newRow("price of six decimals") << shownPrice(123456, pound) << u"£0.123456"_qs;
        QTest::newRow("price, three decimals") << shownPrice(4229000, pound) << u"£4.229"_qs;
        QTest::newRow("whole price")
            << shownPrice(1000 * millionthsPerUnit, pound) << u"£1,000.00"_qs;
        // Thousandths show exactly three decimals. 2147483647 is the largest 32-bit int.
        QTest::newRow("break-even") << shownThousandths(4229, pound) << u"£4.229"_qs;
        QTest::newRow("break-even, thousands")
            << shownThousandths(2147483647, pound) << u"£2,147,483.647"_qs;
        QTest::newRow("date") << shownDate(QDate(2024, 4, 6)) << u"2024-04-06"_qs;
    }

    void figures()
    {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }
};

QTEST_GUILESS_MAIN(TestShownFigures)
#include "test_shown_figures.moc"
