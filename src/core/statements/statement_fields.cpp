// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/statements/statement_fields.h"

#include "core/ledger/ledger_csv.h"

#include <QVarLengthArray>

namespace tarnwick {

namespace {

// Only the ASCII digits 0 to 9 count, so other Unicode digits make a field fail to read.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isUpper(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

// The number of the digits at text[from, from + count); -1 when one is not a
// digit or the text is too short.
int digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    // The bounds check comes first, so callers may ask for digits past the end: digitsAt("12:3",
    // 3, 2) gives -1 rather than reading outside the text.
    if (from + count > text.size())
        return -1;
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (!isDigit(text[i]))
            return -1;
        v = v * 10 + (text[i].unicode() - u'0');
    }
    return v;
}

// A time as written in its own zone; minute runs 0 to 1439.
struct TimeOfDay
{
    int minute = 0; // of the day
    std::optional<int> zoneMinutes; // the zone's offset from UTC, when one is given
};

// "hh:mm", optional ":ss" and ".fraction", an optional zone: "Z", "+hh:mm",
// "+hhmm" or "+hh" (or "-").
std::optional<TimeOfDay> readTime(QStringView t)
{
    const int hour = digitsAt(t, 0, 2);
    const int minute = digitsAt(t, 3, 2);
    // digitsAt has already checked bounds, so "09:30" gives hour 9 and minute 30, while "9:30"
    // fails because t[2] is not ':'.
    if (hour < 0 || hour > 23 || t.size() < 5 || t[2] != u':' || minute < 0 || minute > 59)
        return std::nullopt;
    qsizetype i = 5;
    if (i < t.size() && t[i] == u':') {
        const int second = digitsAt(t, i + 1, 2);
        if (second < 0 || second > 59)
            return std::nullopt;
        i += 3;
        // A fraction needs at least one digit. Seconds and fraction are checked but not kept,
        // since only the date is returned.
        if (i < t.size() && t[i] == u'.') {
            const qsizetype first = ++i;
            while (i < t.size() && isDigit(t[i]))
                ++i;
            if (i == first)
                return std::nullopt;
        }
    }
    TimeOfDay time { hour * 60 + minute, std::nullopt };
    const QStringView zone = t.mid(i);
    if (zone.isEmpty())
        return time;
    if (zone == u"Z") {
        time.zoneMinutes = 0;
        return time;
    }
    // Anything else after the time, such as a trailing space, makes the whole date fail.
    if (zone[0] != u'+' && zone[0] != u'-')
        return std::nullopt;
    const int zoneHour = digitsAt(zone, 1, 2);
    int zoneMinute = 0;
    // A zone of six characters is "+hh:mm", five is "+hhmm" and three is "+hh". For example
    // "-0130" gives -(60 + 30) = -90 minutes.
    if (zone.size() == 6 && zone[3] == u':')
        zoneMinute = digitsAt(zone, 4, 2);
    else if (zone.size() == 5)
        zoneMinute = digitsAt(zone, 3, 2);
    else if (zone.size() != 3)
        return std::nullopt;
    if (zoneHour < 0 || zoneHour > 23 || zoneMinute < 0 || zoneMinute > 59)
        return std::nullopt;
    time.zoneMinutes = (zone[0] == u'-' ? -1 : 1) * (zoneHour * 60 + zoneMinute);
    return time;
}

QDate lastSunday(int year, int month)
{
    const QDate last(year, month, QDate(year, month, 1).daysInMonth());
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so % 7 is 0 on a Sunday and otherwise the days
    // back to the Sunday before. If the month's last day is a Wednesday (3), the result is three
    // days earlier.
    return last.addDays(-(last.dayOfWeek() % 7));
}

} // namespace

QString tenBillionthsText(TenBillionths value)
{
    QString text = QString::number(value / tenBillionthsPerUnit);
    // Integer division truncates toward zero, so a value between -1 and 0 has quotient 0 and would
    // lose its sign. Half a unit below zero becomes "-0" and then "-0.5".
    if (value < 0 && value > -tenBillionthsPerUnit)
        text.prepend(u'-');
    // The remainder takes the sign of value, so it is negated before its digits are written.
    std::int64_t fraction = value % tenBillionthsPerUnit;
    if (fraction == 0)
        return text;
    if (fraction < 0)
        fraction = -fraction;
    // The fraction is padded to ten digits with leading zeros, then trailing zeros are dropped.
    QString digits = QString::number(fraction).rightJustified(10, u'0');
    while (digits.endsWith(u'0'))
        digits.chop(1);
    return text + u'.' + digits;
}

// UK summer time runs from 01:00 UTC on the last Sunday of March to 01:00 UTC on the last Sunday
// of October. Only then is the UK an hour ahead, so a UTC time from 23:00 on is already the next
// day: 1410 + 60 ≥ 1440 moves the date on.
QDate ukDate(const QDate &utcDate, int utcMinuteOfDay)
{
    const QDate start = lastSunday(utcDate.year(), 3);
    const QDate end = lastSunday(utcDate.year(), 10);
    const bool afterStart = utcDate > start || (utcDate == start && utcMinuteOfDay >= 60);
    const bool beforeEnd = utcDate < end || (utcDate == end && utcMinuteOfDay < 60);
    if (afterStart && beforeEnd && utcMinuteOfDay + 60 >= 24 * 60)
        return utcDate.addDays(1);
    return utcDate;
}

