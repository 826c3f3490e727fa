// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/numbers.h"

#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace tarnwick {

namespace {

bool isIgnored(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Walks a text the way the parse sees it: blanks, tabs and line feeds are
// skipped wherever they stand.
class Reader
{
public:
    explicit Reader(QStringView text)
        : m_text(text)
    { }
    char16_t peek()
    {
        while (m_pos < m_text.size() && isIgnored(m_text[m_pos].unicode()))
            ++m_pos;
        return m_pos < m_text.size() ? m_text[m_pos].unicode() : u'\0';
    }
    void next() { ++m_pos; }
    qsizetype pos() const { return m_pos; }
    void seek(qsizetype pos) { m_pos = pos; }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// The kept characters of a number, in a buffer on the stack for the texts
// people type and on the heap only for very long ones.
class Digits
{
public:
    void push(char c)
    {
        if (m_size < m_small.size())
            m_small[m_size] = c;
        else {
            if (m_big.empty())
                m_big.assign(m_small.data(), m_small.size());
            m_big.push_back(c);
        }
        ++m_size;
    }
    const char *data() const { return m_big.empty() ? m_small.data() : m_big.data(); }
    std::size_t size() const { return m_size; }

private:
    std::array<char, 64> m_small;
    std::string m_big;
    std::size_t m_size = 0;
};

// The leading number of a text as the parse reads it, before it becomes a
// double: valnum and valnumDigits both read this one scan, so that they can
// never differ on where a number ends.
struct Scan
{
    bool anyDigit = false;
    bool negative = false;
    int radix = 10;
    // A decimal number as from_chars reads it ("12.5e-3"); the digits of an
    // "&H" or "&O" number.
    Digits kept;
    // "&H" and "&O" numbers: whole numbers of any length, summed in double,
    // so that a run of digits beyond the range of a double gives infinity.
    double radixValue = 0;
    // A decimal number: whether a digit is not 0; the decimal exponent of the
    // first non-zero digit's place, counted from the point, to tell an
    // overflow from an underflow; the significant digits as a whole number
    // while they are few enough to be exact, their count, the count of
    // digits after the point and the exponent's value.
    bool nonZero = false;
    long long scale = 0;
    std::uint64_t mantissa = 0;
    int significant = 0;
    long long decimals = 0;
    long long exponent = 0;
};

void scanRadix(Reader &in, int radix, Scan &s)
{
    s.radix = radix;
    for (;;) {
        const char16_t c = in.peek();
        int digit;
        if (isDigit(c))
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            break;
        if (digit >= radix)
            break;
        s.radixValue = s.radixValue * radix + digit;
        s.kept.push(static_cast<char>(c));
        s.anyDigit = true;
        in.next();
    }
}

// Reads the leading number of the text from in into s; in is left just
// after the number.
void scanNumber(Reader &in, Scan &s)
{
    char16_t c = in.peek();

    if (c == u'&') {
        in.next();
        const char16_t kind = in.peek();
        if (kind == u'H' || kind == u'h') {
            in.next();
            scanRadix(in, 16, s);
        } else if (kind == u'O' || kind == u'o') {
            in.next();
            scanRadix(in, 8, s);
        }
        return;
    }

    if (c == u'+' || c == u'-') {
        s.negative = c == u'-';
        in.next();
        c = in.peek();
    }

    bool seenPoint = false;
    for (;; c = in.peek()) {
        if (isDigit(c)) {
            s.anyDigit = true;
            if (c != u'0')
                s.nonZero = true;
            if (!seenPoint && s.nonZero)
                ++s.scale;
            else if (seenPoint && !s.nonZero)
                --s.scale;
            if (s.nonZero && ++s.significant <= 19)
                s.mantissa = s.mantissa * 10 + (c - u'0');
            if (seenPoint)
                ++s.decimals;
            s.kept.push(static_cast<char>(c));
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            s.kept.push('.');
        } else {
            break;
        }
        in.next();
    }
    if (!s.anyDigit)
        return;

    // An exponent counts only when at least one digit follows the "E" and
    // its sign; otherwise reading stops before the "E".
    if (c == u'E' || c == u'e') {
        const qsizetype mark = in.pos();
        in.next();
        char16_t e = in.peek();
        bool expNegative = false;
        if (e == u'+' || e == u'-') {
            expNegative = e == u'-';
            in.next();
            e = in.peek();
        }
        if (isDigit(e)) {
            s.kept.push('e');
            if (expNegative)
                s.kept.push('-');
            for (; isDigit(e); e = in.peek()) {
                s.kept.push(static_cast<char>(e));
                if (s.exponent < 1000000000LL)
                    s.exponent = s.exponent * 10 + (e - u'0');
                in.next();
            }
            if (expNegative)
                s.exponent = -s.exponent;
        } else {
            in.seek(mark);
        }
    }
}

double toDouble(const Scan &s)
{
    if (!s.anyDigit)
        return 0;
    if (s.radix != 10)
        return s.radixValue;

    // Up to 15 significant digits and a power of ten up to 22 are both
    // exact in a double, so one multiplication or division gives the
    // correctly rounded value, the same as the full conversion below.
    static constexpr std::array<double, 23> powersOfTen { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
    const long long power = s.exponent - s.decimals;
    if (s.significant <= 15 && power >= -22 && power <= 22) {
        const auto m = static_cast<double>(s.mantissa);
        const double value = power < 0 ? m / powersOfTen[static_cast<std::size_t>(-power)]
                                       : m * powersOfTen[static_cast<std::size_t>(power)];
        return s.negative ? -value : value;
    }

    double value = 0;
    const auto [end, ec] = std::from_chars(
        s.kept.data(), s.kept.data() + s.kept.size(), value, std::chars_format::general);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Too large for a double reads as infinity (every rule downstream
        // treats it as a value too large to calculate); too small as zero.
        value
            = s.nonZero && s.scale + s.exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return s.negative ? -value : value;
}

} // namespace

double valnum(QStringView text)
{
    Reader in(text);
    Scan scan;
    scanNumber(in, scan);
    return toDouble(scan);
}

ValnumDigits valnumDigits(QStringView text)
{
    Reader in(text);
    Scan scan;
    scanNumber(in, scan);
    ValnumDigits exact;
    if (!scan.anyDigit)
        return exact;
    exact.negative = scan.negative;
    exact.radix = scan.radix;
    const std::string_view kept(scan.kept.data(), scan.kept.size());
    if (scan.radix != 10) {
        exact.digits.assign(kept);
        return exact;
    }
    // The digits without the point and the exponent's part.
    const std::string_view mantissa = kept.substr(0, kept.find('e'));
    exact.digits.reserve(mantissa.size());
    for (const char c : mantissa) {
        if (c != '.')
            exact.digits.push_back(c);
    }
    exact.exponent = scan.exponent - scan.decimals;
    return exact;
}

bool isWholeNumber(QStringView text)
{
    // The texts of nearly every trade, digits with at most one point, are
    // told without the parse: a batch asks this of each of its texts.
    bool digit = false;
    bool point = false;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (isDigit(c))
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else
            break;
    }
    if (i == text.size())
        return digit;

    Reader in(text);
    Scan scan;
    scanNumber(in, scan);
    // Only blanks, tabs and line feeds, which the reading skips, may follow.
    return scan.anyDigit && in.peek() == u'\0' && in.pos() >= text.size();
}

namespace {

// The characters of a value that is a whole number of thousandths, as every
// price the engine rounds and the usual levies are, written straight from
// that whole number; 0 when value is not one, or has more than 15 digits.
// Up to 15 significant digits that read back as the same (normal) double
// are exactly its 15-digit rounding, since a double's relative spacing is
// finer than half a step of the 15th digit: the same text as the general
// conversion below, at a fraction of its cost.
std::size_t thousandths(double value, std::array<char, 32> &buf)
{
    const double scaled = value * 1000;
    if (!(std::fabs(scaled) < 1e15)) // also refuses NaN
        return 0;
    const auto whole = static_cast<std::int64_t>(std::nearbyint(scaled));
    if (whole == 0 || static_cast<double>(whole) / 1000.0 != value)
        return 0;

    std::array<char, 20> digits;
    const auto magnitude = static_cast<std::uint64_t>(whole < 0 ? -whole : whole);
    const auto count = static_cast<std::size_t>(
        std::to_chars(digits.data(), digits.data() + digits.size(), magnitude).ptr - digits.data());
    // The three last digits are the decimals; those that are 0 at the end
    // are not printed, nor a point with nothing after it.
    std::size_t kept = count;
    std::size_t decimals = 3;
    while (decimals > 0 && digits[kept - 1] == '0') {
        --kept;
        --decimals;
    }
    std::size_t n = 0;
    if (whole < 0)
        buf[n++] = '-';
    if (count <= 3) {
        buf[n++] = '0';
    } else {
        for (std::size_t i = 0; i < count - 3; ++i)
            buf[n++] = digits[i];
    }
    if (decimals > 0) {
        buf[n++] = '.';
        for (std::size_t i = count; i < 3; ++i)
            buf[n++] = '0'; // leading zeros of a value below 0.1
        for (std::size_t i = count > 3 ? count - 3 : 0; i < kept; ++i)
            buf[n++] = digits[i];
    }
    return n;
}

// numtext's characters, in buf.
QLatin1String numChars(double value, std::array<char, 32> &buf)
{
    if (value == 0)
        return QLatin1String("0"); // never "-0"
    if (const std::size_t n = thousandths(value, buf))
        return QLatin1String(buf.data(), static_cast<qsizetype>(n));
    const auto [end, ec]
        = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, 15);
    if (ec != std::errc())
        return QLatin1String();
    return QLatin1String(buf.data(), end - buf.data());
}

} // namespace

QString numtext(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    std::array<char, 32> buf;
    return QString(numChars(value, buf));
}

void numtext(double value, QString &to)
{
    std::array<char, 32> buf;
    to = numChars(value, buf);
}

std::optional<std::int32_t> roundval(double x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    const double r = roundHalfAway(x);
    // The same limit on both sides: -2147483648 is left out.
    if (std::fabs(r) > 2147483647.0)
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

std::optional<double> decimalNumber(const QString &text)
{
    static const QRegularExpression decimal(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+(\\.[0-9]+)?")));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    const double value = valnum(text);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace tarnwick
