// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/panels/ctl_calc.h"

#include "gui/common/look.h"
#include "gui/common/text_box.h"
#include "gui/panels/trade_boxes.h"

#include <QLabel>
#include <QPushButton>

namespace tarnwick {

namespace {

// A caption gets both hints: the tooltip shows over the label, and the status tip is what the main
// window puts on its top status line while the pointer is on it.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, const QRect &geometry,
    const QString &toolTip, const QString &hint)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setToolTip(toolTip);
    label->setStatusTip(hint);
    return label;
}

TextBox *makeBox(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *box = new TextBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

// The hint is optional; with the default empty string, the button sets no status-line text.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption,
    const QRect &geometry, const QString &hint = QString())
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setStatusTip(hint);
    // Return presses a focused button, as Space does.
    button->setAutoDefault(true);
    return button;
}

} // namespace

CtlCalc::CtlCalc(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CtlCalc"));
    setFont(controlFont(largeFontSize));
    fillBackground(this, panelColour());

    // Only the units caption is fixed here; the two price captions start empty and get their
    // currency text from showState.
    auto *lblunits = makeLabel(this, "lblunits", QStringLiteral("Number Of Units Purchased"),
        twipsRect(0, 240, 3015, 255), tradeBoxHint(TradeBox::Units),
        QStringLiteral("Number of shares purchased"));
    m_lblinitial = makeLabel(this, "lblinitial", QString(), twipsRect(0, 720, 3135, 255),
        tradeBoxHint(TradeBox::Initial), QStringLiteral("Purchase price per share (£/$)"));
    m_lblSelling = makeLabel(this, "lblSelling", QString(), twipsRect(0, 1200, 3015, 255),
        tradeBoxHint(TradeBox::Selling), QStringLiteral("Selling price per share (£/$)"));

    // The boxes go in the same order as the TradeBox values, units, initial, selling, because the
    // loops below and box() turn an index into a TradeBox with a static_cast; reordering them
    // would tie each signal, note and caption to the wrong box.
    m_boxes = { makeBox(this, "txtunits", twipsRect(3120, 120, 1095, 375)),
        makeBox(this, "txtInitial", twipsRect(3120, 600, 1095, 375)),
        makeBox(this, "txtSelling", twipsRect(3120, 1080, 1095, 375)) };

    // Each box is named by the caption beside it, and a screen reader
    // reads the caption's hint with the box (showState).
    const std::array<QLabel *, 3> captions { lblunits, m_lblinitial, m_lblSelling };
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        captions[i]->setBuddy(m_boxes[i]);

    // Geometry is given in twips and converted by twipsRect; all three buttons share one left edge
    // and width, spaced 480 twips apart like the rows above.
    auto *butSave = makeButton(this, "butSave", QStringLiteral("&Save settings as default"),
        twipsRect(120, 1560, 4095, 375), QStringLiteral("Save all settings to the config file"));
    auto *cmdCalc = makeButton(
        this, "cmdCalc", QStringLiteral("&Calculate Statistics"), twipsRect(120, 2040, 4095, 375));
    m_butOutput = makeButton(this, "butOutput", QStringLiteral("Save &Output to file..."),
        twipsRect(120, 2520, 4095, 375), QStringLiteral("Save output to file"));
    // The button stays unpressable until showState passes outputEnabled as true.
    m_butOutput->setEnabled(false);

    // The notes that say how a text was read stand just left of the top of
    // their box, in the gap above the label of its row.
    const std::array<const char *, 3> noteNames { "lblReadunits", "lblReadInitial",
        "lblReadSelling" };
    const QFont noteFont = controlFont(smallFontSize);
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        auto *note = new QLabel(this);
        note->setObjectName(QLatin1String(noteNames[i]));
        note->setFont(noteFont);
        note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const QRect box = m_boxes[i]->geometry();
        // For the units box at twips (3120, 120), the note spans x 1320 to 3075 and y 0 to 225,
        // which ends above that row's label at y 240.
        note->setGeometry(QRect(QPoint(box.left() - twips(1800), box.top() - twips(120)),
            QPoint(box.left() - twips(45), box.top() + twips(105))));
        // Every note starts hidden; only showState, through showTradeBox, decides when one shows.
        note->hide();
        m_readNotes[i] = note;
        // The index is captured as a TradeBox by value, so each lambda reports its own box after
        // the loop ends.
        const auto which = static_cast<TradeBox>(i);
        connect(m_boxes[i], &QLineEdit::textChanged, this,
            [this, which](const QString &text) { Q_EMIT textChanged(which, text); });
        // Enter in a trade box calculates, as the trade is typed.
        connect(m_boxes[i], &QLineEdit::returnPressed, this, &CtlCalc::calculateClicked);
    }

    // These connections only forward each click as a signal; saving, calculating and writing
    // output are left to whoever listens.
    connect(butSave, &QPushButton::clicked, this, &CtlCalc::saveSettingsClicked);
    connect(cmdCalc, &QPushButton::clicked, this, &CtlCalc::calculateClicked);
    connect(m_butOutput, &QPushButton::clicked, this, &CtlCalc::saveResultsClicked);
}

void CtlCalc::showState(const TradeTexts &texts, const CurrencyCaptions &captions,
    const std::array<std::optional<QString>, 3> &readNotes, bool outputEnabled)
{
    // The order of this array must match m_boxes, since both are walked with the same index.
    const std::array<const QString *, 3> shown { &texts.units, &texts.initial, &texts.selling };
    // Each box is written together with its note and that box's entry in readNotes.
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        showTradeBox(
            static_cast<TradeBox>(i), *m_boxes[i], *m_readNotes[i], *shown[i], readNotes[i]);
    // Only the two price captions change, so they can follow the chosen currency; the units
    // caption keeps its constructor text.
    m_lblinitial->setText(captions.initial);
    m_lblSelling->setText(captions.selling);
    m_butOutput->setEnabled(outputEnabled);
}

} // namespace tarnwick
