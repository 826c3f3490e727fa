// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"
#include "cli_fixtures.h"
#include "core/files/paths.h"
#include "core/settings/fee_panel_model.h"
#include "core/settings/settings_file.h"
#include "fake_platform.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace tarnwick;
using test::defaultFile;
using test::displayA;
using test::displayDollar;
using test::dollarFile;
using test::flatFile;

namespace {

// More results boxes, in the same form.
const QByteArray displayB // 10 units bought at 1, sold at 0.5
    = "Amount risked                      £22\n"
      "Break even unit price          £3.403\n"
      "Lower re-purchase             -£1.889\n"
      "Amount lost to fees             £24\n"
      "   ptm levy                            £0\n"
      "   Commission                     £24\n"
      "      On purchase                 £12\n"
      "      On sale                         £12\n"
      "   Stamp duty                      £0\n"
      "Amount recovered            -£7\n"
      "Profit margin                     -132%\n"
      "Net profit on sale             -£29\n";

// The box for 1000 units bought at 5 when the selling text reads as 0, whether it is blank or
// starts with a pound sign. Recovered is -12: a sale at 0 brings nothing and still pays 12
// commission on the sale. Net profit is that -12 less the 5065 risked, giving -5077.
const QByteArray displaySoldAtZero // 1000 at 5, the selling box holding one blank
    = "Amount risked                      £5065\n"
      "Break even unit price          £5.105\n"
      "Lower re-purchase             -£0.024\n"
      "Amount lost to fees             £77\n"
      "   ptm levy                            £0\n"
      "   Commission                     £52\n"
      "      On purchase                 £40\n"
      "      On sale                         £12\n"
      "   Stamp duty                      £25\n"
      "Amount recovered            -£12\n"
      "Profit margin                     -100%\n"
      "Net profit on sale             -£5077\n";

// Under the flat-fee schedule each side costs 12, so commission is 24. Fees are 24 + 25 stamp duty
// + 0 levy = 49. Risked is 5000 + 12 + 25 = 5037, recovered is 6000 - 12 = 5988, and the net is
// 5988 - 5037 = 951.
const QByteArray displayFlat // 1000 at 5, sold at 6, flat fee 12
    = "Amount risked                      £5037\n"
      "Break even unit price          £5.049\n"
      "Lower re-purchase              £5.946\n"
      "Amount lost to fees             £49\n"
      "   ptm levy                            £0\n"
      "   Commission                     £24\n"
      "      On purchase                 £12\n"
      "      On sale                         £12\n"
      "   Stamp duty                      £25\n"
      "Amount recovered             £5988\n"
      "Profit margin                      19%\n"
      "Net profit on sale              £951\n";

// The file form without its first line, "Data saved:", TAB, TAB and the date.
const QByteArray displayOneUnit // 1 unit bought at 5, sold at 6
    = "Amount risked                      £17\n"
      "Break even unit price          £29.005\n"
      "Lower re-purchase             -£17.891\n"
      "Amount lost to fees             £24\n"
      "   ptm levy                            £0\n"
      "   Commission                     £24\n"
      "      On purchase                 £12\n"
      "      On sale                         £12\n"
      "   Stamp duty                      £0\n"
      "Amount recovered            -£6\n"
      "Profit margin                     -135%\n"
      "Net profit on sale             -£23\n";

// The body that --file-form prints after its date line for 1000 at 5 sold at 6. Labels sit flush
// left with tabs before the figure, except the "Amount recovered" line, which uses spaces. Every
// byte is compared, so the whitespace must match exactly. As a check, fees are 80 + 25 = 105 and
// the net is 5960 - 5065 = 895.
const QByteArray fileBodyA = "Amount risked\t\t£5065\n"
                             "Break even unit price\t£5.105\n"
                             "Lower re-purchase\t£5.891\n"
                             "Amount lost to fees\t£105\n"
                             "ptm levy\t\t£0\n"
                             "Commission\t\t£80\n"
                             "On purchase\t\t£40\n"
                             "On sale\t\t\t£40\n"
                             "Stamp duty\t\t£25\n"
                             "Amount recovered        £5960\n"
                             "Profit margin\t\t18%\n"
                             "Net profit on sale\t£895\n";

// The loss case in file form. The re-purchase figure is 1.889 here while displayB shows -£1.889,
// and the fileFormExact row "a loss" checks for exactly this missing sign.
const QByteArray fileBodyB = "Amount risked\t\t£22\n"
                             "Break even unit price\t£3.403\n"
                             "Lower re-purchase\t£1.889\n"
                             "Amount lost to fees\t£24\n"
                             "ptm levy\t\t£0\n"
                             "Commission\t\t£24\n"
                             "On purchase\t\t£12\n"
                             "On sale\t\t\t£12\n"
                             "Stamp duty\t\t£0\n"
                             "Amount recovered       -£7\n"
                             "Profit margin\t\t-132%\n"
                             "Net profit on sale\t-£29\n";

// The stdout for a trade whose three texts are all empty: one blank line, then each of Error001 to
// Error003 after its own blank line. The one-error outputs below follow the same pattern, for
// example "\n\nError003...\n".
const QByteArray threeEmptyTexts = "\n"
                                   "\n"
                                   "Error001: Must enter a positive number of units\n"
                                   "\n"
                                   "Error002: Must enter a positive starting unit price\n"
                                   "\n"
                                   "Error003: End unit price cannot be less than zero\n";

const QByteArray fifteenLines = "1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n"
                                "1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n$\r\n"
                                "50\r\n2\r\n";

// The batch CSV header: the three trade texts as given, twelve figures, then an errors column. The
// errors column is empty on a row that has figures, which is why good rows end in a comma.
const QByteArray batchHeader
    = "units,purchase,selling,amount_risked,breakeven,repurchase,fees,levy,commission,"
      "commission_purchase,commission_sale,stamp_duty,recovered,margin_pct,net_profit,errors\n";

// The outcome of one child-process run. exitCode stays -1 when the process never started, ran past
// the time limit or did not exit normally, so such a run can never match an expected 0, 1 or 2.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

} // namespace

// Runs a copy of the built program as a child process, inside a temporary folder the tests
// control. fileFormExact is the one exception: it calls cli::run in-process so that its clock can
// be fixed. Across these tests, exit status 0 means figures were printed, 1 means a trade or row
// failed, and 2 means a usage, settings, input or output failure.
class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before any test: creates bin/ and copies the program into it.
    void initTestCase();
    // Runs before every test function, and before every data row of a data-driven test.
    void init();

    void singleTrade_data();
    void singleTrade();
    void fileFormFromTheProgram();
    void fileFormExact_data();
    void fileFormExact();
    void defaultScheduleIsTheDefaultFileRead();
    void programFolderSettingsFile();
    void missingSettingsFileUsesDefaultsAndWritesNothing();
    void settingsFailure_data();
    void settingsFailure();
    void usageError_data();
    void usageError();
    void help();
    void version();

    void batchFromFile();
    void batchFromStandardInput();
    void batchUnderFlatFee();
    void batchMessageNamesTheFileAsItIs();
    void batchInputMissing();
    void outputCannotBeWritten();
    void sellingPriceAnswers_data();
    void sellingPriceAnswers();
    void sweepWritesTheBatchRows();
    void compareSchedules();
    void compareFailures_data();
    void compareFailures();
    void compareRanksOneCurrency();
    void misreadTexts_data();
    void misreadTexts();
    void strictBatch();
    void manyMisreadRowsInABatch();

