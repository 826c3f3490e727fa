// SPDX-License-Identifier: GPL-3.0-or-later
// Brokers' statements read as they are: each known export recognised by its
// header, every row with its outcome (a deal with its stated value and
// fees, a row that is not a deal and its kind, or the reason it cannot be
// read), a user's mapping of another broker's CSV, and the summary.
#include "ledger_fixtures.h"

#include "core/statements/statement_summary.h"

#include <QTest>

using namespace tarnwick;

namespace {

// Another broker's CSV: "Date,Type,Stock,Qty,Price (p),Commission,Stamp,Net".
StatementMapping otherBroker(PriceUnit unit)
{
    StatementMapping m;
    m.name = QStringLiteral("Other broker");
    // Names are set directly on the existing column, leaving mayBeMissing at its default.
    m.column(StatementField::Date).names = QStringList { QStringLiteral("Date") };
    m.column(StatementField::Action).names = QStringList { QStringLiteral("Type") };
    m.column(StatementField::Security).names = QStringList { QStringLiteral("Stock") };
    m.column(StatementField::Units).names = QStringList { QStringLiteral("Qty") };
    m.column(StatementField::Price).names = QStringList { QStringLiteral("Price (p)") };
    m.column(StatementField::Total).names = QStringList { QStringLiteral("Net") };
    // Each fee is a column (its names, and false for may be missing), its kind, and an empty
    // currency column.
    m.fees = {
        { { { QStringLiteral("Commission") }, false }, FeeKind::Commission, {} },
        { { { QStringLiteral("Stamp") }, false }, FeeKind::StampDuty, {} },
    };
    m.dateOrder = DateOrder::DayMonthYear;
    // The caller picks the unit: pence reads the rows correctly, while pounds makes every price a
    // hundred times too large, so the sense check refuses those deals.
    m.priceUnit = unit;
    m.buyWords = QStringList { QStringLiteral("Bought") };
    m.sellWords = QStringList { QStringLiteral("Sold") };
    m.notDeals = { { RowKind::Dividend, { QStringLiteral("Dividend") } } };
    return m;
}

std::vector<StatementMapping> candidates(const QString &which)
{
    // "known" gives every built-in mapping, so the reader has to choose one by its header.
    if (which == u"known")
        return knownMappings();
    if (which == u"other broker")
        return { otherBroker(PriceUnit::Pence) };
    if (which == u"other broker, pence taken for pounds")
        return { otherBroker(PriceUnit::Pounds) };
    // Aborts the run, so a misspelt mapping name in a data row fails loudly instead of reading
    // with no candidates.
    qFatal("no such mappings");
}

QString optionalAmount(const std::optional<Pennies> &amount)
{
    return amount ? amountText(*amount) : QStringLiteral("-");
}

// A row as one line: a deal's every figure, or its outcome.
QByteArray rowText(const StatementRow &row)
{
    // Rows that are not deals print exactly as outcomeLine gives them, so their expected text
    // matches the reader's own wording.
    if (row.outcome != RowOutcome::Deal)
        return outcomeLine(row).toUtf8();
    const StatementDeal &d = row.deal;
    QStringList security;
    // ISIN, ticker and name, in that order, with empty parts skipped. A deal with only a name
    // shows as "[Acme plc]", and one with all three as "[ISIN / ticker / name]".
    for (const QString &part : { d.isin, d.ticker, d.name }) {
        if (!part.isEmpty())
            security << part;
    }
    // After .arg(row.line) fills %1, the call with eight strings fills %2 to %9 in order. The last
    // call fills %10 with the levy and %11 with the reference. A missing price, value or fee
    // prints "-", so "unknown" stays distinct from 0.00.
    QString text = QStringLiteral("%1: %2 %3 %4 [%5] @ %6 value %7 fees %8 %9 %10 ref %11")
                       .arg(row.line)
                       .arg(QString::fromLatin1(actionText(d.action)), d.date.toString(Qt::ISODate),
                           tenBillionthsText(d.units), security.join(QStringLiteral(" / ")),
                           d.price ? tenBillionthsText(*d.price) : QStringLiteral("-"),
                           optionalAmount(d.value), optionalAmount(d.fee(FeeKind::Commission)),
                           optionalAmount(d.fee(FeeKind::StampDuty)))
                       .arg(optionalAmount(d.fee(FeeKind::Levy)),
                           d.reference.isEmpty() ? QStringLiteral("-") : d.reference);
    // A note such as a foreign tax left in the value is shown in brackets after the deal.
    if (!row.note.isEmpty())
        text += QStringLiteral(" (%1)").arg(row.note);
    return text.toUtf8();
}

// The mapping found, every row, and the summary.
QByteArray readAll(const QByteArray &file, const QString &which, std::size_t bufferSize)
{
    const test::Stream in = test::memoryStream(file);
    StatementReader reader(in.get(), candidates(which), bufferSize);
    QByteArray shown;
    // findHeader is called first so that mapping() and headerLine() are set before they are
    // printed. When no header is found, nothing is printed here, no rows are read, and only the
    // header problem and the summary appear.
    if (reader.findHeader())
        shown += reader.mapping()->name.toUtf8() + ", header on line "
            + QByteArray::number(reader.headerLine()) + '\n';
    StatementCounts counts;
    StatementRow row;
    while (reader.next(row)) {
        // Counts every row, including unreadable ones, so the summary's totals match the lines
        // printed.
        counts.add(row);
        shown += rowText(row) + '\n';
    }
    if (!reader.headerProblem().isEmpty())
        shown += reader.headerProblem().toUtf8() + '\n';
    // The summary is written as not imported, so it reads "N deals" and not "N deals imported".
    return shown + statementSummary(counts, false).toUtf8() + '\n';
}

// Hargreaves Lansdown, as its Windows-1252 export: "£" is 0xA3.
const QByteArray hlHead = "Transaction Summary, , , ,\r\n"
                          "Client Name:,Ms A N Other, , ,\r\n"
                          "Client Number:,7654321, , ,\r\n"
                          "Valuation as at,05-04-2025 17:02, , ,\r\n"
                          "\r\n"
                          "Trade date,Settle date,Reference,Description,Unit cost (p),Quantity,"
                          "Value (\xA3),\r\n";

// A header with ISIN, ticker and name, plus a currency column after each price, total and fee
// column. The reader uses these to keep foreign amounts out of pound figures.
const QByteArray t212Head
    = "Action,Time,ISIN,Ticker,Name,ID,No. of shares,Price / share,Currency (Price / share),"
      "Exchange rate,Total,Currency (Total),Stamp duty reserve tax,"
      "Currency (Stamp duty reserve tax),Currency conversion fee,"
      "Currency (Currency conversion fee),French transaction tax,"
      "Currency (French transaction tax)\n";

// A header whose Type column says whether a row is an order, and whose separate Buy / Sell column
// gives the side.
const QByteArray freetradeHead
    = "Title,Type,Timestamp,Account Currency,Total Amount,Buy / Sell,Ticker,ISIN,"
      "Price per Share in Account Currency,Stamp Duty,Quantity,Venue,Order ID,Order Type,"
      "Instrument Currency,Total Shares Amount,Price per Share,FX Rate,Base FX Rate,"
      "FX Fee (BPS),FX Fee Amount\n";

// Matches otherBroker's columns, so that mapping finds its header on the first line.
const QByteArray otherHead = "Date,Type,Stock,Qty,Price (p),Commission,Stamp,Net\n";

} // namespace

