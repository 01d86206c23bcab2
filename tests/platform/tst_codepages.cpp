/*
 * Checks the text conversions against reference data: the Windows-1251 and CP866 tables against
 * the iconv command, a Windows-1251 round trip, Windows-1251 encoding for HTML with numeric
 * character references, and the detection of text encodings from byte order marks, UTF-8 validity
 * and declared charsets. Rows are built in the _data slots, and each test slot compares one
 * function's output with its row. No widgets are involved, so the test runs under
 * QTEST_GUILESS_MAIN.
 */
#include "platform/CodePages.h"
#include "platform/HtmlCharset.h"

#include <QProcess>
#include <QTest>

using namespace kelvo;

class TestCodePages final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tablesAgreeWithIconv_data();
    void tablesAgreeWithIconv();
    void windows1251RoundTrip();
    void htmlEncodingKeepsWhatTheCodePageLacks_data();
    void htmlEncodingKeepsWhatTheCodePageLacks();
    void dataTextDecoding_data();
    void dataTextDecoding();
    void encodingGuess_data();
    void encodingGuess();
    void utf8Validation_data();
    void utf8Validation();
};

void TestCodePages::tablesAgreeWithIconv_data()
{
    QTest::addColumn<QString>("codePage");
    QTest::newRow("Windows-1251") << "CP1251";
    QTest::newRow("CP866") << "CP866";
}

void TestCodePages::tablesAgreeWithIconv()
{
    QFETCH(QString, codePage);
    QByteArray upper;
    // Only the bytes above ASCII, 0x80 to 0xFF, are compared.
    for (int b = 0x80; b <= 0xFF; ++b) {
        if (codePage == u"CP1251" && b == 0x98)
            continue; // undefined in Windows-1251; iconv refuses it
        upper.append(char(b));
    }
    QProcess iconv;
    iconv.start(
        QStringLiteral("iconv"), { QStringLiteral("-f"), codePage, QStringLiteral("-t"), QStringLiteral("UTF-8") });
    // On a system without iconv the row is skipped rather than failed.
    if (!iconv.waitForStarted())
        QSKIP("iconv is not available");
    iconv.write(upper);
    // Closing the write channel ends iconv's input, so it converts and exits; otherwise
    // waitForFinished would keep waiting for more input.
    iconv.closeWriteChannel();
    QVERIFY(iconv.waitForFinished());
    // iconv's output, in byte order, is the expected string. The whole range is decoded in one
    // call, so a table shifted by one entry shows up as a mismatch.
    const QString expected = QString::fromUtf8(iconv.readAllStandardOutput());
    const QString ours = codePage == u"CP866" ? decodeCp866(upper) : decodeWindows1251(upper);
    QCOMPARE(ours, expected);
}

void TestCodePages::windows1251RoundTrip()
{
    QByteArray all;
    for (int b = 0; b <= 0xFF; ++b)
        all.append(char(b));
    bool lossless = false;
    // All 256 bytes, 0x98 included, must decode and then encode back unchanged, with lossless set
    // to true.
    QCOMPARE(encodeWindows1251(decodeWindows1251(all), &lossless), all);
    QVERIFY(lossless);
    // Each call sets the flag again: Ω has no Windows-1251 byte, so it becomes '?' and lossless
    // turns false.
    QCOMPARE(encodeWindows1251(u"Ω", &lossless), QByteArray("?"));
    QVERIFY(!lossless);
}

void TestCodePages::htmlEncodingKeepsWhatTheCodePageLacks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // The Cyrillic letters become single bytes. Ω (U+03A9) becomes &#937;, and the emoji, two
    // UTF-16 units, becomes one reference to code point 128512 rather than two references.
    QTest::newRow("letters, a sign and a pair of surrogates")
        << QStringLiteral("Ом Ω 😀") << QByteArray("\xCE\xEC &#937; &#128512;");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("a reference first and last") << QStringLiteral("ΩаΩ") << QByteArray("&#937;\xE0&#937;");
    // Each character takes six bytes: the page outgrows one byte a character many times over.
    QTest::newRow("nothing but references") << QString(300, QChar(0x3A9)) << QByteArray("&#937;").repeated(300);
    // No surrogate here is followed by its partner, so each is written as its own reference:
    // 0xD83D is 55357 and 0xDE00 is 56832.
    QTest::newRow("surrogates without their pair")
        << (QString(QChar(0xD83D)) + u'a' + QChar(0xDE00) + QChar(0xD83D)) << QByteArray("&#55357;a&#56832;&#55357;");
}

