// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"
#include "core/platform.h"
#include "fake_platform.h"
#include "gui/dialogs/dialogs.h"

#include <QApplication>
#include <QMainWindow>
#include <QStringList>
#include <QTest>

#include <memory>

namespace tarnwick::test {

// The dialogs over an owner window on show, on a scripted desktop. It stands
// in for the main window: it holds the currency in force and records every
// currency the currency dialog chose. Make one in init() and drop it in
// cleanup(), so that every test starts from dialogs not yet created.
class DialogFixture
{
public:
    DialogFixture()
    {
        owner = std::make_unique<QMainWindow>();
        owner->resize(325, 306);
        owner->show();
        active = QTest::qWaitForWindowActive(owner.get());
        dialogs = std::make_unique<Dialogs>(owner.get(), platform);
        QObject::connect(dialogs.get(), &Dialogs::currencyChosen, owner.get(), [this](Currency c) {
            symbol = currencySymbol(c);
            changes.append(symbol);
        });
    }

    ~DialogFixture()
    {
        dialogs.reset();
        owner.reset();
        discardPendingDeletes();
    }

    DialogFixture(const DialogFixture &) = delete;
    DialogFixture &operator=(const DialogFixture &) = delete;

    // "&Currency..." with the currency in force.
    void openCurrency() { dialogs->currency(currencyOf(symbol)); }

    // Frame-closed dialogs are deleted by the event loop.
    static void discardPendingDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool active = false; // the owner took the focus at the start
    FakePlatform fake;
    Platform platform = fake.platform();
    // The symbol in force and every change the currency dialog asked for.
    QString symbol = currencySymbol(Currency::Pound);
    QStringList changes;
    std::unique_ptr<QMainWindow> owner;
    std::unique_ptr<Dialogs> dialogs;
};

// The owner is enabled again and has the focus.
#define OWNER_IS_BACK_IN_CHARGE(fixture)                                                           \
    do {                                                                                           \
        QVERIFY((fixture).owner->isEnabled());                                                     \
        QTRY_COMPARE(QApplication::activeWindow(), (fixture).owner.get());                         \
    } while (false)

} // namespace tarnwick::test
