// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/explorer/explorer_window.h"

#include "core/platform.h"
#include "core/window/main_window_model.h"
#include "core/window/tool_feed.h"
#include "gui/common/look.h"
#include "gui/common/text_box.h"
#include "gui/explorer/explorer_chart.h"
#include "gui/panels/trade_boxes.h"

#include <QBuffer>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarnwick {

namespace {

// What an answer is called, for a screen reader, which reads it with its
// figure (showAnswer).
const char answerName[] = "tarnwickAnswerName";

// Makes a selectable answer label and keeps its bare screen-reader name in the answerName
// property, since the accessible name itself later carries the figure too and could no longer give
// the bare name back.
QLabel *valueLabel(const char *name, const QString &accessibleName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setProperty(answerName, accessibleName);
    label->setAccessibleName(accessibleName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(120);
    return label;
}

// Shows an answer's figure, and names it with its figure for a screen reader
// ("Exact break-even £5.105"): a name of its own would hide the figure.
// A new name is announced.
void showAnswer(QLabel *label, const QString &figure, const QString &shown)
{
    // Example: the name "Selling price" with the figure "£6.00" gives "Selling price £6.00", and
    // an empty figure leaves the bare name. The name is set only when it differs, so an unchanged
    // answer is not announced again.
    label->setText(shown);
    const QString name = label->property(answerName).toString();
    const QString named = figure.isEmpty() ? name : name + QLatin1Char(' ') + figure;
    if (label->accessibleName() != named)
        label->setAccessibleName(named);
}

// For answers whose shown text is the figure itself.
void showAnswer(QLabel *label, const QString &figure)
{
    showAnswer(label, figure, figure);
}

} // namespace

ExplorerWindow::ExplorerWindow(MainWindowModel &source, Platform &platform, QWidget *parent)
    : ToolWindow(parent)
    , m_source(source)
    , m_platform(platform)
{
    setObjectName(QStringLiteral("frmExplorer"));
    setWindowTitle(QStringLiteral("Tarnwick Sell Price Explorer"));

    // Every number box of the window is made the same way; the window owns it until a layout
    // places it.
    const auto numberBox = [this](const char *name, const QString &accessibleName) {
        auto *box = new TextBox(this, 20);
        box->setObjectName(QLatin1String(name));
        box->setAccessibleName(accessibleName);
        // The box keeps what is typed, as every box does; the model names a
        // text that is no number beside it.
        box->setMaximumWidth(110);
        return box;
    };

    // The range.
    m_from = numberBox("txtFrom", QStringLiteral("From price"));
    m_to = numberBox("txtTo", QStringLiteral("To price"));
    auto *fromLabel = new QLabel(QStringLiteral("&From"), this);
    fromLabel->setBuddy(m_from);
    auto *toLabel = new QLabel(QStringLiteral("&To"), this);
    toLabel->setBuddy(m_to);
    // Qt's size hint for the short "To" leaves its last letter under the
    // box beside it.
    for (QLabel *label : { fromLabel, toLabel })
        label->setMinimumWidth(
            label->fontMetrics().horizontalAdvance(label->text().remove(QLatin1Char('&'))) + 6);
    // Auto-default, like the bottom row's buttons, so Enter presses the button while it has the
    // focus.
    m_defaultRange = new QPushButton(QStringLiteral("&Default range"), this);
    m_defaultRange->setObjectName(QStringLiteral("cmdDefaultRange"));
    m_defaultRange->setAutoDefault(true);
    // Shows the model's range note, set again on each refresh.
    m_rangeNote = new QLabel(this);
    m_rangeNote->setObjectName(QStringLiteral("lblRangeNote"));
    auto *rangeRow = new QHBoxLayout;
    rangeRow->addWidget(fromLabel);
    rangeRow->addWidget(m_from);
    rangeRow->addWidget(toLabel);
    rangeRow->addWidget(m_to);
    rangeRow->addWidget(m_defaultRange);
    rangeRow->addWidget(m_rangeNote, 1);

    // The chart, or in its place why there is none.
    m_view = new ExplorerChart(this);
    // Pointing moves only the cursor, so refreshCursor redraws the cursor and the readout, not the
    // whole chart.
    m_view->pointed = [this](double price) {
        m_model.pointAt(price);
        refreshCursor();
    };
    // The model reports whether the zoom changed its range; only then is the whole window redrawn.
    m_view->zoomed = [this](double price, double factor) {
        if (m_model.zoom(price, factor))
            refresh();
    };
    // A key moves the cursor within the same range, so, as with pointing, only the cursor and the
    // readout change.
    m_view->moved = [this](CursorMove move) {
        m_model.moveCursor(move);
        refreshCursor();
    };
    // + and - zoom around the cursor rather than the pointer; as with the wheel, a zoom the model
    // refuses redraws nothing.
    m_view->zoomKey = [this](double factor) {
        if (m_model.zoomAroundCursor(factor))
            refresh();
    };
    // The chart is the stack's first page and the problem label its second; refresh chooses
    // between them by the model's valid().
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stkChart"));
    m_stack->addWidget(m_view);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("lblProblem"));
    m_problem->setAlignment(Qt::AlignCenter);
    m_problem->setWordWrap(true);
    // Reachable by Tab, so that a screen reader reads it where the chart was.
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_problem->setFocusPolicy(Qt::StrongFocus);
    m_stack->addWidget(m_problem);
    // The ampersand gives Alt+N, which moves the focus to the chart through the buddy.
    auto *chartLabel = new QLabel(QStringLiteral("&Net profit against the selling price"), this);
    chartLabel->setBuddy(m_view);

