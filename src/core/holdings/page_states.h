// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tarnwick {

// Whether the user can do something in the holdings window, and when not,
// why not ("no deal is chosen"), for the window to tell.
struct ActionState
{
    bool enabled = false;
    QString why; // empty when enabled

    static ActionState allowed() { return { true, QString() }; }
    static ActionState refused(const QString &why) { return { false, why }; }
    friend bool operator==(const ActionState &, const ActionState &) = default;
};

// What the pages of the window are worked out from: the ledger in use, its
// history, the figures and what the user has chosen in the tables.
struct WindowFacts
{
    bool open = false; // a ledger is in use
    QString unchangeable; // why its deals cannot be changed; empty when they can
    bool working = false; // its figures are being worked out
    bool dealChosen = false;
    bool holdingChosen = false;
    bool years = false; // the figures shown have a tax year
    bool yearHasRates = false; // the year chosen is one whose rates are held
    QString undoText; // the change Undo takes back; empty when none
    QString redoText; // the change Redo makes again; empty when none
};

// The Deals tab: its buttons, and what Undo and Redo would do, for the
// pointer and a screen reader ("Undo add deal 2024-04-06 Lobster plc",
// empty while they cannot).
struct DealsPage
{
    ActionState add, edit, remove, undo, redo, importCsv, exportCsv;
    QString undoTip, redoTip;
};
DealsPage dealsPageOf(const WindowFacts &facts);

// The Holdings tab: "Plan a sale..." and "Use in calculator".
struct HoldingsPage
{
    ActionState plan, use;
};
HoldingsPage holdingsPageOf(const WindowFacts &facts);

// The Gains tab: the summary's and the year's Copy and Save, and the
// year's "Copy for the tax return" and "Save report as PDF...".
struct GainsPage
{
    ActionState copySummary, saveSummary, copyGains, saveGains, copyReturn, saveReport;
};
GainsPage gainsPageOf(const WindowFacts &facts);

// The filter of the Deals tab: "All securities" and then each security the
// deals name; the choice is kept while the security exists.
struct FilterChoice
{
    QStringList items;
    int chosen = 0;
};
FilterChoice filterChoice(const QStringList &securities, const QString &shown);

} // namespace tarnwick
