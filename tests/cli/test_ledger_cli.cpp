// SPDX-License-Identifier: GPL-3.0-or-later
// tarnwick-calc's ledger commands, run as a user runs them: gains, the tax
// years' sums, their tax and the holdings of a ledger CSV or database,
// importing and exporting, bad rows named by their line, and the exit
// statuses.
#include "cli_fixtures.h"
#include "core/ledger/ledger_store.h"
#include "core/ledger/tax_year.h"
#include "run_program.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace tarnwick;

namespace {

// Column order of every ledger CSV written here. The example rows below end in CRLF under this LF
// header, so the reader must take both line endings; empty fee fields are left for the fee
// schedule to work out.
const QByteArray ledgerHeader = "date,security,action,units,price,commission,stamp_duty,levy\n";
// First line of every --gains output: thirteen columns with errors last. Rows of a good disposal
// end in a bare comma because their errors field is empty.
const QByteArray gainsHeader
    = "tax_year,date,security,units,proceeds,costs,gain,same_day_units,thirty_day_units,"
      "pool_units,pool_units_after,pool_cost_after,errors\n";

// HMRC's examples 3 and 2, the fees of the first typed, those of the
// second left to the schedule, which charges nothing for them here: a
// schedule of no fees at all.
const QByteArray examples = ledgerHeader
    + "2015-05-01,Lobster plc,buy,1000,4.00,150.00,0,0\r\n"
      "2016-06-01,Lobster plc,buy,500,4.10,80.00,0,0\r\n"
      "2023-05-15,Lobster plc,sell,700,4.80,100.00,0,0\r\n"
      "2024-06-20,Lobster plc,sell,400,5.20,105.00,0,0\r\n"
      "2018-03-01,Mesopotamia plc,buy,9500,1.50,,,\r\n"
      "2020-08-30,Mesopotamia plc,sell,4000,1.50,,,\r\n"
      "2020-09-11,Mesopotamia plc,buy,500,1.70,,,\r\n";

// The expected --gains of examples under the no-fee schedule. Rows come in date order, not file
// order. For example, the 2023-24 row: the pool is 1000 x 4.00 + 150 plus 500 x 4.10 + 80, which
// is 6280 for 1500 units. 700 of those units cost 2930.67, plus the sale's 100 gives 3030.67. That
// leaves 3349.33 for 800 units. The 2024-25 sale of half of them takes 1674.665 as 1674.67, which
// leaves 1674.66 in the pool.
const QByteArray examplesGains = gainsHeader
    + "2020-21,2020-08-30,Mesopotamia plc,4000,6000.00,6100.00,-100.00,0,500,3500,6000,9000.00,\n"
      "2023-24,2023-05-15,Lobster plc,700,3360.00,3030.67,329.33,0,0,700,800,3349.33,\n"
      "2024-25,2024-06-20,Lobster plc,400,2080.00,1779.67,300.33,0,0,400,400,1674.66,\n";

// Nineteen columns of --tax-summary. Its rows fill only the columns that apply to their year.
const QByteArray taxHeader
    = "tax_year,disposals,proceeds,costs,gains,losses,net_gain,gains_from,losses_from,"
      "annual_exempt_amount,losses_brought_forward,losses_used,losses_carried_forward,"
      "taxable_gain,taxable_income,tax_due,adjustment,must_report,notes\n";

// A loss before 2008-09, gains of 15,000 either side of 30 October 2024
// and a sale of what was never bought.
const QByteArray taxLedger = ledgerHeader
    + "2007-05-01,Old plc,buy,100,10,0,0,0\n"
      "2007-09-03,Old plc,sell,100,5,0,0,0\n"
      "2024-04-10,\"Acme, Inc.\",buy,2,1000,0,0,0\n"
      "2024-05-31,\"Acme, Inc.\",sell,1,16000,0,0,0\n"
      "2024-11-01,\"Acme, Inc.\",sell,1,16000,0,0,0\n"
      "2025-01-02,Zed,sell,5,1,0,0,0\n";
// 100 units bought at 10 and sold at 5: a 500 loss. Every column from gains_from on is empty and
// the note explains why. This row opens every tax summary of taxLedger.
const QByteArray taxLedgerOldYear
    = "2007-08,1,500.00,1000.00,0.00,500.00,-500.00,,,,,,,,,,,,no rates held before 2008-09\n";
// The Zed sale has no earlier buy, so each report of taxLedger writes this line to standard error.
const QByteArray zedUnheld
    = "tarnwick-calc: tax.csv: sells 5 units of Zed on 2025-01-02 but holds only 0\n";

// A schedule of no fees: every switch off.
const QByteArray noFeesFile = "1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n"
                              "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n\xA3\r\n"
                              "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";

} // namespace

// Runs the built program as a child process in a temporary tree. The program sits in bin, its own
// folder, which the tests use as its settings folder. Files the program reads or writes by
// relative name live in work.
class TestLedgerCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once: makes the bin folder and copies the program into it.
    void initTestCase();
    // QtTest calls this before every test function and before every data row, so each case starts
    // with an empty work folder and a bare bin folder.
    void init();

    void reports_data();
    void reports();
    void databaseGivesTheSameRows();
    void keptTaxInputs();
    void badRows_data();
    void badRows();
    void settingsFolderScheduleWorksOutFees();
    void scheduleThatFailsItsRules();
    void importExportRoundTrip();
    void importOfABadFileAddsNothing();
    void importIntoTheSettingsFolder();
    void reportsWithoutAFileName();
    void refusedLedgers_data();
    void refusedLedgers();
    void busyLedger();
    void usageErrors_data();
    void usageErrors();

