// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/window/main_window_model.h"
#include "model_fixture.h"
#include "test_files.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tarnwick;
using tarnwick::test::Started;

namespace {

// The text that both status lines show after startup, and keep until something else is written to
// them.
const QString ready = QStringLiteral("Tarnwick Is Ready To Roll");

} // namespace

class TestMainWindowModel : public QObject
{
    Q_OBJECT

private:
    // One temporary folder is shared by every test function as the program's root; it holds
    // twConfig.txt and every schedule written here.
    QTemporaryDir m_dir;

private Q_SLOTS:
    // A fixed C locale keeps the number texts compared below the same on any machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    // init runs before each test, so each start begins with no saved settings unless the test
    // writes its own twConfig.txt first.
    void init() { QFile::remove(m_dir.filePath(QStringLiteral("twConfig.txt"))); }

    void startUpChoosesTheTab()
    {
        {
            // The inner block destroys first before second is built, so second sees only what
            // saveSettings wrote to the folder.
            Started first(m_dir.path());
            QCOMPARE(first.model->tab(), Tab::Variables);
            QCOMPARE(first.model->root(), m_dir.path() + QLatin1Char('/'));
            QCOMPARE(first.model->statusTop(), ready);
            QCOMPARE(first.model->statusBot(), ready);
            QVERIFY(!first.model->outputEnabled());
            QVERIFY(!first.model->saveResultsEnabled());
            // initcalc takes units, initial price and selling price in that order, as the getters
            // checked after the restart show.
            first.model->initcalc(QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("2"));
            first.model->saveSettings();
        }
        Started second(m_dir.path());
        // With no settings file the start opens on Variables; once settings are saved, the next
        // start opens on Calculate with the three trade texts restored.
        QCOMPARE(second.model->tab(), Tab::Calculate);
        QCOMPARE(second.model->getunits(), QStringLiteral("10"));
        QCOMPARE(second.model->getinitial(), QStringLiteral("1"));
        QCOMPARE(second.model->getselling(), QStringLiteral("2"));
        QCOMPARE(second.model->fees().captions().initial,
            QStringLiteral("Initial price per unit (\u00A3)"));
    }

    // Every request enables both save commands and shows the Results tab,
    // whatever its outcome.
    void calculateEnablesSavingAndShowsResults_data()
    {
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("status");
        QTest::newRow("calculated") << "1000"
                                    << "Last Action: Statistics calculated";
        // An empty units box and a value too large to use both fail with the same status line, yet
        // still enable saving and select Results.
        QTest::newRow("broken rule") << ""
                                     << "Statistics could not be calculated";
        QTest::newRow("too large") << "1e300"
                                   << "Statistics could not be calculated";
    }

