// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/holdings/holdings_window.h"

#include "core/window/main_window_model.h"
#include "core/window/tool_feed.h"
#include "gui/common/focus.h"
#include "gui/common/rings.h"
#include "gui/holdings/deal_dialog.h"
#include "gui/holdings/sale_plan_dialog.h"
#include "gui/holdings/tax_report_pdf.h"
#include "gui/holdings/tax_years_chart.h"
#include "gui/panels/trade_boxes.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick {

namespace {

// Builds the read-only, one-row-at-a-time tables the pages share. A caller that needs editing, as
// the holdings table does, widens the edit triggers after this.
QTableView *makeTable(
    const char *name, const QString &accessibleName, QAbstractItemModel *model, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->setAccessibleName(accessibleName);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the buttons; the arrow keys move within it.
    view->setTabKeyNavigation(false);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // Rows of one height: a view over many thousands of rows lays none out.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setStretchLastSection(true);
    // Every header and figure in full, at any font size: the columns as
    // wide as the rows shown need, a few hundred at most.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->horizontalHeader()->setResizeContentsPrecision(256);
    return view;
}

// Buttons packed to the left, with the spare width after them.
QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    for (QPushButton *b : buttons)
        row->addWidget(b);
    row->addStretch();
    return row;
}

// The "Price now" cell's editor: a box named for a screen reader after the
// security of its row.
class PriceNowDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Takes the standard editor and only names it. The security is read from the same row's
    // Security column, so the name reads "Price now of " followed by that row's security.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setObjectName(QStringLiteral("txtPriceNow"));
        editor->setAccessibleName(
            QStringLiteral("Price now of %1")
                .arg(index.siblingAtColumn(HoldingsTable::Security).data().toString()));
        return editor;
    }
};

} // namespace

// Builds the trade row, the ledger note, the three pages and the status row, then ties the model's
// changed signal to refresh. Every change the model announces therefore redraws the whole window
// through that one method.
HoldingsWindow::HoldingsWindow(MainWindowModel &main, Platform &platform, QWidget *parent)
    : ToolWindow(parent)
    , m_main(main)
    , m_model(main.root(), platform)
{
    setObjectName(QStringLiteral("frmHoldings"));
    setWindowTitle(QStringLiteral("Holdings and gains"));
    // The trade's boxes, so that the window is complete whatever covers the
    // main window and "Use in calculator" shows what it sent; made first,
    // they come first as Tab goes through the window.
    auto *tradeRow = new TradeRow(main, this);

    m_ledger = new QLabel(this);
    m_ledger->setObjectName(QStringLiteral("lblLedger"));
    m_ledger->setAccessibleName(QStringLiteral("Ledger file"));
    m_ledger->setWordWrap(true);
    m_ledger->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabsHoldings"));
    m_tabs->setAccessibleName(QStringLiteral("Deals, holdings and gains"));
    auto *deals = new QWidget(m_tabs);
    deals->setObjectName(QStringLiteral("pageDeals"));
    auto *holdings = new QWidget(m_tabs);
    holdings->setObjectName(QStringLiteral("pageHoldings"));
    auto *gains = new QWidget(m_tabs);
    gains->setObjectName(QStringLiteral("pageGains"));
    buildDealsPage(deals);
    buildHoldingsPage(holdings);
    buildGainsPage(gains);
    m_tabs->addTab(deals, QStringLiteral("&Deals"));
    m_tabs->addTab(holdings, QStringLiteral("Holdi&ngs"));
    m_tabs->addTab(gains, QStringLiteral("&Gains"));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblHoldingsStatus"));
    m_status->setAccessibleName(QStringLiteral("Status"));
    m_status->setWordWrap(true);
    auto *close = toolButton(QStringLiteral("C&lose"), "cmdHoldingsClose", this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tradeRow);
    layout->addWidget(m_ledger);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(bottom);

    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(&m_model, &HoldingsModel::changed, this, &HoldingsWindow::refresh);
    // The model's trade texts go to the main window model's calculator call as units, initial and
    // selling, in that order.
    connect(&m_model, &HoldingsModel::tradeRequested, this, [this](const TradeTexts &trade) {
        // The trade panel takes the holding, and shows it.
        m_main.initcalc(trade.units, trade.initial, trade.selling);
        m_main.focus2();
    });
    addKeys();
    // A tab chosen from outside the tabs (Alt+N in a trade box) takes the
    // keyboard to its page, as Ctrl+Tab does; the tabs themselves move it
    // there already.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        QWidget *page = m_tabs->currentWidget();
        const QWidget *focus = QApplication::focusWidget();
        // Also skipped while another window is active, so a tab changed from there does not pull
        // the keyboard into this window.
        if (page && isActiveWindow() && !(focus && m_tabs->isAncestorOf(focus)))
            focusFirstControl(page);
    });

    // Each schedule and trade that feedTool passes to the lambda is handed on to the model to
    // follow.
    feedTool(main, this, [this](const FeeSchedule &schedule, const TradeTexts &trade) {
        m_model.follow(schedule, trade);
    });
    // Runs once before the window shows, so the buttons' states already match the model.
    refresh();
    // The keyboard starts on the deals.
    m_deals->setFocus();
}

