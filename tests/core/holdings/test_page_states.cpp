// SPDX-License-Identifier: GPL-3.0-or-later
// What each tab of the holdings window lets the user do, and why not when
// it does not: worked out from the ledger in use, its history, the figures
// and the rows chosen, for the window to mirror.
#include "core/holdings/page_states.h"

#include <QTest>

using namespace tarnwick;

Q_DECLARE_METATYPE(WindowFacts)
Q_DECLARE_METATYPE(ActionState)

namespace {

// The reason given for a ledger that cannot be changed; each row expects this same string back as
// the refusal reason, so only its identity matters.
const QString readOnly = u"/l.sqlite is read-only: it can be read, not changed"_qs;

// Facts for a window with no ledger: every flag stays as a default-constructed WindowFacts leaves
// it, and only the reason is set.
WindowFacts closed(const QString &why)
{
    WindowFacts f;
    f.unchangeable = why;
    return f;
}

// The baseline in which every deals and holdings action is allowed: a deal, a holding and a tax
// year chosen, and undo and redo texts that are not empty. yearHasRates is left as constructed,
// which the tax-return rows treat as a year with no rates held.
WindowFacts writable()
{
    WindowFacts f;
    f.open = true;
    f.dealChosen = f.holdingChosen = f.years = true;
    f.undoText = u"add deal 2024-04-06 Lobster plc"_qs;
    f.redoText = u"delete deal 2024-05-01 Lobster plc"_qs;
    return f;
}

// Copies the baseline and lets the lambda change it, so each row differs from "everything" by the
// one fact it names.
template <typename Change> WindowFacts writableWith(Change change)
{
    WindowFacts f = writable();
    change(f);
    return f;
}

ActionState yes()
{
    return ActionState::allowed();
}

ActionState no(const QString &why)
{
    return ActionState::refused(why);
}

using States = QList<ActionState>;

} // namespace

