// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/ledger_csv.h"

#include "core/calc/trade_csv.h"

#include <QStringDecoder>

#include <array>

namespace tarnwick {

namespace {

// fieldNames gives the header's names in column order; the header check compares against them, and
// readFee's reasons name the fees by the last three.
constexpr int fieldCount = 8;
constexpr std::array<const char *, fieldCount> fieldNames { "date", "security", "action", "units",
    "price", "commission", "stamp_duty", "levy" };

// Only space and tab are blank; any other white space stays part of the field.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Units and price are fixed-point numbers with six decimals, at most largest; unlike a fee, zero
// is refused.
std::optional<Millionths> readPositive(
    QStringView text, const char *name, Millionths largest, QString &reason)
{
    const FixedReading r = readFixed(text, 6, largest);
    // readFixed can give back a value for a zero, so the Zero problem is checked too: "0.000000"
    // fails as "must be above 0".
    if (r.value && r.problem != NumberProblem::Zero)
        return r.value;
    const QString field = QString::fromLatin1(name);
    switch (r.problem) {
    case NumberProblem::TooManyDecimals:
        reason = QStringLiteral("%1 has more than 6 decimals: %2").arg(field, quoted(text));
        break;
    case NumberProblem::Zero:
        reason = QStringLiteral("%1 must be above 0, not %2").arg(field, quoted(text));
        break;
    case NumberProblem::TooLarge:
        reason
            = QStringLiteral("%1 must be at most 1000000000000, not %2").arg(field, quoted(text));
        break;
    case NumberProblem::NotANumber:
        // readFixed does not take a leading minus; when the rest reads, as in "-5", the reason
        // says the value must be above 0 rather than calling it no number.
        if (text.startsWith(u'-') && readFixed(text.mid(1), 6, largest).value)
            reason = QStringLiteral("%1 must be above 0, not %2").arg(field, quoted(text));
        else
            reason = QStringLiteral("%1 must be a number above 0 (digits with an optional point "
                                    "and at most 6 decimals), not %2")
                         .arg(field, quoted(text));
        break;
    }
    return std::nullopt;
}

} // namespace

QString quoted(QStringView text)
{
    return QLatin1Char('"') + text.toString() + QLatin1Char('"');
}

QStringView trimmed(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

bool decodeUtf8(const std::string &bytes, QString &text)
{
    // Plain ASCII, the common case, skips the decoder: each byte widens to one UTF-16 unit written
    // straight into text's storage.
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        // resize keeps text's buffer when it is big enough, so a QString reused row after row does
        // not allocate again.
        text.resize(static_cast<qsizetype>(bytes.size()));
        char16_t *to = reinterpret_cast<char16_t *>(text.data());
        for (const char c : bytes)
            *to++ = static_cast<char16_t>(c);
        return true;
    }
    // Stateless decodes each field on its own, carrying nothing over from the field before;
    // hasError reports any byte sequence that is not UTF-8.
    QStringDecoder decoder(QStringDecoder::Utf8,
        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

void appendDealDate(std::string &out, const QDate &date)
{
    // Each part gets a fixed number of digits, zero-padded: year 2024, month 3, day 5 become
    // "2024-03-05".
    const int parts[3] = { date.year(), date.month(), date.day() };
    const int widths[3] = { 4, 2, 2 };
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            out.push_back('-');
        int v = parts[i];
        char buf[4];
        for (int d = widths[i] - 1; d >= 0; --d) {
            buf[d] = static_cast<char>('0' + v % 10);
            v /= 10;
        }
        out.append(buf, static_cast<std::size_t>(widths[i]));
    }
}

QString dealDateText(const QDate &date)
{
    std::string text;
    appendDealDate(text, date);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

const char *ledgerCsvHeader()
{
    return "date,security,action,units,price,commission,stamp_duty,levy\n";
}

const char *actionText(DealAction action)
{
    return action == DealAction::Buy ? "buy" : "sell";
}

void appendLedgerCsvRow(std::string &out, const Deal &deal)
{
    appendDealDate(out, deal.date);
    out.push_back(',');
    // The security is the only free text, so it alone goes through appendCsvField's quoting.
    const QByteArray security = deal.security.toUtf8();
    appendCsvField(out, std::string_view(security.constData(), std::size_t(security.size())));
    out.push_back(',');
    out += actionText(deal.action);
    out.push_back(',');
    appendUnits(out, deal.units);
    out.push_back(',');
    appendUnits(out, deal.price);
    // Every fee is written, in header order, so a written deal never has an empty fee.
    for (const Pennies fee : { deal.fees.commission, deal.fees.stampDuty, deal.fees.levy }) {
        out.push_back(',');
        appendAmount(out, fee);
    }
    out.push_back('\n');
}

std::optional<QDate> readDealDate(QStringView text, QString &reason)
{
    // YYYY-MM-DD and nothing else: ten characters, digits but for the two
    // dashes, naming a day that exists.
    bool shape = text.size() == 10;
    // The shape check comes first so the number lambda sees only digits; "2024-3-05" already fails
    // on its length.
    for (qsizetype i = 0; shape && i < 10; ++i) {
        const bool dash = i == 4 || i == 7;
        shape = dash ? text[i] == u'-' : (text[i] >= u'0' && text[i] <= u'9');
    }
    if (shape) {
        const auto number = [&](qsizetype from, qsizetype length) {
            int v = 0;
            for (qsizetype i = from; i < from + length; ++i)
                v = v * 10 + (text[i].unicode() - u'0');
            return v;
        };
        // Text of the right shape may still name no day: "2024-02-30" builds an invalid QDate and
        // gets the same reason.
        const QDate date(number(0, 4), number(5, 2), number(8, 2));
        if (date.isValid())
            return date;
    }
    reason
        = QStringLiteral("date must be a real date written YYYY-MM-DD, not %1").arg(quoted(text));
    return std::nullopt;
}

std::optional<QString> readSecurity(QStringView text, QString &reason)
{
    // Trimmed first, so a name of only spaces is empty.
    const QStringView name = trimmed(text);
    if (name.isEmpty()) {
        reason = QStringLiteral("security is empty");
        return std::nullopt;
    }
    qsizetype characters = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // Every character below 0x20, and DEL, refuses the name, tabs and line breaks among them.
        if (c < 0x20 || c == 0x7F) {
            reason = QStringLiteral("security holds a control character (a tab or a line break)");
            return std::nullopt;
        }
        // A surrogate pair is one character.
        if (!(QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(name[i - 1].unicode())))
            ++characters;
    }
    // Characters, not UTF-16 units, are counted: 100 characters with one surrogate pair take 101
    // units and are still accepted.
    if (characters > securityLength) {
        reason = QStringLiteral("security is longer than 100 characters");
        return std::nullopt;
    }
    return name.toString();
}

std::optional<DealAction> readDealAction(QStringView text, QString &reason)
{
    // Exact and case-sensitive: "Buy" or "SELL" is refused.
    if (text == u"buy")
        return DealAction::Buy;
    if (text == u"sell")
        return DealAction::Sell;
    reason = QStringLiteral("action must be buy or sell, not %1").arg(quoted(text));
    return std::nullopt;
}

std::optional<Millionths> readUnits(QStringView text, QString &reason)
{
    return readPositive(text, "units", largestUnits, reason);
}

std::optional<Millionths> readPrice(QStringView text, QString &reason)
{
    return readPositive(text, "price", largestPrice, reason);
}

std::optional<Pennies> readFee(QStringView text, const char *name, QString &reason)
{
    // A fee of 0 is accepted, unlike units and price, since any value readFixed gives back returns
    // here.
    const FixedReading r = readFixed(text, 2, largestAmount);
    if (r.value)
        return r.value;
    const QString field = QString::fromLatin1(name);
    switch (r.problem) {
    case NumberProblem::TooManyDecimals:
        reason = QStringLiteral("%1 has more than 2 decimals: %2").arg(field, quoted(text));
        break;
    case NumberProblem::TooLarge:
        reason
            = QStringLiteral("%1 must be at most 10000000000000, not %2").arg(field, quoted(text));
        break;
    case NumberProblem::Zero:
    case NumberProblem::NotANumber:
        // "-1.50" gets "cannot be negative" when the rest reads as an amount; any other text gets
        // the general message.
        if (text.startsWith(u'-') && readFixed(text.mid(1), 2, largestAmount).value)
            reason = QStringLiteral("%1 cannot be negative: %2").arg(field, quoted(text));
        else
            reason = QStringLiteral("%1 must be empty or an amount (digits with an optional "
                                    "point and at most 2 decimals), not %2")
                         .arg(field, quoted(text));
        break;
    }
    return std::nullopt;
}

LedgerCsvReader::LedgerCsvReader(std::FILE *in, std::size_t bufferSize)
    : m_csv(in, fieldCount, bufferSize)
{ }

bool LedgerCsvReader::fail(std::int64_t line, QString reason)
{
    // The first problem is kept; next checks it before anything else, so every call after a
    // failure returns false.
    m_problem = LedgerCsvProblem { line, std::move(reason) };
    return false;
}

bool LedgerCsvReader::next(DealEntry &entry)
{
    if (m_problem)
        return false;
    for (;;) {
        if (!m_csv.next(m_record)) {
            if (!m_headerSeen && !m_csv.readFailed())
                return fail(1,
                    QStringLiteral("the header line %1 is missing")
                        .arg(QString::fromLatin1(ledgerCsvHeader()).trimmed()));
            return false;
        }
        const std::int64_t line = m_record.line;
        if (m_record.problem != CsvProblem::None)
            return fail(line, QString::fromLatin1(csvProblemText(m_record.problem)));
        // A record may count more fields than are kept; only the first eight are decoded, and the
        // count check below still refuses the row.
        const int kept = std::min(m_record.fieldCount, fieldCount);
        for (int i = 0; i < kept; ++i) {
            // Decoding comes before every other check, so a row that is not UTF-8 is refused for
            // that even when its field count is wrong.
            if (!decodeUtf8(m_record.fields[std::size_t(i)], m_fields[i]))
                return fail(line, QStringLiteral("not UTF-8 text"));
        }
        // A line of spaces and tabs is as blank as an empty one.
        if (m_record.fieldCount == 1 && trimmed(m_fields[0]).isEmpty())
            continue;

        // The first record that is not blank, after any blank lines, is taken as the header.
        if (!m_headerSeen) {
            m_headerSeen = true;
            bool header = m_record.fieldCount == fieldCount;
            for (int i = 0; header && i < fieldCount; ++i)
                header = trimmed(m_fields[i]) == QLatin1String(fieldNames[std::size_t(i)]);
            if (!header)
                return fail(line,
                    QStringLiteral("the first line must be the header %1")
                        .arg(QString::fromLatin1(ledgerCsvHeader()).trimmed()));
            continue;
        }
        // Rows after the header need exactly eight fields, as in "expected 8 fields, found 7".
        if (m_record.fieldCount != fieldCount)
            return fail(line,
                QStringLiteral("expected %1 fields, found %2")
                    .arg(fieldCount)
                    .arg(m_record.fieldCount));

        QStringView f[fieldCount];
        for (int i = 0; i < fieldCount; ++i)
            f[i] = trimmed(m_fields[i]);
        QString reason;
        // Fields are read in column order and the first bad one stops the file, so only its reason
        // is given.
        const auto date = readDealDate(f[0], reason);
        if (!date)
            return fail(line, reason);
        auto security = readSecurity(f[1], reason);
        if (!security)
            return fail(line, reason);
        const auto action = readDealAction(f[2], reason);
        if (!action)
            return fail(line, reason);
        const auto units = readUnits(f[3], reason);
        if (!units)
            return fail(line, reason);
        const auto price = readPrice(f[4], reason);
        if (!price)
            return fail(line, reason);
        std::optional<Pennies> fees[3];
        for (int i = 0; i < 3; ++i) {
            // An empty fee stays nullopt, to be worked out from the schedule; readFee is never
            // given empty text.
            if (f[5 + i].isEmpty())
                continue;
            fees[i] = readFee(f[5 + i], fieldNames[std::size_t(5 + i)], reason);
            if (!fees[i])
                return fail(line, reason);
        }
        // The value is checked even when all three fees are typed, so a row whose units times
        // price is too large is refused here.
        if (!dealValue(*units, *price))
            return fail(
                line, QStringLiteral("the value (units times price) is more than 10000000000000"));

        // entry is written only once every field has passed, so on failure it keeps what it held.
        entry.date = *date;
        entry.security = std::move(*security);
        entry.action = *action;
        entry.units = *units;
        entry.price = *price;
        entry.commission = fees[0];
        entry.stampDuty = fees[1];
        entry.levy = fees[2];
        return true;
    }
}

} // namespace tarnwick
