// SPDX-License-Identifier: GPL-3.0-or-later
// Bad input through the request and the settings loader: numbers at and
// beyond the range of a double, very long texts, characters Windows-1252
// cannot hold, NUL bytes, a settings file that is a folder, empty, random
// or with a 10 MB first line. Each ends in a report or in error lines (or a
// reported file error), never in a crash, a NaN or a lost file.
#include "calc_fixtures.h"
#include "core/calc/results_model.h"
#include "core/settings/settings_commands.h"
#include "fake_platform.h"
#include "request_check.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// The default schedule of a first start, with its flat fee text of 12.
FeeSettings defaultFees()
{
    // Only the flat fee text is set here; every other field keeps what test::defaultScheduleWith
    // starts from, so rows written as changes in fees() are measured against this schedule.
    return test::defaultScheduleWith([](FeeSettings &f) { f.txtFlat = QStringLiteral("12"); });
}

// "commission=1e-320 flat=on": fee texts and switches changed from the
// default schedule.
FeeSettings fees(const QString &changes)
{
    // Each change is applied in order, so a later change to the same key wins: "flat=on max=off
    // commission=off flat=1e308" first switches the flat fee on, then replaces its text with
    // 1e308. An empty changes text gives the default schedule unchanged.
    FeeSettings f = defaultFees();
    for (const QString &change : changes.split(u' ', Qt::SkipEmptyParts)) {
        // section(u'=', 1) keeps everything after the first '=', so "ptm=" followed by NUL and
        // "25" gives a value of three characters. A change with no '=' gets an empty value and so
        // sets its row's text to empty.
        const QString key = change.section(u'=', 0, 0);
        const QString value = change.section(u'=', 1);
        const bool on = value == QLatin1String("on");
        const bool off = value == QLatin1String("off");
        const auto set = [&](bool &sw, QString &text) {
            // Only the exact words "on" and "off" touch the switch; any other value, blanks and
            // NUL included, becomes the row's text, leaving the switch as it was.
            if (on || off)
                sw = on;
            else
                text = value;
        };
        // An unknown key ends the whole run through qFatal, so a misspelt row fails loudly instead
        // of quietly testing the default schedule.
        if (key == QLatin1String("commission"))
            set(f.chkCommission, f.txtCommission);
        else if (key == QLatin1String("min"))
            set(f.chkMin, f.txtMin);
        else if (key == QLatin1String("max"))
            set(f.chkMax, f.txtMax);
        else if (key == QLatin1String("stamp"))
            set(f.chkStamp, f.txtStamp);
        else if (key == QLatin1String("ptm"))
            set(f.chkPTM, f.txtPTM);
        else if (key == QLatin1String("flat"))
            set(f.chkFlat, f.txtFlat);
        else
            qFatal("unknown fee %s", qPrintable(key));
    }
    return f;
}

// The numbers keep the model's order, so comparing this list with a row's list checks order and
// count as well as membership.
QList<int> errorNumbers(const ResultsModel &model)
{
    QList<int> numbers;
    for (const ValidationError &e : model.errors())
        numbers.append(e.number);
    return numbers;
}

// Every item, the last included, ends in CR LF, the line end the saved files use.
QByteArray lines(const QList<QByteArray> &items)
{
    QByteArray bytes;
    for (const QByteArray &item : items)
        bytes += item + "\r\n";
    return bytes;
}

// The sixteen lines of a saved file with the default schedule and the
// trade 1000 at 5, sold at 6; line n replaced by what a row gives.
QByteArray savedWith(int n, const QByteArray &line)
{
    QList<QByteArray> items = { "1.00", "11.99", "39.99", "0.5", "25", "12", "1", "1", "1", "1",
        "1", "0", "\xA3", "1000", "5", "6" };
    // n counts from 1 and must lie in 1..16: savedWith(3, "1e308") replaces "39.99", the maximum.
    items[n - 1] = line;
    // Four empty lines follow the sixteen, giving the twenty lines that test::smallContent also
    // has.
    return lines(items) + "\r\n\r\n\r\n\r\n";
}

// A one-character text holding U+0000; QString keeps it as content, so "1000" + nul + "9" is six
// characters long.
const QString nul = QString(QChar(u'\0'));

} // namespace

// Every row goes through request(), so each case is first held to test::requestProblem and only
// then to its own expected errors and texts.
class TestBadInput : public QObject
{
    Q_OBJECT

    test::FakePlatform m_fake;