private:
    // Runs the copy of the program in the temporary folder, so that its own
    // folder holds no settings file unless the test puts one there.
    Run calc(const QStringList &arguments, const QByteArray &input = QByteArray());
    // Writes bytes to a path relative to the temporary folder, such as "work/s.txt" or
    // "bin/twConfig.txt". It returns the absolute path, or an empty string on failure, and callers
    // check that with isEmpty().
    QString write(const QString &name, const QByteArray &bytes);
    // The program's own folder. Without --settings the program reads twConfig.txt from here, as
    // programFolderSettingsFile shows.
    QString programFolder() const { return m_dir.filePath(QStringLiteral("bin")); }

    // Holds bin/ with the program copy and work/, the working folder of each run. The whole tree
    // is removed when the test object is destroyed.
    QTemporaryDir m_dir;
    // The absolute path of the program copy, set in initTestCase.
    QString m_program;
};

void TestCli::initTestCase()
{
    // Stops at once if no temporary folder could be made, since every later path depends on it.
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("bin")));
    m_program = programFolder() + QStringLiteral("/tarnwick-calc");
    // TARNWICK_CALC_PATH is a compile-time macro naming the built program. Running a copy keeps
    // any settings file beside the real build out of the tests.
    QVERIFY(QFile::copy(QStringLiteral(TARNWICK_CALC_PATH), m_program));
}

void TestCli::init()
{
    // Each test starts with the program alone in its folder and an empty
    // working folder.
    QDir bin(programFolder());
    // Removes every entry in bin/ except the program, folders included, since settingsFailure and
    // others create a folder named twConfig.txt.
    for (const QString &name : bin.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (name != QLatin1String("tarnwick-calc")) {
            QFileInfo info(bin.filePath(name));
            // A removal that fails stops the test before it runs, so a test never starts against a
            // previous test's file.
            QVERIFY(info.isDir() ? QDir(info.filePath()).removeRecursively()
                                 : QFile::remove(info.filePath()));
        }
    }
    QDir work(m_dir.filePath(QStringLiteral("work")));
    // removeRecursively() also returns true when work/ does not yet exist, so the first test
    // passes this check too.
    QVERIFY(work.removeRecursively());
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("work")));
}

// Starts the program with work/ as its working folder, writes the input to its standard input,
// then collects both output streams once it has finished.
Run TestCli::calc(const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.setWorkingDirectory(m_dir.filePath(QStringLiteral("work")));
    process.start(m_program, arguments);
    Run run;
    if (!process.waitForStarted())
        return run;
    process.write(input);
    // Closing the write channel gives the program end of input. Without it, "--batch -" would wait
    // for more rows until the 60-second limit ran out.
    process.closeWriteChannel();
    // A run that times out or crashes returns the Run with exitCode -1 and empty output.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    // The two streams are read separately, so results on stdout and warnings on stderr are
    // compared apart.
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QString TestCli::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    // The empty string on failure lets callers such as singleTrade pass the result straight on as
    // an argument.
    return test::writeFile(path, bytes) ? path : QString();
}

// Each row gives an optional settings file, the three command-line texts, the expected stdout, the
// exit status and the expected stderr warnings.
void TestCli::singleTrade_data()
{
    QTest::addColumn<QByteArray>("settings"); // null: no --settings and no file
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("err"); // a warning for each text not wholly a number

    // Builds the three trade texts (units, purchase, selling) from UTF-8 literals.
    const auto texts = [](const char *units, const char *purchase, const char *selling) {
        return QStringList { QString::fromUtf8(units), QString::fromUtf8(purchase),
            QString::fromUtf8(selling) };
    };
    // An empty stderr. QByteArray treats a null and an empty value as equal, so this matches a run
    // that wrote nothing.
    const QByteArray none;
    QTest::newRow("default schedule, a profit")
        << QByteArray() << texts("1000", "5", "6") << displayA << 0 << none;
    QTest::newRow("default schedule, a loss")
        << QByteArray() << texts("10", "1", "0.5") << displayB << 0 << none;
    QTest::newRow("a selling box holding a blank is a sale at 0")
        << QByteArray() << texts("1000", "5", " ") << displaySoldAtZero << 0
        << QByteArray("tarnwick-calc: selling \" \" read as 0\n");
    // Each text is read by its leading number after leading blanks: " 1000 units" reads as 1000
    // and "6abc" as 6. "5.00" is wholly a number, so it gets no warning.
    QTest::newRow("texts as typed: leading blanks, trailing letters")
        << QByteArray() << texts(" 1000 units", "5.00", "6abc") << displayA << 0
        << QByteArray("tarnwick-calc: units \" 1000 units\" read as 1000\n"
                      "tarnwick-calc: selling \"6abc\" read as 6\n");
    // Read as the trade box reads it, as ever, but no longer without a word.
    QTest::newRow("1,000 units are one unit")
        << QByteArray() << texts("1,000", "5", "6") << displayOneUnit << 0
        << QByteArray("tarnwick-calc: units \"1,000\" read as 1\n");
    // The UTF-8 pound sign comes before any digit, so the text has no leading number and the sale
    // is at 0, as with a blank.
    QTest::newRow("a pound sign in the selling price is a sale at 0")
        << QByteArray()
        << texts("1000", "5",
               "\xC2\xA3"
               "6")
        << displaySoldAtZero << 0
        << QByteArray("tarnwick-calc: selling \"\xC2\xA3"
                      "6\" read as 0\n");
    // After "--", "-0.5" is a trade text, not an option. It reaches the trade check, which fails
    // with Error003 and exit status 1, not a usage error.
    QTest::newRow("a negative text after --")
        << QByteArray()
        << QStringList { QStringLiteral("--"), QStringLiteral("10"), QStringLiteral("1"),
               QStringLiteral("-0.5") }
        << QByteArray("\n\nError003: End unit price cannot be less than zero\n") << 1 << none;
    // "--" with three ordinary texts gives the same box as no "--" at all.
    QTest::newRow("options before --, texts after it")
        << QByteArray()
        << QStringList { QStringLiteral("--"), QStringLiteral("1000"), QStringLiteral("5"),
               QStringLiteral("6") }
        << displayA << 0 << none;
    QTest::newRow("three empty texts")
        << QByteArray() << texts("", "", "") << threeEmptyTexts << 1 << none;
    // 3000000000 units yield Error010 on stdout with exit status 1, not figures.
    QTest::newRow("values too large to print")
        << QByteArray() << texts("3000000000", "1", "1")
        << QByteArray("\n\nError010: Values too large to calculate\n") << 1 << none;
    // A settings file holding the default schedule gives the same box as running with no file.
    QTest::newRow("the settings file's schedule, the trade from the command line")
        << defaultFile << texts("1000", "5", "6") << displayA << 0 << none;
    QTest::newRow("flat fee file")
        << flatFile << texts("1000", "5", "6") << displayFlat << 0 << none;
    QTest::newRow("dollar file") << dollarFile << texts("1000", "5", "6") << displayDollar << 0
                                 << none;
    // A Linux editor writes the pound sign in UTF-8.
    QByteArray utf8Pound = dollarFile;
    // Swaps each "$" in the dollar file for the two-byte UTF-8 pound. The expected box is
    // displayA, so the file is read as a pound schedule.
    utf8Pound.replace("$", "\xC2\xA3");
    QTest::newRow("pound sign in UTF-8")
        << utf8Pound << texts("1000", "5", "6") << displayA << 0 << none;
}

// Runs one row. The settings go to work/s.txt, not bin/, so only the --settings argument leads the
// program to them.
void TestCli::singleTrade()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, texts);
    QFETCH(QByteArray, out);
    QFETCH(int, exitCode);

    QStringList arguments;
    if (!settings.isNull())
        arguments << QStringLiteral("--settings") << write(QStringLiteral("work/s.txt"), settings);
    QFETCH(QByteArray, err);
    const Run run = calc(arguments + texts);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, exitCode);
}

