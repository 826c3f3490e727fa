// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/statements/statement_mapping.h"

#include <initializer_list>

namespace tarnwick {

namespace {

// Indexed by StatementField's integer value, so the keys must stay in the enum's order; fieldKey
// and mappingProblem's messages read them from here.
constexpr std::array<const char *, statementFieldCount> fieldKeys { "date", "action", "side",
    "security", "isin", "ticker", "units", "price", "price_currency", "value", "total",
    "total_currency", "reference" };

// Indexed by RowKind's integer value in the enum's order, like kindSingular and kindPlural below;
// all three must gain an entry together when a kind is added.
constexpr std::array<const char *, rowKindCount> kindKeys { "dividend", "deposit", "withdrawal",
    "interest", "fee", "corporate_action", "other" };
constexpr std::array<const char *, rowKindCount> kindSingular { "dividend", "deposit", "withdrawal",
    "interest payment", "fee", "corporate action", "other" };
constexpr std::array<const char *, rowKindCount> kindPlural { "dividends", "deposits",
    "withdrawals", "interest payments", "fees", "corporate actions", "others" };

// Only ASCII 0 to 9, so a "#" word in actionMatches accepts no digits of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The names keep their order, which is the order bind tries them in: the first one found in the
// header wins. Without mayBeMissing the header must hold one of them for the mapping to bind.
StatementColumn named(std::initializer_list<const char *> names, bool mayBeMissing = false)
{
    StatementColumn column;
    for (const char *n : names)
        column.names << QString::fromUtf8(n);
    column.mayBeMissing = mayBeMissing;
    return column;
}

void set(StatementMapping &m, StatementField field, StatementColumn column)
{
    m.column(field) = std::move(column);
}

// Both the fee's column and its currency column may be missing from the header; with no currency
// name the currency column stays unmapped, which reads as pounds.
FeeColumn fee(FeeKind kind, const char *name, const char *currency = nullptr)
{
    return FeeColumn { named({ name }, true), kind,
        currency ? named({ currency }, true) : StatementColumn {} };
}

QStringList words(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *w : list)
        out << QString::fromUtf8(w);
    return out;
}

// Hargreaves Lansdown's transaction summary: a few lines of account details,
// then "Trade date,Settle date,Reference,Description,Unit cost (p),Quantity,
// Value (£)". Dates are dd/mm/yyyy; the unit cost is in pence and numbers
// group their digits with commas; Value (£) is negative for a buy and holds
// the dealing charge; a deal's reference is B or S and digits.
StatementMapping hlMapping()
{
    // The Reference column is bound twice, as the action and as the reference, so the action words
    // below match the reference itself.
    StatementMapping m;
    m.name = QStringLiteral("hl");
    set(m, StatementField::Date, named({ "Trade date" }));
    set(m, StatementField::Action, named({ "Reference" }));
    set(m, StatementField::Security, named({ "Description" }));
    set(m, StatementField::Units, named({ "Quantity" }));
    set(m, StatementField::Price, named({ "Unit cost (p)" }));
    set(m, StatementField::Total, named({ "Value (\u00A3)" }));
    set(m, StatementField::Reference, named({ "Reference" }));
    m.dateOrder = DateOrder::DayMonthYear;
    // With no price currency column mapped, no row names a currency, so this unit holds for every
    // price.
    m.priceUnit = PriceUnit::Pence;
    m.thousandsSeparators = true;
    m.nameBeforeQuantity = true;
    // "B#" matches a B followed by at least one digit ("B302087054") but not a bare "B"; "S#" does
    // the same for sells.
    m.buyWords = words({ "B#" });
    m.sellWords = words({ "S#" });
    // Each word must equal the whole action, in any case; these are tried only after the action is
    // neither a buy nor a sell.
    m.notDeals = {
        { RowKind::Deposit, words({ "FPC" }) },
        { RowKind::Interest, words({ "INTEREST" }) },
        { RowKind::Fee, words({ "MANAGE FEE" }) },
    };
    return m;
}

// Trading 212's history: the columns move and come and go from one export
// to the next, so every fee column may be missing; older exports give
// "Total (GBP)", newer ones "Total" with "Currency (Total)". The price is in
// the currency of "Currency (Price / share)" (GBX: pence), the total in
// pounds with the fees inside.
StatementMapping trading212Mapping()
{
    // Total's two names are tried in order, so "Total" wins over "Total (GBP)" where a header has
    // both; matching is of the whole trimmed text, so one never matches the other.
    StatementMapping m;
    m.name = QStringLiteral("trading212");
    set(m, StatementField::Date, named({ "Time" }));
    set(m, StatementField::Action, named({ "Action" }));
    set(m, StatementField::Security, named({ "Name" }));
    set(m, StatementField::Isin, named({ "ISIN" }));
    set(m, StatementField::Ticker, named({ "Ticker" }));
    set(m, StatementField::Units, named({ "No. of shares" }));
    set(m, StatementField::Price, named({ "Price / share" }));
    set(m, StatementField::PriceCurrency, named({ "Currency (Price / share)" }));
    set(m, StatementField::Total, named({ "Total", "Total (GBP)" }));
    set(m, StatementField::TotalCurrency, named({ "Currency (Total)" }, true));
    set(m, StatementField::Reference, named({ "ID" }, true));
    // Every fee may be missing. Where a header holds both the "(GBP)" column and the one with a
    // currency column, both bind, and fees of one kind add up.
    m.fees = {
        fee(FeeKind::Commission, "Transaction fee (GBP)"),
        fee(FeeKind::Commission, "Transaction fee", "Currency (Transaction fee)"),
        fee(FeeKind::Commission, "Finra fee (GBP)"),
        fee(FeeKind::Commission, "Finra fee", "Currency (Finra fee)"),
        fee(FeeKind::Commission, "Currency conversion fee (GBP)"),
        fee(FeeKind::Commission, "Currency conversion fee", "Currency (Currency conversion fee)"),
        fee(FeeKind::Commission, "French transaction tax", "Currency (French transaction tax)"),
        fee(FeeKind::StampDuty, "Stamp duty (GBP)"),
        fee(FeeKind::StampDuty, "Stamp duty reserve tax", "Currency (Stamp duty reserve tax)"),
    };
    m.withTime = true;
    // Matched whole, in any case: "market buy" is a buy, "Market buy order" is not.
    m.buyWords = words({ "Market buy", "Limit buy", "Stop buy", "Stop limit buy" });
    m.sellWords = words({ "Market sell", "Limit sell", "Stop sell", "Stop limit sell" });
    m.notDeals = {
        { RowKind::Dividend, words({ "Dividend (*" }) },
        { RowKind::Deposit, words({ "Deposit" }) },
        { RowKind::Withdrawal, words({ "Withdrawal" }) },
        { RowKind::Interest, words({ "Interest on cash", "Lending interest" }) },
        { RowKind::CorporateAction,
            words({ "Stock split", "Stock split open", "Stock split close", "Spin off" }) },
        { RowKind::Other,
            words({ "Result adjustment", "Card debit", "Card credit", "Spending cashback",
                "Currency conversion" }) },
    };
    return m;
}

// Freetrade's activity: ORDER rows are deals, "Buy / Sell" says which way.
// Quantities have up to 8 decimals; the price per share in the account's
// currency is in pounds, the total amount holds the stamp duty and the
// foreign exchange fee, which are stated beside it. Newer exports call the
// total "Total Amount in Account Currency". Timestamps are UTC.
StatementMapping freetradeMapping()
{
    // A side column is mapped, so mappingProblem requires dealWords: an action of "ORDER" makes
    // the row a deal and "Buy / Sell" then decides which way. The two fee columns are not marked
    // as maybe missing, so a header without them does not bind.
    StatementMapping m;
    m.name = QStringLiteral("freetrade");
    set(m, StatementField::Date, named({ "Timestamp" }));
    set(m, StatementField::Action, named({ "Type" }));
    set(m, StatementField::Side, named({ "Buy / Sell" }));
    set(m, StatementField::Security, named({ "Title" }));
    set(m, StatementField::Isin, named({ "ISIN" }));
    set(m, StatementField::Ticker, named({ "Ticker" }));
    set(m, StatementField::Units, named({ "Quantity" }));
    set(m, StatementField::Price, named({ "Price per Share in Account Currency" }));
    set(m, StatementField::Total, named({ "Total Amount", "Total Amount in Account Currency" }));
    set(m, StatementField::TotalCurrency, named({ "Account Currency" }));
    set(m, StatementField::Reference, named({ "Order ID" }));
    m.fees = {
        FeeColumn { named({ "Stamp Duty" }), FeeKind::StampDuty, {} },
        FeeColumn { named({ "FX Fee Amount" }), FeeKind::Commission, {} },
    };
    m.withTime = true;
    m.dealWords = words({ "ORDER" });
    m.buyWords = words({ "BUY" });
    m.sellWords = words({ "SELL" });
    // "FREESHARE_ORDER" is not a deal: "ORDER" matches only the whole action, so it falls through
    // to these words and counts as other.
    m.notDeals = {
        { RowKind::Dividend, words({ "DIVIDEND" }) },
        { RowKind::Deposit, words({ "TOP_UP" }) },
        { RowKind::Withdrawal, words({ "WITHDRAWAL", "WITHDRAW" }) },
        { RowKind::Interest, words({ "INTEREST_FROM_CASH" }) },
        { RowKind::Other, words({ "MONTHLY_STATEMENT", "TAX_CERTIFICATE", "FREESHARE_ORDER" }) },
    };
    return m;
}

// The ledger's own CSV: an empty fee is worked out from the schedule, and
// the value is units times price unless a value column states it.
StatementMapping ledgerMapping()
{
    // Only the value column may be missing; the three fee columns must all be in the header for
    // this mapping to bind.
    StatementMapping m;
    m.name = QStringLiteral("ledger");
    set(m, StatementField::Date, named({ "date" }));
    set(m, StatementField::Security, named({ "security" }));
    set(m, StatementField::Action, named({ "action" }));
    set(m, StatementField::Units, named({ "units" }));
    set(m, StatementField::Price, named({ "price" }));
    set(m, StatementField::Value, named({ "value" }, true));
    m.fees = {
        FeeColumn { named({ "commission" }), FeeKind::Commission, {} },
        FeeColumn { named({ "stamp_duty" }), FeeKind::StampDuty, {} },
        FeeColumn { named({ "levy" }), FeeKind::Levy, {} },
    };
    m.feesFromSchedule = true;
    m.buyWords = words({ "buy" });
    m.sellWords = words({ "sell" });
    return m;
}

// Returns a message for the first word that is empty or only whitespace, naming the list by what;
// an empty list passes.
QString wordsProblem(const QStringList &list, const char *what)
{
    for (const QString &w : list) {
        if (w.trimmed().isEmpty())
            return QStringLiteral("an empty word among the %1").arg(QString::fromLatin1(what));
    }
    return {};
}

} // namespace

