// SPDX-License-Identifier: GPL-3.0-or-later
// The ledger's CSV: what the reader takes, what it refuses with the line and
// the reason, and the writer's rows read back as the same deals.
#include "calc_fixtures.h"
#include "ledger_fixtures.h"

#include <QTest>

using namespace tarnwick;

namespace {

const QByteArray header = "date,security,action,units,price,commission,stamp_duty,levy\n";

// Every entry read, one line each, or the problem that stopped the reading.
QByteArray readAll(const QByteArray &csv, std::size_t bufferSize)
{
    // The stream is read through a buffer of the given size, so a small size forces fields and
    // line ends to be split across refills.
    const test::Stream in = test::memoryStream(csv);
    LedgerCsvReader reader(in.get(), bufferSize);
    DealEntry e;
    QByteArray shown;
    // A fee is an optional value that is empty when its field was blank; it is shown as "-" so
    // that a blank field stays distinct from a typed 0.00.
    const auto fee = [](const std::optional<Pennies> &f) {
        return f ? amountText(*f).toUtf8() : QByteArray("-");
    };
    // next returns false at the end of the input or at the first bad line; line() is the file line
    // of the entry just read, and blank lines and the header are counted in it.
    while (reader.next(e)) {
        shown += QByteArray::number(reader.line()) + ": " + e.date.toString(Qt::ISODate).toUtf8()
            + ' ' + e.security.toUtf8() + ' ' + actionText(e.action) + ' '
            + unitsText(e.units).toUtf8() + " @ " + unitsText(e.price).toUtf8() + ' '
            + fee(e.commission) + ' ' + fee(e.stampDuty) + ' ' + fee(e.levy) + '\n';
    }
    // A problem is set only when the reading stopped at a bad line; it is added after the entries
    // that were read before that line.
    if (reader.problem())
        shown += "line " + QByteArray::number(reader.problem()->line) + ": "
            + reader.problem()->reason.toUtf8() + '\n';
    return shown;
}

} // namespace

class TestLedgerCsv : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reader_data();
    void reader();
    void writtenRowsReadBack();
    void numbersAsText();
    void entryFees();
};

