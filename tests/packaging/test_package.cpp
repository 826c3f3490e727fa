// SPDX-License-Identifier: GPL-3.0-or-later
#include "install_support.h"
#include "test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace tarnwick;

class TestPackage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void controlFields_data();
    void controlFields();
    void contents();
    void launcherEntryAndMetainfo();

private:
    QString extracted(const QString &path) const
    {
        return m_dir.filePath(QStringLiteral("root/") + path);
    }

    QTemporaryDir m_dir;
    QString m_deb;
    QString m_fields;
};

void TestPackage::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    QVERIFY(m_dir.isValid());
    // The package of the build tree, as `make deb` makes it, into a folder of
    // the test's own.
    const QString out = m_dir.filePath(QStringLiteral("out"));
    const test::Ran cpack = test::runProgram(QStringLiteral(TARNWICK_CPACK),
        { QStringLiteral("--config"), QStringLiteral(TARNWICK_BUILD_DIR "/CPackConfig.cmake"),
            QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out });
    QVERIFY2(cpack.exitCode == 0, (cpack.out + cpack.err).constData());

    const test::Ran arch
        = test::runProgram(QStringLiteral("dpkg"), { QStringLiteral("--print-architecture") });
    QCOMPARE(arch.exitCode, 0);
    m_deb = out + QStringLiteral("/tarnwick_" TARNWICK_VERSION "_")
        + QString::fromLatin1(arch.out.trimmed()) + QStringLiteral(".deb");
    QVERIFY2(QFileInfo(m_deb).isFile(), qPrintable(QDir(out).entryList().join(u' ')));

    const test::Ran fields
        = test::runProgram(QStringLiteral("dpkg-deb"), { QStringLiteral("-f"), m_deb });
    QCOMPARE(fields.exitCode, 0);
    m_fields = QString::fromUtf8(fields.out);
    const test::Ran unpack = test::runProgram(QStringLiteral("dpkg-deb"),
        { QStringLiteral("-x"), m_deb, m_dir.filePath(QStringLiteral("root")) });
    QVERIFY2(unpack.exitCode == 0, unpack.err.constData());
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
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("^%1: (.*?)\n(?=\\S|$)").arg(field),
            QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption)
              .match(m_fields);
    QVERIFY2(m.hasMatch(), qPrintable(m_fields));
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
        const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
        QVERIFY2(columns.size() == 6, qPrintable(line));
        QCOMPARE(columns.at(1), QStringLiteral("root/root"));
        if (columns.at(0).startsWith(u'-'))
            files.append(columns.at(0) + u' ' + columns.at(5));
    }
    files.sort();
    QCOMPARE(files,
        QStringList({
            QStringLiteral(
                "-rw-r--r-- ./usr/share/applications/io.github.tarnwick.Tarnwick.desktop"),
            QStringLiteral(
                "-rw-r--r-- "
                "./usr/share/icons/hicolor/256x256/apps/io.github.tarnwick.Tarnwick.png"),
            QStringLiteral(
                "-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/io.github.tarnwick.Tarnwick.png"),
            QStringLiteral(
                "-rw-r--r-- "
                "./usr/share/icons/hicolor/scalable/apps/io.github.tarnwick.Tarnwick.svg"),
            QStringLiteral("-rw-r--r-- ./usr/share/man/man1/tarnwick-calc.1"),
            QStringLiteral("-rw-r--r-- ./usr/share/man/man1/tarnwick.1"),
            QStringLiteral(
                "-rw-r--r-- ./usr/share/metainfo/io.github.tarnwick.Tarnwick.metainfo.xml"),
            QStringLiteral("-rw-r--r-- ./usr/share/tarnwick/Tarnwick.hlp"),
            QStringLiteral("-rw-r--r-- ./usr/share/tarnwick/explorer.png"),
            QStringLiteral("-rwxr-xr-x ./usr/bin/tarnwick"),
            QStringLiteral("-rwxr-xr-x ./usr/bin/tarnwick-calc"),
        }));
}

void TestPackage::launcherEntryAndMetainfo()
{
    const QString desktop
        = extracted(QStringLiteral("usr/share/applications/io.github.tarnwick.Tarnwick.desktop"));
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
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement
            && xml.name() == QLatin1String("release"))
            releases.append(xml.attributes().value(QLatin1String("version")).toString());
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(releases, QStringList { QStringLiteral(TARNWICK_VERSION) });
}

QTEST_GUILESS_MAIN(TestPackage)
#include "test_package.moc"
