// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/settings_file.h"

#include "core/calc/box_text.h"
#include "core/calc/numbers.h"
#include "core/files/code_page.h"
#include "core/files/line_reader.h"
#include "core/files/paths.h"
#include "core/files/text_writer.h"
#include "core/line_break.h"
#include "core/platform.h"
#include "core/settings/schedule_check.h"

#include <QFileInfo>

#include <array>

namespace tarnwick {

namespace {

// The order of the fee rows in the file: the texts on lines 1 to 6 and the
// switches on lines 7 to 12.
constexpr std::array<FeeRow, 6> fileRows
    = { FeeRow::Commission, FeeRow::Min, FeeRow::Max, FeeRow::Stamp, FeeRow::PTM, FeeRow::Flat };

constexpr int fileLines = 16;

} // namespace

QString settingsPath(const QString &root)
{
    return root + QStringLiteral("twConfig.txt");
}

QString defaultSettingsText()
{
    // Thirteen values, each but the last followed by CR LF, then nine CR LF
    // after the currency: outputfile's own CR LF makes lines 14 to 16 and six
    // more lines empty.
    QString text = QStringLiteral("1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n"
                                  "1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n")
        + currencySymbol(Currency::Pound);
    for (int i = 0; i < 9; ++i)
        text += crlf;
    return text;
}

QString settingsText(const FeePanelModel &panel, const TradeTexts &trade)
{
    QString text;
    // A line break inside an item would shift every later line of the file;
    // the boxes never hold one, and this keeps the file whole regardless.
    const auto line = [&text](const QString &item) { text += withoutLineBreaks(item) + crlf; };
    for (const FeeRow r : fileRows)
        line(panel.row(r).text);
    for (const FeeRow r : fileRows)
        line(panel.row(r).ticked ? QStringLiteral("1") : QStringLiteral("0"));
    line(currencySymbol(panel.pubcurrency));
    line(trade.units);
    line(trade.initial);
    line(trade.selling);
    for (int i = 0; i < 4; ++i)
        text += crlf;
    return text;
}

LoadResult loadSettingsLines(const TextLines &read, FeePanelModel &panel)
{
    const QStringList &lines = read.lines;
    LoadResult result;

    // The line (1-based) is there, or the read of it failed: the failure ends
    // the load with everything before it applied.
    const auto failedAt = [&](int line) {
        if (line <= lines.size())
            return false;
        result.error = read.error.failed() ? read.error : fileErrorOf(errnum::pastEnd);
        return true;
    };

    int &n = result.linesApplied;
    for (const FeeRow r : fileRows) {
        if (failedAt(n + 1))
            return result;
        QString text = lines[n];
        if (r == FeeRow::Max || r == FeeRow::Stamp)
            text = numtext(valnum(text));
        panel.setText(r, text);
        ++n;
    }
    for (const FeeRow r : fileRows) {
        if (failedAt(n + 1))
            return result;
        // Each switch takes effect as soon as its line is read, so its rule
        // (and the rules that sets off) sees the switches before it.
        if (valnum(lines[n]) != 0) {
            panel.setTicked(r, true);
            panel.enabletxt(r);
        } else {
            panel.setTicked(r, false);
            panel.disabletxt(r);
        }
        ++n;
    }
    if (failedAt(n + 1))
        return result;
    panel.pubcurrency = currencyOf(lines[n]);
    ++n;
    if (failedAt(fileLines))
        return result;
    result.trade = TradeTexts { lines[13], lines[14], lines[15] };
    n = fileLines;
    return result;
}

LoadResult loadfile(const QString &path, FeePanelModel &panel)
{
    return loadSettingsLines(readTextLines(path, fileLines), panel);
}

LoadResult loadDefaults(FeePanelModel &panel)
{
    // The lines of the default file as the reader gives them back.
    return loadSettingsLines(textLinesOf(toCp1252(defaultSettingsText()), fileLines), panel);
}

bool initfile(const QString &root, MessageBoxes &boxes)
{
    if (outputfile(settingsPath(root), defaultSettingsText(), boxes))
        return true;
    boxes.show(QStringLiteral("Unable to save configs"), QStringLiteral("Error!"), BoxButtons::Ok);
    return false;
}

} // namespace tarnwick