void TestCodePages::htmlEncodingKeepsWhatTheCodePageLacks()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(encodeWindows1251ForHtml(text), bytes);
}

void TestCodePages::dataTextDecoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("Windows-1251") << QByteArray("\xC7\xE0\xEA\xEE\xED \xB9") << QStringLiteral("Закон №");
    QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xEF\xBB\xBF\xD0\x97") << QStringLiteral("З");
    QTest::newRow("UTF-8 without byte order mark") << QStringLiteral("Закон №").toUtf8() << QStringLiteral("Закон №");
    // The explicit length keeps the zero bytes of the UTF-16 data; 17 04 is U+0417 and 0A 00 is a
    // line feed.
    QTest::newRow("UTF-16LE with byte order mark (Notepad's Unicode)")
        << QByteArray("\xFF\xFE\x17\x04\x0A\x00", 6) << QStringLiteral("З\n");
    QTest::newRow("UTF-16BE with byte order mark") << QByteArray("\xFE\xFF\x04\x17", 4) << QStringLiteral("З");
    QTest::newRow("ASCII") << QByteArray("plain") << QStringLiteral("plain");
    // D0 B0 is valid UTF-8, but the final D0 is cut short, so the bytes are read as Windows-1251:
    // D0 gives Р and B0 gives °.
    QTest::newRow("Windows-1251 that looks almost like UTF-8") << QByteArray("\xD0\xB0\xD0") << QStringLiteral("Р°Р");
}

void TestCodePages::dataTextDecoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeDataText(bytes), text);
}

void TestCodePages::encodingGuess_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("charset"); // of the same bytes as a document

    QTest::newRow("Windows-1251") << QByteArray("\xC7\xE0\xEA\xEE\xED") << TextEncoding::Windows1251
                                  << QByteArray("windows-1251");
    // Text that is pure ASCII, or empty, counts as Windows-1251.
    QTest::newRow("ASCII") << QByteArray("plain") << TextEncoding::Windows1251 << QByteArray("windows-1251");
    QTest::newRow("empty") << QByteArray() << TextEncoding::Windows1251 << QByteArray("windows-1251");
    QTest::newRow("UTF-8 without byte order mark")
        << QStringLiteral("Закон").toUtf8() << TextEncoding::Utf8 << QByteArray("utf-8");
    QTest::newRow("Windows-1251 that looks almost like UTF-8")
        << QByteArray("\xD0\xB0\xD0") << TextEncoding::Windows1251 << QByteArray("windows-1251");
    // A byte order mark settles the encoding even when the bytes after it are not valid UTF-8.
    QTest::newRow("UTF-8 byte order mark, then no UTF-8")
        << QByteArray("\xEF\xBB\xBF\xC7") << TextEncoding::Utf8 << QByteArray("utf-8");
    QTest::newRow("UTF-16LE byte order mark")
        << QByteArray("\xFF\xFE\x17\x04", 4) << TextEncoding::Utf16LE << QByteArray("utf-16le");
    QTest::newRow("UTF-16BE byte order mark")
        << QByteArray("\xFE\xFF\x04\x17", 4) << TextEncoding::Utf16BE << QByteArray("utf-16be");
    // What a document declares comes before the guess, and after a byte order mark.
    QTest::newRow("declared charset") << QByteArray("<meta charset=\"KOI8-R\"><p>\xFA</p>") << TextEncoding::Windows1251
                                      << QByteArray("koi8-r");
    QTest::newRow("byte order mark before a declared charset")
        << QByteArray("\xEF\xBB\xBF<meta charset=\"koi8-r\">") << TextEncoding::Utf8 << QByteArray("utf-8");
}

void TestCodePages::encodingGuess()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, charset);
    QCOMPARE(guessTextEncoding(bytes), encoding);
    QCOMPARE(htmlCharset(bytes), charset);
}

void TestCodePages::utf8Validation_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");

    QTest::newRow("two-byte") << QByteArray("\xD0\x97") << true;
    QTest::newRow("four-byte") << QByteArray("\xF0\x9F\x98\x80") << true;
    QTest::newRow("truncated at the end") << QByteArray("a\xD0") << false;
    // Overlong: C0 AF would encode '/' in two bytes instead of one.
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << false;
    // ED A0 80 encodes U+D800, a surrogate, which UTF-8 must not carry.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    // F4 90 80 80 would be U+110000, one past the last code point.
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("lone continuation") << QByteArray("\x80") << false;
}

void TestCodePages::utf8Validation()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(isValidUtf8(bytes), valid);
}

QTEST_GUILESS_MAIN(TestCodePages)
#include "tst_codepages.moc"
