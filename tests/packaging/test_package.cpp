// SPDX-License-Identifier: GPL-3.0-or-later
#include "install_support.h"
#include "test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>

using namespace tarnwick;

// initTestCase builds the .deb once, reads its control fields and unpacks it under m_dir/root.
// Every later test reads those results, so it must run first.
class TestPackage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void controlFields_data();
    void controlFields();
    void contents();
    void copyright();
    void changelog();
    void compressedAsDebianAsks_data();
    void compressedAsDebianAsks();
    void launcherEntryAndMetainfo();
    void lintian();

private:
    // Maps a package path such as "usr/bin/tarnwick" to its unpacked copy.
    QString extracted(const QString &path) const
    {
        return m_dir.filePath(QStringLiteral("root/") + path);
    }

    QTemporaryDir m_dir;
    // The path of the built .deb file.
    QString m_deb;
    // The output of dpkg-deb -f: every control field, with continuation lines indented.
    QString m_fields;
    QStringList m_files; // the package's files, "usr/bin/tarnwick"
};

void TestPackage::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    QVERIFY(m_dir.isValid());
    // The package of the build tree, as `make deb` makes it, into a folder of
    // the test's own.
    const QString out = m_dir.filePath(QStringLiteral("out"));
    // CPack with the DEB generator writes into a folder of the test's own, so an existing package
    // in the build tree is never read.
    const test::Ran cpack = test::runProgram(QStringLiteral(TARNWICK_CPACK),
        { QStringLiteral("--config"), QStringLiteral(TARNWICK_BUILD_DIR "/CPackConfig.cmake"),
            QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out });
    QVERIFY2(cpack.exitCode == 0, (cpack.out + cpack.err).constData());

    // The file name follows tarnwick_<version>_<architecture>.deb, with the architecture taken
    // from dpkg, for example amd64.
    const test::Ran arch
        = test::runProgram(QStringLiteral("dpkg"), { QStringLiteral("--print-architecture") });
    QCOMPARE(arch.exitCode, 0);
    m_deb = out + QStringLiteral("/tarnwick_" TARNWICK_VERSION "_")
        + QString::fromLatin1(arch.out.trimmed()) + QStringLiteral(".deb");
    // If the expected file is missing, the failure message lists what CPack did write.
    QVERIFY2(QFileInfo(m_deb).isFile(), qPrintable(QDir(out).entryList().join(u' ')));

    const test::Ran fields
        = test::runProgram(QStringLiteral("dpkg-deb"), { QStringLiteral("-f"), m_deb });
    QCOMPARE(fields.exitCode, 0);
    m_fields = QString::fromUtf8(fields.out);
    // -x unpacks the file tree only. The control fields were already captured above.
    const test::Ran unpack = test::runProgram(QStringLiteral("dpkg-deb"),
        { QStringLiteral("-x"), m_deb, m_dir.filePath(QStringLiteral("root")) });
    QVERIFY2(unpack.exitCode == 0, unpack.err.constData());
    // Only regular files are kept, so the screenshot check in launcherEntryAndMetainfo compares
    // pictures against files and never folders.
    for (const QString &entry : test::tree(m_dir.filePath(QStringLiteral("root")))) {
        if (QFileInfo(extracted(entry)).isFile())
            m_files.append(entry);
    }
}

void TestPackage::controlFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pattern"); // the whole value, continuation lines included

    QTest::newRow("Package") << QStringLiteral("Package") << QStringLiteral("tarnwick");
    QTest::newRow("Version") << QStringLiteral("Version") << QStringLiteral(TARNWICK_VERSION);
    QTest::newRow("Section") << QStringLiteral("Section") << QStringLiteral("misc");
    QTest::newRow("Maintainer: a name and an address")
        << QStringLiteral("Maintainer") << QStringLiteral("[^<>]+ <[^<>@ ]+@[^<> ]+>");
    // dpkg-shlibdeps's libraries (Qt Charts for the sell price explorer,
    // Qt SQL for the ledger), the font the forms are drawn in and the SQLite
    // driver plugin.
    QTest::newRow("Depends")
        << QStringLiteral("Depends")
        << QStringLiteral(
               "(?=.*\\bfonts-liberation\\b)(?=.*\\blibqt6sql6-sqlite\\b)"
               "(?=.*\\blibqt6sql6 \\(>= 6)(?=.*\\blibqt6widgets6 \\(>= 6)"
               "(?=.*\\blibqt6charts6 \\(>= 6)"
               "(?=.*\\blibqt6core6 \\(>= 6)(?=.*\\blibc6 \\(>= )(?=.*\\blibstdc\\+\\+6\\b).*");
    QTest::newRow("Description: a summary and a longer text")
        << QStringLiteral("Description")
        << QStringLiteral("share dealing calculator\n Tarnwick works out .*\n \\.\n "
                          "tarnwick-calc gives .*");
}

