// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/settings_commands.h"
#include "fake_platform.h"
#include "panel_state.h"
#include "test_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarnwick;
using namespace Qt::StringLiterals;
using tarnwick::test::applySwitches;
using tarnwick::test::FakePlatform;
using tarnwick::test::ImmutableGuard;
using tarnwick::test::panelState;
using tarnwick::test::readFile;
using tarnwick::test::writeFile;

namespace {

// The default file, all 72 bytes: thirteen lines, then nine CR LF.
const QByteArray defaultFile("1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n"
                             "1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n"
                             "\xA3\r\n"
                             "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");

// The symbol a currency line of byte A3 (or UTF-8 C2 A3) reads back as; tests compare
// currencySymbol against it.
const QString pound = QStringLiteral("\u00A3");
// The panelState string the default schedule produces; first start, restore after deletion and
// reset all expect it.
const QString pct = QStringLiteral("tEG TEW TEW TEW TEW TEW");
// The panelState string after clicking Flat on the default schedule; switchLines also expects it
// when both switch lines it edits read as on.
const QString flat = QStringLiteral("TEW teG teG teG TEW TEW");

// A 16-line file from its lines, each with CR LF, as a saved file ends.
QByteArray fileOf(const QList<QByteArray> &lines)
{
    // Every line gets CR LF, the last one too, so N lines give exactly N file lines and no
    // trailing empty lines; shortFile relies on this to cut the file after lineCount lines.
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// The first sixteen lines of defaultFile without their CR LF. Index 12 holds the currency byte,
// and indices 13 to 15 hold the three empty trade texts. Tests overwrite single entries to build
// edited files.
QList<QByteArray> defaultLines()
{
    return { "1.00", "11.99", "39.99", "0.5", "25", "12", "1", "1", "1", "1", "1", "0", "\xA3", "",
        "", "" };
}

// Reads the row texts in allFeeRows order: flat, commission, min, max, stamp, PTM. saveThenRestore
// pins this order. The file itself stores the flat text sixth, after the other five.
QStringList texts(const FeePanelModel &panel)
{
    QStringList out;
    for (const FeeRow r : allFeeRows)
        out.append(panel.row(r).text);
    return out;
}

// Joins each box's title and text with " | ", the same form the expected strings use; buttons are
// checked separately where they matter.
QStringList boxLog(const FakePlatform &fake)
{
    QStringList out;
    for (const FakePlatform::Box &b : fake.boxes)
        out.append(b.title + QStringLiteral(" | ") + b.text);
    return out;
}

// Gives false when no trade texts came back at all. Otherwise it compares the three texts field by
// field.
bool sameTrade(const std::optional<TradeTexts> &trade, const TradeTexts &expected)
{
    return trade && trade->units == expected.units && trade->initial == expected.initial
        && trade->selling == expected.selling;
}

// The message of the writer's report when the settings file cannot be written.
QString writeFailure(const QString &path)
{
    // Builds the whole boxLog entry the writer shows, title and text joined as boxLog joins them,
    // with the settings path inside.
    return QStringLiteral("File Save Error! | Error, ") + path
        + QStringLiteral("\r\n file is read only or not accessable");
}

} // namespace

// QtTest calls init before each test function, so every test gets a new temporary folder and
// starts without a settings file.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void firstAndSecondStart();
    void saveThenRestore_data();
    void saveThenRestore();
    void savedFileIsByteExact();
    void everyStateComesBackAtStartUp_data();
    void everyStateComesBackAtStartUp();
    void currencyLine_data();
    void currencyLine();
    void switchLines_data();
    void switchLines();
    void loadDependsOnThePanel_data();
    void loadDependsOnThePanel();
    void shortFile_data();
    void shortFile();
    void linesKeptAsRead();
    void restoreAfterTheFileHasGone();
    void resetBringsBackTheDefaults();
    void resetWhenTheFileIsReadOnly();
    void firstStartInAReadOnlyFolder();
    void failingLookupIsReported();
    void resetAnsweredNoChangesNothing_data();
    void resetAnsweredNoChangesNothing();
    void startUpAfterAFailure_data();
    void startUpAfterAFailure();
    void saveCommands_data();
    void saveCommands();

private:
    // Replacing this in init destroys the previous QTemporaryDir, which removes that folder and
    // everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The folder path with a trailing slash; ctlinit and the commands take it as the root.
    QString m_root;
    // The settings file path. Tests read and write it directly to stage files and check what was
    // written.
    QString m_path;
};

void TestSettingsFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The slash is needed because settingsPath is expected to append the file name straight onto
    // the root.
    m_root = m_dir->path() + u'/';
    m_path = m_root + QStringLiteral("twConfig.txt");
    // Pins settingsPath to plain concatenation, so m_path is the file every command below reads
    // and writes.
    QCOMPARE(settingsPath(m_root), m_path);
}