// Runs --file-form on the real program, whose clock cannot be fixed. Only the shape of the date
// line is checked, and the body after it is compared byte for byte.
void TestCli::fileFormFromTheProgram()
{
    const Run run = calc({ QStringLiteral("--file-form"), QStringLiteral("1000"),
        QStringLiteral("5"), QStringLiteral("6") });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // The date and time are the system's, in its own format: one line.
    const qsizetype firstLineEnd = run.out.indexOf('\n');
    const QByteArray dateLine = run.out.left(firstLineEnd);
    // The line must be "Data saved:", two tabs, then any run without tab, CR or LF that holds at
    // least one digit. QVERIFY2 prints the line it got if this fails.
    QVERIFY2(QRegularExpression(QStringLiteral("^Data saved:\t\t[^\t\r\n]*\\d[^\t\r\n]*$"))
                 .match(QString::fromUtf8(dateLine))
                 .hasMatch(),
        dateLine.constData());
    QCOMPARE(run.out.mid(firstLineEnd + 1), fileBodyA);

    // A trade that fails has no file form: its error lines are printed.
    const Run failed = calc({ QStringLiteral("--file-form"), QString(), QString(), QString() });
    QCOMPARE(failed.out, threeEmptyTexts);
    QCOMPARE(failed.exitCode, 1);
}

// Whole expected outputs, date line included. The date is the one the fake platform's clock gives.
void TestCli::fileFormExact_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("a profit") << QStringList { QStringLiteral("1000"), QStringLiteral("5"),
        QStringLiteral("6") } << "Data saved:\t\t13/12/2026 07:35:12\n" + fileBodyA;
    QTest::newRow("a loss: the re-purchase price has no sign")
        << QStringList { QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("0.5") }
        << "Data saved:\t\t13/12/2026 07:35:12\n" + fileBodyB;
}

// Calls cli::run directly with the program folder, the fake platform, stdin and two temporary
// files in place of stdout and stderr, then compares what each file received. After init(), the
// program folder holds no settings file, so the default schedule applies.
void TestCli::fileFormExact()
{
    // In the process, with a clock that always reads the same.
    QFETCH(QStringList, texts);
    QFETCH(QByteArray, out);
    test::FakePlatform platform;
    // std::tmpfile() opens an anonymous file for reading and writing that is deleted when it is
    // closed. Output can be read back after a rewind.
    std::FILE *outFile = std::tmpfile();
    std::FILE *errFile = std::tmpfile();
    const int status = cli::run(QStringList { QStringLiteral("--file-form") } + texts,
        programFolder(), platform, stdin, outFile, errFile);
    // Rewinds first, since writing left the position at the end. It then reads in 4096-byte chunks
    // until fread returns 0 and closes the file, so each file is closed once, here.
    const auto contents = [](std::FILE *f) {
        std::rewind(f);
        QByteArray bytes;
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, static_cast<qsizetype>(n));
        std::fclose(f);
        return bytes;
    };
    const QByteArray printed = contents(outFile);
    const QByteArray errors = contents(errFile);
    QCOMPARE(printed, out);
    QCOMPARE(errors, QByteArray());
    QCOMPARE(status, 0);
}

// Writes a first-start settings file into work/ with initfile, reads it back with loadfile, and
// fills a second model from loadDefaults. It then checks the two models agree on every fee row and
// the currency, and that both give empty trade texts.
void TestCli::defaultScheduleIsTheDefaultFileRead()
{
    // Without a file the schedule is the one a first start writes and reads
    // back: every row, the currency and the empty trade texts.
    const QString root = evalpath(m_dir.filePath(QStringLiteral("work")));
    test::FakePlatform platform;
    // initfile is expected to return 1 here. The file it writes is what loadfile reads back
    // through settingsPath(root).
    QCOMPARE(initfile(root, platform), 1);
    FeePanelModel fromFile;
    const LoadResult readBack = loadfile(settingsPath(root), fromFile);
    FeePanelModel fromText;
    const LoadResult defaults = loadDefaults(fromText);

    QCOMPARE(defaults.error.number, 0);
    QCOMPARE(readBack.error.number, 0);
    // Compares all rows listed in allFeeRows, so a row added to that list is checked with no
    // change here.
    for (const FeeRow r : allFeeRows)
        QVERIFY(fromText.row(r) == fromFile.row(r));
    QCOMPARE(fromText.pubcurrency, Currency::Pound);
    QCOMPARE(fromText.pubcurrency, fromFile.pubcurrency);
    QVERIFY(defaults.trade && readBack.trade);
    QCOMPARE(defaults.trade->units, QString());
    QCOMPARE(defaults.trade->initial, QString());
    QCOMPARE(defaults.trade->selling, QString());
    // The fake platform records boxes it is asked to show. An empty list means neither the write
    // nor the two reads raised one.
    QVERIFY(platform.boxes.isEmpty());
}

