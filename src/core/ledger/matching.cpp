// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/matching.h"

#include "core/ledger/ledger_csv.h"

#include <QByteArray>

#include <algorithm>
#include <limits>
#include <numeric>

namespace tarnwick {

namespace {

constexpr std::int64_t thirtyDays = 30;

// All buys or all sells of one security on one day.
struct DayLot
{
    std::int64_t day = 0;
    Millionths units = 0;
    Pennies amount = 0; // a buy's cost (value and fees); a sell's value
    Pennies fees = 0; // a sell's disposal costs
};

bool addTo(std::int64_t &sum, std::int64_t v)
{
    return !__builtin_add_overflow(sum, v, &sum);
}

// The part of amount that u of total units take: rounded half away from
// zero, and all of it when u is all.
Pennies share(Pennies amount, Millionths u, Millionths total)
{
    if (u == total)
        return amount;
    // amount and u are at most their totals, so the share fits.
    return *mulDivRounded(amount, u, total);
}

// The thirty-day claims of a disposal, which are also the undo log of the
// matching: taking a disposal out rewinds the claims made after a point.
struct Claim
{
    std::size_t acquisition = 0;
    Millionths units = 0;
    Pennies cost = 0;
};

// What the pool phase of one disposal found.
struct Turn
{
    DisposalOutcome outcome = DisposalOutcome::Matched;
    Millionths sameDay = 0;
    Pennies sameDayCost = 0;
    std::size_t claimsBegin = 0;
    std::size_t claimsEnd = 0;
    Millionths thirtyDays = 0;
    Millionths pool = 0;
    Pennies poolCost = 0;
    Millionths poolUnitsAfter = 0;
    Pennies poolCostAfter = 0;
    Millionths held = 0;
};

// The state before a disposal's turn, to rewind to.
struct Mark
{
    Millionths poolUnits = 0;
    Pennies poolCost = 0;
    std::size_t entered = 0;
    std::size_t claims = 0;
};

// One security's matching.
class SecurityMatch
{
public:
    SecurityMatch(std::vector<DayLot> &acquisitions, std::vector<DayLot> &disposals)
        : m_acq(acquisitions)
        , m_disp(disposals)
    { }

    void run()
    {
        const std::size_t na = m_acq.size();
        const std::size_t nd = m_disp.size();
        m_units.resize(na);
        m_cost.resize(na);
        for (std::size_t i = 0; i < na; ++i) {
            m_units[i] = m_acq[i].units;
            m_cost[i] = m_acq[i].amount;
        }
        m_present.assign(nd, true);
        m_turns.assign(nd, Turn {});
        m_marks.assign(nd, Mark {});
        m_sameAcq.assign(nd, none);

        // Rule 1, for every day before any thirty-day matching.
        std::size_t a = 0;
        for (std::size_t j = 0; j < nd; ++j) {
            while (a < na && m_acq[a].day < m_disp[j].day)
                ++a;
            if (a < na && m_acq[a].day == m_disp[j].day) {
                m_sameAcq[j] = a;
                takeSameDay(j);
            }
        }

        // Rules 2 and 3, disposal by disposal; a disposal that fails is
        // taken out and the matching goes on as if it had never been.
        std::size_t j = 0;
        while (j < nd) {
            m_marks[j] = Mark { m_poolUnits, m_poolCost, m_entered, m_claims.size() };
            if (!m_present[j]) {
                ++j;
                continue;
            }
            Turn &t = m_turns[j];
            const DayLot &d = m_disp[j];
            Millionths need = d.units - t.sameDay;

            t.claimsBegin = m_claims.size();
            t.thirtyDays = 0;
            const auto after = std::upper_bound(m_acq.begin(), m_acq.end(), d.day,
                [](std::int64_t day, const DayLot &lot) { return day < lot.day; });
            for (auto i = static_cast<std::size_t>(after - m_acq.begin());
                 i < na && m_acq[i].day <= d.day + thirtyDays && need > 0; ++i) {
                const Millionths take = std::min(need, m_units[i]);
                if (take == 0)
                    continue;
                const Pennies cost = share(m_cost[i], take, m_units[i]);
                m_claims.push_back(Claim { i, take, cost });
                m_units[i] -= take;
                m_cost[i] -= cost;
                need -= take;
                t.thirtyDays += take;
            }
            t.claimsEnd = m_claims.size();

            // The acquisitions of this day and before enter the pool: every
            // claim on them has been made.
            enterPool(d.day);

            if (need > m_poolUnits) {
                t.outcome = DisposalOutcome::NotHeld;
                t.held = t.sameDay + t.thirtyDays + m_poolUnits;
                m_present[j] = false;
                if (t.sameDay > 0) {
                    // Its same-day units go back to their acquisition, which
                    // a disposal of the 30 days before may now claim: match
                    // again from the first of those.
                    const std::size_t k = static_cast<std::size_t>(
                        std::lower_bound(m_disp.begin(), m_disp.begin() + std::ptrdiff_t(j),
                            d.day - thirtyDays,
                            [](const DayLot &lot, std::int64_t day) { return lot.day < day; })
                        - m_disp.begin());
                    rewind(m_marks[k]);
                    const std::size_t same = m_sameAcq[j];
                    m_units[same] = m_acq[same].units;
                    m_cost[same] = m_acq[same].amount;
                    j = k;
                } else {
                    undoClaims(t.claimsBegin);
                    ++j;
                }
                continue;
            }

            t.outcome = DisposalOutcome::Matched;
            t.pool = need;
            t.poolCost = share(m_poolCost, need, m_poolUnits);
            m_poolUnits -= need;
            m_poolCost -= t.poolCost;
            t.poolUnitsAfter = m_poolUnits;
            t.poolCostAfter = m_poolCost;
            ++j;
        }
        enterPool(std::numeric_limits<std::int64_t>::max());
    }