class TestStatements : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reading_data();
    void reading();
    void dates_data();
    void dates();
    void numbers_data();
    void numbers();
    void securities();
    void actionWords_data();
    void actionWords();
    void outcomes();
    void summary_data();
    void summary();
    void preview();
};

void TestStatements::reading_data()
{
    QTest::addColumn<QString>("mappings");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("read");

    // The header is found on the sixth line, after the account details and a blank line. Prices in
    // pence become pounds: 245.10 becomes 2.451, and 800 × 2.451 = 1960.80. The stated net of
    // 1,948.85 is 11.95 less, which is the commission shown. The buy is the same: 1250 × 2.274 =
    // 2842.50 against -2,854.45. The fund buy's 12.3456 × 2.4567 rounds to 30.33, the stated
    // amount, so its fees are 0.00.
    QTest::newRow("hl: account details before the header, pence, separators, charges inside")
        << "known"
        << hlHead
            + "\"28/03/2025\",\"28/03/2025\",\"MANAGE FEE\",\"Account charge\",\"n/a\",\"n/a\","
              "\"-3.75\"\r\n"
              "\"14/03/2025\",\"18/03/2025\",\"S771204467\",\"Legal & General Group plc 800 @ "
              "245.10\",\"245.10\",\"800\",\"1,948.85\"\r\n"
              "\"02/09/2024\",\"04/09/2024\",\"B771204466\",\"Legal & General Group plc 1,250 @ "
              " 227.40\",\"227.40\",\"1,250\",\"-2,854.45\"\r\n"
              "\"02/09/2024\",\"04/09/2024\",\"B771204470\",\"Fundsmith Equity I Acc 12.3456 @ "
              "245.67\",\"245.67\",\"12.3456\",\"-30.33\"\r\n"
              "\"30/08/2024\",\"30/08/2024\",\"INTEREST\",\"Interest to 30/08/2024\",\"n/a\","
              "\"n/a\",\"0.42\"\r\n"
              "\"29/08/2024\",\"29/08/2024\",\"FPC\",\"Receipt by debit card\",\"n/a\",\"n/a\","
              "\"3,000.00\"\r\n"
        << QByteArray(
               "hl, header on line 6\n"
               "line 7: not a deal (fee): MANAGE FEE\n"
               "8: sell 2025-03-14 800 [Legal & General Group plc] @ 2.451 value 1960.80 fees "
               "11.95 0.00 0.00 ref S771204467\n"
               "9: buy 2024-09-02 1250 [Legal & General Group plc] @ 2.274 value 2842.50 fees "
               "11.95 0.00 0.00 ref B771204466\n"
               "10: buy 2024-09-02 12.3456 [Fundsmith Equity I Acc] @ 2.4567 value 30.33 fees "
               "0.00 0.00 0.00 ref B771204470\n"
               "line 11: not a deal (interest payment): INTEREST\n"
               "line 12: not a deal (deposit): FPC\n"
               "3 deals; 3 rows are not deals: 1 deposit, 1 interest payment, 1 fee\n");

    // Each bad row is reported with its reason, and reading goes on to the next row. The faults
    // are a day that does not exist, "n/a" as a deal's price, an unknown reference word, a date
    // with one-digit parts, and "1,0", which breaks the three-digit grouping.
    QTest::newRow("hl: every row that cannot be read is listed")
        << "known"
        << hlHead
            + "\"31/02/2025\",\"04/03/2025\",\"B771204480\",\"Acme plc 10 @ 100.00\",\"100.00\","
              "\"10\",\"-10.00\"\r\n"
              "\"03/03/2025\",\"05/03/2025\",\"B771204481\",\"Acme plc 10 @ 100.00\",\"n/a\","
              "\"10\",\"-10.00\"\r\n"
              "\"03/03/2025\",\"03/03/2025\",\"TRANSFER\",\"Transfer in\",\"n/a\",\"n/a\","
              "\"5.00\"\r\n"
              "\"4/3/2025\",\"06/03/2025\",\"S771204482\",\"Acme plc 10 @ 100.00\",\"100.00\","
              "\"1,0\",\"10.00\"\r\n"
              "\"05/03/2025\",\"07/03/2025\",\"S771204483\",\"Acme plc 10 @ 100.00\",\"100.00\","
              "\"1,0\",\"10.00\"\r\n"
        << QByteArray(
               "hl, header on line 6\n"
               "line 7: 31/02/2025 is not a date\n"
               "line 8: price in pence must be a number, not \"n/a\"\n"
               "line 9: the action \"TRANSFER\" is neither a deal nor a row the mapping knows\n"
               "line 10: \"4/3/2025\" is not a date written dd/mm/yyyy\n"
               "line 11: units must be a number, not \"1,0\"\n"
               "0 deals; 5 rows cannot be read\n");

    // A price in GBX is pence: 1270.50 becomes 12.705, and the value is the total less the stamp
    // duty, 40.11 − 0.20 = 39.91. A price in dollars is not used ("@ -"), and the conversion fee
    // counts as commission: 268.12 − 0.40 = 267.72. The tax in euros cannot be converted, so it
    // stays in 515.13 − 0.77 = 514.36 with a note. On a sell the fee is added back: 287.57 + 0.43
    // = 288.00.
    QTest::newRow("trading212: pence, pounds and dollars, fees beside the total, 10 decimals")
        << "known"
        << t212Head
            + "Market buy,2024-03-04 09:15:02.517,GB0002634946,BA.,BAE Systems,EOF1001,"
              "3.1415926535,1270.50,GBX,1.00,40.11,GBP,0.20,GBP,,,,\n"
              "Market buy,2024-03-05 14:31:00,US0378331005,AAPL,Apple,EOF1002,2.0000000000,"
              "170.00,USD,1.27,268.12,GBP,,,0.40,GBP,,\n"
              "Limit buy,2024-03-06 10:02:11.004,FR0000120271,TTE,TotalEnergies,EOF1003,"
              "10.0000000000,60.00,EUR,1.17,515.13,GBP,,,0.77,GBP,1.80,EUR\n"
              "Limit sell,2024-04-02 11:00:00,GB0002634946,BA.,BAE Systems,EOF1004,1.5,13.02,GBP,"
              "1.00,19.53,GBP,,,,,,\n"
              "Stop sell,2024-04-03 16:20:00,US0378331005,AAPL,Apple,EOF1005,2,180.00,USD,1.25,"
              "287.57,GBP,,,0.43,GBP,,\n"
        << QByteArray(
               "trading212, header on line 1\n"
               "2: buy 2024-03-04 3.1415926535 [GB0002634946 / BA. / BAE Systems] @ 12.705 value "
               "39.91 fees 0.00 0.20 0.00 ref EOF1001\n"
               "3: buy 2024-03-05 2 [US0378331005 / AAPL / Apple] @ - value 267.72 fees 0.40 0.00 "
               "0.00 ref EOF1002\n"
               "4: buy 2024-03-06 10 [FR0000120271 / TTE / TotalEnergies] @ - value 514.36 fees "
               "0.77 0.00 0.00 ref EOF1003 (1.80 EUR (French transaction tax) stays in the "
               "value: no exchange rate is used)\n"
               "5: sell 2024-04-02 1.5 [GB0002634946 / BA. / BAE Systems] @ 13.02 value 19.53 fees "
               "0.00 0.00 0.00 ref EOF1004\n"
               "6: sell 2024-04-03 2 [US0378331005 / AAPL / Apple] @ - value 288.00 fees 0.43 0.00 "
               "0.00 ref EOF1005\n"
               "5 deals\n");

    // Actions map to kinds of rows that are not deals. Both dividend variants match by a prefix,
    // and an unknown action such as "Margin call" is a row that cannot be read, not a skipped one.
    QTest::newRow("trading212: rows that are not deals, by kind; an action it does not know")
        << "known"
        << t212Head
            + "Deposit,2024-03-01 08:00:00,,,,D-1,,,,,500.00,GBP,,,,,,\n"
              "Dividend (Ordinary),2024-03-20 10:11:12,GB0002634946,BA.,BAE Systems,,3.14,0.15,GBP,"
              "Not available,0.47,GBP,,,,,,\n"
              "Dividend (Dividend manufactured payment),2024-03-21 10:11:12,US0378331005,AAPL,"
              "Apple,,2,0.24,USD,Not available,0.32,GBP,,,,,,\n"
              "Interest on cash,2024-03-31 23:59:59,,,,I-1,,,,,0.51,GBP,,,,,,\n"
              "Stock split open,2024-04-01 07:00:00,US0378331005,AAPL,Apple,,20,,,,,,,,,,,\n"
              "Margin call,2024-04-01 07:00:00,,,,,,,,,,,,,,,,\n"
              "Withdrawal,2024-04-05 12:00:00,,,,W-1,,,,,-100.00,GBP,,,,,,\n"
        << QByteArray(
               "trading212, header on line 1\n"
               "line 2: not a deal (deposit): Deposit\n"
               "line 3: not a deal (dividend): Dividend (Ordinary)\n"
               "line 4: not a deal (dividend): Dividend (Dividend manufactured payment)\n"
               "line 5: not a deal (interest payment): Interest on cash\n"
               "line 6: not a deal (corporate action): Stock split open\n"
               "line 7: the action \"Margin call\" is neither a deal nor a row the mapping knows\n"
               "line 8: not a deal (withdrawal): Withdrawal\n"
               "0 deals; 6 rows are not deals: 2 dividends, 1 deposit, 1 withdrawal, 1 interest "
               "payment, 1 corporate action; 1 row cannot be read\n");

    // Identical fills on the same day are not merged: each row becomes its own deal. Each is worth
    // 100 × 0.7012 = 70.12, which is 70.47 less the 0.35 stamp duty.
    QTest::newRow("trading212: two identical fills on one day both stay")
        << "known"
        << t212Head
            + "Market buy,2024-05-01 08:00:01,GB00BH4HKS39,VOD,Vodafone,EOF2001,100,70.12,GBX,1.00,"
              "70.47,GBP,0.35,GBP,,,,\n"
              "Market buy,2024-05-01 08:00:01,GB00BH4HKS39,VOD,Vodafone,EOF2002,100,70.12,GBX,1.00,"
              "70.47,GBP,0.35,GBP,,,,\n"
        << QByteArray(
               "trading212, header on line 1\n"
               "2: buy 2024-05-01 100 [GB00BH4HKS39 / VOD / Vodafone] @ 0.7012 value 70.12 fees "
               "0.00 0.35 0.00 ref EOF2001\n"
               "3: buy 2024-05-01 100 [GB00BH4HKS39 / VOD / Vodafone] @ 0.7012 value 70.12 fees "
               "0.00 0.35 0.00 ref EOF2002\n"
               "2 deals\n");

    // Each rule of the reader, one per row: a day that does not exist, a date in the wrong order,
    // an hour of 25, units with eleven decimals where ten is the most, an ISIN whose check digit
    // fails, a total in euros, and a row that names no security.
    QTest::newRow("trading212: bad dates, too many decimals, a bad ISIN, a total in euros")
        << "known"
        << t212Head
            + "Market buy,2024-02-30 10:00:00,GB00BH4HKS39,VOD,Vodafone,E1,1,70.00,GBX,1,0.70,GBP,,"
              ",,,,\n"
              "Market buy,04/03/2024 10:00:00,GB00BH4HKS39,VOD,Vodafone,E2,1,70.00,GBX,1,0.70,GBP,,"
              ",,,,\n"
              "Market buy,2024-03-04 25:00:00,GB00BH4HKS39,VOD,Vodafone,E3,1,70.00,GBX,1,0.70,GBP,,"
              ",,,,\n"
              "Market buy,2024-03-04 10:00:00,GB00BH4HKS39,VOD,Vodafone,E4,0.12345678901,70.00,"
              "GBX,1,0.09,GBP,,,,,,\n"
              "Market buy,2024-03-04 10:00:00,GB00BH4HKS38,VOD,Vodafone,E5,1,70.00,GBX,1,0.70,GBP,,"
              ",,,,\n"
              "Market buy,2024-03-04 10:00:00,GB00BH4HKS39,VOD,Vodafone,E6,1,70.00,GBX,1,0.82,EUR,,"
              ",,,,\n"
              "Market buy,2024-03-04 10:00:00,,,,E7,1,70.00,GBX,1,0.70,GBP,,,,,,\n"
        << QByteArray("trading212, header on line 1\n"
                      "line 2: 2024-02-30 is not a date\n"
                      "line 3: \"04/03/2024 10:00:00\" is not a date written yyyy-mm-dd, with or "
                      "without a time\n"
                      "line 4: \"2024-03-04 25:00:00\" is not a date written yyyy-mm-dd, with or "
                      "without a time\n"
                      "line 5: units has more than 10 decimals: \"0.12345678901\"\n"
                      "line 6: \"GB00BH4HKS38\" is not an ISIN\n"
                      "line 7: the total is in EUR, not in pounds\n"
                      "line 8: the security is not named: no name, ISIN or ticker\n"
                      "0 deals; 7 rows cannot be read\n");

    // The older header set, with "Total (GBP)" and no fee columns, is still recognised. Its fees
    // print as 0.00, and the price in dollars is not used.
    QTest::newRow("trading212: an older export, with \"Total (GBP)\" and without its fees")
        << "known"
        << QByteArray(
               "Action,Time,ISIN,Ticker,Name,No. of shares,Price / share,Currency (Price / share),"
               "Exchange rate,Result (GBP),Total (GBP),Withholding tax,Currency (Withholding tax),"
               "Charge amount (GBP),Notes,ID\n"
               "Market buy,2020-10-01 14:35:07,US0378331005,AAPL,Apple,0.5000000000,115.00,USD,"
               "1.2915,,44.52,,,,,EOF100\n")
        << QByteArray("trading212, header on line 1\n"
                      "2: buy 2020-10-01 0.5 [US0378331005 / AAPL / Apple] @ - value 44.52 fees "
                      "0.00 0.00 0.00 ref EOF100\n"
                      "1 deal\n");

    // ORDER rows are deals, and their side comes from the Buy / Sell column. Other types become
    // kinds, with the monthly statement as "other". The stamp duty is taken from the total: 231.65
    // − 1.15 = 230.50. The FX fee is commission, taken off a buy (40.86 − 0.10 = 40.76) and added
    // back on a sell (41.88 + 0.10 = 41.98). 23:30 UTC on a summer day falls on the next UK date.
    // A row in a euro account, and a "HOLD" side, cannot be read.
    QTest::newRow("freetrade: ORDER rows are deals, UTC times on UK dates, 8 decimals")
        << "known"
        << freetradeHead
            + "Top up,TOP_UP,2024-06-03T07:12:40.120Z,GBP,1000.00,,,,,,,,,,,,,,,,\n"
              "Legal & General,ORDER,2024-06-03T09:01:05.300Z,GBP,231.65,BUY,LGEN,GB0005603997,"
              "2.30500000,1.15,100.00000000,London Stock Exchange,ORD-A1,MARKET,GBP,230.50,"
              "2.30500000,,,,\n"
              "Microsoft,ORDER,2024-06-10T23:30:00.000Z,GBP,40.86,BUY,MSFT,US5949181045,"
              "330.12345678,0.00,0.12345678,Nasdaq,ORD-A2,MARKET,USD,51.94,420.71000000,"
              "1.27450000,1.27450000,45,0.10\n"
              "Microsoft,ORDER,2024-11-20T23:30:00.000Z,GBP,41.88,SELL,MSFT,US5949181045,"
              "340.00000000,0.00,0.12345678,Nasdaq,ORD-A3,MARKET,USD,53.34,432.10000000,"
              "1.27090000,1.27090000,45,0.10\n"
              "Legal & General,DIVIDEND,2024-06-07T11:00:00.000Z,GBP,5.10,,LGEN,GB0005603997,,,,"
              ",,,GBP,,,,,,\n"
              "Interest,INTEREST_FROM_CASH,2024-06-30T00:00:00.000Z,GBP,1.21,,,,,,,,,,,,,,,,\n"
              "Monthly statement,MONTHLY_STATEMENT,2024-06-30T00:00:00.000Z,GBP,0.00,,,,,,,,,,,,,"
              ",,,\n"
              "Withdrawal,WITHDRAWAL,2024-07-01T09:00:00.000Z,GBP,200.00,,,,,,,,,,,,,,,,\n"
              "Tesla,ORDER,2024-07-02T15:00:00.000Z,EUR,50.00,BUY,TSLA,US88160R1014,200.00000000,"
              "0.00,0.25,Nasdaq,ORD-A4,MARKET,USD,50.00,200.00000000,,,,\n"
              "Tesla,ORDER,2024-07-02T15:00:00.000Z,GBP,50.00,HOLD,TSLA,US88160R1014,200.00000000,"
              "0.00,0.25,Nasdaq,ORD-A5,MARKET,USD,50.00,200.00000000,,,,\n"
        << QByteArray(
               "freetrade, header on line 1\n"
               "line 2: not a deal (deposit): TOP_UP\n"
               "3: buy 2024-06-03 100 [GB0005603997 / LGEN / Legal & General] @ 2.305 value 230.50 "
               "fees 0.00 1.15 0.00 ref ORD-A1\n"
               "4: buy 2024-06-11 0.12345678 [US5949181045 / MSFT / Microsoft] @ 330.12345678 "
               "value 40.76 fees 0.10 0.00 0.00 ref ORD-A2\n"
               "5: sell 2024-11-20 0.12345678 [US5949181045 / MSFT / Microsoft] @ 340 value 41.98 "
               "fees 0.10 0.00 0.00 ref ORD-A3\n"
               "line 6: not a deal (dividend): DIVIDEND\n"
               "line 7: not a deal (interest payment): INTEREST_FROM_CASH\n"
               "line 8: not a deal (other): MONTHLY_STATEMENT\n"
               "line 9: not a deal (withdrawal): WITHDRAWAL\n"
               "line 10: the total is in EUR, not in pounds\n"
               "line 11: \"HOLD\" is neither a buy nor a sell\n"
               "3 deals; 5 rows are not deals: 1 dividend, 1 deposit, 1 withdrawal, 1 interest "
               "payment, 1 other; 2 rows cannot be read\n");

    // The ledger's own format. Empty fee and value cells stay unknown ("-") rather than becoming
    // 0.00, while explicit zeros print as 0.00. Ten decimals of units are accepted.
    QTest::newRow("ledger: empty fees left to the schedule, a stated value, 10 decimals")
        << "known"
        << QByteArray("date,security,action,units,price,commission,stamp_duty,levy,value\n"
                      "2024-01-02,Acme plc,buy,10,2.5,,,,\n"
                      "2024-01-03,Acme plc,sell,4.1234567891,3,1.50,0,0.00,12.37\n")
        << QByteArray("ledger, header on line 1\n"
                      "2: buy 2024-01-02 10 [Acme plc] @ 2.5 value - fees - - - ref -\n"
                      "3: sell 2024-01-03 4.1234567891 [Acme plc] @ 3 value 12.37 fees 1.50 0.00 "
                      "0.00 ref -\n"
                      "2 deals\n");

    // Prices are in pence, stamp duty on a sell is empty, and the first two rows are identical.
    const QByteArray otherRows = "12/03/2024,Bought,Acme Widgets plc,200,153.25,9.95,1.53,317.98\n"
                                 "12/03/2024,Bought,Acme Widgets plc,200,153.25,9.95,1.53,317.98\n"
                                 "20/03/2024,Sold,Acme Widgets plc,150,160.00,9.95,,230.05\n"
                                 "21/03/2024,Dividend,Acme Widgets plc,,,,,4.20\n";
    // 200 × 1.5325 = 306.50, which equals 317.98 − 9.95 − 1.53. On the sell, 150 × 1.60 = 240.00,
    // which equals 230.05 + 9.95. The empty stamp cell reads as 0.00.
    QTest::newRow("another broker mapped by the user; two identical fills both stay")
        << "other broker" << otherHead + otherRows
        << QByteArray("Other broker, header on line 1\n"
                      "2: buy 2024-03-12 200 [Acme Widgets plc] @ 1.5325 value 306.50 fees 9.95 "
                      "1.53 0.00 ref -\n"
                      "3: buy 2024-03-12 200 [Acme Widgets plc] @ 1.5325 value 306.50 fees 9.95 "
                      "1.53 0.00 ref -\n"
                      "4: sell 2024-03-20 150 [Acme Widgets plc] @ 1.6 value 240.00 fees 9.95 "
                      "0.00 0.00 ref -\n"
                      "line 5: not a deal (dividend): Dividend\n"
                      "3 deals; 1 row is not a deal: 1 dividend\n");
    // Read as pounds, 200 × 153.25 = 30650.00 against a net of 306.50, a hundred times apart, so
    // each deal is refused with a hint about the unit. The dividend row has no price and is
    // unaffected.
    QTest::newRow("the sense check catches a price in pence read as pounds")
        << "other broker, pence taken for pounds" << otherHead + otherRows
        << QByteArray("Other broker, header on line 1\n"
                      "line 2: units times price is 30650.00 but the total less its fees is "
                      "306.50: more than twice apart (is the price in pounds or in pence?)\n"
                      "line 3: units times price is 30650.00 but the total less its fees is "
                      "306.50: more than twice apart (is the price in pounds or in pence?)\n"
                      "line 4: units times price is 24000.00 but the total less its fees is "
                      "240.00: more than twice apart (is the price in pounds or in pence?)\n"
                      "line 5: not a deal (dividend): Dividend\n"
                      "0 deals; 1 row is not a deal: 1 dividend; 3 rows cannot be read\n");
    // The check allows a factor of exactly 2 and no more. 100 × 2.00 = 200.00 against 100.00
    // passes, but 200.01 fails. 100 × 0.50 = 50.00 passes, but 49.99 fails.
    QTest::newRow("the sense check allows a factor of 2 either way, and no more")
        << "other broker"
        << otherHead
            + "01/04/2024,Bought,Acme,100,200.00,0,0,100.00\n"
              "01/04/2024,Bought,Acme,100,200.01,0,0,100.00\n"
              "01/04/2024,Bought,Acme,100,50.00,0,0,100.00\n"
              "01/04/2024,Bought,Acme,100,49.99,0,0,100.00\n"
        << QByteArray("Other broker, header on line 1\n"
                      "2: buy 2024-04-01 100 [Acme] @ 2 value 100.00 fees 0.00 0.00 0.00 ref -\n"
                      "line 3: units times price is 200.01 but the total less its fees is "
                      "100.00: more than twice apart (is the price in pounds or in pence?)\n"
                      "4: buy 2024-04-01 100 [Acme] @ 0.5 value 100.00 fees 0.00 0.00 0.00 ref "
                      "-\n"
                      "line 5: units times price is 49.99 but the total less its fees is "
                      "100.00: more than twice apart (is the price in pounds or in pence?)\n"
                      "2 deals; 2 rows cannot be read\n");
    // With several candidates the message names each mapping, and the search for a header stops
    // after 100 lines.
    QTest::newRow("a file that is none of the known statements")
        << "known" << otherHead + otherRows
        << QByteArray("the file has no header of hl, trading212, freetrade or ledger in its first "
                      "100 lines\n"
                      "0 deals\n");
    // With one candidate the message lists that mapping's headers: its fields first, then its fee
    // columns.
    QTest::newRow("a file without the mapping's header")
        << "other broker" << t212Head
        << QByteArray("the file has no header of \"Other broker\" (Date, Type, Stock, Qty, Price "
                      "(p), Net, Commission, Stamp) in its first 100 lines\n"
                      "0 deals\n");
}

