// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/explorer/explorer_model.h"

#include "core/calc/figure_format.h"
#include "core/calc/figure_table.h"
#include "core/calc/numbers.h"
#include "core/calc/price_answers.h"
#include "core/calc/request.h"
#include "core/calc/trade_csv.h"
#include "core/files/text_writer.h"
#include "core/platform.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarnwick {

// Copy data and Save image.

std::string ExplorerModel::copyData()
{
    // Nothing is copied, and the status is left as it was, while the trade cannot be charted.
    if (!m_valid)
        return {};
    m_status = QStringLiteral("Copied the figures at %1 prices as CSV").arg(m_points.size());
    std::string csv = tradeCsvHeader();
    // The rows are worked out again from the schedule and the trade texts over the chart's own
    // From, To and step; the callback appends each one and returns true.
    sweepRows(m_schedule.inputs, m_trade.units, m_trade.initial, m_range.kFrom, m_range.kTo, m_step,
        [&csv](const std::string &row) {
            csv += row;
            return true;
        });
    return csv;
}

bool ExplorerModel::saveImage(Platform &platform, const std::function<QByteArray()> &png)
{
    if (m_imageFolder.isEmpty())
        m_imageFolder = platform.folders.currentFolder();
    const auto path = platform.files.fileToSave(
        { QStringLiteral("Save image"), m_imageFolder, { QStringLiteral("PNG images (*.png)") } });
    // Cancelled: false, with the status and the folder as they were.
    if (!path)
        return false;
    // Remembered once a file is chosen, so the next dialog opens in its folder; png() is only
    // called after this.
    m_imageFolder = QFileInfo(*path).absolutePath();
    if (!outputBytes(*path, png(), platform.boxes)) {
        m_status.clear(); // the box said why
        return false;
    }
    m_status = QStringLiteral("Image saved as ") + *path;
    return true;
}

} // namespace tarnwick