QSize HoldingsWindow::openingSize() const
{
    return { 980, 640 };
}

DealDialog *HoldingsWindow::dealDialog() const
{
    return m_dealDialog;
}

SalePlanDialog *HoldingsWindow::planDialog() const
{
    return m_planDialog;
}

void HoldingsWindow::buildDealsPage(QWidget *page)
{
    m_filter = new QComboBox(page);
    m_filter->setObjectName(QStringLiteral("cboFilter"));
    m_filter->setAccessibleName(QStringLiteral("Filter by security"));
    m_filter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *filterLabel = new QLabel(QStringLiteral("Filter &by security"), page);
    filterLabel->setBuddy(m_filter);
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filter);
    filterRow->addStretch();

    // Sorting starts on the date column, newest first.
    m_deals = makeTable("tblDeals", QStringLiteral("Deals"), &m_model.deals(), page);
    m_deals->setSortingEnabled(true);
    m_deals->horizontalHeader()->setSortIndicator(int(DealColumn::Date), Qt::DescendingOrder);

    m_add = toolButton(QStringLiteral("&Add deal..."), "cmdAddDeal", page);
    m_edit = toolButton(QStringLiteral("&Edit..."), "cmdEditDeal", page);
    m_delete = toolButton(QStringLiteral("Dele&te"), "cmdDeleteDeal", page);
    m_undoButton = toolButton(QStringLiteral("Undo"), "cmdUndo", page);
    m_redoButton = toolButton(QStringLiteral("Redo"), "cmdRedo", page);
    m_import = toolButton(QStringLiteral("&Import CSV..."), "cmdImportCsv", page);
    m_export = toolButton(QStringLiteral("E&xport CSV..."), "cmdExportCsv", page);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(filterRow);
    layout->addWidget(m_deals, 1);
    // Two rows of buttons: the window fits a small screen at a large scale.
    layout->addLayout(buttonRow({ m_add, m_edit, m_delete, m_undoButton, m_redoButton }));
    layout->addLayout(buttonRow({ m_import, m_export }));

    // Ctrl+Z and Ctrl+Shift+Z on the tabs, not in the trade's boxes above
    // them, where they undo typing: a key that undoes a deal while the user
    // corrects a box would be a surprise. They are the buttons' keys, so the
    // buttons carry no letter of their own.
    m_undoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), m_tabs);
    // Active only while the keyboard is somewhere inside the tabs, including their pages, and not
    // in the trade row above.
    m_undoKey->setContext(Qt::WidgetWithChildrenShortcut);
    m_redoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), m_tabs);
    m_redoKey->setContext(Qt::WidgetWithChildrenShortcut);

    connect(m_filter, &QComboBox::activated, this, [this](int index) {
        // The first item and no choice at all both pass an empty name to the model; any other item
        // passes its text. activated fires only on the user's choice, not when refresh refills the
        // list.
        m_model.showSecurity(index <= 0 ? QString() : m_filter->itemText(index));
    });
    connect(m_add, &QPushButton::clicked, this, &HoldingsWindow::addDeal);
    connect(m_edit, &QPushButton::clicked, this, &HoldingsWindow::editDeal);
    connect(m_delete, &QPushButton::clicked, this, &HoldingsWindow::deleteDeal);
    connect(m_deals, &QTableView::activated, this, &HoldingsWindow::editDeal);
    // Delete acts only while the deals table itself has the keyboard, so Delete typed in a box
    // elsewhere still edits text.
    auto *deleteKey = new QShortcut(QKeySequence::Delete, m_deals);
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, &HoldingsWindow::deleteDeal);
    // The model returns true only when the change went through; only then is the changed deal
    // selected and scrolled to.
    const auto undo = [this] {
        if (m_model.undo())
            showChangedDeal();
    };
    const auto redo = [this] {
        if (m_model.redo())
            showChangedDeal();
    };
    connect(m_undoButton, &QPushButton::clicked, this, undo);
    connect(m_undoKey, &QShortcut::activated, this, undo);
    connect(m_redoButton, &QPushButton::clicked, this, redo);
    connect(m_redoKey, &QShortcut::activated, this, redo);
    connect(m_import, &QPushButton::clicked, &m_model, &HoldingsModel::importCsv);
    connect(m_export, &QPushButton::clicked, &m_model, &HoldingsModel::exportCsv);
    // A new current deal re-runs refresh, so Edit and Delete follow the chosen row.
    connect(m_deals->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &HoldingsWindow::refresh);
}

