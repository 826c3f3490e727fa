#pragma once

#include <QString>

namespace tarnwick {

// The fee schedule as the fee settings panel holds it: six switches, six
// texts exactly as typed, and the currency symbol ("£" or "$").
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
    QString pubcurrency;
};

// The three texts of the trade panel, exactly as typed.
struct TradeTexts
{
    QString units;
    QString initial;
    QString selling;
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

} // namespace tarnwick
