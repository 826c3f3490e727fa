// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/window/tool_feed.h"
#include "model_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tarnwick;
using tarnwick::test::Started;

class TestToolFeed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fixes the default locale to C, so any number the model formats or reads below comes out the
    // same whatever the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // The tool hears the schedule and the trade at once, then after every
    // change of either, and nothing once its context is gone.
    void feedsTheScheduleAndTheTrade()
    {
        QTemporaryDir dir;
        Started main(dir.path());
        // The context lives in a unique_ptr so the test can destroy it partway through and check
        // that the feed stops.
        auto context = std::make_unique<QObject>();
        QList<std::pair<FeeSchedule, TradeTexts>> heard;
        feedTool(
            *main.model, context.get(), [&](const FeeSchedule &schedule, const TradeTexts &trade) {
                heard.append({ schedule, trade });
            });
        // feedTool calls the tool once straight away, before anything changes, so one entry is
        // already heard here.
        QCOMPARE(heard.size(), 1);
        QCOMPARE(heard[0].first, readFeeSchedule(main.model->fees().feeSettings()));
        QCOMPARE(heard[0].second, main.model->trade());

        main.model->setTradeText(TradeBox::Units, QStringLiteral("1000"));
        QCOMPARE(heard.size(), 2);
        QCOMPARE(heard[1].second.units, QStringLiteral("1000"));

        main.model->changeCurrency(Currency::Dollar);
        // A change of currency may reach the tool more than once, so only growth and the last
        // entry's currency are checked.
        QVERIFY(heard.size() > 2);
        QCOMPARE(heard.last().first.currency, Currency::Dollar);

        const auto before = heard.size();
        // Destroying the context must cut the feed: the trade change after it adds nothing to
        // heard.
        context.reset();
        main.model->setTradeText(TradeBox::Units, QStringLiteral("2000"));
        QCOMPARE(heard.size(), before);
    }
};

QTEST_GUILESS_MAIN(TestToolFeed)
#include "test_tool_feed.moc"