void HoldingsWindow::buildHoldingsPage(QWidget *page)
{
    m_holdings = makeTable("tblHoldings", QStringLiteral("Holdings"), &m_model.holdings(), page);
    // Typing a price in a row's "Price now" cell, or F2 there, edits it.
    m_holdings->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::DoubleClicked);
    // Only the Price now column gets the named editor; the other columns keep the default.
    m_holdings->setItemDelegateForColumn(HoldingsTable::PriceNow, new PriceNowDelegate(m_holdings));
    m_plan = toolButton(QStringLiteral("&Plan a sale..."), "cmdPlanSale", page);
    m_use = toolButton(QStringLiteral("Use in &calculator"), "cmdUseInCalculator", page);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_holdings, 1);
    layout->addLayout(buttonRow({ m_plan, m_use }));
    connect(m_plan, &QPushButton::clicked, this, &HoldingsWindow::planSale);
    connect(m_use, &QPushButton::clicked, this, &HoldingsWindow::useInCalculator);
    connect(m_holdings->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &HoldingsWindow::refresh);
}

void HoldingsWindow::buildGainsPage(QWidget *page)
{
    m_years = makeTable("tblYears", QStringLiteral("Tax years"), &m_model.taxYears(), page);
    m_disposals = makeTable(
        "tblDisposals", QStringLiteral("Disposals of the year"), &m_model.disposals(), page);
    m_working = new QPlainTextEdit(page);
    m_working->setObjectName(QStringLiteral("txtWorking"));
    m_working->setAccessibleName(QStringLiteral("Working of the disposal"));
    m_working->setReadOnly(true);
    m_working->setTabChangesFocus(true);
    const auto label = [page](const QString &caption, QWidget *buddy) {
        auto *l = new QLabel(caption, page);
        l->setBuddy(buddy);
        return l;
    };
    m_copySummary = toolButton(QStringLiteral("Copy su&mmary"), "cmdCopySummary", page);
    m_saveSummary = toolButton(QStringLiteral("Save summa&ry as CSV..."), "cmdSaveSummary", page);
    m_copyGains = toolButton(QStringLiteral("C&opy gains"), "cmdCopyGains", page);
    m_saveGains = toolButton(QStringLiteral("Sa&ve gains as CSV..."), "cmdSaveGains", page);
    // Must come before the tab order below: it creates m_income, m_losses, m_copyReturn and
    // m_saveReport, which that order lists.
    m_taxGroup = buildTaxGroup(page);
    // The chart comes as the tab first shows: nothing of Qt Charts is made
    // before.
    m_chartPlace = new QWidget(page);
    m_chartPlace->setObjectName(QStringLiteral("chartPlace"));
    auto *chartLayout = new QVBoxLayout(m_chartPlace);
    chartLayout->setContentsMargins(0, 0, 0, 0);

    // Three rows, read as they are laid out: the years; the tax of the
    // year chosen with the chart of the years; its disposals and the
    // working of one.
    auto *yearsColumn = new QVBoxLayout;
    yearsColumn->addWidget(label(QStringLiteral("Tax &years"), m_years));
    yearsColumn->addWidget(m_years, 1);
    yearsColumn->addLayout(buttonRow({ m_copySummary, m_saveSummary }));
    auto *taxRow = new QHBoxLayout;
    taxRow->addWidget(m_taxGroup, 3);
    taxRow->addWidget(m_chartPlace, 2);
    auto *disposalsColumn = new QVBoxLayout;
    disposalsColumn->addWidget(label(QStringLiteral("Disposals o&f the year"), m_disposals));
    disposalsColumn->addWidget(m_disposals, 1);
    disposalsColumn->addLayout(buttonRow({ m_copyGains, m_saveGains }));
    auto *workingColumn = new QVBoxLayout;
    workingColumn->addWidget(label(QStringLiteral("&Working of the disposal"), m_working));
    workingColumn->addWidget(m_working, 1);
    auto *lowerRow = new QHBoxLayout;
    lowerRow->addLayout(disposalsColumn, 3);
    lowerRow->addLayout(workingColumn, 2);

    auto *layout = new QVBoxLayout(page);
    // The years, tax and disposal rows share the height 2:0:3, so the tax row keeps its natural
    // height.
    layout->addLayout(yearsColumn, 2);
    layout->addLayout(taxRow, 0);
    layout->addLayout(lowerRow, 3);

    // Tab goes as the page reads: down the rows, left to right in each.
    QWidget *order[] = { m_years, m_copySummary, m_saveSummary, m_income, m_losses, m_copyReturn,
        m_saveReport, m_disposals, m_copyGains, m_saveGains, m_working };
    // Each widget is chained to the next, from the years table down to the working box.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    connect(m_years->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            // An invalid index, as when the table is emptied, chooses nothing.
            if (current.isValid())
                m_model.chooseYear(current.row());
        });
    connect(m_disposals->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            if (!current.isValid())
                return;
            m_model.chooseDisposal(current.row());
            // The disposal's working, one line of text per entry.
            m_working->setPlainText(m_model.working().join(QLatin1Char('\n')));
        });
    connect(m_copySummary, &QPushButton::clicked, this,
        [this] { QGuiApplication::clipboard()->setText(m_model.copySummary()); });
    connect(m_copyGains, &QPushButton::clicked, this,
        [this] { QGuiApplication::clipboard()->setText(m_model.copyGains()); });
    connect(m_saveSummary, &QPushButton::clicked, &m_model, &HoldingsModel::saveSummaryCsv);
    connect(m_saveGains, &QPushButton::clicked, &m_model, &HoldingsModel::saveGainsCsv);
    // Whenever the gains page becomes current the chart is asked for. makeChart returns at once
    // after its first call.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this, page] {
        if (m_tabs->currentWidget() == page)
            makeChart();
    });
}

