// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"
#include "core/ledger/matching.h"

#include <QString>
#include <QStringList>

namespace tarnwick {

// The working of a disposal in words and figures, laid out as HMRC's
// capital gains helpsheet lays it out: the disposal and its proceeds, then
// each part in rule order (the units matched, by which rule and with which
// purchase, the part's proceeds, its share of the costs of the sale, its
// allowable cost and gain), the Section 104 pool before and after, and the
// gain or loss. Each line is a sentence; a disposal that could not be
// matched gets the reason alone.
QStringList disposalWorking(const Matching &matching, const Disposal &disposal, Currency currency);

// "Gain: £329.33" or "Loss: £100.00".
QString gainText(Pennies gain, Currency currency);

} // namespace tarnwick
