// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/holdings/deal_dialog.h"

#include "gui/common/date_box.h"
#include "gui/common/look.h"
#include "gui/common/rings.h"
#include "gui/common/text_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnwick {

namespace {

// The three fees in the order of their rows. A fee's position here is the index its box and its
// check box take in m_fees and m_fromSchedule, and the index of its entry in the name and caption
// arrays below.
constexpr std::array<FeeKind, 3> feeKinds { FeeKind::Commission, FeeKind::StampDuty,
    FeeKind::Levy };

DealForm::Field feeField(FeeKind fee)
{
    // The form's fee fields follow Field::Commission in FeeKind's order: a fee whose FeeKind value
    // is 2 gives the field two past Commission.
    return DealForm::Field(int(DealForm::Field::Commission) + int(fee));
}

} // namespace

DealDialog::DealDialog(
    const QString &title, DealForm form, const QStringList &securities, QWidget *owner)
    : QDialog(owner)
    , m_form(std::move(form))
{
    setObjectName(QStringLiteral("frmDeal"));
    setWindowTitle(title);
    // WindowModal blocks input to the owner's window only. The dialog deletes itself once closed,
    // so each Add or Edit builds a fresh one from the form it is given.
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *grid = new QGridLayout;
    int row = 0;
    // Makes the reason label for a field and stores it at that field's index in m_messages.
    // Refresh reads all eight slots, so each of the eight fields (date, security, action, units,
    // price and the three fees) gets its label through add below.
    const auto message = [this](DealForm::Field field, const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_messages[std::size_t(field)] = label;
        return label;
    };
    // One grid row per field: the caption in column 0, the box in 1, an optional extra widget in 2
    // and the reason in 3. The row advances on each call, so the order of the calls is the order
    // of the rows.
    const auto add = [&](const QString &caption, QWidget *box, DealForm::Field field,
                         const char *messageName, QWidget *beside = nullptr) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(box);
        // The caption without its mnemonic marker, so "S&ecurity" is named "Security".
        const QString name = QString(caption).remove(QLatin1Char('&'));
        box->setAccessibleName(name);
        // The text field inside a date box or an editable list has the
        // keyboard: it carries the name too.
        if (auto *date = qobject_cast<DateBox *>(box))
            date->setName(name);
        if (auto *list = qobject_cast<QComboBox *>(box); list && list->isEditable())
            list->lineEdit()->setAccessibleName(name);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        if (beside)
            grid->addWidget(beside, row, 2);
        grid->addWidget(message(field, messageName), row, 3);
        ++row;
    };

    m_date = new DateBox(this);
    m_date->setObjectName(QStringLiteral("dteDate"));
    // The lower bound is 1900-01-01 unless the form's date is earlier, so an older deal shows its
    // own date rather than one clamped to the range.
    m_date->setDateRange(std::min(QDate(1900, 1, 1), m_form.date()), QDate(9999, 12, 31));
    m_date->setDate(m_form.date());
    add(QStringLiteral("&Date"), m_date, DealForm::Field::Date, "lblDateMessage");

    m_security = new QComboBox(this);
    m_security->setObjectName(QStringLiteral("cboSecurity"));
    m_security->setEditable(true);
    // A name typed that is not in the list is not added to it; the text reaches only the form.
    m_security->setInsertPolicy(QComboBox::NoInsert);
    m_security->addItems(securities);
    // The name as typed: a completion never changes its letters' case.
    m_security->completer()->setCaseSensitivity(Qt::CaseSensitive);
    // Set after the items are added, so that the edit shows the form's security, not the first
    // item of the list.
    m_security->setEditText(m_form.security());
    m_security->setMinimumContentsLength(24);
    add(QStringLiteral("S&ecurity"), m_security, DealForm::Field::Security, "lblSecurityMessage");

    m_action = new QComboBox(this);
    m_action->setObjectName(QStringLiteral("cboAction"));
    m_action->addItems({ QStringLiteral("Buy"), QStringLiteral("Sell") });
    // Index 0 is Buy and 1 is Sell, the same mapping the currentIndexChanged handler reads back.
    m_action->setCurrentIndex(m_form.action() == DealAction::Buy ? 0 : 1);
    add(QStringLiteral("&Action"), m_action, DealForm::Field::Action, "lblActionMessage");

    const auto box = [this](const char *name, const QString &text) {
        auto *b = new TextBox(this, 40);
        b->setObjectName(QLatin1String(name));
        b->setBoxText(text);
        return b;
    };
    m_units = box("txtUnits", m_form.units());
    add(QStringLiteral("&Units"), m_units, DealForm::Field::Units, "lblUnitsMessage");
    m_price = box("txtPrice", m_form.price());
    add(QStringLiteral("&Price per unit"), m_price, DealForm::Field::Price, "lblPriceMessage");

    const char *feeBoxes[3] = { "txtCommission", "txtStampDuty", "txtLevy" };
    const char *feeChecks[3]
        = { "chkCommissionSchedule", "chkStampDutySchedule", "chkLevySchedule" };
    const char *feeMessages[3]
        = { "lblCommissionMessage", "lblStampDutyMessage", "lblLevyMessage" };
    const QString captions[3]
        = { QStringLiteral("C&ommission"), QStringLiteral("Stamp du&ty"), QStringLiteral("&Levy") };
    for (std::size_t i = 0; i < 3; ++i) {
        m_fees[i] = box(feeBoxes[i], m_form.feeText(feeKinds[i]));
        m_fromSchedule[i] = new QCheckBox(QStringLiteral("From the schedule"), this);
        m_fromSchedule[i]->setObjectName(QLatin1String(feeChecks[i]));
        m_fromSchedule[i]->setAccessibleName(
            QString(captions[i]).remove(QLatin1Char('&')) + QStringLiteral(" from the schedule"));
        m_fromSchedule[i]->setChecked(m_form.fromSchedule(feeKinds[i]));
        add(captions[i], m_fees[i], feeField(feeKinds[i]), feeMessages[i], m_fromSchedule[i]);
    }
    // The reason column takes the spare width, and is kept at least about 24 average characters
    // wide so that a reason is not squeezed too narrow.
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(3, fontMetrics().averageCharWidth() * 24);

    m_save = new QPushButton(QStringLiteral("&Save"), this);
    m_save->setObjectName(QStringLiteral("cmdSave"));
    // Save is the default button, so Enter in a box presses it. Cancel never takes that role on
    // focus.
    m_save->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);

    // Each handler writes the change into the form and then refreshes from it. The text boxes use
    // textEdited, which fires only on the user's typing, so the texts that refresh writes do not
    // come back in as edits.
    connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        m_form.setDate(date);
        refresh();
    });
    connect(m_security, &QComboBox::editTextChanged, this, [this](const QString &text) {
        m_form.setSecurity(text);
        refresh();
    });
    connect(m_action, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_form.setAction(index == 1 ? DealAction::Sell : DealAction::Buy);
        refresh();
    });
    connect(m_units, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_form.setUnits(text);
        refresh();
    });
    connect(m_price, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_form.setPrice(text);
        refresh();
    });
    for (std::size_t i = 0; i < 3; ++i) {
        const FeeKind fee = feeKinds[i];
        connect(m_fees[i], &QLineEdit::textEdited, this, [this, fee] { feeEdited(fee); });
        // Refresh's setChecked fires toggled when the form changed the state itself. This handler
        // then writes the same value back, and the second refresh changes nothing, so the loop
        // stops there.
        connect(m_fromSchedule[i], &QCheckBox::toggled, this, [this, fee](bool on) {
            m_form.setFromSchedule(fee, on);
            refresh();
        });
    }
    // Save emits only when the form yields a deal. The dialog stays open: the receiver accepts it
    // once the ledger has taken the deal.
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (m_form.deal())
            Q_EMIT saved(*m_form.deal());
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    markFocus(this);
    // Brings the reasons and Save's state in line with the starting form before any edit.
    refresh();
    m_date->setFocus();
}