void TestStatements::reading()
{
    QFETCH(QString, mappings);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, read);
    // Reads with the default buffer first.
    QCOMPARE(readAll(file, mappings, CsvReader::defaultBufferSize), read);
    // Every byte at a buffer's edge reads the same.
    QCOMPARE(readAll(file, mappings, 3), read);
}

void TestStatements::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dayFirst");
    QTest::addColumn<bool>("withTime");
    QTest::addColumn<QString>("read"); // the date, or the reason

    QTest::newRow("dd/mm/yyyy") << "04/03/2024" << true << false << "2024-03-04";
    QTest::newRow("yyyy-mm-dd") << "2024-03-04" << false << false << "2024-03-04";
    // Without withTime, a time after the date is refused.
    QTest::newRow("a time not asked for")
        << "2024-03-04 10:00" << false << false
        << "\"2024-03-04 10:00\" is not a date written yyyy-mm-dd";
    QTest::newRow("a time may be left out") << "2024-03-04" << false << true << "2024-03-04";
    // Seconds and their fraction are accepted and dropped, since only the date is kept.
    QTest::newRow("seconds and their fraction")
        << "2024-03-04 23:59:59.999" << false << true << "2024-03-04";
    // A time without a zone is taken as local, so the date does not change however late the time
    // is.
    QTest::newRow("a local time late in the day stays on its date")
        << "2024-06-10 23:30:00" << false << true << "2024-06-10";
    // UTC is moved to UK time, one hour ahead in summer, so 23:30 UTC becomes 00:30 on the next
    // day.
    QTest::newRow("UTC late on a summer day is the next day in the UK")
        << "2024-06-10T23:30:00Z" << false << true << "2024-06-11";
    QTest::newRow("UTC late on a winter day is that day in the UK")
        << "2024-01-10T23:30:00Z" << false << true << "2024-01-10";
    QTest::newRow("summer time starts at 01:00 UTC on the last Sunday of March")
        << "2024-03-31T23:00:00.5Z" << false << true << "2024-04-01";
    QTest::newRow("and ends at 01:00 UTC on the last Sunday of October")
        << "2024-10-26T23:00:00Z" << false << true << "2024-10-27";
    QTest::newRow("the hour after it ends")
        << "2024-10-27T23:00:00Z" << false << true << "2024-10-27";
    // 20:00 at −05:00 is 01:00 UTC on the next day. UK time equals UTC in winter, so the next
    // day's date is kept.
    QTest::newRow("an offset behind UTC, past midnight there")
        << "2024-01-10T20:00:00-05:00" << false << true << "2024-01-11";
    // 00:30 at +01:00 is 23:30 UTC on the day before, which gives the earlier date.
    QTest::newRow("an offset ahead of UTC")
        << "2024-01-11T00:30:00+0100" << false << true << "2024-01-10";
    QTest::newRow("the 29th of February of a leap year")
        << "29/02/2024" << true << false << "2024-02-29";
    // A well-formed date that does not exist gets a different message from a malformed one, with
    // the text unquoted.
    QTest::newRow("a day that does not exist")
        << "31/02/2024" << true << false << "31/02/2024 is not a date";
    // Only the date part is quoted in the message; the time is left out.
    QTest::newRow("a month that does not exist")
        << "2024-13-01 10:00:00" << false << true << "2024-13-01 is not a date";
    // Day and month must each have two digits.
    QTest::newRow("day and month with one digit")
        << "4/3/2024" << true << false << "\"4/3/2024\" is not a date written dd/mm/yyyy";
    QTest::newRow("the other order")
        << "2024-03-04" << true << false << "\"2024-03-04\" is not a date written dd/mm/yyyy";
    // A zone must be Z or a numeric offset; any other letter makes the whole text malformed.
    QTest::newRow("a zone that is not one")
        << "2024-03-04T10:00:00Q" << false << true
        << "\"2024-03-04T10:00:00Q\" is not a date written yyyy-mm-dd, with or without a time";
    // Empty text gets its own message, not the malformed-date one.
    QTest::newRow("empty") << "" << true << false << "the date is empty";
}