void TestSettingsFile::firstAndSecondStart()
{
    FakePlatform fake;
    FeePanelModel panel;
    // First start in an empty folder: ctlinit writes the default file and then loads it.
    const InitResult first = ctlinit(m_root, panel, fake);

    // The file is two bytes longer than the default text. savedFileIsByteExact shows the written
    // file carries one more CR LF than settingsText returns.
    QCOMPARE(defaultSettingsText().size(), 70);
    QCOMPARE(readFile(m_path), defaultFile);
    QCOMPARE(defaultFile.size(), 72);
    QVERIFY(fake.boxes.isEmpty());
    QVERIFY(!first.error.failed());
    // With no file yet the fee panel is shown; the second start below, with a file present, shows
    // the trade panel instead.
    QCOMPARE(first.panel, ShownPanel::Fees);
    // The file's last three lines are empty, so the trade texts come back empty but present.
    QVERIFY(sameTrade(first.trade, TradeTexts {}));
    QVERIFY(first.captionsApplied);
    QCOMPARE(panelState(panel), pct);
    QCOMPARE(texts(panel),
        QStringList({ QStringLiteral("12"), QStringLiteral("1.00"), QStringLiteral("11.99"),
            QStringLiteral("39.99"), QStringLiteral("0.5"), QStringLiteral("25") }));
    QCOMPARE(currencySymbol(panel.pubcurrency), pound);
    // Every caption takes the currency symbol, and the PTM caption says pence for the pound.
    QCOMPARE(panel.captions(),
        (CurrencyCaptions { QStringLiteral("Flat Commission (\u00A3)"),
            QStringLiteral("Minimum Commission (\u00A3)"),
            QStringLiteral("Maximum Commission (\u00A3)"), QStringLiteral("PTM Levy (pence)"),
            QStringLiteral("Initial price per unit (\u00A3)"),
            QStringLiteral("Selling price per unit (\u00A3)") }));

    // A fresh model reads the file the first start wrote.
    FeePanelModel second;
    const InitResult again = ctlinit(m_root, second, fake);
    QCOMPARE(again.panel, ShownPanel::Trade);
    QVERIFY(fake.boxes.isEmpty());
    QCOMPARE(panelState(second), pct);
    QCOMPARE(texts(second), texts(panel));
    QCOMPARE(second.captions(), panel.captions());
    // Loading an existing file leaves its bytes as they were.
    QCOMPARE(readFile(m_path), defaultFile);
}

void TestSettingsFile::saveThenRestore_data()
{
    // Each row gives what is typed into the Max and Stamp boxes and what those boxes hold after a
    // save and a restart.
    QTest::addColumn<QString>("maxText");
    QTest::addColumn<QString>("stampText");
    QTest::addColumn<QString>("maxBack");
    QTest::addColumn<QString>("stampBack");
    // Max and stamp come back as plain numbers, for example "40.00" gives "40" and "0.50%" gives
    // "0.5". The commission, min and PTM texts below come back exactly as typed.
    QTest::newRow("trailing zeros and a percent sign")
        << u"40.00"_s << u"0.50%"_s << u"40"_s << u"0.5"_s;
    QTest::newRow("empty boxes") << u""_s << u""_s << u"0"_s << u"0"_s;
    QTest::newRow("plain numbers") << u"39.99"_s << u"0.5"_s << u"39.99"_s << u"0.5"_s;
    // A text with no leading number gives 0, while "5%" keeps its leading 5.
    QTest::newRow("no leading number") << u"abc"_s << u"5%"_s << u"0"_s << u"5"_s;
    // Blanks inside a number are skipped, so " 1 000" gives 1000. Reading stops at the comma, so
    // "1,5" gives 1.
    QTest::newRow("blanks inside") << u" 1 000"_s << u"1,5"_s << u"1000"_s << u"1"_s;
}

void TestSettingsFile::saveThenRestore()
{
    QFETCH(QString, maxText);
    QFETCH(QString, stampText);
    QFETCH(QString, maxBack);
    QFETCH(QString, stampBack);

    FakePlatform fake;
    FeePanelModel panel;
    ctlinit(m_root, panel, fake);
    panel.setText(FeeRow::Flat, QStringLiteral("9.95"));
    panel.setText(FeeRow::Commission, QStringLiteral(" 1.5 "));
    panel.setText(FeeRow::Min, QStringLiteral("007"));
    panel.setText(FeeRow::Max, maxText);
    panel.setText(FeeRow::Stamp, stampText);
    panel.setText(FeeRow::PTM, QStringLiteral("abc"));
    // Each click toggles that row's switch; the restored state must keep both toggles.
    panel.click(FeeRow::Min);
    panel.click(FeeRow::PTM);
    // Dollar is chosen so the restored PTM caption switches to cents.
    panel.pubcurrency = Currency::Dollar;
    const TradeTexts trade { QStringLiteral("1000"), QStringLiteral(" 2.5"), QString() };
    // savefile returns 1 when the write succeeds.
    QCOMPARE(savefile(m_root, panel, trade, fake), std::int16_t(1));
    QCOMPARE(boxLog(fake), QStringList { QStringLiteral("Success | Settings Saved") });

    FeePanelModel restored;
    const InitResult r = ctlinit(m_root, restored, fake);
    // The restart adds no box to the single "Settings Saved" box.
    QCOMPARE(fake.boxes.size(), 1);
    QCOMPARE(r.panel, ShownPanel::Trade);
    QVERIFY(sameTrade(r.trade, trade));
    QCOMPARE(panelState(restored), QStringLiteral("tEG TEW tEG TEW TEW tEG"));
    QCOMPARE(texts(restored),
        QStringList({ QStringLiteral("9.95"), QStringLiteral(" 1.5 "), QStringLiteral("007"),
            maxBack, stampBack, QStringLiteral("abc") }));
    QCOMPARE(restored.pubcurrency, Currency::Dollar);
    QCOMPARE(restored.captions().ptm, QStringLiteral("PTM Levy (cents)"));
}