// Puts the dollar schedule beside the program and gives no --settings. The dollar box proves that
// file was read, and its unchanged size shows the program did not rewrite it.
void TestCli::programFolderSettingsFile()
{
    // Without --settings the file beside the program is read, as the
    // desktop program reads it; its trade lines are not used.
    QVERIFY(!write(QStringLiteral("bin/twConfig.txt"), dollarFile).isEmpty());
    const Run run = calc({ QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6") });
    QCOMPARE(run.out, displayDollar);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QFile(programFolder() + QStringLiteral("/twConfig.txt")).size(), dollarFile.size());
}

// With no settings file anywhere, the default box prints. Hidden entries are listed too, so even a
// hidden file written to bin/ or work/ would fail the check.
void TestCli::missingSettingsFileUsesDefaultsAndWritesNothing()
{
    const Run run = calc({ QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6") });
    QCOMPARE(run.out, displayA);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(
        QDir(programFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { QStringLiteral("tarnwick-calc") });
    QCOMPARE(QDir(m_dir.filePath(QStringLiteral("work")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList());
}

// Each row says what to create (a file with the given bytes, a folder when content is null, or
// nothing when the name is empty), which --settings arguments to pass, and the exact stderr. "%1"
// in both the arguments and the message stands for the temporary folder's path.
void TestCli::settingsFailure_data()
{
    // setup: what to put where; the path argument and message use "%1" for
    // the temporary folder.
    QTest::addColumn<QString>("fileName"); // written with content, unless empty
    QTest::addColumn<QByteArray>("content"); // null: make a folder of that name
    QTest::addColumn<QStringList>("settingsArgument"); // empty: the program folder's file
    QTest::addColumn<QString>("message");

    // A file named with --settings must be a schedule; the settings
    // folder's twConfig.txt is read line by line, as the desktop program
    // reads it. Every message names the file.
    QTest::newRow("a file of 15 lines")
        << QStringLiteral("work/s.txt") << fifteenLines
        << QStringList { QStringLiteral("--settings"), QStringLiteral("%1/work/s.txt") }
        << QStringLiteral("tarnwick-calc: Not a schedule file: %1/work/s.txt (line 16: missing, "
                          "the file ends after line 15)\n");
    QTest::newRow("a shopping list")
        << QStringLiteral("work/shopping.txt")
        << QByteArray("Milk\nEggs\nBread\nButter\nCheese\nApples\nPears\nRice\nPasta\nTea\n"
                      "Coffee\nSugar\nFlour\nOil\nSalt\nPepper\nJam\nHoney\nOats\nSoup\n")
        << QStringList { QStringLiteral("--settings"), QStringLiteral("%1/work/shopping.txt") }
        << QStringLiteral("tarnwick-calc: Not a schedule file: %1/work/shopping.txt (line 1: the "
                          "commission rate is not a number)\n");
    // Uses the "--settings=FILE" form. The message gives the line number of the appended "notes"
    // line.
    QTest::newRow("a schedule with a seventeenth line")
        << QStringLiteral("work/s.txt") << defaultFile + "notes\r\n"
        << QStringList { QStringLiteral("--settings=%1/work/s.txt") }
        << QStringLiteral("tarnwick-calc: Not a schedule file: %1/work/s.txt (line 23: text after "
                          "the 16 lines of a schedule)\n");
    // The file beside the program gets a different message from a named file: "input past end of
    // file", with no "Not a schedule file" prefix.
    QTest::newRow("the program folder's file has 15 lines")
        << QStringLiteral("bin/twConfig.txt") << fifteenLines << QStringList()
        << QStringLiteral("tarnwick-calc: %1/bin/twConfig.txt: input past end of file\n");
    QTest::newRow("a folder")
        << QStringLiteral("work/s.txt") << QByteArray()
        << QStringList { QStringLiteral("--settings"), QStringLiteral("%1/work/s.txt") }
        << QStringLiteral(
               "tarnwick-calc: %1/work/s.txt: cannot be read (no permission, or not a file)\n");
    QTest::newRow("a folder where the program folder's file would be")
        << QStringLiteral("bin/twConfig.txt") << QByteArray() << QStringList()
        << QStringLiteral("tarnwick-calc: %1/bin/twConfig.txt: cannot be read (no permission, or "
                          "not a file)\n");
    // The last two rows separate a missing file from a missing folder in the path. Neither creates
    // anything first, since the file name is empty.
    QTest::newRow("a named file that does not exist")
        << QString() << QByteArray()
        << QStringList { QStringLiteral("--settings"), QStringLiteral("%1/work/none.txt") }
        << QStringLiteral("tarnwick-calc: %1/work/none.txt: no such file\n");
    QTest::newRow("a named file in a folder that does not exist")
        << QString() << QByteArray() << QStringList { QStringLiteral("--settings=%1/none/s.txt") }
        << QStringLiteral("tarnwick-calc: %1/none/s.txt: no such folder\n");
}

// Sets up the row, then expects the same message, no stdout and exit status 2, first for a single
// trade and then for a batch read from stdin.
void TestCli::settingsFailure()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, settingsArgument);
    QFETCH(QString, message);

    if (!fileName.isEmpty()) {
        if (content.isNull())
            QVERIFY(QDir(m_dir.path()).mkpath(fileName));
        else
            QVERIFY(!write(fileName, content).isEmpty());
    }
    QStringList arguments;
    // Takes each argument by value, so replace() edits a copy and the row's data stays as it was.
    for (QString a : settingsArgument)
        arguments << a.replace(QLatin1String("%1"), m_dir.path());
    message.replace(QLatin1String("%1"), m_dir.path());
    const Run run = calc(arguments
        + QStringList { QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6") });
    QCOMPARE(QString::fromUtf8(run.err), message);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.exitCode, 2);
    // Batches read the settings first, and stop there just the same.
    const Run batch = calc(
        arguments + QStringList { QStringLiteral("--batch"), QStringLiteral("-") }, "1000,5,6\n");
    QCOMPARE(QString::fromUtf8(batch.err), message);
    QCOMPARE(batch.out, QByteArray());
    QCOMPARE(batch.exitCode, 2);
}

// Each row is a command line that must fail before any trade is worked out.
void TestCli::usageError_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("nothing") << QStringList() << QByteArray("tarnwick-calc: no trade given\n");
    QTest::newRow("two texts") << QStringList { QStringLiteral("1000"), QStringLiteral("5") }
                               << QByteArray("tarnwick-calc: expected three trade texts (UNITS "
                                             "PURCHASE SELLING), got 2\n");
    QTest::newRow("four texts") << QStringList {
        QStringLiteral("--"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4")
    } << QByteArray("tarnwick-calc: expected three trade texts (UNITS PURCHASE SELLING), got 4\n");
    // Before "--", anything that starts with "-" is taken as an option, so -0.5 is an unknown
    // option. The message shows how to pass it after "--".
    QTest::newRow("negative number before --")
        << QStringList { QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("-0.5") }
        << QByteArray("tarnwick-calc: unknown option -0.5 (a trade text that begins with \"-\" "
                      "goes after \"--\", as in: tarnwick-calc -- 10 1 -0.5)\n");
    QTest::newRow("unknown option") << QStringList { QStringLiteral("--fileForm"),
        QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }
                                    << QByteArray("tarnwick-calc: unknown option --fileForm\n");
    QTest::newRow("--settings without its file") << QStringList {
        QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("--settings")
    } << QByteArray("tarnwick-calc: --settings needs a file name\n");
    // The two forms, "--settings a" and "--settings=b", count as the same option given twice.
    QTest::newRow("--settings twice") << QStringList { QStringLiteral("--settings"),
        QStringLiteral("a"), QStringLiteral("--settings=b"), QStringLiteral("1"),
        QStringLiteral("2"), QStringLiteral("3") }
                                      << QByteArray("tarnwick-calc: --settings is given twice\n");
    QTest::newRow("--batch with trade texts")
        << QStringList { QStringLiteral("--batch"), QStringLiteral("t.csv"), QStringLiteral("1"),
               QStringLiteral("2"), QStringLiteral("3") }
        << QByteArray("tarnwick-calc: --batch takes its trades from the file, not from the "
                      "command line\n");
    QTest::newRow("--batch with --file-form")
        << QStringList { QStringLiteral("--file-form"), QStringLiteral("--batch"),
               QStringLiteral("-") }
        << QByteArray("tarnwick-calc: --file-form prints one report and cannot be used with "
                      "--batch\n");

    // The selling-price questions take decimal numbers only, so that a
    // mistyped amount is never read as another one.
    const auto words
        = [](const char *text) { return QString::fromUtf8(text).split(QLatin1Char(' ')); };
    // Builds the message for an option value that is not a plain decimal number. The rows below
    // reject letters, an exponent ("1e3"), a comma ("1,000") and ".5", which has no digit before
    // the point.
    const auto notANumber = [](const char *option, const char *what, const char *text) {
        return QByteArray("tarnwick-calc: ") + option + " needs " + what
            + " as a decimal number (an optional sign, digits and an optional fraction), not \""
            + text + "\"\n";
    };
    QTest::newRow("target profit in letters")
        << words("--target-profit abc 1000 5") << notANumber("--target-profit", "AMOUNT", "abc");
    QTest::newRow("target profit with an exponent")
        << words("--target-profit 1e3 1000 5") << notANumber("--target-profit", "AMOUNT", "1e3");
    QTest::newRow("target profit with a comma") << words("--target-profit 1,000 1000 5")
                                                << notANumber("--target-profit", "AMOUNT", "1,000");
    QTest::newRow("target margin without digits before the point")
        << words("--target-margin .5 1000 5") << notANumber("--target-margin", "PERCENT", ".5");
    QTest::newRow("target profit without its amount") << words(
        "1000 5 --target-profit") << QByteArray("tarnwick-calc: --target-profit needs an AMOUNT\n");
    // --breakeven and --target-margin together are two questions, and only one is allowed per run.
    QTest::newRow("two questions")
        << words("--breakeven --target-margin 5 1000 5")
        << QByteArray("tarnwick-calc: --batch, --breakeven, --target-profit, --target-margin, "
                      "--sweep and --compare each ask for something else; give one of them\n");
    // Break-even answers for a selling price, so it takes two texts and refuses three.
    QTest::newRow("break-even with a selling text")
        << words("--breakeven 1000 5 6")
        << QByteArray("tarnwick-calc: expected two trade texts (UNITS PURCHASE), got 3\n");
    QTest::newRow("break-even in the file form")
        << words("--file-form --breakeven 1000 5")
        << QByteArray("tarnwick-calc: --file-form prints one report and cannot be used with a "
                      "selling-price question\n");
    QTest::newRow("sweep short of values")
        << words("1000 5 --sweep 1 2") << QByteArray("tarnwick-calc: --sweep needs 3 values\n");
    QTest::newRow("sweep from a negative price")
        << words("--sweep -1 2 0.5 1000 5")
        << QByteArray("tarnwick-calc: --sweep FROM cannot be negative\n");
    QTest::newRow("sweep down") << words("--sweep 2 1 0.5 1000 5")
                                << QByteArray("tarnwick-calc: --sweep TO must not be below FROM\n");
    // 0.0004 is 0.4 thousandths, which rounds to 0, so the sweep would never move.
    QTest::newRow("sweep step that rounds to nothing")
        << words("--sweep 1 2 0.0004 1000 5")
        << QByteArray("tarnwick-calc: --sweep STEP must be at least 0.001 (a step that rounds to "
                      "0 thousandths takes no step)\n");
    // From 0 to 1000.001 in steps of 0.001 is 1000001 steps, so 1000002 prices counting both ends.
    // That is over the limit of 1000000.
    QTest::newRow("sweep of more than a million prices")
        << words("--sweep 0 1000.001 0.001 1000 5")
        << QByteArray("tarnwick-calc: --sweep covers 1000002 prices; at most 1000000 are "
                      "written\n");
    QTest::newRow("sweep beyond the largest price")
        << words("--sweep 0 2147484 1 1000 5")
        << QByteArray("tarnwick-calc: --sweep TO lies beyond 2147483.647\n");
    QTest::newRow("sweep step in letters")
        << words("--sweep 1 2 x 1000 5") << notANumber("--sweep", "STEP", "x");
    // The schedules of a comparison come from its --compare files, so --settings alongside them is
    // refused.
    QTest::newRow("compare with --settings")
        << words("--settings a.txt --compare b.txt 1000 5 6")
        << QByteArray("tarnwick-calc: --compare takes its schedules from its FILEs, not from "
                      "--settings\n");
    QTest::newRow("compare without a selling text")
        << words("--compare b.txt 1000 5")
        << QByteArray(
               "tarnwick-calc: expected three trade texts (UNITS PURCHASE SELLING), got 2\n");
}

// Every usage error prints its message and the help hint on stderr, nothing on stdout, and exits
// with 2. The program folder must still hold only the program, so a failed start writes no
// settings file.
void TestCli::usageError()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    const Run run = calc(arguments);
    // The message and where help is, in sight: not the help scrolling it
    // away.
    QCOMPARE(run.err, message + "Try 'tarnwick-calc --help'.\n");
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(QDir(programFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("tarnwick-calc") });
}

// --help alone, and -h among a short trade and an unknown option, both print help with exit status
// 0, so help wins over the other mistakes on the line.
void TestCli::help()
{
    for (const QStringList &arguments : { QStringList { QStringLiteral("--help") },
             QStringList {
                 QStringLiteral("1"), QStringLiteral("-h"), QStringLiteral("--bogus") } }) {
        const Run run = calc(arguments);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QVERIFY(run.out.startsWith("Usage: tarnwick-calc [--settings FILE] [--strict] "
                                   "[--file-form] [--] UNITS PURCHASE SELLING\n"));
        // Each string must appear somewhere in the help text. QVERIFY2 names the one that is
        // missing.
        for (const char *documented : { "--settings FILE", "--file-form", "--batch TRADES.csv",
                 "--version", "\"--\"", "--breakeven", "--target-profit AMOUNT",
                 "--target-margin PERCENT", "--sweep FROM TO STEP", "--compare FILE", "Error011",
                 "Exit status", "units,purchase,selling,amount_risked", "line\nnumber",
                 "byte order mark", "\"units\" (any case)", "~/.config/tarnwick", "--strict",
                 "Not a schedule file", "margin_pct,net_profit,cheapest,errors",
                 "--tax-summary [LEDGER]", "--income YYYY-YY=AMOUNT",
                 "--losses-brought-forward AMOUNT", "taxable_gain,taxable_income,tax_due" }) {
            QVERIFY2(run.out.contains(documented), documented);
        }
    }
}

// A 15-line twConfig.txt would stop any settings read with exit status 2. Exit status 0 shows
// --version never opened it, even among a short trade and an unknown option.
void TestCli::version()
{
    // The version wins over everything else on the command line, as --help
    // does, and reads no settings file.
    QVERIFY(!write(QStringLiteral("bin/twConfig.txt"), fifteenLines).isEmpty());
    for (const QStringList &arguments : { QStringList { QStringLiteral("--version") },
             QStringList {
                 QStringLiteral("1"), QStringLiteral("--version"), QStringLiteral("--bogus") } }) {
        const Run run = calc(arguments);
        // TARNWICK_VERSION is a string macro, so the adjacent literals join into a single expected
        // line at compile time.
        QCOMPARE(run.out, QByteArray("tarnwick-calc " TARNWICK_VERSION "\n"));
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
    }
}

void TestCli::batchFromFile()
{
    QVERIFY(!write(QStringLiteral("work/trades.csv"),
        "units,purchase,selling\n"
        "1000,5,6\n"
        "10,1,0.5\n"
        "1000,\"5,00\",\"6\"\"\"\n"
        "20000,1,1.2\n"
        ",,\n"
        "1000,5,\n"
        "3000000000,1,1\n"
        "1000,5\n"
        "1000,5\"x,6\n"
        "\n"
        "1000,5, \n"
        "abc,5,-1\n"
        "1,2,3,4\n"
        "\"12,5,6\n"
        "1000,5,6\n")
                 .isEmpty());
    const Run run = calc({ QStringLiteral("--batch"), QStringLiteral("trades.csv") });
    // Row 5 shows the levy: 20000 sold at 1.2 is 24000, and the levy column reads 0.5. Its net is
    // 23960 - 20140 = 3820. Row 7's empty selling text is Error003, while row 12's single blank
    // reads as 0 and gets figures.
    QCOMPARE(run.out,
        batchHeader
            + "1000,5,6,5065,5.105,5.891,105,0,80,40,40,25,5960,18,895,\n"
              "10,1,0.5,22,3.403,-1.889,24,0,24,12,12,0,-7,-132,-29,\n"
              "1000,\"5,00\",\"6\"\"\",5065,5.105,5.891,105,0,80,40,40,25,5960,18,895,\n"
              "20000,1,1.2,20140,1.009,1.19,180,0.5,80,40,40,100,23960,19,3820,\n"
              ",,,,,,,,,,,,,,,Error001;Error002;Error003\n"
              "1000,5,,,,,,,,,,,,,,Error003\n"
              "3000000000,1,1,,,,,,,,,,,,,Error010\n"
              "1000,5, ,5065,5.105,-0.024,77,0,52,40,12,25,-12,-100,-5077,\n"
              "abc,5,-1,,,,,,,,,,,,,Error001;Error003\n");
    // Each text that is not wholly a number is named; the unclosed quote
    // says how many lines it took with it.
    QCOMPARE(run.err,
        QByteArray("tarnwick-calc: line 4: purchase \"5,00\" read as 5\n"
                   "tarnwick-calc: line 4: selling \"6\"\" read as 6\n"
                   "tarnwick-calc: trades.csv, line 9: expected 3 fields, found 2; row skipped\n"
                   "tarnwick-calc: trades.csv, line 10: stray quote; row skipped\n"
                   "tarnwick-calc: line 12: selling \" \" read as 0\n"
                   "tarnwick-calc: line 13: units \"abc\" read as 0\n"
                   "tarnwick-calc: trades.csv, line 14: expected 3 fields, found 4; row "
                   "skipped\n"
                   "tarnwick-calc: trades.csv, line 15: quoted field not closed before the "
                   "end of the input; 2 lines skipped, from line 15 to the end of the input "
                   "(line 16)\n"));
    // Exit status 1 because some rows failed or were skipped.
    QCOMPARE(run.exitCode, 1);
}

// The byte order mark is dropped and the capitalised header is still recognised. The quoted units
// text "1000\r\n" spans two input lines and is copied unchanged into the output row, while the
// rows themselves end in LF.
void TestCli::batchFromStandardInput()
{
    // A byte order mark, CR LF, a header in capitals and a quoted field over
    // two lines, whose line break the trade box would not take.
    const Run run = calc({ QStringLiteral("--batch"), QStringLiteral("-") },
        "\xEF\xBB\xBFUnits,Purchase,Selling\r\n"
        "\"1000\r\n\",5,6\r\n"
        "10,1,0.5\r\n");
    QCOMPARE(run.out,
        batchHeader
            + "\"1000\r\n\",5,6,5065,5.105,5.891,105,0,80,40,40,25,5960,18,"
              "895,\n"
              "10,1,0.5,22,3.403,-1.889,24,0,24,12,12,0,-7,-132,-29,\n");
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);

    // Only the first row can be a header; a later "units" row is a trade.
    const Run later = calc(
        { QStringLiteral("--batch"), QStringLiteral("-") }, "1000,5,6\nunits,purchase,selling\n");
    // The second "units" row is a trade. "units" and "purchase" give Error001 and Error002, and
    // "selling" reads as 0, which is allowed, so there is no Error003.
    QCOMPARE(later.out,
        batchHeader
            + "1000,5,6,5065,5.105,5.891,105,0,80,40,40,25,5960,18,895,\n"
              "units,purchase,selling,,,,,,,,,,,,,Error001;Error002\n");
    QCOMPARE(later.exitCode, 1);

    // Text that is not UTF-8 is not guessed at.
    const Run latin = calc({ QStringLiteral("--batch"), QStringLiteral("-") },
        "1000,\xA3"
        "5,6\n10,1,0.5\n");
    QCOMPARE(latin.out, batchHeader + "10,1,0.5,22,3.403,-1.889,24,0,24,12,12,0,-7,-132,-29,\n");
    QCOMPARE(latin.err,
        QByteArray("tarnwick-calc: standard input, line 1: not UTF-8 text; row skipped\n"));
    QCOMPARE(latin.exitCode, 1);

    // No rows at all: the header alone.
    const Run empty = calc({ QStringLiteral("--batch"), QStringLiteral("-") });
    QCOMPARE(empty.out, batchHeader);
    QCOMPARE(empty.exitCode, 0);
}

// Uses the "--batch=-" form with the flat-fee schedule. The second row starts with a UTF-8 pound,
// so its units read as 0 (Error001), while the first row matches displayFlat's figures.
void TestCli::batchUnderFlatFee()
{
    const Run run = calc({ QStringLiteral("--batch=-"), QStringLiteral("--settings"),
                             write(QStringLiteral("work/flat.txt"), flatFile) },
        "1000,5,6\n\xC2\xA3"
        "1000,5,6\n");
    QCOMPARE(run.out,
        batchHeader
            + "1000,5,6,5037,5.049,5.946,49,0,24,12,12,25,5988,19,951,\n"
              "£1000,5,6,,,,,,,,,,,,,Error001\n");
    QCOMPARE(run.exitCode, 1);
}

// A file's name is shown as it is, whatever it holds.
void TestCli::batchMessageNamesTheFileAsItIs()
{
    // The name contains "%2 %1". Any placeholder substitution applied to the message after the
    // name was put in would change it and fail the comparison.
    QVERIFY(!write(QStringLiteral("work/rates %2 %1.csv"), "1000,5\"x,6\n").isEmpty());
    const Run run = calc({ QStringLiteral("--batch"), QStringLiteral("rates %2 %1.csv") });
    QCOMPARE(
        run.err, QByteArray("tarnwick-calc: rates %2 %1.csv, line 1: stray quote; row skipped\n"));
    QCOMPARE(run.exitCode, 1);
}

// A batch file that cannot be opened gives the system's error text, no header and exit status 2.
void TestCli::batchInputMissing()
{
    const Run run = calc({ QStringLiteral("--batch"), QStringLiteral("none.csv") });
    QCOMPARE(
        run.err, QByteArray("tarnwick-calc: cannot read none.csv: No such file or directory\n"));
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.exitCode, 2);
}

// /dev/full fails every write with "No space left on device". A single trade, a batch and --help
// must each report this on stderr and exit with 2.
void TestCli::outputCannotBeWritten()
{
    QString rows;
    // 20000 rows of 9 bytes is 180000 bytes of input, enough that the batch's output cannot all be
    // held back in a buffer before the first write fails.
    for (int i = 0; i < 20000; ++i)
        rows += QStringLiteral("1000,5,6\n");
    for (const QStringList &arguments :
        { QStringList { QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6") },
            QStringList { QStringLiteral("--batch"), QStringLiteral("-") },
            QStringList { QStringLiteral("--help") } }) {
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(m_program, arguments);
        QVERIFY(process.waitForStarted());
        process.write(rows.toLatin1());
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.readAllStandardError(),
            QByteArray("tarnwick-calc: cannot write the output: No space left on device\n"));
        QCOMPARE(process.exitCode(), 2);
    }
}

// Each row is a selling-price question under the default schedule, with its one-line answer and
// exit status. Answers print with up to three decimals and no trailing zeros, as in "1.01" and
// "12140.48".
void TestCli::sellingPriceAnswers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<int>("exitCode");
    const auto words
        = [](const char *text) { return QString::fromUtf8(text).split(QLatin1Char(' ')); };
    // Under the default schedule. The report's estimate for 20000 at 1 is
    // 1.009, at which the sale still loses 0.48.
    QTest::newRow("break-even, 20000 at 1")
        << words("--breakeven 20000 1") << QByteArray("1.01\n") << 0;
    // The sale passes 10000 and pays the levy: the report's 1.013 loses.
    QTest::newRow("break-even, 10000 at 1")
        << words("--breakeven 10000 1") << QByteArray("1.014\n") << 0;
    // For 1000 at 5 the answer equals the report's break-even, 5.105.
    QTest::newRow("break-even, 1000 at 5")
        << words("--breakeven 1000 5") << QByteArray("5.105\n") << 0;
    QTest::newRow("break-even, 1 at 12000")
        << words("--breakeven 1 12000") << QByteArray("12140.48\n") << 0;
    QTest::newRow("a profit of 500")
        << words("--target-profit 500 1000 5") << QByteArray("5.605\n") << 0;
    QTest::newRow("a margin of 10 %")
        << words("--target-margin 10 1000 5") << QByteArray("5.612\n") << 0;
    // A negative target: a loss of at most 50.
    QTest::newRow("a negative target before --")
        << words("--target-profit -50 -- 1000 5") << QByteArray("5.055\n") << 0;
    QTest::newRow("a negative target after =")
        << words("--target-profit=-50 1000 5") << QByteArray("5.055\n") << 0;
    // A margin of -100 %: at 0 the minimum commission still costs 11.99
    // and the margin is below -100 %; at 0.012 the sale brings 0.01.
    QTest::newRow("a negative margin")
        << words("--target-margin -100 1000 5") << QByteArray("0.012\n") << 0;
    // The limit is the message's 2147483.647. A target no price reaches prints Error011 on stdout
    // and exits with 1.
    QTest::newRow("no price reaches it")
        << words("--target-profit 10000000000 1000 5")
        << QByteArray("Error011: No selling price up to 2147483.647 reaches the target\n") << 1;
    // The trade is checked as a request with the selling text "0".
    QTest::newRow("units that fail")
        << words("--breakeven 0 5")
        << QByteArray("\n\nError001: Must enter a positive number of units\n") << 1;
    QTest::newRow("an empty purchase text is missing")
        << QStringList { QStringLiteral("--breakeven"), QStringLiteral("10"), QString() }
        << QByteArray("\n\nError002: Must enter a positive starting unit price\n") << 1;
}

// Every answer, Error011 included, goes to stdout, and stderr stays empty.
void TestCli::sellingPriceAnswers()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);
    QFETCH(int, exitCode);
    const Run run = calc(arguments);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, exitCode);
}

