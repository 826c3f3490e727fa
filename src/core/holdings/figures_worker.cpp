// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/figures_worker.h"

#include <QMetaObject>

#include <utility>

namespace tarnwick {

FiguresWorker::FiguresWorker(Ready ready, QObject *parent)
    : QObject(parent)
    , m_ready(std::move(ready))
{
    // One at a time: a newer job makes the queued ones useless.
    m_pool.setMaxThreadCount(1);
}

FiguresWorker::~FiguresWorker()
{
    m_pool.clear();
    m_pool.waitForDone();
}

void FiguresWorker::start(
    const FiguresJob &job, const std::shared_ptr<LedgerStore> &store, std::int64_t deals)
{
    m_pool.clear();
    m_newest = job.of;
    m_pending = true;
    if (deals <= m_backgroundFrom) {
        arrived(workOutFigures(job, job.matched ? nullptr : store.get()));
        return;
    }
    m_pool.start([this, job] {
        // Nothing of the window's is touched here: the job is a copy, the
        // ledger read through a connection of this thread's own.
        SharedFigures figures = workOutFigures(job, nullptr);
        QMetaObject::invokeMethod(
            this, [this, figures = std::move(figures)] { arrived(figures); }, Qt::QueuedConnection);
    });
}

void FiguresWorker::cancel()
{
    m_pool.clear();
    m_newest = FiguresOf {};
    m_pending = false;
}

void FiguresWorker::arrived(const SharedFigures &figures)
{
    if (!m_pending || !(figures->of == m_newest))
        return;
    m_pending = false;
    m_ready(figures);
}

} // namespace tarnwick
