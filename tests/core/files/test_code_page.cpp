// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/code_page.h"

#include <QTest>

using namespace tarnwick;

class TestCodePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a string with its Windows-1252 bytes. Both directions use the same rows, so
    // every mapping here must be one-to-one.
    void windows1252_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ASCII and CR LF")
            << QStringLiteral("Net profit\r\n") << QByteArray("Net profit\r\n");
        QTest::newRow("pound sign is 0xA3") << QStringLiteral("\u00a3") << QByteArray("\xa3");
        QTest::newRow("euro sign is 0x80") << QStringLiteral("\u20ac") << QByteArray("\x80");
        QTest::newRow("Latin-1 letters")
            << QStringLiteral("\u00e9\u00ff") << QByteArray("\xe9\xff");
        QTest::newRow("code page letters above 0x80")
            << QStringLiteral("\u0160\u017e\u0178\u2122") << QByteArray("\x8a\x9e\x9f\x99");
        // The five bytes that Windows-1252 leaves unassigned decode to the C1 control characters
        // with the same value, so reading them loses nothing.
        QTest::newRow("unassigned byte keeps its control character") << QStringLiteral(
            "\u0081\u008d\u008f\u0090\u009d") << QByteArray("\x81\x8d\x8f\x90\x9d");
        // The byte array is given an explicit length of 3 because the char pointer constructor
        // would stop at the NUL.
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")
                             << QByteArray("a\0b", 3);
    }

    void windows1252()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // The row is compared both ways, which proves that encoding and decoding agree.
        QCOMPARE(toCp1252(text), bytes);
        QCOMPARE(fromCp1252(bytes), text);
    }

    void charactersTheCodePageCannotHoldBecomeOneQuestionMark_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("outside Latin-1") << QStringLiteral("x\u0100\u4e2dy") << QByteArray("x??y");
        // Byte 0x80 holds the euro sign, so U+0080 has no byte of its own.
        QTest::newRow("control character 0x80") << QStringLiteral("\u0080") << QByteArray("?");
        // The emoji is two QChars in UTF-16 but becomes a single '?'. The literal is split before
        // "b" so the hex escape cannot absorb it.
        QTest::newRow("outside the basic plane") << QString::fromUtf8("a\xf0\x9f\x98\x80"
                                                                      "b")
                                                 << QByteArray("a?b");
        QTest::newRow("lone surrogate")
            << QString(QChar(0xD800)) + QStringLiteral("b") << QByteArray("?b");
    }

    void charactersTheCodePageCannotHoldBecomeOneQuestionMark()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toCp1252(text), bytes);
    }

    // All 256 byte values must survive a decode and re-encode, including the unassigned ones.
    void everyByteReadsBackAndWritesOutUnchanged()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(toCp1252(fromCp1252(all)), all);
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "test_code_page.moc"