QGroupBox *HoldingsWindow::buildTaxGroup(QWidget *page)
{
    auto *group = new QGroupBox(page);
    group->setObjectName(QStringLiteral("grpTax"));
    // The figures two to a row, each a name and its value; a screen reader
    // reads the value with its name.
    m_taxFigures = new QGridLayout;
    m_taxFigures->setHorizontalSpacing(12);
    // Ten name and value pairs, two to a row, filling grid rows 0 to 4. For example, i = 7 lands
    // in row 3, columns 2 and 3.
    for (int i = 0; i < 10; ++i) {
        auto *name = new QLabel(group);
        auto *value = new QLabel(group);
        value->setObjectName(QStringLiteral("lblTaxFigure%1").arg(i));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_taxFigures->addWidget(name, i / 2, (i % 2) * 2);
        m_taxFigures->addWidget(value, i / 2, (i % 2) * 2 + 1);
        m_figureLabels.emplace_back(name, value);
    }
    // The value columns, 1 and 3, take the spare width.
    m_taxFigures->setColumnStretch(1, 1);
    m_taxFigures->setColumnStretch(3, 1);
    m_taxNotes = new QLabel(group);
    m_taxNotes->setObjectName(QStringLiteral("lblTaxNotes"));
    m_taxNotes->setWordWrap(true);

    // The reference parameters fill the three member pointers for each box.
    const auto box
        = [group](const char *name, QLabel *&caption, QLineEdit *&edit, QLabel *&problem) {
              caption = new QLabel(group);
              edit = new QLineEdit(group);
              edit->setObjectName(QLatin1String(name));
              caption->setBuddy(edit);
              problem = new QLabel(group);
              problem->setObjectName(QLatin1String(name) + QStringLiteral("Message"));
              problem->setWordWrap(true);
          };
    box("txtIncome", m_incomeLabel, m_income, m_incomeProblem);
    box("txtLossesBroughtForward", m_lossesLabel, m_losses, m_lossesProblem);
    m_copyReturn
        = toolButton(QStringLiteral("Copy for the tax return"), "cmdCopyForTaxReturn", group);
    m_saveReport = toolButton(QStringLiteral("Save report as PDF..."), "cmdSaveReportPdf", group);

    // The two boxes in a row under the figures, in their columns, each
    // with its reason under it.
    const int row = 5;
    m_taxFigures->addWidget(m_incomeLabel, row, 0);
    m_taxFigures->addWidget(m_income, row, 1);
    m_taxFigures->addWidget(m_lossesLabel, row, 2);
    m_taxFigures->addWidget(m_losses, row, 3);
    m_taxFigures->addWidget(m_incomeProblem, row + 1, 0, 1, 2);
    m_taxFigures->addWidget(m_lossesProblem, row + 1, 2, 1, 2);
    auto *layout = new QVBoxLayout(group);
    layout->addLayout(m_taxFigures);
    layout->addWidget(m_taxNotes);
    layout->addLayout(buttonRow({ m_copyReturn, m_saveReport }));

    // Each keystroke goes to the model as it is typed, and leaving the box or pressing Enter tells
    // the model to keep the value.
    connect(m_income, &QLineEdit::textEdited, &m_model, &HoldingsModel::typeIncome);
    connect(m_income, &QLineEdit::editingFinished, &m_model, &HoldingsModel::keepIncome);
    connect(m_losses, &QLineEdit::textEdited, &m_model, &HoldingsModel::typeLosses);
    connect(m_losses, &QLineEdit::editingFinished, &m_model, &HoldingsModel::keepLosses);
    connect(m_copyReturn, &QPushButton::clicked, this, [this] {
        const QString text = m_model.copyForTaxReturn();
        // An empty text leaves the clipboard as it was.
        if (!text.isEmpty())
            QGuiApplication::clipboard()->setText(text);
    });
    connect(m_saveReport, &QPushButton::clicked, this, &HoldingsWindow::savePdf);
    return group;
}