private:
    // Runs the program with the given arguments and the inherited environment, from the work
    // folder, so relative file names resolve there.
    test::Ran calc(const QStringList &arguments);
    // Writes bytes into the work folder. Returns the full path, or an empty string if writing
    // failed; callers check for the empty string.
    QString write(const QString &name, const QByteArray &bytes);
    // Holds only the copied program after init; twConfig.txt and twLedger.sqlite written here act
    // as the settings folder's files.
    QString programFolder() const { return m_dir.filePath(QStringLiteral("bin")); }
    // Only builds the path; whether the file exists is up to the caller.
    QString work(const QString &name) const
    {
        return m_dir.filePath(QStringLiteral("work/") + name);
    }

    // Root of bin and work. QTemporaryDir removes it when the test object is destroyed.
    QTemporaryDir m_dir;
    // Absolute path of the copy that every calc runs.
    QString m_program;
};

void TestLedgerCli::initTestCase()
{
    // Nothing below can work without the temporary root, so the whole test case stops here.
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("bin")));
    m_program = programFolder() + QStringLiteral("/tarnwick-calc");
    // QFile::copy refuses an existing target. This runs once per test case, so the target cannot
    // exist yet.
    QVERIFY(QFile::copy(QStringLiteral(TARNWICK_CALC_PATH), m_program));
}

void TestLedgerCli::init()
{
    // The program alone in its folder: no settings file, no ledger.
    QDir bin(programFolder());
    // Hidden is included so that no file, hidden or not, from an earlier case survives as a
    // settings file or ledger.
    for (const QString &name : bin.entryList(QDir::Files | QDir::Hidden)) {
        if (name != QLatin1String("tarnwick-calc"))
            QVERIFY(QFile::remove(bin.filePath(name)));
    }
    QDir folder(m_dir.filePath(QStringLiteral("work")));
    // removeRecursively also returns true when the folder does not exist yet, as before the first
    // case.
    QVERIFY(folder.removeRecursively());
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("work")));
}

test::Ran TestLedgerCli::calc(const QStringList &arguments)
{
    // Child processes get the full system environment. Only the working directory is set.
    return test::runProgram(m_program, arguments, QProcessEnvironment::systemEnvironment(),
        m_dir.filePath(QStringLiteral("work")));
}

QString TestLedgerCli::write(const QString &name, const QByteArray &bytes)
{
    const QString path = work(name);
    // The empty string on failure lets callers write QVERIFY(!write(...).isEmpty()).
    return test::writeFile(path, bytes) ? path : QString();
}