void TestSettingsFile::savedFileIsByteExact()
{
    FakePlatform fake;
    FeePanelModel panel;
    ctlinit(m_root, panel, fake);
    // Toggling Max makes the ninth file line "0". Switch lines seven to twelve follow commission,
    // min, max, stamp, PTM, flat, and text lines one to six follow the same order.
    panel.click(FeeRow::Max);
    // The PTM text is written as typed, with its " p", not turned into a number.
    panel.setText(FeeRow::PTM, QStringLiteral("0.5 p"));
    const TradeTexts trade { QStringLiteral("1000"), QStringLiteral("2.5"), QString() };
    // The trade texts fill lines fourteen and fifteen; the empty third text leaves line sixteen
    // empty.
    savefile(m_root, panel, trade, fake);
    // Sixteen lines, then five empty ones.
    QCOMPARE(readFile(m_path),
        QByteArray("1.00\r\n11.99\r\n39.99\r\n0.5\r\n0.5 p\r\n12\r\n"
                   "1\r\n1\r\n0\r\n1\r\n1\r\n0\r\n"
                   "\xA3\r\n1000\r\n2.5\r\n\r\n"
                   "\r\n\r\n\r\n\r\n\r\n"));

    // A line break that reached a text anyway would shift every later line:
    // the written file keeps its sixteen lines.
    const TradeTexts broken { QStringLiteral("10\r\n"), QStringLiteral("2\n.5"),
        QStringLiteral("\r3") };
    // Line breaks are dropped from the trade texts: "10\r\n" gives 10, "2\n.5" gives 2.5 and "\r3"
    // gives 3. The text ends one CR LF short of the file, with four empty lines instead of five.
    QCOMPARE(settingsText(panel, broken),
        QStringLiteral("1.00\r\n11.99\r\n39.99\r\n0.5\r\n0.5 p\r\n12\r\n"
                       "1\r\n1\r\n0\r\n1\r\n1\r\n0\r\n"
                       "\u00A3\r\n10\r\n2.5\r\n3\r\n"
                       "\r\n\r\n\r\n\r\n"));
}

void TestSettingsFile::everyStateComesBackAtStartUp_data()
{
    // Clicks are words, and each word clicks every row whose caption starts with it.
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("state");
    QTest::newRow("percentage mode") << u""_s << pct;
    QTest::newRow("percentage, min unticked") << u"Min"_s << u"tEG TEW tEG TEW TEW TEW"_s;
    QTest::newRow("percentage, neither") << u"Min Max"_s << u"tEG TEW tEG tEG TEW TEW"_s;
    QTest::newRow("no-commission") << u"Commission"_s << u"tEG tEG teG teG TEW TEW"_s;
    QTest::newRow("flat mode") << u"Flat"_s << flat;
    QTest::newRow("flat mode, stamp and PTM off")
        << u"Flat Stamp PTM"_s << u"TEW teG teG teG tEG tEG"_s;
}

void TestSettingsFile::everyStateComesBackAtStartUp()
{
    QFETCH(QString, clicks);
    QFETCH(QString, state);
    FakePlatform fake;
    FeePanelModel panel;
    ctlinit(m_root, panel, fake);
    // Rows are matched by caption prefix, so "Min" hits the "Minimum Commission" row; each match
    // is clicked once per word.
    for (const QString &name : clicks.split(u' ', Qt::SkipEmptyParts)) {
        for (const FeeRow r : allFeeRows) {
            if (panel.caption(r).startsWith(name))
                panel.click(r);
        }
    }
    // The state is checked before saving, so the round trip is measured against a known value.
    QCOMPARE(panelState(panel), state);
    savefile(m_root, panel, TradeTexts {}, fake);

    FeePanelModel atStartUp;
    // A fresh model at start-up must rebuild the same state from the file alone.
    ctlinit(m_root, atStartUp, fake);
    QCOMPARE(panelState(atStartUp), state);
    // And restored over the same state, as the restore command does.
    ctlinit(m_root, panel, fake);
    QCOMPARE(panelState(panel), state);
}

void TestSettingsFile::currencyLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("ptm");
    // Only the exact byte A3, or its UTF-8 form, reads as the pound. Blanks around it, an empty
    // line or a word all give the dollar.
    QTest::newRow("pound") << QByteArray("\xA3") << pound << u"PTM Levy (pence)"_s;
    // As a Linux editor saves it.
    QTest::newRow("pound in UTF-8") << QByteArray("\xC2\xA3") << pound << u"PTM Levy (pence)"_s;
    QTest::newRow("a blank before pound in UTF-8")
        << QByteArray(" \xC2\xA3") << u"$"_s << u"PTM Levy (cents)"_s;
    QTest::newRow("dollar") << QByteArray("$") << u"$"_s << u"PTM Levy (cents)"_s;
    QTest::newRow("blank before pound") << QByteArray(" \xA3") << u"$"_s << u"PTM Levy (cents)"_s;
    QTest::newRow("blank after pound") << QByteArray("\xA3 ") << u"$"_s << u"PTM Levy (cents)"_s;
    QTest::newRow("empty") << QByteArray() << u"$"_s << u"PTM Levy (cents)"_s;
    QTest::newRow("a word") << QByteArray("GBP") << u"$"_s << u"PTM Levy (cents)"_s;
}

