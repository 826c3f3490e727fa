// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnwick {

// The currency of the panels. None until a load of the settings file first
// reaches its currency line.
enum class Currency { None, Pound, Dollar };

// The symbol the report and the settings file write: "£", "$", or nothing.
inline QString currencySymbol(Currency c)
{
    switch (c) {
    case Currency::Pound:
        return QStringLiteral("\u00A3");
    case Currency::Dollar:
        return QStringLiteral("$");
    case Currency::None:
        break;
    }
    return QString();
}

// Whether a settings file's line, read as Windows-1252, is "£" alone: the
// byte 0xA3 the program writes, or the two bytes C2 A3 of "£" in UTF-8, which
// Linux editors write (and which read as "Â£").
inline bool isPoundLine(QStringView line)
{
    return line == u"\u00A3" || line == u"\u00C2\u00A3";
}

// The currency a settings file's line names: "£" alone is pounds; anything
// else, a blank beside the "£" or an empty line included, is dollars.
inline Currency currencyOf(QStringView line)
{
    return isPoundLine(line) ? Currency::Pound : Currency::Dollar;
}

// The fee schedule as the fee settings panel holds it: six switches, six
// texts exactly as typed, and the currency.
struct FeeSettings
{
    bool chkCommission = false;
    bool chkMin = false;
    bool chkMax = false;
    bool chkStamp = false;
    bool chkPTM = false;
    bool chkFlat = false;
    QString txtCommission;
    QString txtMin;
    QString txtMax;
    QString txtStamp;
    QString txtPTM;
    QString txtFlat;
    Currency pubcurrency = Currency::None;

    friend bool operator==(const FeeSettings &, const FeeSettings &) = default;
};

// The three texts of the trade panel, exactly as typed.
struct TradeTexts
{
    QString units;
    QString initial;
    QString selling;

    friend bool operator==(const TradeTexts &, const TradeTexts &) = default;
};

// The eight inputs of one calculation, in the order calculate takes them.
struct CalcInputs
{
    double numunits = 0;
    double startprice = 0;
    double endprice = 0;
    double commission = 0;
    double minimum = 0;
    double maximum = 0;
    double stamp = 0;
    double ptm = 0;

    friend bool operator==(const CalcInputs &, const CalcInputs &) = default;
};

// Everything the engine works out for one trade, in the order it does so.
struct CalcResults
{
    double lowband = 0;
    double highband = 0;
    double buyvalue = 0;
    double stampduty = 0;
    double buycomm = 0;
    double amountrisked = 0;
    double levytotal = 0;
    double sellvalue = 0;
    double recovered = 0;
    double feestotal = 0;
    double netprofit = 0;
    double repurchase = 0;
    double breakeven = 0;
    double margin = 0;
};

// The commissions are not kept by the engine: they are the rest of the fees,
// in this order of subtraction, so that every view prints the same doubles.
inline double commissionTotal(const CalcResults &r)
{
    return (r.feestotal - r.stampduty) - r.levytotal;
}

inline double saleCommission(const CalcResults &r)
{
    return ((r.feestotal - r.stampduty) - r.buycomm) - r.levytotal;
}

} // namespace tarnwick