// Each row gives the arguments before --settings, the exact standard output and standard error,
// and the exit code. reports() writes every file a row may name.
void TestLedgerCli::reports_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<int>("exitCode");

    // The positional form: the file follows --gains as its own argument.
    QTest::newRow("gains") << QStringList { QStringLiteral("--gains"), QStringLiteral("ex.csv") }
                           << examplesGains << QByteArray() << 0;
    // The --gains=FILE form works the same way. --tax-year keeps only the rows of 2023-24, and the
    // header stays.
    QTest::newRow("one tax year") << QStringList { QStringLiteral("--gains=ex.csv"),
        QStringLiteral("--tax-year"), QStringLiteral("2023-24") }
                                  << gainsHeader
            + "2023-24,2023-05-15,Lobster plc,700,3360.00,3030.67,329.33,0,0,700,800,3349.33,\n"
                                  << QByteArray() << 0;
    // A year in which no disposal falls is not an error: the header alone, with exit 0.
    QTest::newRow("a tax year without disposals: the header alone") << QStringList {
        QStringLiteral("--gains"), QStringLiteral("ex.csv"), QStringLiteral("--tax-year=2021-22")
    } << gainsHeader << QByteArray() << 0;
    // One row per tax year with a disposal. The losses column holds the loss as a positive amount,
    // for example 100.00 for 2020-21's net -100.00.
    QTest::newRow("the tax years' sums")
        << QStringList { QStringLiteral("--gains-summary"), QStringLiteral("ex.csv") }
        << QByteArray("tax_year,disposals,proceeds,costs,gains,losses,net_gain\n"
                      "2020-21,1,6000.00,6100.00,0.00,100.00,-100.00\n"
                      "2023-24,1,3360.00,3030.67,329.33,0.00,329.33\n"
                      "2024-25,1,2080.00,1779.67,300.33,0.00,300.33\n")
        << QByteArray() << 0;
    // The break-even under the schedule of no fees: the pool cost over the
    // units, rounded up to the thousandth.
    QTest::newRow("holdings")
        << QStringList { QStringLiteral("--holdings"), QStringLiteral("ex.csv") }
        << QByteArray("security,units,pool_cost,average_cost,exact_breakeven,errors\n"
                      "Lobster plc,400,1674.66,4.186650,4.187,\n"
                      "Mesopotamia plc,6000,9000.00,1.500000,1.5,\n")
        << QByteArray() << 0;
    // over.csv buys 1 unit of A, sells 2 on 2023-03-28, which falls in 2022-23, then sells 0.5.
    // The failed sale empties its numeric fields and writes its reason in errors. The pool is left
    // whole, so the later 0.5 is still matched from 1 unit. Any such row makes the exit 1 even
    // though the report is printed.
    QTest::newRow("a sale of more than is held: its row says so, exit 1")
        << QStringList { QStringLiteral("--gains"), QStringLiteral("over.csv") }
        << gainsHeader
            + "2022-23,2023-03-28,A,2,,,,,,,,,sells 2 units of A on 2023-03-28 but holds only 1\n"
              "2023-24,2023-04-28,A,0.5,0.50,0.50,0.00,0,0,0.5,0.5,0.50,\n"
        << QByteArray() << 1;
    // When --tax-year hides the failed sale's row, its reason goes to standard error instead. The
    // exit is still 1.
    QTest::newRow("the failed sale outside the tax year shown is named on standard error")
        << QStringList { QStringLiteral("--gains"), QStringLiteral("over.csv"),
               QStringLiteral("--tax-year"), QStringLiteral("2023-24") }
        << gainsHeader + "2023-24,2023-04-28,A,0.5,0.50,0.50,0.00,0,0,0.5,0.5,0.50,\n"
        << QByteArray(
               "tarnwick-calc: over.csv: sells 2 units of A on 2023-03-28 but holds only 1\n")
        << 1;
    // empty.csv is a header with no rows, preceded by a UTF-8 byte order mark (see reports()).
    QTest::newRow("no deals: the header alone")
        << QStringList { QStringLiteral("--gains"), QStringLiteral("empty.csv") } << gainsHeader
        << QByteArray() << 0;
    // Every gain at the higher rate: 15,000 x 20 % + 12,000 x 24 %, and 480
    // more than the return's own 27,000 x 20 %. The 2007-08 loss is not
    // carried.
    QTest::newRow("tax summary without income")
        << QStringList { QStringLiteral("--tax-summary"), QStringLiteral("tax.csv") }
        << taxHeader + taxLedgerOldYear
            + "2024-25,2,32000.00,2000.00,30000.00,0.00,30000.00,15000.00,0.00,3000.00,0.00,0.00,"
              "0.00,27000.00,,5880.00,480.00,yes,1 sale left out: see --gains; income not given: "
              "the higher rate assumed\n"
        << zedUnheld << 1;
    // 1,000 brought forward; 7,700 of band, against the gains before 30
    // October: 7,700 x 10 % + 7,300 x 20 % + (15,000 - 4,000) x 24 %. An
    // income for a year without disposals is taken and unused.
    QTest::newRow("tax summary with income and losses brought forward")
        << QStringList { QStringLiteral("--tax-summary=tax.csv"),
               QStringLiteral("--income=2024-25=30000"), QStringLiteral("--income"),
               QStringLiteral("2030-31=5.5"), QStringLiteral("--losses-brought-forward"),
               QStringLiteral("1000") }
        << taxHeader + taxLedgerOldYear
            + "2024-25,2,32000.00,2000.00,30000.00,0.00,30000.00,15000.00,0.00,3000.00,1000.00,"
              "1000.00,0.00,26000.00,30000.00,4870.00,440.00,yes,1 sale left out: see --gains\n"
        << zedUnheld << 1;
    // The 2020-21 loss of 100 is carried. The 2023-24 net gain of 329.33 is under that year's
    // 6000.00 exempt amount, so none of the loss is used and 100.00 is still carried into 2024-25.
    // Only 2023-24 has an income, so only it lacks the note. With no failed sale, the exit is 0.
    QTest::newRow("tax summary of the examples: a loss carried, nothing to report")
        << QStringList { QStringLiteral("--tax-summary"), QStringLiteral("ex.csv"),
               QStringLiteral("--income"), QStringLiteral("2023-24=20000") }
        << taxHeader
            + "2020-21,1,6000.00,6100.00,0.00,100.00,-100.00,,,12300.00,0.00,0.00,100.00,0.00,,"
              "0.00,,claim,income not given: the higher rate assumed\n"
              "2023-24,1,3360.00,3030.67,329.33,0.00,329.33,,,6000.00,100.00,0.00,100.00,0.00,"
              "20000.00,0.00,,no,\n"
              "2024-25,1,2080.00,1779.67,300.33,0.00,300.33,0.00,0.00,3000.00,100.00,0.00,100.00,"
              "0.00,,0.00,0.00,no,income not given: the higher rate assumed\n"
        << QByteArray() << 0;
    // No deals means no tax years, so only the header is printed.
    QTest::newRow("tax summary of no deals: the header alone")
        << QStringList { QStringLiteral("--tax-summary"), QStringLiteral("empty.csv") } << taxHeader
        << QByteArray() << 0;
}

void TestLedgerCli::reports()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(int, exitCode);
    // Named like the settings folder's file, but it lies in work and reaches the program only
    // through the --settings added below.
    QVERIFY(!write(QStringLiteral("twConfig.txt"), noFeesFile).isEmpty());
    QVERIFY(!write(QStringLiteral("ex.csv"), examples).isEmpty());
    QVERIFY(!write(QStringLiteral("over.csv"),
        ledgerHeader
            + "2023-02-28,A,buy,1,1,,,\n2023-03-28,A,sell,2,1,,,\n2023-04-28,A,sell,0.5,1,,,\n")
                 .isEmpty());
    // The three bytes are a UTF-8 byte order mark before the header; the rows of this file show
    // that the reader skips it.
    QVERIFY(!write(QStringLiteral("empty.csv"), "\xEF\xBB\xBF" + ledgerHeader).isEmpty());
    QVERIFY(!write(QStringLiteral("tax.csv"), taxLedger).isEmpty());
    // Appends to the fetched copy, so every row ends with --settings twConfig.txt, a name resolved
    // in work.
    const test::Ran ran
        = calc(arguments << QStringLiteral("--settings") << QStringLiteral("twConfig.txt"));
    // Standard error is compared first, so if the program complains, the failure shows its message
    // and not only a differing report.
    QCOMPARE(ran.err, err);
    QCOMPARE(ran.out, out);
    QCOMPARE(ran.exitCode, exitCode);
}

