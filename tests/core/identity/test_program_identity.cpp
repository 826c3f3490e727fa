// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/identity/desktop_options.h"
#include "core/identity/program_identity.h"

#include <QTest>

#include <optional>

using namespace tarnwick;

// The version of the top-level CMakeLists.txt, handed to the test by CMake.
const QByteArray version = QByteArrayLiteral(TARNWICK_VERSION);

// Each slot checks one piece of what the program says about itself: the version text, the
// application id, the about caption and the answer to desktop command-line options.
class TestProgramIdentity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sets the C locale as the default before any test runs, so that any locale-dependent
    // formatting in the functions under test comes out the same on every machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void versionComesFromCMake()
    {
        // The program's own version number must equal, byte for byte after Latin-1 conversion, the
        // version the build passed in.
        QCOMPARE(versionNumber().toLatin1(), version);
        // The version line is the program name given, one space, the version and a newline; for
        // example, with version 1.2 the text for "tarnwick-calc" is "tarnwick-calc 1.2\n".
        QCOMPARE(versionLine("tarnwick-calc"), "tarnwick-calc " + version + "\n");
        QCOMPARE(applicationId(), QStringLiteral("io.github.tarnwick.Tarnwick"));
    }

    // Each row pairs a major and a minor number with the whole caption expected for them.
    void aboutCaption_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("caption");
        // The minor number is always padded to two digits, so 1 and 0 give "1.00" and 1 and 5 give
        // "1.05"; the major number is never padded, so 10 and 3 give "10.03".
        QTest::newRow("1.0 shows its minor number with two digits")
            << 1 << 0 << QStringLiteral("Pellory Systems Presents the Tarnwick Version 1.00");
        QTest::newRow("one-digit minor number")
            << 1 << 5 << QStringLiteral("Pellory Systems Presents the Tarnwick Version 1.05");
        QTest::newRow("two-digit minor number")
            << 2 << 12 << QStringLiteral("Pellory Systems Presents the Tarnwick Version 2.12");
        QTest::newRow("two-digit major number")
            << 10 << 3 << QStringLiteral("Pellory Systems Presents the Tarnwick Version 10.03");
    }

    void aboutCaption()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, caption);
        QCOMPARE(tarnwick::aboutCaption(major, minor), caption);
    }

    void desktopCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // A null QByteArray means desktopAnswer returns no value, and isNull rather than isEmpty
        // is what the check in desktopCommandLine tests.
        QTest::addColumn<QByteArray>("answerStart"); // null: the program starts
        const QByteArray versionAnswer = "tarnwick " + version + "\n";
        const QByteArray usage = "Usage: tarnwick [QT-OPTION]...\n";

        QTest::newRow("no arguments") << QStringList() << QByteArray();
        QTest::newRow("Qt's own options are left to Qt")
            << QStringList { QStringLiteral("-platform"), QStringLiteral("offscreen") }
            << QByteArray();
        // Only exact spellings count: "--versions" and the single-dash "-help" give no answer, so
        // the program starts.
        QTest::newRow("a near miss is no option of ours")
            << QStringList { QStringLiteral("--versions"), QStringLiteral("-help") }
            << QByteArray();
        QTest::newRow("--version") << QStringList { QStringLiteral("--version") } << versionAnswer;
        // Qt's own options before it are skipped over, and the --version found after them still
        // answers.
        QTest::newRow("--version after Qt's options") << QStringList { QStringLiteral("-platform"),
            QStringLiteral("offscreen"), QStringLiteral("--version") }
                                                      << versionAnswer;
        QTest::newRow("--help") << QStringList { QStringLiteral("--help") } << usage;
        QTest::newRow("-h") << QStringList { QStringLiteral("-h") } << usage;
        // When both options are given, the first one decides the answer, so --help before
        // --version gives the usage text.
        QTest::newRow("the first of --help and --version answers")
            << QStringList { QStringLiteral("--help"), QStringLiteral("--version") } << usage;
    }

    void desktopCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, answerStart);
        const std::optional<QByteArray> answer = desktopAnswer(arguments);
        // An answer must exist exactly when the row gives a non-null start.
        QCOMPARE(answer.has_value(), !answerStart.isNull());
        if (answer) {
            // Only the start is compared, so the text after it is free to vary; on failure, the
            // whole answer is shown as the message.
            QVERIFY2(answer->startsWith(answerStart), answer->constData());
            // Every answer, whatever its start, ends with a newline.
            QVERIFY(answer->endsWith('\n'));
        }
    }
};

// Runs the slots under a QCoreApplication, without any GUI.
QTEST_GUILESS_MAIN(TestProgramIdentity)
#include "test_program_identity.moc"
