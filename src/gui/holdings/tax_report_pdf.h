// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/holdings/tax_report.h"

#include <QByteArray>

namespace tarnwick {

// The report of a tax year as the bytes of a PDF file on A4 pages, laid
// out by Qt's own text layout and PDF writer: the title and where the
// figures come from, the summary, the disposals as a table, each
// disposal's working, and what is not covered.
QByteArray taxReportPdf(const TaxReport &report);

} // namespace tarnwick
