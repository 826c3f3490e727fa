// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/statements/statement_mapping.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace tarnwick {

// The statement mappings a user made, kept beside the settings in
// twMappings.json, a file they can read and copy: UTF-8 JSON, an object
// with "tarnwick_statement_mappings": 1 and a list "mappings", each one
// written with the keys of fieldKey and rowKindKey:
//
//   { "name": "My broker",
//     "columns": { "date": "Trade Date", "action": "Type", "security": "Stock",
//                  "units": "Qty", "price": "Price", "total": ["Net", "Net amount"] },
//     "may_be_missing": [],
//     "fees": [ { "column": "Commission", "kind": "commission" } ],
//     "date_format": "dd/mm/yyyy", "with_time": false, "price_unit": "pence",
//     "thousands_separators": true, "name_before_quantity": false,
//     "fees_from_schedule": false,
//     "buy_words": ["Bought"], "sell_words": ["Sold"], "deal_words": [],
//     "not_deals": { "dividend": ["Div"], "deposit": ["Cash in"] } }
//
// A column is one header text or a list of them; a fee may give the column
// of its "currency" and "may_be_missing" (both its columns).

// The file's place in the settings folder (which ends in a separator).
QString mappingFilePath(const QString &settingsFolder);

// The file's bytes for the mappings, in their order.
QByteArray mappingFileBytes(const std::vector<StatementMapping> &mappings);

// The mappings of a file, or why it is not one: not JSON ("line 3:
// unterminated string"), not of this program, a key or value it does not
// know, a mapping that cannot read a statement (mappingProblem), two of one
// name or one named as a known statement. Nothing is taken from a file
// that is not one.
struct MappingFileReading
{
    std::vector<StatementMapping> mappings;
    QString problem; // empty when the file is one
};
MappingFileReading readMappings(const QByteArray &bytes);

// readMappings of the file at path; its problem names the file first
// ("<path>: not a mapping file: ..."), as does a file that cannot be read.
MappingFileReading readMappingFile(const QString &path);

} // namespace tarnwick