// The same ledger imported into a database reports the same, to the byte.
void TestLedgerCli::databaseGivesTheSameRows()
{
    // write returns an absolute path, so the same settings file is found whatever else is on the
    // command line.
    const QString settings = write(QStringLiteral("twConfig.txt"), noFeesFile);
    QVERIFY(!write(QStringLiteral("ex.csv"), examples).isEmpty());
    // The fees are worked out at import with this schedule and stored in my.sqlite.
    const test::Ran imported
        = calc({ QStringLiteral("--settings"), settings, QStringLiteral("--ledger"),
            QStringLiteral("my.sqlite"), QStringLiteral("--import"), QStringLiteral("ex.csv") });
    QCOMPARE(imported.err, QByteArray());
    QCOMPARE(imported.out, QByteArray("7 deals imported into my.sqlite\n"));
    QCOMPARE(imported.exitCode, 0);
    // Each report is run twice, once from the CSV and once from the database. Only standard output
    // and the database run's exit code are compared.
    for (const char *mode : { "--gains", "--gains-summary", "--holdings", "--tax-summary" }) {
        const QStringList fromCsv { QString::fromLatin1(mode), QStringLiteral("ex.csv"),
            QStringLiteral("--settings"), settings };
        QStringList fromDatabase = fromCsv;
        // Index 1 is the report's file argument, right after the mode.
        fromDatabase[1] = QStringLiteral("my.sqlite");
        const test::Ran a = calc(fromCsv);
        const test::Ran b = calc(fromDatabase);
        QCOMPARE(b.out, a.out);
        QCOMPARE(b.exitCode, 0);
    }
    // A database's fees are stored: no schedule is read for its gains.
    QCOMPARE(calc({ QStringLiteral("--gains"), QStringLiteral("my.sqlite") }).out, examplesGains);
}

// The incomes and losses brought forward kept in a ledger file count for
// --tax-summary of it; a flag given overrides its own year alone.
void TestLedgerCli::keptTaxInputs()
{
    QVERIFY(!write(QStringLiteral("tax.csv"), taxLedger).isEmpty());
    // No --settings is given and the settings folder is empty. Every fee field in taxLedger is 0,
    // so no schedule is needed. The unheld Zed sale does not stop the import.
    QCOMPARE(calc({ QStringLiteral("--ledger"), QStringLiteral("my.sqlite"),
                      QStringLiteral("--import"), QStringLiteral("tax.csv") })
                 .exitCode,
        0);
    {
        // Opened in its own scope so the unique_ptr closes the store before the program opens the
        // file. std::get assumes the open gave the store; it would throw if opened held the other
        // alternative.
        auto opened
            = LedgerStore::open(work(QStringLiteral("my.sqlite")), LedgerStore::Access::Write);
        auto &store = std::get<std::unique_ptr<LedgerStore>>(opened);
        // Amounts are in hundredths and the year is given by its first calendar year: this row
        // appears in 2024-25 as a taxable income of 30000.00. The 10000 of losses appears as
        // 100.00.
        QVERIFY(!store->setTaxableIncome(2024, 3000000).failed());
        QVERIFY(!store->setLossesBroughtForward(10000).failed());
    }
    // 100 of losses used; the band left by 30,000 over the earlier gains.
    const test::Ran kept = calc({ QStringLiteral("--tax-summary"), QStringLiteral("my.sqlite") });
    // The taxable gain is 30000 - 3000 - 100 = 26900. Following the earlier 7,700-of-band pattern,
    // the tax is 7700 x 10 % + 7300 x 20 % + (15000 - 3100) x 24 % = 770 + 1460 + 2856 = 5086. The
    // adjustment 476 is 4 % of that 11,900.
    QCOMPARE(kept.out,
        taxHeader + taxLedgerOldYear
            + "2024-25,2,32000.00,2000.00,30000.00,0.00,30000.00,15000.00,0.00,3000.00,100.00,"
              "100.00,0.00,26900.00,30000.00,5086.00,476.00,yes,1 sale left out: see --gains\n");
    // Exit 1 comes from the unheld Zed sale, not from the kept inputs.
    QCOMPARE(kept.exitCode, 1);
    // The flag replaces the kept income of 2024-25 only; the kept 100 of losses still applies.
    // With 40,000 of income no band is left, so the tax is 15000 x 20 % + 11900 x 24 % = 5856.
    const test::Ran given = calc({ QStringLiteral("--tax-summary"), QStringLiteral("--ledger"),
        QStringLiteral("my.sqlite"), QStringLiteral("--income"), QStringLiteral("2024-25=40000") });
    QCOMPARE(given.out,
        taxHeader + taxLedgerOldYear
            + "2024-25,2,32000.00,2000.00,30000.00,0.00,30000.00,15000.00,0.00,3000.00,100.00,"
              "100.00,0.00,26900.00,40000.00,5856.00,476.00,yes,1 sale left out: see --gains\n");
    // A CSV keeps none: the flags alone count.
    QVERIFY(calc({ QStringLiteral("--tax-summary"), QStringLiteral("tax.csv") })
                .out.contains(",3000.00,0.00,0.00,0.00,27000.00,,5880.00,480.00,yes,"));
}

void TestLedgerCli::badRows_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QByteArray>("problem");
    // Wraps newRow for rows given as C string literals.
    const auto row = [](const char *name, const char *deal, const char *problem) {
        QTest::newRow(name) << QByteArray(deal) << QByteArray(problem);
    };
    row("a date that does not exist", "2023-02-29,A,buy,1,1,,,",
        "date must be a real date written YYYY-MM-DD, not \"2023-02-29\"");
    row("an action other than buy or sell", "2023-02-28,A,hold,1,1,,,",
        "action must be buy or sell, not \"hold\"");
    row("units that are not positive", "2023-02-28,A,buy,-1,1,,,",
        "units must be above 0, not \"-1\"");
    row("a price with seven decimals", "2023-02-28,A,buy,1,0.0000001,,,",
        "price has more than 6 decimals: \"0.0000001\"");
    row("a negative fee", "2023-02-28,A,buy,1,1,,-0.01,",
        "stamp_duty cannot be negative: \"-0.01\"");
    row("an empty security", "2023-02-28,,buy,1,1,,,", "security is empty");
    // Built with newRow directly because the 101-character security is made at run time, not
    // written as a literal.
    QTest::newRow("a security over 100 characters") << "2023-02-28," + QByteArray(101, 'x')
            + ",buy,1,1,,," << QByteArray("security is longer than 100 characters");
    // Only five fields, so the reason counts what was found.
    row("the wrong number of fields", "2023-02-28,A,buy,1,1", "expected 8 fields, found 5");
}

