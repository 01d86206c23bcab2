/*
 * Checks that decodeLocalFileName and encodeLocalFileName turn file-name bytes into text and back
 * without loss, whether or not the bytes are UTF-8, and that a file whose name is not UTF-8 opens
 * through its decoded name with openRegularFileForReading. POSIX open and write create that file
 * straight from its name bytes.
 */
#include "platform/FolderHandle.h"
#include "platform/LocalFileNames.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace kelvo;

class TestLocalFileNames final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void fileWhoseNameIsNoUtf8Opens();
};

void TestLocalFileNames::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name"); // empty: the bytes are no UTF-8, any text will do

    QTest::newRow("nominal: ASCII") << QByteArray("/tmp/data.lwz") << QStringLiteral("/tmp/data.lwz");
    QTest::newRow("nominal: UTF-8 Cyrillic")
        << QStringLiteral("/tmp/Пример.lwz").toUtf8() << QStringLiteral("/tmp/Пример.lwz");
    QTest::newRow("nominal: outside the basic plane")
        << QStringLiteral("a\U0001F600.lwz").toUtf8() << QStringLiteral("a\U0001F600.lwz");
    // Each row from here holds bytes that are not valid UTF-8, of the kind its row name gives.
    QTest::newRow("robustness: Windows-1251") << QByteArray("/tmp/\xCF\xF0\xE8\xEC\xE5\xF0.lwz") << QString();
    QTest::newRow("robustness: a cut sequence at the end") << QByteArray("a\xD0") << QString();
    QTest::newRow("robustness: an overlong slash") << QByteArray("a\xC0\xAF.lwz") << QString();
    QTest::newRow("robustness: an encoded surrogate") << QByteArray("a\xED\xB2\x80") << QString();
    QTest::newRow("robustness: valid and invalid mixed") << QByteArray("\xD0\x9F\xFF\xD0\x9F") << QString();
}

void TestLocalFileNames::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    const QString decoded = decodeLocalFileName(bytes);
    // For invalid bytes only the round trip is checked, since no particular decoded text is
    // required.
    if (!name.isEmpty())
        QCOMPARE(decoded, name);
    // Encoding the decoded text must give back every original byte.
    QCOMPARE(encodeLocalFileName(decoded), bytes);
}

void TestLocalFileNames::fileWhoseNameIsNoUtf8Opens()
{
    const QTemporaryDir dir;
    // The name bytes are appended raw, not passed through QFile::encodeName, so they reach the
    // file system unchanged.
    const QByteArray path = QFile::encodeName(dir.path()) + "/\xCF\xF0\xE8\xEC\xE5\xF0.lwz";
    // O_CREAT with mode 0600 creates the file readable and writable by its owner only; O_CLOEXEC
    // keeps the descriptor out of child processes.
    const int file = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    QVERIFY(file >= 0);
    // These two bytes are what readFileStart must return from the reopened file.
    QCOMPARE(::write(file, "PK", 2), ssize_t(2));
    ::close(file);
    const FileDescriptor opened = openRegularFileForReading(decodeLocalFileName(path));
    QVERIFY(opened.isValid());
    QCOMPARE(readFileStart(opened.get(), 2), QByteArray("PK"));
    // Qt's own conversion loses the name.
    QVERIFY(!openRegularFileForReading(QFile::decodeName(path)).isValid());
}

QTEST_GUILESS_MAIN(TestLocalFileNames)
#include "tst_localfilenames.moc"
