// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/help_window.h"

#include "core/commands/help_command.h"
#include "gui/common/accessibility.h"
#include "gui/common/look.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tarnwick {

namespace {

QPointer<HelpWindow> theWindow;

} // namespace

HelpBrowser::HelpBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    installAccessibleInterfaces();
    setAccessibleName(QStringLiteral("Tarnwick Help"));
}

void HelpBrowser::showMessage(const QString &text)
{
    m_showsFile = false;
    setPlainText(text);
}

void HelpBrowser::doSetSource(const QUrl &name, QTextDocument::ResourceType type)
{
    QTextBrowser::doSetSource(name, type);
    m_showsFile = true;
    makeTextReadable(*document(), palette());
}

void HelpBrowser::changeEvent(QEvent *event)
{
    QTextBrowser::changeEvent(event);
    // The file's colours are read again, and made readable on the new
    // palette.
    if (event->type() == QEvent::PaletteChange && m_showsFile)
        reload();
}

HelpWindow::HelpWindow(QWidget *parent)
    : ToolWindow(parent)
    , m_browser(new HelpBrowser(this))
    , m_contents(new QPushButton(QStringLiteral("&Contents"), this))
    , m_back(new QPushButton(QStringLiteral("&Back"), this))
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Tarnwick Help"));
    resize(640, 560);

    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(false);
    m_back->setEnabled(false);
    // Return presses a focused button, as Space does.
    m_contents->setAutoDefault(true);
    m_back->setAutoDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_contents);
    buttons->addWidget(m_back);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    connect(m_contents, &QPushButton::clicked, m_browser, &QTextBrowser::home);
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
}

void HelpWindow::open(const QString &path)
{
    m_browser->clearHistory();
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        // An empty window would look like a help file with nothing in it.
        m_browser->showMessage(helpUnreadableText(path));
        return;
    }
    // The file is HTML whatever its name ends in; the top of the file is its
    // contents page.
    m_browser->setSource(
        QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), QTextDocument::HtmlResource);
}

void showHelpWindow(const QString &path)
{
    if (!theWindow) {
        theWindow = new HelpWindow;
        // The window has no owner; it goes when the program ends.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
            theWindow.data(), &QObject::deleteLater);
    }
    theWindow->open(path);
    // Beside the main window, whichever of its windows asked.
    theWindow->bringUp(ownerOf(QApplication::activeWindow()));
}

HelpWindow *currentHelpWindow()
{
    return theWindow;
}

} // namespace tarnwick