class TestPageStates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Add, Edit, Delete, Undo, Redo, Import, Export.
    void dealsTab_data()
    {
        QTest::addColumn<WindowFacts>("facts");
        QTest::addColumn<States>("states");
        QTest::newRow("everything")
            << writable() << States { yes(), yes(), yes(), yes(), yes(), yes(), yes() };
        // With no ledger, every deals action is refused for the same reason, Export included.
        const QString none = u"no ledger is open"_qs;
        QTest::newRow("no ledger")
            << closed(none)
            << States { no(none), no(none), no(none), no(none), no(none), no(none), no(none) };
        // A read-only ledger refuses the six actions that write to it or walk its history, but
        // Export is still allowed because it only reads.
        QTest::newRow("read-only")
            << writableWith([](WindowFacts &f) { f.unchangeable = readOnly; })
            << States { no(readOnly), no(readOnly), no(readOnly), no(readOnly), no(readOnly),
                   no(readOnly), yes() };
        // Only Edit and Delete need a chosen deal. Add, Undo, Redo, Import and Export do not.
        QTest::newRow("no deal chosen")
            << writableWith([](WindowFacts &f) { f.dealChosen = false; })
            << States { yes(), no(u"no deal is chosen"_qs), no(u"no deal is chosen"_qs), yes(),
                   yes(), yes(), yes() };
        // Empty undo and redo texts are what mean there is nothing to undo or redo. No separate
        // flag is tested.
        QTest::newRow("nothing to undo or redo")
            << writableWith([](WindowFacts &f) { f.undoText = f.redoText = QString(); })
            << States { yes(), yes(), yes(), no(u"there is nothing to undo"_qs),
                   no(u"there is nothing to redo"_qs), yes(), yes() };
        // The figures being worked out stop no change of the deals.
        QTest::newRow("working") << writableWith([](WindowFacts &f) { f.working = true; })
                                 << States { yes(), yes(), yes(), yes(), yes(), yes(), yes() };
    }
    void dealsTab()
    {
        QFETCH(WindowFacts, facts);
        QFETCH(States, states);
        // dealsPageOf is a pure function of the facts, so each row needs no window or ledger.
        const DealsPage page = dealsPageOf(facts);
        QCOMPARE((States { page.add, page.edit, page.remove, page.undo, page.redo, page.importCsv,
                     page.exportCsv }),
            states);
        // The tip is "Undo " followed by the facts' undoText only while Undo is enabled, and empty
        // otherwise. The redo tip below follows the same rule.
        QCOMPARE(page.undoTip,
            page.undo.enabled ? u"Undo add deal 2024-04-06 Lobster plc"_qs : QString());
        QCOMPARE(page.redoTip,
            page.redo.enabled ? u"Redo delete deal 2024-05-01 Lobster plc"_qs : QString());
    }

    // Plan a sale, Use in calculator.
    void holdingsTab_data()
    {
        QTest::addColumn<WindowFacts>("facts");
        QTest::addColumn<States>("states");
        // The single reason the working row expects for Plan a sale.
        const QString working = u"the holdings and gains are being worked out"_qs;
        QTest::newRow("a holding chosen") << writable() << States { yes(), yes() };
        QTest::newRow("none chosen")
            << writableWith([](WindowFacts &f) { f.holdingChosen = false; })
            << States { no(u"no holding is chosen"_qs), no(u"no holding is chosen"_qs) };
        // A plan of figures about to be replaced could record a sale of units
        // no longer held.
        QTest::newRow("working") << writableWith([](WindowFacts &f) { f.working = true; })
                                 << States { no(working), yes() };
        // A read-only ledger stops planning a sale but not Use in calculator, which records
        // nothing.
        QTest::newRow("read-only")
            << writableWith([](WindowFacts &f) { f.unchangeable = readOnly; })
            << States { no(readOnly), yes() };
    }
    void holdingsTab()
    {
        QFETCH(WindowFacts, facts);
        QFETCH(States, states);
        const HoldingsPage page = holdingsPageOf(facts);
        QCOMPARE((States { page.plan, page.use }), states);
    }

    // Copy and Save of the summary and of the year: there must be a year.
    void gainsTab_data()
    {
        QTest::addColumn<WindowFacts>("facts");
        QTest::addColumn<ActionState>("state");
        QTest::newRow("years") << writable() << yes();
        QTest::newRow("years, being worked out again")
            << writableWith([](WindowFacts &f) { f.working = true; }) << yes();
        QTest::newRow("none") << writableWith([](WindowFacts &f) { f.years = false; })
                              << no(u"no tax year has a disposal"_qs);
        // Both missing years and working are set. The working reason is expected, so it takes
        // precedence over "no tax year has a disposal".
        QTest::newRow("none yet") << writableWith([](WindowFacts &f) {
            // The comma operator makes this one statement that sets both flags.
            f.years = false, f.working = true;
        }) << no(u"the holdings and gains are being worked out"_qs);
    }
    void gainsTab()
    {
        QFETCH(WindowFacts, facts);
        QFETCH(ActionState, state);
        const GainsPage page = gainsPageOf(facts);
        // All four copy and save actions must share one state in every row.
        QCOMPARE((States { page.copySummary, page.saveSummary, page.copyGains, page.saveGains }),
            (States { state, state, state, state }));
    }

    // "Copy for the tax return" and "Save report as PDF...": a year, and
    // one whose rates are held.
    void taxOfTheYear_data()
    {
        QTest::addColumn<WindowFacts>("facts");
        QTest::addColumn<ActionState>("state");
        QTest::newRow("a year with rates")
            << writableWith([](WindowFacts &f) { f.yearHasRates = true; }) << yes();
        // writable() has no rates for the year, so the return and the PDF report are refused for
        // that reason.
        QTest::newRow("a year before the rates held")
            << writable() << no(u"no rates are held for the year chosen"_qs);
        // yearHasRates is also unset here, yet the missing-years reason is expected, so it takes
        // precedence.
        QTest::newRow("no year") << writableWith([](WindowFacts &f) { f.years = false; })
                                 << no(u"no tax year has a disposal"_qs);
    }
    void taxOfTheYear()
    {
        QFETCH(WindowFacts, facts);
        QFETCH(ActionState, state);
        const GainsPage page = gainsPageOf(facts);
        QCOMPARE((States { page.copyReturn, page.saveReport }), (States { state, state }));
    }

    // The filter keeps its choice while the security exists.
    void filter()
    {
        const QStringList securities { u"Aardvark"_qs, u"Lobster plc"_qs };
        // "All securities" is put before the names, so a chosen security's index is its position
        // plus one. An empty choice selects item 0.
        const FilterChoice all = filterChoice(securities, QString());
        QCOMPARE(
            all.items, (QStringList { u"All securities"_qs, u"Aardvark"_qs, u"Lobster plc"_qs }));
        QCOMPARE(all.chosen, 0);
        QCOMPARE(filterChoice(securities, u"Lobster plc"_qs).chosen, 2);
        // A security no longer in the list falls back to item 0, All securities, rather than to a
        // stale index.
        QCOMPARE(filterChoice(securities, u"Gone"_qs).chosen, 0);
    }
};

QTEST_GUILESS_MAIN(TestPageStates)
#include "test_page_states.moc"