void TestSettingsFile::currencyLine()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, currency);
    QFETCH(QString, ptm);
    QList<QByteArray> lines = defaultLines();
    // Index 12 is the file's thirteenth line, the currency line.
    lines[12] = line;
    QVERIFY(writeFile(m_path, fileOf(lines)));
    FakePlatform fake;
    FeePanelModel panel;
    const InitResult r = ctlinit(m_root, panel, fake);
    // An unknown currency line raises no box; it silently means dollars.
    QVERIFY(fake.boxes.isEmpty());
    QVERIFY(r.captionsApplied);
    QCOMPARE(currencySymbol(panel.pubcurrency), currency);
    QCOMPARE(panel.captions().ptm, ptm);
    // The captions are rebuilt from whichever symbol was read.
    QCOMPARE(panel.captions().flat, QStringLiteral("Flat Commission (") + currency + u')');
    QCOMPARE(
        panel.captions().selling, QStringLiteral("Selling price per unit (") + currency + u')');
}

void TestSettingsFile::switchLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("on");
    // A line counts as on when it reads as a non-zero number. Leading blanks are skipped and
    // trailing characters ignored, so "1x", " 1", "-1" and "0.5" are all on, while "x", "yes" and
    // an empty line read as 0.
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("2") << QByteArray("2") << true;
    QTest::newRow("-1") << QByteArray("-1") << true;
    QTest::newRow("0.5") << QByteArray("0.5") << true;
    QTest::newRow("1x") << QByteArray("1x") << true;
    QTest::newRow("blank then 1") << QByteArray(" 1") << true;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("0.0") << QByteArray("0.0") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("x") << QByteArray("x") << false;
    QTest::newRow("yes") << QByteArray("yes") << false;
}

void TestSettingsFile::switchLines()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, on);
    // The stamp duty switch (line 10) and the flat switch (line 12), each
    // against the opposite of the default.
    QList<QByteArray> lines = defaultLines();
    // Index 9 is the stamp switch and index 11 the flat switch, both set from the same row.
    lines[9] = line;
    lines[11] = line;
    QVERIFY(writeFile(m_path, fileOf(lines)));
    FeePanelModel panel;
    // loadfile is called directly on a fresh panel, so no file is created and no boxes can appear.
    const LoadResult r = loadfile(m_path, panel);
    QVERIFY(!r.error.failed());
    QCOMPARE(panelState(panel),
        on ? QStringLiteral("TEW teG teG teG TEW TEW") : QStringLiteral("tEG TEW TEW TEW tEG TEW"));
}

void TestSettingsFile::loadDependsOnThePanel_data()
{
    // Each column is six digits in the order commission, min, max, stamp, PTM, flat; applySwitches
    // puts the first on the panel before loading, and the second fills the file's switch lines.
    QTest::addColumn<QString>("before"); // switches applied before the load
    QTest::addColumn<QByteArray>("lines"); // lines 7 to 12 of the file
    QTest::addColumn<QString>("after");
    QTest::newRow("flat on, loaded while flat unticked")
        << u"111110"_s << QByteArray("111111") << flat;
    QTest::newRow("flat off, min and max off, loaded while flat ticked")
        << u"000111"_s << QByteArray("100110") << pct;
    QTest::newRow("flat off, commission off, loaded while flat ticked")
        << u"000111"_s << QByteArray("000110") << pct;
    // A file a user edited by hand, with commission off but minimum on and flat off, must still
    // load to a definite state.
    QTest::newRow("hand-edited: commission 0, minimum 1, flat 0")
        << u"111110"_s << QByteArray("010110") << u"tEG tEG TeW teG TEW TEW"_s;
    QTest::newRow("flat on, commission on, loaded while flat ticked")
        << u"000111"_s << QByteArray("100111") << u"TEW TeW tEG tEG TEW TEW"_s;
}

void TestSettingsFile::loadDependsOnThePanel()
{
    QFETCH(QString, before);
    QFETCH(QByteArray, lines);
    QFETCH(QString, after);
    QList<QByteArray> file = defaultLines();
    // Each digit becomes one one-byte line, and indices 6 to 11 are the file's seventh to twelfth
    // lines.
    for (int i = 0; i < 6; ++i)
        file[6 + i] = lines.mid(i, 1);
    QVERIFY(writeFile(m_path, fileOf(file)));
    FakePlatform fake;
    FeePanelModel panel;
    // The switches are set before the restore, since the result depends on what is ticked when the
    // load runs.
    applySwitches(panel, before);
    const SettingsCommandResult r = restoreSettingsCommand(m_root, panel, fake);
    QVERIFY(fake.boxes.isEmpty());
    // A file was found and read, so the trade panel is shown.
    QCOMPARE(r.init->panel, ShownPanel::Trade);
    QCOMPARE(panelState(panel), after);
}