    const std::vector<Turn> &turns() const { return m_turns; }
    const std::vector<Claim> &claims() const { return m_claims; }
    const std::vector<DayLot> &acquisitions() const { return m_acq; }
    Millionths poolUnits() const { return m_poolUnits; }
    Pennies poolCost() const { return m_poolCost; }

private:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    void takeSameDay(std::size_t j)
    {
        const std::size_t a = m_sameAcq[j];
        Turn &t = m_turns[j];
        t.sameDay = std::min(m_disp[j].units, m_units[a]);
        t.sameDayCost = share(m_cost[a], t.sameDay, m_units[a]);
        m_units[a] -= t.sameDay;
        m_cost[a] -= t.sameDayCost;
    }

    void enterPool(std::int64_t throughDay)
    {
        while (m_entered < m_acq.size() && m_acq[m_entered].day <= throughDay) {
            m_poolUnits += m_units[m_entered];
            m_poolCost += m_cost[m_entered];
            ++m_entered;
        }
    }

    void undoClaims(std::size_t from)
    {
        while (m_claims.size() > from) {
            const Claim &c = m_claims.back();
            m_units[c.acquisition] += c.units;
            m_cost[c.acquisition] += c.cost;
            m_claims.pop_back();
        }
    }

    void rewind(const Mark &mark)
    {
        undoClaims(mark.claims);
        m_poolUnits = mark.poolUnits;
        m_poolCost = mark.poolCost;
        m_entered = mark.entered;
    }

