// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"

#include <QMetaType>

namespace tarnwick::test {

// The rates and switches a first start writes: a 1 % rate between 11.99 and
// 39.99, stamp duty 0.5 % and a levy of 25 pence. The flat fee text differs
// from the file's "12"; it is never read while the flat switch is off.
inline FeeSettings defaultSchedule()
{
    FeeSettings f;
    f.chkCommission = f.chkMin = f.chkMax = f.chkStamp = f.chkPTM = true;
    f.chkFlat = false;
    f.txtCommission = QStringLiteral("1.00");
    f.txtMin = QStringLiteral("11.99");
    f.txtMax = QStringLiteral("39.99");
    f.txtStamp = QStringLiteral("0.5");
    f.txtPTM = QStringLiteral("25");
    f.txtFlat = QStringLiteral("0");
    f.pubcurrency = Currency::Pound;
    return f;
}

// A flat fee of 12 in place of the rate; stamp duty and levy as above.
inline FeeSettings flatSchedule()
{
    FeeSettings f = defaultSchedule();
    f.chkCommission = f.chkMin = f.chkMax = false;
    f.chkFlat = true;
    f.txtFlat = QStringLiteral("12");
    return f;
}

template <typename Change> FeeSettings defaultScheduleWith(Change change)
{
    FeeSettings f = defaultSchedule();
    change(f);
    return f;
}

// The rate with its minimum and no maximum: the sale's commission, and the
// report's break-even estimate with it, grow with the sale.
inline FeeSettings rateWithoutMaximum()
{
    return defaultScheduleWith([](FeeSettings &f) { f.chkMax = false; });
}

// A flat fee of 12 that becomes a maximum of 30 where the sale reaches 30:
// net profit drops by 18 there.
inline FeeSettings flatWithMaximum()
{
    FeeSettings f = flatSchedule();
    f.chkMax = true;
    f.txtMax = QStringLiteral("30");
    return f;
}

// The three texts of the trade panel, as typed.
inline TradeTexts trade(const char *units, const char *purchase, const char *selling)
{
    return TradeTexts { QString::fromUtf8(units), QString::fromUtf8(purchase),
        QString::fromUtf8(selling) };
}

} // namespace tarnwick::test

Q_DECLARE_METATYPE(tarnwick::FeeSettings)
Q_DECLARE_METATYPE(tarnwick::TradeTexts)
Q_DECLARE_METATYPE(tarnwick::CalcInputs)
Q_DECLARE_METATYPE(tarnwick::CalcResults)
