// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/fee_panel_model.h"

#include "core/calc/box_text.h"
#include "core/calc/numbers.h"
#include "core/calc/request.h"

#include <algorithm>
#include <utility>

namespace tarnwick {

namespace {

// The enumerators' declaration order, Flat to PTM, is taken as m_rows' positions 0 to 5, so the
// enum's order and the array must stay in step.
constexpr std::size_t index(FeeRow r)
{
    return static_cast<std::size_t>(r);
}

} // namespace

// Reports one change to the view once the outermost step and every rule it
// set off have run, and only when the state did change.
class FeePanelModel::ChangeScope
{
public:
    // Only the outermost scope, the one that takes m_depth from 0 to 1, snapshots the rows and
    // captions; nested scopes only raise the depth, so the comparison made at the end spans the
    // whole cascade.
    explicit ChangeScope(FeePanelModel &model)
        : m_model(model)
    {
        if (m_model.m_depth++ == 0) {
            m_rows = m_model.m_rows;
            m_captions = m_model.m_captions;
        }
    }
    // When the depth falls back to 0, the state is compared with the outer snapshot, and the
    // handlers run in the order they were added; a cascade that ends where it began reports
    // nothing.
    ~ChangeScope()
    {
        if (--m_model.m_depth == 0
            && (m_rows != m_model.m_rows || m_captions != m_model.m_captions)) {
            for (const auto &changed : m_model.m_changed)
                changed();
        }
    }
    // A copy would run the destructor twice and lower m_depth more often than it was raised.
    ChangeScope(const ChangeScope &) = delete;
    ChangeScope &operator=(const ChangeScope &) = delete;

private:
    FeePanelModel &m_model;
    // Filled only by the outermost scope; inner scopes leave these default and never read them.
    std::array<FeeRowState, 6> m_rows;
    CurrencyCaptions m_captions;
};

// The ticks are set directly and no rule runs, so every box stays enabled even though flat starts
// unticked.
FeePanelModel::FeePanelModel()
{
    for (const FeeRow r : allFeeRows)
        at(r).ticked = r != FeeRow::Flat;
    at(FeeRow::Flat).colour = BoxColour::Menu;
}

const FeeRowState &FeePanelModel::row(FeeRow r) const
{
    return m_rows[index(r)];
}

FeeRowState &FeePanelModel::at(FeeRow r)
{
    return m_rows[index(r)];
}

// Returning before the scope means an unchanged tick runs no rule and reports no change; the scope
// opens before the tick changes so its snapshot holds the old state, and the rule runs nested
// inside it.
void FeePanelModel::setTicked(FeeRow r, bool ticked)
{
    if (at(r).ticked == ticked)
        return;
    ChangeScope scope(*this);
    at(r).ticked = ticked;
    runRule(r);
}

// Only user clicks are stopped by a disabled check box; program steps call setTicked, which does
// not look at checkEnabled.
void FeePanelModel::click(FeeRow r)
{
    if (!row(r).checkEnabled)
        return;
    setTicked(r, !row(r).ticked);
}

// The note goes only when the cleaned text differs: setting "12\r\n" over a stored "12" cleans to
// "12" and keeps the note.
void FeePanelModel::setText(FeeRow r, const QString &text)
{
    ChangeScope scope(*this);
    const QString clean = withoutLineBreaks(text);
    if (clean != at(r).text)
        at(r).note.clear();
    at(r).text = clean;
}

void FeePanelModel::setNote(FeeRow r, const QString &note)
{
    ChangeScope scope(*this);
    at(r).note = note;
}

// Each call opens its own scope, so on its own it reports a change only if boxEnabled or the
// colour really changed.
void FeePanelModel::enabletxt(FeeRow r)
{
    ChangeScope scope(*this);
    at(r).boxEnabled = true;
    at(r).colour = BoxColour::Window;
}

void FeePanelModel::disabletxt(FeeRow r)
{
    ChangeScope scope(*this);
    at(r).boxEnabled = false;
    at(r).colour = BoxColour::Grey;
}

void FeePanelModel::setCheckEnabled(FeeRow r, bool enabled)
{
    ChangeScope scope(*this);
    at(r).checkEnabled = enabled;
}

// The tick is read after setTicked has stored it, so each rule is given the new state.
void FeePanelModel::runRule(FeeRow r)
{
    const bool ticked = row(r).ticked;
    switch (r) {
    case FeeRow::Commission:
        commissionRule(ticked);
        break;
    case FeeRow::Flat:
        flatRule(ticked);
        break;
    case FeeRow::Min:
    case FeeRow::Max:
    case FeeRow::Stamp:
    case FeeRow::PTM:
        // These four rows only enable or disable their own box; no other row depends on them.
        if (ticked)
            enabletxt(r);
        else
            disabletxt(r);
        break;
    }
}

// Ticking re-enables only the Max and Min check boxes, not their ticks or boxes; unticking
// disables them first and then unticks them, and each untick runs that row's own rule, which
// disables its box again.
void FeePanelModel::commissionRule(bool ticked)
{
    if (ticked) {
        enabletxt(FeeRow::Commission);
        setCheckEnabled(FeeRow::Max, true);
        setCheckEnabled(FeeRow::Min, true);
        return;
    }
    disabletxt(FeeRow::Commission);
    disabletxt(FeeRow::Max);
    disabletxt(FeeRow::Min);
    setCheckEnabled(FeeRow::Max, false);
    setCheckEnabled(FeeRow::Min, false);
    setTicked(FeeRow::Max, false);
    setTicked(FeeRow::Min, false);
}

// Ticking flat unticks commission through setTicked, so the nested commission rule unticks Max and
// Min before the commission box and check box are disabled here; unticking restores all three
// rows, and ticking commission last runs its rule, which enables the Max and Min check boxes once
// more.
void FeePanelModel::flatRule(bool ticked)
{
    if (ticked) {
        enabletxt(FeeRow::Flat);
        setTicked(FeeRow::Commission, false);
        disabletxt(FeeRow::Commission);
        setCheckEnabled(FeeRow::Commission, false);
        return;
    }
    enabletxt(FeeRow::Max);
    enabletxt(FeeRow::Min);
    disabletxt(FeeRow::Flat);
    enabletxt(FeeRow::Commission);
    setCheckEnabled(FeeRow::Max, true);
    setCheckEnabled(FeeRow::Min, true);
    setTicked(FeeRow::Max, true);
    setTicked(FeeRow::Min, true);
    setCheckEnabled(FeeRow::Commission, true);
    setTicked(FeeRow::Commission, true);
}

// One scope around both steps, so the untick and the rule applied again reach the view as a single
// change.
void FeePanelModel::commissionFocusLost()
{
    if (valnum(row(FeeRow::Commission).text) != 0)
        return;
    ChangeScope scope(*this);
    setTicked(FeeRow::Commission, false);
    // Applied once more directly: when commission was already unticked its
    // rule has not run, and this puts the dependent rows in order anyway.
    commissionRule(false);
}

// Any currency other than Pound, None included, gets the cents caption for the levy.
void FeePanelModel::setcurrency()
{
    ChangeScope scope(*this);
    const QString c = currencySymbol(pubcurrency);
    m_captions.flat = QStringLiteral("Flat Commission (") + c + u')';
    m_captions.min = QStringLiteral("Minimum Commission (") + c + u')';
    m_captions.max = QStringLiteral("Maximum Commission (") + c + u')';
    m_captions.ptm = pubcurrency == Currency::Pound ? QStringLiteral("PTM Levy (pence)")
                                                    : QStringLiteral("PTM Levy (cents)");
    m_captions.initial = QStringLiteral("Initial price per unit (") + c + u')';
    m_captions.selling = QStringLiteral("Selling price per unit (") + c + u')';
}

const CurrencyCaptions &FeePanelModel::captions() const
{
    return m_captions;
}

QString FeePanelModel::caption(FeeRow r) const
{
    switch (r) {
    case FeeRow::Flat:
        return m_captions.flat;
    case FeeRow::Min:
        return m_captions.min;
    case FeeRow::Max:
        return m_captions.max;
    case FeeRow::PTM:
        return m_captions.ptm;
    case FeeRow::Commission:
    case FeeRow::Stamp:
        break;
    }
    // The two captions that do not follow the currency.
    return feeRowName(r);
}

// Copies the six ticks, six texts and the currency; enabled states, colours and notes are not part
// of the settings.
FeeSettings FeePanelModel::feeSettings() const
{
    FeeSettings s;
    s.chkCommission = row(FeeRow::Commission).ticked;
    s.chkMin = row(FeeRow::Min).ticked;
    s.chkMax = row(FeeRow::Max).ticked;
    s.chkStamp = row(FeeRow::Stamp).ticked;
    s.chkPTM = row(FeeRow::PTM).ticked;
    s.chkFlat = row(FeeRow::Flat).ticked;
    s.txtCommission = row(FeeRow::Commission).text;
    s.txtMin = row(FeeRow::Min).text;
    s.txtMax = row(FeeRow::Max).text;
    s.txtStamp = row(FeeRow::Stamp).text;
    s.txtPTM = row(FeeRow::PTM).text;
    s.txtFlat = row(FeeRow::Flat).text;
    s.pubcurrency = pubcurrency;
    return s;
}

// m_schedule is mutable so this const method can keep the last read; the file is read again only
// when the whole settings differ from the ones stored with it, and a copy of the stored schedule
// is returned.
FeeSchedule FeePanelModel::schedule() const
{
    // pubcurrency is written directly, outside the change scopes: the
    // settings are compared, not the changes counted.
    FeeSettings settings = feeSettings();
    if (!m_schedule || m_schedule->first != settings) {
        FeeSchedule read = readFeeSchedule(settings);
        m_schedule.emplace(std::move(settings), std::move(read));
    }
    return m_schedule->second;
}

// Works from feeSettings() directly and does not use the schedule cached by schedule().
CalcInputs FeePanelModel::findvals(double numunits, double startprice, double endprice) const
{
    return tarnwick::findvals(feeSettings(), numunits, startprice, endprice);
}

// Handlers are only ever appended; none is removed.
void FeePanelModel::addChangedHandler(std::function<void()> handler)
{
    m_changed.push_back(std::move(handler));
}

QString feeRowName(FeeRow r)
{
    switch (r) {
    case FeeRow::Flat:
        return QStringLiteral("Flat Commission");
    case FeeRow::Commission:
        return QStringLiteral("Commission Rate (%)");
    case FeeRow::Min:
        return QStringLiteral("Minimum Commission");
    case FeeRow::Max:
        return QStringLiteral("Maximum Commission");
    case FeeRow::Stamp:
        return QStringLiteral("Stamp Duty (%)");
    case FeeRow::PTM:
        return QStringLiteral("PTM Levy");
    }
    // Reached only for a value outside the six enumerators.
    return QString();
}

QString feeToolTip(FeeRow r)
{
    switch (r) {
    case FeeRow::Flat:
        return QStringLiteral("Enter a flat commission rate");
    case FeeRow::Commission:
        return QStringLiteral("Set commission as percentage");
    case FeeRow::Min:
        return QStringLiteral("Set minimum commission in \u00A3pounds or $Dollars");
    case FeeRow::Max:
        return QStringLiteral("Set maximum commission in \u00A3pounds or $Dollars");
    case FeeRow::Stamp:
        return QStringLiteral("Set stamp duty as a percentage");
    case FeeRow::PTM:
        return QStringLiteral("Set PTM levy in pence");
    }
    return {};
}

// Only Min and Max have a shorter hint than their tool tip.
QString feeHoverHint(FeeRow r)
{
    switch (r) {
    case FeeRow::Min:
        return QStringLiteral("Set minimum commission in \u00A3/$");
    case FeeRow::Max:
        return QStringLiteral("Set maximum commission in \u00A3/$");
    default:
        return feeToolTip(r);
    }
}

} // namespace tarnwick
