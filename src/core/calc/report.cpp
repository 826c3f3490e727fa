// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/report.h"

#include "core/calc/numbers.h"
#include "core/line_break.h"

#include <array>
#include <charconv>

namespace tarnwick {

namespace {

// The decimal text of a whole number, written over to: digits, and "-" only
// when negative. Assigning Latin-1 text keeps to's storage when it is large
// enough.
bool putWhole(QString &to, double value)
{
    const auto r = roundval(value);
    if (!r)
        return false;
    std::array<char, 12> buf;
    const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), *r).ptr;
    to = QLatin1String(buf.data(), end - buf.data());
    return true;
}

// Appends the pieces one by one, into the room reserved up front.
template <typename... Pieces> void put(QString &t, const Pieces &...pieces)
{
    ((t += pieces), ...);
}

} // namespace

bool reportFigures(const CalcResults &r, ReportFigures &f)
{
    f.repurchaseNegative = r.repurchase < 0;
    f.recoveredNegative = r.recovered < 0;
    f.loss = r.netprofit < 0;

    // A loss prints the margin by its magnitude, after the same marker as
    // the net profit.
    const double margin = f.loss ? -r.margin : r.margin;
    const double netprofit = f.loss ? -r.netprofit : r.netprofit;

    const std::array<std::pair<QString *, double>, 9> wholes { {
        { &f.amountrisked, r.amountrisked },
        { &f.feestotal, r.feestotal },
        { &f.commission, commissionTotal(r) },
        { &f.buycomm, r.buycomm },
        { &f.salecomm, saleCommission(r) },
        { &f.stampduty, r.stampduty },
        { &f.recovered, f.recoveredNegative ? -r.recovered : r.recovered },
        { &f.margin, 100 * margin },
        { &f.netprofit, netprofit },
    } };
    for (const auto &[text, value] : wholes) {
        if (!putWhole(*text, value))
            return false;
    }
    numtext(r.breakeven, f.breakeven);
    numtext(f.repurchaseNegative ? -r.repurchase : r.repurchase, f.repurchase);
    numtext(r.levytotal, f.levytotal);
    return true;
}

std::optional<ReportFigures> reportFigures(const CalcResults &r)
{
    ReportFigures f;
    if (!reportFigures(r, f))
        return std::nullopt;
    return f;
}

QString displayForm(const ReportFigures &f, const QString &currency)
{
    const QChar repurchaseMarker = f.repurchaseNegative ? u'-' : u' ';
    const QChar recoveredMarker = f.recoveredNegative ? u'-' : u' ';
    const QChar lossMarker = f.loss ? u'-' : u' ';

    QString t;
    t.reserve(640);
    put(t, QLatin1String("Amount risked                      "), currency, f.amountrisked, crlf);
    put(t, QLatin1String("Break even unit price          "), currency, f.breakeven, crlf);
    put(t, QLatin1String("Lower re-purchase             "), repurchaseMarker, currency,
        f.repurchase, crlf);
    put(t, QLatin1String("Amount lost to fees             "), currency, f.feestotal, crlf);
    put(t, QLatin1String("   ptm levy                            "), currency, f.levytotal, crlf);
    put(t, QLatin1String("   Commission                     "), currency, f.commission, crlf);
    put(t, QLatin1String("      On purchase                 "), currency, f.buycomm, crlf);
    put(t, QLatin1String("      On sale                         "), currency, f.salecomm, crlf);
    put(t, QLatin1String("   Stamp duty                      "), currency, f.stampduty, crlf);
    put(t, QLatin1String("Amount recovered            "), recoveredMarker, currency, f.recovered,
        crlf);
    put(t, QLatin1String("Profit margin                     "), lossMarker, f.margin,
        QLatin1Char('%'), crlf);
    // The box's text ends with the last digit.
    put(t, QLatin1String("Net profit on sale             "), lossMarker, currency, f.netprofit);
    return t;
}

QString fileForm(const ReportFigures &f, const QString &currency, const QString &dateTime)
{
    // The file form carries no marker for the re-purchase price, and only
    // "-" (never a space) for a loss; the recovered amount keeps the
    // display's marker, spaces included, in place of a TAB.
    const QChar recoveredMarker = f.recoveredNegative ? u'-' : u' ';
    const QLatin1String lossMarker(f.loss ? "-" : "");

    QString t;
    t.reserve(400 + dateTime.size());
    put(t, QLatin1String("Data saved:\t\t"), dateTime, crlf);
    put(t, QLatin1String("Amount risked\t\t"), currency, f.amountrisked, crlf);
    put(t, QLatin1String("Break even unit price\t"), currency, f.breakeven, crlf);
    put(t, QLatin1String("Lower re-purchase\t"), currency, f.repurchase, crlf);
    put(t, QLatin1String("Amount lost to fees\t"), currency, f.feestotal, crlf);
    put(t, QLatin1String("ptm levy\t\t"), currency, f.levytotal, crlf);
    put(t, QLatin1String("Commission\t\t"), currency, f.commission, crlf);
    put(t, QLatin1String("On purchase\t\t"), currency, f.buycomm, crlf);
    put(t, QLatin1String("On sale\t\t\t"), currency, f.salecomm, crlf);
    put(t, QLatin1String("Stamp duty\t\t"), currency, f.stampduty, crlf);
    put(t, QLatin1String("Amount recovered       "), recoveredMarker, currency, f.recovered, crlf);
    put(t, QLatin1String("Profit margin\t\t"), lossMarker, f.margin, QLatin1Char('%'), crlf);
    put(t, QLatin1String("Net profit on sale\t"), lossMarker, currency, f.netprofit, crlf);
    return t;
}

} // namespace tarnwick
