// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/fee_panel_model.h"

#include <QString>
#include <QStringList>

namespace tarnwick::test {

// The six rows of a panel, top to bottom (flat, commission, minimum,
// maximum, stamp duty, PTM levy), as three letters each:
//   T / t   ticked / unticked
//   E / e   check box enabled / disabled
//   W       box enabled, window colour
//   G       box disabled, grey
//   M       box enabled, menu colour (txtFlat before the first load)
//   ?       any other mix of enabled state and colour, never right
// e.g. percentage mode with minimum and maximum: "tEG TEW TEW TEW TEW TEW".
inline QString panelState(const FeePanelModel &panel)
{
    QStringList rows;
    for (const FeeRow r : allFeeRows) {
        const FeeRowState &s = panel.row(r);
        QString code;
        code += s.ticked ? u'T' : u't';
        code += s.checkEnabled ? u'E' : u'e';
        if (s.boxEnabled && s.colour == BoxColour::Window)
            code += u'W';
        else if (!s.boxEnabled && s.colour == BoxColour::Grey)
            code += u'G';
        else if (s.boxEnabled && s.colour == BoxColour::Menu)
            code += u'M';
        else
            code += u'?';
        rows.append(code);
    }
    return rows.join(u' ');
}

// Applies six switches as the settings file's lines 7 to 12 give them
// (commission, minimum, maximum, stamp duty, PTM levy, flat; '1' on, '0'
// off), each as soon as it is read: tick and enable the box, or untick and
// disable it.
inline void applySwitches(FeePanelModel &panel, const QString &switches)
{
    static constexpr FeeRow order[] = { FeeRow::Commission, FeeRow::Min, FeeRow::Max, FeeRow::Stamp,
        FeeRow::PTM, FeeRow::Flat };
    for (int i = 0; i < 6; ++i) {
        if (switches.at(i) == u'1') {
            panel.setTicked(order[i], true);
            panel.enabletxt(order[i]);
        } else {
            panel.setTicked(order[i], false);
            panel.disabletxt(order[i]);
        }
    }
}

} // namespace tarnwick::test