void TestPackage::controlFields()
{
    QFETCH(QString, field);
    QFETCH(QString, pattern);
    // Takes the value after "Field: " up to the first newline followed by a non-space character or
    // the end. Continuation lines begin with a space, so they stay in the value. For example, the
    // four-line Description is captured whole.
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("^%1: (.*?)\n(?=\\S|$)").arg(field),
            QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption)
              .match(m_fields);
    QVERIFY2(m.hasMatch(), qPrintable(m_fields));
    // anchoredPattern makes the pattern cover the entire value, so a field with extra text fails.
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                 QRegularExpression::DotMatchesEverythingOption)
                 .match(m.captured(1))
                 .hasMatch(),
        qPrintable(m.captured(1)));
}

void TestPackage::contents()
{
    const test::Ran list
        = test::runProgram(QStringLiteral("dpkg-deb"), { QStringLiteral("-c"), m_deb });
    QCOMPARE(list.exitCode, 0);
    // "-rwxr-xr-x root/root 123 2026-12-13 13:00 ./usr/bin/tarnwick"
    QStringList files;
    for (const QString &line : QString::fromUtf8(list.out).split(u'\n', Qt::SkipEmptyParts)) {
        // Expects the six columns of the example above. Folder lines start with 'd' and are
        // skipped; only regular files, which start with '-', are compared.
        const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
        QVERIFY2(columns.size() == 6, qPrintable(line));
        // Every entry, folders included, must be owned by root/root.
        QCOMPARE(columns.at(1), QStringLiteral("root/root"));
        if (columns.at(0).startsWith(u'-'))
            files.append(columns.at(0) + u' ' + columns.at(5));
    }
    // The whole string is sorted, and '-' sorts before 'x', so the rw- files come before the two
    // executables in the expected list.
    files.sort();
    QCOMPARE(files,
        QStringList({
            QStringLiteral(
                "-rw-r--r-- ./usr/share/applications/io.github.tarnwick.Tarnwick.desktop"),
            QStringLiteral("-rw-r--r-- ./usr/share/doc/tarnwick/changelog.gz"),
            QStringLiteral("-rw-r--r-- ./usr/share/doc/tarnwick/copyright"),
            QStringLiteral(
                "-rw-r--r-- "
                "./usr/share/icons/hicolor/256x256/apps/io.github.tarnwick.Tarnwick.png"),
            QStringLiteral(
                "-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/io.github.tarnwick.Tarnwick.png"),
            QStringLiteral(
                "-rw-r--r-- "
                "./usr/share/icons/hicolor/scalable/apps/io.github.tarnwick.Tarnwick.svg"),
            QStringLiteral("-rw-r--r-- ./usr/share/man/man1/tarnwick-calc.1.gz"),
            QStringLiteral("-rw-r--r-- ./usr/share/man/man1/tarnwick.1.gz"),
            QStringLiteral(
                "-rw-r--r-- ./usr/share/metainfo/io.github.tarnwick.Tarnwick.metainfo.xml"),
            QStringLiteral("-rw-r--r-- ./usr/share/tarnwick/Tarnwick.hlp"),
            QStringLiteral("-rw-r--r-- ./usr/share/tarnwick/explorer.png"),
            QStringLiteral("-rw-r--r-- ./usr/share/tarnwick/holdings.png"),
            QStringLiteral("-rwxr-xr-x ./usr/bin/tarnwick"),
            QStringLiteral("-rwxr-xr-x ./usr/bin/tarnwick-calc"),
        }));
}