    std::vector<DayLot> &m_acq;
    std::vector<DayLot> &m_disp;
    std::vector<Millionths> m_units; // what is left of each acquisition
    std::vector<Pennies> m_cost;
    std::vector<bool> m_present;
    std::vector<Turn> m_turns;
    std::vector<Mark> m_marks;
    std::vector<std::size_t> m_sameAcq;
    std::vector<Claim> m_claims;
    Millionths m_poolUnits = 0;
    Pennies m_poolCost = 0;
    std::size_t m_entered = 0;
};

// The buys or the sells of one security, one lot a day; false when a sum
// does not fit.
bool lotsByDay(const std::vector<const DealBook::Entry *> &deals, std::vector<DayLot> &lots)
{
    lots.clear();
    for (const DealBook::Entry *e : deals) {
        if (lots.empty() || lots.back().day != e->day)
            lots.push_back(DayLot { e->day, 0, 0, 0 });
        DayLot &lot = lots.back();
        const bool buy = e->action == DealAction::Buy;
        if (!addTo(lot.units, e->units) || !addTo(lot.amount, e->value)
            || !addTo(buy ? lot.amount : lot.fees, e->fees))
            return false;
    }
    return true;
}

// The sum of every lot's units, amount and fees fits: then so does every
// part the matching takes of them.
bool sumsFit(const std::vector<DayLot> &lots)
{
    std::int64_t units = 0;
    std::int64_t amount = 0;
    std::int64_t fees = 0;
    for (const DayLot &lot : lots) {
        if (!addTo(units, lot.units) || !addTo(amount, lot.amount) || !addTo(fees, lot.fees))
            return false;
    }
    return addTo(amount, fees);
}

// The figures of a matched disposal and its parts, in rule order: the
// value and the disposal costs split by units, the last part taking what
// the others leave.
bool finishDisposal(Disposal &out, const DayLot &lot, const Turn &t, const SecurityMatch &match,
    std::vector<MatchPart> &parts)
{
    out.firstPart = parts.size();
    if (t.sameDay > 0)
        parts.push_back(MatchPart { MatchRule::SameDay, lot.day, t.sameDay, 0, 0, t.sameDayCost });
    for (std::size_t c = t.claimsBegin; c < t.claimsEnd; ++c) {
        const Claim &claim = match.claims()[c];
        parts.push_back(MatchPart { MatchRule::ThirtyDays,
            match.acquisitions()[claim.acquisition].day, claim.units, 0, 0, claim.cost });
    }
    if (t.pool > 0)
        parts.push_back(MatchPart { MatchRule::Pool, lot.day, t.pool, 0, 0, t.poolCost });
    out.partCount = parts.size() - out.firstPart;

    Pennies proceedsLeft = lot.amount;
    Pennies costsLeft = lot.fees;
    Pennies allowable = 0;
    for (std::size_t p = out.firstPart; p < parts.size(); ++p) {
        MatchPart &part = parts[p];
        const bool last = p + 1 == parts.size();
        part.proceeds = last ? proceedsLeft : share(lot.amount, part.units, lot.units);
        part.disposalCosts = last ? costsLeft : share(lot.fees, part.units, lot.units);
        proceedsLeft -= part.proceeds;
        costsLeft -= part.disposalCosts;
        if (!addTo(allowable, part.allowableCost))
            return false;
    }
    out.proceeds = lot.amount;
    out.disposalCosts = lot.fees;
    out.costs = allowable;
    if (!addTo(out.costs, lot.fees))
        return false;
    return !__builtin_sub_overflow(lot.amount, out.costs, &out.gain);
}

} // namespace

int DealBook::securityIndex(const QString &name)
{
    const auto found = m_index.constFind(name);
    if (found != m_index.constEnd())
        return *found;
    const int index = static_cast<int>(m_securities.size());
    m_securities.append(name);
    m_index.insert(name, index);
    return index;
}

bool DealBook::add(const Deal &deal)
{
    const auto value = dealValue(deal.units, deal.price);
    if (!value)
        return false;
    Pennies fees = deal.fees.commission;
    if (!addTo(fees, deal.fees.stampDuty) || !addTo(fees, deal.fees.levy))
        return false;
    m_entries.push_back(Entry { deal.date.toJulianDay(), securityIndex(deal.security), deal.action,
        deal.units, *value, fees });
    return true;
}

Matching matchDeals(const DealBook &book)
{
    Matching result;
    result.securities = book.securities();
    const auto securities = static_cast<std::size_t>(book.securities().size());

    // The deals of each security, by day (in the book's order within a day),
    // each list made at its size: memory first touched is much of the time
    // a large ledger takes.
    std::vector<std::size_t> counts(securities, 0);
    std::size_t sellCount = 0;
    for (const DealBook::Entry &e : book.entries()) {
        ++counts[static_cast<std::size_t>(e.security)];
        sellCount += e.action == DealAction::Sell;
    }
    std::vector<std::vector<const DealBook::Entry *>> bySecurity(securities);
    for (std::size_t s = 0; s < securities; ++s)
        bySecurity[s].reserve(counts[s]);
    for (const DealBook::Entry &e : book.entries())
        bySecurity[static_cast<std::size_t>(e.security)].push_back(&e);
    result.disposals.reserve(sellCount);
    result.parts.reserve(sellCount + sellCount / 4);

    std::vector<const DealBook::Entry *> buys;
    std::vector<const DealBook::Entry *> sells;
    std::vector<DayLot> acquisitions;
    std::vector<DayLot> disposals;
    for (std::size_t s = 0; s < securities; ++s) {
        auto &deals = bySecurity[s];
        // A ledger read from its file comes by date already, and most CSV
        // files do.
        const auto byDay
            = [](const DealBook::Entry *a, const DealBook::Entry *b) { return a->day < b->day; };
        if (!std::is_sorted(deals.begin(), deals.end(), byDay))
            std::stable_sort(deals.begin(), deals.end(), byDay);
        buys.clear();
        sells.clear();
        for (const DealBook::Entry *e : deals)
            (e->action == DealAction::Buy ? buys : sells).push_back(e);
        const bool fits = lotsByDay(buys, acquisitions) && lotsByDay(sells, disposals)
            && sumsFit(acquisitions) && sumsFit(disposals);
        if (!fits) {
            // Far beyond any real ledger: every disposal says so.
            for (const DealBook::Entry *e : sells) {
                if (result.disposals.empty() || result.disposals.back().security != int(s)
                    || result.disposals.back().day != e->day) {
                    Disposal d;
                    d.day = e->day;
                    d.security = int(s);
                    d.outcome = DisposalOutcome::TooLarge;
                    result.disposals.push_back(d);
                }
                Disposal &d = result.disposals.back();
                if (__builtin_add_overflow(d.units, e->units, &d.units))
                    d.units = std::numeric_limits<Millionths>::max();
            }
            result.anyFailed = result.anyFailed || !sells.empty();
            continue;
        }

        SecurityMatch match(acquisitions, disposals);
        match.run();
        for (std::size_t j = 0; j < disposals.size(); ++j) {
            const Turn &t = match.turns()[j];
            Disposal d;
            d.day = disposals[j].day;
            d.security = int(s);
            d.units = disposals[j].units;
            d.outcome = t.outcome;
            if (t.outcome == DisposalOutcome::NotHeld) {
                d.heldUnits = t.held;
            } else {
                d.sameDayUnits = t.sameDay;
                d.thirtyDayUnits = t.thirtyDays;
                d.poolUnits = t.pool;
                d.poolUnitsAfter = t.poolUnitsAfter;
                d.poolCostAfter = t.poolCostAfter;
                if (!finishDisposal(d, disposals[j], t, match, result.parts)) {
                    d = Disposal { d.day, d.security, d.units, DisposalOutcome::TooLarge };
                }
            }
            result.anyFailed = result.anyFailed || d.outcome != DisposalOutcome::Matched;
            result.disposals.push_back(d);
        }
        if (match.poolUnits() > 0)
            result.holdings.push_back(Holding { int(s), match.poolUnits(), match.poolCost() });
    }

    // Rows by day, then by the security's UTF-8 bytes.
    std::vector<QByteArray> names;
    names.reserve(securities);
    for (const QString &name : book.securities())
        names.push_back(name.toUtf8());
    std::vector<int> order(securities);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
        [&](int a, int b) { return names[std::size_t(a)] < names[std::size_t(b)]; });
    std::vector<int> rank(securities);
    for (std::size_t r = 0; r < securities; ++r)
        rank[std::size_t(order[r])] = int(r);
    // Sorted as small keys, then moved into place once: a disposal is
    // large, and a sort moves each many times.
    struct Key
    {
        std::int64_t day;
        int rank;
        std::uint32_t index;
    };
    constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
    std::vector<Key> keys;
    keys.reserve(result.disposals.size());
    for (std::size_t i = 0; i < result.disposals.size(); ++i) {
        const Disposal &d = result.disposals[i];
        keys.push_back(Key { d.day, rank[std::size_t(d.security)], std::uint32_t(i) });
    }
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        return a.day != b.day ? a.day < b.day : a.rank < b.rank;
    });
    // In place, cycle by cycle of the permutation: no second copy.
    std::vector<Disposal> &d = result.disposals;
    for (std::size_t start = 0; start < keys.size(); ++start) {
        if (keys[start].index == start || keys[start].index == none)
            continue;
        const Disposal first = d[start];
        std::size_t at = start;
        while (keys[at].index != start) {
            const std::size_t from = keys[at].index;
            d[at] = d[from];
            keys[at].index = none;
            at = from;
        }
        d[at] = first;
        keys[at].index = none;
    }
    std::sort(
        result.holdings.begin(), result.holdings.end(), [&](const Holding &a, const Holding &b) {
            return rank[std::size_t(a.security)] < rank[std::size_t(b.security)];
        });
    return result;
}

