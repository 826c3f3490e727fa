// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/statements/mapping_file.h"

#include "core/files/file_error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <optional>

namespace tarnwick {

namespace {

// The key whose value marks the file as statement mappings and gives its format; readMappings
// refuses a file where it is not a number or is a number other than version.
const QString versionKey = QStringLiteral("tarnwick_statement_mappings");
constexpr int version = 1;

// Indexed by fee.kind when writing, and its positions become FeeKind(i) when reading, so a fee
// kind's stored text depends on its place in this list.
constexpr std::array<const char *, 3> feeKindKeys { "commission", "stamp_duty", "levy" };

// One header name is written as plain text and several as a list; the reader's column accepts
// either, so {"Date"} goes out as "Date" and comes back as the one name.
QJsonValue columnValue(const StatementColumn &column)
{
    if (column.names.size() == 1)
        return column.names.front();
    return QJsonArray::fromStringList(column.names);
}

// Writes the flags and lists even when they are false or empty. The reader takes an absent flag as
// false and an absent list as empty, so both forms read back the same.
QJsonObject mappingObject(const StatementMapping &m)
{
    QJsonObject columns;
    QJsonArray mayBeMissing;
    for (int f = 0; f < statementFieldCount; ++f) {
        const StatementColumn &c = m.columns[std::size_t(f)];
        // Unmapped columns are left out entirely, so on reading they keep whatever a fresh
        // StatementMapping holds.
        if (!c.mapped())
            continue;
        const QString key = QString::fromLatin1(fieldKey(StatementField(f)));
        columns.insert(key, columnValue(c));
        if (c.mayBeMissing)
            mayBeMissing.append(key);
    }
    QJsonArray fees;
    for (const FeeColumn &fee : m.fees) {
        QJsonObject o;
        o.insert(QStringLiteral("column"), columnValue(fee.column));
        o.insert(QStringLiteral("kind"), QString::fromLatin1(feeKindKeys[std::size_t(fee.kind)]));
        if (fee.currency.mapped())
            o.insert(QStringLiteral("currency"), columnValue(fee.currency));
        // Only the fee column's flag is written: readFees gives the currency column the same flag
        // whenever it is mapped, so nothing is lost.
        o.insert(QStringLiteral("may_be_missing"), fee.column.mayBeMissing);
        fees.append(o);
    }
    QJsonObject notDeals;
    // Keyed by each kind's rowKindKey; readNotDeals rebuilds the list in the kinds' own order,
    // whatever order the keys come in.
    for (const NotDealWords &n : m.notDeals)
        notDeals.insert(
            QString::fromLatin1(rowKindKey(n.kind)), QJsonArray::fromStringList(n.words));

    QJsonObject o;
    o.insert(QStringLiteral("name"), m.name);
    o.insert(QStringLiteral("columns"), columns);
    o.insert(QStringLiteral("may_be_missing"), mayBeMissing);
    o.insert(QStringLiteral("fees"), fees);
    // The two texts here are the only ones the reader's choice accepts for "date_format", in the
    // order that maps index 0 to YearMonthDay.
    o.insert(QStringLiteral("date_format"),
        m.dateOrder == DateOrder::DayMonthYear ? QStringLiteral("dd/mm/yyyy")
                                               : QStringLiteral("yyyy-mm-dd"));
    o.insert(QStringLiteral("with_time"), m.withTime);
    o.insert(QStringLiteral("price_unit"),
        m.priceUnit == PriceUnit::Pence ? QStringLiteral("pence") : QStringLiteral("pounds"));
    o.insert(QStringLiteral("thousands_separators"), m.thousandsSeparators);
    o.insert(QStringLiteral("name_before_quantity"), m.nameBeforeQuantity);
    o.insert(QStringLiteral("fees_from_schedule"), m.feesFromSchedule);
    o.insert(QStringLiteral("buy_words"), QJsonArray::fromStringList(m.buyWords));
    o.insert(QStringLiteral("sell_words"), QJsonArray::fromStringList(m.sellWords));
    o.insert(QStringLiteral("deal_words"), QJsonArray::fromStringList(m.dealWords));
    o.insert(QStringLiteral("not_deals"), notDeals);
    return o;
}

// Reads one mapping's object; each reader gives false with the problem set.
class MappingObjectReader
{
public:
    // Holds a reference to the caller's problem string, which must outlive the reader;
    // readMappings gives it a local that lives through the whole read.
    explicit MappingObjectReader(QString &problem)
        : m_problem(problem)
    { }

