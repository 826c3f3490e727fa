// SPDX-License-Identifier: GPL-3.0-or-later
// The statement mappings a user makes: the rules a mapping must keep, the
// file they are kept in, written and read back, and the files refused with
// their name and reason.
#include "ledger_fixtures.h"

#include "core/statements/mapping_file.h"
#include "core/statements/statement_reader.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tarnwick;

namespace {

// Builds a column from one or more header texts. The file format takes a column as one header's
// text or a list of them, so a list here must survive the round trip. mayBeMissing is kept in the
// file: as a flag on each fee, and for other columns in the mapping's may_be_missing list.
StatementColumn column(std::initializer_list<const char *> names, bool mayBeMissing = false)
{
    StatementColumn c;
    for (const char *n : names)
        c.names << QString::fromUtf8(n);
    c.mayBeMissing = mayBeMissing;
    return c;
}

// A mapping with every setting away from its default.
StatementMapping fullMapping()
{
    // Every field differs from its default somewhere, so comparing this mapping after writing and
    // reading it back checks that each setting is written and read, not just left at its default.
    StatementMapping m;
    // A non-ASCII name checks that the file keeps text as UTF-8 both ways.
    m.name = QStringLiteral("Broker \u00E9");
    m.column(StatementField::Date) = column({ "Trade Date" });
    m.column(StatementField::Action) = column({ "Type" });
    m.column(StatementField::Side) = column({ "B/S" });
    // Two header texts for one column: the file must write a list here, not a single string.
    m.column(StatementField::Security) = column({ "Stock", "Stock name" });
    // Optional columns are set on two fields so that the may_be_missing list holds more than one
    // entry.
    m.column(StatementField::Isin) = column({ "ISIN" }, true);
    m.column(StatementField::Units) = column({ "Qty" });
    m.column(StatementField::Price) = column({ "Price" });
    m.column(StatementField::PriceCurrency) = column({ "Price ccy" }, true);
    m.column(StatementField::Total) = column({ "Net" });
    m.column(StatementField::Reference) = column({ "Ref" });
    // The three fees cover a fee with its own currency column, a fee that may be missing, and a
    // second kind, so every part of a fee entry is set at least once.
    m.fees = {
        { column({ "Commission" }), FeeKind::Commission, {} },
        { column({ "FX fee" }, true), FeeKind::Commission, column({ "FX ccy" }, true) },
        { column({ "PTM" }), FeeKind::Levy, {} },
    };
    m.dateOrder = DateOrder::DayMonthYear;
    m.withTime = true;
    m.priceUnit = PriceUnit::Pence;
    m.thousandsSeparators = true;
    m.nameBeforeQuantity = true;
    m.dealWords = QStringList { QStringLiteral("Trade") };
    m.buyWords = QStringList { QStringLiteral("B"), QStringLiteral("Buy") };
    m.sellWords = QStringList { QStringLiteral("S") };
    // "Div*" ends in the prefix marker that actionMatches reads, and the fee kind holds two words,
    // so both the word lists and the kinds keyed by RowKind are exercised.
    m.notDeals = {
        { RowKind::Dividend, { QStringLiteral("Div*") } },
        { RowKind::Fee, { QStringLiteral("Custody fee"), QStringLiteral("Platform fee") } },
    };
    return m;
}

// The least a mapping needs.
StatementMapping smallMapping()
{
    // Removing the units, the security, the price or the sell words from this mapping makes
    // mappingProblem refuse it, as problems_data shows. It is the base that each problem row
    // changes in one place.
    StatementMapping m;
    m.name = QStringLiteral("Small");
    m.column(StatementField::Date) = column({ "Date" });
    m.column(StatementField::Action) = column({ "Type" });
    m.column(StatementField::Security) = column({ "Stock" });
    m.column(StatementField::Units) = column({ "Qty" });
    m.column(StatementField::Price) = column({ "Price" });
    m.fees = { { column({ "Commission" }), FeeKind::Commission, {} } };
    m.buyWords = QStringList { QStringLiteral("Bought") };
    m.sellWords = QStringList { QStringLiteral("Sold") };
    m.notDeals = { { RowKind::Dividend, { QStringLiteral("Dividend") } } };
    return m;
}

// The exact bytes mappingFileBytes must write for smallMapping alone. Keys are sorted, so the
// version key comes last. Indentation is four spaces, and empty lists are opened and closed on
// separate lines. Only the columns that are set appear, but defaults such as yyyy-mm-dd, pounds
// and the false flags are written out in full.
const QByteArray smallFile = "{\n"
                             "    \"mappings\": [\n"
                             "        {\n"
                             "            \"buy_words\": [\n"
                             "                \"Bought\"\n"
                             "            ],\n"
                             "            \"columns\": {\n"
                             "                \"action\": \"Type\",\n"
                             "                \"date\": \"Date\",\n"
                             "                \"price\": \"Price\",\n"
                             "                \"security\": \"Stock\",\n"
                             "                \"units\": \"Qty\"\n"
                             "            },\n"
                             "            \"date_format\": \"yyyy-mm-dd\",\n"
                             "            \"deal_words\": [\n"
                             "            ],\n"
                             "            \"fees\": [\n"
                             "                {\n"
                             "                    \"column\": \"Commission\",\n"
                             "                    \"kind\": \"commission\",\n"
                             "                    \"may_be_missing\": false\n"
                             "                }\n"
                             "            ],\n"
                             "            \"fees_from_schedule\": false,\n"
                             "            \"may_be_missing\": [\n"
                             "            ],\n"
                             "            \"name\": \"Small\",\n"
                             "            \"name_before_quantity\": false,\n"
                             "            \"not_deals\": {\n"
                             "                \"dividend\": [\n"
                             "                    \"Dividend\"\n"
                             "                ]\n"
                             "            },\n"
                             "            \"price_unit\": \"pounds\",\n"
                             "            \"sell_words\": [\n"
                             "                \"Sold\"\n"
                             "            ],\n"
                             "            \"thousands_separators\": false,\n"
                             "            \"with_time\": false\n"
                             "        }\n"
                             "    ],\n"
                             "    \"tarnwick_statement_mappings\": 1\n"
                             "}\n";

// A file of one mapping whose object is the text given.
QByteArray fileOf(const QByteArray &mapping)
{
    // The caller supplies the braces of each mapping. Passing "{a}, {b}" therefore gives a file of
    // two mappings, which the duplicate-name row relies on.
    return "{\"tarnwick_statement_mappings\": 1, \"mappings\": [" + mapping + "]}";
}

// Mapping keys without their braces, so a row can append a key after a comma or replace a piece by
// text. It holds only the keys a file needs; the row "the least the file holds" shows that the
// keys left out are not required.
const QByteArray goodMapping = "\"name\": \"Mine\", \"columns\": {\"date\": \"D\", \"action\": "
                               "\"A\", \"security\": \"S\", \"units\": \"U\", \"price\": \"P\"}, "
                               "\"date_format\": \"yyyy-mm-dd\", \"price_unit\": \"pounds\", "
                               "\"buy_words\": [\"B\"], \"sell_words\": [\"S\"]";

// Prints each row's outcome line. A deal also shows its units, written in ten-billionths, and its
// stated value, or "-" when there is none. The header problem is appended last: it is empty when a
// header was found, so a missing header still shows up in the comparison.
QByteArray rowsRead(const QByteArray &csv, const StatementMapping &mapping)
{
    const test::Stream in = test::memoryStream(csv);
    // The reader is given this one mapping as its only candidate, so the header it finds can only
    // be that mapping's.
    StatementReader reader(in.get(), { mapping });
    QByteArray shown;
    StatementRow row;
    while (reader.next(row)) {
        shown += outcomeLine(row).toUtf8();
        if (row.outcome == RowOutcome::Deal)
            shown += ' ' + tenBillionthsText(row.deal.units).toUtf8() + " value "
                + (row.deal.value ? amountText(*row.deal.value).toUtf8() : "-");
        shown += '\n';
    }
    return shown + reader.headerProblem().toUtf8();
}

} // namespace

