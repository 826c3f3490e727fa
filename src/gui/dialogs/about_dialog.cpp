// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/about_dialog.h"

#include "core/commands/support.h"
#include "core/identity/program_identity.h"
#include "gui/common/form_load.h"
#include "gui/common/look.h"

#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusTipEvent>

namespace tarnwick {

namespace {

const char supportLinkName[] = "support";
const char emailLinkName[] = "email";

} // namespace

// The caption, underlined and blue, is an anchor whose address names the
// link.
LinkLabel::LinkLabel(const QString &caption, const QString &link, QWidget *parent)
    : QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(link, caption), parent)
    , m_link(link)
{
    setTextFormat(Qt::RichText);
    // Tab reaches the link and Enter opens it.
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    QFont underlined = controlFont(largeFontSize);
    underlined.setUnderline(true);
    setFont(underlined);
    // The designed blue, lightened where the desktop's background is too
    // dark for it to be read.
    QPalette colours = palette();
    const QColor colour = readableOn(QColor(0, 0, 255), colours.color(QPalette::Window));
    colours.setColor(QPalette::WindowText, colour);
    colours.setColor(QPalette::Link, colour);
    setPalette(colours);
}

void LinkLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    // Reached by the keyboard (Tab, or as the dialog opens), the link itself
    // takes the focus, so that Enter opens it at once.
    if (event->reason() != Qt::MouseFocusReason && !hasSelectedText())
        focusNextPrevChild(event->reason() != Qt::BacktabFocusReason);
    Q_EMIT focused(m_link);
}

AboutDialog::AboutDialog(QWidget *owner, Desktop &desktop)
    : FixedDialog(owner, 2130, 2730)
    , m_owner(owner)
    , m_desktop(desktop)
    , m_title(new QLabel(aboutCaption(), this))
    , m_support(
          new LinkLabel(QStringLiteral("Online Support"), QLatin1String(supportLinkName), this))
    , m_email(new LinkLabel(QStringLiteral("Email"), QLatin1String(emailLinkName), this))
    , m_ok(new QPushButton(QStringLiteral("&OK"), this))
    , m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setCursor(Qt::ArrowCursor);

    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->setFont(controlFont(largeFontSize));
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_title->setWordWrap(true);
    place(m_title, 0, 0, 2055, 975);

    m_support->setObjectName(QStringLiteral("lblSupport"));
    place(m_support, 240, 1080, 1695, 255);
    m_email->setObjectName(QStringLiteral("lblEmail"));
    place(m_email, 720, 1440, 855, 255);

    m_ok->setObjectName(QStringLiteral("butOk"));
    place(m_ok, 480, 1800, 1215, 495);
    // A button keeps its own arrow whatever pointer the dialog shows.
    m_ok->setCursor(Qt::ArrowCursor);

    m_status->setObjectName(QStringLiteral("lblStatus3"));
    m_status->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    place(m_status, 0, 2400, 2055, 255);

    m_ok->setStatusTip(QStringLiteral("Close this window"));

    // The background follows the pointer; the labels are not background,
    // and a move over them goes no further.
    setMouseTracking(true);
    for (QLabel *label : std::initializer_list<QLabel *> { m_title, m_support, m_email, m_status })
        label->setAttribute(Qt::WA_NoMousePropagation);

    connect(m_support, &QLabel::linkHovered, this, &AboutDialog::onLinkHovered);
    connect(m_email, &QLabel::linkHovered, this, &AboutDialog::onLinkHovered);
    connect(m_support, &QLabel::linkActivated, this, &AboutDialog::onLinkActivated);
    connect(m_support, &LinkLabel::focused, this, &AboutDialog::showLinkHint);
    connect(m_email, &LinkLabel::focused, this, &AboutDialog::showLinkHint);
    connect(m_email, &QLabel::linkActivated, this, &AboutDialog::onLinkActivated);
    connect(m_ok, &QPushButton::clicked, this, &AboutDialog::closeDialog);
}

void AboutDialog::closeDialog()
{
    unloadform(this, m_owner);
}

void AboutDialog::onLinkHovered(const QString &link)
{
    // Leaving a link changes nothing: the status line keeps its text and
    // the pointer its shape until the background brings the arrow back.
    if (link.isEmpty())
        return;
    showLinkHint(link);
    setCursor(Qt::WhatsThisCursor);
    // The label shows a hand over its links by itself; the dialog's pointer
    // is the one to show.
    static_cast<QWidget *>(sender())->setCursor(Qt::WhatsThisCursor);
}

void AboutDialog::showLinkHint(const QString &link)
{
    m_status->setText(link == QLatin1String(supportLinkName) ? QStringLiteral("Click For support")
                                                             : QStringLiteral("Send email"));
}

void AboutDialog::onLinkActivated(const QString &link)
{
    // The dialog stays open.
    if (link == QLatin1String(supportLinkName))
        opensupport(m_desktop);
    else
        openemail(m_desktop);
}

bool AboutDialog::event(QEvent *event)
{
    // The OK button's status tip; leaving the button leaves the text.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        if (!tip.isEmpty())
            m_status->setText(tip);
        return true;
    }
    return FixedDialog::event(event);
}

void AboutDialog::mouseMoveEvent(QMouseEvent *event)
{
    // The background: the pointer goes back to the arrow, the status line
    // keeps its text.
    setCursor(Qt::ArrowCursor);
    FixedDialog::mouseMoveEvent(event);
}

} // namespace tarnwick
