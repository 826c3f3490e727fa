// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/option_values.h"

namespace tarnwick::cli {

bool namesOption(const QString &argument, QLatin1String name)
{
    // The name whole, or followed at once by "=": "--gains-summary" does not name "--gains",
    // because its next character is "-".
    return argument == name
        || (argument.startsWith(name) && argument.size() > name.size()
            && argument.at(name.size()) == QLatin1Char('='));
}

bool takeValue(const QStringList &arguments, qsizetype &i, QLatin1String name,
    std::optional<QString> &value, QString &error, QLatin1String what)
{
    const QString &argument = arguments.at(i);
    QString given;
    if (argument == name) {
        // A bare name at the end still returns true, so the caller treats the argument as handled,
        // not as unknown.
        if (i + 1 >= arguments.size()) {
            if (error.isEmpty())
                error = QStringLiteral("%1 needs %2").arg(name, what);
            return true;
        }
        // The next argument is taken whatever it is, and i moves past it.
        given = arguments.at(++i);
    } else if (namesOption(argument, name)) {
        given = argument.mid(name.size() + 1);
    } else {
        return false;
    }
    // A repeat keeps the first value, and an earlier message is never replaced.
    if (value) {
        if (error.isEmpty())
            error = QStringLiteral("%1 is given twice").arg(name);
        return true;
    }
    value = given;
    return true;
}

} // namespace tarnwick::cli