void TestSettingsFile::shortFile_data()
{
    // A flat-mode "$" file cut short, loaded over the default settings.
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("currency");
    // The defaults in allFeeRows order, flat first.
    const QStringList defaults = { u"12"_s, u"1.00"_s, u"11.99"_s, u"39.99"_s, u"0.5"_s, u"25"_s };
    // What the full file gives in allFeeRows order. Its "50.00" and "1%" come back as "50" and
    // "1", so max and stamp are converted when read.
    const QStringList all = { u"9.95"_s, u"2.5"_s, u"5"_s, u"50"_s, u"1"_s, u"10"_s };
    // Even an empty file counts as input past its end, and nothing on the panel changes.
    QTest::newRow("empty file") << 0 << defaults << pct << pound;
    // Three lines replace only the commission, min and max texts; the flat, stamp and PTM texts
    // keep their defaults.
    QTest::newRow("three lines") << 3
                                 << QStringList { u"12"_s, u"2.5"_s, u"5"_s, u"50"_s, u"0.5"_s,
                                        u"25"_s }
                                 << pct << pound;
    QTest::newRow("nine lines: three switches applied")
        << 9 << all << u"tEG tEG teG teG TEW TEW"_s << pound;
    QTest::newRow("thirteen lines: no trade texts")
        << 13 << all << u"TEW teG teG teG TEW tEG"_s << u"$"_s;
    // Fifteen lines still fail, because the sixteenth line is read too.
    QTest::newRow("fifteen lines") << 15 << all << u"TEW teG teG teG TEW tEG"_s << u"$"_s;
}

void TestSettingsFile::shortFile()
{
    QFETCH(int, lineCount);
    QFETCH(QStringList, boxes);
    QFETCH(QString, state);
    QFETCH(QString, currency);

    FakePlatform fake;
    FeePanelModel panel;
    ctlinit(m_root, panel, fake);
    const CurrencyCaptions before = panel.captions();

    // A complete sixteen-line flat-mode dollar file; each row keeps only its first lineCount
    // lines.
    const QList<QByteArray> full = { "2.5", "5", "50.00", "1%", "10", "9.95", "0", "0", "0", "1",
        "0", "1", "$", "10", "3", "4" };
    QVERIFY(writeFile(m_path, fileOf(full.mid(0, lineCount))));
    const SettingsCommandResult r = restoreSettingsCommand(m_root, panel, fake);

    // A single error box, however many lines were read before the end.
    QCOMPARE(boxLog(fake),
        QStringList { QStringLiteral("Error! | Error: 62\r\nInput past end of file") });
    QCOMPARE(r.init->error.number, 62);
    // On this error no panel is chosen, no trade texts return and the captions are not rebuilt.
    // The captions therefore stay as before, even when "$" was read.
    QCOMPARE(r.init->panel, ShownPanel::None);
    QVERIFY(!r.init->trade);
    QVERIFY(!r.init->captionsApplied);
    // The bottom status still reports the restore despite the failed load.
    QCOMPARE(
        r.statusBot, std::optional<QString>(QStringLiteral("Variables restored from config file")));
    QCOMPARE(texts(panel), boxes);
    QCOMPARE(panelState(panel), state);
    QCOMPARE(currencySymbol(panel.pubcurrency), currency);
    QCOMPARE(panel.captions(), before);

    // No file is left open: the file can be replaced and read at once.
    QVERIFY(writeFile(m_path, defaultFile));
    FakePlatform quiet;
    QCOMPARE(restoreSettingsCommand(m_root, panel, quiet).init->panel, ShownPanel::Trade);
    QVERIFY(quiet.boxes.isEmpty());
}

void TestSettingsFile::linesKeptAsRead()
{
    // Box texts longer than the 100 characters a user may type are kept
    // whole; control characters and bytes without a character are kept as
    // read; a lone CR ends a line; lines after the sixteenth are not read.
    const QByteArray longText(150, '7');
    // Line one is 150 characters and line two ends with a lone CR. The switch lines are split by
    // lone CRs, and the lines after the sixteenth say garbage and pound.
    QByteArray bytes = longText + "\r\n" + "a\tb\x01" + "\r" + "39.99\r\n0.5\r\n25 \r\n12\r\n"
        + "1\r1\r1\r1\r1\r0\r\n$\r\n  10 units\r\n\x80 9\r\n4\r\n" + "garbage\r\n\xA3\r\n";
    QVERIFY(writeFile(m_path, bytes));
    FeePanelModel panel;
    const LoadResult r = loadfile(m_path, panel);
    QVERIFY(!r.error.failed());
    // The long text comes back whole, not cut to what the box allows typing.
    QCOMPARE(panel.row(FeeRow::Commission).text, QString::fromLatin1(longText));
    QCOMPARE(panel.row(FeeRow::Min).text, QStringLiteral("a\tb\u0001"));
    QCOMPARE(panel.row(FeeRow::PTM).text, QStringLiteral("25 "));
    // The switch lines split by lone CRs still give the default state.
    QCOMPARE(panelState(panel), pct);
    // The pound line after the sixteenth is never read, so the currency stays dollar.
    QCOMPARE(panel.pubcurrency, Currency::Dollar);
    // Byte 0x80 is read as the euro sign, and the save below turns it back into 0x80.
    QVERIFY(sameTrade(r.trade,
        TradeTexts {
            QStringLiteral("  10 units"), QStringLiteral("\u20AC 9"), QStringLiteral("4") }));

    // And they are written back as they stand.
    FakePlatform fake;
    // The save writes every lone CR back as CR LF and writes nothing past line sixteen.
    savefile(m_root, panel, *r.trade, fake);
    QCOMPARE(readFile(m_path),
        longText + "\r\n" + "a\tb\x01\r\n39.99\r\n0.5\r\n25 \r\n12\r\n"
            + "1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n$\r\n  10 units\r\n\x80 9\r\n4\r\n"
            + "\r\n\r\n\r\n\r\n\r\n");
}