void TestPackage::copyright()
{
    // Debian's machine-readable form: every file the developers', under the
    // GPL version 3 or later, whose text the system holds.
    const QString text = QString::fromUtf8(
        test::readFile(extracted(QStringLiteral("usr/share/doc/tarnwick/copyright"))));
    QVERIFY2(text.startsWith(QLatin1String(
                 "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")),
        qPrintable(text));
    QVERIFY2(text.contains(QLatin1String(
                 "\n\nFiles: *\nCopyright: 2026 The Tarnwick developers\nLicense: GPL-3+\n")),
        qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("\n\nLicense: GPL-3+\n This program is free software")),
        qPrintable(text));
    QVERIFY2(
        text.contains(QLatin1String("\"/usr/share/common-licenses/GPL-3\"")), qPrintable(text));
    QVERIFY(QFileInfo(QStringLiteral("/usr/share/common-licenses/GPL-3")).isFile());
}

void TestPackage::changelog()
{
    // CHANGELOG.md's versions, newest first, each an entry of a Debian
    // changelog that dpkg reads without a complaint.
    QStringList versions;
    // Headings such as "## <version> (…" give the version. They are collected in the file's order,
    // newest first.
    const QRegularExpression heading(
        QStringLiteral("^## (\\S+) \\("), QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &m : heading.globalMatch(QString::fromUtf8(
             test::readFile(QStringLiteral(TARNWICK_SOURCE_DIR "/CHANGELOG.md")))))
        versions.append(m.captured(1));
    QVERIFY(!versions.isEmpty());
    // The newest CHANGELOG.md entry must be the version being built.
    QCOMPARE(versions.first(), QStringLiteral(TARNWICK_VERSION));

    const test::Ran unpacked = test::runProgram(QStringLiteral("gzip"),
        { QStringLiteral("-dc"),
            extracted(QStringLiteral("usr/share/doc/tarnwick/changelog.gz")) });
    QCOMPARE(unpacked.exitCode, 0);
    const QString plain = m_dir.filePath(QStringLiteral("changelog"));
    QVERIFY(test::writeFile(plain, unpacked.out));
    // --all -S Version prints each entry's version on its own line. These must equal
    // CHANGELOG.md's versions in the same order, and any warning on standard error fails the test.
    const test::Ran parsed = test::runProgram(QStringLiteral("dpkg-parsechangelog"),
        { QStringLiteral("-l"), plain, QStringLiteral("--all"), QStringLiteral("-S"),
            QStringLiteral("Version") });
    QCOMPARE(parsed.err, QByteArray());
    QCOMPARE(parsed.exitCode, 0);
    QCOMPARE(QString::fromUtf8(parsed.out).split(u'\n', Qt::SkipEmptyParts), versions);
    // The first line must be this version's entry, for unstable with medium urgency.
    QVERIFY2(
        unpacked.out.startsWith("tarnwick (" TARNWICK_VERSION ") unstable; urgency=medium\n\n"),
        unpacked.out.constData());
}

void TestPackage::compressedAsDebianAsks_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("changelog") << QStringLiteral("usr/share/doc/tarnwick/changelog.gz");
    QTest::newRow("tarnwick(1)") << QStringLiteral("usr/share/man/man1/tarnwick.1.gz");
    QTest::newRow("tarnwick-calc(1)") << QStringLiteral("usr/share/man/man1/tarnwick-calc.1.gz");
}

void TestPackage::compressedAsDebianAsks()
{
    // gzip -9n: deflate, no file name and no time in the header (the same
    // bytes from every build), the best compression.
    QFETCH(QString, path);
    // Reads the fixed 10-byte gzip header: two magic bytes, the method, the flags, four bytes of
    // time, the extra flags and the system.
    const QByteArray header = test::readFile(extracted(path)).left(10);
    QCOMPARE(header.size(), 10);
    // The gzip magic followed by method 8, deflate.
    QCOMPARE(header.left(3), QByteArray("\x1f\x8b\x08", 3));
    QCOMPARE(int(header.at(3)), 0); // no name, comment or extra field
    QCOMPARE(header.mid(4, 4), QByteArray(4, '\0')); // no time
    QCOMPARE(int(header.at(8)), 2); // the slowest, best compression
}