    // The && chain stops at the first failing check, so problem holds the first fault in this
    // order, and m may be left partly filled. "columns" is required because readColumns demands an
    // object, while the other parts may be absent.
    bool read(const QJsonObject &o, StatementMapping &m)
    {
        // The name first, so that any other problem is told with it.
        const QJsonValue name = o.value(QStringLiteral("name"));
        if (!name.isString())
            return fail(QStringLiteral("\"name\" must be text"));
        m.name = name.toString();
        return known(o,
                   { "name", "columns", "may_be_missing", "fees", "date_format", "with_time",
                       "price_unit", "thousands_separators", "name_before_quantity",
                       "fees_from_schedule", "buy_words", "sell_words", "deal_words", "not_deals" })
            && readColumns(o, m) && readFees(o, m)
            && choice(o, "date_format", { "yyyy-mm-dd", "dd/mm/yyyy" },
                [&](int i) {
                    m.dateOrder = i == 0 ? DateOrder::YearMonthDay : DateOrder::DayMonthYear;
                })
            && choice(o, "price_unit", { "pounds", "pence" },
                [&](int i) { m.priceUnit = i == 0 ? PriceUnit::Pounds : PriceUnit::Pence; })
            && flag(o, "with_time", m.withTime)
            && flag(o, "thousands_separators", m.thousandsSeparators)
            && flag(o, "name_before_quantity", m.nameBeforeQuantity)
            && flag(o, "fees_from_schedule", m.feesFromSchedule)
            && words(o.value(QStringLiteral("buy_words")), "buy_words", m.buyWords)
            && words(o.value(QStringLiteral("sell_words")), "sell_words", m.sellWords)
            && words(o.value(QStringLiteral("deal_words")), "deal_words", m.dealWords)
            && readNotDeals(o, m);
    }

private:
    // Every check ends in this on a fault, so each message replaces the last and the caller sees
    // only one.
    bool fail(QString problem)
    {
        m_problem = std::move(problem);
        return false;
    }

    // Fails on the first key of o that is not in keys, going in the object's own key order. Keys
    // in the list may be absent.
    bool known(const QJsonObject &o, std::initializer_list<const char *> keys)
    {
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool found = false;
            for (const char *k : keys)
                found = found || it.key() == QLatin1String(k);
            if (!found)
                return fail(QStringLiteral("unknown key \"%1\"").arg(it.key()));
        }
        return true;
    }

    // Clears out first, so an absent value gives an empty list rather than an old one. A value
    // that is not a list fails, and so does a list with any item that is not text.
    bool words(const QJsonValue &v, const char *key, QStringList &out)
    {
        out.clear();
        if (v.isUndefined())
            return true;
        if (!v.isArray())
            return fail(QStringLiteral("\"%1\" must be a list of texts").arg(QLatin1String(key)));
        for (const QJsonValue &w : v.toArray()) {
            if (!w.isString())
                return fail(
                    QStringLiteral("\"%1\" must be a list of texts").arg(QLatin1String(key)));
            out << w.toString();
        }
        return true;
    }

    // A text gives one name. A non-empty list gives its names, but the loop stops at the first
    // item that is not text, and the size test then catches it: ["A", 3] leaves names ["A"], and 1
    // ≠ 2 fails. An empty list, a number or an absent value fails.
    bool column(const QJsonValue &v, const QString &key, StatementColumn &out)
    {
        out.names.clear();
        if (v.isString()) {
            out.names << v.toString();
            return true;
        }
        if (v.isArray() && !v.toArray().isEmpty()) {
            for (const QJsonValue &n : v.toArray()) {
                if (!n.isString())
                    break;
                out.names << n.toString();
            }
            if (out.names.size() == v.toArray().size())
                return true;
        }
        return fail(
            QStringLiteral("the column \"%1\" must be a header's text or a list of them").arg(key));
    }

    // Each key must be a field key, and its value replaces that field's names. may_be_missing is
    // read after all the columns because it may name only columns that are mapped by then.
    bool readColumns(const QJsonObject &o, StatementMapping &m)
    {
        const QJsonValue v = o.value(QStringLiteral("columns"));
        if (!v.isObject())
            return fail(QStringLiteral("\"columns\" must be an object"));
        const QJsonObject columns = v.toObject();
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            const auto field = fieldOf(it.key());
            if (!field)
                return fail(QStringLiteral("unknown column \"%1\"").arg(it.key()));
            if (!column(it.value(), it.key(), m.column(*field)))
                return false;
        }
        QStringList missing;
        if (!words(o.value(QStringLiteral("may_be_missing")), "may_be_missing", missing))
            return false;
        for (const QString &key : missing) {
            const auto field = fieldOf(key);
            if (!field || !m.column(*field).mapped())
                return fail(QStringLiteral("\"may_be_missing\" names \"%1\", which is not one of "
                                           "the columns")
                                .arg(key));
            m.column(*field).mayBeMissing = true;
        }
        return true;
    }