void TestSettingsFile::restoreAfterTheFileHasGone()
{
    FakePlatform fake;
    FeePanelModel panel;
    ctlinit(m_root, panel, fake);
    panel.click(FeeRow::Flat);
    panel.pubcurrency = Currency::Dollar;
    // With the file gone, a restore behaves like a first start.
    QVERIFY(QFile::remove(m_path));

    const SettingsCommandResult r = restoreSettingsCommand(m_root, panel, fake);
    QVERIFY(fake.boxes.isEmpty());
    // The default file is written again, and the Flat click and Dollar choice are replaced by the
    // defaults.
    QCOMPARE(readFile(m_path), defaultFile);
    QCOMPARE(r.init->panel, ShownPanel::Fees);
    QCOMPARE(panelState(panel), pct);
    QCOMPARE(currencySymbol(panel.pubcurrency), pound);
    QCOMPARE(
        r.statusBot, std::optional<QString>(QStringLiteral("Variables restored from config file")));
    QVERIFY(!r.statusTop);
}

void TestSettingsFile::resetBringsBackTheDefaults()
{
    FakePlatform fake;
    FeePanelModel panel;
    ctlinit(m_root, panel, fake);
    panel.click(FeeRow::Flat);
    panel.setText(FeeRow::Flat, QStringLiteral("5"));
    panel.pubcurrency = Currency::Dollar;
    savefile(m_root, panel,
        TradeTexts { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }, fake);
    // Earlier boxes are cleared so only the reset's question is checked.
    fake.boxes.clear();

    // Reset while flat is ticked: the default file has flat off, so the
    // flat rule brings commission, minimum and maximum back.
    fake.answers = { Answer::Yes };
    const SettingsCommandResult r = resetSettingsCommand(m_root, panel, fake);
    QCOMPARE(boxLog(fake),
        QStringList { QStringLiteral(
            "Reset Settings? | Replace the saved settings with the default schedule?") });
    QCOMPARE(fake.boxes[0].buttons, BoxButtons::YesNo);
    QCOMPARE(readFile(m_path), defaultFile);
    // After the default file is written the load finds a file, so the trade panel is shown rather
    // than the first-start fee panel.
    QCOMPARE(r.init->panel, ShownPanel::Trade);
    QVERIFY(sameTrade(r.init->trade, TradeTexts {}));
    QCOMPARE(panelState(panel), pct);
    // The flat text typed earlier is replaced by the default 12.
    QCOMPARE(panel.row(FeeRow::Flat).text, QStringLiteral("12"));
    QCOMPARE(currencySymbol(panel.pubcurrency), pound);
    QCOMPARE(panel.captions().min, QStringLiteral("Minimum Commission (\u00A3)"));
    QCOMPARE(r.statusBot, std::optional<QString>(QStringLiteral("Last Action: Config file reset")));
    QVERIFY(!r.statusTop);
}

void TestSettingsFile::resetWhenTheFileIsReadOnly()
{
    FakePlatform fake;
    FeePanelModel panel;
    ctlinit(m_root, panel, fake);
    panel.pubcurrency = Currency::Dollar;
    const TradeTexts trade { QStringLiteral("100"), QStringLiteral("2"), QStringLiteral("3") };
    savefile(m_root, panel, trade, fake);
    fake.boxes.clear();
    // The saved bytes are kept to check the failed reset leaves them untouched.
    const QByteArray saved = readFile(m_path);

    ImmutableGuard guard(m_path);
    REQUIRE_GUARD(guard);
    FeePanelModel restarted;
    fake.answers = { Answer::Yes };
    // The reset runs into a fresh model. The write fails, but the load still reads the old file,
    // so the dollar and saved trade texts come back.
    const SettingsCommandResult r = resetSettingsCommand(m_root, restarted, fake);
    // The first box is the reset question, which mid(1) skips.
    QCOMPARE(boxLog(fake).mid(1),
        QStringList({ writeFailure(m_path), QStringLiteral("Error! | Unable to save configs") }));
    QCOMPARE(readFile(m_path), saved);
    QCOMPARE(r.init->panel, ShownPanel::Trade);
    QVERIFY(sameTrade(r.init->trade, trade));
    QCOMPARE(restarted.pubcurrency, Currency::Dollar);
    // The bottom status reports the reset even though writing the default file failed.
    QCOMPARE(r.statusBot, std::optional<QString>(QStringLiteral("Last Action: Config file reset")));
}