    void calculateEnablesSavingAndShowsResults()
    {
        QFETCH(QString, units);
        QFETCH(QString, status);
        Started s(m_dir.path());
        // The spy counts tabSelected emissions, and one calculate must emit exactly one, carrying
        // Results.
        QSignalSpy selected(s.model.get(), &MainWindowModel::tabSelected);
        s.model->initcalc(units, QStringLiteral("5"), QStringLiteral("6"));
        s.model->calculate();
        QVERIFY(s.model->outputEnabled());
        QVERIFY(s.model->saveResultsEnabled());
        QCOMPARE(s.model->statusBot(), status);
        QCOMPARE(s.model->tab(), Tab::Results);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected[0][0].value<Tab>(), Tab::Results);
    }

    // The save command's check: without results it says so and disables the
    // trade panel's button only; with results it lets the dialog open.
    void saveResultsCheck()
    {
        Started s(m_dir.path());
        s.model->calculate(); // every box empty: no results
        // With no results the check refuses and shows "No Results!". outputEnabled stays off while
        // saveResultsEnabled is on. The check keeps no memory, so the second call shows a second
        // box.
        QVERIFY(!s.model->checkSaveResults());
        QCOMPARE(s.fake.boxes.size(), 1);
        QCOMPARE(s.fake.boxes[0].title, QStringLiteral("No Results!"));
        QVERIFY(!s.model->outputEnabled());
        QVERIFY(s.model->saveResultsEnabled());
        QVERIFY(!s.model->checkSaveResults());
        QCOMPARE(s.fake.boxes.size(), 2);

        s.model->initcalc(QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6"));
        s.model->calculate();
        QVERIFY(s.model->outputEnabled());
        // After a successful calculate the check passes without showing a box, so the box count
        // stays at two.
        QVERIFY(s.model->checkSaveResults());
        QCOMPARE(s.fake.boxes.size(), 2);
        QVERIFY(s.model->results().pubfiletext().startsWith(QStringLiteral("Data saved:")));
    }

    // A note says how a text that is not wholly a number was read, until
    // that text changes.
    void readNotesLastUntilTheTextChanges()
    {
        Started s(m_dir.path());
        // "1,000" is read only up to the comma, giving 1, and a lone blank gives 0. "5" reads
        // whole and gets no note. The notes are indexed by units, initial price and selling price.
        s.model->initcalc(QStringLiteral("1,000"), QStringLiteral("5"), QStringLiteral(" "));
        s.model->calculate();
        using Notes = std::array<std::optional<QString>, 3>;
        QCOMPARE(s.model->readNotes(),
            (Notes { QStringLiteral("read as 1"), std::nullopt, QStringLiteral("read as 0") }));
        // Passing the same texts again keeps the note, because the units text has not changed.
        s.model->initcalc(QStringLiteral("1,000"), QStringLiteral("5"), QStringLiteral(" "));
        QCOMPARE(s.model->readNotes()[0], std::optional(QStringLiteral("read as 1")));
        // A changed units text drops its note at once, with no calculate in between, even though
        // "1,0001" would not read whole either; the selling note stays.
        s.model->setTradeText(TradeBox::Units, QStringLiteral("1,0001"));
        QCOMPARE(s.model->readNotes(),
            (Notes { std::nullopt, std::nullopt, QStringLiteral("read as 0") }));
    }

    void tradeTextsNeverHoldALineBreak()
    {
        Started s(m_dir.path());
        // The trailing "\r\n" is stripped when the text is stored.
        s.model->setTradeText(TradeBox::Selling, QStringLiteral("6\r\n"));
        QCOMPARE(s.model->getselling(), QStringLiteral("6"));
    }

    // A hint stays on the top line until another text replaces it; an empty
    // hint (the pointer leaving a control) leaves it.
    void hints()
    {
        Started s(m_dir.path());
        // changed fires only once: the first hint changes the top line, and the empty hint changes
        // nothing and emits nothing.
        QSignalSpy changed(s.model.get(), &MainWindowModel::changed);
        s.model->showHint(QStringLiteral("View Results"));
        QCOMPARE(s.model->statusTop(), QStringLiteral("View Results"));
        s.model->showHint(QString());
        QCOMPARE(s.model->statusTop(), QStringLiteral("View Results"));
        QCOMPARE(changed.size(), 1);
        // Hints write only the top line.
        QCOMPARE(s.model->statusBot(), ready);
    }

    // The settings saver writes the bottom line before its box shows; the
    // menu command adds the top line.
    void saveSettingsWritesTheLines()
    {
        Started s(m_dir.path());
        QString bottomAtBox;
        // onShow runs while the fake shows a box, so it captures the bottom line as it was at that
        // moment.
        s.fake.onShow = [&](const auto &) { bottomAtBox = s.model->statusBot(); };
        s.model->saveSettings();
        QCOMPARE(bottomAtBox, QStringLiteral("Variables saved to the config file"));
        QCOMPARE(s.model->statusTop(),
            QStringLiteral("Last Action: Variables saved to the config file"));
        Started button(m_dir.path());
        // saveDefault is the button path: it writes only the bottom line and leaves the top line
        // at ready.
        button.model->saveDefault();
        QCOMPARE(button.model->statusTop(), ready);
        QCOMPARE(button.model->statusBot(), QStringLiteral("Variables saved to the config file"));
    }

    void currencyChangesEveryCaption()
    {
        Started s(m_dir.path());
        QSignalSpy changed(s.model.get(), &MainWindowModel::changed);
        s.model->changeCurrency(Currency::Dollar);
        // One currency change emits changed once, however many captions it rewrites.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(s.model->fees().pubcurrency, Currency::Dollar);
        QCOMPARE(s.model->fees().captions().selling, QStringLiteral("Selling price per unit ($)"));
        // In dollars the PTM row's caption is given in cents.
        QCOMPARE(s.model->fees().caption(FeeRow::PTM), QStringLiteral("PTM Levy (cents)"));
    }

    // A schedule saved and opened again comes back byte for byte, in the
    // 16-line format of twConfig.txt; twConfig.txt itself is not touched.
    void scheduleSaveAndOpen()
    {
        Started s(m_dir.path());
        // These are the bytes of twConfig.txt as startup left them; they are compared later to
        // show that schedule saving leaves the file alone.
        const QByteArray config = test::readFile(m_dir.filePath(QStringLiteral("twConfig.txt")));
        // click ticks the Flat row, which the reopened schedule shows as ticked.
        s.model->fees().click(FeeRow::Flat);
        s.model->fees().setText(FeeRow::Flat, QStringLiteral("12.50"));
        s.model->changeCurrency(Currency::Dollar);
        s.model->initcalc(QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6"));
        const QString broker = m_dir.filePath(QStringLiteral("brokers/Cheap Broker.txt"));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("brokers")));

        // The fake's file dialog answers from this queue, one entry per question.
        s.fake.fileAnswers = { broker };
        s.model->saveScheduleAs();
        QCOMPARE(s.fake.fileQuestions.last().title, QStringLiteral("Save schedule as"));
        // The first save dialog opens in the root folder, written with a trailing slash.
        QCOMPARE(s.fake.fileQuestions.last().folder, m_dir.path() + QLatin1Char('/'));
        QCOMPARE(s.fake.fileQuestions.last().filters,
            (QStringList { u"Schedules (*.txt)"_qs, u"All files (*)"_qs }));
        const QByteArray saved = test::readFile(broker);
        QCOMPARE(saved,
            QByteArrayLiteral("1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12.50\r\n0\r\n0\r\n"
                              "0\r\n1\r\n1\r\n1\r\n$\r\n1000\r\n5\r\n6\r\n\r\n\r\n\r\n\r\n\r\n"));
        // A saved schedule writes only the bottom line; the top line stays ready.
        QCOMPARE(s.model->statusTop(), ready);
        QCOMPARE(s.model->statusBot(), QStringLiteral("Schedule saved: Cheap Broker.txt"));
        QCOMPARE(test::readFile(m_dir.filePath(QStringLiteral("twConfig.txt"))), config);

        Started fresh(m_dir.path());
        // focus3 moves away from Calculate first, so the tab check below shows that opening the
        // schedule selected Calculate.
        fresh.model->focus3();
        fresh.fake.fileAnswers = { broker };
        fresh.model->openSchedule();
        // The folder last used: the schedule's, not the settings folder.
        QCOMPARE(fresh.fake.fileQuestions.last().title, QStringLiteral("Open schedule"));
        QCOMPARE(fresh.model->tab(), Tab::Calculate);
        QCOMPARE(fresh.model->fees().pubcurrency, Currency::Dollar);
        QCOMPARE(fresh.model->fees().captions().flat, QStringLiteral("Flat Commission ($)"));
        QVERIFY(fresh.model->fees().row(FeeRow::Flat).ticked);
        QCOMPARE(fresh.model->getunits(), QStringLiteral("1000"));
        QCOMPARE(fresh.model->statusTop(), ready);
        QCOMPARE(fresh.model->statusBot(), QStringLiteral("Schedule opened: Cheap Broker.txt"));
        fresh.fake.fileAnswers = { m_dir.filePath(QStringLiteral("again.txt")) };
        fresh.model->saveScheduleAs();
        // This dialog starts in the brokers folder that the open dialog used, not in the root.
        QCOMPARE(fresh.fake.fileQuestions.last().folder, m_dir.filePath(QStringLiteral("brokers")));
        // Opening the schedule and saving it again reproduces the same bytes.
        QCOMPARE(test::readFile(m_dir.filePath(QStringLiteral("again.txt"))), saved);
        QCOMPARE(test::readFile(m_dir.filePath(QStringLiteral("twConfig.txt"))), config);
    }

    // A file that is not a schedule, or cannot be read, is refused whole:
    // its message, the panels and twConfig.txt as they were, and the bottom
    // line names it; a cancelled dialog does nothing.
    void scheduleThatFailsToOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // null: no such file
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message"); // %1: the file's path

        QTest::newRow("cut short") << u"short.txt"_qs << QByteArray("2.5\r\n5\r\n") << u"Error!"_qs
                                   << u"Not a schedule file: %1 (line 3: missing, the file ends "
                                      "after line 2)"_qs;
        QTest::newRow("a shopping list")
            << u"shopping.txt"_qs << QByteArray("Milk\nEggs\n1\n0\nBread\n") << u"Error!"_qs
            << u"Not a schedule file: %1 (line 1: the commission rate is not a number)"_qs;
        // With null bytes no file is written, and the failed read reports under the "File Save
        // Error!" title.
        QTest::newRow("gone") << u"gone.txt"_qs << QByteArray() << u"File Save Error!"_qs
                              << u"Error, %1\r\n invalid file name"_qs;
    }

    void scheduleThatFailsToOpen()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        QFETCH(QString, message);
        Started s(m_dir.path());
        const QString config = m_dir.filePath(QStringLiteral("twConfig.txt"));
        const QByteArray configBytes = test::readFile(config);
        const QString path = m_dir.filePath(name);
        if (!bytes.isNull())
            QVERIFY(test::writeFile(path, bytes));
        const FeeSettings before = s.model->fees().feeSettings();
        // nullopt acts as a cancelled dialog: no box is shown, and the bottom line stays ready.
        s.fake.fileAnswers = { std::nullopt };
        s.model->openSchedule();
        QVERIFY(s.fake.boxes.isEmpty());
        QCOMPARE(s.model->statusBot(), ready);

        // The tab is moved off Calculate, and the failed open must leave it at Results.
        s.model->focus3();
        s.fake.fileAnswers = { path };
        s.model->openSchedule();
        QCOMPARE(s.fake.boxes.size(), 1);
        QCOMPARE(s.fake.boxes[0].title, title);
        // The box names the full path, while the bottom line below names only the file name.
        QCOMPARE(s.fake.boxes[0].text, message.arg(path));
        // The fee settings and the pound captions are left exactly as they were before the
        // attempt.
        QCOMPARE(s.model->fees().feeSettings(), before);
        QCOMPARE(s.model->fees().captions().flat, QStringLiteral("Flat Commission (\u00A3)"));
        QCOMPARE(s.model->tab(), Tab::Results);
        QCOMPARE(s.model->statusTop(), ready);
        QCOMPARE(s.model->statusBot(), QStringLiteral("Schedule not opened: ") + name);
        QCOMPARE(test::readFile(config), configBytes);
        // The file is removed so that the next data row starts from an empty name.
        QFile::remove(path);
    }

    void scheduleThatFailsToSave()
    {
        Started s(m_dir.path());
        // The folder in this path does not exist, so the write fails.
        s.fake.fileAnswers = { m_dir.filePath(QStringLiteral("no folder/x.txt")) };
        s.model->saveScheduleAs();
        QCOMPARE(s.fake.boxes.size(), 1);
        QCOMPARE(s.fake.boxes[0].title, QStringLiteral("File Save Error!"));
        QCOMPARE(s.model->statusTop(), ready);
        // Unlike a failed open, a failed write leaves both status lines at ready.
        QCOMPARE(s.model->statusBot(), ready);
    }

    // What "Save schedule as..." writes opens again: a box whose text a
    // schedule cannot hold ("2%", "12abc") is noted beside it and named in
    // the message, and nothing is asked for or written. A new text takes
    // its note away; once every box reads, the schedule is saved and opens.
    void scheduleWithTextsThatDoNotRead_data()
    {
        QTest::addColumn<QList<FeeRow>>("rows");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("boxes"); // as the message names them

        QTest::newRow("a percent sign") << QList<FeeRow> { FeeRow::Commission }
                                        << QStringList { u"2%"_qs } << u"Commission Rate (%)"_qs;
        // The Flat row is never ticked here, yet its text is still checked.
        QTest::newRow("letters after the number, in a box switched off")
            << QList<FeeRow> { FeeRow::Flat } << QStringList { u"12abc"_qs }
            << u"Flat Commission (\u00A3)"_qs;
        QTest::newRow("a blank alone, and a decimal comma")
            << QList<FeeRow> { FeeRow::Min, FeeRow::Stamp } << QStringList { u" "_qs, u"0,5"_qs }
            << u"Minimum Commission (\u00A3), Stamp Duty (%)"_qs;
    }

    void scheduleWithTextsThatDoNotRead()
    {
        QFETCH(QList<FeeRow>, rows);
        QFETCH(QStringList, texts);
        QFETCH(QString, boxes);
        Started s(m_dir.path());
        const QString path = m_dir.filePath(QStringLiteral("typed.txt"));
        QFile::remove(path);
        // rows and texts are paired by index.
        for (qsizetype i = 0; i < rows.size(); ++i)
            s.model->fees().setText(rows[i], texts[i]);
        s.fake.fileAnswers = { path };
        s.model->saveScheduleAs();

        // The check runs before any dialog, so no file question is asked and no file is written.
        QVERIFY(s.fake.fileQuestions.isEmpty());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(s.fake.boxes.size(), 1);
        QCOMPARE(s.fake.boxes[0].title, QStringLiteral("Error!"));
        QCOMPARE(s.fake.boxes[0].text,
            QStringLiteral("The schedule was not saved: a schedule holds numbers, and these "
                           "boxes do not: ")
                + boxes);
        QCOMPARE(s.model->statusBot(), QStringLiteral("Schedule not saved"));
        // Only the rows given in this data row carry the "not a number" note; every other row has
        // none.
        for (const FeeRow r : allFeeRows)
            QCOMPARE(s.model->fees().row(r).note,
                rows.contains(r) ? QStringLiteral("not a number") : QString());

        // Numbers in the forms the check reads whole.
        const QStringList numbers { u" 2 "_qs, u"1e1"_qs };
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // A new text clears that row's note at once, without another save attempt.
            s.model->fees().setText(rows[i], numbers[i]);
            QCOMPARE(s.model->fees().row(rows[i]).note, QString());
        }
        // The answer queued before the first attempt is still unused, because that attempt asked
        // nothing; this save consumes it.
        s.model->saveScheduleAs();
        QCOMPARE(s.fake.fileQuestions.size(), 1);
        QCOMPARE(s.model->statusBot(), QStringLiteral("Schedule saved: typed.txt"));
        Started fresh(m_dir.path());
        fresh.fake.fileAnswers = { path };
        fresh.model->openSchedule();
        // The saved file opens in a fresh start with no box shown.
        QVERIFY(fresh.fake.boxes.isEmpty());
        QCOMPARE(fresh.model->statusBot(), QStringLiteral("Schedule opened: typed.txt"));
    }

    // A settings file cut short leaves the panels without a currency: a
    // schedule saved then would have no currency line and never open. It
    // is not saved, and the message says why.
    void scheduleWithoutACurrency()
    {
        // A settings file with only two lines leaves the currency at None.
        QVERIFY(test::writeFile(m_dir.filePath(QStringLiteral("twConfig.txt")), "2.5\r\n5\r\n"));
        Started s(m_dir.path());
        QCOMPARE(s.model->fees().pubcurrency, Currency::None);
        // Anything shown during startup is dropped, so the count below covers the save attempt
        // alone.
        s.fake.boxes.clear();
        s.fake.fileAnswers = { m_dir.filePath(QStringLiteral("none.txt")) };
        s.model->saveScheduleAs();
        QVERIFY(s.fake.fileQuestions.isEmpty());
        QCOMPARE(s.fake.boxes.size(), 1);
        QCOMPARE(s.fake.boxes[0].text,
            QStringLiteral("The schedule was not saved: the file would not open as a schedule "
                           "(line 13: the currency is not \u00A3 or $)"));
        QCOMPARE(s.model->statusBot(), QStringLiteral("Schedule not saved"));
        // No box gets a note, because every text is acceptable and only the currency blocks the
        // save.
        for (const FeeRow r : allFeeRows)
            QCOMPARE(s.model->fees().row(r).note, QString());
    }

    void focusOperationsSelectTabs()
    {
        Started s(m_dir.path());
        QSignalSpy selected(s.model.get(), &MainWindowModel::tabSelected);
        s.model->focus3();
        s.model->focus2();
        // Selecting the tab already shown still emits, so the four calls give four emissions.
        s.model->focus2(); // the tab already shown is selected again
        s.model->focus1();
        QCOMPARE(selected.size(), 4);
        QCOMPARE(selected[2][0].value<Tab>(), Tab::Calculate);
        // The third emission, from the second focus2, is Calculate, and focus1 leaves Variables
        // selected.
        QCOMPARE(s.model->tab(), Tab::Variables);
    }
};

// QTEST_GUILESS_MAIN runs these slots under a QCoreApplication, so the model is tested without any
// windows.
QTEST_GUILESS_MAIN(TestMainWindowModel)
#include "test_main_window_model.moc"