// A sweep writes, for each price, the very row the batch writes for the same
// three texts, the price written as the report writes a price.
void TestCli::sweepWritesTheBatchRows()
{
    // From 9.995 to 10.005 in steps of 0.002 gives six prices: 9.995, 9.997, 9.999, 10.001, 10.003
    // and 10.005.
    const Run sweep = calc(QString::fromUtf8("--sweep 9.995 10.005 0.002 -- 1000 10").split(u' '));
    QCOMPARE(sweep.exitCode, 0);
    QCOMPARE(sweep.err, QByteArray());
    // The same six trades as a batch in CR LF lines. The sweep's output must equal the batch's
    // byte for byte.
    const QByteArray trades = "1000,10,9.995\r\n1000,10,9.997\r\n1000,10,9.999\r\n"
                              "1000,10,10.001\r\n1000,10,10.003\r\n1000,10,10.005\r\n";
    const Run batch = calc({ QStringLiteral("--batch"), QStringLiteral("-") }, trades);
    QCOMPARE(batch.exitCode, 0);
    QCOMPARE(sweep.out, batch.out);
    // Seven lines: the header and six rows.
    QCOMPARE(sweep.out.count('\n'), 7);
    // The sale passes 10000 between 9.999 and 10.001, and pays the levy.
    QVERIFY(sweep.out.contains("1000,10,9.999,10090,10.13,9.87,130,0,80,40,40,50,9959,-1,-131,\n"));
    QVERIFY(sweep.out.contains(
        "1000,10,10.001,10090,10.13,9.871,130,0.25,80,40,40,50,9961,-1,-129,\n"));

    // Rows that fail set the exit status, as in a batch.
    const Run failing = calc(QString::fromUtf8("--sweep 1 1 1 -- abc 10").split(u' '));
    QCOMPARE(failing.out, batchHeader + "abc,10,1,,,,,,,,,,,,,Error001\n");
    QCOMPARE(failing.exitCode, 1);
}

