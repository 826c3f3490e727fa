// SPDX-License-Identifier: GPL-3.0-or-later
// The writers against a device that is full, again and again: a file being
// replaced or appended to keeps its earlier content whole, the failure is
// reported as "Disk full", and nothing is left behind, not even blocks of a
// temporary file. The settings file goes through the same, with the
// settings commands' own messages.
#include "core/files/code_page.h"
#include "core/files/text_writer.h"
#include "core/files/write_fault.h"
#include "core/settings/settings_commands.h"
#include "fake_platform.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/statvfs.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

const QString diskFull = QStringLiteral("Error: 61\r\nDisk full");

qint64 freeBytes(const QString &folder)
{
    struct statvfs st;
    if (::statvfs(native(folder).constData(), &st) != 0)
        return -1;
    return qint64(st.f_bfree) * qint64(st.f_frsize);
}

QString bigText(int chars, int mark)
{
    QString text;
    text.reserve(chars + 64);
    while (text.size() < chars)
        text += QStringLiteral("Row %1 of cycle %2 \u00A3 1234.56\r\n").arg(text.size()).arg(mark);
    text.truncate(chars);
    return text;
}

QStringList boxes(const test::FakePlatform &fake)
{
    QStringList out;
    for (const test::FakePlatform::Box &b : fake.boxes)
        out.append(b.title + QStringLiteral(" | ") + b.text);
    return out;
}

} // namespace

