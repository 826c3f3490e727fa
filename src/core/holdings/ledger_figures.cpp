// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/ledger_figures.h"

namespace tarnwick {

DealBook dealsOf(const DealBook &book, const QString &security)
{
    DealBook own;
    const int index = int(book.securities().indexOf(security));
    if (index < 0)
        return own;
    own.securityIndex(security);
    for (DealBook::Entry e : book.entries()) {
        if (e.security == index) {
            e.security = 0;
            own.add(e);
        }
    }
    return own;
}

LedgerFigures figuresOf(LedgerStore &store)
{
    LedgerFigures f;
    f.error = store.readBook(f.book);
    if (f.error.failed()) {
        f.book = DealBook();
        return f;
    }
    f.matching = matchDeals(f.book);
    f.years = totalsByTaxYear(f.matching);
    return f;
}

LedgerFigures figuresOf(const QString &path)
{
    auto opened = LedgerStore::open(path, LedgerStore::Access::Read);
    if (auto *e = std::get_if<LedgerError>(&opened)) {
        LedgerFigures f;
        f.error = *e;
        return f;
    }
    return figuresOf(*std::get<std::unique_ptr<LedgerStore>>(opened));
}

} // namespace tarnwick
