// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_platform.h"

#include <cstdio>
#include <cstdlib>

namespace tarnwick::test {

Answer FakePlatform::show(const QString &text, const QString &title, BoxButtons buttons)
{
    // The box is recorded and onShow runs before any answer is chosen, so even a box that ends in
    // abort is seen.
    boxes.append(Box { text, title, buttons });
    if (onShow)
        onShow(boxes.last());
    // A queued answer is taken even for an OK box, so the queue stays in step with the boxes
    // shown.
    if (!answers.isEmpty())
        return answers.takeFirst();
    if (buttons == BoxButtons::Ok)
        return Answer::Ok;
    std::fprintf(stderr, "FAIL: unexpected question box \"%s\": \"%s\"\n", qPrintable(title),
        qPrintable(text));
    std::abort();
}

std::optional<QString> FakePlatform::answerFile(const FileQuestion &question)
{
    // Recorded first, so the question is kept even when no answer is queued.
    fileQuestions.append(question);
    if (!fileAnswers.isEmpty())
        return fileAnswers.takeFirst();
    std::fprintf(stderr, "FAIL: unexpected file dialog \"%s\"\n", qPrintable(question.title));
    std::abort();
}

} // namespace tarnwick::test
