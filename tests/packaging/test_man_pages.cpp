// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "core/compare/compare_model.h"
#include "core/holdings/holdings_model.h"
#include "core/ledger/ledger_store.h"
#include "core/settings/settings_file.h"
#include "install_support.h"

#include <QMenuBar>
#include <QRegularExpression>

#include <algorithm>

using namespace tarnwick;
using tarnwick::test::AppFixture;

namespace {

// A man page of the build tree as man shows it, 80 columns wide, with what
// man said on standard error.
test::Ran renderedPage(const QString &name)
{
    // MANWIDTH fixes where man wraps lines, which the indentation checks rely on. The pager
    // variables are removed so no pager setting reaches man.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    env.remove(QStringLiteral("MANPAGER"));
    env.remove(QStringLiteral("PAGER"));
    // --warnings makes man report formatting problems on standard error, which pages() requires to
    // be empty. -l reads the given file from the build tree instead of searching the installed
    // pages.
    return test::runProgram(QStringLiteral("man"),
        { QStringLiteral("--warnings"), QStringLiteral("-l"),
            QStringLiteral(TARNWICK_BUILD_DIR "/packaging/man/%1.1.gz").arg(name) },
        env);
}

// Only standard output is kept, and the program is the one in the build tree, not an installed
// copy.
QByteArray helpOf(const QString &name)
{
    return test::runProgram(
        QStringLiteral(TARNWICK_BUILD_DIR "/bin/") + name, { QStringLiteral("--help") })
        .out;
}

// The page's sections in order, each heading with the text under it.
QList<std::pair<QString, QString>> sections(const QString &page)
{
    // A heading is a whole line of capitals and spaces, at least two characters long. Lines before
    // the first heading are dropped. Each body line keeps its newline, so "NAME\n       tarnwick -
    // …\n" gives the pair ("NAME", "       tarnwick - …\n").
    QList<std::pair<QString, QString>> found;
    const QRegularExpression heading(QStringLiteral("^[A-Z][A-Z ]+$"));
    for (const QString &line : page.split(u'\n')) {
        if (heading.match(line).hasMatch())
            found.append({ line, QString() });
        else if (!found.isEmpty())
            found.last().second += line + u'\n';
    }
    return found;
}

// Returns the first section with that heading, or a null string if the page has no such heading.
QString section(const QString &page, const QString &name)
{
    for (const auto &[heading, text] : sections(page)) {
        if (heading == name)
            return text;
    }
    return QString();
}

} // namespace