    // The request the results panel makes, checked as a whole.
    void request(const FeeSettings &f, const TradeTexts &trade, ResultsModel &model)
    {
        // The check rebuilds the inputs from the same fee settings and trade, so it must run right
        // after this request on the same model.
        model.request(f, trade);
        const QString problem = test::requestProblem(f, trade, model);
        // QVERIFY2 returns only from this helper on failure; callers test
        // QTest::currentTestFailed() before going on.
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

private Q_SLOTS:
    // With the C locale as default, any use of the default QLocale reads and prints numbers the
    // same way on every machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // columns: the trade texts, the schedule's changes, the error numbers
    // the request ends with (none: a report), and for a report the trade
    // whose report it must equal (the same numbers typed plainly).
    void request_data()
    {
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("selling");
        QTest::addColumn<QString>("schedule");
        QTest::addColumn<QList<int>>("errors");
        QTest::addColumn<QStringList>("sameAs");

        // An empty list means the row must end in a report; tooLarge, error 10 alone, is what the
        // rows expect when the figures cannot be held.
        const QList<int> report;
        const QList<int> tooLarge { 10 };
        // A row that lists plain must give the same box and saved text as the trade 1000 at 5,
        // sold at 6, typed plainly.
        const QStringList plain
            = { QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6") };
        // Returning the new row's QTestData by reference lets each row chain its columns with <<.
        const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
        const QString s1000 = QStringLiteral("1000");

        // The edge of a double and beyond.
        row("units 1e308: figures too large to print")
            << u"1e308"_s << u"1"_s << u"1"_s << QString() << tooLarge << QStringList();
        // 1e309 lies beyond the largest double, about 1.8e308, unlike 1e308 in the row above.
        row("units 1e309 reads as infinity")
            << u"1e309"_s << u"1"_s << u"1"_s << QString() << tooLarge << QStringList();
        row("units -1e309") << u"-1e309"_s << u"1"_s << u"1"_s << QString() << QList<int> { 1 }
                            << QStringList();
        // 1e-320 is below the smallest normal double, about 2.2e-308, so it reads as a subnormal
        // rather than as 0.
        row("units 1e-320: a break-even too large")
            << u"1e-320"_s << u"5"_s << u"6"_s << QString() << tooLarge << QStringList();
        row("purchase 1e309") << s1000 << u"1e309"_s << u"6"_s << QString() << tooLarge
                              << QStringList();
        row("purchase 1e-320: a report")
            << s1000 << u"1e-320"_s << u"6"_s << QString() << report << QStringList();
        row("selling 1e308: a margin too large")
            << u"1"_s << u"1"_s << u"1e308"_s << QString() << tooLarge << QStringList();
        row("selling 1e309") << s1000 << u"5"_s << u"1e309"_s << QString() << tooLarge
                             << QStringList();
        row("selling -1e309") << s1000 << u"5"_s << u"-1e309"_s << QString() << QList<int> { 3 }
                              << QStringList();
        row("selling 1e-320 is a sale at next to nothing")
            << s1000 << u"5"_s << u"1e-320"_s << QString() << report << QStringList();
        row("all three 1e309") << u"1e309"_s << u"1e309"_s << u"1e309"_s << QString() << tooLarge
                               << QStringList();
        // 300 hexadecimal digits hold 1200 bits, far beyond the 1024 binary places a double's
        // exponent reaches.
        row("hexadecimal beyond a double") << u"&H"_s + QString(300, u'F') << u"5"_s << u"6"_s
                                           << QString() << tooLarge << QStringList();

        // The same numbers in the fee schedule.
        row("commission 1e-320: bands beyond a double")
            << s1000 << u"5"_s << u"6"_s << u"commission=1e-320"_s << report << QStringList();
        row("commission 1e309") << s1000 << u"5"_s << u"6"_s << u"commission=1e309"_s
                                << QList<int> { 9 } << QStringList();
        row("minimum 1e309") << s1000 << u"5"_s << u"6"_s << u"min=1e309"_s << QList<int> { 6 }
                             << QStringList();
        row("maximum 1e309 is never reached")
            << s1000 << u"5"_s << u"6"_s << u"max=1e309"_s << report << QStringList();
        row("maximum 1e309 beside a minimum of 1e309")
            << s1000 << u"5"_s << u"6"_s << u"min=1e309 max=1e309"_s << tooLarge << QStringList();
        row("stamp duty 1e-320") << s1000 << u"5"_s << u"6"_s << u"stamp=1e-320"_s << report
                                 << QStringList();
        row("stamp duty -1e309") << s1000 << u"5"_s << u"6"_s << u"stamp=-1e309"_s
                                 << QList<int> { 7 } << QStringList();
        row("levy 1e309 on deals below 10000")
            << s1000 << u"5"_s << u"6"_s << u"ptm=1e309"_s << report << QStringList();
        row("levy 1e309 on deals above 10000")
            << u"20000"_s << u"1"_s << u"1.2"_s << u"ptm=1e309"_s << tooLarge << QStringList();
        // max and commission are switched off so the flat fee alone makes the commission.
        row("flat fee 1e308 without a maximum")
            << s1000 << u"5"_s << u"6"_s << u"flat=on max=off commission=off flat=1e308"_s
            << QList<int> { 6 } << QStringList();
        row("flat fee 1e-320") << s1000 << u"5"_s << u"6"_s
                               << u"flat=on max=off commission=off min=off flat=1e-320"_s << report
                               << QStringList();

        // Texts of 10,000 characters.
        row("units: 10,000 digits")
            << QString(10000, u'9') << u"5"_s << u"6"_s << QString() << tooLarge << QStringList();
        // 1000 followed by 9,996 blanks is 10,000 characters; as the rows expect, what follows the
        // number is passed over, so the report equals plain's.
        row("units: 1000 and 9,996 blanks")
            << s1000 + QString(9996, u' ') << u"5"_s << u"6"_s << QString() << report << plain;
        row("units: 1000 and 9,996 letters")
            << s1000 + QString(9996, u'x') << u"5"_s << u"6"_s << QString() << report << plain;
        // Letters alone, or letters before the digits as in the emoji row, leave no number, and
        // the rows expect error 1.
        row("units: 10,000 letters") << QString(10000, u'x') << u"5"_s << u"6"_s << QString()
                                     << QList<int> { 1 } << QStringList();
        row("purchase: 0. and 9,997 zeros and a 1")
            << s1000 << u"0."_s + QString(9997, u'0') + u"1"_s << u"6"_s << QString()
            << QList<int> { 2 } << QStringList();
        // "6." and 9,998 zeros make 10,000 characters, the same value as 6.
        row("selling: 6 and 9,999 digits after the point")
            << s1000 << u"5"_s << u"6."_s + QString(9998, u'0') << QString() << report << plain;
        row("units: 10,000 blanks") << QString(10000, u' ') << u"5"_s << u"6"_s << QString()
                                    << QList<int> { 1 } << QStringList();
        row("commission: 1 and 9,999 blanks")
            << s1000 << u"5"_s << u"6"_s << u"commission=1"_s + QString(9999, u' ') << report
            << plain;

        // Characters Windows-1252 cannot hold.
        row("units: full-width digits") << u"\uFF11\uFF10\uFF10\uFF10"_s << u"5"_s << u"6"_s
                                        << QString() << QList<int> { 1 } << QStringList();
        row("units: Arabic-Indic digits") << u"\u0661\u0660\u0660\u0660"_s << u"5"_s << u"6"_s
                                          << QString() << QList<int> { 1 } << QStringList();
        row("units: 1000 and a CJK character")
            << u"1000\u4E07"_s << u"5"_s << u"6"_s << QString() << report << plain;
        row("units: an emoji then 1000") << u"\U0001F600"_s + s1000 << u"5"_s << u"6"_s << QString()
                                         << QList<int> { 1 } << QStringList();
        // A lone surrogate cannot be written in Windows-1252, yet as trailing text it leaves 5,
        // and the report must equal plain's.
        row("purchase: 5 and a lone surrogate")
            << s1000 << u"5"_s + QChar(0xD800) << u"6"_s << QString() << report << plain;
        row("selling: a lone surrogate is a sale at 0")
            << s1000 << u"5"_s << QString(QChar(0xDC00)) << QString() << report << QStringList();
        row("commission: a non-breaking space inside")
            << s1000 << u"5"_s << u"6"_s << u"commission=1\u00A0"_s << report << plain;

        // NUL.
        row("units: 1000 then NUL then 9")
            << s1000 + nul + u"9"_s << u"5"_s << u"6"_s << QString() << report << plain;
        row("units: NUL then 1000")
            << nul + s1000 << u"5"_s << u"6"_s << QString() << QList<int> { 1 } << QStringList();
        // A text of NUL alone has one character, so it ends in error 2 rather than being read as
        // blank.
        row("purchase: NUL alone is not empty")
            << s1000 << nul << u"6"_s << QString() << QList<int> { 2 } << QStringList();
        row("selling: NUL alone is a sale at 0")
            << s1000 << u"5"_s << nul << QString() << report << QStringList();
        row("PTM: NUL then 25") << s1000 << u"5"_s << u"6"_s << u"ptm="_s + nul + u"25"_s << report
                                << QStringList();
    }

    // Rows with an empty sameAs check only soundness and the error numbers; the others also
    // compare both texts with the plain trade.
    void request()
    {
        QFETCH(QString, units);
        QFETCH(QString, initial);
        QFETCH(QString, selling);
        QFETCH(QString, schedule);
        QFETCH(QList<int>, errors);
        QFETCH(QStringList, sameAs);

        const FeeSettings f = fees(schedule);
        ResultsModel model(m_fake);
        request(f, TradeTexts { units, initial, selling }, model);
        // Without this return the comparisons below would run on a request that already failed and
        // add further failures.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(errorNumbers(model), errors);
        if (!sameAs.isEmpty()) {
            ResultsModel plain(m_fake);
            request(f, TradeTexts { sameAs[0], sameAs[1], sameAs[2] }, plain);
            QCOMPARE(model.boxText(), plain.boxText());
            QCOMPARE(model.pubfiletext(), plain.pubfiletext());
        }
    }

    // A settings file of bad content, read at start-up into a fresh panel.
    // columns: what the file is, the error of the load (0: all 16 lines),
    // the titles of the boxes shown, the maximum's box text after the load
    // (a null text: not checked), and the error numbers of a request made
    // with the loaded schedule and trade ("report" for none, "-" when only
    // its soundness is checked).
    void settings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("loadError");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("maxText");
        QTest::addColumn<QString>("requestErrors");

        const QStringList none;
        const QStringList pastEnd { QStringLiteral("Error!") };
        const QString unchecked;
        // 10 MiB of the digit '1', with no line end of its own.
        const QByteArray tenMegabytes(10 * 1024 * 1024, '1');
        const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

        // The folder row expects the load to end with 75 and three boxes, shown in the order
        // listed.
        row("a folder") << u"folder"_s << QByteArray() << 75
                        << QStringList { u"File Save Error!"_s, u"Error!"_s, u"File Save Error!"_s }
                        << QString() << u"1 2 3 9"_s;
        row("an empty file") << u"file"_s << QByteArray() << 62 << pastEnd << QString()
                             << u"1 2 3 9"_s;
        row("64 KiB of random bytes")
            << u"random"_s << QByteArray() << 0 << none << unchecked << u"-"_s;
        row("a 10 MB first line") << u"file"_s << tenMegabytes + "\r\n" + savedWith(1, "x").mid(3)
                                  << 0 << none << u"39.99"_s << u"9"_s;
        row("a 10 MB line and nothing else")
            << u"file"_s << tenMegabytes << 62 << pastEnd << QString() << u"1 2 3 9"_s;
        row("NUL bytes") << u"file"_s << QByteArray("\0\0\0\0", 4) << 62 << pastEnd << QString()
                         << u"1 2 3 9"_s;
        row("random bytes with line ends")
            << u"random-lines"_s << QByteArray() << 0 << none << unchecked << u"-"_s;

        // The maximum read from the file is written back into its box as "1e+308", a form the
        // request then reads as a report.
        row("maximum 1e308") << u"file"_s << savedWith(3, "1e308") << 0 << none << u"1e+308"_s
                             << u"report"_s;
        // Beyond a double the number cannot be written back as one: the box
        // shows "inf", which a calculation reads as 0.
        row("maximum 1e309") << u"file"_s << savedWith(3, "1e309") << 0 << none << u"inf"_s
                             << u"-"_s;
        row("maximum -1e309") << u"file"_s << savedWith(3, "-1e309") << 0 << none << u"-inf"_s
                              << u"-"_s;
        row("stamp duty 1e-320") << u"file"_s << savedWith(4, "1e-320") << 0 << none << unchecked
                                 << u"report"_s;
        row("commission 1e309") << u"file"_s << savedWith(1, "1e309") << 0 << none << unchecked
                                << u"9"_s;
        row("commission 1e-320") << u"file"_s << savedWith(1, "1e-320") << 0 << none << unchecked
                                 << u"report"_s;
        row("minimum -1e309") << u"file"_s << savedWith(2, "-1e309") << 0 << none << unchecked
                              << u"5"_s;
        row("levy 1e309") << u"file"_s << savedWith(5, "1e309") << 0 << none << unchecked
                          << u"report"_s;
        row("units 1e309") << u"file"_s << savedWith(14, "1e309") << 0 << none << unchecked
                           << u"10"_s;
        row("units 1e-320") << u"file"_s << savedWith(14, "1e-320") << 0 << none << unchecked
                            << u"10"_s;
        row("purchase -1e309") << u"file"_s << savedWith(15, "-1e309") << 0 << none << unchecked
                               << u"2"_s;
        row("units of 10,000 characters") << u"file"_s << savedWith(14, QByteArray(10000, '7')) << 0
                                          << none << unchecked << u"10"_s;
        row("a NUL byte inside the commission") << u"file"_s << savedWith(1, QByteArray("1\0x", 3))
                                                << 0 << none << unchecked << u"report"_s;
        row("a NUL byte after the currency") << u"file"_s << savedWith(13, QByteArray("\xA3\0", 2))
                                             << 0 << none << unchecked << u"report"_s;
        row("a switch line of NUL") << u"file"_s << savedWith(7, QByteArray("\0", 1)) << 0 << none
                                    << unchecked << u"report"_s;
        row("bytes without a character") << u"file"_s << savedWith(15, "\x81\x8D\x8F\x90\x9D") << 0
                                         << none << unchecked << u"2"_s;
    }

    void settings()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        QFETCH(int, loadError);
        QFETCH(QStringList, titles);
        QFETCH(QString, maxText);
        QFETCH(QString, requestErrors);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + u'/';
        const QString path = settingsPath(root);
        if (kind == QLatin1String("folder")) {
            // A folder at the settings path makes the file exist in name only, so reading and
            // writing it must fail and be reported.
            QVERIFY(QDir().mkdir(path));
        } else {
            if (kind.startsWith(QLatin1String("random"))) {
                // The same bytes on every run.
                QRandomGenerator random(quint32(qHash(kind)));
                content.resize(64 * 1024);
                for (char &c : content) {
                    c = char(random.bounded(256));
                    // For random-lines about one byte in sixteen becomes '\n', so the reader meets
                    // many short lines instead of one long one.
                    if (kind == QLatin1String("random-lines") && random.bounded(16) == 0)
                        c = '\n';
                }
            }
            // The file is written as bytes; later it is read back and compared to show that
            // loading it changed nothing.
            QVERIFY(test::writeFile(path, content));
        }

        test::FakePlatform fake;
        FeePanelModel panel;
        // A fresh platform and panel per row keep the boxes of one load from mixing with
        // another's.
        const InitResult init = ctlinit(root, panel, fake);
        QCOMPARE(init.error.number, loadError);
        QStringList shown;
        // std::as_const stops the range loop from detaching the fake's list of boxes.
        for (const test::FakePlatform::Box &b : std::as_const(fake.boxes))
            shown.append(b.title);
        QCOMPARE(shown, titles);
        // Both QString() and unchecked are null texts, so rows giving either leave the maximum
        // unchecked.
        if (!maxText.isNull())
            QCOMPARE(panel.row(FeeRow::Max).text, maxText);
        // No box text may hold CR or LF, so a line end from a bad file never reaches a field.
        for (const FeeRow r : allFeeRows)
            QVERIFY(!panel.row(r).text.contains(u'\r') && !panel.row(r).text.contains(u'\n'));

        // Nothing of the file is lost by reading it.
        if (kind == QLatin1String("folder"))
            QVERIFY(QFileInfo(path).isDir());
        else
            QCOMPARE(test::readFile(path), content);

        // The schedule and trade as loaded make a sound request.
        ResultsModel model(m_fake);
        // When the load gives no trade, empty trade texts are used, and rows then expect errors 1,
        // 2 and 3 among those of the request.
        request(panel.feeSettings(), init.trade.value_or(TradeTexts {}), model);
        if (QTest::currentTestFailed())
            return;
        // A "-" row checks only that the request is sound, as for random bytes or an infinite
        // maximum.
        if (requestErrors != QLatin1String("-")) {
            QStringList numbers;
            for (const int n : errorNumbers(model))
                numbers.append(QString::number(n));
            // The numbers are joined with single spaces, and an empty list becomes "report", so a
            // row's text such as "1 2 3 9" compares directly.
            QCOMPARE(numbers.isEmpty() ? u"report"_s : numbers.join(u' '), requestErrors);
        }
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestBadInput)
#include "test_bad_input.moc"
