// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/fee_schedule.h"
#include "core/calc/types.h"

#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tarnwick {

// The six rows of the fee settings panel, top to bottom as the panel shows them.
enum class FeeRow { Flat, Commission, Min, Max, Stamp, PTM };
inline constexpr std::array<FeeRow, 6> allFeeRows
    = { FeeRow::Flat, FeeRow::Commission, FeeRow::Min, FeeRow::Max, FeeRow::Stamp, FeeRow::PTM };

// A box's background: the platform's window colour (enabled), grey RGB
// 192,192,192 (disabled), or the platform's menu colour, which txtFlat has
// before the first load although it is enabled.
enum class BoxColour { Window, Grey, Menu };

// One row: the check box (ticked, enabled) and its text box (text, enabled,
// background colour, and the note beside it).
struct FeeRowState
{
    bool ticked = false;
    bool checkEnabled = true;
    QString text;
    bool boxEnabled = true;
    BoxColour colour = BoxColour::Window;
    // Why the text cannot go into a schedule file ("not a number"), from the
    // last "Save schedule as..." until the text changes; empty otherwise.
    QString note;

    friend bool operator==(const FeeRowState &, const FeeRowState &) = default;
};

// The captions that follow the currency: four check boxes of this panel and
// the trade panel's two price labels. All empty until setcurrency first runs.
struct CurrencyCaptions
{
    QString flat, min, max, ptm, initial, selling;

    friend bool operator==(const CurrencyCaptions &, const CurrencyCaptions &) = default;
};

// The fee settings panel's state and its click rules, apart from any widget.
//
// A check box behaves like the toolkit's: setting a tick that changes its
// state runs that row's click rule at once, nested, to its end, before the
// caller's next step goes on; setting the state it already has runs nothing.
// A program step may change a disabled check box (and its rule runs); a user
// click on a disabled one does nothing.
class FeePanelModel
{
public:
    // The design state: flat unticked, the other five ticked, every check box
    // and box enabled, the boxes empty, txtFlat in the menu colour.
    FeePanelModel();

    const FeeRowState &row(FeeRow r) const;

    // A program step (or a user click already allowed) ticks or unticks: runs
    // the row's rule when the state changes.
    void setTicked(FeeRow r, bool ticked);
    // A user click on the check box: toggles it, ignored when it is disabled.
    void click(FeeRow r);
    // The box's text; CR and LF are dropped (see withoutLineBreaks). A new
    // text takes the box's note away.
    void setText(FeeRow r, const QString &text);
    // The note beside the box.
    void setNote(FeeRow r, const QString &note);

    // enabletxt / disabletxt: the enabled state first, the colour second.
    void enabletxt(FeeRow r);
    void disabletxt(FeeRow r);
    // Enables or disables the check box itself; no rule runs.
    void setCheckEnabled(FeeRow r, bool enabled);

    // The zero rule, when txtCommission loses the focus: a text whose leading
    // number is 0 unticks commission, and the unticked commission rule is then
    // applied once more, directly.
    void commissionFocusLost();

    // Pounds or dollars; None until a load of the settings file reaches its
    // currency line. Written by the loader and the currency dialog.
    Currency pubcurrency = Currency::None;

    // Sets the captions of both panels from pubcurrency.
    void setcurrency();
    const CurrencyCaptions &captions() const;
    // The caption of a row's check box: fixed for commission and stamp duty,
    // from captions() for the other four (empty until setcurrency runs).
    QString caption(FeeRow r) const;

    // The six switches, the six texts and pubcurrency.
    FeeSettings feeSettings() const;
    // The schedule the tools take: feeSettings() read by readFeeSchedule,
    // once for each state of the panel however often it is asked for.
    FeeSchedule schedule() const;
    // The calculation inputs for this panel's schedule and one trade.
    CalcInputs findvals(double numunits, double startprice, double endprice) const;

    // Called once after each outermost change of the state (a whole cascade
    // counts as one change), so that a view can mirror the model.
    // Several may listen: the panel's widget, and the windows that follow
    // the schedule.
    void addChangedHandler(std::function<void()> handler);

private:
    class ChangeScope;

    FeeRowState &at(FeeRow r);
    void runRule(FeeRow r);
    void commissionRule(bool ticked);
    void flatRule(bool ticked);

    std::array<FeeRowState, 6> m_rows;
    CurrencyCaptions m_captions;
    std::vector<std::function<void()>> m_changed;
    int m_depth = 0;
    // The last schedule read, with the settings it was read from.
    mutable std::optional<std::pair<FeeSettings, FeeSchedule>> m_schedule;
};

// A row's name without the currency: "Flat Commission", "Commission Rate
// (%)", "Minimum Commission", ... for a screen reader before the captions
// are set.
QString feeRowName(FeeRow r);

// The pop-up text and the status-line hint of each check box; neither
// changes with the currency.
QString feeToolTip(FeeRow r);
QString feeHoverHint(FeeRow r);

} // namespace tarnwick
