// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"
#include "core/window/main_window_model.h"

#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QPushButton;

namespace tarnwick {

class TextBox;

// The trade panel: the three trade boxes and the buttons that save the
// settings, calculate and save the results. It shows what the main window's
// model holds and forwards every edit and click; it holds no rule.
class CtlCalc final : public QWidget
{
    Q_OBJECT

public:
    explicit CtlCalc(QWidget *parent = nullptr);

    // Shows the model's trade texts (a box the user is typing in keeps its
    // cursor), the currency captions of the two price labels, the notes on
    // how each text was read (beside the box, as its tooltip and after its
    // hint for a screen reader) and whether
    // "Save &Output to file..." can be pressed.
    void showState(const TradeTexts &texts, const CurrencyCaptions &captions,
        const std::array<std::optional<QString>, 3> &readNotes, bool outputEnabled);

    TextBox *box(TradeBox box) const { return m_boxes[static_cast<std::size_t>(box)]; }
    QPushButton *outputButton() const { return m_butOutput; }

Q_SIGNALS:
    // A box's text changed, by typing, pasting or any other way.
    void textChanged(TradeBox box, const QString &text);
    // "&Save settings as default"
    void saveSettingsClicked();
    // "&Calculate Statistics"
    void calculateClicked();
    // "Save &Output to file..."
    void saveResultsClicked();

private:
    std::array<TextBox *, 3> m_boxes {};
    QLabel *m_lblinitial = nullptr;
    QLabel *m_lblSelling = nullptr;
    std::array<QLabel *, 3> m_readNotes {};
    QPushButton *m_butOutput = nullptr;
};

} // namespace tarnwick
