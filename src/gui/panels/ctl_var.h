// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/fee_panel_model.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;

namespace tarnwick {

class TextBox;

// The fee settings panel: six check boxes with their boxes. It mirrors the
// main window model's FeePanelModel and forwards the user's clicks, edits
// and the commission box's loss of focus to it; every rule lives there.
class CtlVar final : public QWidget
{
    Q_OBJECT

public:
    explicit CtlVar(FeePanelModel &model, QWidget *parent = nullptr);

    FeePanelModel &model() { return m_model; }
    const FeePanelModel &model() const { return m_model; }

    // Shows the model's state: ticks, enabled states, texts, colours,
    // captions and the notes beside the boxes. Runs by itself after every
    // change of the model.
    void refresh();

    QCheckBox *check(FeeRow r) const { return m_checks[index(r)]; }
    TextBox *box(FeeRow r) const { return m_boxes[index(r)]; }
    QLabel *note(FeeRow r) const { return m_notes[index(r)]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static std::size_t index(FeeRow r) { return static_cast<std::size_t>(r); }

    FeePanelModel &m_model;
    std::array<QCheckBox *, 6> m_checks {};
    std::array<TextBox *, 6> m_boxes {};
    std::array<QLabel *, 6> m_notes {};
};

} // namespace tarnwick