void TestStatements::dates()
{
    QFETCH(QString, text);
    QFETCH(bool, dayFirst);
    QFETCH(bool, withTime);
    QFETCH(QString, read);
    QString reason;
    const auto date = readStatementDate(
        text, dayFirst ? DateOrder::DayMonthYear : DateOrder::YearMonthDay, withTime, reason);
    // Prints the date when one is read, otherwise the reason, so one column holds both.
    QCOMPARE(date ? date->toString(Qt::ISODate) : reason, read);
}

void TestStatements::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("separators");
    QTest::addColumn<QString>("read"); // the value in hundredths, or the problem

    // Read with two decimals into hundredths: "-150,006.84" gives 15000684, with the sign kept
    // separately in negative.
    QTest::newRow("grouped") << "-150,006.84" << true << "-15000684";
    // Groups after the first must have exactly three digits: "1,234,567" gives 123456700
    // hundredths.
    QTest::newRow("groups of three after the first") << "1,234,567" << true << "123456700";
    QTest::newRow("a leading plus") << "+1.5" << true << "150";
    QTest::newRow("no group at all") << "999.99" << true << "99999";
    // A two-digit group after a comma is refused, which is why "1,0" in a statement cannot be
    // read.
    QTest::newRow("a group of two") << "1,23" << true << "not a number";
    // The first group may have at most three digits.
    QTest::newRow("a first group of four") << "1234,567" << true << "not a number";
    QTest::newRow("a comma at the start") << ",123" << true << "not a number";
    // Separators are not allowed in the decimals.
    QTest::newRow("a comma in the decimals") << "123.4,5" << true << "not a number";
    QTest::newRow("separators not allowed") << "1,234" << false << "not a number";
    // A third decimal gives TooManyDecimals and is not rounded away.
    QTest::newRow("three decimals") << "1.005" << true << "too many decimals";
}

