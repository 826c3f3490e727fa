// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/panels/trade_boxes.h"

#include "gui/common/text_box.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tarnwick {

// The switch names Units and Initial and lets Selling fall out of it, so Selling, and any other
// value that reaches the end, gets the selling hint from the final return.
QString tradeBoxHint(TradeBox box)
{
    switch (box) {
    case TradeBox::Units:
        return QStringLiteral("For example: number of shares bought");
    case TradeBox::Initial:
        return QStringLiteral("Purchase price per share");
    case TradeBox::Selling:
        break;
    }
    return QStringLiteral("Selling price per share");
}

void showTradeBox(TradeBox which, TextBox &box, QLabel &note, const QString &text,
    const std::optional<QString> &readNote)
{
    box.followText(text);
    // An absent note becomes an empty string. That hides the label, clears the tooltip and leaves
    // the description as the bare hint. A note N instead makes the purchase box's description
    // "Purchase price per share (N)".
    const QString read = readNote.value_or(QString());
    note.setText(read);
    note.setVisible(!read.isEmpty());
    box.setToolTip(read);
    const QString hint = tradeBoxHint(which);
    box.setAccessibleDescription(read.isEmpty() ? hint : QStringLiteral("%1 (%2)").arg(hint, read));
}

TradeRow::TradeRow(MainWindowModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("tradeRow"));
    setAccessibleName(QStringLiteral("Trade"));
    // Access keys that no tool window uses for its own controls.
    const std::array<const char *, 3> captions { "&Units", "Purc&hase", "&Selling" };
    const std::array<const char *, 3> names { "Units", "Purchase", "Selling" };
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(QMargins());
    // The loop index doubles as the TradeBox value, so the captions, names and both arrays must
    // list the boxes in the enum's order.
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        const auto which = static_cast<TradeBox>(i);
        auto *box = new TextBox(this);
        box->setObjectName(QStringLiteral("txtTrade") + QLatin1String(names[i]));
        box->setAlignment(Qt::AlignCenter);
        box->setMaximumWidth(110);
        auto *caption = new QLabel(QLatin1String(captions[i]), this);
        caption->setBuddy(box);
        caption->setToolTip(tradeBoxHint(which));
        auto *note = new QLabel(this);
        note->setObjectName(QStringLiteral("lblTradeRead") + QLatin1String(names[i]));
        note->hide();
        row->addWidget(caption);
        row->addWidget(box);
        row->addWidget(note);
        row->addSpacing(8);
        m_boxes[i] = box;
        m_notes[i] = note;
        // Each edit goes straight to the model. The model's changed signal then runs follow, which
        // puts the model's text back into this row and into any other view bound to the same
        // model.
        connect(box, &QLineEdit::textChanged, this,
            [this, which](const QString &text) { m_model.setTradeText(which, text); });
    }
    row->addStretch();
    connect(&m_model, &MainWindowModel::changed, this, &TradeRow::follow);
    // Runs once now so the row shows the model's state before any change arrives.
    follow();
}

void TradeRow::follow()
{
    const TradeTexts &trade = m_model.trade();
    // Kept in TradeBox order, like readNotes(), so that index i picks the same box in texts, the
    // notes and both arrays.
    const std::array<const QString *, 3> texts { &trade.units, &trade.initial, &trade.selling };
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        showTradeBox(
            static_cast<TradeBox>(i), *m_boxes[i], *m_notes[i], *texts[i], m_model.readNotes()[i]);
}

} // namespace tarnwick
