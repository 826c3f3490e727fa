// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/holdings/sale_plan_dialog.h"

#include "gui/common/date_box.h"
#include "gui/common/look.h"
#include "gui/common/rings.h"
#include "gui/common/text_box.h"

#include <QDateEdit>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnwick {

SalePlanDialog::SalePlanDialog(SalePlan plan, QWidget *owner)
    : QDialog(owner)
    , m_plan(std::move(plan))
{
    // The dialog is modal only to its owner's window and frees itself when closed, which is why
    // HoldingsWindow holds it through a QPointer that clears on deletion.
    setObjectName(QStringLiteral("frmPlanSale"));
    setWindowTitle(QStringLiteral("Plan a sale of %1").arg(m_plan.security()));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);

    // Each text box is named for tests and screen readers and starts with the plan's own text, so
    // the fields open on what the plan already holds.
    const auto box = [this](const char *name, const QString &accessibleName, const QString &text) {
        auto *b = new TextBox(this, 40);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(accessibleName);
        b->setBoxText(text);
        return b;
    };
    const auto note = [this](const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setWordWrap(true);
        return label;
    };
    m_units = box("txtPlanUnits", QStringLiteral("Units"), m_plan.units());
    m_price = box("txtPlanPrice", QStringLiteral("Price per unit"), m_plan.price());
    m_date = new DateBox(this);
    m_date->setObjectName(QStringLiteral("dtePlanDate"));
    m_date->setName(QStringLiteral("Date"));
    m_date->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    m_date->setDate(m_plan.date());
    m_unitsMessage = note("lblPlanUnitsMessage");
    m_priceMessage = note("lblPlanPriceMessage");

    auto *grid = new QGridLayout;
    // The caption is the field's buddy, so its & key moves focus to the field; a message, when
    // given, goes in the third column beside it.
    const auto add = [&](int row, const QString &caption, QWidget *field, QLabel *message) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        if (message)
            grid->addWidget(message, row, 2);
    };
    add(0, QStringLiteral("&Units"), m_units, m_unitsMessage);
    add(1, QStringLiteral("&Price per unit"), m_price, m_priceMessage);
    add(2, QStringLiteral("&Date"), m_date, nullptr);
    // The message column takes the spare width and never falls below about 24 characters, so the
    // word-wrapped messages wrap there instead of squeezing the fields.
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(2, fontMetrics().averageCharWidth() * 24);

    m_figures = new QPlainTextEdit(this);
    m_figures->setObjectName(QStringLiteral("txtPlan"));
    m_figures->setAccessibleName(QStringLiteral("The sale planned"));
    m_figures->setReadOnly(true);
    m_figures->setTabChangesFocus(true);
    // Room for the six lines of the plan, wrapped at about 50 characters.
    const QFontMetrics metrics = m_figures->fontMetrics();
    m_figures->setMinimumSize(metrics.averageCharWidth() * 50, metrics.lineSpacing() * 9);
    auto *figuresLabel = new QLabel(QStringLiteral("&What it gives"), this);
    figuresLabel->setBuddy(m_figures);

    m_record = new QPushButton(QStringLiteral("&Record"), this);
    m_record->setObjectName(QStringLiteral("cmdRecord"));
    m_record->setAutoDefault(true);
    auto *close = new QPushButton(QStringLiteral("C&lose"), this);
    close->setObjectName(QStringLiteral("cmdPlanClose"));
    close->setAutoDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_record);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(figuresLabel);
    layout->addWidget(m_figures, 1);
    layout->addLayout(buttons);

    // textEdited fires only on the user's typing, and refresh never rewrites the boxes, so each
    // keystroke goes into the plan exactly once before the figures are redrawn.
    connect(m_units, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_plan.setUnits(text);
        refresh();
    });
    connect(m_price, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_plan.setPrice(text);
        refresh();
    });
    // Connected after the date was first set, so the opening setDate does not feed the plan back
    // into itself.
    connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        m_plan.setDate(date);
        refresh();
    });
    // The plan is checked again even though Record is disabled while invalid, so deal() is only
    // dereferenced when it holds a deal; the dialog stays open after emitting.
    connect(m_record, &QPushButton::clicked, this, [this] {
        if (m_plan.valid())
            Q_EMIT recorded(*m_plan.deal());
    });
    // reject() deletes the dialog as well, because WA_DeleteOnClose is set.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    markFocus(this);
    // Focus goes to the price when the plan has none yet, otherwise to the units.
    refresh();
    (m_plan.price().isEmpty() ? m_price : m_units)->setFocus();
}

// A new fee schedule changes what the sale would cost, so the figures are worked out and shown
// again at once.
void SalePlanDialog::setSchedule(const FeeSchedule &schedule)
{
    m_plan.setSchedule(schedule);
    refresh();
}

// The same message text goes to the label and to the field's accessible description, so a screen
// reader hears the problem on the field itself.
void SalePlanDialog::refresh()
{
    m_unitsMessage->setText(m_plan.message(SalePlan::Field::Units));
    m_priceMessage->setText(m_plan.message(SalePlan::Field::Price));
    m_units->setAccessibleDescription(m_plan.message(SalePlan::Field::Units));
    m_price->setAccessibleDescription(m_plan.message(SalePlan::Field::Price));
    const QString text = m_plan.lines().join(QLatin1Char('\n'));
    // setPlainText resets the cursor and scroll position, so the text is replaced only when it
    // really differs.
    if (m_figures->toPlainText() != text)
        m_figures->setPlainText(text);
    m_figures->setAccessibleDescription(text);
    m_record->setEnabled(m_plan.valid());
    growForWrappedText(*this);
}

} // namespace tarnwick