void TestSettingsFile::firstStartInAReadOnlyFolder()
{
    // The folder is made immutable, so the settings file cannot be created.
    ImmutableGuard guard(m_dir->path());
    REQUIRE_GUARD(guard);
    FakePlatform fake;
    FeePanelModel panel;
    // Here ctlinit tries to write, reports the failure, then tries to load the file that does not
    // exist.
    const InitResult r = ctlinit(m_root, panel, fake);
    // The writer's report, initfile's message, and the failed load's report.
    QCOMPARE(boxLog(fake),
        QStringList({ writeFailure(m_path), QStringLiteral("Error! | Unable to save configs"),
            QStringLiteral("File Save Error! | Error, ") + m_path
                + QStringLiteral("\r\n invalid file name") }));
    // The load's error 53, paired with the "invalid file name" message, is the one returned.
    QCOMPARE(r.error.number, 53);
    QCOMPARE(r.panel, ShownPanel::None);
    QVERIFY(!r.trade);
    QVERIFY(!r.captionsApplied);
    // Nothing was loaded, so a fresh panel keeps its initial state, no currency and empty
    // captions.
    QCOMPARE(panelState(panel), QStringLiteral("tEM TEW TEW TEW TEW TEW"));
    QCOMPARE(panel.pubcurrency, Currency::None);
    QCOMPARE(panel.captions(), CurrencyCaptions {});
    QVERIFY(!QFile::exists(m_path));
}

void TestSettingsFile::resetAnsweredNoChangesNothing_data()
{
    // Both a No and a question closed with Escape must cancel the reset.
    QTest::addColumn<Answer>("answer");
    QTest::newRow("No") << Answer::No;
    // Escape or the window's close button on the question.
    QTest::newRow("closed without an answer") << Answer::Cancel;
}

void TestSettingsFile::resetAnsweredNoChangesNothing()
{
    QFETCH(Answer, answer);
    FakePlatform fake;
    FeePanelModel panel;
    ctlinit(m_root, panel, fake);
    panel.click(FeeRow::Flat);
    const TradeTexts trade { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") };
    savefile(m_root, panel, trade, fake);
    // An unsaved edit shows that a cancelled reset neither rewrites nor reloads anything.
    panel.setText(FeeRow::Flat, QStringLiteral("7")); // an unsaved edit
    const QByteArray saved = readFile(m_path);
    const QString before = panelState(panel);
    fake.boxes.clear();

    fake.answers = { answer };
    const SettingsCommandResult r = resetSettingsCommand(m_root, panel, fake);
    QCOMPARE(fake.boxes.size(), 1);
    QCOMPARE(fake.boxes[0].title, QStringLiteral("Reset Settings?"));
    QCOMPARE(readFile(m_path), saved);
    // A cancelled reset runs no init, so there is no init result.
    QVERIFY(!r.init);
    QCOMPARE(panelState(panel), before);
    QCOMPARE(panel.row(FeeRow::Flat).text, QStringLiteral("7"));
    QCOMPARE(r.statusBot, std::optional<QString>(QStringLiteral("No settings changed")));
    QVERIFY(!r.statusTop);
}

void TestSettingsFile::startUpAfterAFailure_data()
{
    // An empty file means no file is written before start-up.
    QTest::addColumn<QByteArray>("file"); // "" for none
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("fees");
    QTest::addColumn<QString>("currency");
    // Whether the bottom status must name the settings file.
    QTest::addColumn<bool>("namesTheFile");

    // The %1 placeholder is filled with the settings path in the test body.
    const QString missing = QStringLiteral("File Save Error! | Error, %1\r\n invalid file name");
    const QString pastEnd = QStringLiteral("Error! | Error: 62\r\nInput past end of file");
    // Nothing could be written or read: the default schedule, from memory.
    QTest::newRow("read-only folder, no file")
        << QByteArray() << true
        << QStringList { QStringLiteral("write"), QStringLiteral("Error! | Unable to save configs"),
               missing }
        << pct << QStringList { u"12"_s, u"1.00"_s, u"11.99"_s, u"39.99"_s, u"0.5"_s, u"25"_s }
        << pound << false;
    // A file cut short: what was read stays, and the bottom line says which
    // file the panels do not match.
    QTest::newRow("15 lines, flat on, dollars")
        << fileOf({ "2", "3", "40", "1", "10", "5", "0", "0", "0", "1", "1", "1", "$", "9", "8" })
        << false << QStringList { pastEnd } << flat
        << QStringList { u"5"_s, u"2"_s, u"3"_s, u"40"_s, u"1"_s, u"10"_s } << QStringLiteral("$")
        << true;
    // With only five lines the flat text and currency are never reached, so the flat text is
    // empty, the currency is None and no captions are applied.
    QTest::newRow("5 lines, no currency yet")
        << fileOf({ "2", "3", "40", "1", "10" }) << false << QStringList { pastEnd }
        << QStringLiteral("tEM TEW TEW TEW TEW TEW")
        << QStringList { u""_s, u"2"_s, u"3"_s, u"40"_s, u"1"_s, u"10"_s } << QString() << true;
}

void TestSettingsFile::startUpAfterAFailure()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, readOnlyFolder);
    QFETCH(QStringList, boxes);
    QFETCH(QString, state);
    QFETCH(QStringList, fees);
    QFETCH(QString, currency);
    QFETCH(bool, namesTheFile);

    if (!file.isEmpty())
        QVERIFY(writeFile(m_path, file));
    std::optional<ImmutableGuard> guard;
    if (readOnlyFolder) {
        guard.emplace(m_dir->path());
        REQUIRE_GUARD(*guard);
    }
    FakePlatform fake;
    FeePanelModel panel;
    const SettingsCommandResult r = settingsStartUp(m_root, panel, fake);

    QStringList expectedBoxes;
    for (const QString &b : boxes)
        expectedBoxes.append(b == QLatin1String("write") ? writeFailure(m_path) : b.arg(m_path));
    QCOMPARE(boxLog(fake), expectedBoxes);
    QVERIFY(r.init);
    // After each of these failures start-up still shows the fee panel.
    QCOMPARE(r.init->panel, ShownPanel::Fees);
    QCOMPARE(panelState(panel), state);
    QCOMPARE(texts(panel), fees);
    QCOMPARE(currencySymbol(panel.pubcurrency), currency);
    // Captions are applied only when a currency was read.
    QCOMPARE(r.init->captionsApplied, !currency.isEmpty());
    if (!currency.isEmpty())
        QCOMPARE(panel.captions().flat, QStringLiteral("Flat Commission (%1)").arg(currency));
    // Only a file that exists but is cut short is named in the bottom status.
    QCOMPARE(r.statusBot,
        namesTheFile
            ? std::optional<QString>(QStringLiteral("Settings not fully loaded: ") + m_path)
            : std::nullopt);
    QVERIFY(!r.statusTop);
    // A failed start-up never writes or changes the file.
    if (file.isEmpty())
        QVERIFY(!QFile::exists(m_path)); // nothing was written
    else
        QCOMPARE(readFile(m_path), file);
}