void TestStatements::numbers()
{
    QFETCH(QString, text);
    QFETCH(bool, separators);
    QFETCH(QString, read);
    // Two decimals, with largestAmount as the bound. separators decides whether commas may group
    // the digits.
    const StatementNumber n = readStatementNumber(text, 2, largestAmount, separators);
    QString shown;
    // The reading holds the size without its sign, so the sign is put back here for display.
    if (n.reading.value)
        shown = QString::number(n.negative ? -*n.reading.value : *n.reading.value);
    else
        shown = n.reading.problem == NumberProblem::TooManyDecimals
            ? QStringLiteral("too many decimals")
            : QStringLiteral("not a number");
    QCOMPARE(shown, read);
}

void TestStatements::securities()
{
    // An ISIN is twelve upper-case characters, and its last character must be the correct check
    // digit.
    QVERIFY(isIsin(u"GB0002634946"));
    QVERIFY(isIsin(u"US02079K3059"));
    QVERIFY(!isIsin(u"US0378331006")); // the check digit is wrong
    QVERIFY(!isIsin(u"us0378331005"));
    QVERIFY(!isIsin(u"US037833100"));

    // Cuts the name off before the trailing "<quantity> @ <price>". Extra spaces before the price
    // and separators in the quantity are both accepted.
    QCOMPARE(nameBeforeQuantity(u"Vanguard FTSE 250 UCITS ETF 4563 @  3287.199"),
        u"Vanguard FTSE 250 UCITS ETF");
    QCOMPARE(nameBeforeQuantity(u"Legal & General Group plc 1,250 @ 227.40"),
        u"Legal & General Group plc");
    // With no quantity before the "@", the text is returned whole.
    QCOMPARE(nameBeforeQuantity(u"Interest @ bank rate"), u"Interest @ bank rate");
    // With nothing before the quantity, the text is returned whole, so a name is never left empty.
    QCOMPARE(nameBeforeQuantity(u"12 @ 3.00"), u"12 @ 3.00");

    // Units are whole ten-billionths: 1 prints with ten decimals, and 127050000000 prints as
    // 12.705 with its trailing zeros trimmed.
    QCOMPARE(tenBillionthsText(1), QStringLiteral("0.0000000001"));
    QCOMPARE(tenBillionthsText(largestStatementUnits), QStringLiteral("900000000"));
    QCOMPARE(tenBillionthsText(127050000000), QStringLiteral("12.705"));
}

