// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/file_error.h"
#include "core/files/line_reader.h"
#include "core/files/paths.h"
#include "core/files/text_writer.h"
#include "fake_platform.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarnwick;

class TestFilesSmoke : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // outputfile writes a line ending in CR LF and appendfile adds another; the pound sign is
    // stored as the single byte 0xA3, and readTextLines decodes it back. Both writers return 1 on
    // success and show no box.
    void writeAppendReadBack()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        test::FakePlatform fake;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        QCOMPARE(outputfile(path, QStringLiteral("\u00a3 1"), fake), 1);
        QCOMPARE(appendfile(path, QStringLiteral("B"), fake), 1);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("\xa3 1\r\nB\r\n"));
        const TextLines read = readTextLines(path, 2);
        QCOMPARE(read.lines, (QStringList { QStringLiteral("\u00a3 1"), QStringLiteral("B") }));
        QVERIFY(!read.error.failed());
        QCOMPARE(fileexist(path), 1);
        QVERIFY(fake.boxes.isEmpty());
    }

    // Writing into a folder that does not exist returns 0 and shows exactly one box with 76's
    // text, naming the full path.
    void missingFolderIs76()
    {
        QTemporaryDir dir;
        test::FakePlatform fake;
        const QString path = dir.filePath(QStringLiteral("no/out.txt"));
        QCOMPARE(outputfile(path, QString(), fake), 0);
        QCOMPARE(fake.boxes.size(), 1);
        QCOMPARE(fake.boxes[0].title, QStringLiteral("File Save Error!"));
        QCOMPARE(fake.boxes[0].text,
            QStringLiteral("Error, ") + path
                + QStringLiteral("\r\n path is read-only or not accessable"));
    }
};

QTEST_GUILESS_MAIN(TestFilesSmoke)
#include "test_files_smoke.moc"