// No range check: field must be one of the enumerators.
const char *fieldKey(StatementField field)
{
    return fieldKeys[std::size_t(field)];
}

const char *rowKindKey(RowKind kind)
{
    return kindKeys[std::size_t(kind)];
}

const char *rowKindWord(RowKind kind, bool plural)
{
    return (plural ? kindPlural : kindSingular)[std::size_t(kind)];
}

// Only the last character of word selects the form. With "*", "Dividend (*" matches "dividend
// (other)", and a word of "*" alone matches any action. With "#", "B#" matches "b302" but not "B"
// (nothing after the stem), "B30x" or "BUY". Any other word must equal the whole action.
// Whitespace is compared as given; the reader passes cells already trimmed.
bool actionMatches(QStringView action, QStringView word)
{
    if (word.endsWith(u'*'))
        return action.startsWith(word.chopped(1), Qt::CaseInsensitive);
    if (word.endsWith(u'#')) {
        const QStringView stem = word.chopped(1);
        if (action.size() <= stem.size() || !action.startsWith(stem, Qt::CaseInsensitive))
            return false;
        for (qsizetype i = stem.size(); i < action.size(); ++i) {
            if (!isDigit(action[i]))
                return false;
        }
        return true;
    }
    return action.compare(word, Qt::CaseInsensitive) == 0;
}