// A bad row refuses the whole file: its line and reason, nothing printed.
void TestLedgerCli::badRows()
{
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, problem);
    const QByteArray csv = ledgerHeader + "2023-01-02,A,buy,5,1,,,\n" + row + "\n";
    QVERIFY(!write(QStringLiteral("bad.csv"), csv).isEmpty());
    // Every report reads the file the same way, and each refuses it with the same line, empty
    // output and exit 1.
    for (const char *mode : { "--gains", "--gains-summary", "--holdings", "--tax-summary" }) {
        const test::Ran ran = calc({ QString::fromLatin1(mode), QStringLiteral("bad.csv") });
        QCOMPARE(ran.out, QByteArray());
        QCOMPARE(ran.err, "tarnwick-calc: bad.csv, line 3: " + problem + '\n');
        QCOMPARE(ran.exitCode, 1);
    }
}

// Without --settings the settings folder's file is the schedule, as for
// every other command: here a flat fee of 12.
void TestLedgerCli::settingsFolderScheduleWorksOutFees()
{
    // Written to the program's own folder, not to work, and no --settings is passed.
    QVERIFY(test::writeFile(programFolder() + QStringLiteral("/twConfig.txt"), test::flatFile));
    QVERIFY(!write(QStringLiteral("l.csv"),
        ledgerHeader + "2024-01-02,A,buy,1000,1.2345,,,\n2024-02-02,A,sell,1000,1.5,,,\n")
                 .isEmpty());
    // The buy: 1234.50 + 12 + stamp duty 6.1725, 6.17; the sell pays 12.
    const test::Ran ran = calc({ QStringLiteral("--gains"), QStringLiteral("l.csv") });
    // Costs 1264.67 = 1234.50 + 12 + 6.17 + the sale's 12; the gain is 1500.00 - 1264.67. Both
    // dates fall before April, so the year is 2023-24, and the pool ends at 0 units and 0.00.
    QCOMPARE(ran.out,
        gainsHeader + "2023-24,2024-02-02,A,1000,1500.00,1264.67,235.33,0,0,1000,0,0.00,\n");
    QCOMPARE(ran.exitCode, 0);
}

void TestLedgerCli::scheduleThatFailsItsRules()
{
    // Starts from the default schedule and replaces only its first four bytes with "0". The
    // program then refuses the schedule with the commission message expected below.
    QByteArray zeroRate = test::defaultFile;
    zeroRate.replace(0, 4, "0");
    const QString settings = write(QStringLiteral("zero.txt"), zeroRate);
    QVERIFY(!write(QStringLiteral("l.csv"),
        ledgerHeader + "2024-01-02,A,buy,10,1,1.00,0,0\n2024-02-02,A,sell,10,1,,0,0\n")
                 .isEmpty());
    const test::Ran ran = calc({ QStringLiteral("--gains"), QStringLiteral("l.csv"),
        QStringLiteral("--settings"), settings });
    // The schedule is checked only when a fee must be worked out, and its error text is passed
    // through after the row's own message.
    QCOMPARE(ran.out, QByteArray());
    QCOMPARE(ran.err,
        QByteArray("tarnwick-calc: l.csv, line 3: a fee is empty and the fee schedule cannot work "
                   "it out: Error009: Commission must be greater than 0% and less then 100%\n"));
    QCOMPARE(ran.exitCode, 1);
}

// Export, then import into an empty ledger: the same ledger, fees and all.
void TestLedgerCli::importExportRoundTrip()
{
    QVERIFY(!write(QStringLiteral("ex.csv"), examples).isEmpty());
    // No --settings and no settings file, so the default schedule works out the empty fees at
    // import.
    QCOMPARE(calc({ QStringLiteral("--ledger"), QStringLiteral("a.sqlite"),
                      QStringLiteral("--import"), QStringLiteral("ex.csv") })
                 .exitCode,
        0);
    // The export lists deals in date order, writes prices without trailing zeros and writes every
    // fee with two decimals.
    const test::Ran first = calc(
        { QStringLiteral("--export"), QStringLiteral("--ledger"), QStringLiteral("a.sqlite") });
    QCOMPARE(first.exitCode, 0);
    // The default schedule worked out the second example's fees: 1 % or its
    // minimum, stamp duty on the buys.
    QCOMPARE(first.out,
        ledgerHeader
            + "2015-05-01,Lobster plc,buy,1000,4,150.00,0.00,0.00\n"
              "2016-06-01,Lobster plc,buy,500,4.1,80.00,0.00,0.00\n"
              "2018-03-01,Mesopotamia plc,buy,9500,1.5,39.99,71.25,0.25\n"
              "2020-08-30,Mesopotamia plc,sell,4000,1.5,39.99,0.00,0.00\n"
              "2020-09-11,Mesopotamia plc,buy,500,1.7,11.99,4.25,0.00\n"
              "2023-05-15,Lobster plc,sell,700,4.8,100.00,0.00,0.00\n"
              "2024-06-20,Lobster plc,sell,400,5.2,105.00,0.00,0.00\n");
    // The exported text is imported as a ledger CSV into a second, new database.
    QVERIFY(!write(QStringLiteral("exported.csv"), first.out).isEmpty());
    QCOMPARE(calc({ QStringLiteral("--ledger"), QStringLiteral("b.sqlite"),
                      QStringLiteral("--import"), QStringLiteral("exported.csv") })
                 .exitCode,
        0);
    const test::Ran second = calc(
        { QStringLiteral("--export"), QStringLiteral("--ledger"), QStringLiteral("b.sqlite") });
    // Equal exports show that import and export lose nothing: the stored fees come back as they
    // were.
    QCOMPARE(second.out, first.out);
}

