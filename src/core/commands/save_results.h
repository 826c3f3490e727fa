// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/file_error.h"

#include <QString>
#include <QStringList>

namespace tarnwick {

class MessageBoxes;

// The save command's check: with no results ("" after a failed or missing
// calculation) it shows "No Results!" and gives false; the caller then
// disables its save button. True when there is a report to save.
bool checkResults(const QString &pubfiletext, MessageBoxes &boxes);

// The text the save dialog writes: the report's file form and CR LF CR LF
// (the writer adds one more CR LF).
QString saveText(const QString &pubfiletext);

// The name the save command proposes each time it opens the dialog.
QString proposedFileName();

enum class SaveOutcome {
    Saved, // a new file
    Appended, // added to the end of an existing file
    Overwritten, // an existing file replaced
    NotSaved, // the append question cancelled; nothing written
    Failed, // the failure has been reported; no success message
};

// The save button: folder (the folder list's path) and name as typed make
// the path, nothing trimmed or added. An existing file brings the Append?
// question: Yes appends, No replaces, anything else writes nothing. Every
// outcome is told in a message box. A lookup that fails (a folder that
// cannot be read, a drive that is not ready) is reported through showerror
// with the path, and nothing is written.
SaveOutcome saveData(
    const QString &folder, const QString &name, const QString &text, MessageBoxes &boxes);

} // namespace tarnwick
