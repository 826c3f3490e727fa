// SPDX-License-Identifier: GPL-3.0-or-later
// The kill test's writer: replaces one file with outputfile for ever,
// alternating the two contents (the first is named by its second argument,
// 0 for the settings-sized one, 1 for the large one), until it is killed.
// On standard output it says "ready" once it is about to start writing and
// "w" after every write, so that the test can pace its kills by the
// writer's own speed. A failed write is reported on standard error and ends
// it with status 3.
#include "core/files/text_writer.h"
#include "core/platform.h"
#include "kill_contents.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace tarnwick;

namespace {

class FailingBoxes final : public MessageBoxes
{
public:
    Answer show(const QString &text, const QString &title, BoxButtons) override
    {
        std::fprintf(stderr, "%s: %s\n", title.toUtf8().constData(), text.toUtf8().constData());
        std::exit(3);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kill_writer FILE 0|1\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString contents[2] = { test::smallContent(), test::largeContent() };
    FailingBoxes boxes;
    (void)::write(STDOUT_FILENO, "ready\n", 6);
    for (unsigned i = std::atoi(argv[2]) == 1 ? 1 : 0;; ++i) {
        outputfile(path, contents[i % 2], boxes);
        (void)::write(STDOUT_FILENO, "w", 1);
        // A moment between saves, as a user leaves one: kills then find the
        // file holding what was written last, the large content included.
        ::usleep(1000);
    }
}
