// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/window/main_window_model.h"

#include "core/calc/box_text.h"
#include "core/calc/request.h"
#include "core/commands/save_results.h"
#include "core/files/locations.h"
#include "core/files/paths.h"
#include "core/platform.h"

#include <QFileInfo>

namespace tarnwick {

namespace {

QString readyText()
{
    return QStringLiteral("Tarnwick Is Ready To Roll");
}

} // namespace

MainWindowModel::MainWindowModel(Platform &platform, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_root(evalpath(preparedSettingsFolder(platform.folders)))
    , m_results(platform.clock)
    , m_statusTop(readyText())
    , m_statusBot(readyText())
    , m_scheduleFolder(m_root)
{
    m_fees.addChangedHandler([this] { Q_EMIT feesChanged(); });
}

void MainWindowModel::initcalc(const QString &val1, const QString &val2, const QString &val3)
{
    setTradeText(TradeBox::Units, val1);
    setTradeText(TradeBox::Initial, val2);
    setTradeText(TradeBox::Selling, val3);
}

void MainWindowModel::setTradeText(TradeBox box, const QString &text)
{
    // A box never holds a line break, whichever way its text came.
    const QString clean = withoutLineBreaks(text);
    QString *const texts[] = { &m_trade.units, &m_trade.initial, &m_trade.selling };
    const auto i = static_cast<std::size_t>(box);
    if (*texts[i] == clean)
        return;
    *texts[i] = clean;
    m_readNotes[i].reset();
    Q_EMIT changed();
}

void MainWindowModel::showHint(const QString &hint)
{
    // The hint stays until another text replaces it; leaving a control
    // brings none.
    if (hint.isEmpty() || hint == m_statusTop)
        return;
    m_statusTop = hint;
    Q_EMIT changed();
}

void MainWindowModel::setStatusBot(const QString &text)
{
    m_statusBot = text;
    Q_EMIT changed();
}

void MainWindowModel::selectTab(Tab tab)
{
    if (tab == Tab::None)
        return;
    m_tab = tab;
    Q_EMIT tabSelected(tab);
    Q_EMIT changed();
}

void MainWindowModel::nextTab()
{
    // Tabs run Variables, Calculate, Results (1 to 3); none shown counts
    // as Results, so that the next is Variables.
    const int shown = m_tab == Tab::None ? 3 : static_cast<int>(m_tab);
    selectTab(static_cast<Tab>(shown % 3 + 1));
}

void MainWindowModel::previousTab()
{
    const int shown = m_tab == Tab::None ? 1 : static_cast<int>(m_tab);
    selectTab(static_cast<Tab>((shown + 1) % 3 + 1));
}

void MainWindowModel::apply(const SettingsCommandResult &result)
{
    if (result.init) {
        // The fee panel already holds what was loaded; the trade texts and
        // the tab follow in the order of the load.
        if (result.init->trade)
            initcalc(result.init->trade->units, result.init->trade->initial,
                result.init->trade->selling);
        switch (result.init->panel) {
        case ShownPanel::None:
            break;
        case ShownPanel::Fees:
            focus1();
            break;
        case ShownPanel::Trade:
            focus2();
            break;
        }
    }
    if (result.statusTop)
        m_statusTop = *result.statusTop;
    if (result.statusBot)
        m_statusBot = *result.statusBot;
    Q_EMIT changed();
}

void MainWindowModel::startUp()
{
    apply(settingsStartUp(m_root, m_fees, m_platform.boxes));
}

void MainWindowModel::calculate()
{
    // Both save commands are enabled by every request, whatever its outcome.
    m_outputEnabled = true;
    m_results.request(m_fees.feeSettings(), m_trade);
    m_statusBot = m_results.statusText();
    m_readNotes
        = { readAsNote(m_trade.units), readAsNote(m_trade.initial), readAsNote(m_trade.selling) };
    // The Results tab shows after every request, successful or not.
    selectTab(Tab::Results);
}

bool MainWindowModel::checkSaveResults()
{
    if (checkResults(m_results.pubfiletext(), m_platform.boxes))
        return true;
    // The menu entry stays enabled, and gives the same message each time.
    m_outputEnabled = false;
    Q_EMIT changed();
    return false;
}

void MainWindowModel::resetSettings()
{
    apply(resetSettingsCommand(m_root, m_fees, m_platform.boxes));
}

void MainWindowModel::restoreSettings()
{
    apply(restoreSettingsCommand(m_root, m_fees, m_platform.boxes));
}

void MainWindowModel::saveSettings()
{
    // The saver writes the bottom line before its message box shows.
    apply(saveSettingsCommand(m_root, m_fees, m_trade, m_platform.boxes,
        [this](const QString &text) { setStatusBot(text); }));
}

void MainWindowModel::saveDefault()
{
    apply(saveDefaultCommand(m_root, m_fees, m_trade, m_platform.boxes,
        [this](const QString &text) { setStatusBot(text); }));
}

std::optional<QString> MainWindowModel::askScheduleFile(const QString &title, ScheduleDialog dialog)
{
    const FileQuestion question { title, m_scheduleFolder, scheduleFilters() };
    const auto path = dialog == ScheduleDialog::Open ? m_platform.files.fileToOpen(question)
                                                     : m_platform.files.fileToSave(question);
    if (path)
        m_scheduleFolder = QFileInfo(*path).absolutePath();
    return path;
}

void MainWindowModel::openSchedule()
{
    if (const auto path = askScheduleFile(QStringLiteral("Open schedule"), ScheduleDialog::Open))
        apply(openScheduleCommand(*path, m_fees, m_platform.boxes));
}

void MainWindowModel::saveScheduleAs()
{
    apply(saveScheduleCommand(
        [this] {
            return askScheduleFile(QStringLiteral("Save schedule as"), ScheduleDialog::Save);
        },
        m_fees, m_trade, m_platform.boxes));
}

void MainWindowModel::changeCurrency(Currency currency)
{
    m_fees.pubcurrency = currency;
    m_fees.setcurrency();
    Q_EMIT changed();
}

} // namespace tarnwick
