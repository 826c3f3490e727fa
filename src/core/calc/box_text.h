// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace tarnwick {

// What a text box takes in, for every box of the program.

// A text as it may enter a box, typed or pasted: CR and LF are dropped, so a
// box never holds a line break (one would shift every later line of the
// settings file). Used by every text box of the program and by the
// command line, which reads trade texts as a box would hold them.
QString withoutLineBreaks(QStringView typed);

// A box's text and cursor after a paste or a drop, the cursor standing just
// after what came in. When that holds a line break, only its first line is
// kept: "1000", a line break and "5" pasted give 1000, not 10005. The box's
// own text never holds a line break, so the first one is where the paste's
// first line ends. The cursor then stands after the kept part.
struct BoxEntry
{
    QString text;
    qsizetype cursor = 0;
};
BoxEntry pastedEntry(QStringView text, qsizetype cursor);

} // namespace tarnwick
