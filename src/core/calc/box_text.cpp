// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/box_text.h"

#include <algorithm>

namespace tarnwick {

QString withoutLineBreaks(QStringView typed)
{
    QString text;
    text.reserve(typed.size());
    for (const QChar c : typed) {
        if (c != u'\r' && c != u'\n')
            text.append(c);
    }
    return text;
}

BoxEntry pastedEntry(QStringView text, qsizetype cursor)
{
    qsizetype lineEnd = 0;
    while (lineEnd < text.size() && text[lineEnd] != u'\r' && text[lineEnd] != u'\n')
        ++lineEnd;
    if (lineEnd == text.size())
        return BoxEntry { text.toString(), cursor };
    // What followed the cursor before the paste; a line break there could
    // only come from a text the program set, and is dropped as ever.
    const qsizetype rest = std::max(cursor, lineEnd);
    return BoxEntry { text.left(lineEnd).toString() + withoutLineBreaks(text.mid(rest)), lineEnd };
}

} // namespace tarnwick