QString disposalProblem(const Matching &matching, const Disposal &disposal)
{
    const QString security = matching.securities.at(disposal.security);
    const QString date = dealDateText(QDate::fromJulianDay(disposal.day));
    if (disposal.outcome == DisposalOutcome::TooLarge)
        return QStringLiteral("the deals of %1 add up to more than can be worked out exactly")
            .arg(security);
    return QStringLiteral("sells %1 units of %2 on %3 but holds only %4")
        .arg(unitsText(disposal.units), security, date, unitsText(disposal.heldUnits));
}

int taxYearOf(const QDate &date)
{
    const bool fromApril6 = date.month() > 4 || (date.month() == 4 && date.day() >= 6);
    return fromApril6 ? date.year() : date.year() - 1;
}

void appendTaxYear(std::string &out, int year)
{
    const int next = (year + 1) % 100;
    const char text[7]
        = { char('0' + year / 1000 % 10), char('0' + year / 100 % 10), char('0' + year / 10 % 10),
              char('0' + year % 10), '-', char('0' + next / 10), char('0' + next % 10) };
    out.append(text, sizeof text);
}

QString taxYearText(int year)
{
    std::string text;
    appendTaxYear(text, year);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

std::optional<int> readTaxYear(QStringView text)
{
    if (text.size() != 7 || text[4] != u'-')
        return std::nullopt;
    int year = 0;
    int next = 0;
    for (qsizetype i = 0; i < 7; ++i) {
        if (i == 4)
            continue;
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        const int digit = text[i].unicode() - u'0';
        if (i < 4)
            year = year * 10 + digit;
        else
            next = next * 10 + digit;
    }
    if (year < 1 || next != (year + 1) % 100)
        return std::nullopt;
    return year;
}

} // namespace tarnwick
