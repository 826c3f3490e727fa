// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system_services.h"
#include "fake_platform.h"

#include <QRegularExpression>
#include <QTest>

using namespace tarnwick;

// Each test below works through the MessageBoxes and SystemClock interfaces only, so the fake and
// the real clock are exercised as the rest of the program sees them.
class TestPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fakeRecordsBoxesAndAnswersFromQueue()
    {
        test::FakePlatform fake;
        fake.answers = { Answer::No };
        MessageBoxes &boxes = fake;
        // The first box takes the queued No; the second box, with the queue then spent, comes back
        // Ok. show takes the text first and the title second, as the recorded boxes confirm.
        QCOMPARE(boxes.show(QStringLiteral("Overwrite?"), QStringLiteral("Append?"),
                     BoxButtons::YesNoCancel),
            Answer::No);
        QCOMPARE(boxes.show(QStringLiteral("Done"), QStringLiteral("Success!"), BoxButtons::Ok),
            Answer::Ok);
        QCOMPARE(fake.boxes.size(), 2);
        QCOMPARE(fake.boxes[0].title, QStringLiteral("Append?"));
        QCOMPARE(fake.boxes[1].text, QStringLiteral("Done"));
    }

    void systemClockGivesDateAndTimeWithSeconds()
    {
        SystemClock clock;
        const QString now = clock.now();
        // The clock's text must be a single line that contains an hh:mm:ss time.
        QVERIFY2(
            !now.contains(QLatin1Char('\n')) && !now.contains(QLatin1Char('\r')), qPrintable(now));
        QVERIFY2(now.contains(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d"))),
            qPrintable(now));
        // The date of that moment (the test may straddle midnight).
        const QDate today = clock.today();
        QVERIFY(today == QDate::currentDate() || today.addDays(1) == QDate::currentDate());
    }
};

// QTEST_GUILESS_MAIN builds a main that runs these slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestPlatform)
#include "test_platform.moc"
