// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/holdings/deal_form.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace tarnwick {

class DateBox;
class TextBox;

// "Add deal..." and "Edit...": the boxes of a deal, each with the reason
// beside it when it cannot be read, and Save, enabled once every box can
// be. It shows its DealForm and forwards every edit to it; the rules are
// there. Modal to the holdings window.
class DealDialog final : public QDialog
{
    Q_OBJECT

public:
    DealDialog(const QString &title, DealForm form, const QStringList &securities, QWidget *owner);

    const DealForm &form() const { return m_form; }
    // The fee panel's schedule, followed while the dialog is open.
    void setSchedule(const FeeSchedule &schedule);

Q_SIGNALS:
    // Save: the deal the form records.
    void saved(const Deal &deal);

private:
    void refresh();
    void feeEdited(FeeKind fee);

    DealForm m_form;
    DateBox *m_date = nullptr;
    QComboBox *m_security = nullptr;
    QComboBox *m_action = nullptr;
    TextBox *m_units = nullptr;
    TextBox *m_price = nullptr;
    std::array<TextBox *, 3> m_fees {};
    std::array<QCheckBox *, 3> m_fromSchedule {};
    std::array<QLabel *, 8> m_messages {};
    QPushButton *m_save = nullptr;
};

} // namespace tarnwick