// The comparison CSV header has 18 columns and ends in CR LF, unlike the batch's LF.
const QByteArray compareHeader
    = "schedule,currency,units,purchase,selling,amount_risked,breakeven,exact_breakeven,fees,"
      "commission_purchase,commission_sale,stamp_duty,levy,recovered,margin_pct,net_profit,"
      "cheapest,errors\r\n";

// The compare window's CSV: each file's figures to the penny, exact
// break-even included, the cheapest marked.
void TestCli::compareSchedules()
{
    write(QStringLiteral("work/default.txt"), defaultFile);
    write(QStringLiteral("work/flat 12.txt"), flatFile);
    // A rate with a minimum and no maximum.
    write(QStringLiteral("work/rate.txt"),
        "1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n1\r\n1\r\n0\r\n1\r\n1\r\n0\r\n\xA3\r\n"
        "\r\n\r\n\r\n");
    const Run run = calc({ QStringLiteral("--compare"), QStringLiteral("default.txt"),
        QStringLiteral("--compare=flat 12.txt"), QStringLiteral("--compare"),
        QStringLiteral("rate.txt"), QStringLiteral("1000"), QStringLiteral("5"),
        QStringLiteral("6") });
    QCOMPARE(run.err, QByteArray());
    // Figures here are to the penny. For default.txt, fees 104.98 = 39.99 + 39.99 + 25.00, net
    // 895.02 = 5960.01 - 5064.99, and margin 895.02 / 5064.99 is 17.67%. rate.txt's commission
    // grows with the amount (50.00 on 5000, 60.00 on 6000), and its two break-even columns differ:
    // 5.126 against 5.127.
    QCOMPARE(run.out,
        compareHeader
            + "default.txt,\xC2\xA3,1000,5,6,5064.99,5.105,5.105,104.98,39.99,39.99,25.00,0.00,"
              "5960.01,17.67,895.02,,\r\n"
              "flat 12.txt,\xC2\xA3,1000,5,6,5037.00,5.049,5.049,49.00,12.00,12.00,25.00,0.00,"
              "5988.00,18.88,951.00,yes,\r\n"
              "rate.txt,\xC2\xA3,1000,5,6,5075.00,5.126,5.127,135.00,50.00,60.00,25.00,0.00,"
              "5940.00,17.04,865.00,,\r\n");
    QCOMPARE(run.exitCode, 0);

    // Minimums of 11.99 and 12.49 are not both 12.
    QByteArray higher = defaultFile;
    higher.replace("11.99", "12.49");
    write(QStringLiteral("work/higher.txt"), higher);
    const Run small = calc({ QStringLiteral("--compare"), QStringLiteral("default.txt"),
        QStringLiteral("--compare"), QStringLiteral("higher.txt"), QStringLiteral("10"),
        QStringLiteral("1"), QStringLiteral("2") });
    QCOMPARE(small.out,
        compareHeader
            + "default.txt,\xC2\xA3,10,1,2,22.04,3.403,3.404,24.03,11.99,11.99,0.05,0.00,8.01,"
              "-63.66,-14.03,yes,\r\n"
              "higher.txt,\xC2\xA3,10,1,2,22.54,3.503,3.504,25.03,12.49,12.49,0.05,0.00,7.51,"
              "-66.68,-15.03,,\r\n");
    QCOMPARE(small.exitCode, 0);
}

