// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a settings file, read from memory by the same line reader as a
// file: loaded into a fee panel in its start-up state, never a crash, a load
// that ends with all 16 lines or "Input past end of file", and a schedule
// that, saved and loaded again, comes back as it was. The same bytes chosen
// as a schedule: the check gives a schedule exactly as the load gives it, or
// says which line is wrong; what the writer writes of a schedule is one.
#include "fuzz_support.h"

#include "core/calc/numbers.h"
#include "core/files/line_reader.h"
#include "core/line_break.h"
#include "core/settings/schedule_check.h"
#include "core/settings/settings_file.h"

#include <limits>

using namespace tarnwick;
using tarnwick::fuzz::check;

namespace {

constexpr int settingsLines = 16;

// The panel's rows and currency as a text, to show a difference.
QString state(const FeePanelModel &panel)
{
    QString s;
    for (const FeeRow r : allFeeRows) {
        const FeeRowState &row = panel.row(r);
        s += QStringLiteral("%1:%2%3%4%5[%6] ")
                 .arg(int(r))
                 .arg(int(row.ticked))
                 .arg(int(row.checkEnabled))
                 .arg(int(row.boxEnabled))
                 .arg(int(row.colour))
                 .arg(row.text);
    }
    return s + currencySymbol(panel.pubcurrency);
}

// The bytes outputfile writes for a text: the text, one more CR LF, in the
// code page.
QByteArray fileBytes(const QString &text)
{
    return toCp1252(text + crlf);
}

// The same state: every row (tick, enabled, text, colour) and the currency.
bool sameState(const FeePanelModel &a, const FeePanelModel &b)
{
    for (const FeeRow r : allFeeRows) {
        if (!(a.row(r) == b.row(r)))
            return false;
    }
    return a.pubcurrency == b.pubcurrency;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    FeePanelModel panel;
    const LoadResult loaded = loadSettingsLines(textLinesOf(bytes, settingsLines), panel);
    check(loaded.error.number == errnum::none || loaded.error.number == errnum::pastEnd,
        "bytes in memory failed with something other than 62");
    check(loaded.trade.has_value() == !loaded.error.failed(), "trade texts without a whole load");
    for (const FeeRow r : allFeeRows) {
        const QString &text = panel.row(r).text;
        check(!text.contains(QChar(u'\r')) && !text.contains(QChar(u'\n')),
            "a line break inside a box", text);
    }
    const QString symbol = currencySymbol(panel.pubcurrency);
    check(symbol.isEmpty() || symbol == QStringLiteral("\u00A3") || symbol == QStringLiteral("$"),
        "a currency other than \u00A3 or $", symbol);
    // The schedule as it stands feeds a calculation whatever it holds.
    (void)panel.findvals(1, 1, 1);

    // The same bytes chosen as a schedule.
    const CheckedSchedule checked = scheduleOf(bytes, QStringLiteral("fuzz.txt"));
    check(!checked.error.failed(), "bytes in memory gave a file error");
    check(checked.fees.has_value() == checked.problem.isEmpty(),
        "a schedule with a problem, or neither", checked.problem);
    if (checked.fees) {
        check(loaded.trade.has_value(), "a schedule that does not load whole");
        check(*checked.fees == panel.feeSettings(), "the check's schedule is not the load's");
    } else {
        check(checked.problem.startsWith(QStringLiteral("Not a schedule file: fuzz.txt (line ")),
            "a problem that names no line", checked.problem);
    }

    if (!loaded.trade)
        return 0;

    // What the system writes comes back as it was saved. The one exception:
    // a maximum or stamp duty beyond the range of a double is shown as "inf"
    // (numtext of an infinity), which reads back as 0.
    const QByteArray saved = fileBytes(settingsText(panel, *loaded.trade));
    FeePanelModel again;
    const LoadResult reloaded = loadSettingsLines(textLinesOf(saved, settingsLines), again);
    check(!reloaded.error.failed(), "a saved file does not load");
    bool infinite = false;
    for (const FeeRow r : { FeeRow::Max, FeeRow::Stamp }) {
        const QString &text = panel.row(r).text;
        const double inf = std::numeric_limits<double>::infinity();
        if (text == numtext(inf) || text == numtext(-inf)) {
            infinite = true;
            panel.setText(r, numtext(valnum(text)));
        }
    }
    // The texts of the two states only for the message: they cost more than
    // the rest of a run.
    if (!sameState(again, panel))
        fuzz::fail("a saved schedule came back changed",
            state(panel) + QStringLiteral("\n") + state(again));
    check(reloaded.trade->units == loaded.trade->units
            && reloaded.trade->initial == loaded.trade->initial
            && reloaded.trade->selling == loaded.trade->selling,
        "saved trade texts came back changed");
    // (A file just under the size limit may grow past it: "1e5" is saved as
    // "100000".)
    if (checked.fees && !infinite && saved.size() <= scheduleByteLimit) {
        const CheckedSchedule savedSchedule = scheduleOf(saved, QStringLiteral("saved.txt"));
        check(savedSchedule.fees.has_value(), "a schedule saved is no schedule",
            savedSchedule.problem);
    }
    return 0;
}
