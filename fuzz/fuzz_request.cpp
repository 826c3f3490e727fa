// SPDX-License-Identifier: GPL-3.0-or-later
// The whole request from three arbitrary trade texts under any fee schedule
// (six switches and six texts from the input): it ends in a report or in
// error lines, never in a crash or undefined behaviour, and every figure of
// a report is a finite number.
#include "fuzz_support.h"

#include "request_check.h"

using namespace tarnwick;

namespace {

QString describe(const FeeSettings &f, const TradeTexts &t)
{
    const auto q = [](const QString &s) { return QLatin1Char('[') + s + QLatin1Char(']'); };
    return QStringLiteral("switches %1%2%3%4%5%6 texts %7 %8 %9 %10 %11 %12 trade %13 %14 %15")
        .arg(int(f.chkCommission))
        .arg(int(f.chkMin))
        .arg(int(f.chkMax))
        .arg(int(f.chkStamp))
        .arg(int(f.chkPTM))
        .arg(int(f.chkFlat))
        .arg(q(f.txtCommission), q(f.txtMin), q(f.txtMax), q(f.txtStamp), q(f.txtPTM), q(f.txtFlat),
            q(t.units), q(t.initial), q(t.selling));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const auto switches = in.ConsumeIntegral<std::uint8_t>();
    const auto encodings = in.ConsumeIntegral<std::uint16_t>();
    int field = 0;
    const auto text = [&] {
        const bool utf16 = (encodings >> field++) & 1;
        return fuzz::textFrom(in.ConsumeRandomLengthString(200), utf16);
    };

    FeeSettings fees;
    fees.chkCommission = switches & 1;
    fees.chkMin = switches & 2;
    fees.chkMax = switches & 4;
    fees.chkStamp = switches & 8;
    fees.chkPTM = switches & 16;
    fees.chkFlat = switches & 32;
    fees.pubcurrency = (switches & 64) ? Currency::Dollar : Currency::Pound;
    fees.txtCommission = text();
    fees.txtMin = text();
    fees.txtMax = text();
    fees.txtStamp = text();
    fees.txtPTM = text();
    fees.txtFlat = text();
    TradeTexts trade;
    trade.units = text();
    trade.initial = text();
    trade.selling = text();

    // The request as the results panel runs it.
    fuzz::FixedClock clock;
    ResultsModel model(clock);
    model.request(fees, trade);
    const QString problem = test::requestProblem(fees, trade, model);
    if (!problem.isEmpty())
        fuzz::fail(qPrintable(problem), describe(fees, trade));
    return 0;
}