// A file that gives no figures has its row, with its message in errors; the
// other rows still print, and the exit status says that not every row has
// figures.
void TestCli::compareFailures_data()
{
    QTest::addColumn<QString>("second"); // the second schedule's name
    QTest::addColumn<QByteArray>("bytes"); // null: no such file; "folder": a folder
    QTest::addColumn<QByteArray>("row");

    QTest::newRow("a schedule whose request fails")
        << "bad.txt"
        << QByteArray("-1\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n"
                      "\xA3\r\n\r\n\r\n\r\n")
        << QByteArray("bad.txt,\xC2\xA3,1000,5,6,,,,,,,,,,,,,Error009: Commission must be "
                      "greater than 0% and less then 100%\r\n");
    // When no schedule was read, the currency field is empty. When the schedule was read and only
    // the request failed, it is filled.
    QTest::newRow("a missing schedule")
        << "none.txt" << QByteArray()
        << QByteArray("none.txt,,1000,5,6,,,,,,,,,,,,,none.txt: no such file\r\n");
    // The message holds a comma, so it is quoted as a CSV field. The shopping-list message has
    // none and is not quoted.
    QTest::newRow("a schedule cut short")
        << "short.txt" << QByteArray("1.00\r\n11.99\r\n")
        << QByteArray("short.txt,,1000,5,6,,,,,,,,,,,,,\"Not a schedule file: short.txt (line 3: "
                      "missing, the file ends after line 2)\"\r\n");
    QTest::newRow("a shopping list")
        << "shopping.txt" << QByteArray("Milk\nEggs\nBread\n")
        << QByteArray("shopping.txt,,1000,5,6,,,,,,,,,,,,,Not a schedule file: shopping.txt "
                      "(line 1: the commission rate is not a number)\r\n");
    QTest::newRow("a folder in its place")
        << "folder.txt" << QByteArray("folder")
        << QByteArray("folder.txt,,1000,5,6,,,,,,,,,,,,,\"folder.txt: cannot be read (no "
                      "permission, or not a file)\"\r\n");
}