class TestStatementMapping : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void knownMappingsCanRead();
    void problems_data();
    void problems();
    void writtenAndReadBack();
    void refused_data();
    void refused();
    void fileOnDisk();
};

void TestStatementMapping::knownMappingsCanRead()
{
    QStringList names;
    // Each built-in mapping must pass the same checks as a user's mapping, and the names must stay
    // in this order.
    for (const StatementMapping &m : knownMappings()) {
        QCOMPARE(mappingProblem(m), QString());
        names << m.name;
    }
    QCOMPARE(names.join(u','), QStringLiteral("hl,trading212,freetrade,ledger"));
    // Name matching ignores letter case: a differently cased form of a known name is still known,
    // and the file test refuses "HL" for the same reason.
    QVERIFY(isKnownMappingName(u"Trading212"));
    QVERIFY(!isKnownMappingName(u"Small"));
}

void TestStatementMapping::problems_data()
{
    QTest::addColumn<StatementMapping>("mapping");
    QTest::addColumn<QString>("problem");

    // Copies smallMapping and applies one change to it, so each row breaks exactly one rule and
    // the expected text names that rule alone.
    const auto with = [](auto change) {
        StatementMapping m = smallMapping();
        change(m);
        return m;
    };
    QTest::newRow("the least a mapping needs") << smallMapping() << QString();
    // A name of spaces only counts as no name, so the name is checked after trimming.
    QTest::newRow("no name") << with([](StatementMapping &m) { m.name = QStringLiteral(" "); })
                             << "the mapping has no name";
    QTest::newRow("no units") << with([](StatementMapping &m) {
        m.column(StatementField::Units) = {};
    }) << "no column for the units";
    QTest::newRow("nothing names the security")
        << with([](StatementMapping &m) { m.column(StatementField::Security) = {}; })
        << "no column for the security, its ISIN or its ticker";
    // Any one of security, ISIN or ticker names the security, so an ISIN column can replace the
    // security column.
    QTest::newRow("an ISIN alone names it") << with([](StatementMapping &m) {
        m.column(StatementField::Security) = {};
        m.column(StatementField::Isin) = column({ "ISIN" });
    }) << QString();
    QTest::newRow("no price, value or total")
        << with([](StatementMapping &m) { m.column(StatementField::Price) = {}; })
        << "no column for the price, the value or the total";
    // A total can stand in for the price. The message also accepts a value column in its place.
    QTest::newRow("a total alone is enough") << with([](StatementMapping &m) {
        m.column(StatementField::Price) = {};
        m.column(StatementField::Total) = column({ "Net" });
    }) << QString();
    // A currency for the total is refused without a total column to apply it to.
    QTest::newRow("a currency without its total") << with([](StatementMapping &m) {
        m.column(StatementField::TotalCurrency) = column({ "Ccy" });
    }) << "a column for the total's currency but none for the total";
    // smallMapping has no deal words, so adding a side column breaks the rule that a side column
    // needs words marking a deal.
    QTest::newRow("a side column without deal words")
        << with([](StatementMapping &m) { m.column(StatementField::Side) = column({ "B/S" }); })
        << "a side column but no words for a deal";
    QTest::newRow("no sell words")
        << with([](StatementMapping &m) { m.sellWords.clear(); }) << "no words for a sell";
    // The empty word is appended to the dividend words, the first list of rows that are not deals.
    QTest::newRow("an empty word")
        << with([](StatementMapping &m) { m.notDeals.front().words << QString(); })
        << "an empty word among the words of rows that are not deals";
}

