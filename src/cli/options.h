#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tarnwick::cli {

// What the command line asks for.
struct Options
{
    bool help = false;
    bool version = false;
    bool fileForm = false;
    std::optional<QString> settings; // --settings FILE; nullopt: the settings folder's file
    std::optional<QString> batch; // --batch FILE; "-" is standard input
    QStringList texts; // UNITS PURCHASE SELLING, exactly as given
};

// The options, or the message that explains why the command line is wrong.
struct ParsedOptions
{
    Options options;
    QString error; // empty when the command line is usable
};

// Reads the arguments (without the program's name). Options may stand
// anywhere before "--"; everything after "--" is a trade text, so that a
// text that begins with "-" can be given. A lone "-" is a text too.
ParsedOptions parseOptions(const QStringList &arguments);

// The text --help prints.
const char *helpText();

} // namespace tarnwick::cli
