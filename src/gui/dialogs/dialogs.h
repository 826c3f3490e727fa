// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace tarnwick {

struct Platform;
class AboutDialog;
class CurrencyDialog;
class SaveDataDialog;

// The commands behind "&Currency...", "&About...", "&Contents..." and the
// save-results command, over the main window as owner. Each dialog is
// created on its first opening and afterwards shown and hidden; a close
// through its window frame discards it, so the next opening creates it
// afresh.
class Dialogs : public QObject
{
    Q_OBJECT

public:
    Dialogs(QWidget *owner, Platform &platform);
    ~Dialogs() override;

    // The dialogs as they now are; none before the first opening and after
    // a frame close.
    CurrencyDialog *currencyDialog() const;
    AboutDialog *aboutDialog() const;
    SaveDataDialog *saveDataDialog() const;

Q_SIGNALS:
    // The currency dialog's "&Done" with another currency than the one in
    // force.
    void currencyChosen(Currency currency);

public Q_SLOTS:
    // "&Currency...": the currency dialog over the owner, showing the
    // currency in force.
    void currency(Currency inForce);
    // "&About...": the About dialog over the owner, with the arrow pointer.
    void about();
    // "&Contents...": the help viewer, or the message that there is no help.
    void help();
    // The save command once the results check has passed: the save dialog
    // over the owner, with the report and CR LF CR LF to save and the name
    // "Statistics.txt" proposed.
    void saveResults(const QString &pubfiletext);

private:
    QWidget *m_owner;
    Platform &m_platform;
    QPointer<CurrencyDialog> m_currencyDialog;
    QPointer<AboutDialog> m_aboutDialog;
    QPointer<SaveDataDialog> m_saveDataDialog;
};

} // namespace tarnwick