void TestLedgerCsv::reader_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QByteArray>("read");

    QTest::newRow("a byte order mark, CR LF, blank lines, blanks around fields")
        << QByteArray("\xEF\xBB\xBF"
                      " date , security,action,units,price,commission,stamp_duty, levy\r\n"
                      "\r\n"
                      " \t \r\n"
                      "2024-01-02 ,\" Acme, plc \",buy, 10.500000 ,\t2,1.50,,\r\n"
                      "2024-02-29,Acme,sell,0.000001,1000000,0,0.10,0.25\n")
        << QByteArray("4: 2024-01-02 Acme, plc buy 10.5 @ 2 1.50 - -\n"
                      "5: 2024-02-29 Acme sell 0.000001 @ 1000000 0.00 0.10 0.25\n");
    // A file holding only the header gives no entries and no problem.
    QTest::newRow("a header alone") << header << QByteArray();

    const auto refused = [](const char *name, const QByteArray &row, const char *problem) {
        QTest::newRow(name) << header + row << QByteArray("line 2: ") + problem + '\n';
    };
    refused("a day that does not exist", "2023-02-29,A,buy,1,1,,,\n",
        "date must be a real date written YYYY-MM-DD, not \"2023-02-29\"");
    refused("a date in another form", "2024-1-02,A,buy,1,1,,,\n",
        "date must be a real date written YYYY-MM-DD, not \"2024-1-02\"");
    refused("an action other than buy or sell", "2024-01-02,A,Buy,1,1,,,\n",
        "action must be buy or sell, not \"Buy\"");
    // The message quotes the field as it was written.
    refused("negative units", "2024-01-02,A,buy,-5,1,,,\n", "units must be above 0, not \"-5\"");
    // "0.000" is zero, so it is refused even though it is written with decimals, and it is quoted
    // exactly as typed.
    refused("no units", "2024-01-02,A,buy,0.000,1,,,\n", "units must be above 0, not \"0.000\"");
    refused("seven decimals", "2024-01-02,A,buy,1.1234567,1,,,\n",
        "units has more than 6 decimals: \"1.1234567\"");
    refused("units in another form", "2024-01-02,A,buy,1e3,1,,,\n",
        "units must be a number above 0 (digits with an optional point and at most 6 "
        "decimals), not \"1e3\"");
    // The units limit is 1000000000000; one millionth more is refused.
    refused("units beyond a million million", "2024-01-02,A,buy,1000000000000.000001,1,,,\n",
        "units must be at most 1000000000000, not \"1000000000000.000001\"");
    // A number needs at least one digit before the point, so ".5" is refused.
    refused("a price without a whole part", "2024-01-02,A,buy,1,.5,,,\n",
        "price must be a number above 0 (digits with an optional point and at most 6 "
        "decimals), not \".5\"");
    refused("a negative fee", "2024-01-02,A,buy,1,1,-1.00,,\n",
        "commission cannot be negative: \"-1.00\"");
    // Fees are whole pennies, so at most 2 decimals are allowed; a third decimal is refused even
    // though the field is otherwise a fine amount.
    refused("a fee in tenths of a penny", "2024-01-02,A,buy,1,1,,0.125,\n",
        "stamp_duty has more than 2 decimals: \"0.125\"");
    refused("a fee in words", "2024-01-02,A,buy,1,1,,,none\n",
        "levy must be empty or an amount (digits with an optional point and at most 2 "
        "decimals), not \"none\"");
    // A security made only of blanks is empty once it has been trimmed.
    refused("an empty security", "2024-01-02, ,buy,1,1,,,\n", "security is empty");
    refused("a security of 101 characters", "2024-01-02," + QByteArray(101, 'x') + ",buy,1,1,,,\n",
        "security is longer than 100 characters");
    // CSV quoting lets a line break into a field, but a security may not hold one.
    refused("a line break in a security", "2024-01-02,\"A\nB\",buy,1,1,,,\n",
        "security holds a control character (a tab or a line break)");
    // The row count must be exactly 8: 7 fields and 9 fields are both refused, with the count that
    // was found.
    refused("seven fields", "2024-01-02,A,buy,1,1,,\n", "expected 8 fields, found 7");
    refused("nine fields", "2024-01-02,A,buy,1,1,,,,\n", "expected 8 fields, found 9");
    // A quote inside an unquoted field is refused rather than being kept as a character.
    refused("a stray quote", "2024-01-02,A\"B,buy,1,1,,,\n", "stray quote");
    // Bytes that do not form valid UTF-8 are refused for the whole line.
    refused("bytes that are not UTF-8", "2024-01-02,\xA3,buy,1,1,,,\n", "not UTF-8 text");
    // 1000000000 units at 10000.000001 each is 10000000000000 + 1000, just over the limit,
    // although each field is within its own limit.
    refused("a value beyond ten million million", "2024-01-02,A,buy,1000000000,10000.000001,,,\n",
        "the value (units times price) is more than 10000000000000");

    // 100 characters, one of them outside the basic plane, is not too long.
    const QByteArray hundred = QByteArray(99, 'x') + "\xF0\x9F\x93\x88";
    // Fees typed as 0 are kept, and they show as 0.00 rather than "-".
    QTest::newRow("a security of 100 characters")
        << header + "2024-01-02," + hundred + ",buy,1,1,0,0,0\n"
        << "2: 2024-01-02 " + hundred + " buy 1 @ 1 0.00 0.00 0.00\n";

    QTest::newRow("an empty file") << QByteArray()
                                   << QByteArray("line 1: the header line date,security,action,"
                                                 "units,price,commission,stamp_duty,levy is "
                                                 "missing\n");
    // A deal as the first line is refused even though the header follows it.
    QTest::newRow("a deal before the header")
        << QByteArray("2024-01-02,A,buy,1,1,,,\n") + header
        << QByteArray("line 1: the first line must be the header date,security,action,units,"
                      "price,commission,stamp_duty,levy\n");
    QTest::newRow("the rows before a bad one are read, the reading stops at it")
        << header + "2024-01-02,A,buy,1,1,,,\n2024-01-03,A,sel,1,1,,,\n2024-01-04,A,buy,1,1,,,\n"
        << QByteArray("2: 2024-01-02 A buy 1 @ 1 - - -\n"
                      "line 3: action must be buy or sell, not \"sel\"\n");
}

void TestLedgerCsv::reader()
{
    QFETCH(QByteArray, csv);
    QFETCH(QByteArray, read);
    // Each case is read once with the reader's default buffer size.
    QCOMPARE(readAll(csv, CsvReader::defaultBufferSize), read);
    // Every byte at a buffer's edge reads the same.
    QCOMPARE(readAll(csv, 3), read);
}