void TestPackage::launcherEntryAndMetainfo()
{
    const QString desktop
        = extracted(QStringLiteral("usr/share/applications/io.github.tarnwick.Tarnwick.desktop"));
    // Any output from desktop-file-validate, even a hint, fails the test.
    const test::Ran desktopCheck
        = test::runProgram(QStringLiteral("desktop-file-validate"), { desktop });
    QCOMPARE(desktopCheck.out + desktopCheck.err, QByteArray());
    QCOMPARE(desktopCheck.exitCode, 0);

    // The whole tree: the metainfo, and the launcher entry it names.
    const test::Ran metainfoCheck = test::runProgram(QStringLiteral("appstreamcli"),
        { QStringLiteral("validate-tree"), QStringLiteral("--no-net"),
            m_dir.filePath(QStringLiteral("root")) });
    QVERIFY2(metainfoCheck.exitCode == 0, (metainfoCheck.out + metainfoCheck.err).constData());

    // The entry starts the installed program, with an icon the package has
    // in every size.
    const QString entry = QString::fromUtf8(test::readFile(desktop));
    QVERIFY2(entry.contains(QLatin1String("\nExec=tarnwick\n")), qPrintable(entry));
    QVERIFY2(
        entry.contains(QLatin1String("\nIcon=io.github.tarnwick.Tarnwick\n")), qPrintable(entry));
    QVERIFY2(entry.contains(QLatin1String("\nCategories=Office;Finance;\n")), qPrintable(entry));
    QVERIFY2(entry.contains(QLatin1String("\nGenericName=Share dealing calculator\n")),
        qPrintable(entry));
    QVERIFY(QFileInfo(extracted(QStringLiteral("usr/bin/tarnwick"))).isExecutable());

    // The release is this version.
    QXmlStreamReader xml(test::readFile(
        extracted(QStringLiteral("usr/share/metainfo/io.github.tarnwick.Tarnwick.metainfo.xml"))));
    QStringList releases;
    QStringList screenshots;
    // readNext runs on every pass, and the image check looks at that same token. readElementText
    // then moves past the image's end element, so the next pass continues after it.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement
            && xml.name() == QLatin1String("release"))
            releases.append(xml.attributes().value(QLatin1String("version")).toString());
        if (xml.isStartElement() && xml.name() == QLatin1String("image"))
            screenshots.append(xml.readElementText());
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Exactly one release must be listed, and it must be this version.
    QCOMPARE(releases, QStringList { QStringLiteral(TARNWICK_VERSION) });
    // Every screenshot is the repository's copy of a picture the package
    // installs.
    QVERIFY(!screenshots.isEmpty());
    const QString repository
        = QStringLiteral("https://raw.githubusercontent.com/tarnwick/tarnwick/main/");
    // Each screenshot address, with the repository prefix removed, must name a PNG in the source
    // tree that is byte-equal to some file the package installs.
    for (const QString &url : std::as_const(screenshots)) {
        QVERIFY2(url.startsWith(repository), qPrintable(url));
        const QByteArray picture
            = test::readFile(QStringLiteral(TARNWICK_SOURCE_DIR "/") + url.mid(repository.size()));
        QVERIFY2(picture.startsWith("\x89PNG\r\n\x1a\n"), qPrintable(url));
        QVERIFY2(
            std::any_of(m_files.cbegin(), m_files.cend(),
                [&](const QString &file) { return test::readFile(extracted(file)) == picture; }),
            qPrintable(url));
    }
}

void TestPackage::lintian()
{
    // Debian's own check of the whole package: no error and no warning. The
    // information tags are shown; packaging/lintian-notes.md says why each
    // that remains in the package of make deb is there.
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    // Without lintian the test is skipped rather than failed.
    if (lintian.isEmpty())
        QSKIP("lintian is not installed (make test-deps installs it)");
    // --fail-on makes lintian exit non-zero on errors and warnings. --display-info adds the I:
    // tags, which are only shown in the log.
    const test::Ran ran = test::runProgram(lintian,
        { QStringLiteral("--display-info"), QStringLiteral("--fail-on"),
            QStringLiteral("error,warning"), m_deb });
    const QString report = QString::fromUtf8(ran.out);
    qInfo().noquote() << "lintian:"
                      << (report.isEmpty() ? QStringLiteral("nothing to report") : report);
    QStringList faults;
    // The E: and W: lines are collected so that a failure message names each tag, not just the
    // exit code.
    for (const QString &line : report.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("E: ")) || line.startsWith(QLatin1String("W: ")))
            faults.append(line);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QVERIFY2(ran.exitCode == 0, (ran.out + ran.err).constData());
}

QTEST_GUILESS_MAIN(TestPackage)
#include "test_package.moc"
