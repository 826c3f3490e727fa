// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/currency_dialog.h"

#include "gui/common/form_load.h"
#include "gui/common/look.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace tarnwick {

// The dialog parents every control to itself, so they go with it; m_owner is a QPointer, so
// closeDialog gets null rather than a dangling pointer if the owner is destroyed first.
CurrencyDialog::CurrencyDialog(QWidget *owner)
    : FixedDialog(owner, 3195, 1530)
    , m_owner(owner)
    , m_label(new QLabel(QStringLiteral("Please select a currency"), this))
    , m_pounds(new QRadioButton(QStringLiteral("Pounds"), this))
    , m_dollars(new QRadioButton(QStringLiteral("Dollars"), this))
    , m_done(new QPushButton(QStringLiteral("&Done"), this))
    , m_cancel(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setObjectName(QStringLiteral("frmCurrency"));
    setWindowTitle(QStringLiteral("Currency Select"));

    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label->setFont(controlFont(12));
    place(m_label, 120, 120, 3135, 375);

    m_pounds->setObjectName(QStringLiteral("OptPounds"));
    m_pounds->setFont(controlFont(largeFontSize));
    place(m_pounds, 360, 720, 1695, 255);
    m_dollars->setObjectName(QStringLiteral("OptDollars"));
    m_dollars->setFont(controlFont(largeFontSize));
    place(m_dollars, 360, 1080, 1695, 255);
    // The group is owned by the dialog and keeps one of the two options checked; Pounds is checked
    // so that chosen() has an answer even before setCurrencyInForce runs.
    auto *group = new QButtonGroup(this);
    group->addButton(m_pounds);
    group->addButton(m_dollars);
    m_pounds->setChecked(true);

    m_done->setObjectName(QStringLiteral("cmdDone"));
    place(m_done, 2160, 600, 975, 375);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    place(m_cancel, 2160, 1080, 975, 375);

    // Done may emit and then closes, while Cancel only closes. A selection left by Cancel is
    // undone at the next opening, because Dialogs::currency calls setCurrencyInForce each time.
    connect(m_done, &QPushButton::clicked, this, &CurrencyDialog::onDone);
    connect(m_cancel, &QPushButton::clicked, this, &CurrencyDialog::closeDialog);
}

Currency CurrencyDialog::chosen() const
{
    // Whenever Pounds is not checked, the answer is Dollar.
    return m_pounds->isChecked() ? Currency::Pound : Currency::Dollar;
}

void CurrencyDialog::setCurrencyInForce(Currency currency)
{
    // m_inForce starts as None and chosen() never returns None, so Done on a dialog that was never
    // told the currency always emits.
    m_inForce = currency;
    // Pound selects Pounds; every other value, None included, selects Dollars.
    if (currency == Currency::Pound)
        m_pounds->setChecked(true);
    else
        m_dollars->setChecked(true);
}

void CurrencyDialog::onDone()
{
    const Currency currency = chosen();
    // Only a different currency reaches the panels, so their captions are
    // rewritten once per real change.
    if (currency != m_inForce)
        Q_EMIT currencyChosen(currency);
    // The signal goes out before the dialog is unloaded, so receivers connected directly handle it
    // while the dialog is still shown.
    closeDialog();
}

void CurrencyDialog::closeDialog()
{
    unloadform(this, m_owner);
}

} // namespace tarnwick
