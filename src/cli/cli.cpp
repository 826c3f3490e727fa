#include "cli/cli.h"

namespace tarnwick::cli {

namespace {
const char usageText[] =
    "Usage: tarnwick-calc [--settings FILE] [--file-form] UNITS PURCHASE SELLING\n"
    "       tarnwick-calc [--settings FILE] --batch TRADES.csv\n";
} // namespace

int run(const QStringList &arguments, std::FILE *in, std::FILE *out, std::FILE *err)
{
    (void)in;
    if (arguments.contains(QStringLiteral("--help"))) {
        std::fputs(usageText, out);
        return 0;
    }
    std::fputs(usageText, err);
    return 2;
}

} // namespace tarnwick::cli
