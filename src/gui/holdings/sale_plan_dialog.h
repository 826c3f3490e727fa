// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/holdings/sale_plan.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tarnwick {

class DateBox;
class TextBox;

// "Plan a sale...": the units (every one held at first), the price and the
// date (today at first) of a sale of the holding chosen, and what it would
// bring, cost and gain, worked out before anything is recorded; "Record"
// adds it as a deal. It shows its SalePlan; the rules are there.
class SalePlanDialog final : public QDialog
{
    Q_OBJECT

public:
    SalePlanDialog(SalePlan plan, QWidget *owner);

    const SalePlan &plan() const { return m_plan; }
    void setSchedule(const FeeSchedule &schedule);

Q_SIGNALS:
    // "Record": the planned sale.
    void recorded(const Deal &deal);

private:
    void refresh();

    SalePlan m_plan;
    TextBox *m_units = nullptr;
    TextBox *m_price = nullptr;
    DateBox *m_date = nullptr;
    QLabel *m_unitsMessage = nullptr;
    QLabel *m_priceMessage = nullptr;
    QPlainTextEdit *m_figures = nullptr;
    QPushButton *m_record = nullptr;
};

} // namespace tarnwick
