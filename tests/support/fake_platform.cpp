#include "fake_platform.h"

#include <cstdio>
#include <cstdlib>

namespace tarnwick::test {

int FakePlatform::show(const QString &text, const QString &title, BoxButtons buttons)
{
    boxes.append(Box { text, title, buttons });
    if (onShow)
        onShow(boxes.last());
    if (!answers.isEmpty())
        return answers.takeFirst();
    if (buttons == BoxButtons::Ok)
        return answer::ok;
    std::fprintf(stderr, "FAIL: unexpected question box \"%s\": \"%s\"\n", qPrintable(title),
        qPrintable(text));
    std::abort();
}

} // namespace tarnwick::test
