// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/holdings/tax_report_pdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace tarnwick {

namespace {

// Every text taken from the report passes through here, so a name or note holding < or & shows as
// written instead of being read as markup.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Name and value, a row each, the values to the right.
QString figureRows(const std::vector<TaxFigure> &figures)
{
    // Called for the totals and then the tax figures, both land in one summary table.
    QString html;
    for (const TaxFigure &f : figures)
        html += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td></tr>")
                    .arg(escaped(f.name), escaped(f.value));
    return html;
}

QString html(const TaxReport &r)
{
    QString h = QStringLiteral("<html><body style=\"font-family: sans-serif; font-size: 9pt\">");
    h += QStringLiteral("<h1 style=\"font-size: 16pt\">%1</h1><p>%2</p>")
             .arg(escaped(r.title), escaped(r.source));
    h += QStringLiteral("<h2 style=\"font-size: 12pt\">Summary</h2>"
                        "<table cellspacing=\"0\" cellpadding=\"3\" border=\"1\">");
    h += figureRows(r.totals);
    h += figureRows(r.tax);
    h += QStringLiteral("</table>");
    for (const QString &note : r.notes)
        h += QStringLiteral("<p>Note: %1.</p>").arg(escaped(note));

    h += QStringLiteral("<h2 style=\"font-size: 12pt\">Disposals</h2>");
    // With no disposals the section says "None." instead of drawing a table with headers and no
    // rows.
    if (r.disposals.empty()) {
        h += QStringLiteral("<p>None.</p>");
    } else {
        h += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\" border=\"1\" "
                            "width=\"100%\"><tr>");
        for (const QString &header : r.disposalHeaders)
            h += QStringLiteral("<th align=\"left\" style=\"white-space: nowrap\">%1</th>")
                     .arg(escaped(header));
        h += QStringLiteral("</tr>");
        for (const QStringList &row : r.disposals) {
            h += QStringLiteral("<tr>");
            // A date or an amount on one line, whatever the column's width.
            for (const QString &cell : row)
                h += QStringLiteral("<td style=\"white-space: nowrap\">%1</td>").arg(escaped(cell));
            h += QStringLiteral("</tr>");
        }
        h += QStringLiteral("</table>");
    }

    // The heading appears only when some working follows it; each working is a heading with its
    // lines as tight paragraphs beneath.
    if (!r.workings.empty())
        h += QStringLiteral("<h2 style=\"font-size: 12pt\">Working of each disposal</h2>");
    for (const TaxReport::Working &w : r.workings) {
        h += QStringLiteral("<h3 style=\"font-size: 10pt\">%1</h3>").arg(escaped(w.heading));
        for (const QString &line : w.lines)
            h += QStringLiteral("<p style=\"margin: 0 0 2px 0\">%1</p>").arg(escaped(line));
    }
    h += QStringLiteral("<h2 style=\"font-size: 12pt\">Not covered</h2><p>%1</p>")
             .arg(escaped(r.notCovered));
    h += QStringLiteral("</body></html>");
    return h;
}

} // namespace

// The PDF is written into memory; the writer lives in its own block so it is destroyed before the
// buffer closes and the bytes are returned.
QByteArray taxReportPdf(const TaxReport &report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("Tarnwick"));
        // At 300 dots per inch on A4 with 15 mm margins all round.
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        QTextDocument document;
        // QTextDocument lays out the HTML and print() splits it over as many pages as it needs.
        document.setHtml(html(report));
        document.print(&writer);
    }
    buffer.close();
    return bytes;
}

} // namespace tarnwick
