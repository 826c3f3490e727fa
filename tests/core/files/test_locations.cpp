// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/commands/help_command.h"
#include "core/files/locations.h"
#include "fake_platform.h"
#include "test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tarnwick;

// Folders and files of a layout, made in a fresh temporary folder; "@" in a
// path stands for that folder.
class Layout
{
public:
    // m_ok stays false after the first failure, and && then skips the remaining mkpath and
    // writeFile calls.
    Layout(const QStringList &folders, const QStringList &files)
    {
        for (const QString &f : folders)
            m_ok = m_ok && QDir().mkpath(at(f));
        for (const QString &f : files)
            m_ok = m_ok && test::writeFile(at(f), QByteArray());
    }
    bool ok() const { return m_ok && m_dir.isValid(); }
    // A path not starting with "@" gets "@/" in front, then every "@" becomes the temporary
    // folder; an empty path stays empty, so an empty configuration folder reaches the code as
    // empty.
    QString at(const QString &path) const
    {
        QString p = path;
        if (!p.startsWith(QLatin1Char('@')) && !p.isEmpty())
            p.prepend(QLatin1String("@/"));
        return p.replace(QLatin1Char('@'), m_dir.path());
    }

private:
    // Removed with its contents when the Layout is destroyed, at the end of each row.
    QTemporaryDir m_dir;
    bool m_ok = true;
};

class TestLocations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void rule_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("help");

        // The configuration folder most rows pass; it need not exist for locations to choose it.
        const QString config = QStringLiteral("@/home/.config/tarnwick");
        const QStringList prefix
            = { QStringLiteral("usr/bin"), QStringLiteral("usr/share/tarnwick") };

        QTest::newRow("build tree: bin without share beside it")
            << QStringList { QStringLiteral("build/bin") } << QStringList()
            << QStringLiteral("@/build/bin") << config << false << QStringLiteral("@/build/bin")
            << QStringLiteral("@/build/bin");
        QTest::newRow("copied folder of its own")
            << QStringList { QStringLiteral("apps/tarnwick") } << QStringList()
            << QStringLiteral("@/apps/tarnwick") << config << false
            << QStringLiteral("@/apps/tarnwick") << QStringLiteral("@/apps/tarnwick");
        // Installed means the program folder is called bin and share/tarnwick beside it is a
        // folder: settings then go to the configuration folder and help to share/tarnwick. Every
        // other layout keeps both in the program folder.
        QTest::newRow("installed: bin with share/tarnwick beside it")
            << prefix << QStringList() << QStringLiteral("@/usr/bin") << config << true << config
            << QStringLiteral("@/usr/share/tarnwick");
        // Trailing separators on either input do not show up in the returned folders.
        QTest::newRow("installed, folders given with trailing separators")
            << prefix << QStringList() << QStringLiteral("@/usr/bin/")
            << QStringLiteral("@/home/.config/tarnwick/") << true << config
            << QStringLiteral("@/usr/share/tarnwick");
        QTest::newRow("share beside bin holds no tarnwick folder")
            << QStringList { QStringLiteral("usr/bin"), QStringLiteral("usr/share/applications") }
            << QStringList() << QStringLiteral("@/usr/bin") << config << false
            << QStringLiteral("@/usr/bin") << QStringLiteral("@/usr/bin");
        QTest::newRow("share/tarnwick is a file, not a folder")
            << QStringList { QStringLiteral("usr/bin"), QStringLiteral("usr/share") }
            << QStringList { QStringLiteral("usr/share/tarnwick") } << QStringLiteral("@/usr/bin")
            << config << false << QStringLiteral("@/usr/bin") << QStringLiteral("@/usr/bin");
        QTest::newRow("share/tarnwick beside a folder not called bin")
            << QStringList { QStringLiteral("opt/tw"), QStringLiteral("opt/share/tarnwick") }
            << QStringList() << QStringLiteral("@/opt/tw") << config << false
            << QStringLiteral("@/opt/tw") << QStringLiteral("@/opt/tw");
        // Installed but with no configuration folder, settings fall back to the program folder
        // while help still comes from share/tarnwick.
        QTest::newRow("installed without a configuration folder: settings stay with the program")
            << prefix << QStringList() << QStringLiteral("@/usr/bin") << QString() << true
            << QStringLiteral("@/usr/bin") << QStringLiteral("@/usr/share/tarnwick");
    }

    void rule()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, files);
        QFETCH(QString, program);
        QFETCH(QString, configuration);
        QFETCH(bool, installed);
        QFETCH(QString, settings);
        QFETCH(QString, help);

        const Layout layout(folders, files);
        QVERIFY(layout.ok());
        // Expected folders are expanded the same way as the inputs, so the rows can be written
        // with "@".
        const FilePlaces expected { installed, layout.at(settings), layout.at(help) };
        const FilePlaces got = locations(layout.at(program), layout.at(configuration));
        QCOMPARE(got.installed, expected.installed);
        QCOMPARE(got.settingsFolder, expected.settingsFolder);
        QCOMPARE(got.helpFolder, expected.helpFolder);

        // The running program asks through the platform, and the help
        // command opens the file in the help folder.
        test::FakePlatform fake;
        fake.appFolder = layout.at(program);
        fake.configFolder = layout.at(configuration);
        // locations(fake) reads the same two folders from the platform and must give the same
        // result as the direct call.
        QVERIFY(locations(fake) == expected);
        // The help file is always Tarnwick.hlp directly inside the help folder.
        QCOMPARE(helpFilePath(fake), expected.helpFolder + QStringLiteral("/Tarnwick.hlp"));
    }

    void settingsFolderIsMadeOnFirstUse_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<bool>("exists");

        const QStringList prefix = { QStringLiteral("usr/bin"),
            QStringLiteral("usr/share/tarnwick"), QStringLiteral("home") };
        // When installed, preparedSettingsFolder makes the configuration folder together with any
        // missing parents.
        QTest::newRow("installed: the configuration folder and its parent are made")
            << prefix << QStringList() << QStringLiteral("@/usr/bin")
            << QStringLiteral("@/home/.config/tarnwick")
            << QStringLiteral("@/home/.config/tarnwick") << true;
        // A file named .config blocks the folder: the path is still returned, nothing is made and
        // no box is shown.
        QTest::newRow("installed: a file in the way is left for the writer to report")
            << prefix << QStringList { QStringLiteral("home/.config") }
            << QStringLiteral("@/usr/bin") << QStringLiteral("@/home/.config/tarnwick")
            << QStringLiteral("@/home/.config/tarnwick") << false;
        // When not installed, the program folder is returned as it is and is not made even when
        // missing.
        QTest::newRow("portable: a missing program folder is not made")
            << QStringList() << QStringList() << QStringLiteral("@/gone/bin")
            << QStringLiteral("@/home/.config/tarnwick") << QStringLiteral("@/gone/bin") << false;
    }

    void settingsFolderIsMadeOnFirstUse()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, files);
        QFETCH(QString, program);
        QFETCH(QString, configuration);
        QFETCH(QString, settings);
        QFETCH(bool, exists);

        const Layout layout(folders, files);
        QVERIFY(layout.ok());
        test::FakePlatform fake;
        fake.appFolder = layout.at(program);
        fake.configFolder = layout.at(configuration);
        QCOMPARE(preparedSettingsFolder(fake), layout.at(settings));
        QCOMPARE(QFileInfo(layout.at(settings)).isDir(), exists);
        // No row shows a box; preparing the folder reports nothing, even when it could not be
        // made.
        QVERIFY(fake.boxes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLocations)
#include "test_locations.moc"