void TestLedgerCsv::writtenRowsReadBack()
{
    // Units and price are in millionths and fees in pennies. The deals cover a name with quotes
    // and a comma, a name with a character outside the basic plane, the earliest date QDate can
    // write as four digits, and the largest units, price and amount.
    const std::vector<Deal> deals {
        { QDate(2024, 1, 2), QStringLiteral("He said \"buy\", twice"), DealAction::Buy, 1500000,
            1234567, { 1235, 617, 0 } },
        { QDate(1999, 12, 31), QStringLiteral("\u00C4-Corp \U0001F4C8"), DealAction::Sell, 1,
            largestPrice, { 0, 0, 25 } },
        { QDate(1, 1, 1), QStringLiteral("A"), DealAction::Sell, largestUnits, 1,
            { largestAmount, 0, 0 } },
    };
    std::string csv = ledgerCsvHeader();
    for (const Deal &d : deals)
        appendLedgerCsvRow(csv, d);
    // The writer doubles quotes inside a quoted field and drops trailing zeros from units and
    // price, so 1500000 becomes 1.5. It writes fees with exactly two decimals, so 1235 pennies
    // becomes 12.35, and it quotes only the name that needs it.
    QCOMPARE(QByteArray::fromStdString(csv),
        header
            + "2024-01-02,\"He said \"\"buy\"\", twice\",buy,1.5,1.234567,12.35,6.17,0.00\n"
              "1999-12-31,\xC3\x84-Corp \xF0\x9F\x93\x88,sell,0.000001,1000000000000,0.00,0.00,"
              "0.25\n"
              "0001-01-01,A,sell,1000000000000,0.000001,10000000000000.00,0.00,0.00\n");

    // The rows are read back without the header and with empty fee settings; every fee was
    // written, so none has to be worked out.
    const test::ReadLedger read
        = test::readLedgerRows(QByteArray::fromStdString(csv).mid(header.size()), {});
    QCOMPARE(read.problem, QString());
    // Deal equality takes in every field, so a round trip that changed any value or the order
    // would fail here.
    QVERIFY(read.deals == deals);
}

void TestLedgerCsv::numbersAsText()
{
    // Pennies become text with exactly two decimals, and a sign is added for negatives, so -5 is
    // "-0.05".
    QCOMPARE(amountText(0), QStringLiteral("0.00"));
    QCOMPARE(amountText(-5), QStringLiteral("-0.05"));
    QCOMPARE(amountText(-123456), QStringLiteral("-1234.56"));
    // Even the lowest Pennies value, whose negation would not fit, is written out in full.
    QCOMPARE(
        amountText(std::numeric_limits<Pennies>::min()), QStringLiteral("-92233720368547758.08"));
    // Units are millionths, and trailing zeros after the point are dropped: 1 is "0.000001",
    // 1500000 is "1.5", and a whole number has no point.
    QCOMPARE(unitsText(1), QStringLiteral("0.000001"));
    QCOMPARE(unitsText(1500000), QStringLiteral("1.5"));
    QCOMPARE(unitsText(1000 * millionthsPerUnit), QStringLiteral("1000"));
    std::string six;
    // appendSixDecimals keeps all six decimals, trailing zeros included, as in the average_cost
    // column of the holdings CSV.
    appendSixDecimals(six, 4186650);
    QCOMPARE(QByteArray::fromStdString(six), QByteArray("4.186650"));
    // Rounding goes half away from zero: -5 x 1 / 2 = -2.5 becomes -3, and 5 x 1 / 2 = 2.5 becomes
    // 3.
    QCOMPARE(*mulDivRounded(-5, 1, 2), std::int64_t(-3));
    QCOMPARE(*mulDivRounded(5, 1, 2), std::int64_t(3));
    // When the product overflows 64 bits, no value is given rather than a wrapped one.
    QVERIFY(!mulDivRounded(std::numeric_limits<std::int64_t>::max(), 2, 1));
}

// An entry's typed fees are kept and its empty ones worked out; one that
// needs the schedule and has none says why it cannot be recorded.
void TestLedgerCsv::entryFees()
{
    // read gives either a schedule or an error; the default settings read as a schedule, which
    // std::get relies on.
    const auto read = DealFeeSchedule::read(test::defaultSchedule());
    // This is a buy of 1000 units at 1.2345, with the commission and levy left empty and the stamp
    // duty typed as 0.
    const DealEntry typedStamp { QDate(2024, 1, 2), QStringLiteral("X"), DealAction::Buy,
        1000 * millionthsPerUnit, 1234500, std::nullopt, 0, std::nullopt };
    QString reason;
    const auto fees = dealFees(typedStamp, &std::get<DealFeeSchedule>(read), reason);
    QVERIFY(fees);
    // The schedule works out the empty commission and levy, while the typed stamp duty of 0 is
    // kept as it was.
    QCOMPARE(*fees, (DealFees { 1235, 0, 0 }));

    DealEntry entry { QDate(2024, 1, 2), QStringLiteral("X"), DealAction::Buy, millionthsPerUnit,
        millionthsPerUnit, 0, 0, 0 };
    // With every fee typed in, no schedule is needed, and a null pointer is accepted.
    QVERIFY(recordedDeal(entry, nullptr, reason));
    entry.levy.reset();
    // Once one fee is empty, the lack of a schedule makes the entry fail, and the reason is set.
    QVERIFY(!recordedDeal(entry, nullptr, reason));
    QCOMPARE(reason, QStringLiteral("a fee is empty and there is no fee schedule to work it out"));
}

QTEST_GUILESS_MAIN(TestLedgerCsv)
#include "test_ledger_csv.moc"
