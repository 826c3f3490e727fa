#include "gui/dialogs/about_dialog.h"

#include "core/commands/support.h"
#include "core/identity/program_identity.h"
#include "gui/common/form_load.h"
#include "gui/common/look.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusTipEvent>

namespace tarnwick {

namespace {

// A label that is a link: its caption, underlined and blue, is an anchor
// whose address names the link.
QLabel *linkLabel(const QString &caption, const char *link, QWidget *parent)
{
    auto *label = new QLabel(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(QLatin1String(link), caption), parent);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    QFont font = controlFont(largeFontSize);
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    label->setPalette(palette);
    return label;
}

const char supportLinkName[] = "support";
const char emailLinkName[] = "email";

} // namespace

AboutDialog::AboutDialog(QWidget *owner, Desktop &desktop)
    : FixedDialog(owner, 2130, 2730)
    , m_owner(owner)
    , m_desktop(desktop)
    , m_title(new QLabel(aboutCaption(), this))
    , m_support(linkLabel(QStringLiteral("Online Support"), supportLinkName, this))
    , m_email(linkLabel(QStringLiteral("Email"), emailLinkName, this))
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
    for (QLabel *label : { m_title, m_support, m_email, m_status })
        label->setAttribute(Qt::WA_NoMousePropagation);

    connect(m_support, &QLabel::linkHovered, this, &AboutDialog::onLinkHovered);
    connect(m_email, &QLabel::linkHovered, this, &AboutDialog::onLinkHovered);
    connect(m_support, &QLabel::linkActivated, this, &AboutDialog::onLinkActivated);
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
    m_status->setText(link == QLatin1String(supportLinkName) ? QStringLiteral("Click For support")
                                                             : QStringLiteral("Send email"));
    setCursor(Qt::WhatsThisCursor);
    // The label shows a hand over its links by itself; the dialog's pointer
    // is the one to show.
    static_cast<QWidget *>(sender())->setCursor(Qt::WhatsThisCursor);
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
