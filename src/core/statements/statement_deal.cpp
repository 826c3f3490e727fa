// SPDX-License-Identifier: GPL-3.0-or-later
// A statement's row as a deal: its fields, its value and fees as the
// statement states them, and the sense check of units times price.
#include "core/statements/statement_reader.h"

#include "core/ledger/ledger_csv.h"

namespace tarnwick {

namespace {

__extension__ using Wide = __int128;

enum class Sign {
    Positive, // above 0: units, a price
    NotNegative, // a fee
    Either, // a total or a value: its magnitude, since brokers sign them either way
};

QString largestText(std::int64_t largest, int decimals)
{
    std::int64_t scale = 1;
    for (int d = 0; d < decimals; ++d)
        scale *= 10;
    return QString::number(largest / scale);
}

// A number field of a deal; nullopt and the reason when it is not one.
std::optional<std::int64_t> readNumberField(QStringView text, const QString &name, int decimals,
    std::int64_t largest, Sign sign, bool separators, QString &reason)
{
    if (text.isEmpty()) {
        reason = QStringLiteral("%1 is empty").arg(name);
        return std::nullopt;
    }
    const StatementNumber n = readStatementNumber(text, decimals, largest, separators);
    const FixedReading &r = n.reading;
    if (r.value && n.negative && *r.value != 0 && sign != Sign::Either) {
        reason = sign == Sign::Positive
            ? QStringLiteral("%1 must be above 0, not %2").arg(name, quoted(text))
            : QStringLiteral("%1 cannot be negative: %2").arg(name, quoted(text));
        return std::nullopt;
    }
    if (r.value && (r.problem != NumberProblem::Zero || sign != Sign::Positive))
        return r.value;
    switch (r.problem) {
    case NumberProblem::Zero:
        reason = QStringLiteral("%1 must be above 0, not %2").arg(name, quoted(text));
        break;
    case NumberProblem::TooManyDecimals:
        reason = QStringLiteral("%1 has more than %2 decimals: %3")
                     .arg(name, QString::number(decimals), quoted(text));
        break;
    case NumberProblem::TooLarge:
        reason = QStringLiteral("%1 must be at most %2, not %3")
                     .arg(name, largestText(largest, decimals), quoted(text));
        break;
    case NumberProblem::NotANumber:
        reason = QStringLiteral("%1 must be a number, not %2").arg(name, quoted(text));
        break;
    }
    return std::nullopt;
}

std::optional<Pennies> addAmounts(Pennies a, Pennies b)
{
    const Pennies sum = a + b; // both at most largestAmount: no overflow
    if (sum > largestAmount)
        return std::nullopt;
    return sum;
}

// Units times a price (both in 10^-10), exactly, in 10^-20 of a pound.
Wide product(TenBillionths units, TenBillionths price)
{
    return Wide(units) * Wide(price);
}

constexpr std::int64_t pennyInProduct = 1000000000000000000; // 10^18 of 10^-20

} // namespace

void StatementReader::readDeal(StatementRow &row, DealAction action)
{
    const StatementMapping &m = *mapping();
    StatementDeal &d = row.deal;
    d.action = action;
    const bool buy = action == DealAction::Buy;
    QString reason;
    const auto fail = [&](QString why) {
        row.outcome = RowOutcome::Problem;
        row.reason = std::move(why);
    };
    QStringView t;
    const auto field = [&](StatementField f) {
        const bool ok = text(index(f), t);
        if (!ok)
            fail(notUtf8());
        return ok;
    };
    const auto number = [&](QStringView from, const QString &name, int decimals,
                            std::int64_t largest, Sign sign) {
        return readNumberField(from, name, decimals, largest, sign, m.thousandsSeparators, reason);
    };

    if (!field(StatementField::Date))
        return;
    const auto date = readStatementDate(t, m.dateOrder, m.withTime, reason);
    if (!date)
        return fail(reason);
    d.date = *date;

    if (!field(StatementField::Security))
        return;
    const QStringView name = m.nameBeforeQuantity ? nameBeforeQuantity(t) : t;
    d.name.clear();
    if (!name.isEmpty()) {
        auto security = readSecurity(name, reason);
        if (!security)
            return fail(reason);
        d.name = std::move(*security);
    }
    if (!field(StatementField::Isin))
        return;
    if (!t.isEmpty() && !isIsin(t))
        return fail(QStringLiteral("%1 is not an ISIN").arg(quoted(t)));
    d.isin = t.toString();
    if (!field(StatementField::Ticker))
        return;
    d.ticker = t.toString();
    if (d.name.isEmpty() && d.isin.isEmpty() && d.ticker.isEmpty())
        return fail(QStringLiteral("the security is not named: no name, ISIN or ticker"));

    if (!field(StatementField::Units))
        return;
    const auto units
        = number(t, QStringLiteral("units"), 10, largestStatementUnits, Sign::Positive);
    if (!units)
        return fail(reason);
    d.units = *units;

    // The price's currency: the row's, where it names one, or the mapping's
    // unit. A price in another currency is read but not kept: the value
    // comes from the sterling total.
    if (!field(StatementField::PriceCurrency))
        return;
    PriceUnit unit = m.priceUnit;
    QString foreign;
    if (t == u"GBP")
        unit = PriceUnit::Pounds;
    else if (t == u"GBX" || t == u"GBp")
        unit = PriceUnit::Pence;
    else if (!t.isEmpty())
        foreign = t.toString();
    if (!field(StatementField::Price))
        return;
    d.price.reset();
    if (!t.isEmpty()) {
        // Pence with 8 decimals are pounds with 10.
        const bool pence = unit == PriceUnit::Pence && foreign.isEmpty();
        const auto price
            = number(t, pence ? QStringLiteral("price in pence") : QStringLiteral("price"),
                pence ? 8 : 10, largestStatementUnits, Sign::Positive);
        if (!price)
            return fail(reason);
        if (foreign.isEmpty())
            d.price = *price;
    }

    // The fees stated in pounds, by kind; a fee in another currency is not
    // taken off, since no exchange rate is used.
    std::array<Pennies, 3> stated {};
    std::array<bool, 3> given {};
    QStringList foreignFees;
    for (const BoundFee &fee : m_fees) {
        if (!text(fee.column, t))
            return fail(notUtf8());
        if (t.isEmpty())
            continue;
        const auto amount = number(t, fee.name, 2, largestAmount, Sign::NotNegative);
        if (!amount)
            return fail(reason);
        QStringView currency;
        if (!text(fee.currency, currency))
            return fail(notUtf8());
        if (!currency.isEmpty() && currency != u"GBP") {
            if (*amount != 0)
                foreignFees << QStringLiteral("%1 %2 (%3)")
                                   .arg(amountText(*amount), currency.toString(), fee.name);
            continue;
        }
        const auto sum = addAmounts(stated[std::size_t(fee.kind)], *amount);
        if (!sum)
            return fail(QStringLiteral("the fees are more than 10000000000000"));
        stated[std::size_t(fee.kind)] = *sum;
        given[std::size_t(fee.kind)] = true;
    }
    Pennies feeSum = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        d.fees[k]
            = given[k] || !m.feesFromSchedule ? std::optional<Pennies>(stated[k]) : std::nullopt;
        feeSum += stated[k];
    }
    if (feeSum > largestAmount)
        return fail(QStringLiteral("the fees are more than 10000000000000"));