    // The answers beside it.
    m_breakEven = valueLabel("lblExactBreakEven", QStringLiteral("Exact break-even"), this);
    m_estimate = valueLabel("lblReportEstimate", QStringLiteral("Report's estimate"), this);
    m_selling = valueLabel("lblSellingPrice", QStringLiteral("Selling price"), this);
    m_selling->setWordWrap(true);
    // The targets are typed numbers like the range; their answers sit under them in the grid.
    m_targetProfit = numberBox("txtTargetProfit", QStringLiteral("Target profit"));
    m_targetMargin = numberBox("txtTargetMargin", QStringLiteral("Target margin %"));
    m_targetProfitAnswer
        = valueLabel("lblTargetProfitPrice", QStringLiteral("Price for the target profit"), this);
    m_targetMarginAnswer
        = valueLabel("lblTargetMarginPrice", QStringLiteral("Price for the target margin"), this);
    auto *prices = new QGroupBox(QStringLiteral("Prices"), this);
    auto *pricesGrid = new QGridLayout(prices);
    pricesGrid->addWidget(new QLabel(QStringLiteral("Exact:"), prices), 0, 0);
    pricesGrid->addWidget(m_breakEven, 0, 1);
    pricesGrid->addWidget(new QLabel(QStringLiteral("Report's estimate:"), prices), 1, 0);
    pricesGrid->addWidget(m_estimate, 1, 1);
    pricesGrid->addWidget(new QLabel(QStringLiteral("Selling price:"), prices), 2, 0);
    pricesGrid->addWidget(m_selling, 2, 1);
    auto *targets = new QGroupBox(QStringLiteral("Targets"), this);
    auto *targetsGrid = new QGridLayout(targets);
    auto *profitLabel = new QLabel(QStringLiteral("Target &profit"), targets);
    profitLabel->setBuddy(m_targetProfit);
    auto *marginLabel = new QLabel(QStringLiteral("Target &margin %"), targets);
    marginLabel->setBuddy(m_targetMargin);
    targetsGrid->addWidget(profitLabel, 0, 0);
    targetsGrid->addWidget(m_targetProfit, 0, 1);
    targetsGrid->addWidget(m_targetProfitAnswer, 1, 0, 1, 2);
    targetsGrid->addWidget(marginLabel, 2, 0);
    targetsGrid->addWidget(m_targetMargin, 2, 1);
    targetsGrid->addWidget(m_targetMarginAnswer, 3, 0, 1, 2);
    auto *side = new QVBoxLayout;
    side->addWidget(prices);
    side->addWidget(targets);
    side->addStretch();

    // The readout's bare name ends in a colon, since showAnswer puts the figures after it.
    m_readout = valueLabel("lblReadout", QStringLiteral("Figures at the cursor:"), this);
    m_readout->setWordWrap(true);
    // The figures take two lines in a narrow window; the window's least
    // size keeps room for both, which a wrapping label does not ask for.
    m_readout->setMinimumHeight(2 * m_readout->fontMetrics().lineSpacing());

