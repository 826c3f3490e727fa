// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"
#include "core/files/file_error.h"
#include "core/files/line_reader.h"
#include "core/settings/fee_panel_model.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace tarnwick {

class MessageBoxes;

// The settings file "twConfig.txt": 16 positional lines (six fee texts, six
// "1"/"0" switches, the currency symbol, three trade texts) and then empty
// lines, Windows-1252, CR LF.

// root (the application folder with its trailing separator) + "twConfig.txt".
QString settingsPath(const QString &root);

// The text initfile hands outputfile (70 characters: the thirteen default
// values and 21 CR LF; outputfile adds the 22nd, making 72 bytes).
QString defaultSettingsText();

// The text savefile hands outputfile: the 16 lines, each with CR LF, then
// four more CR LF (outputfile adds a fifth).
QString settingsText(const FeePanelModel &panel, const TradeTexts &trade);

// What a load reached: error.number is 0 when all 16 lines were read, else
// the failure's number (53 missing, 75 unreadable, 62 fewer than 16 lines).
// trade holds lines 14 to 16 only when all 16 lines were read.
struct LoadResult
{
    FileError error;
    std::optional<TradeTexts> trade;
    // How many of the file's lines reached the panels: 0 when the file could
    // not be opened (or was empty), 16 after a whole load.
    int linesApplied = 0;
};

// Reads lines already read from a settings file into panel, as loadfile
// does; read.error stands for a failed read after the last of read.lines.
LoadResult loadSettingsLines(const TextLines &read, FeePanelModel &panel);

// Reads the file into panel line by line: lines 1 to 6 into the boxes (3 and
// 4 through valnum and numtext), lines 7 to 12 applied as switches in order
// through the panel's rules (so the end state depends on the state before),
// line 13 into pubcurrency. Stops at the first failing read; what was
// applied before stays. Shows nothing and never throws.
LoadResult loadfile(const QString &path, FeePanelModel &panel);

// Reads the default schedule into panel as loadfile reads the default file
// that a first start writes, without writing or reading any file.
LoadResult loadDefaults(FeePanelModel &panel);

// Writes the default file; on failure (already reported by outputfile) shows
// "Unable to save configs". true on success.
bool initfile(const QString &root, MessageBoxes &boxes);

} // namespace tarnwick