// The chart is made once, on first demand. It starts with the current figures, and showTaxPage
// updates it after that.
void HoldingsWindow::makeChart()
{
    if (m_chart)
        return;
    m_chart = new TaxYearsChart(m_chartPlace);
    m_chartPlace->layout()->addWidget(m_chart);
    m_chart->showBars(taxYearBars(m_model.figures().get()));
}

void HoldingsWindow::savePdf()
{
    // The model decides whether and where to save, and calls the given function to turn its report
    // into a PDF.
    m_model.saveReportPdf([](const TaxReport &report) { return taxReportPdf(report); });
}

// Fills the tax group from the model's page for the chosen year. Labels beyond the page's figures
// are hidden: with seven figures, the last three pairs are hidden. At most ten figures are shown.
void HoldingsWindow::showTaxPage()
{
    const TaxYearPage page = m_model.taxYearPage();
    m_taxGroup->setTitle(page.title.isEmpty() ? QStringLiteral("Tax of the year") : page.title);
    for (std::size_t i = 0; i < m_figureLabels.size(); ++i) {
        auto [name, value] = m_figureLabels[i];
        const bool shown = i < page.figures.size();
        name->setVisible(shown);
        value->setVisible(shown);
        if (!shown)
            continue;
        const TaxFigure &f = page.figures[i];
        name->setText(f.name);
        value->setText(f.value);
        value->setAccessibleName(QStringLiteral("%1: %2").arg(f.name, f.value));
    }
    // Two notes, "a" and "b", read "Notes: a; b.".
    m_taxNotes->setText(page.notes.isEmpty()
            ? QString()
            : QStringLiteral("Notes: %1.").arg(page.notes.join(QStringLiteral("; "))));
    m_taxNotes->setVisible(!page.notes.isEmpty());
    const auto showBox = [](const TaxBox &box, QLabel *caption, QLineEdit *edit, QLabel *problem) {
        caption->setText(box.caption);
        // Written only when the text differs, so that a refresh during typing does not reset the
        // box's cursor.
        if (edit->text() != box.text)
            edit->setText(box.text);
        // A non-empty readOnly text both locks the box and stands as its reason, in place of the
        // problem text.
        edit->setReadOnly(!box.readOnly.isEmpty());
        const QString why = box.readOnly.isEmpty() ? box.problem : box.readOnly;
        problem->setText(why);
        problem->setVisible(!why.isEmpty());
        edit->setAccessibleDescription(why);
    };
    showBox(page.income, m_incomeLabel, m_income, m_incomeProblem);
    showBox(page.losses, m_lossesLabel, m_losses, m_lossesProblem);
    if (m_chart)
        m_chart->showBars(taxYearBars(m_model.figures().get()));
}