void TestStatements::actionWords_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("matches");

    // A word matches the whole action, ignoring letter case.
    QTest::newRow("in any letter case") << "market BUY"
                                        << "Market buy" << true;
    // A word that covers only part of the action does not match.
    QTest::newRow("not a part") << "Market buy"
                                << "Market" << false;
    // A trailing "*" makes the word a prefix: "Dividend (" must begin the action.
    QTest::newRow("a prefix") << "Dividend (Ordinary)"
                              << "Dividend (*" << true;
    // "Dividend" lacks the " (" the prefix needs, so it does not match.
    QTest::newRow("a prefix is not the word alone") << "Dividend"
                                                    << "Dividend (*" << false;
    // "#" matches one or more digits, which lets a reference such as "B" followed by digits pick
    // out a deal.
    QTest::newRow("digits") << "B302087054"
                            << "B#" << true;
    QTest::newRow("digits, at least one") << "B"
                                          << "B#" << false;
    QTest::newRow("digits only") << "BALANCE"
                                 << "B#" << false;
}

void TestStatements::actionWords()
{
    QFETCH(QString, action);
    QFETCH(QString, word);
    QFETCH(bool, matches);
    QCOMPARE(actionMatches(action, word), matches);
}

void TestStatements::outcomes()
{
    // A new row's outcome is a deal, so outcomeLine prints "deal" with the line number in front.
    StatementRow row;
    row.line = 7;
    QCOMPARE(outcomeLine(row), QStringLiteral("line 7: deal"));
    // A note follows "deal: " in outcomeText, which, unlike outcomeLine, has no line prefix.
    row.note = QStringLiteral("1.80 EUR (French transaction tax) stays in the value: no exchange "
                              "rate is used");
    QCOMPARE(outcomeText(row),
        QStringLiteral("deal: 1.80 EUR (French transaction tax) stays in the value: no exchange "
                       "rate is used"));
    row.outcome = RowOutcome::NotDeal;
    row.kind = RowKind::CorporateAction;
    row.action = QStringLiteral("Stock split open");
    // Rows that are not deals show their kind in brackets, followed by the action text as read.
    QCOMPARE(outcomeText(row), QStringLiteral("not a deal (corporate action): Stock split open"));
    row.outcome = RowOutcome::Problem;
    row.reason = QStringLiteral("31/02/2024 is not a date");
    // A problem shows only its reason after the line prefix.
    QCOMPARE(outcomeLine(row), QStringLiteral("line 7: 31/02/2024 is not a date"));
}

