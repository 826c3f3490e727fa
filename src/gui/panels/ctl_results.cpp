#include "gui/panels/ctl_results.h"

#include "gui/common/look.h"

#include <QPlainTextEdit>

namespace tarnwick {

CtlResults::CtlResults(Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_model(clock)
{
    setObjectName(QStringLiteral("CtlResults"));
    fillBackground(this, panelColour());

    m_txtresult = new QPlainTextEdit(this);
    m_txtresult->setObjectName(QStringLiteral("txtresult"));
    m_txtresult->setGeometry(twipsRect(0, 0, 4335, 3015));
    m_txtresult->setFont(controlFont(largeFontSize));
    // The report fits the box; a long list of messages scrolls.
    m_txtresult->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_txtresult->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only a calculation writes the box; the user may select and copy.
    m_txtresult->setReadOnly(true);
    m_txtresult->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette palette = m_txtresult->palette();
    palette.setColor(QPalette::Base, QColor(255, 128, 0));
    m_txtresult->setPalette(palette);
}

void CtlResults::calculate(const FeeSettings &fees, const TradeTexts &trade)
{
    m_model.request(fees, trade);
    // Each CR LF of the model's text is one line break in the box.
    QString shown = m_model.boxText();
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_txtresult->setPlainText(shown);
}

} // namespace tarnwick