    std::optional<Pennies> valueCell;
    if (!field(StatementField::Value))
        return;
    if (!t.isEmpty()) {
        valueCell = number(t, QStringLiteral("value"), 2, largestAmount, Sign::Either);
        if (!valueCell)
            return fail(reason);
    }
    std::optional<Pennies> total;
    if (!valueCell && index(StatementField::Total) >= 0) {
        if (!field(StatementField::TotalCurrency))
            return;
        if (!t.isEmpty() && t != u"GBP")
            return fail(QStringLiteral("the total is in %1, not in pounds").arg(t));
        if (!field(StatementField::Total))
            return;
        total = number(t, QStringLiteral("total"), 2, largestAmount, Sign::Either);
        if (!total)
            return fail(reason);
    }

    const auto worked = [&]() -> std::optional<Pennies> {
        const auto value = mulDivRounded(d.units, *d.price, pennyInProduct);
        if (!value || *value > largestAmount) {
            fail(QStringLiteral("the value (units times price) is more than 10000000000000"));
            return std::nullopt;
        }
        return value;
    };
    // What units times price is checked against: the value the statement
    // states, or its total less the fees it states.
    std::optional<Pennies> checked;
    bool fromTotal = false;
    d.value.reset();
    if (valueCell) {
        d.value = valueCell;
        checked = valueCell;
    } else if (total && (!m.fees.empty() || !d.price)) {
        // The fees are stated beside the total, or the price is not in
        // pounds: the value is the total less the fees.
        if (buy && feeSum > *total)
            return fail(QStringLiteral("the fees (%1) are more than the total (%2)")
                            .arg(amountText(feeSum), amountText(*total)));
        d.value = buy ? *total - feeSum : addAmounts(*total, feeSum);
        if (!d.value)
            return fail(QStringLiteral("the value is more than 10000000000000"));
        checked = d.value;
        fromTotal = true;
    } else if (total) {
        // Only a total with the fees inside: the value is units times
        // price, and what the total holds beyond it is commission. A total
        // short of it (a price rounded up) is the value itself.
        const auto value = worked();
        if (!value)
            return;
        const Pennies beyond = buy ? *total - *value : *value - *total;
        d.value = beyond >= 0 ? *value : *total;
        d.fees[std::size_t(FeeKind::Commission)] = std::max<Pennies>(beyond, 0);
        checked = total;
    } else {
        if (!foreign.isEmpty())
            return fail(QStringLiteral("the price is in %1 and the statement gives no total in "
                                       "pounds")
                            .arg(foreign));
        if (!d.price)
            return fail(QStringLiteral("price is empty"));
        if (!worked())
            return;
    }
    if (buy && d.value && *d.value == 0)
        return fail(QStringLiteral("the value of a buy must be above 0"));

    // The sense check: a price in pence read as pounds is 100 times off.
    if (d.price && checked) {
        const Wide made = product(d.units, *d.price);
        const Wide against = Wide(*checked) * pennyInProduct;
        if (made > 2 * against || against > 2 * made) {
            const auto madePennies = mulDivRounded(d.units, *d.price, pennyInProduct);
            return fail(
                QStringLiteral("units times price is %1 but the %2 is %3: more than twice "
                               "apart (is the price in pounds or in pence?)")
                    .arg(amountText(*madePennies),
                        valueCell ? QStringLiteral("value") : QStringLiteral("total less its fees"),
                        amountText(*checked)));
        }
    }

    if (!field(StatementField::Reference))
        return;
    d.reference = t.toString();
    if (!foreignFees.isEmpty()) {
        const bool one = foreignFees.size() == 1;
        row.note = QStringLiteral("%1 %2: no exchange rate is used")
                       .arg(foreignFees.join(QStringLiteral(", ")),
                           fromTotal ? (one ? u"stays in the value" : u"stay in the value")
                                     : (one ? u"is not recorded" : u"are not recorded"));
    }
    row.outcome = RowOutcome::Deal;
}

} // namespace tarnwick