void TestStatementMapping::problems()
{
    QFETCH(StatementMapping, mapping);
    QFETCH(QString, problem);
    QCOMPARE(mappingProblem(mapping), problem);
}

void TestStatementMapping::writtenAndReadBack()
{
    // Compared byte for byte, so any change to key order, indentation or defaults in the writer
    // fails here.
    QCOMPARE(mappingFileBytes({ smallMapping() }), smallFile);

    // The full mapping comes first and the small one second. Comparing the whole vector checks
    // both the order and every setting.
    const std::vector<StatementMapping> mappings { fullMapping(), smallMapping() };
    const MappingFileReading read = readMappings(mappingFileBytes(mappings));
    QCOMPARE(read.problem, QString());
    QVERIFY(read.mappings == mappings);

    // The mapping read back reads a statement as the one written did.
    const QByteArray csv = "Date,Type,Stock,Qty,Price,Commission\n"
                           "2024-05-01,Bought,Acme,10,2.50,1.99\n"
                           "2024-05-02,Dividend,Acme,,,\n"
                           "2024-05-03,Gift,Acme,1,1,\n";
    // The small mapping has no total column, so the deal has no stated value and shows "-" even
    // though it has a price and a commission. "Dividend" matches a word that is not a deal, and
    // "Gift" matches nothing.
    const QByteArray rows = "line 2: deal 10 value -\n"
                            "line 3: not a deal (dividend): Dividend\n"
                            "line 4: the action \"Gift\" is neither a deal nor a row the mapping "
                            "knows\n";
    QCOMPARE(rowsRead(csv, smallMapping()), rows);
    // The mapping read back must read the statement exactly as the in-memory one does.
    QCOMPARE(rowsRead(csv, read.mappings[1]), rows);
}

