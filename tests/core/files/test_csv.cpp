// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/trade_csv.h"
#include "core/files/csv_reader.h"

#include <QTest>

#include <cstdio>
#include <memory>
#include <string>

using namespace tarnwick;

namespace {

// Deleter for the File alias, so each temporary stream is closed when its File goes out of scope,
// including when a failed QCOMPARE returns early.
struct FileCloser
{
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Gives the reader a real FILE stream holding exactly the given bytes; the rewind is needed
// because writing leaves the position at the end, where the reader would see empty input.
File streamOf(const QByteArray &bytes)
{
    File f(std::tmpfile());
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), f.get());
    std::rewind(f.get());
    return f;
}

// Every record as "line(count)[field|field]" or "line!problem", space-separated.
QByteArray readAll(const QByteArray &input, std::size_t bufferSize, std::size_t maxRecordBytes)
{
    File f = streamOf(input);
    // The 3 is the number of fields kept per record: the rows expect "a,b,c,d,e" to show only a, b
    // and c, with all five counted.
    CsvReader reader(f.get(), 3, bufferSize, maxRecordBytes);
    CsvRecord record;
    QByteArray shown;
    // next refills the same record each time until it returns false; readFailed is checked only
    // after the loop, so a read error still shows after the records read before it.
    while (reader.next(record)) {
        // A space goes only between records, so input with no records gives an empty array, as the
        // "empty input" and "byte order mark alone" rows expect.
        if (!shown.isEmpty())
            shown += ' ';
        shown += QByteArray::number(record.line);
        switch (record.problem) {
        case CsvProblem::StrayQuote:
            shown += "!stray";
            continue;
        case CsvProblem::UnclosedQuote:
            shown += "!unclosed.." + QByteArray::number(record.lastLine);
            continue;
        case CsvProblem::TooLong:
            shown += "!toolong";
            continue;
        case CsvProblem::None:
            break;
        }
        shown += '(' + QByteArray::number(record.fieldCount) + ")[";
        // Shows at most three fields even when fieldCount is larger, since only three are kept.
        for (int i = 0; i < std::min(record.fieldCount, 3); ++i) {
            if (i > 0)
                shown += '|';
            shown += QByteArray::fromStdString(record.fields[static_cast<std::size_t>(i)]);
        }
        shown += ']';
    }
    // Appended after the records so that a failed read makes the compared string differ from every
    // expected value.
    if (reader.readFailed())
        shown += " READ FAILED";
    return shown;
}

} // namespace

// Each data function feeds its test slot of the same name without "_data", once per row.
class TestCsv : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reader_data();
    void reader();
    void tooLongRecordIsSkippedToItsEnd();
    void field_data();
    void field();
};