// default.txt is the only row with figures, so it is marked cheapest. The failed file's message
// appears only in its row: stderr stays empty and the exit status is 1.
void TestCli::compareFailures()
{
    QFETCH(QString, second);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, row);
    write(QStringLiteral("work/default.txt"), defaultFile);
    if (bytes == "folder")
        QVERIFY(QDir(m_dir.filePath(QStringLiteral("work"))).mkdir(second));
    else if (!bytes.isNull())
        write(QStringLiteral("work/") + second, bytes);
    const Run run = calc(
        { QStringLiteral("--compare"), QStringLiteral("default.txt"), QStringLiteral("--compare"),
            second, QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6") });
    QCOMPARE(run.out,
        compareHeader
            + "default.txt,\xC2\xA3,1000,5,6,5064.99,5.105,5.105,104.98,39.99,39.99,25.00,0.00,"
              "5960.01,17.67,895.02,yes,\r\n"
            + row);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 1);
}

// Without "Current", the rows ranked are those in the currency of the first
// row that has figures: dollars are not pounds.
void TestCli::compareRanksOneCurrency()
{
    QByteArray cheapDollars = flatFile;
    // Replaces each 0xA3 byte with "$" and the fee of 12 with 1, so us.txt has the lowest fees
    // overall (27.00). It is still not marked, because its currency differs, and flat.txt wins
    // among the pound rows.
    cheapDollars.replace("\xA3", "$").replace("\r\n12\r\n", "\r\n1\r\n");
    write(QStringLiteral("work/none.txt"), "Milk\n");
    write(QStringLiteral("work/default.txt"), defaultFile);
    write(QStringLiteral("work/us.txt"), cheapDollars);
    write(QStringLiteral("work/flat.txt"), flatFile);
    const Run run
        = calc({ QStringLiteral("--compare=none.txt"), QStringLiteral("--compare=default.txt"),
            QStringLiteral("--compare=us.txt"), QStringLiteral("--compare=flat.txt"),
            QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6") });
    QCOMPARE(run.out,
        compareHeader
            + "none.txt,,1000,5,6,,,,,,,,,,,,,Not a schedule file: none.txt (line 1: the "
              "commission rate is not a number)\r\n"
              "default.txt,\xC2\xA3,1000,5,6,5064.99,5.105,5.105,104.98,39.99,39.99,25.00,0.00,"
              "5960.01,17.67,895.02,,\r\n"
              "us.txt,$,1000,5,6,5026.00,5.027,5.027,27.00,1.00,1.00,25.00,0.00,5999.00,19.36,"
              "973.00,,\r\n"
              "flat.txt,\xC2\xA3,1000,5,6,5037.00,5.049,5.049,49.00,12.00,12.00,25.00,0.00,"
              "5988.00,18.88,951.00,yes,\r\n");
    // Exit status 1 because none.txt has no figures.
    QCOMPARE(run.exitCode, 1);
}

// A trade text on the command line that is not wholly a number is read as
// ever, with a warning; --strict makes it an error, in the warning's words:
// no figures, exit 1. The single trade, the price answers, the sweep and the
// comparison alike.
void TestCli::misreadTexts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out"); // without --strict
    QTest::addColumn<QByteArray>("warnings");

    const auto words
        = [](const char *text) { return QString::fromUtf8(text).split(QLatin1Char(' ')); };
    QTest::newRow("one trade") << words("1,000 5 6") << displayOneUnit
                               << QByteArray("tarnwick-calc: units \"1,000\" read as 1\n");
    QTest::newRow("one trade, two texts")
        << words("1000 5x abc") << displaySoldAtZero
        << QByteArray("tarnwick-calc: purchase \"5x\" read as 5\n"
                      "tarnwick-calc: selling \"abc\" read as 0\n");
    // With units read as 1, break-even is 29.005, the same as displayOneUnit's.
    QTest::newRow("a price answer") << words("--breakeven 1,000 5") << QByteArray("29.005\n")
                                    << QByteArray("tarnwick-calc: units \"1,000\" read as 1\n");
    // The units text is echoed as "1,000" in quotes because it holds a comma, and its figures are
    // those of one unit.
    QTest::newRow("a sweep") << words("--sweep 6 6 1 -- 1,000 5")
                             << batchHeader
            + "\"1,000\",5,6,17,29.005,-17.891,24,0,24,12,12,0,-6,-135,-23,\n"
                             << QByteArray("tarnwick-calc: units \"1,000\" read as 1\n");
    // The selling text reads as 0, so the sale pays only the 11.99 minimum. Fees are 39.99 + 11.99
    // + 25.00 = 76.98, recovered is -11.99, and net is -11.99 - 5064.99 = -5076.98.
    QTest::newRow("a comparison") << words("--compare default.txt 1000 5 \xC2\xA3"
                                           "6")
                                  << compareHeader
            + "default.txt,\xC2\xA3,1000,5,\xC2\xA3"
              "6,5064.99,5.105,5.105,76.98,39.99,11.99,"
              "25.00,0.00,-11.99,-100.24,-5076.98,yes,\r\n"
                                  << QByteArray("tarnwick-calc: selling \"\xC2\xA3"
                                                "6\" read as 0\n");
}

// Each row runs twice. Without --strict it prints figures and exits with 0. With --strict it
// prints nothing on stdout, gives the same lines on stderr and exits with 1. default.txt is
// written for the comparison row and is not read by the others.
void TestCli::misreadTexts()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, warnings);
    write(QStringLiteral("work/default.txt"), defaultFile);
    const Run run = calc(arguments);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, warnings);
    QCOMPARE(run.exitCode, 0);
    const Run strict = calc(QStringList { QStringLiteral("--strict") } + arguments);
    QCOMPARE(strict.out, QByteArray());
    QCOMPARE(strict.err, warnings);
    QCOMPARE(strict.exitCode, 1);
    // Numbers pass --strict as they are.
    const Run numbers = calc({ QStringLiteral("--strict"), QStringLiteral("1000"),
        QStringLiteral("5"), QStringLiteral("6") });
    QCOMPARE(numbers.out, displayA);
    QCOMPARE(numbers.exitCode, 0);
}

// In a batch under --strict, a row with a text that is not wholly a number
// gets no figures and says why; the other rows are worked out.
void TestCli::strictBatch()
{
    const Run run
        = calc({ QStringLiteral("--strict"), QStringLiteral("--batch"), QStringLiteral("-") },
            "1000,5,6\n\"1,500\",5,6\nx,5,6y\n");
    QCOMPARE(run.out,
        batchHeader
            + "1000,5,6,5065,5.105,5.891,105,0,80,40,40,25,5960,18,895,\n"
              "\"1,500\",5,6,,,,,,,,,,,,,\"units \"\"1,500\"\" is not a number\"\n"
              "x,5,6y,,,,,,,,,,,,,\"units \"\"x\"\" is not a number; selling \"\"6y\"\" is not "
              "a number\"\n");
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 1);
}

// Twenty warnings at the most, one a line, and then their count.
void TestCli::manyMisreadRowsInABatch()
{
    QByteArray rows = "units,purchase,selling\n";
    for (int i = 0; i < 30; ++i)
        rows += "\"1,500\",5,6\n";
    const Run run = calc({ QStringLiteral("--batch"), QStringLiteral("-") }, rows);
    QByteArray warnings;
    for (int line = 2; line < 22; ++line)
        warnings
            += "tarnwick-calc: line " + QByteArray::number(line) + ": units \"1,500\" read as 1\n";
    warnings += "tarnwick-calc: 10 more texts read as their leading number (30 in all)\n";
    QCOMPARE(run.err, warnings);
    // The header and 30 rows. Every row is worked out as one unit, and the exit status stays 0
    // because warnings alone do not fail a batch without --strict.
    QCOMPARE(run.out.count('\n'), 31);
    QVERIFY(run.out.endsWith("\"1,500\",5,6,17,29.005,-17.891,24,0,24,12,12,0,-6,-135,-23,\n"));
    QCOMPARE(run.exitCode, 0);
}

// Builds a main() that runs TestCli without a GUI application. The .moc include supplies the
// meta-object code for a Q_OBJECT class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
