// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The worked example, 1000 units bought at 5 and sold at 6, as the core and
// the windows must show it: one copy for the tests of both.
namespace tarnwick::test {

// Its report in the results box under the default schedule.
inline QString workedExampleReport()
{
    return QStringLiteral("Amount risked                      £5065\r\n"
                          "Break even unit price          £5.105\r\n"
                          "Lower re-purchase              £5.891\r\n"
                          "Amount lost to fees             £105\r\n"
                          "   ptm levy                            £0\r\n"
                          "   Commission                     £80\r\n"
                          "      On purchase                 £40\r\n"
                          "      On sale                         £40\r\n"
                          "   Stamp duty                      £25\r\n"
                          "Amount recovered             £5960\r\n"
                          "Profit margin                      18%\r\n"
                          "Net profit on sale              £895");
}

// The comparison's rows, top to bottom.
inline QStringList comparedRows()
{
    return { QStringLiteral("Amount risked"), QStringLiteral("Break-even (report)"),
        QStringLiteral("Exact break-even"), QStringLiteral("Fees"),
        QStringLiteral("Commission on purchase"), QStringLiteral("Commission on sale"),
        QStringLiteral("Stamp duty"), QStringLiteral("Levy"), QStringLiteral("Amount recovered"),
        QStringLiteral("Margin"), QStringLiteral("Net profit") };
}

// Its figures in the comparison under the default schedule, flat £12 (the
// cheapest) and the rate with its minimum and no maximum.
inline QStringList comparedUnderDefault()
{
    return { u"£5064.99"_qs, u"£5.105"_qs, u"£5.105"_qs, u"£104.98"_qs, u"£39.99"_qs, u"£39.99"_qs,
        u"£25.00"_qs, u"£0.00"_qs, u"£5960.01"_qs, u"17.67%"_qs, u"£895.02"_qs };
}
inline QStringList comparedUnderFlat()
{
    return { u"£5037.00"_qs, u"£5.049"_qs, u"£5.049"_qs, u"£49.00"_qs, u"£12.00"_qs, u"£12.00"_qs,
        u"£25.00"_qs, u"£0.00"_qs, u"£5988.00"_qs, u"18.88%"_qs, u"£951.00"_qs };
}
// The report's estimate, 5.126, still loses: 5126 x 0.99 is 5074.74.
inline QStringList comparedUnderRate()
{
    return { u"£5075.00"_qs, u"£5.126"_qs, u"£5.127"_qs, u"£135.00"_qs, u"£50.00"_qs, u"£60.00"_qs,
        u"£25.00"_qs, u"£0.00"_qs, u"£5940.00"_qs, u"17.04%"_qs, u"£865.00"_qs };
}

} // namespace tarnwick::test