// Window-wide keys for moving between tabs. Some platforms report Ctrl+Shift+Tab as Backtab, so
// both forms are bound.
void HoldingsWindow::addKeys()
{
    // The tabs from anywhere in the window, as in the main window.
    const auto key = [this](const QKeySequence &keys, int step) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, step] { stepTab(step); });
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Tab), 1);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1);
    key(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1);
    key(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);
}

void HoldingsWindow::stepTab(int step)
{
    const int count = m_tabs->count();
    // Wraps around at either end: with three tabs, stepping back from tab 0 gives (0 - 1 + 3) % 3
    // = 2.
    m_tabs->setCurrentIndex((m_tabs->currentIndex() + step + count) % count);
    focusFirstControl(m_tabs->currentWidget());
}

void HoldingsWindow::showEvent(QShowEvent *event)
{
    // The ledger is opened as the window first shows, not as it is made: a
    // File menu command may choose another first.
    if (!m_model.ledger().tried())
        m_model.openRemembered();
    ToolWindow::showEvent(event);
}

void HoldingsWindow::openLedger()
{
    m_model.openLedger();
}

void HoldingsWindow::newLedger()
{
    m_model.newLedger();
}

int HoldingsWindow::currentRow(QTableView *view) const
{
    const QModelIndex current = view->currentIndex();
    // -1 when the table has no current index.
    return current.isValid() ? current.row() : -1;
}

std::optional<std::int64_t> HoldingsWindow::chosenDeal() const
{
    const StoredDeal *deal = m_model.deals().dealAt(currentRow(m_deals));
    // The id of the deal at the current row, or none when the deals model has no deal there.
    return deal ? std::optional(deal->id) : std::nullopt;
}

QString HoldingsWindow::chosenHolding() const
{
    return m_model.holdings().securityAt(currentRow(m_holdings));
}

