// SPDX-License-Identifier: GPL-3.0-or-later
// valnum over any text: never a crash, never NaN, blanks, tabs and line
// feeds ignored wherever they stand, and numtext and valnum agreeing on
// every finite number.
#include "fuzz_support.h"

#include "core/calc/numbers.h"

#include <cmath>
#include <cstdlib>

using namespace tarnwick;
using tarnwick::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool utf16 = data[0] & 1;
    const std::string bytes(reinterpret_cast<const char *>(data + 1), size - 1);
    const QString text = fuzz::textFrom(bytes, utf16);

    const double value = valnum(text);
    check(!std::isnan(value), "valnum gave NaN", text);

    QString squeezed = text;
    squeezed.remove(QChar(u' ')).remove(QChar(u'\t')).remove(QChar(u'\n'));
    const double again = valnum(squeezed);
    check(again == value || (std::isnan(again) && std::isnan(value)),
        "blanks, tabs or line feeds changed the number", text);

    // valnumDigits reads the same number: its digits and power of ten, read
    // again, give the same double (an exponent cut short is beyond any
    // double either way).
    const ValnumDigits exact = valnumDigits(text);
    check(
        !exact.digits.empty() || value == 0, "valnumDigits found no number where valnum did", text);
    if (!exact.digits.empty() && std::llabs(exact.exponent) < 900000000) {
        const QString digits
            = QString::fromLatin1(exact.digits.data(), qsizetype(exact.digits.size()));
        const QString asRead = exact.radix == 16 ? QStringLiteral("&H") + digits
            : exact.radix == 8                   ? QStringLiteral("&O") + digits
                               : (exact.negative ? QStringLiteral("-") : QString()) + digits
                + QStringLiteral("e%1").arg(exact.exponent);
        const double reread = valnum(asRead);
        check(reread == value || (value == 0 && reread == 0),
            "valnumDigits gives another number than valnum", text + QStringLiteral(" / ") + asRead);
    }

    const QString printed = numtext(value);
    if (std::isfinite(value)) {
        // The printed form reads back to a number that prints the same: 15
        // significant digits are kept, nothing else is lost.
        check(!printed.isEmpty(), "numtext gave no text", text);
        const double reread = valnum(printed);
        check(std::isfinite(reread), "numtext gave a text valnum cannot read back", printed);
        check(numtext(reread) == printed, "numtext is not stable through valnum", printed);
        if (std::fabs(value) < 2147483647.0)
            check(roundval(value).has_value(), "roundval refused a value in range", printed);
    } else {
        check(!roundval(value).has_value(), "roundval rounded an infinity", text);
    }
    return 0;
}