void TestStatementMapping::refused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("problem");

    QTest::newRow("the file as written") << smallFile << QString();
    QTest::newRow("the least the file holds") << fileOf("{" + goodMapping + "}") << QString();
    // A JSON syntax error is reported with the parser's message and the line where the
    // unterminated string begins.
    QTest::newRow("not JSON") << QByteArray("{\n  \"mappings\": [\n    {\"name\": \"A\n")
                              << "line 3: unterminated string";
    // Valid JSON without the version key is not a mapping file.
    QTest::newRow("JSON of something else")
        << QByteArray("{\"mappings\": []}") << "not a file of statement mappings";
    // A higher version number is refused rather than read in part.
    QTest::newRow("a later version")
        << QByteArray("{\"tarnwick_statement_mappings\": 2, \"mappings\": []}")
        << "version 2, which this program does not read";
    // Unknown keys are refused, not ignored, both at the file's top level and inside a mapping, so
    // a misspelt key cannot fall back to its default unnoticed.
    QTest::newRow("an unknown key in the file")
        << QByteArray("{\"tarnwick_statement_mappings\": 1, \"mappings\": [], \"extra\": 0}")
        << "unknown key \"extra\"";
    // A mapping that is not an object has no name to quote, so it is counted from 1. Once a name
    // is read, messages quote the name instead.
    QTest::newRow("a mapping that is not an object") << fileOf("[]") << "mapping 1: not an object";
    QTest::newRow("an unknown key in a mapping")
        << fileOf("{" + goodMapping + ", \"dat_format\": \"x\"}")
        << "mapping \"Mine\": unknown key \"dat_format\"";
    // Column keys come from a fixed set, and "qty" is not one of them.
    QTest::newRow("an unknown column")
        << fileOf("{" + QByteArray(goodMapping).replace("\"units\"", "\"qty\"") + "}")
        << "mapping \"Mine\": unknown column \"qty\"";
    // A column must be text or a list of texts; a number is refused.
    QTest::newRow("a column that is a number")
        << fileOf("{" + QByteArray(goodMapping).replace("\"U\"", "7") + "}")
        << "mapping \"Mine\": the column \"units\" must be a header's text or a list of them";
    QTest::newRow("a date format it does not know")
        << fileOf("{" + QByteArray(goodMapping).replace("yyyy-mm-dd", "mm/dd/yyyy") + "}")
        << "mapping \"Mine\": \"date_format\" must be \"yyyy-mm-dd\" or \"dd/mm/yyyy\"";
    QTest::newRow("a fee of a kind it does not know")
        << fileOf("{" + goodMapping + ", \"fees\": [{\"column\": \"VAT\", \"kind\": \"vat\"}]}")
        << "mapping \"Mine\": \"kind\" must be \"commission\", \"stamp_duty\" or \"levy\"";
    QTest::newRow("a kind of row it does not know")
        << fileOf("{" + goodMapping + ", \"not_deals\": {\"gift\": [\"Gift\"]}}")
        << "mapping \"Mine\": unknown kind of row \"gift\"";
    QTest::newRow("a column that may be missing but is not named")
        << fileOf("{" + goodMapping + ", \"may_be_missing\": [\"total\"]}")
        << "mapping \"Mine\": \"may_be_missing\" names \"total\", which is not one of the "
           "columns";
    // The same checks as mappingProblem run on every mapping read from a file.
    QTest::newRow("a mapping that cannot read a statement")
        << fileOf("{" + QByteArray(goodMapping).replace("\"units\": \"U\", ", "") + "}")
        << "mapping \"Mine\": no column for the units";
    // Refused even though the case differs from the built-in name.
    QTest::newRow("the name of a known statement")
        << fileOf("{" + QByteArray(goodMapping).replace("Mine", "HL") + "}")
        << "mapping \"HL\": the name of a statement this program knows";
    // Two mappings with one name are refused, and the message names the second one.
    QTest::newRow("two of one name") << fileOf("{" + goodMapping + "}, {" + goodMapping + "}")
                                     << "mapping \"Mine\": a second mapping of that name";
}

void TestStatementMapping::refused()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, problem);
    const MappingFileReading read = readMappings(file);
    // Every refusal is a single message: the first problem found.
    QCOMPARE(read.problem, problem);
    // Nothing is taken from a file that is not one.
    QCOMPARE(read.mappings.empty(), !problem.isEmpty());
}

void TestStatementMapping::fileOnDisk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // mappingFilePath appends a fixed file name to the directory it is given, which already ends
    // in a separator here.
    const QString path = mappingFilePath(dir.path() + u'/');
    QCOMPARE(path, dir.path() + QStringLiteral("/twMappings.json"));
    // A missing file is reported with its path rather than as an empty list.
    QCOMPARE(readMappingFile(path).problem, path + QStringLiteral(": no such file"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A valid file whose only fault is an unknown price unit, so the problem comes from the
    // content check and not from the JSON parser.
    file.write(fileOf("{" + goodMapping + ", \"price_unit\": \"shillings\"}"));
    file.close();
    // A content problem gets the path and "not a mapping file:" in front of the message
    // readMappings gives.
    QCOMPARE(readMappingFile(path).problem,
        path
            + QStringLiteral(": not a mapping file: mapping \"Mine\": \"price_unit\" must be "
                             "\"pounds\" or \"pence\""));

    // Truncate drops whatever the earlier write left, so the file holds only the new bytes.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(mappingFileBytes({ smallMapping() }));
    file.close();
    const MappingFileReading read = readMappingFile(path);
    QCOMPARE(read.problem, QString());
    QVERIFY(read.mappings == std::vector<StatementMapping> { smallMapping() });
}

QTEST_GUILESS_MAIN(TestStatementMapping)
#include "test_statement_mapping.moc"