// The window's one redraw, run after every model change and every change of current row. It reads
// each state from the model's page objects rather than keeping state of its own.
void HoldingsWindow::refresh()
{
    m_ledger->setText(m_model.ledger().note());

    const FilterChoice filter = m_model.filter();
    QStringList shown;
    for (int i = 0; i < m_filter->count(); ++i)
        shown.append(m_filter->itemText(i));
    // The filter list is rebuilt only when its items differ, so an unchanged list keeps its
    // current choice.
    if (shown != filter.items) {
        m_filter->clear();
        m_filter->addItems(filter.items);
        m_filter->setCurrentIndex(filter.chosen);
    }

    // A table that has rows has one chosen, so that its buttons work
    // whichever way the keyboard came to them.
    for (QTableView *view : { m_deals, m_holdings }) {
        if (view->model()->rowCount() > 0 && currentRow(view) < 0)
            view->setCurrentIndex(view->model()->index(0, 0));
    }
    // The page's button states are worked out for the chosen deal, since Edit and Delete apply to
    // it.
    const DealsPage deals = m_model.dealsPage(chosenDeal());
    m_add->setEnabled(deals.add.enabled);
    m_import->setEnabled(deals.importCsv.enabled);
    m_edit->setEnabled(deals.edit.enabled);
    m_delete->setEnabled(deals.remove.enabled);
    m_export->setEnabled(deals.exportCsv.enabled);
    m_undoButton->setEnabled(deals.undo.enabled);
    m_undoKey->setEnabled(deals.undo.enabled);
    m_redoButton->setEnabled(deals.redo.enabled);
    m_redoKey->setEnabled(deals.redo.enabled);
    // What the buttons would undo and redo, for the pointer and a screen
    // reader.
    m_undoButton->setToolTip(deals.undoTip);
    m_undoButton->setAccessibleDescription(deals.undoTip);
    m_redoButton->setToolTip(deals.redoTip);
    m_redoButton->setAccessibleDescription(deals.redoTip);
    const HoldingsPage holdings = m_model.holdingsPage(chosenHolding());
    m_plan->setEnabled(holdings.plan.enabled);
    m_use->setEnabled(holdings.use.enabled);

    // The year chosen, and its first disposal.
    const int yearRow = m_model.taxYears().rowOf(m_model.chosenYear());
    // The model's chosen year drives the selection. Setting the row fires currentRowChanged, which
    // chooses the same year again.
    if (yearRow >= 0 && currentRow(m_years) != yearRow)
        m_years->setCurrentIndex(m_model.taxYears().index(yearRow, 0));
    if (m_model.disposals().rowCount() > 0 && currentRow(m_disposals) < 0)
        m_disposals->setCurrentIndex(m_model.disposals().index(0, 0));
    const QString working = m_model.working().join(QLatin1Char('\n'));
    // Replaced only when it differs, which keeps the box's scroll position across refreshes.
    if (m_working->toPlainText() != working)
        m_working->setPlainText(working);
    const GainsPage gains = m_model.gainsPage();
    m_copySummary->setEnabled(gains.copySummary.enabled);
    m_saveSummary->setEnabled(gains.saveSummary.enabled);
    m_copyGains->setEnabled(gains.copyGains.enabled);
    m_saveGains->setEnabled(gains.saveGains.enabled);
    m_copyReturn->setEnabled(gains.copyReturn.enabled);
    m_saveReport->setEnabled(gains.saveReport.enabled);
    showTaxPage();
    // The years shown whole, up to four of them; more scroll.
    const int shownYears = std::clamp(m_model.taxYears().rowCount(), 1, 4);
    m_years->setMinimumHeight(m_years->horizontalHeader()->sizeHint().height()
        + shownYears * m_years->verticalHeader()->defaultSectionSize()
        + m_years->horizontalScrollBar()->sizeHint().height() + 2 * m_years->frameWidth());

    m_status->setText(m_model.statusLine());
    // Open dialogs follow the current schedule while they stay open.
    if (m_dealDialog)
        m_dealDialog->setSchedule(m_model.schedule());
    if (m_planDialog)
        m_planDialog->setSchedule(m_model.schedule());
}

