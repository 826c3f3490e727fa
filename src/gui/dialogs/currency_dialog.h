// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"
#include "gui/common/fixed_dialog.h"

#include <QPointer>

class QLabel;
class QPushButton;
class QRadioButton;

namespace tarnwick {

// frmCurrency: switches the program between pounds and dollars. Each opening
// shows the currency in force, so that "&Done" without a click changes
// nothing.
class CurrencyDialog final : public FixedDialog
{
    Q_OBJECT

public:
    explicit CurrencyDialog(QWidget *owner);

    // The currency of the selected option.
    Currency chosen() const;
    // The currency in force as the dialog opens: its option is selected,
    // "Dollars" for any but pounds, as the settings file reads a currency.
    void setCurrencyInForce(Currency currency);

    QRadioButton *pounds() const { return m_pounds; }
    QRadioButton *dollars() const { return m_dollars; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *cancelButton() const { return m_cancel; }

Q_SIGNALS:
    // "&Done" with a currency other than the one in force.
    void currencyChosen(Currency currency);

protected:
    void closeDialog() override;

private:
    void onDone();

    QPointer<QWidget> m_owner;
    Currency m_inForce = Currency::None;
    QLabel *m_label;
    QRadioButton *m_pounds;
    QRadioButton *m_dollars;
    QPushButton *m_done;
    QPushButton *m_cancel;
};

} // namespace tarnwick