void TestLedgerCli::importOfABadFileAddsNothing()
{
    QVERIFY(!write(QStringLiteral("ex.csv"), examples).isEmpty());
    QCOMPARE(calc({ QStringLiteral("--ledger"), QStringLiteral("a.sqlite"),
                      QStringLiteral("--import"), QStringLiteral("ex.csv") })
                 .exitCode,
        0);
    // The database's bytes are kept to prove that the failed import leaves them unchanged.
    const QByteArray before = test::readFile(work(QStringLiteral("a.sqlite")));
    QByteArray bad = examples;
    bad += "2024-07-01,Lobster plc,sell,1,5,,,\n2024-07-02,Lobster plc,sel,1,5,,,\n";
    QVERIFY(!write(QStringLiteral("bad.csv"), bad).isEmpty());
    const test::Ran ran = calc({ QStringLiteral("--ledger"), QStringLiteral("a.sqlite"),
        QStringLiteral("--import"), QStringLiteral("bad.csv") });
    QCOMPARE(ran.out, QByteArray());
    QCOMPARE(ran.err,
        QByteArray("tarnwick-calc: bad.csv, line 10: action must be buy or sell, not \"sel\"; "
                   "nothing was imported\n"));
    QCOMPARE(ran.exitCode, 1);
    // Not a byte of the ledger changed.
    QCOMPARE(test::readFile(work(QStringLiteral("a.sqlite"))), before);
    // Only the three files the test made are in work, so the failed import left no other file
    // beside the ledger.
    QCOMPARE(test::entries(m_dir.filePath(QStringLiteral("work"))),
        QStringList(
            { QStringLiteral("a.sqlite"), QStringLiteral("bad.csv"), QStringLiteral("ex.csv") }));
}

// Without --ledger the program keeps its ledger in the settings folder.
void TestLedgerCli::importIntoTheSettingsFolder()
{
    QVERIFY(!write(QStringLiteral("ex.csv"), examples).isEmpty());
    const test::Ran ran = calc({ QStringLiteral("--import"), QStringLiteral("ex.csv") });
    // The own ledger's name in the program's folder. The message prints its full path, not the
    // name given.
    const QString ledger = programFolder() + QStringLiteral("/twLedger.sqlite");
    QCOMPARE(ran.out, QStringLiteral("7 deals imported into %1\n").arg(ledger).toUtf8());
    QCOMPARE(ran.exitCode, 0);
    const test::Ran exported = calc({ QStringLiteral("--export") });
    QCOMPARE(exported.exitCode, 0);
    // 8 lines: the header and the 7 deals of examples.
    QCOMPARE(exported.out.count('\n'), 8);
}

// Without a file the reports read the database of --ledger, or the
// program's own ledger; an option after the command is never its file.
void TestLedgerCli::reportsWithoutAFileName()
{
    const QString settings = write(QStringLiteral("twConfig.txt"), noFeesFile);
    QVERIFY(!write(QStringLiteral("ex.csv"), examples).isEmpty());
    QCOMPARE(calc({ QStringLiteral("--settings"), settings, QStringLiteral("--ledger"),
                      QStringLiteral("my.sqlite"), QStringLiteral("--import"),
                      QStringLiteral("ex.csv") })
                 .exitCode,
        0);
    // No --settings here: the fees were stored at import, so none is needed.
    QCOMPARE(
        calc({ QStringLiteral("--ledger"), QStringLiteral("my.sqlite"), QStringLiteral("--gains") })
            .out,
        examplesGains);

    const QString own = programFolder() + QStringLiteral("/twLedger.sqlite");
    // The own ledger does not exist yet.
    const test::Ran none = calc({ QStringLiteral("--holdings") });
    QCOMPARE(none.out, QByteArray());
    QCOMPARE(none.err,
        QStringLiteral("tarnwick-calc: cannot open %1: No such file or directory\n")
            .arg(own)
            .toUtf8());
    // Exit 2, as for every ledger that cannot be opened, where a bad row or failed sale gives 1.
    QCOMPARE(none.exitCode, 2);

    // With no --ledger, this import fills twLedger.sqlite in the program's folder.
    QCOMPARE(calc({ QStringLiteral("--settings"), settings, QStringLiteral("--import"),
                      QStringLiteral("ex.csv") })
                 .exitCode,
        0);
    // --tax-year after --gains is an option, so --gains takes no file and reads the own ledger.
    const test::Ran year = calc(
        { QStringLiteral("--gains"), QStringLiteral("--tax-year"), QStringLiteral("2023-24") });
    QCOMPARE(year.err, QByteArray());
    QCOMPARE(year.out,
        gainsHeader
            + "2023-24,2023-05-15,Lobster plc,700,3360.00,3030.67,329.33,0,0,700,800,3349.33,\n");
    // Each report of the own ledger matches the same report of the CSV.
    for (const char *mode : { "--gains", "--gains-summary", "--holdings", "--tax-summary" }) {
        const QString m = QString::fromLatin1(mode);
        const test::Ran fromOwn = calc({ m, QStringLiteral("--settings"), settings });
        QCOMPARE(fromOwn.exitCode, 0);
        QCOMPARE(fromOwn.out,
            calc({ m, QStringLiteral("ex.csv"), QStringLiteral("--settings"), settings }).out);
    }
}