void HoldingsWindow::showChangedDeal()
{
    const auto &id = m_model.changedDeal();
    // No row when the model names no changed deal, or the deals table does not show it. The
    // selection is then left as it is.
    const int row = id ? m_model.deals().rowOf(*id) : -1;
    if (row < 0)
        return;
    const QModelIndex index = m_model.deals().index(row, 0);
    m_deals->setCurrentIndex(index);
    m_deals->scrollTo(index);
}

void HoldingsWindow::openDialog(QDialog *dialog)
{
    // Closed, it hands the keyboard back to this window, where the user was,
    // as the program's other dialogs do: not every desktop does it.
    connect(dialog, &QDialog::finished, this, [this] {
        activateWindow();
        raise();
    });
    // Shown without blocking this code; the dialog's own modality holds the window.
    dialog->show();
}

void HoldingsWindow::addDeal()
{
    // Checked again here, so the model's page decides whether a deal can be added.
    if (!m_model.dealsPage(chosenDeal()).add.enabled)
        return;
    auto *dialog = new DealDialog(
        QStringLiteral("Add deal"), m_model.newDealForm(), m_model.securities(), this);
    m_dealDialog = dialog;
    connect(dialog, &DealDialog::saved, this, [this, dialog](const Deal &deal) {
        // On refusal the dialog stays open with its text, and the deals tab is not switched.
        if (!m_model.addDeal(deal))
            return; // the box said why; the form keeps what was typed
        dialog->accept();
        // Tab 0 is the deals page, where the new deal is then selected.
        m_tabs->setCurrentIndex(0);
        showChangedDeal();
        m_deals->setFocus();
    });
    openDialog(dialog);
}

void HoldingsWindow::editDeal()
{
    const std::optional<std::int64_t> id = chosenDeal();
    const auto form = m_model.dealsPage(id).edit.enabled ? m_model.editForm(*id) : std::nullopt;
    if (!form)
        return;
    auto *dialog = new DealDialog(QStringLiteral("Edit deal"), *form, m_model.securities(), this);
    m_dealDialog = dialog;
    // The id is captured when the dialog opens, so choosing another row meanwhile does not change
    // which deal the save edits.
    connect(dialog, &DealDialog::saved, this, [this, dialog, id = *id](const Deal &deal) {
        if (!m_model.editDeal(id, deal))
            return;
        dialog->accept();
        showChangedDeal();
        m_deals->setFocus();
    });
    openDialog(dialog);
}

void HoldingsWindow::deleteDeal()
{
    // The row is read before the delete, so that its neighbour can be chosen after it.
    const int row = currentRow(m_deals);
    const std::optional<std::int64_t> id = chosenDeal();
    if (!m_model.dealsPage(id).remove.enabled || !m_model.deleteDeal(*id))
        return;
    // The row that took its place, or the last.
    const int rows = m_model.deals().rowCount();
    // After deleting row 2 of five, four rows remain and row 2 takes the deleted deal's place.
    // After deleting row 4, the last, min(4, 3) selects the new last row, 3.
    if (rows > 0)
        m_deals->setCurrentIndex(m_model.deals().index(std::min(row, rows - 1), 0));
}

void HoldingsWindow::planSale()
{
    const QString security = chosenHolding();
    const auto plan
        = m_model.holdingsPage(security).plan.enabled ? m_model.planSale(security) : std::nullopt;
    if (!plan)
        return;
    auto *dialog = new SalePlanDialog(*plan, this);
    m_planDialog = dialog;
    connect(dialog, &SalePlanDialog::recorded, this, [this, dialog](const Deal &deal) {
        if (!m_model.addDeal(deal))
            return;
        // Once the deal is recorded the plan dialog closes and the keyboard returns to the
        // holdings table.
        dialog->accept();
        m_holdings->setFocus();
    });
    openDialog(dialog);
}

void HoldingsWindow::useInCalculator()
{
    m_model.useInCalculator(chosenHolding());
}

} // namespace tarnwick
