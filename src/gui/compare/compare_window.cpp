// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/compare/compare_window.h"

#include "core/window/main_window_model.h"
#include "core/window/tool_feed.h"
#include "gui/common/text_box.h"
#include "gui/panels/trade_boxes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarnwick {

// The model gets the main window's root and a callback that asks the main window for a schedule
// file to open under the given title. The table and the five buttons are children of this window,
// and Qt deletes them with it.
CompareWindow::CompareWindow(MainWindowModel &main, Platform &platform, QWidget *parent)
    : ToolWindow(parent)
    , m_model(main.root(), platform,
          [&main](const QString &title) {
              return main.askScheduleFile(title, MainWindowModel::ScheduleDialog::Open);
          })
    , m_table(new QTableWidget(this))
    , m_add(toolButton(QStringLiteral("&Add..."), "compareAdd", this))
    , m_remove(toolButton(QStringLiteral("&Remove"), "compareRemove", this))
    , m_copy(toolButton(QStringLiteral("&Copy"), "compareCopy", this))
    , m_saveCsv(toolButton(QStringLiteral("Save as CS&V..."), "compareSaveCsv", this))
    , m_close(toolButton(QStringLiteral("C&lose"), "compareClose", this))
{
    setObjectName(QStringLiteral("compareWindow"));
    setWindowTitle(QStringLiteral("Compare schedules"));

    m_table->setObjectName(QStringLiteral("compareTable"));
    m_table->setAccessibleName(QStringLiteral("Comparison of the schedules"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the table for the buttons; the arrow keys move within it.
    m_table->setTabKeyNavigation(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto *buttons = new QHBoxLayout;
    // Add, Remove, Copy and Save sit at the left, and the stretch pushes Close to the far right.
    for (QPushButton *b : { m_add, m_remove, m_copy, m_saveCsv })
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_close);
    // The trade's boxes, so that the window is complete whatever covers the
    // main window.
    auto *trade = new TradeRow(main, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(trade);
    layout->addWidget(m_table);
    layout->addLayout(buttons);
    // The Tab order runs through the trade row's three boxes, then the table, then the buttons
    // from left to right. Each pass of the loop chains one widget to the one after it.
    QWidget *order[] = { trade->box(TradeBox::Units), trade->box(TradeBox::Initial),
        trade->box(TradeBox::Selling), m_table, m_add, m_remove, m_copy, m_saveCsv, m_close };
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_add, &QPushButton::clicked, &m_model, &CompareModel::addSchedule);
    // Remove passes the table's current column, which Qt gives as -1 when no cell is current.
    connect(m_remove, &QPushButton::clicked, this,
        [this] { m_model.removeSchedule(m_table->currentColumn()); });
    connect(m_copy, &QPushButton::clicked, this,
        [this] { QGuiApplication::clipboard()->setText(m_model.copyText()); });
    connect(m_saveCsv, &QPushButton::clicked, &m_model, &CompareModel::saveCsv);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // Every change of the model rebuilds the whole table.
    connect(&m_model, &CompareModel::changed, this, &CompareWindow::refresh);
    connect(m_table, &QTableWidget::currentCellChanged, this, &CompareWindow::updateRemove);
    // Each schedule and set of trade texts the feed delivers goes on to the model's follow.
    feedTool(main, this, [this](const FeeSchedule &schedule, const TradeTexts &texts) {
        m_model.follow(schedule, texts);
    });
}

void CompareWindow::refresh()
{
    // The current column is saved before the rebuild, so that the same column stays selected when
    // it still exists.
    const int current = m_table->currentColumn();
    const QStringList rows = comparisonRows();
    const std::vector<ScheduleColumn> &columns = m_model.columns();
    // Old spans are cleared first, or a column that now has figures would stay merged over all its
    // rows.
    m_table->clearSpans();
    m_table->setRowCount(int(rows.size()));
    m_table->setColumnCount(int(columns.size()));
    m_table->setVerticalHeaderLabels(rows);
    for (int c = 0; c < int(columns.size()); ++c) {
        const ScheduleColumn &column = columns[static_cast<std::size_t>(c)];
        auto *header = new QTableWidgetItem(column.header());
        header->setToolTip(column.path);
        if (column.cheapest) {
            QFont bold = header->font();
            bold.setBold(true);
            header->setFont(bold);
        }
        m_table->setHorizontalHeaderItem(c, header);
        for (int r = 0; r < int(rows.size()); ++r) {
            QString text;
            // A column with figures takes one entry per row, figures[r]. A column without figures
            // puts its problems, one per line, in row 0 and leaves its other rows empty.
            if (!column.figures.isEmpty())
                text = column.figures[r];
            else if (r == 0)
                text = column.problems.join(QLatin1Char('\n'));
            auto *item = new QTableWidgetItem(text);
            // Figures are right-aligned. Problem text sits at the top left and also goes in the
            // tooltip, because the cell may cut it short.
            item->setTextAlignment(column.figures.isEmpty() ? Qt::AlignLeft | Qt::AlignTop
                                                            : Qt::AlignRight | Qt::AlignVCenter);
            item->setToolTip(column.figures.isEmpty() ? text : QString());
            m_table->setItem(r, c, item);
        }
        // A column without figures says why, once, over its whole height.
        if (column.figures.isEmpty() && rows.size() > 1)
            m_table->setSpan(0, c, int(rows.size()), 1);
    }
    // With three columns and column 2 current, removing column 1 leaves two columns. Index 2 is
    // then out of range, so no cell is made current. When no row is current, the row falls back to
    // 0.
    if (current >= 0 && current < m_table->columnCount())
        m_table->setCurrentCell(qMax(0, m_table->currentRow()), current);
    updateRemove();
    fitTable();
}

void CompareWindow::fitTable()
{
    // Every figure in sight, within the screen: the window grows when a
    // column comes, and never shrinks under the user's hand.
    m_table->resizeColumnsToContents();
    const int frame = 2 * m_table->frameWidth();
    // The table's full extent is the vertical header's width plus all columns plus the frame on
    // both sides. For example, a header of 80, columns of 400 and a frame of 1 give 80 + 400 + 2 =
    // 482.
    const QSize table(m_table->verticalHeader()->sizeHint().width()
            + m_table->horizontalHeader()->length() + frame,
        m_table->horizontalHeader()->sizeHint().height() + m_table->verticalHeader()->length()
            + frame);
    const QMargins margins = layout()->contentsMargins();
    // The height swaps the table's own hint inside the window's hint for the table's full height.
    QSize wanted(qMax(sizeHint().width(), table.width() + margins.left() + margins.right()),
        sizeHint().height() - m_table->sizeHint().height() + table.height());
    if (const QScreen *shown = screen())
        wanted = wanted.boundedTo(shown->availableSize());
    // Before the window is first shown, its size is set outright, and the default openingSize
    // returns that size. Once it is visible, the window only grows, each side to at least the
    // wanted size, and is then pulled back onto the screen.
    if (!isVisible()) {
        resize(wanted);
    } else if (wanted.width() > width() || wanted.height() > height()) {
        resize(size().expandedTo(wanted));
        keepOnScreen();
    }
}

void CompareWindow::updateRemove()
{
    // "Current" is the fee panel itself: only a file can be removed.
    m_remove->setEnabled(m_table->currentColumn() >= 1);
}

} // namespace tarnwick
