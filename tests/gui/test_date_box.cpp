// SPDX-License-Identifier: GPL-3.0-or-later
// A date typed into the date box as it is written is the date written.
#include "gui/common/date_box.h"
#include "user_input.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace tarnwick;

class TestDateBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void typedAsWritten_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::newRow("in full") << u"2023-05-15"_qs << QDate(2023, 5, 15);
        QTest::newRow("a month below 13, a day below 13") << u"2023-01-10"_qs << QDate(2023, 1, 10);
        QTest::newRow("digits alone") << u"20240406"_qs << QDate(2024, 4, 6);
        QTest::newRow("one digit each") << u"2024-4-6"_qs << QDate(2024, 4, 6);
        QTest::newRow("the last day") << u"1999-12-31"_qs << QDate(1999, 12, 31);
    }

    void typedAsWritten()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        DateBox box;
        box.setDate(QDate(2026, 12, 13));
        QCOMPARE(box.text(), u"2026-12-13"_qs);
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        box.setFocus(Qt::TabFocusReason);
        test::type(typed);
        QCOMPARE(box.date(), date);
    }

    // Tab leaves the box from any of its parts, as from any other box: to
    // keep the date shown and go on to the next.
    void tabLeavesTheBox()
    {
        QWidget form;
        auto *box = new DateBox(&form);
        auto *next = new QLineEdit(&form);
        next->setObjectName(QStringLiteral("next"));
        auto *layout = new QVBoxLayout(&form);
        layout->addWidget(box);
        layout->addWidget(next);
        box->setDate(QDate(2026, 12, 13));
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        box->setFocus(Qt::TabFocusReason);
        test::press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        test::press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->date(), QDate(2026, 12, 13));
    }
};

QTEST_MAIN(TestDateBox)
#include "test_date_box.moc"