void TestStatements::summary_data()
{
    QTest::addColumn<StatementCounts>("counts");
    QTest::addColumn<bool>("imported");
    QTest::addColumn<QString>("text");

    // 12 + 8 + 3 gives the 23 rows that are not deals, each kind listed with its own count and
    // plural.
    StatementCounts many;
    many.deals = 14;
    many.notDeals[std::size_t(RowKind::Dividend)] = 12;
    many.notDeals[std::size_t(RowKind::Deposit)] = 8;
    many.notDeals[std::size_t(RowKind::Fee)] = 3;
    QTest::newRow("imported") << many << true
                              << "14 deals imported; 23 rows are not deals: 12 dividends, 8 "
                                 "deposits, 3 fees";
    StatementCounts one;
    one.deals = 1;
    one.notDeals[std::size_t(RowKind::Other)] = 1;
    one.problems = 1;
    // A count of one takes the singular: "1 deal", "1 row is not a deal", "1 row cannot be read".
    QTest::newRow("one of each") << one << false
                                 << "1 deal; 1 row is not a deal: 1 other; 1 row cannot be read";
    // With nothing counted, the parts for rows that are not deals and rows that cannot be read are
    // left out.
    QTest::newRow("nothing") << StatementCounts {} << true << "0 deals imported";
}

