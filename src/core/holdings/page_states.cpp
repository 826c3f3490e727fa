// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/page_states.h"

#include <algorithm>

namespace tarnwick {

namespace {

// Allowed when no reason is given.
ActionState unless(const QString &why)
{
    return why.isEmpty() ? ActionState::allowed() : ActionState::refused(why);
}

// The first reason of several that holds; empty when none does.
QString firstOf(std::initializer_list<QString> reasons)
{
    // The order of the list sets which reason shows: with a read-only ledger and no deal chosen,
    // the read-only reason is given.
    for (const QString &why : reasons) {
        if (!why.isEmpty())
            return why;
    }
    return QString();
}

QString when(bool holds, const char *why)
{
    return holds ? QString::fromLatin1(why) : QString();
}

} // namespace

DealsPage dealsPageOf(const WindowFacts &f)
{
    DealsPage page;
    // Importing adds deals, so it is allowed and refused exactly as adding is.
    page.add = unless(f.unchangeable);
    page.importCsv = page.add;
    page.edit = unless(firstOf({ f.unchangeable, when(!f.dealChosen, "no deal is chosen") }));
    page.remove = page.edit;
    // Undo and Redo change the ledger too, so a read-only ledger refuses them before any lack of
    // history is named.
    page.undo = unless(
        firstOf({ f.unchangeable, when(f.undoText.isEmpty(), "there is nothing to undo") }));
    page.redo = unless(
        firstOf({ f.unchangeable, when(f.redoText.isEmpty(), "there is nothing to redo") }));
    // Exporting only reads, so an open read-only ledger still allows it.
    page.exportCsv = unless(when(!f.open, "no ledger is open"));
    // Tips are set only when the action is allowed, so they stay empty while it is not.
    if (page.undo.enabled)
        page.undoTip = QStringLiteral("Undo ") + f.undoText;
    if (page.redo.enabled)
        page.redoTip = QStringLiteral("Redo ") + f.redoText;
    return page;
}

HoldingsPage holdingsPageOf(const WindowFacts &f)
{
    const QString chosen = when(!f.holdingChosen, "no holding is chosen");
    // Planning needs a ledger that can change and figures not being worked out; Use in calculator
    // needs only a chosen holding.
    return HoldingsPage {
        unless(firstOf({ f.unchangeable, chosen,
            when(f.working, "the holdings and gains are being worked out") })),
        unless(chosen),
    };
}

GainsPage gainsPageOf(const WindowFacts &f)
{
    // With no years while working, the "being worked out" reason wins; with no years and no work
    // under way, the "no tax year" reason is given.
    const ActionState years = unless(firstOf({
        when(!f.years && f.working, "the holdings and gains are being worked out"),
        when(!f.years, "no tax year has a disposal"),
    }));
    // The year's own actions carry over any refusal of the summary's; otherwise the year chosen
    // must have its rates.
    const ActionState year = years.enabled
        ? unless(when(!f.yearHasRates, "no rates are held for the year chosen"))
        : years;
    // The first four fields (the summary's and the year's Copy and Save) take years; the return
    // copy and the PDF report take year.
    return GainsPage { years, years, years, years, year, year };
}

FilterChoice filterChoice(const QStringList &securities, const QString &shown)
{
    FilterChoice filter { QStringList { QStringLiteral("All securities") } + securities, 0 };
    // A name not in the list gives indexOf -1, which max turns into 0, "All securities"; an empty
    // name leaves the choice at 0 as well.
    if (!shown.isEmpty())
        filter.chosen = std::max(0, int(filter.items.indexOf(shown)));
    return filter;
}

} // namespace tarnwick