void TestSettingsFile::failingLookupIsReported()
{
    // A folder name the lookup cannot take: the failure goes to showerror
    // with the settings path as file and nothing else runs.
    const QString root = m_root + QChar(u'\0') + u'/';
    FakePlatform fake;
    FeePanelModel panel;
    const InitResult r = ctlinit(root, panel, fake);
    QCOMPARE(boxLog(fake),
        QStringList { QStringLiteral("File Save Error! | Error, \r\n Bad/invalid file name") });
    // The lookup fails with 52 and "Bad/invalid file name", and neither write nor load follows.
    QCOMPARE(r.error.number, 52);
    QCOMPARE(r.panel, ShownPanel::None);
    // The panel keeps a fresh model's initial state.
    QCOMPARE(panelState(panel), QStringLiteral("tEM TEW TEW TEW TEW TEW"));
}

void TestSettingsFile::saveCommands_data()
{
    // Whether the menu command runs or the default-save button.
    QTest::addColumn<bool>("menu");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("bottom");
    // The bottom line's text after a successful save.
    const QString saved = QStringLiteral("Variables saved to the config file");
    // The menu command sets this top line whether or not the write succeeds; the button leaves the
    // top line empty.
    const QString lastAction = QStringLiteral("Last Action: Variables saved to the config file");
    const QStringList ok { QStringLiteral("Success | Settings Saved") };
    // The writer's box followed by the command's own error box; the placeholder is filled once
    // m_path is known.
    const QStringList failed { QStringLiteral("<write failure>"),
        QStringLiteral("Error! | Error Saving Config File") };
    QTest::newRow("menu") << true << true << ok << lastAction << saved;
    QTest::newRow("button") << false << true << ok << QString() << saved;
    QTest::newRow("menu, cannot write") << true << false << failed << lastAction << QString();
    QTest::newRow("button, cannot write") << false << false << failed << QString() << QString();
}

void TestSettingsFile::saveCommands()
{
    QFETCH(bool, menu);
    QFETCH(bool, writable);
    QFETCH(QStringList, messages);
    QFETCH(QString, top);
    QFETCH(QString, bottom);
    // QtTest runs the data function before init sets this test's path, so the placeholder is
    // replaced here.
    messages.replaceInStrings(QStringLiteral("<write failure>"), writeFailure(m_path));

    FakePlatform fake;
    FeePanelModel panel;
    ctlinit(m_root, panel, fake);
    // The file as the start-up wrote it, to tell whether the save changed it.
    const QByteArray before = readFile(m_path);
    // Toggling Stamp makes a successful save differ from the default file.
    panel.click(FeeRow::Stamp);
    const TradeTexts trade { QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7") };

    std::optional<ImmutableGuard> guard;
    if (!writable) {
        guard.emplace(m_path);
        REQUIRE_GUARD(*guard);
    }
    // The bottom line must read its text before the success box shows.
    QString bottomLine;
    QStringList bottomAtBoxes;
    // Each box records the bottom line at the moment it shows, which proves the bottom line was
    // set before the box.
    fake.onShow = [&](const FakePlatform::Box &) { bottomAtBoxes.append(bottomLine); };
    const StatusLine statusBot = [&](const QString &text) { bottomLine = text; };
    const SettingsCommandResult r = menu
        ? saveSettingsCommand(m_root, panel, trade, fake, statusBot)
        : saveDefaultCommand(m_root, panel, trade, fake, statusBot);
    QCOMPARE(boxLog(fake), messages);
    QCOMPARE(r.statusTop.value_or(QString()), top);
    QCOMPARE(bottomLine, bottom);
    // The last box must already see the final bottom line.
    QCOMPARE(bottomAtBoxes.last(), bottom);
    // A save runs no load, so there is no init result.
    QVERIFY(!r.init);
    if (writable) {
        QVERIFY(readFile(m_path) != before);
    } else {
        QCOMPARE(readFile(m_path), before);
        // The failed save leaves the Stamp click on the panel, since nothing is reloaded.
        QCOMPARE(panelState(panel), QStringLiteral("tEG TEW TEW TEW tEG TEW"));
    }
}

// Runs the tests with a QCoreApplication, without creating any GUI.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
