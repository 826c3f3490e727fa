// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/window/main_window_model.h"

#include <QWidget>

#include <array>
#include <optional>

class QLabel;

namespace tarnwick {

class TextBox;

// What a trade box is for ("For example: number of shares bought"): the
// tooltip of its caption in the trade panel, and the box's description for
// a screen reader wherever it stands.
QString tradeBoxHint(TradeBox box);

// A trade box as the main window's model has it, in the trade panel and in
// a tool window alike: its text (a box the user is typing in keeps its
// cursor), and the note on how the text was read beside it (hidden while
// there is none), as its tooltip and after its hint for a screen reader.
void showTradeBox(TradeBox which, TextBox &box, QLabel &note, const QString &text,
    const std::optional<QString> &readNote);

// The trade's three boxes in a row, "Units", "Purchase" and "Selling", at the
// top of the tool windows: the trade panel's boxes in another place, bound
// to the same model. What is typed in either place shows in both, under the
// same rules.
class TradeRow final : public QWidget
{
    Q_OBJECT

public:
    TradeRow(MainWindowModel &model, QWidget *parent);

    TextBox *box(TradeBox box) const { return m_boxes[static_cast<std::size_t>(box)]; }

private:
    void follow();

    MainWindowModel &m_model;
    std::array<TextBox *, 3> m_boxes {};
    std::array<QLabel *, 3> m_notes {};
};

} // namespace tarnwick