    // A linear search over the field keys, giving nullopt for text that matches none.
    static std::optional<StatementField> fieldOf(const QString &key)
    {
        for (int f = 0; f < statementFieldCount; ++f) {
            if (key == QLatin1String(fieldKey(StatementField(f))))
                return StatementField(f);
        }
        return std::nullopt;
    }

    // An absent "fees" gives no fees. Within each fee, "column" and "kind" must be present (an
    // absent kind matches none of the choices), while "currency" and "may_be_missing" are
    // optional.
    bool readFees(const QJsonObject &o, StatementMapping &m)
    {
        m.fees.clear();
        const QJsonValue v = o.value(QStringLiteral("fees"));
        if (v.isUndefined())
            return true;
        if (!v.isArray())
            return fail(QStringLiteral("\"fees\" must be a list"));
        for (const QJsonValue &item : v.toArray()) {
            if (!item.isObject())
                return fail(QStringLiteral("each fee must be an object"));
            const QJsonObject f = item.toObject();
            if (!known(f, { "column", "kind", "currency", "may_be_missing" }))
                return false;
            FeeColumn fee;
            if (!column(f.value(QStringLiteral("column")), QStringLiteral("column"), fee.column))
                return false;
            if (f.contains(QStringLiteral("currency"))
                && !column(
                    f.value(QStringLiteral("currency")), QStringLiteral("currency"), fee.currency))
                return false;
            if (!choice(f, "kind", { feeKindKeys[0], feeKindKeys[1], feeKindKeys[2] },
                    [&](int i) { fee.kind = FeeKind(i); }))
                return false;
            if (!flag(f, "may_be_missing", fee.column.mayBeMissing))
                return false;
            // The currency column is flagged only when it is mapped, and then exactly as the fee
            // column is.
            fee.currency.mayBeMissing = fee.currency.mapped() && fee.column.mayBeMissing;
            m.fees.push_back(std::move(fee));
        }
        return true;
    }

    // The first pass rejects any unknown kind before anything is read. The second pass walks
    // RowKind order, so m.notDeals has a fixed order, and a bad word list is reported under
    // "not_deals".
    bool readNotDeals(const QJsonObject &o, StatementMapping &m)
    {
        m.notDeals.clear();
        const QJsonValue v = o.value(QStringLiteral("not_deals"));
        if (v.isUndefined())
            return true;
        if (!v.isObject())
            return fail(QStringLiteral("\"not_deals\" must be an object"));
        const QJsonObject kinds = v.toObject();
        for (auto it = kinds.begin(); it != kinds.end(); ++it) {
            bool found = false;
            for (int k = 0; k < rowKindCount; ++k)
                found = found || it.key() == QLatin1String(rowKindKey(RowKind(k)));
            if (!found)
                return fail(QStringLiteral("unknown kind of row \"%1\"").arg(it.key()));
        }
        // In the kinds' order, as they are counted.
        for (int k = 0; k < rowKindCount; ++k) {
            const QString key = QString::fromLatin1(rowKindKey(RowKind(k)));
            if (!kinds.contains(key))
                continue;
            NotDealWords n { RowKind(k), {} };
            if (!words(kinds.value(key), "not_deals", n.words))
                return false;
            m.notDeals.push_back(std::move(n));
        }
        return true;
    }

    // Compares the whole JSON value with each allowed text and passes the index of the match to
    // set; a value that is absent or not text matches nothing. values must hold at least one text,
    // since the last is taken off to build the message: with three values it reads "\"kind\" must
    // be \"commission\", \"stamp_duty\" or \"levy\"".
    template <typename Set>
    bool choice(
        const QJsonObject &o, const char *key, std::initializer_list<const char *> values, Set set)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        int i = 0;
        for (const char *value : values) {
            if (v == QJsonValue(QLatin1String(value))) {
                set(i);
                return true;
            }
            ++i;
        }
        QStringList quotedValues;
        for (const char *value : values)
            quotedValues << QStringLiteral("\"%1\"").arg(QLatin1String(value));
        const QString last = quotedValues.takeLast();
        return fail(QStringLiteral("\"%1\" must be %2 or %3")
                        .arg(QLatin1String(key), quotedValues.join(QStringLiteral(", ")), last));
    }

    // An absent key sets out to false and succeeds; any value that is not true or false fails.
    bool flag(const QJsonObject &o, const char *key, bool &out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) {
            out = false;
            return true;
        }
        if (!v.isBool())
            return fail(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
        out = v.toBool();
        return true;
    }

    QString &m_problem;
};

// The line of a parse error's offset; one at the very end is on the last
// line, not after its line end.
int lineAt(const QByteArray &bytes, int offset)
{
    if (offset >= bytes.size() && !bytes.isEmpty())
        offset = int(bytes.size()) - 1;
    // Lines are counted from 1, as one plus the line feeds before the offset.
    return 1 + int(bytes.left(offset).count('\n'));
}

} // namespace

