#pragma once

#include "dialogs/fixed_dialog.h"

#include <QPointer>

#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace tarnwick {

// frmCurrency: switches the program between pounds and dollars. It shows
// whichever option it last had ("Pounds" when created), never the currency
// in force.
class CurrencyDialog final : public FixedDialog
{
    Q_OBJECT

public:
    CurrencyDialog(QWidget *owner, std::function<QString()> currency,
        std::function<void(const QString &)> changeCurrency);

    // The symbol of the selected option: "£" for pounds, "$" for dollars.
    QString chosen() const;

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
