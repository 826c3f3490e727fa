// The whole request from three arbitrary trade texts under any fee schedule
// (six switches and six texts from the input): it ends in a report or in
// error lines, never in a crash or undefined behaviour, and every figure of
// a report is a finite number.
#include "fuzz_support.h"

#include "calc/engine.h"
#include "calc/report.h"
#include "calc/request.h"
#include "calc/results_model.h"

#include <array>
#include <cmath>

using namespace tarnwick;
using tarnwick::fuzz::check;

namespace {

bool noninfinite(const QString &report)
{
    return !report.contains(QLatin1String("nan"), Qt::CaseInsensitive)
        && !report.contains(QLatin1String("inf"), Qt::CaseInsensitive);
}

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
        return fuzz::textfrom(in.ConsumeRandomLengthString(200), utf16);
    };

    FeeSettings fees;
    fees.chkCommission = switches & 1;
    fees.chkMin = switches & 2;
    fees.chkMax = switches & 4;
    fees.chkStamp = switches & 8;
    fees.chkPTM = switches & 16;
    fees.chkFlat = switches & 32;
    fees.pubcurrency = (switches & 64) ? QStringLiteral("$") : QStringLiteral("\u00A3");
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
    const QString what = describe(fees, trade);

    // The same request step by step, to see every figure.
    const TradeNumbers numbers = readtrade(trade);
    const CalcInputs inputs
        = findvals(fees, numbers.numunits, numbers.startprice, numbers.endprice);
    const std::vector<ValidationError> broken = validate(inputs);

    switch (model.outcome()) {
    case ResultsModel::Outcome::Calculated: {
        check(broken.empty(), "a report for inputs that break a rule", what);
        const std::optional<CalcResults> r = calcvals(inputs);
        check(r.has_value(), "a report where the engine gave up", what);
        // The bands are thresholds: a rate so small that its band leaves the
        // range of a double means no deal reaches it, so they may be
        // infinite, but never NaN. Every figure reported is finite.
        check(!std::isnan(r->lowband) && !std::isnan(r->highband), "a NaN band", what);
        const std::array<double, 12> figures { r->buyvalue, r->stampduty, r->buycomm,
            r->amountrisked, r->levytotal, r->sellvalue, r->recovered, r->feestotal, r->netprofit,
            r->repurchase, r->breakeven, r->margin };
        for (const double v : figures)
            check(std::isfinite(v), "a figure that is not finite", what);
        check(
            !model.boxText().isEmpty() && !model.pubfiletext().isEmpty(), "an empty report", what);
        check(noninfinite(model.boxText()) && noninfinite(model.pubfiletext()),
            "a report that prints nan or inf", model.boxText() + model.pubfiletext());
        check(model.errors().empty(), "errors beside a report", what);
        check(model.statusText() == statusCalculated(), "wrong status after a report", what);
        break;
    }
    case ResultsModel::Outcome::Invalid:
    case ResultsModel::Outcome::TooLarge: {
        const bool tooLarge = model.outcome() == ResultsModel::Outcome::TooLarge;
        check(tooLarge == broken.empty(), "the outcome does not follow the rules", what);
        check(model.pubfiletext().isEmpty(), "a file text after a failed request", what);
        QString lines;
        for (const ValidationError &e : model.errors())
            lines += QLatin1String("\r\n\r\n") + e.message;
        check(!model.errors().empty() && model.boxText() == lines,
            "the box does not hold exactly the error lines", model.boxText());
        check(model.statusText() == statusNotCalculated(), "wrong status after a failure", what);
        break;
    }
    case ResultsModel::Outcome::None:
        fuzz::fail("a request with no outcome", what);
    }
    return 0;
}