    m_saveImage = new QPushButton(QStringLiteral("Save &image..."), this);
    m_saveImage->setObjectName(QStringLiteral("cmdSaveImage"));
    m_copyData = new QPushButton(QStringLiteral("&Copy data"), this);
    m_copyData->setObjectName(QStringLiteral("cmdCopyData"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblExportStatus"));
    auto *close = new QPushButton(QStringLiteral("C&lose"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    // Every button of the bottom row is pressed by Enter while it has the focus.
    for (QPushButton *b : { m_saveImage, m_copyData, close })
        b->setAutoDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_saveImage);
    buttons->addWidget(m_copyData);
    buttons->addWidget(m_status, 1);
    buttons->addWidget(close);

    auto *chartColumn = new QVBoxLayout;
    chartColumn->addWidget(chartLabel);
    chartColumn->addWidget(m_stack, 1);
    chartColumn->addWidget(m_readout);
    auto *middle = new QHBoxLayout;
    middle->addLayout(chartColumn, 1);
    middle->addLayout(side);
    // The trade's boxes, so that the window is complete whatever covers the
    // main window.
    auto *trade = new TradeRow(m_source, this);
    // The trade's boxes on top, then the range, the chart with its answers, and the buttons; only
    // the middle row grows with the window.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(trade);
    layout->addLayout(rangeRow);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    // Tab goes through the window in reading order.
    QWidget *order[] = { trade->box(TradeBox::Units), trade->box(TradeBox::Initial),
        trade->box(TradeBox::Selling), m_from, m_to, m_defaultRange, m_view, m_problem,
        m_targetProfit, m_targetMargin, m_saveImage, m_copyData, close };
    // Chains each widget to the next. The chart and the problem label both stand in the chain, and
    // Tab passes over whichever one the stack hides.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Either box sends both texts, so the model always sees the range as a pair.
    connect(m_from, &QLineEdit::textEdited, this, &ExplorerWindow::rangeEdited);
    connect(m_to, &QLineEdit::textEdited, this, &ExplorerWindow::rangeEdited);
    connect(m_defaultRange, &QPushButton::clicked, this, [this] {
        m_model.resetRange();
        refresh();
    });
    // textEdited comes only from the user, not from setText, so refresh writing texts back into
    // the boxes does not set off these handlers again.
    connect(m_targetProfit, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_model.setTargetProfitText(text);
        refresh();
    });
    connect(m_targetMargin, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_model.setTargetMarginText(text);
        refresh();
    });
    connect(m_saveImage, &QPushButton::clicked, this, &ExplorerWindow::saveImage);
    connect(m_copyData, &QPushButton::clicked, this, &ExplorerWindow::copyData);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // The trade panel's texts and every change of the fee panel: at once,
    // then while the window shows (it catches up as it shows).
    feedTool(m_source, this, [this](const FeeSchedule &schedule, const TradeTexts &texts) {
        // The first call always goes through, so the model has a trade and a schedule before the
        // first refresh. Later changes are skipped while the window is hidden and picked up by
        // follow in showEvent.
        if (m_fed && !isVisible())
            return;
        m_fed = true;
        // follow tells whether anything the window shows changed; an unchanged feed costs no
        // redraw.
        if (m_model.follow(schedule, texts))
            refresh();
    });
    // One refresh in any case, so the widgets show the model even when the first feed reported no
    // change.
    refresh();

    // The keyboard starts on the chart, where the arrow keys read it.
    m_stack->currentWidget()->setFocus();
}

QSize ExplorerWindow::openingSize() const
{
    // The window's first size, in pixels.
    return { 1000, 640 };
}

ExplorerWindow::~ExplorerWindow() = default;

QChart *ExplorerWindow::chart() const
{
    return m_view->chart();
}

QChartView *ExplorerWindow::chartView() const
{
    return m_view;
}

void ExplorerWindow::showEvent(QShowEvent *event)
{
    // While hidden it follows nothing; it catches up as it shows.
    follow();
    // The model is brought up to date before the base class handles the show.
    QWidget::showEvent(event);
}

void ExplorerWindow::follow()
{
    // While hidden the window follows nothing; showEvent calls this again as it shows.
    if (!isVisible())
        return;
    // Reads the main window's current schedule and trade directly, since the feeds that came while
    // the window was hidden were dropped.
    if (m_model.follow(m_source.fees().schedule(), m_source.trade()))
        refresh();
}

void ExplorerWindow::rangeEdited()
{
    m_model.setRangeTexts(m_from->text(), m_to->text());
    refresh();
}

void ExplorerWindow::refresh()
{
    // The range boxes take back the model's texts, so a zoom or a default range shows in them.
    m_from->followText(m_model.fromText());
    m_to->followText(m_model.toText());
    m_rangeNote->setText(m_model.rangeNote());
    showAnswer(m_breakEven, m_model.breakEvenAnswer());
    showAnswer(m_estimate, m_model.estimateAnswer());
    showAnswer(m_selling, m_model.sellingAnswer());
    showAnswer(m_targetProfitAnswer, m_model.targetProfitAnswer());
    showAnswer(m_targetMarginAnswer, m_model.targetMarginAnswer());
    // The target boxes also carry their answer as a description, for a screen reader in the box
    // being typed in.
    m_targetProfit->setAccessibleDescription(m_model.targetProfitAnswer());
    m_targetMargin->setAccessibleDescription(m_model.targetMarginAnswer());
    m_status->setText(m_model.status());
    // The range and export controls work only on a chartable model; the target boxes stay enabled.
    for (QWidget *w : { static_cast<QWidget *>(m_from), static_cast<QWidget *>(m_to),
             static_cast<QWidget *>(m_defaultRange), static_cast<QWidget *>(m_saveImage),
             static_cast<QWidget *>(m_copyData) })
        w->setEnabled(m_model.valid());

    // With no chart, the readout keeps only its bare name.
    if (!m_model.valid()) {
        m_problem->setText(m_model.problem());
        // Nothing of the last trade stays behind the message.
        m_stack->setCurrentWidget(m_problem);
        m_view->clearCurve();
        showAnswer(m_readout, QString());
        return;
    }
    // Whether the problem label has the focus must be read before the stack hides it; the chart
    // then takes the focus, so the keyboard stays where the message was.
    const bool hadFocus = m_problem->hasFocus();
    m_stack->setCurrentWidget(m_view);
    if (hadFocus)
        m_view->setFocus();
    // The whole chart is redrawn, then the readout for its cursor.
    m_view->showChart(m_model);
    showReadout();
}

void ExplorerWindow::refreshCursor()
{
    m_view->showCursor(m_model);
    showReadout();
}

void ExplorerWindow::showReadout()
{
    // The plain text names the label for a screen reader and describes the chart; the shown text
    // is rich text with each value in bold. Example: the items Price £5.00 and Net £1.20 show as
    // "Price <b>£5.00</b> &nbsp; Net <b>£1.20</b>". Names and values are escaped, so their own
    // characters are not read as markup.
    const QString text = m_model.readoutText();
    QString shown;
    const std::vector<ReadoutItem> items = m_model.readout();
    for (const ReadoutItem &item : items) {
        if (!shown.isEmpty())
            shown += QStringLiteral(" &nbsp; ");
        shown += QStringLiteral("%1 <b>%2</b>")
                     .arg(item.name.toHtmlEscaped(), item.value.toHtmlEscaped());
    }
    // With no items, the plain text is shown, escaped the same way.
    showAnswer(m_readout, text, items.empty() ? text.toHtmlEscaped() : shown);
    m_view->setAccessibleDescription(text);
}

void ExplorerWindow::saveImage()
{
    // The model gets a function that renders the chart, without its cursor, as PNG bytes; the
    // image is made only when the model calls it.
    m_model.saveImage(m_platform, [this] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        m_view->picture().save(&buffer, "PNG");
        return bytes;
    });
    // The model's status tells how the save went.
    m_status->setText(m_model.status());
}

void ExplorerWindow::copyData()
{
    // The model makes the CSV text; the window only puts it on the clipboard and shows the model's
    // status.
    const std::string csv = m_model.copyData();
    QGuiApplication::clipboard()->setText(QString::fromStdString(csv));
    m_status->setText(m_model.status());
}

} // namespace tarnwick