// The man pages that help2man makes from --help and packaging/*.h2m, as man
// shows them.
class TestManPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void pages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("tarnwick") << QStringLiteral("tarnwick");
        QTest::newRow("tarnwick-calc") << QStringLiteral("tarnwick-calc");
    }

    // Every section in its place, no warning from man, every option of
    // --help in OPTIONS.
    void pages()
    {
        QFETCH(QString, name);
        const test::Ran page = renderedPage(name);
        // Because of --warnings, empty standard error means groff found nothing to complain about.
        QCOMPARE(page.err, QByteArray());
        QCOMPARE(page.exitCode, 0);

        const QString text = QString::fromUtf8(page.out);
        QStringList headings;
        for (const auto &[heading, body] : sections(text))
            headings.append(heading);
        QCOMPARE(headings,
            QStringList({ QStringLiteral("NAME"), QStringLiteral("SYNOPSIS"),
                QStringLiteral("DESCRIPTION"), QStringLiteral("OPTIONS"),
                QStringLiteral("EXIT STATUS"), QStringLiteral("FILES"), QStringLiteral("EXAMPLES"),
                QStringLiteral("SEE ALSO") }));

        const QString options = section(text, QStringLiteral("OPTIONS"));
        // Matches --help lines that start with two spaces and then options. For example, "  -h,
        // --help  …" captures "-h, --help", which is split into "-h" and "--help", and each must
        // appear somewhere in OPTIONS.
        const QRegularExpression optionLine(
            QStringLiteral("^  (-[^ ,]+(?:, -[^ ,]+)*)"), QRegularExpression::MultilineOption);
        int listed = 0;
        for (const QRegularExpressionMatch &m :
            optionLine.globalMatch(QString::fromUtf8(helpOf(name)))) {
            for (const QString &option : m.captured(1).split(QStringLiteral(", "))) {
                QVERIFY2(options.contains(option), qPrintable(option));
                ++listed;
            }
        }
        // The lower bound catches a help layout the pattern no longer matches, which would
        // otherwise pass with nothing checked.
        QVERIFY(listed >= 3);

        // The program's own files, in FILES with where they live.
        const QString files = section(text, QStringLiteral("FILES"));
        for (const QString &file : { settingsPath(QString()), scheduleListPath(QString()),
                 ledgerPath(QString()), ledgerChoicePath(QString()) }) {
            // tarnwick must name all four files, while tarnwick-calc only needs the settings file.
            // Each path must be a whole line indented seven spaces; the leading '\n' lets the
            // section's first line match too.
            if (name == QLatin1String("tarnwick") || file == settingsPath(QString()))
                QVERIFY2((u'\n' + files).contains(QLatin1String("\n       ") + file + u'\n'),
                    qPrintable(file + u'\n' + files));
        }
        QVERIFY2(files.contains(QLatin1String("~/.config/tarnwick")), qPrintable(files));
    }

    // tarnwick(1) names every command of the main window's menus as "Menu >
    // Entry", with its key when it has one.
    void desktopMenuCommands()
    {
        const test::Ran page = renderedPage(QStringLiteral("tarnwick"));
        const QString description
            = section(QString::fromUtf8(page.out), QStringLiteral("DESCRIPTION"));
        AppFixture app;
        MainWindow &window = app.start();
        int commands = 0;
        for (QAction *menu : window.menuBar()->actions()) {
            for (QAction *entry : menu->menu()->actions()) {
                if (entry->isSeparator())
                    continue;
                // Removes the & mnemonic markers. For example, "&File" and "&Open" with Ctrl+O
                // become "File > Open (Ctrl+O)". PortableText keeps key names independent of the
                // locale.
                QString command = QString(menu->text()).remove(u'&') + QStringLiteral(" > ")
                    + QString(entry->text()).remove(u'&');
                if (!entry->shortcut().isEmpty())
                    command += QStringLiteral(" (%1)").arg(
                        entry->shortcut().toString(QKeySequence::PortableText));
                // The command must fill a whole indented line of DESCRIPTION, so a longer entry
                // that merely contains it does not count.
                QVERIFY2(description.contains(QLatin1String("\n       ") + command + u'\n'),
                    qPrintable(command));
                ++commands;
            }
        }
        // The lower bound ensures the menus were actually walked, not an empty menu bar.
        QVERIFY(commands >= 12);
    }

    // tarnwick-calc(1): EXIT STATUS holds --help's exit statuses and nothing
    // else; EXAMPLES has a line for each way of calling it that --help's
    // usage lists.
    void calcExitStatusAndExamples()
    {
        const QString help = QString::fromUtf8(helpOf(QStringLiteral("tarnwick-calc")));
        const QString page = QString::fromUtf8(renderedPage(QStringLiteral("tarnwick-calc")).out);

        // Takes the paragraph that starts with "Exit status:" up to the first blank line, since
        // the match is non-greedy. simplified() on both sides makes man's rewrapping irrelevant.
        const QRegularExpressionMatch exitStatus
            = QRegularExpression(QStringLiteral("\n\n(Exit status:.*?)\n\n"),
                QRegularExpression::DotMatchesEverythingOption)
                  .match(help);
        QVERIFY2(exitStatus.hasMatch(), qPrintable(help));
        QCOMPARE(section(page, QStringLiteral("EXIT STATUS")).simplified(),
            exitStatus.captured(1).simplified());

        // "  or:  tarnwick-calc [--settings FILE] --sweep FROM TO STEP ...":
        // the first option that is not --settings, --file-form or --; the
        // usage of one trade has none.
        const QRegularExpression usageLine(QStringLiteral("^(?:Usage:|  or:) +tarnwick-calc (.*)$"),
            QRegularExpression::MultilineOption);
        const QStringList common
            = { QStringLiteral("--settings"), QStringLiteral("--file-form"), QStringLiteral("--") };
        QStringList modes;
        for (const QRegularExpressionMatch &m : usageLine.globalMatch(help)) {
            QString mode;
            // Brackets are stripped, so "[--settings" compares as "--settings". The first long
            // option that is not common becomes the mode. A usage with none leaves an empty mode,
            // which stands for the single-trade form.
            for (QString word : m.captured(1).split(u' ')) {
                word.remove(u'[').remove(u']');
                if (word.startsWith(QLatin1String("--")) && !common.contains(word)) {
                    mode = word;
                    break;
                }
            }
            // The --help usage needs no example, so it is not counted as a mode.
            if (mode != QLatin1String("--help"))
                modes.append(mode);
        }
        QVERIFY2(modes.size() >= 7, qPrintable(modes.join(u' ')));

        // The examples' command lines, a pipe into the program included.
        QStringList examples;
        // Example lines are indented seven spaces and may pipe into the program, as in "… |
        // tarnwick-calc …". The trailing space appended below ensures every word is framed by
        // spaces.
        const QRegularExpression exampleLine(
            QStringLiteral("^       (?:.*\\| )?tarnwick-calc( .*)$"),
            QRegularExpression::MultilineOption);
        for (const QRegularExpressionMatch &m :
            exampleLine.globalMatch(section(page, QStringLiteral("EXAMPLES"))))
            examples.append(m.captured(1) + u' ');
        for (const QString &mode : modes) {
            // A named mode needs an example containing " mode ". The empty mode needs an example
            // that contains none of the named modes, that is, a plain trade.
            const bool shown
                = std::any_of(examples.cbegin(), examples.cend(), [&](const QString &e) {
                      if (!mode.isEmpty())
                          return e.contains(u' ' + mode + u' ');
                      return std::none_of(modes.cbegin(), modes.cend(), [&](const QString &other) {
                          return !other.isEmpty() && e.contains(u' ' + other + u' ');
                      });
                  });
            QVERIFY2(shown,
                qPrintable(QStringLiteral("no example of \"%1\" among\n").arg(mode)
                    + examples.join(u'\n')));
        }
    }
};

QTEST_MAIN(TestManPages)
#include "test_man_pages.moc"