void TestStatements::summary()
{
    QFETCH(StatementCounts, counts);
    QFETCH(bool, imported);
    QFETCH(QString, text);
    QCOMPARE(statementSummary(counts, imported), text);
}

void TestStatements::preview()
{
    const test::Stream in = test::memoryStream(hlHead + "\"02/09/2024\",\"04/09/2024\"\r\n");
    const std::vector<PreviewRecord> records = readStatementPreview(in.get(), 3);
    QCOMPARE(records.size(), std::size_t(3));
    QCOMPARE(records[2].line, std::int64_t(3));
    const test::Stream all = test::memoryStream(hlHead + "\"02/09/2024\",\"04/09/2024\"\r\n");
    // Asks for ten from a file of only six records, so all of them come back.
    const std::vector<PreviewRecord> six = readStatementPreview(all.get(), 10);
    // The blank line is no record; the header's "£" is Windows-1252.
    QCOMPARE(six.size(), std::size_t(6));
    QCOMPARE(six[4].line, std::int64_t(6));
    // The header's byte is decoded as Windows-1252, giving "£".
    QCOMPARE(six[4].fields.at(6), QStringLiteral("Value (\u00A3)"));
    // A short row keeps only the fields it has; it is not padded to the header's width.
    QCOMPARE(
        six[5].fields, QStringList({ QStringLiteral("02/09/2024"), QStringLiteral("04/09/2024") }));
}

QTEST_GUILESS_MAIN(TestStatements)
#include "test_statements.moc"