// Called whenever the holdings window refreshes. The refresh that follows shows the new schedule's
// figures in the fee boxes that follow the schedule.
void DealDialog::setSchedule(const FeeSchedule &schedule)
{
    m_form.setSchedule(schedule);
    refresh();
}

void DealDialog::feeEdited(FeeKind fee)
{
    // The fee's enum value used as the index of its box, matching the positions in feeKinds.
    const std::size_t i = std::size_t(fee);
    // A box the schedule fills takes no typing.
    if (!m_form.fromSchedule(fee))
        m_form.setFeeText(fee, m_fees[i]->text());
    refresh();
}

// Copies into the widgets everything the form derives: reasons, read-only states, fee texts, check
// states and Save. The form is the source of each value shown here.
void DealDialog::refresh()
{
    for (std::size_t f = 0; f < m_messages.size(); ++f) {
        const QString text = m_form.message(DealForm::Field(f));
        m_messages[f]->setText(text);
    }
    // A screen reader reads the reason with its box.
    m_date->setAccessibleDescription(m_form.message(DealForm::Field::Date));
    m_security->setAccessibleDescription(m_form.message(DealForm::Field::Security));
    m_units->setAccessibleDescription(m_form.message(DealForm::Field::Units));
    m_price->setAccessibleDescription(m_form.message(DealForm::Field::Price));
    for (std::size_t i = 0; i < 3; ++i) {
        const FeeKind fee = feeKinds[i];
        const bool fromSchedule = m_form.fromSchedule(fee);
        // A fee taken from the schedule shows read-only, and its text is refreshed from the form
        // on every call.
        m_fees[i]->setReadOnly(fromSchedule);
        m_fees[i]->followText(m_form.feeText(fee));
        m_fromSchedule[i]->setChecked(fromSchedule);
        QString description = m_form.message(feeField(fee));
        // With no reason the description reads "from the schedule"; with a reason such as "not a
        // number" it reads "from the schedule: not a number".
        if (fromSchedule)
            description = description.isEmpty()
                ? QStringLiteral("from the schedule")
                : QStringLiteral("from the schedule: ") + description;
        m_fees[i]->setAccessibleDescription(description);
    }
    // Save is enabled only while the form is valid. The Save handler also checks that the form
    // yields a deal before it emits.
    m_save->setEnabled(m_form.valid());
    growForWrappedText(*this);
}

} // namespace tarnwick