void TestCsv::reader_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("records");

    // Expected records are "line(fieldCount)[fields]" or "line!problem", as built by readAll.
    QTest::newRow("LF line ends") << QByteArray("1000,5,6\n10,1,0.5\n")
                                  << QByteArray("1(3)[1000|5|6] 2(3)[10|1|0.5]");
    QTest::newRow("CR LF line ends")
        << QByteArray("a,b,c\r\nd,e,f\r\n") << QByteArray("1(3)[a|b|c] 2(3)[d|e|f]");
    QTest::newRow("last line without a line end")
        << QByteArray("a,b,c\nd,e,f") << QByteArray("1(3)[a|b|c] 2(3)[d|e|f]");
    QTest::newRow("a lone CR ends a line")
        << QByteArray("a\rb\r\rc") << QByteArray("1(1)[a] 2(1)[b] 4(1)[c]");
    QTest::newRow("byte order mark at the start is skipped")
        << QByteArray("\xEF\xBB\xBFunits,x\n") << QByteArray("1(2)[units|x]");
    // The mark alone gives no record; the next rows show that it is skipped only at the very start
    // and only when all three bytes are present.
    QTest::newRow("byte order mark alone") << QByteArray("\xEF\xBB\xBF") << QByteArray("");
    QTest::newRow("byte order mark later is data") << QByteArray("a\n\xEF\xBB\xBF"
                                                                 "b\n")
                                                   << QByteArray("1(1)[a] 2(1)[\xEF\xBB\xBF"
                                                                 "b]");
    QTest::newRow("two bytes like a mark's start")
        << QByteArray("\xEF\xBB") << QByteArray("1(1)[\xEF\xBB]");
    QTest::newRow("quoted comma") << QByteArray("\"1,000\",5,6\n") << QByteArray("1(3)[1,000|5|6]");
    // Inside quotes a doubled quote gives one quote: "a""b" reads as a"b, "" as an empty field and
    // """" as a single quote.
    QTest::newRow("doubled quotes and an empty quoted field")
        << QByteArray("\"a\"\"b\",\"\",\"\"\"\"\n") << QByteArray("1(3)[a\"b||\"]");
    QTest::newRow("quoted field spans lines, keeping its line ends") << QByteArray(
        "\"a\r\nb\nc\",x,y\nd,e,f\n") << QByteArray("1(3)[a\r\nb\nc|x|y] 4(3)[d|e|f]");
    QTest::newRow("empty lines hold no record")
        << QByteArray("\n\r\na,b,c\n\n\r\nd,e,f\n\n") << QByteArray("3(3)[a|b|c] 6(3)[d|e|f]");
    QTest::newRow("empty fields") << QByteArray(",,\n") << QByteArray("1(3)[||]");
    // Unlike an empty line, a line holding only "" is a record with one empty field.
    QTest::newRow("a quoted empty field is a record")
        << QByteArray("\"\"\n") << QByteArray("1(1)[]");
    QTest::newRow("blanks are kept")
        << QByteArray(" 1 , 2 ,3 \n") << QByteArray("1(3)[ 1 | 2 |3 ]");
    QTest::newRow("only the first three fields are kept, all are counted")
        << QByteArray("a,b,c,d,e\n1,2\n") << QByteArray("1(5)[a|b|c] 2(2)[1|2]");
    QTest::newRow("stray quote in an unquoted field skips the rest of its line")
        << QByteArray("a\"b,\"c\nd,e,f\n") << QByteArray("1!stray 2(3)[d|e|f]");
    QTest::newRow("text after a closing quote")
        << QByteArray("\"a\"b,c,\"\nd,e,f\n") << QByteArray("1!stray 2(3)[d|e|f]");
    QTest::newRow("stray quote in a record that started on an earlier line")
        << QByteArray("\"a\nb\"x\nd\n") << QByteArray("1!stray 3(1)[d]");
    // An unclosed quote takes everything after it as one record, reported from its first line to
    // the last line of the input.
    QTest::newRow("unclosed quote runs to the end of the input")
        << QByteArray("a,b,c\n\"d,e\nf,g,h\n") << QByteArray("1(3)[a|b|c] 2!unclosed..3");
    QTest::newRow("unclosed quote, no line end at the end")
        << QByteArray("a\n\"b\nc") << QByteArray("1(1)[a] 2!unclosed..3");
    QTest::newRow("unclosed quote on the last line, CR LF")
        << QByteArray("a\r\n\"b\r\n") << QByteArray("1(1)[a] 2!unclosed..2");
    QTest::newRow("quote closed at the very end")
        << QByteArray("a,b,\"c\"") << QByteArray("1(3)[a|b|c]");
    QTest::newRow("empty input") << QByteArray() << QByteArray();
    QTest::newRow("UTF-8 bytes pass through") << QByteArray("\xC2\xA3"
                                                            "5,\xE2\x82\xAC,x\n")
                                              << QByteArray("1(3)[\xC2\xA3"
                                                            "5|\xE2\x82\xAC|x]");
}

void TestCsv::reader()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, records);
    // Small buffers put every byte, a CR LF pair and the byte order mark
    // across the edge between two reads.
    for (const std::size_t bufferSize : { 3, 4, 5, 7, 64 * 1024 }) {
        // With a limit of 1000 bytes, none of these rows reach TooLong.
        QCOMPARE(readAll(input, bufferSize, 1000), records);
    }
}

void TestCsv::tooLongRecordIsSkippedToItsEnd()
{
    // The bytes of a long record are not kept, but it is still read by the
    // quoting rules, so a quoted line break in it does not start a record.
    const QByteArray input("1,2,3\n123456789,\"x\ny\",1\n4,5,6\n");
    for (const std::size_t bufferSize : { 3, 64 * 1024 })
        QCOMPARE(readAll(input, bufferSize, 8), QByteArray("1(3)[1|2|3] 2!toolong 4(3)[4|5|6]"));
}

// appendCsvField quotes a field only when it holds a comma, quote, CR or LF, and doubles each
// quote inside; blanks and UTF-8 bytes pass as they are.
void TestCsv::field_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("plain") << QByteArray("1000") << QByteArray("1000");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    QTest::newRow("blanks need no quotes") << QByteArray(" 5 ") << QByteArray(" 5 ");
    QTest::newRow("comma") << QByteArray("1,000") << QByteArray("\"1,000\"");
    QTest::newRow("quote") << QByteArray("5\"") << QByteArray("\"5\"\"\"");
    QTest::newRow("LF") << QByteArray("a\nb") << QByteArray("\"a\nb\"");
    QTest::newRow("CR") << QByteArray("a\rb") << QByteArray("\"a\rb\"");
    QTest::newRow("UTF-8") << QByteArray("\xC2\xA3"
                                         "5")
                           << QByteArray("\xC2\xA3"
                                         "5");
}

void TestCsv::field()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, written);
    // Starting with "x," checks that the field is appended to the string rather than replacing it.
    std::string out = "x,";
    appendCsvField(
        out, std::string_view(field.constData(), static_cast<std::size_t>(field.size())));
    QCOMPARE(QByteArray::fromStdString(out), "x," + written);
}

QTEST_GUILESS_MAIN(TestCsv)
#include "test_csv.moc"
