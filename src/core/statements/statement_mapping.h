// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/deal.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <vector>

namespace tarnwick {

// What a column of a broker's statement holds. Side is the column that says
// buy or sell where the action column says only that a row is a deal.
enum class StatementField {
    Date,
    Action,
    Side,
    Security,
    Isin,
    Ticker,
    Units,
    Price,
    PriceCurrency,
    Value,
    Total,
    TotalCurrency,
    Reference,
};
inline constexpr int statementFieldCount = 13;

// The field's name as the mapping file writes it and a message names it:
// "date", "price_currency", "total".
const char *fieldKey(StatementField field);

// A column, found by its header's text (trimmed, in any letter case); a few
// texts where a broker renamed the column from one export to the next. A
// column that may be missing (a fee that not every export has) reads as
// empty where it is; any other column the mapping names must be in the
// header.
struct StatementColumn
{
    QStringList names; // empty: the statement has no such column
    bool mayBeMissing = false;

    bool mapped() const { return !names.isEmpty(); }

    friend bool operator==(const StatementColumn &, const StatementColumn &) = default;
};

// A column of fees of one kind, and the column that names their currency
// (none: pounds). A statement states several fees of one kind in separate
// columns (a dealing charge and a currency conversion fee): they add up.
struct FeeColumn
{
    StatementColumn column;
    FeeKind kind = FeeKind::Commission;
    StatementColumn currency;

    friend bool operator==(const FeeColumn &, const FeeColumn &) = default;
};

enum class DateOrder { DayMonthYear, YearMonthDay };
enum class PriceUnit { Pounds, Pence };

// The rows of a statement that are not deals, by kind: counted apart, and
// never imported.
enum class RowKind { Dividend, Deposit, Withdrawal, Interest, Fee, CorporateAction, Other };
inline constexpr int rowKindCount = 7;

// The kind's name in the mapping file: "dividend", "corporate_action".
const char *rowKindKey(RowKind kind);
// The kind as the summary counts it: "dividend" or "dividends".
const char *rowKindWord(RowKind kind, bool plural);

// The action words of one kind of row that is not a deal.
struct NotDealWords
{
    RowKind kind = RowKind::Other;
    QStringList words;

    friend bool operator==(const NotDealWords &, const NotDealWords &) = default;
};

// How a broker's CSV is read: which column holds what, how dates, prices
// and numbers are written, and which action words are deals.
//
// The header is the first record that holds every column named (lines of
// account details may come before it). A row's action is its action
// column's text; where there is a side column, an action among dealWords
// makes the row a deal, and the side column's text, among buyWords or
// sellWords, says which way; without one the action itself is among
// buyWords or sellWords. A word matches in any letter case; a word ending in
// "*" matches every action that starts with the rest ("Dividend (*"), and
// one ending in "#" every action that is the rest followed by digits
// ("B#": "B302087054").
struct StatementMapping
{
    QString name;
    std::array<StatementColumn, statementFieldCount> columns;
    std::vector<FeeColumn> fees;
    DateOrder dateOrder = DateOrder::YearMonthDay;
    // A time may follow the date ("2024-01-16 10:01:02", "2024-01-16T10:01:02.811Z");
    // a time with a zone is a moment, whose date is the one in the UK.
    bool withTime = false;
    // The unit of a price whose currency the row does not name.
    PriceUnit priceUnit = PriceUnit::Pounds;
    // Numbers may group their digits in threes with commas ("4,563").
    bool thousandsSeparators = false;
    // The security column reads "<name> <quantity> @ <price>": the name is
    // the text before the quantity.
    bool nameBeforeQuantity = false;
    // An empty fee is left to the fee schedule (the ledger's own CSV);
    // otherwise an empty fee is none.
    bool feesFromSchedule = false;
    QStringList buyWords;
    QStringList sellWords;
    QStringList dealWords;
    std::vector<NotDealWords> notDeals;

    StatementColumn &column(StatementField field) { return columns[std::size_t(field)]; }
    const StatementColumn &column(StatementField field) const
    {
        return columns[std::size_t(field)];
    }

    friend bool operator==(const StatementMapping &, const StatementMapping &) = default;
};

// Whether an action text matches a word of a mapping (see StatementMapping).
bool actionMatches(QStringView action, QStringView word);

// Why a mapping cannot read a statement ("no column for the units", "no
// words for a sell"); empty when it can.
QString mappingProblem(const StatementMapping &mapping);

// The statements recognised by their header without asking: Hargreaves
// Lansdown's transaction summary ("hl"), Trading 212's history
// ("trading212"), Freetrade's activity ("freetrade") and the ledger's own
// CSV ("ledger"), in the order they are tried.
const std::vector<StatementMapping> &knownMappings();
bool isKnownMappingName(QStringView name);

} // namespace tarnwick
