// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/compare/compare_model.h"

#include "core/files/text_writer.h"
#include "core/platform.h"
#include "core/settings/settings_file.h"

#include <QFile>
#include <QFileInfo>

namespace tarnwick {

QString scheduleListPath(const QString &root)
{
    // root carries its trailing separator, so plain concatenation puts the list inside the
    // settings folder.
    return root + QStringLiteral("twSchedules.txt");
}

QStringList readScheduleList(const QString &root)
{
    QFile file(scheduleListPath(root));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList paths;
    // Dropping a trailing '\r' reads both LF and CR LF lists; blank lines, including the empty
    // piece after the final newline, are skipped.
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            paths.append(QString::fromUtf8(line));
    }
    return paths;
}

bool writeScheduleList(const QString &root, const QStringList &paths, MessageBoxes &boxes)
{
    QByteArray bytes;
    for (const QString &path : paths)
        bytes += path.toUtf8() + '\n';
    return outputBytes(scheduleListPath(root), bytes, boxes);
}

CompareModel::CompareModel(
    const QString &root, Platform &platform, AskSchedule askSchedule, QObject *parent)
    : QObject(parent)
    , m_root(root)
    , m_platform(platform)
    , m_askSchedule(std::move(askSchedule))
    , m_paths(readScheduleList(root))
    , m_csvFolder(root)
{ }

bool CompareModel::follow(const FeeSchedule &schedule, const TradeTexts &trade)
{
    // Returning before refresh() keeps the schedule files from being read again when neither input
    // changed; the first call always compares because m_followed starts false.
    if (m_followed && schedule == m_schedule && trade == m_trade)
        return false;
    m_followed = true;
    m_schedule = schedule;
    m_trade = trade;
    refresh();
    return true;
}

void CompareModel::refresh()
{
    // Column 0 is always the fee panel's schedule, marked by an empty path; the files follow in
    // list order, which is why removeSchedule subtracts one.
    std::vector<ScheduleSource> sources { ScheduleSource { QString(), m_schedule, QString() } };
    for (const QString &path : m_paths)
        sources.push_back(readSchedule(path));
    m_columns = compareSchedules(sources, m_trade);
    Q_EMIT changed();
}

void CompareModel::addSchedule()
{
    const auto path = m_askSchedule(QStringLiteral("Add a schedule"));
    if (!path)
        return;
    const QString added = QFileInfo(*path).absoluteFilePath();
    // Comparing absolute paths keeps one file from joining twice under different relative
    // spellings; refresh still runs when it was already listed, so the file is read again.
    if (!m_paths.contains(added)) {
        m_paths.append(added);
        saveList();
    }
    refresh();
}

void CompareModel::removeSchedule(int column)
{
    // Column 0 is "Current" and cannot be removed. With two files, for example, only 1 and 2 pass,
    // and column 2 removes m_paths[1].
    if (column < 1 || column > m_paths.size())
        return;
    m_paths.removeAt(column - 1);
    saveList();
    refresh();
}

void CompareModel::saveList()
{
    // The write's result is dropped because writeScheduleList reports a failure itself; the list
    // in memory stays as it is either way.
    writeScheduleList(m_root, m_paths, m_platform.boxes);
}

QString CompareModel::copyText() const
{
    return QString::fromUtf8(comparisonCsv(m_columns, m_trade));
}

void CompareModel::saveCsv()
{
    const auto path = m_platform.files.fileToSave({ QStringLiteral("Save the comparison as CSV"),
        m_csvFolder, { QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*)") } });
    if (!path)
        return;
    // The folder is remembered before the write, so the next dialog opens here even if this write
    // fails.
    m_csvFolder = QFileInfo(*path).absolutePath();
    outputBytes(*path, comparisonCsv(m_columns, m_trade), m_platform.boxes);
}

} // namespace tarnwick
