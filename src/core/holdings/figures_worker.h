// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/holdings/ledger_figures.h"

#include <QObject>
#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <memory>

namespace tarnwick {

// Works out a ledger's figures for the holdings window: for a ledger of up
// to backgroundFrom deals here and now (a few milliseconds), for a larger
// one in a thread of its own, through a connection of that thread's own to
// the file, so that the window goes on answering meanwhile. Only the job
// asked for last gives its figures: an older one's, worked out of a ledger
// since changed or replaced, never come.
class FiguresWorker final : public QObject
{
public:
    static constexpr std::int64_t defaultBackgroundFrom = 10000;
    // Given each job's figures, on the thread the worker belongs to.
    using Ready = std::function<void(const SharedFigures &figures)>;

    explicit FiguresWorker(Ready ready, QObject *parent = nullptr);
    ~FiguresWorker() override;

    // Works out the figures of a job on a ledger of so many deals: before
    // it returns when it is small (store read in this thread), later for a
    // large one.
    void start(
        const FiguresJob &job, const std::shared_ptr<LedgerStore> &store, std::int64_t deals);
    // Forgets the job under way: its figures never come.
    void cancel();
    // A job is under way.
    bool pending() const { return m_pending; }
    // The size of ledger from which on the figures are worked out in a
    // thread of their own (tests ask for it at 0).
    void setBackgroundFrom(std::int64_t deals) { m_backgroundFrom = deals; }

private:
    void arrived(const SharedFigures &figures);

    Ready m_ready;
    FiguresOf m_newest;
    bool m_pending = false;
    std::int64_t m_backgroundFrom = defaultBackgroundFrom;
    QThreadPool m_pool;
};

} // namespace tarnwick
