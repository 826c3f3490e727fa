// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/figure_table.h"

#include <QSet>
#include <QTest>

using namespace tarnwick;

// The figure table is read by every view of a trade's figures; a row added
// without what a view needs would print a hole or a crash there, so the
// table is checked as a whole.
class TestFigureTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyViewFindsWhatItReads()
    {
        QSet<QString> columns;
        for (const FigureRow &row : figureTable()) {
            const QString name = QString::fromLatin1(row.column);
            QVERIFY2(!name.isEmpty() && !columns.contains(name), row.column);
            columns.insert(name);
            if (row.reportText) {
                QVERIFY2(row.value && row.displayLabel && row.fileLabel, row.column);
            } else {
                QVERIFY2(!row.negative, row.column);
            }
            if (row.comparisonPlace >= 0 || row.readoutPlace >= 0)
                QVERIFY2(row.comparisonLabel, row.column);
            // Only the comparison asks the price solver for a figure.
            if (!row.value)
                QVERIFY2(row.readoutPlace < 0, row.column);
            // The comparison's amounts and margin are to the penny; its
            // prices are the engine's and the solver's.
            QVERIFY2((row.pennies != nullptr)
                    == (row.comparisonPlace >= 0 && row.kind != FigureKind::Price),
                row.column);
        }
        const auto places = [](auto rows, int FigureRow::*place) {
            for (int i = 0; i < int(rows.size()); ++i) {
                if (rows[std::size_t(i)]->*place != i)
                    return false;
            }
            return true;
        };
        QVERIFY(places(comparisonFigures(), &FigureRow::comparisonPlace));
        QVERIFY(places(readoutFigures(), &FigureRow::readoutPlace));
    }
};

QTEST_GUILESS_MAIN(TestFigureTable)
#include "test_figure_table.moc"
