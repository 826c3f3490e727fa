// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/commands/save_results.h"

#include "core/files/paths.h"
#include "core/files/text_writer.h"
#include "core/platform.h"

#include <QDir>
#include <QFileInfo>

namespace tarnwick {

namespace {

QString successTitle()
{
    return QStringLiteral("Success!");
}

} // namespace

bool checkResults(const QString &pubfiletext, MessageBoxes &boxes)
{
    // Any non-empty report passes; only the empty string counts as no results.
    if (!pubfiletext.isEmpty())
        return true;
    boxes.show(QStringLiteral("No Results to save, Press the Calculate Statistics button to "
                              "generate results."),
        QStringLiteral("No Results!"), BoxButtons::Ok);
    return false;
}

QString saveText(const QString &pubfiletext)
{
    // For a report R, the text is R followed by two CR LF pairs.
    return pubfiletext + QStringLiteral("\r\n\r\n");
}

QString proposedFileName()
{
    return QStringLiteral("Statistics.txt");
}

SaveOutcome saveData(
    const QString &folder, const QString &name, const QString &text, MessageBoxes &boxes)
{
    const QString path = evalpath(folder) + name;

    bool exists = false;
    try {
        exists = fileexist(path);
    } catch (const FileException &e) {
        // Not knowing whether the file is there, writing could replace it
        // without the question: report the failure and leave the file alone.
        // The path stands in all four places so that every message names it.
        showerror(boxes, e.error(), path, path, path, path);
        return SaveOutcome::Failed;
    }

    // A new file is written with outputfile, which is given the boxes. When it gives false, no
    // success message follows and the outcome is Failed.
    if (!exists) {
        if (!outputfile(path, text, boxes))
            return SaveOutcome::Failed;
        // successTitle gives the one title shared by all three success messages.
        boxes.show(QStringLiteral("File Saved"), successTitle(), BoxButtons::Ok);
        return SaveOutcome::Saved;
    }

    // Only Yes and No write. Cancel, or any other answer, reaches the No Data Saved message and
    // NotSaved, and the existing file is left untouched.
    const Answer reply
        = boxes.show(QStringLiteral("The file already exists,\r\nadd data to the end of the file?"),
            QStringLiteral("Append?"), BoxButtons::YesNoCancel);
    // Yes adds the text at the end through appendfile; No replaces the whole file through
    // outputfile, the same writer a new file uses.
    if (reply == Answer::Yes) {
        if (!appendfile(path, text, boxes))
            return SaveOutcome::Failed;
        boxes.show(QStringLiteral("Data Successfully Added To End Of File"), successTitle(),
            BoxButtons::Ok);
        return SaveOutcome::Appended;
    }
    if (reply == Answer::No) {
        if (!outputfile(path, text, boxes))
            return SaveOutcome::Failed;
        boxes.show(
            QStringLiteral("File Over-Written And Data Saved"), successTitle(), BoxButtons::Ok);
        return SaveOutcome::Overwritten;
    }
    boxes.show(QStringLiteral("No Data Saved"), QStringLiteral("No Action taken"), BoxButtons::Ok);
    return SaveOutcome::NotSaved;
}

} // namespace tarnwick
