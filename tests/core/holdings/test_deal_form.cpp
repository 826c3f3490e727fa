// SPDX-License-Identifier: GPL-3.0-or-later
// The deal form: each box read as the ledger CSV reads its field, the
// reason beside a box that cannot be read, the fees left to the schedule
// worked out live, and a deal only once every box can be read.
#include "calc_fixtures.h"
#include "core/holdings/deal_form.h"

#include <QTest>

#include <functional>

using namespace tarnwick;
using Field = DealForm::Field;

Q_DECLARE_METATYPE(std::function<void(DealForm &)>)

namespace {

using Typing = std::function<void(DealForm &)>;

// A buy of 1000 Lobster plc at 4 typed into a new form under the default
// schedule: 1 % of 4000.00 is 40.00, over the maximum 39.99; stamp duty
// 0.5 % is 20.00; no levy at 4000.
DealForm typedBuy()
{
    DealForm form = DealForm::blank(QDate(2024, 4, 6));
    form.setSchedule(readFeeSchedule(test::defaultSchedule()));
    form.setSecurity(QStringLiteral("Lobster plc"));
    form.setUnits(QStringLiteral("1000"));
    form.setPrice(QStringLiteral("4"));
    return form;
}

Deal lobster(DealAction action, DealFees fees, Millionths units = 1000000000)
{
    return Deal { QDate(2024, 4, 6), QStringLiteral("Lobster plc"), action, units, 4000000, fees };
}

} // namespace

class TestDealForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // A new form is blank and says nothing until a box is typed in.
    void aNewFormWaits()
    {
        DealForm form = DealForm::blank(QDate(2026, 12, 13));
        form.setSchedule(readFeeSchedule(test::defaultSchedule()));
        QCOMPARE(form.date(), QDate(2026, 12, 13));
        QCOMPARE(form.action(), DealAction::Buy);
        QVERIFY(!form.valid());
        for (int f = 0; f < 8; ++f)
            QCOMPARE(form.message(Field(f)), QString());
        QVERIFY(form.fromSchedule(FeeKind::Commission));
        QCOMPARE(form.feeText(FeeKind::Commission), QString());

        form.setUnits(QStringLiteral("10"));
        form.setUnits(QString());
        QCOMPARE(form.message(Field::Units),
            QStringLiteral("Units must be a number above 0 (digits with an optional point and at "
                           "most 6 decimals), not \"\""));
    }

    void typing_data()
    {
        QTest::addColumn<Typing>("typing");
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("commission");

        QTest::newRow("fees from the schedule")
            << Typing([](DealForm &) {}) << Field::Units << QString() << true << u"39.99"_qs;
        QTest::newRow("a comma in the units")
            << Typing([](DealForm &f) { f.setUnits(u"1,000"_qs); }) << Field::Units
            << u"Units must be a number above 0 (digits with an optional point and at most 6 "
               "decimals), not \"1,000\""_qs
            << false << u""_qs;
        QTest::newRow("units of 0")
            << Typing([](DealForm &f) { f.setUnits(u"0"_qs); }) << Field::Units
            << u"Units must be above 0, not \"0\""_qs << false << u""_qs;
        QTest::newRow("a price of seven decimals")
            << Typing([](DealForm &f) { f.setPrice(u"4.0000001"_qs); }) << Field::Price
            << u"Price has more than 6 decimals: \"4.0000001\""_qs << false << u""_qs;
        QTest::newRow("a value too large") << Typing([](DealForm &f) {
            f.setUnits(u"1000000000000"_qs);
            f.setPrice(u"1000000"_qs);
        }) << Field::Price << u"The value (units times price) is more than 10000000000000"_qs
                                           << false << u""_qs;
        QTest::newRow("no security")
            << Typing([](DealForm &f) { f.setSecurity(u"  "_qs); }) << Field::Security
            << u"Security is empty"_qs << false << u"39.99"_qs;
        QTest::newRow("a commission typed from the contract note") << Typing([](DealForm &f) {
            f.setFromSchedule(FeeKind::Commission, false);
            f.setFeeText(FeeKind::Commission, u"12.50"_qs);
        }) << Field::Commission << QString() << true << u"12.50"_qs;
        QTest::newRow("a typed fee of three decimals") << Typing([](DealForm &f) {
            f.setFromSchedule(FeeKind::Commission, false);
            f.setFeeText(FeeKind::Commission, u"12.505"_qs);
        }) << Field::Commission << u"Commission has more than 2 decimals: \"12.505\""_qs
                                                       << false << u"12.505"_qs;
        QTest::newRow("a negative fee") << Typing([](DealForm &f) {
            f.setFromSchedule(FeeKind::Commission, false);
            f.setFeeText(FeeKind::Commission, u"-1"_qs);
        }) << Field::Commission << u"Commission cannot be negative: \"-1\""_qs
                                        << false << u"-1"_qs;
        QTest::newRow("a typed fee emptied")
            << Typing([](DealForm &f) {
                   f.setFromSchedule(FeeKind::Commission, false);
                   f.setFeeText(FeeKind::Commission, QString());
               })
            << Field::Commission
            << u"Commission is empty: type it from the contract note, or take it from the "
               "schedule"_qs
            << false << u""_qs;
        QTest::newRow("a schedule that breaks its rules")
            << Typing([](DealForm &f) {
                   f.setSchedule(readFeeSchedule(test::defaultScheduleWith([](FeeSettings &s) {
                       s.txtMin = u"50"_qs; // above the maximum
                   })));
               })
            << Field::Commission
            << u"The fee schedule cannot work it out: Error006: Maximum must be greater than "
               "minimum"_qs
            << false << u""_qs;
    }

    void typing()
    {
        QFETCH(Typing, typing);
        QFETCH(Field, field);
        QFETCH(QString, message);
        QFETCH(bool, valid);
        QFETCH(QString, commission);
        DealForm form = typedBuy();
        typing(form);
        QCOMPARE(form.message(field), message);
        QCOMPARE(form.valid(), valid);
        QCOMPARE(form.deal().has_value(), valid);
        QCOMPARE(form.feeText(FeeKind::Commission), commission);
    }

    // The deal recorded: the schedule's fees for a buy and for a sell (no
    // stamp duty), a typed fee as typed, whatever the schedule says; a
    // change of the schedule changes only the fees left to it.
    void theDealRecorded()
    {
        DealForm form = typedBuy();
        QCOMPARE(*form.deal(), lobster(DealAction::Buy, { 3999, 2000, 0 }));
        QCOMPARE(form.feeText(FeeKind::StampDuty), QStringLiteral("20.00"));

        form.setAction(DealAction::Sell);
        QCOMPARE(*form.deal(), lobster(DealAction::Sell, { 3999, 0, 0 }));

        form.setFromSchedule(FeeKind::Commission, false);
        // Given back to the hand, the fee starts from the figure shown.
        QCOMPARE(form.feeText(FeeKind::Commission), QStringLiteral("39.99"));
        form.setFeeText(FeeKind::Commission, QStringLiteral("9.95"));
        form.setSchedule(readFeeSchedule(test::flatSchedule()));
        QCOMPARE(*form.deal(), lobster(DealAction::Sell, { 995, 0, 0 }));
        form.setFromSchedule(FeeKind::Commission, true);
        QCOMPARE(*form.deal(), lobster(DealAction::Sell, { 1200, 0, 0 }));

        // A value over 10000 pays the levy (25 pence).
        form.setUnits(QStringLiteral("2500.0025"));
        QCOMPARE(form.feeText(FeeKind::Levy), QStringLiteral("0.25"));
    }

    // A recorded deal edits with its fees as recorded, typed: a later
    // schedule leaves them as they are.
    void aRecordedDealKeepsItsFees()
    {
        const Deal recorded = lobster(DealAction::Buy, { 3999, 2000, 0 });
        DealForm form = DealForm::of(recorded);
        form.setSchedule(readFeeSchedule(test::flatSchedule()));
        QVERIFY(form.valid());
        QCOMPARE(*form.deal(), recorded);
        for (const FeeKind fee : { FeeKind::Commission, FeeKind::StampDuty, FeeKind::Levy })
            QVERIFY(!form.fromSchedule(fee));
        QCOMPARE(form.units(), QStringLiteral("1000"));
        QCOMPARE(form.price(), QStringLiteral("4"));
        QCOMPARE(form.feeText(FeeKind::Levy), QStringLiteral("0.00"));
    }
};

QTEST_GUILESS_MAIN(TestDealForm)
#include "test_deal_form.moc"
