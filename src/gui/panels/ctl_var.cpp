// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/panels/ctl_var.h"

#include "gui/common/look.h"
#include "gui/common/text_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>

namespace tarnwick {

namespace {

const char *checkName(FeeRow r)
{
    switch (r) {
    case FeeRow::Flat:
        return "ChkFlat";
    case FeeRow::Commission:
        return "ChkCommission";
    case FeeRow::Min:
        return "ChkMin";
    case FeeRow::Max:
        return "ChkMax";
    case FeeRow::Stamp:
        return "ChkStamp";
    case FeeRow::PTM:
        return "ChkPTM";
    }
    return "";
}

const char *boxName(FeeRow r)
{
    switch (r) {
    case FeeRow::Flat:
        return "txtFlat";
    case FeeRow::Commission:
        return "txtCommission";
    case FeeRow::Min:
        return "txtMin";
    case FeeRow::Max:
        return "txtMax";
    case FeeRow::Stamp:
        return "txtStamp";
    case FeeRow::PTM:
        return "txtPTM";
    }
    return "";
}

QColor colourOf(BoxColour colour)
{
    switch (colour) {
    case BoxColour::Window:
        return QApplication::palette().color(QPalette::Base);
    case BoxColour::Grey:
        return QColor(192, 192, 192);
    case BoxColour::Menu:
        return QApplication::palette("QMenu").color(QPalette::Window);
    }
    return {};
}

} // namespace

CtlVar::CtlVar(FeePanelModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("CtlVar"));
    setFont(controlFont(smallFontSize));
    fillBackground(this, panelColour());

    for (FeeRow r : allFeeRows) {
        const int top = 480 * int(index(r));
        auto *check = new QCheckBox(this);
        check->setObjectName(QLatin1String(checkName(r)));
        check->setGeometry(twipsRect(0, top, 3015, 375));
        check->setToolTip(feeToolTip(r));
        check->setStatusTip(feeHoverHint(r));
        // clicked comes from the user alone (mouse, space bar, access key),
        // never from a tick that refresh sets, so the model sees each user
        // click once.
        connect(check, &QCheckBox::clicked, this, [this, r] { m_model.click(r); });
        m_checks[index(r)] = check;

        auto *box = new TextBox(this);
        box->setObjectName(QLatin1String(boxName(r)));
        box->setGeometry(twipsRect(3000, top, 1215, 375));
        box->setAlignment(Qt::AlignCenter);
        // The switch's hint, for a screen reader that reads the box.
        box->setAccessibleDescription(feeToolTip(r));
        // Every change of the text reaches the model, typed, pasted or set
        // through the accessibility interface, after the box's own rules
        // (the typing limit, no line break).
        connect(box, &QLineEdit::textChanged, this,
            [this, r](const QString &text) { m_model.setText(r, text); });
        m_boxes[index(r)] = box;

        // Why the text cannot go into a schedule, when "Save schedule as..."
        // found it so: just left of the box, as the trade boxes' notes
        // stand beside theirs. The rows leave little room beside a long
        // caption: the note is in a plain face, narrower than the captions'
        // bold, and as wide as its text, which covers the end of a long
        // caption on the panel's colour while it shows.
        auto *note = new QLabel(this);
        note->setObjectName(QStringLiteral("lblNote") + QLatin1String(boxName(r) + 3));
        QFont plain = note->font();
        plain.setBold(false);
        plain.setItalic(false);
        note->setFont(plain);
        note->setAutoFillBackground(true);
        note->hide();
        m_notes[index(r)] = note;
    }
    m_boxes[index(FeeRow::Commission)]->installEventFilter(this);

    // The six boxes from the top, then the six check boxes from the top.
    QWidget *previous = nullptr;
    for (FeeRow r : allFeeRows) {
        if (previous)
            setTabOrder(previous, m_boxes[index(r)]);
        previous = m_boxes[index(r)];
    }
    for (FeeRow r : allFeeRows) {
        setTabOrder(previous, m_checks[index(r)]);
        previous = m_checks[index(r)];
    }

    m_model.addChangedHandler([this] { refresh(); });
    refresh();
}

void CtlVar::refresh()
{
    for (FeeRow r : allFeeRows) {
        const FeeRowState &state = m_model.row(r);
        QCheckBox *check = m_checks[index(r)];
        // Only the user's clicks reach the model; these settings raise no
        // clicked signal.
        check->setChecked(state.ticked);
        check->setEnabled(state.checkEnabled);
        check->setText(m_model.caption(r));
        // A screen reader names the check box and its box by the caption, or
        // by the row's name before the currency is known.
        const QString name = m_model.caption(r).isEmpty() ? feeRowName(r) : m_model.caption(r);
        check->setAccessibleName(name);

        TextBox *box = m_boxes[index(r)];
        box->followText(state.text);
        box->setEnabled(state.boxEnabled);
        box->setAccessibleName(name);
        QLabel *note = m_notes[index(r)];
        note->setText(state.note);
        note->adjustSize();
        const QRect edge = box->geometry();
        note->move(edge.left() - twips(45) - note->width(),
            edge.top() + (edge.height() - note->height()) / 2);
        note->setVisible(!state.note.isEmpty());
        box->setToolTip(state.note);
        box->setAccessibleDescription(state.note.isEmpty()
                ? feeToolTip(r)
                : QStringLiteral("%1 (%2)").arg(feeToolTip(r), state.note));
        const QColor colour = colourOf(state.colour);
        QPalette palette = box->palette();
        if (palette.color(QPalette::Base) != colour) {
            palette.setColor(QPalette::Base, colour);
            // A disabled box's text stays readable on its grey.
            palette.setColor(QPalette::Disabled, QPalette::Text, designDisabledText());
            box->setPalette(palette);
        }
    }
}

bool CtlVar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_boxes[index(FeeRow::Commission)] && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another window or opening a menu leaves the focus
        // where it was; only a move within the window counts.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_model.commissionFocusLost();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarnwick
