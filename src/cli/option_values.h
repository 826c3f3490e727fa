// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <optional>

// How both readers of the command line take an option's value.
namespace tarnwick::cli {

// Whether argument names the option: "--name" or "--name=VALUE".
bool namesOption(const QString &argument, QLatin1String name);

// Takes the value of an option given as "--name VALUE" or "--name=VALUE";
// false when it is not this option. A missing value or a second use is an
// error.
bool takeValue(const QStringList &arguments, qsizetype &i, QLatin1String name,
    std::optional<QString> &value, QString &error,
    QLatin1String what = QLatin1String("a file name"));

} // namespace tarnwick::cli
