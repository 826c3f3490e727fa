// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/deal.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick {

// The deals of a ledger as the matching takes them: each security's name
// once, and per deal its day, units, value and fees, in any order.
class DealBook
{
public:
    struct Entry
    {
        std::int64_t day = 0; // Julian day
        int security = 0; // index into securities()
        DealAction action = DealAction::Buy;
        Millionths units = 0;
        Pennies value = 0; // units × price to the penny
        Pennies fees = 0; // commission + stamp duty + levy
    };

    // Adds a deal; false when its value does not fit a deal (see dealValue).
    bool add(const Deal &deal);
    // The index of a security's name, added when new.
    int securityIndex(const QString &name);
    void add(const Entry &entry) { m_entries.push_back(entry); }

    const QStringList &securities() const { return m_securities; }
    const std::vector<Entry> &entries() const { return m_entries; }
    void reserve(std::size_t deals) { m_entries.reserve(deals); }

private:
    QStringList m_securities;
    QHash<QString, int> m_index;
    std::vector<Entry> m_entries;
};

// How a disposal fared.
enum class DisposalOutcome {
    Matched,
    NotHeld, // sells more than the three rules can supply at its turn
    TooLarge, // its security's sums go beyond what is worked out exactly
};

// Which rule matched a part of a disposal.
enum class MatchRule { SameDay, ThirtyDays, Pool };

// A part of a disposal: its units matched by one rule (for the thirty days,
// with one day's acquisition), its share of the disposal's value and
// disposal costs, and the acquisition cost that it may deduct.
struct MatchPart
{
    MatchRule rule = MatchRule::Pool;
    std::int64_t acquisitionDay = 0; // the pool: the disposal's own day
    Millionths units = 0;
    Pennies proceeds = 0;
    Pennies disposalCosts = 0;
    Pennies allowableCost = 0;
};

// All sells of one security on one day, as one disposal.
struct Disposal
{
    std::int64_t day = 0;
    int security = 0;
    Millionths units = 0;
    DisposalOutcome outcome = DisposalOutcome::Matched;
    Millionths heldUnits = 0; // NotHeld: the units rules 1 to 3 could supply at its turn
    // Matched only:
    Pennies proceeds = 0; // the value of the sells
    Pennies disposalCosts = 0; // their fees
    Pennies costs = 0; // acquisition costs matched + disposal costs
    Pennies gain = 0; // proceeds - costs; negative for a loss
    Millionths sameDayUnits = 0;
    Millionths thirtyDayUnits = 0;
    Millionths poolUnits = 0;
    Millionths poolUnitsAfter = 0;
    Pennies poolCostAfter = 0;
    std::size_t firstPart = 0; // its parts, in rule order, in Matching::parts
    std::size_t partCount = 0;
};

// What a security's pool holds after its last deal.
struct Holding
{
    int security = 0;
    Millionths units = 0;
    Pennies cost = 0;
};

struct Matching
{
    QStringList securities; // as the book names them
    // One a security and day, by day, then by the security's UTF-8 bytes.
    std::vector<Disposal> disposals;
    std::vector<MatchPart> parts;
    // Every security whose pool holds units after its last deal, by the
    // security's UTF-8 bytes; securities whose sums go beyond what is
    // worked out exactly are left out (their disposals say so).
    std::vector<Holding> holdings;
    bool anyFailed = false; // a disposal is not Matched
};

// The UK share matching, per security, for disposals on or after 6 April
// 2008 (earlier ones get the same rules): all buys of a day are one
// acquisition, all sells of a day one disposal; each disposal is matched
// first with the same day's acquisition, then with acquisitions in the 30
// days after it (disposals in date order, earliest acquisition first), then
// from the Section 104 pool, which takes what is left of each acquisition
// when its day comes. Splits are rounded half away from zero to the penny,
// taking exactly what leaves the acquisition or the pool; taking every unit
// takes the whole remaining cost. A disposal that the rules cannot supply
// is taken out of the matching altogether (its claims released), earliest
// first, matching again after each, until none fails.
Matching matchDeals(const DealBook &book);

// "sells N units of S on DATE but holds only M", or the too-large message.
QString disposalProblem(const Matching &matching, const Disposal &disposal);

// The UK tax year of a day: 6 April Y to 5 April Y+1 is year Y.
int taxYearOf(const QDate &date);
// "2024-25".
QString taxYearText(int year);
void appendTaxYear(std::string &out, int year);
// The tax year a text names ("2024-25": 2024), or nullopt when it is not
// one: YYYY-YY with YY the last two digits of YYYY + 1.
std::optional<int> readTaxYear(QStringView text);

} // namespace tarnwick
