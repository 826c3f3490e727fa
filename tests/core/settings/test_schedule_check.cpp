// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc_fixtures.h"
#include "core/settings/schedule_check.h"
#include "test_files.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace tarnwick;

namespace {

// The default file, all 72 bytes, as a first start writes it.
const QByteArray defaultFile = "1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n"
                               "1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n\xA3\r\n"
                               "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";

// The default schedule's 16 lines with one line changed (1-based), each with
// CR LF.
QByteArray withLine(int number, const QByteArray &line)
{
    // Splitting at LF keeps each CR on its line; the first 16 pieces are the schedule lines, and
    // the six empty lines after them are dropped.
    QList<QByteArray> lines = defaultFile.split('\n').mid(0, 16);
    for (QByteArray &l : lines)
        l.chop(1); // the CR
    // number is 1-based, so 1 to 16 picks the line; any other value is outside the list.
    lines[number - 1] = line;
    return lines.join("\r\n") + "\r\n";
}

QByteArray randomBytes(qsizetype size)
{
    QRandomGenerator random(25); // the same bytes every run
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = static_cast<char>(random.bounded(256));
    return bytes;
}

} // namespace

class TestScheduleCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // initTestCase runs before any test, and the test cannot go on without a writable temporary
    // directory.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // What is and is not a schedule, from a file and from memory alike.
    void whatIsASchedule_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The problem text is the part inside the parentheses of the full message built in
        // whatIsASchedule.
        QTest::addColumn<QString>("problem"); // empty: a schedule

        QTest::newRow("the default file") << defaultFile << QString();
        QTest::newRow("a saved file: 16 lines and five empty ones") << QByteArray(
            "2.5\r\n5\r\n20\r\n0.5\r\n25\r\n9.95\r\n1\r\n1\r\n1\r\n0\r\n0\r\n0\r\n$\r\n"
            "300\r\n1.25\r\n1.5\r\n\r\n\r\n\r\n\r\n\r\n") << QString();
        QTest::newRow("16 lines, the last without its line end")
            << withLine(16, "6").chopped(2) << QString();
        QTest::newRow("empty fee lines") << withLine(1, "") << QString();
        QTest::newRow("a fee line with blanks around its number")
            << withLine(2, " 11.99 ") << QString();
        QTest::newRow("UTF-8 pound sign") << withLine(13, "\xC2\xA3") << QString();
        QTest::newRow("free trade texts") << withLine(14, "a thousand, or so") << QString();
        // An empty 17th line is accepted, but text on it is not, as the "17 lines" row below
        // shows.
        QTest::newRow("a 17th line that is empty") << withLine(16, "6") + "\r\n" << QString();

        QTest::newRow("a fee line abc")
            << withLine(1, "abc") << u"line 1: the commission rate is not a number"_qs;
        QTest::newRow("a fee line 12,5")
            << withLine(2, "12,5") << u"line 2: the minimum commission is not a number"_qs;
        QTest::newRow("a fee line 5%")
            << withLine(4, "5%") << u"line 4: the stamp duty is not a number"_qs;
        QTest::newRow("flat commission 12 pounds")
            << withLine(6, "12 pounds") << u"line 6: the flat commission is not a number"_qs;
        const char *switchNames[]
            = { "commission", "minimum", "maximum", "stamp duty", "PTM levy", "flat commission" };
        const char *badSwitches[] = { "2", "yes", "", "1x", "-1", "0.0" };
        for (int i = 0; i < 6; ++i) {
            QTest::addRow("switch line %d reads \"%s\"", 7 + i, badSwitches[i])
                << withLine(7 + i, badSwitches[i])
                << QStringLiteral("line %1: the %2 switch is not 0 or 1")
                       .arg(7 + i)
                       .arg(QLatin1String(switchNames[i]));
        }
        QTest::newRow("currency GBP")
            << withLine(13, "GBP") << u"line 13: the currency is not \u00A3 or $"_qs;
        QTest::newRow("currency with a blank")
            << withLine(13, "\xA3 ") << u"line 13: the currency is not \u00A3 or $"_qs;
        QTest::newRow("15 lines") << withLine(16, "").chopped(2)
                                  << u"line 16: missing, the file ends after line 15"_qs;
        QTest::newRow("17 lines, text on the 17th") << withLine(16, "6")
                + "notes\r\n" << u"line 17: text after the 16 lines of a schedule"_qs;
        QTest::newRow("text far below")
            << defaultFile + "\r\n\r\nx" << u"line 25: text after the 16 lines of a schedule"_qs;
        QTest::newRow("an empty file")
            << QByteArray("") << u"line 1: missing, the file is empty"_qs;
        QTest::newRow("a shopping list")
            << QByteArray("Milk\nEggs\nBread\nButter\nCheese\nApples\nPears\nRice\nPasta\nTea\n"
                          "Coffee\nSugar\nFlour\nOil\nSalt\nPepper\nJam\nHoney\nOats\nSoup\n"
                          "Beans\nPeas\nCorn\nFish\nChicken\n")
            << u"line 1: the commission rate is not a number"_qs;
        QTest::newRow("a shopping list of numbers")
            << QByteArray("2\n6\n1\n1\n4\n3\n2\n1\n1\n1\n1\n1\n1\n") // 13 lines
            << u"line 7: the commission switch is not 0 or 1"_qs;
        QTest::newRow("a schedule followed by more than 64 KiB of empty lines")
            << defaultFile + QByteArray(70000, '\n')
            // 22 lines in the file's 72 bytes, 65464 more up to the limit
            << u"line 65487: the file goes on past 64 KiB, more than a schedule holds"_qs;
    }

    void whatIsASchedule()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        // Every row writes the same path, replacing the previous row's file.
        const QString path = m_dir.filePath(QStringLiteral("broker.txt"));
        QVERIFY(test::writeFile(path, bytes));
        // The same bytes are checked once from the file and once from memory, and both must give
        // the same verdict; only the name in the message differs.
        for (const auto &[checked, name] : { std::pair { readScheduleFile(path), path },
                 std::pair { scheduleOf(bytes, QStringLiteral("broker.txt")),
                     QStringLiteral("broker.txt") } }) {
            // A rejected schedule is not a file error: error stays clear, and problem carries the
            // verdict.
            QVERIFY(!checked.error.failed());
            if (problem.isEmpty()) {
                QCOMPARE(checked.problem, QString());
                QVERIFY(checked.fees);
                // Only the first 13 lines are compared, each read back as Latin-1 text split at CR
                // LF.
                QCOMPARE(checked.read.lines.mid(0, 13),
                    QString::fromLatin1(bytes).split(QStringLiteral("\r\n")).mid(0, 13));
            } else {
                QCOMPARE(checked.problem,
                    QStringLiteral("Not a schedule file: %1 (%2)").arg(name, problem));
                QVERIFY(!checked.fees);
            }
        }
    }

    // Random bytes are no schedule, whatever the seed gave.
    void randomBytesAreNoSchedule()
    {
        // One size lies under the 64 KiB limit and one over it; either way the verdict names a
        // line.
        for (const qsizetype size : { 3000, 100000 }) {
            const CheckedSchedule checked = scheduleOf(randomBytes(size), QStringLiteral("r.bin"));
            QVERIFY(!checked.fees);
            QVERIFY2(
                checked.problem.startsWith(QStringLiteral("Not a schedule file: r.bin (line ")),
                qPrintable(checked.problem));
        }
    }

    // The schedule of a file is what a start-up with it would show: a flat
    // switch on wins over the rate, and the UTF-8 pound sign is pounds.
    void theSchedulesFigures()
    {
        QCOMPARE(*scheduleOf(defaultFile, QString()).fees,
            test::defaultScheduleWith([](FeeSettings &f) { f.txtFlat = QStringLiteral("12"); }));
        const CheckedSchedule flat = scheduleOf(withLine(12, "1"), QString());
        QVERIFY(flat.fees->chkFlat);
        QVERIFY(!flat.fees->chkCommission);
        QCOMPARE(
            scheduleOf(withLine(13, "\xC2\xA3"), QString()).fees->pubcurrency, Currency::Pound);
        QCOMPARE(scheduleOf(withLine(13, "$"), QString()).fees->pubcurrency, Currency::Dollar);
        // Lines 3 and 4 come in as the number they hold, as a load takes them.
        QCOMPARE(
            scheduleOf(withLine(3, "39.990"), QString()).fees->txtMax, QStringLiteral("39.99"));
    }

    // A file that cannot be read is a file error, not a verdict.
    void unreadableFiles()
    {
        const CheckedSchedule missing
            = readScheduleFile(m_dir.filePath(QStringLiteral("none.txt")));
        // A missing file gives fileNotFound with an empty problem, and a folder gives accessError;
        // neither one yields fees.
        QCOMPARE(missing.error.number, errnum::fileNotFound);
        QCOMPARE(missing.problem, QString());
        QVERIFY(!missing.fees);
        const CheckedSchedule folder = readScheduleFile(m_dir.path());
        QCOMPARE(folder.error.number, errnum::accessError);
        QVERIFY(!folder.fees);
    }
};

QTEST_GUILESS_MAIN(TestScheduleCheck)
#include "test_schedule_check.moc"