class TestFullDevice : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // One attempt at a write while the device may be full: it either
    // succeeds and the file holds exactly the new bytes, or it fails with
    // one "Disk full" box and the file holds exactly what it held.
    void attempt(const QString &path, const QString &text, bool append, bool mustFail)
    {
        const QByteArray before = QFile::exists(path) ? readFile(path) : QByteArray();
        const bool existed = QFile::exists(path);
        test::FakePlatform fake;
        const int result = append ? appendfile(path, text, fake) : outputfile(path, text, fake);
        const QByteArray written = toCp1252(text) + "\r\n";
        if (result == 1) {
            QVERIFY2(!mustFail, "a write larger than the free space succeeded");
            QVERIFY(fake.boxes.isEmpty());
            QCOMPARE(readFile(path), append ? before + written : written);
            return;
        }
        QCOMPARE(boxes(fake), QStringList { QStringLiteral("Error! | ") + diskFull });
        QCOMPARE(QFile::exists(path), existed);
        if (existed)
            QVERIFY2(readFile(path) == before, "the earlier content was not kept");
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() { m_dir.reset(); }

    // Thirty cycles on a 2 MB device: filled to a random few bytes, a
    // megabyte of results replaced, appended and a settings file saved
    // over; then a small write that may or may not fit; then the space is
    // given back. After every step the files are whole and the free space
    // is what it was: no temporary file, no lost block.
    void repeatedFullDeviceCycles()
    {
        const QString folder = m_dir->filePath(QStringLiteral("stick"));
        TmpfsMount device(folder, "2m");
        REQUIRE_GUARD(device);
        const QString root = folder + u'/';
        const QString results = folder + QStringLiteral("/Statistics.txt");
        const QString filler = folder + QStringLiteral("/filler");

        test::FakePlatform fake;
        FeePanelModel panel;
        QCOMPARE(ctlinit(root, panel, fake).panel, ShownPanel::Fees); // writes the defaults
        QVERIFY(fake.boxes.isEmpty());
        const QByteArray settings = readFile(settingsPath(root));
        QCOMPARE(settings.size(), 72);
        QCOMPARE(outputfile(results, bigText(20000, 0), fake), 1);

        QRandomGenerator random(20261213);
        const qint64 leaves[] = { 0, 1, 100, 4095, 4096, 8192, 65536, 300000 };
        for (int cycle = 1; cycle <= 30; ++cycle) {
            const qint64 leave = leaves[random.bounded(int(std::size(leaves)))];
            QVERIFY(fillDevice(filler, leave));
            const QStringList files = entries(folder);
            const qint64 free = freeBytes(folder);
            const QString megabyte = bigText(1 << 20, cycle);

            attempt(results, megabyte, false, true);
            QCOMPARE(freeBytes(folder), free);
            attempt(results, megabyte, true, true);
            QCOMPARE(freeBytes(folder), free);

            // Saving settings that do not fit (a trade text of a megabyte):
            // the writer's box, then the settings' own.
            test::FakePlatform saving;
            const TradeTexts trade { megabyte, QStringLiteral("5"), QStringLiteral("6") };
            QCOMPARE(savefile(root, panel, trade, saving), 0);
            QCOMPARE(boxes(saving),
                (QStringList { QStringLiteral("Error! | ") + diskFull,
                    QStringLiteral("Error! | Error Saving Config File") }));
            QCOMPARE(readFile(settingsPath(root)), settings);
            QCOMPARE(freeBytes(folder), free);
            QCOMPARE(entries(folder), files);

            // A small result that fits or not, whole either way.
            attempt(results, bigText(int(random.bounded(6000)), cycle), random.bounded(2), false);
            QCOMPARE(entries(folder), files);

            QVERIFY(QFile::remove(filler));
        }

        // With room again, the settings load as they were last saved.
        FeePanelModel restarted;
        test::FakePlatform quiet;
        const InitResult init = ctlinit(root, restarted, quiet);
        QCOMPARE(init.panel, ShownPanel::Trade);
        QVERIFY(quiet.boxes.isEmpty());
        QCOMPARE(restarted.row(FeeRow::Max).text, QStringLiteral("39.99"));
    }

    // /dev/full takes nothing: both writers say "Disk full", for a small and
    // for a large text.
    void devFull_data()
    {
        QTest::addColumn<bool>("append");
        QTest::addColumn<int>("chars");
        QTest::newRow("append a line") << true << 10;
        QTest::newRow("append a megabyte") << true << (1 << 20);
        QTest::newRow("replace with a line") << false << 10;
        QTest::newRow("replace with a megabyte") << false << (1 << 20);
    }

    void devFull()
    {
        QFETCH(bool, append);
        QFETCH(int, chars);
        const QString path = QStringLiteral("/dev/full");
        if (!QFileInfo(path).exists())
            QSKIP("no /dev/full here");
        test::FakePlatform fake;
        const QString text = bigText(chars, 0);
        QCOMPARE(append ? appendfile(path, text, fake) : outputfile(path, text, fake), 0);
        QCOMPARE(boxes(fake), QStringList { QStringLiteral("Error! | ") + diskFull });
        QVERIFY(QFileInfo(path).exists());
    }

    // Where no device can be mounted the same cycles run on a device that
    // fills up at a random byte of each write (the writers' fault hook):
    // replacing, appending and saving settings, each with a megabyte.
    void injectedFullDeviceCycles()
    {
        const QString folder = m_dir->path();
        const QString root = folder + u'/';
        const QString results = folder + QStringLiteral("/Statistics.txt");
        test::FakePlatform fake;
        FeePanelModel panel;
        ctlinit(root, panel, fake);
        QVERIFY(fake.boxes.isEmpty());
        const QByteArray settings = readFile(settingsPath(root));
        QCOMPARE(outputfile(results, bigText(20000, 0), fake), 1);
        const QStringList files = entries(folder);

        QRandomGenerator random(61);
        for (int cycle = 1; cycle <= 30; ++cycle) {
            const QString megabyte = bigText(1 << 20, cycle);
            // Below the size of every text written here, line breaks dropped.
            const qint64 at = random.bounded(900000);
            testing::ScopedWriteFault full({ at, ENOSPC });
            attempt(results, megabyte, false, true);
            attempt(results, megabyte, true, true);
            test::FakePlatform saving;
            QCOMPARE(savefile(root, panel, TradeTexts { megabyte, {}, {} }, saving), 0);
            QCOMPARE(saving.boxes.size(), 2);
            QCOMPARE(saving.boxes[1].text, QStringLiteral("Error Saving Config File"));
            QCOMPARE(readFile(settingsPath(root)), settings);
            QCOMPARE(entries(folder), files);
        }
    }
};

QTEST_GUILESS_MAIN(TestFullDevice)
#include "test_full_device.moc"
