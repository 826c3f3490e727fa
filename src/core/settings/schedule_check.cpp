// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/schedule_check.h"

#include "core/calc/numbers.h"
#include "core/settings/fee_panel_model.h"
#include "core/settings/settings_file.h"

#include <array>
#include <limits>

namespace tarnwick {

namespace {

// Six fee texts, six switches, the currency line and three free trade lines (14 to 16).
constexpr int scheduleLines = 16;

// The fee rows of lines 1 to 6 and 7 to 12, in the file's order, by name.
constexpr std::array<const char16_t *, 6> feeNames = { u"commission rate", u"minimum commission",
    u"maximum commission", u"stamp duty", u"PTM levy", u"flat commission" };
constexpr std::array<const char16_t *, 6> switchNames
    = { u"commission", u"minimum", u"maximum", u"stamp duty", u"PTM levy", u"flat commission" };

// What is wrong with line number (1-based), or an empty text.
QString lineProblem(int number, QStringView line)
{
    const auto index = static_cast<std::size_t>((number - 1) % 6);
    if (number <= 6) {
        if (isScheduleFeeText(line))
            return {};
        return QStringLiteral("the %1 is not a number").arg(QString::fromUtf16(feeNames[index]));
    }
    if (number <= 12) {
        if (line == u"0" || line == u"1")
            return {};
        return QStringLiteral("the %1 switch is not 0 or 1")
            .arg(QString::fromUtf16(switchNames[index]));
    }
    if (number == 13) {
        if (isPoundLine(line) || line == u"$")
            return {};
        return QStringLiteral("the currency is not \u00A3 or $");
    }
    // Every line past 16 comes here as 17 and passes only when it is empty.
    if (number <= scheduleLines || line.isEmpty())
        return {}; // the trade texts are free; the lines after them empty
    return QStringLiteral("text after the %1 lines of a schedule").arg(scheduleLines);
}

QString atLine(qsizetype number, const QString &what)
{
    return QStringLiteral("line %1: %2").arg(number).arg(what);
}

CheckedSchedule checked(TextLines read, const QString &name)
{
    CheckedSchedule result;
    // A read error other than running past the end ends the check before any line is looked at.
    if (read.error.failed() && read.error.number != errnum::pastEnd) {
        result.error = read.error;
        return result;
    }
    if (const auto problem = scheduleProblem(read)) {
        result.problem = notAScheduleMessage(name, *problem);
        return result;
    }
    // Every line was read: the reader's "past the end" only says that the
    // file ended before the most lines it could have had.
    read.error = FileError();
    // A fresh panel loads the lines, so the fees are the settings a panel would hold after loading
    // this file.
    FeePanelModel panel;
    loadSettingsLines(read, panel);
    result.fees = panel.feeSettings();
    result.read = std::move(read);
    return result;
}

} // namespace

std::optional<QString> scheduleProblem(const TextLines &read)
{
    const QStringList &lines = read.lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString what
            = lineProblem(int(std::min<qsizetype>(i + 1, scheduleLines + 1)), lines[i]);
        if (!what.isEmpty())
            return atLine(i + 1, what);
    }
    // Checked after every line has passed: a file cut at the byte limit is reported at the line
    // after the last one read.
    if (read.cut)
        return atLine(lines.size() + 1,
            QStringLiteral("the file goes on past %1 KiB, more than a schedule holds")
                .arg(scheduleByteLimit / 1024));
    if (lines.size() < scheduleLines)
        return atLine(lines.size() + 1,
            lines.isEmpty()
                ? QStringLiteral("missing, the file is empty")
                : QStringLiteral("missing, the file ends after line %1").arg(lines.size()));
    return std::nullopt;
}

std::optional<QString> scheduleProblem(QByteArrayView bytes)
{
    // No limit on the line count; only the bytes are limited.
    return scheduleProblem(textLinesOf(bytes, std::numeric_limits<int>::max(), scheduleByteLimit));
}

bool isScheduleFeeText(QStringView text)
{
    // An empty box is a valid fee text.
    return text.isEmpty() || isWholeNumber(text);
}

QString notAScheduleMessage(const QString &name, const QString &problem)
{
    return QStringLiteral("Not a schedule file: %1 (%2)").arg(name, problem);
}

CheckedSchedule readScheduleFile(const QString &path)
{
    return checked(readTextLines(path, std::numeric_limits<int>::max(), scheduleByteLimit), path);
}

CheckedSchedule scheduleOf(QByteArrayView bytes, const QString &name)
{
    return checked(textLinesOf(bytes, std::numeric_limits<int>::max(), scheduleByteLimit), name);
}

} // namespace tarnwick