void TestLedgerCli::refusedLedgers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("err");
    // Each row gives arguments and the whole standard error. Every row must also exit 2 and leave
    // work as it was.
    const auto row = [](const char *name, QStringList arguments, const char *err) {
        QTest::newRow(name) << arguments << QByteArray(err);
    };
    row("no such ledger to export",
        { QStringLiteral("--export"), QStringLiteral("--ledger"), QStringLiteral("none.sqlite") },
        "tarnwick-calc: cannot open none.sqlite: No such file or directory\n");
    row("a CSV file as the ledger database",
        { QStringLiteral("--ledger"), QStringLiteral("ex.csv"), QStringLiteral("--import"),
            QStringLiteral("ex.csv") },
        "tarnwick-calc: ex.csv is not a Tarnwick ledger: it is not an SQLite database\n");
    row("an empty file as the ledger database",
        { QStringLiteral("--export"), QStringLiteral("--ledger"), QStringLiteral("empty") },
        "tarnwick-calc: empty is not a Tarnwick ledger: the file is empty\n");
    row("a missing CSV to import",
        { QStringLiteral("--ledger"), QStringLiteral("x.sqlite"), QStringLiteral("--import"),
            QStringLiteral("none.csv") },
        "tarnwick-calc: cannot read none.csv: No such file or directory\n");
    // A FILE given to a report is read as a file, so the message says "read"; through --ledger it
    // says "open".
    row("a missing ledger for gains", { QStringLiteral("--gains"), QStringLiteral("none.sqlite") },
        "tarnwick-calc: cannot read none.sqlite: No such file or directory\n");
    row("a missing ledger database for the tax summary",
        { QStringLiteral("--tax-summary"), QStringLiteral("--ledger"),
            QStringLiteral("none.sqlite") },
        "tarnwick-calc: cannot open none.sqlite: No such file or directory\n");
    // The --ledger=FILE form is checked the same way.
    row("a CSV file as the ledger database of gains",
        { QStringLiteral("--ledger=ex.csv"), QStringLiteral("--gains-summary") },
        "tarnwick-calc: ex.csv is not a Tarnwick ledger: it is not an SQLite database\n");
}

void TestLedgerCli::refusedLedgers()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, err);
    QVERIFY(!write(QStringLiteral("ex.csv"), examples).isEmpty());
    // Makes a zero-byte file named empty for the row that uses it as a ledger.
    QVERIFY(!write(QStringLiteral("empty"), QByteArray()).isEmpty());
    // The work folder's entries before the run. A refused ledger must create nothing, for example
    // no none.sqlite or x.sqlite.
    const QStringList before = test::entries(m_dir.filePath(QStringLiteral("work")));
    const test::Ran ran = calc(arguments);
    QCOMPARE(ran.err, err);
    QCOMPARE(ran.out, QByteArray());
    QCOMPARE(ran.exitCode, 2);
    QCOMPARE(test::entries(m_dir.filePath(QStringLiteral("work"))), before);
    // ex.csv given as the ledger is refused without being written to.
    QCOMPARE(test::readFile(work(QStringLiteral("ex.csv"))), examples);
}

// A second program on a ledger that another is writing: it waits briefly,
// then says the ledger is busy; the import adds nothing, and once the other
// has finished it goes through.
void TestLedgerCli::busyLedger()
{
    QVERIFY(!write(QStringLiteral("ex.csv"), examples).isEmpty());
    const QStringList import { QStringLiteral("--ledger"), QStringLiteral("a.sqlite"),
        QStringLiteral("--import"), QStringLiteral("ex.csv") };
    QCOMPARE(calc(import).exitCode, 0);
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        other.setDatabaseName(work(QStringLiteral("a.sqlite")));
        QVERIFY(other.open());
        QSqlQuery q(other);
        // An exclusive transaction holds SQLite's lock, so the child process cannot use the ledger
        // until it ends.
        QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        const test::Ran ran = calc(import);
        QCOMPARE(ran.err,
            QByteArray("tarnwick-calc: a.sqlite: the ledger is busy: another program is using "
                       "it; try again\n"));
        // A busy ledger exits 2, like one that cannot be opened.
        QCOMPARE(ran.exitCode, 2);
        // Ending the transaction and closing before the block ends releases the lock for the next
        // import.
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
        q.finish();
        other.close();
    }
    // Removed only after `other` and `q` go out of scope at the end of the block. Qt warns if a
    // connection is removed while still in use.
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    // The same import now succeeds.
    QCOMPARE(calc(import).exitCode, 0);
    // 15 lines: the header, 7 deals from the first import and the same 7 again. A second import
    // adds duplicates rather than merging them.
    QCOMPARE(
        calc({ QStringLiteral("--export"), QStringLiteral("--ledger"), QStringLiteral("a.sqlite") })
            .out.count('\n'),
        15);
}

void TestLedgerCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("firstLine");
    const auto row = [](const char *name, QStringList arguments, const char *line) {
        QTest::newRow(name) << arguments << QByteArray(line);
    };
    // Two of the six commands at once is refused, whatever their files.
    row("two reports",
        { QStringLiteral("--gains"), QStringLiteral("a"), QStringLiteral("--holdings"),
            QStringLiteral("b") },
        "tarnwick-calc: --gains, --gains-summary, --holdings, --tax-summary, --import and --export "
        "each ask for something else; give one of them");
    row("a file name missing", { QStringLiteral("--import") },
        "tarnwick-calc: --import needs a file name");
    // --ledger after --import is an option, so it is not taken as the file to import.
    row("an option is never a file name",
        { QStringLiteral("--import"), QStringLiteral("--ledger"), QStringLiteral("b") },
        "tarnwick-calc: --import needs a file name");
    // An option cannot be the value of --settings either.
    row("an option is never a value",
        { QStringLiteral("--settings"), QStringLiteral("--gains"), QStringLiteral("a") },
        "tarnwick-calc: --settings needs a file name");
    row("a tax year in another form",
        { QStringLiteral("--gains"), QStringLiteral("a"), QStringLiteral("--tax-year"),
            QStringLiteral("2024/25") },
        "tarnwick-calc: --tax-year needs a tax year written YYYY-YY, such as 2024-25, not "
        "\"2024/25\"");
    // The second part must be the year after the first, so 2024-26 fails.
    row("a tax year whose years do not follow",
        { QStringLiteral("--gains"), QStringLiteral("a"), QStringLiteral("--tax-year"),
            QStringLiteral("2024-26") },
        "tarnwick-calc: --tax-year needs a tax year written YYYY-YY, such as 2024-25, not "
        "\"2024-26\"");
    // --tax-year is accepted with --gains only, not with --holdings.
    row("a tax year without --gains",
        { QStringLiteral("--holdings"), QStringLiteral("a"), QStringLiteral("--tax-year"),
            QStringLiteral("2024-25") },
        "tarnwick-calc: --tax-year goes with --gains");
    // --breakeven belongs to the trade commands and is refused beside a ledger command.
    row("a trade option beside a ledger command",
        { QStringLiteral("--gains"), QStringLiteral("a"), QStringLiteral("--breakeven") },
        "tarnwick-calc: --breakeven cannot be used with --gains");
    // An extra bare argument after the report's file is taken as a trade text and refused.
    row("trade texts beside a ledger command",
        { QStringLiteral("--holdings"), QStringLiteral("a"), QStringLiteral("1000") },
        "tarnwick-calc: --holdings takes no trade texts, not \"1000\"");
    // The ledger may come from the positional FILE or from --ledger, but not from both.
    row("a ledger as FILE and with --ledger",
        { QStringLiteral("--gains"), QStringLiteral("a"), QStringLiteral("--ledger"),
            QStringLiteral("b") },
        "tarnwick-calc: --gains takes the ledger as its FILE or from --ledger, not both");
    // --ledger with no command is refused.
    row("--ledger alone", { QStringLiteral("--ledger"), QStringLiteral("b") },
        "tarnwick-calc: --ledger goes with --gains, --gains-summary, --holdings, --tax-summary, "
        "--import or --export");
    // --export writes the fees as stored, so a schedule has no use here.
    row("--settings with --export",
        { QStringLiteral("--export"), QStringLiteral("--settings"), QStringLiteral("s.txt") },
        "tarnwick-calc: --export writes the fees as they are stored and takes no --settings");

    // Prefixes --tax-summary a, so each of these rows tests only the flags that follow.
    const auto taxRow = [&row](const char *name, QStringList more, const char *line) {
        row(name, QStringList { QStringLiteral("--tax-summary"), QStringLiteral("a") } + more,
            line);
    };
    taxRow("an income with a comma",
        { QStringLiteral("--income"), QStringLiteral("2024-25=30,000") },
        "tarnwick-calc: --income needs an AMOUNT of digits with at most 2 decimals, such as "
        "30000 or 1250.50, not \"30,000\"");
    taxRow("an income with three decimals", { QStringLiteral("--income=2024-25=1.005") },
        "tarnwick-calc: --income needs an AMOUNT of digits with at most 2 decimals, such as "
        "30000 or 1250.50, not \"1.005\"");
    taxRow("an income without a year", { QStringLiteral("--income"), QStringLiteral("30000") },
        "tarnwick-calc: --income needs YYYY-YY=AMOUNT, such as 2024-25=30000, not \"30000\"");
    taxRow("an income's year in another form",
        { QStringLiteral("--income"), QStringLiteral("2024/25=30000") },
        "tarnwick-calc: --income needs a tax year written YYYY-YY, such as 2024-25, not "
        "\"2024/25\"");
    // Two different years are fine; the third flag repeats 2024-25 and is refused.
    taxRow("an income given twice for a year",
        { QStringLiteral("--income"), QStringLiteral("2024-25=1"), QStringLiteral("--income"),
            QStringLiteral("2023-24=1"), QStringLiteral("--income=2024-25=2") },
        "tarnwick-calc: --income is given twice for 2024-25");
    // --income as the last argument has no value to take.
    taxRow("an income's value missing", { QStringLiteral("--income") },
        "tarnwick-calc: --income needs YYYY-YY=AMOUNT, such as 2024-25=30000");
    taxRow("negative losses brought forward",
        { QStringLiteral("--losses-brought-forward"), QStringLiteral("-5") },
        "tarnwick-calc: --losses-brought-forward needs an AMOUNT of digits with at most 2 "
        "decimals, such as 30000 or 1250.50, not \"-5\"");
    // One hundredth over 10000000000000.00 is refused.
    taxRow("losses brought forward beyond any ledger",
        { QStringLiteral("--losses-brought-forward=10000000000000.01") },
        "tarnwick-calc: --losses-brought-forward needs an AMOUNT of at most 10000000000000.00, "
        "not \"10000000000000.01\"");
    // --losses-brought-forward takes one amount, not one per year, so a second flag is refused in
    // either form.
    taxRow("losses brought forward given twice",
        { QStringLiteral("--losses-brought-forward=1"), QStringLiteral("--losses-brought-forward"),
            QStringLiteral("2") },
        "tarnwick-calc: --losses-brought-forward is given twice");
    // --income is refused with every report except --tax-summary.
    row("an income without --tax-summary",
        { QStringLiteral("--gains-summary"), QStringLiteral("a"), QStringLiteral("--income"),
            QStringLiteral("2024-25=1") },
        "tarnwick-calc: --income goes with --tax-summary");
    row("losses brought forward alone",
        { QStringLiteral("--losses-brought-forward"), QStringLiteral("1") },
        "tarnwick-calc: --losses-brought-forward goes with --tax-summary");
}

void TestLedgerCli::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, firstLine);
    const test::Ran ran = calc(arguments);
    QCOMPARE(ran.out, QByteArray());
    // Only standard error's first line is compared; anything after the first newline is not
    // checked. Output must be empty and the exit 2.
    QCOMPARE(ran.err.left(ran.err.indexOf('\n')), firstLine);
    QCOMPARE(ran.exitCode, 2);
}

// Builds a QCoreApplication without a GUI and runs every private slot of TestLedgerCli.
QTEST_GUILESS_MAIN(TestLedgerCli)
#include "test_ledger_cli.moc"