// Checks run in a fixed order and the first failure's message is returned: required fields, the
// security and amount alternatives, currencies without their number, empty names, fees, side and
// deal words, then empty words.
QString mappingProblem(const StatementMapping &m)
{
    if (m.name.trimmed().isEmpty())
        return QStringLiteral("the mapping has no name");
    // A field counts as present when its column names any text, even when that column may be
    // missing from the header.
    const auto has = [&](StatementField f) { return m.column(f).mapped(); };
    for (const StatementField f :
        { StatementField::Date, StatementField::Action, StatementField::Units }) {
        if (!has(f))
            return QStringLiteral("no column for the %1").arg(QString::fromLatin1(fieldKey(f)));
    }
    if (!has(StatementField::Security) && !has(StatementField::Isin)
        && !has(StatementField::Ticker))
        return QStringLiteral("no column for the security, its ISIN or its ticker");
    if (!has(StatementField::Price) && !has(StatementField::Value) && !has(StatementField::Total))
        return QStringLiteral("no column for the price, the value or the total");
    if (has(StatementField::PriceCurrency) && !has(StatementField::Price))
        return QStringLiteral("a column for the price's currency but none for the price");
    if (has(StatementField::TotalCurrency) && !has(StatementField::Total))
        return QStringLiteral("a column for the total's currency but none for the total");
    // Unmapped columns have no names and pass.
    for (const StatementColumn &c : m.columns) {
        for (const QString &n : c.names) {
            if (n.trimmed().isEmpty())
                return QStringLiteral("an empty column name");
        }
    }
    for (const FeeColumn &f : m.fees) {
        if (!f.column.mapped())
            return QStringLiteral("a fee without a column");
    }
    // A side column and deal words need each other: readRow consults the side only for an action
    // among the deal words.
    if (has(StatementField::Side) && m.dealWords.isEmpty())
        return QStringLiteral("a side column but no words for a deal");
    if (!has(StatementField::Side) && !m.dealWords.isEmpty())
        return QStringLiteral("words for a deal but no side column");
    if (m.buyWords.isEmpty())
        return QStringLiteral("no words for a buy");
    if (m.sellWords.isEmpty())
        return QStringLiteral("no words for a sell");
    // dealWords may be empty here; only an empty or blank word in it fails.
    for (const auto &[list, what] : { std::pair { &m.buyWords, "words for a buy" },
             std::pair { &m.sellWords, "words for a sell" },
             std::pair { &m.dealWords, "words for a deal" } }) {
        const QString problem = wordsProblem(*list, what);
        if (!problem.isEmpty())
            return problem;
    }
    for (const NotDealWords &n : m.notDeals) {
        const QString problem = wordsProblem(n.words, "words of rows that are not deals");
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

// Built once, on the first call, and kept for the program's life; this order is the one
// StatementReader tries when given this list, the first whose required columns a header holds
// winning.
const std::vector<StatementMapping> &knownMappings()
{
    static const std::vector<StatementMapping> mappings { hlMapping(), trading212Mapping(),
        freetradeMapping(), ledgerMapping() };
    return mappings;
}

bool isKnownMappingName(QStringView name)
{
    for (const StatementMapping &m : knownMappings()) {
        if (name.compare(m.name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace tarnwick