QString mappingFilePath(const QString &settingsFolder)
{
    // Joined as it stands, so settingsFolder must end with its separator.
    return settingsFolder + QStringLiteral("twMappings.json");
}

QByteArray mappingFileBytes(const std::vector<StatementMapping> &mappings)
{
    // The file is one object holding the version and the list of mappings, written indented;
    // readMappings accepts exactly these two keys.
    QJsonArray list;
    for (const StatementMapping &m : mappings)
        list.append(mappingObject(m));
    QJsonObject file;
    file.insert(versionKey, version);
    file.insert(QStringLiteral("mappings"), list);
    return QJsonDocument(file).toJson(QJsonDocument::Indented);
}

// Checks run in order: JSON syntax, the version, the top-level keys, the list, then each mapping.
// The first fault is returned as problem, and mappings is set only when none was found.
MappingFileReading readMappings(const QByteArray &bytes)
{
    MappingFileReading reading;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        reading.problem = QStringLiteral("line %1: %2")
                              .arg(lineAt(bytes, error.offset))
                              .arg(error.errorString());
        return reading;
    }
    // A document that is not an object gives an empty object here, so it fails the same test as a
    // missing version.
    const QJsonObject file = document.object();
    if (!document.isObject() || !file.value(versionKey).isDouble()) {
        reading.problem = QStringLiteral("not a file of statement mappings");
        return reading;
    }
    // The version is compared as a number, so 1.0 is accepted and 2 gives "version 2, which this
    // program does not read".
    if (file.value(versionKey).toDouble() != version) {
        reading.problem = QStringLiteral("version %1, which this program does not read")
                              .arg(file.value(versionKey).toDouble());
        return reading;
    }
    for (auto it = file.begin(); it != file.end(); ++it) {
        if (it.key() != versionKey && it.key() != QLatin1String("mappings")) {
            reading.problem = QStringLiteral("unknown key \"%1\"").arg(it.key());
            return reading;
        }
    }
    const QJsonValue list = file.value(QStringLiteral("mappings"));
    if (!list.isArray()) {
        reading.problem = QStringLiteral("\"mappings\" must be a list");
        return reading;
    }
    std::vector<StatementMapping> mappings;
    int number = 0;
    // number counts from 1 and names a mapping in a message when it has no name.
    for (const QJsonValue &item : list.toArray()) {
        ++number;
        StatementMapping m;
        QString problem;
        // mappingProblem runs only when the reader found no fault, and the name and duplicate
        // checks below run only while problem is still empty.
        if (!item.isObject())
            problem = QStringLiteral("not an object");
        else if (MappingObjectReader(problem).read(item.toObject(), m))
            problem = mappingProblem(m);
        if (problem.isEmpty() && isKnownMappingName(m.name))
            problem = QStringLiteral("the name of a statement this program knows");
        // Names are compared without regard to case, so "ISA" and "isa" clash, and the later one
        // is reported.
        for (const StatementMapping &earlier : mappings) {
            if (problem.isEmpty() && earlier.name.compare(m.name, Qt::CaseInsensitive) == 0)
                problem = QStringLiteral("a second mapping of that name");
        }
        if (!problem.isEmpty()) {
            // m.name is read before every other check, so even a mapping that fails later is named
            // by its name when it has one.
            const QString which = m.name.isEmpty() ? QStringLiteral("mapping %1").arg(number)
                                                   : QStringLiteral("mapping \"%1\"").arg(m.name);
            reading.problem = which + QStringLiteral(": ") + problem;
            return reading;
        }
        mappings.push_back(std::move(m));
    }
    reading.mappings = std::move(mappings);
    return reading;
}

MappingFileReading readMappingFile(const QString &path)
{
    MappingFileReading reading;
    // The whole file is read through stdio as raw bytes, in 16 KiB chunks.
    std::FILE *in = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!in) {
        reading.problem = fileErrorLine(path, errnoFileError(errno, path));
        return reading;
    }
    QByteArray bytes;
    char buffer[16384];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        bytes.append(buffer, qsizetype(n));
    // errno is taken straight after ferror and before fclose, which could change it.
    const int error = std::ferror(in) ? errno : 0;
    std::fclose(in);
    if (error != 0) {
        reading.problem = fileErrorLine(path, errnoFileError(error, path));
        return reading;
    }
    reading = readMappings(bytes);
    // Only content problems get the path and the "not a mapping file" prefix; open and read
    // failures keep fileErrorLine's own wording.
    if (!reading.problem.isEmpty())
        reading.problem = QStringLiteral("%1: not a mapping file: %2").arg(path, reading.problem);
    return reading;
}

} // namespace tarnwick