std::optional<QDate> readStatementDate(
    QStringView text, DateOrder order, bool withTime, QString &reason)
{
    if (text.isEmpty()) {
        reason = QStringLiteral("the date is empty");
        return std::nullopt;
    }
    const bool dayFirst = order == DateOrder::DayMonthYear;
    const QChar separator = dayFirst ? u'/' : u'-';
    // The separators sit at fixed places: 2 and 5 in "dd/mm/yyyy", 4 and 7 in "yyyy-mm-dd".
    const qsizetype firstSeparator = dayFirst ? 2 : 4;
    const qsizetype secondSeparator = dayFirst ? 5 : 7;
    int day = -1;
    int month = -1;
    int year = -1;
    if (text.size() >= 10 && text[firstSeparator] == separator
        && text[secondSeparator] == separator) {
        day = digitsAt(text, dayFirst ? 0 : 8, 2);
        month = digitsAt(text, dayFirst ? 3 : 5, 2);
        year = digitsAt(text, dayFirst ? 6 : 0, 4);
    }
    std::optional<TimeOfDay> time;
    bool shape = day >= 0 && month >= 0 && year >= 0;
    // Text past the tenth character is allowed only when the mapping takes times, and only after a
    // space or 'T'.
    if (shape && text.size() > 10) {
        shape = withTime && (text[10] == u' ' || text[10] == u'T');
        if (shape) {
            time = readTime(text.mid(11));
            shape = time.has_value();
        }
    }
    if (!shape) {
        reason = QStringLiteral("%1 is not a date written %2%3")
                     .arg(quoted(text), dayFirst ? u"dd/mm/yyyy" : u"yyyy-mm-dd",
                         withTime ? u", with or without a time" : u"");
        return std::nullopt;
    }
    // Every part is digits by now, but QDate still rejects a 13th month or a 31st day in a 30-day
    // month.
    QDate date(year, month, day);
    if (!date.isValid()) {
        reason = QStringLiteral("%1 is not a date").arg(text.left(10));
        return std::nullopt;
    }
    // A time without a zone leaves the date as written. With a zone, "T00:30+02:00" gives 30 - 120
    // = -90, which becomes 1350 on the day before, and ukDate keeps that day.
    if (time && time->zoneMinutes) {
        int minute = time->minute - *time->zoneMinutes;
        if (minute < 0) {
            minute += 24 * 60;
            date = date.addDays(-1);
        } else if (minute >= 24 * 60) {
            minute -= 24 * 60;
            date = date.addDays(1);
        }
        date = ukDate(date, minute);
    }
    return date;
}

StatementNumber readStatementNumber(
    QStringView text, int decimals, std::int64_t largest, bool separators)
{
    StatementNumber number;
    QStringView body = text;
    // The sign is kept apart from the reading so the caller can decide whether a negative is
    // allowed.
    if (body.startsWith(u'-') || body.startsWith(u'+')) {
        number.negative = body[0] == u'-';
        body = body.mid(1);
    }
    if (!separators || !body.contains(u',')) {
        number.reading = readFixed(body, decimals, largest);
        return number;
    }
    // Groups of three after the first, which has one to three digits.
    const qsizetype point = body.indexOf(u'.');
    const QStringView whole = point < 0 ? body : body.left(point);
    QVarLengthArray<QChar, 64> digits;
    qsizetype group = 0;
    bool grouped = false;
    for (const QChar c : whole) {
        if (c == u',') {
            // For "1,234,567.89" the groups are 1, 3 and 3, giving "1234567.89". ",123" fails on
            // an empty group, "1234,567" on a first group over three, and "12,34" on its last
            // group.
            if (group == 0 || (grouped && group != 3) || (!grouped && group > 3))
                return number;
            grouped = true;
            group = 0;
        } else {
            digits.append(c);
            ++group;
        }
    }
    if (group != 3)
        return number;
    if (point >= 0) {
        // The '.' and everything after it go to readFixed unchanged.
        for (const QChar c : body.mid(point))
            digits.append(c);
    }
    number.reading = readFixed(QStringView(digits.data(), digits.size()), decimals, largest);
    return number;
}

bool isIsin(QStringView text)
{
    if (text.size() != 12 || !isUpper(text[0]) || !isUpper(text[1]) || !isDigit(text[11]))
        return false;
    // Letters count as two digits (A = 10 ... Z = 35); from the right, every
    // second digit is doubled, and the sum of the digits ends in 0.
    int digits[24];
    int n = 0;
    for (const QChar c : text) {
        if (isDigit(c)) {
            digits[n++] = c.unicode() - u'0';
        } else if (isUpper(c)) {
            const int v = c.unicode() - u'A' + 10;
            digits[n++] = v / 10;
            digits[n++] = v % 10;
        } else {
            return false;
        }
    }
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        int d = digits[n - 1 - i];
        if (i % 2 == 1) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    return sum % 10 == 0;
}

// For "Acme 1,000 @ 2.50" this gives "Acme". It needs a number after the last '@' and a number
// just before it, and otherwise returns the whole description.
QStringView nameBeforeQuantity(QStringView description)
{
    const auto isNumber = [](QStringView t) {
        bool digit = false;
        for (const QChar c : t) {
            if (isDigit(c))
                digit = true;
            else if (c != u',' && c != u'.')
                return false;
        }
        return digit;
    };
    const qsizetype at = description.lastIndexOf(u'@');
    if (at < 0 || !isNumber(trimmed(description.mid(at + 1))))
        return description;
    const QStringView before = trimmed(description.left(at));
    const qsizetype space = before.lastIndexOf(u' ');
    if (space < 0 || !isNumber(before.mid(space + 1)))
        return description;
    const QStringView name = trimmed(before.left(space));
    // A description that is only a quantity and a price keeps its full text.
    return name.isEmpty() ? description : name;
}

} // namespace tarnwick
