#pragma once

#include "gui/common/fixed_dialog.h"

#include <QPointer>

#include <functional>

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
    CurrencyDialog(QWidget *owner, std::function<QString()> currency,
        std::function<void(const QString &)> changeCurrency);

    // The symbol of the selected option: "£" for pounds, "$" for dollars.
    QString chosen() const;
    // Selects the option of symbol: "Pounds" for "£", "Dollars" for any
    // other, as the settings file reads a currency line.
    void select(const QString &symbol);

    QRadioButton *pounds() const { return m_pounds; }
    QRadioButton *dollars() const { return m_dollars; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void closeDialog() override;

private:
    void onDone();

    QPointer<QWidget> m_owner;
    std::function<QString()> m_currency;
    std::function<void(const QString &)> m_changeCurrency;
    QLabel *m_label;
    QRadioButton *m_pounds;
    QRadioButton *m_dollars;
    QPushButton *m_done;
    QPushButton *m_cancel;
};

} // namespace tarnwick
