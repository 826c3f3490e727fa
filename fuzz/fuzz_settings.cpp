// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as twConfig.txt, loaded into a fee panel in its start-up state:
// never a crash, a load that ends with all 16 lines or "Input past end of
// file", and a schedule that, saved and loaded again at start-up, comes
// back as it was.
#include "fuzz_support.h"

#include "core/calc/numbers.h"
#include "core/files/text_writer.h"
#include "core/settings/settings_file.h"

#include <QDir>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

using namespace tarnwick;
using tarnwick::fuzz::check;

namespace {

// One folder for the whole run, in memory where the system has one.
const QString &folder()
{
    static const QString path = [] {
        const char *base = std::getenv("TMPDIR");
        QByteArray pattern = base && *base              ? QByteArray(base)
            : QDir(QStringLiteral("/dev/shm")).exists() ? QByteArray("/dev/shm")
                                                        : QByteArray("/tmp");
        pattern += "/tw-fuzz-settings-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            fuzz::fail("cannot make a temporary folder");
        static QByteArray made = pattern;
        std::atexit([] { QDir(QString::fromLocal8Bit(made)).removeRecursively(); });
        return QString::fromLocal8Bit(pattern) + QLatin1Char('/');
    }();
    return path;
}

void writeBytes(const QString &path, const std::uint8_t *data, std::size_t size)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    check(fd >= 0, "cannot write the fuzz file");
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        check(n > 0, "cannot write the fuzz file");
        done += std::size_t(n);
    }
    ::close(fd);
}

QString state(const FeePanelModel &panel)
{
    QString s;
    for (const FeeRow r : allFeeRows) {
        const FeeRowState &row = panel.row(r);
        s += QStringLiteral("%1:%2%3%4%5[%6] ")
                 .arg(int(r))
                 .arg(int(row.ticked))
                 .arg(int(row.checkEnabled))
                 .arg(int(row.boxEnabled))
                 .arg(int(row.colour))
                 .arg(row.text);
    }
    return s + currencySymbol(panel.pubcurrency);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString root = folder();
    const QString path = settingsPath(root);
    writeBytes(path, data, size);

    FeePanelModel panel;
    const LoadResult loaded = loadfile(path, panel);
    check(loaded.error.number == errnum::none || loaded.error.number == errnum::pastEnd,
        "a readable file failed with something other than 62");
    check(loaded.trade.has_value() == !loaded.error.failed(), "trade texts without a whole load");
    for (const FeeRow r : allFeeRows) {
        const QString &text = panel.row(r).text;
        check(!text.contains(QChar(u'\r')) && !text.contains(QChar(u'\n')),
            "a line break inside a box", text);
    }
    const QString symbol = currencySymbol(panel.pubcurrency);
    check(symbol.isEmpty() || symbol == QStringLiteral("\u00A3") || symbol == QStringLiteral("$"),
        "a currency other than \u00A3 or $", symbol);
    // The schedule as it stands feeds a calculation whatever it holds.
    (void)panel.findvals(1, 1, 1);

    // ctlinit over the same file: the same panel, at most the one box for a
    // short file.
    {
        FeePanelModel started;
        fuzz::CountingBoxes boxes;
        const InitResult init = ctlinit(root, started, boxes);
        check(state(started) == state(panel), "ctlinit loaded differently from loadfile");
        check(boxes.shown == (loaded.error.failed() ? 1 : 0), "ctlinit showed the wrong boxes");
        check(init.error.number == loaded.error.number, "ctlinit reported another error");
    }

    if (!loaded.trade)
        return 0;

    // What the system writes comes back as it was saved. The one exception:
    // a maximum or stamp duty beyond the range of a double is shown as "inf"
    // (numtext of an infinity), which reads back as 0.
    const QString text = settingsText(panel, *loaded.trade);
    check(!writeTextFile(path, text).failed(), "cannot save the settings");
    FeePanelModel again;
    const LoadResult reloaded = loadfile(path, again);
    check(!reloaded.error.failed(), "a saved file does not load");
    for (const FeeRow r : { FeeRow::Max, FeeRow::Stamp }) {
        const QString &saved = panel.row(r).text;
        const double inf = std::numeric_limits<double>::infinity();
        if (saved == numtext(inf) || saved == numtext(-inf))
            panel.setText(r, numtext(valnum(saved)));
    }
    check(state(again) == state(panel), "a saved schedule came back changed",
        state(panel) + QStringLiteral("\n") + state(again));
    check(reloaded.trade->units == loaded.trade->units
            && reloaded.trade->initial == loaded.trade->initial
            && reloaded.trade->selling == loaded.trade->selling,
        "saved trade texts came back changed");
    return 0;
}
