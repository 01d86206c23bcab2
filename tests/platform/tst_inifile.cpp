/*
 * Checks the INI reader TIniFile against files written into a temporary folder: each test writes
 * bytes with the write helper, builds a TIniFile on the returned path and compares what its
 * readers give back. Data-driven slots pair a _data function, which declares columns and fills
 * rows, with a body that fetches one row at a time. The cases cover name matching without regard
 * to case, trimming and quote removal, several encodings and line ends, the byte limit on name
 * lists, number parsing under different locales, and refusal of an oversized file.
 */
#include "common/TestSupport.h"
#include "platform/IniFile.h"
#include "platform/RuntimeErrors.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvo;

using namespace kelvo::test;

class TestIniFile final : public QObject
{
    Q_OBJECT

private:
    // Holds every file the tests write; QTemporaryDir removes the folder and its content when the
    // test object is destroyed.
    QTemporaryDir m_dir;

    // Writes bytes under name in the temporary folder and returns the path that the tests hand to
    // TIniFile; without a name every call targets file.ini.
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("file.ini"))
    {
        return writeFile(QDir(m_dir.path()), name, bytes);
    }

private Q_SLOTS:
    void readString_data();
    void readString();
    void decoding_data();
    void decoding();
    void missingOrUnusableFileReadsAsEmpty();
    void sectionNamesInFileOrder();
    void nameListsStopAtTheirByteLimit();
    void numbersAndBooleans_data();
    void numbersAndBooleans();
    void oversizedFileIsRefused();
};

void TestIniFile::readString_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Must equal the default that readString passes, so rows expecting it prove the key was not
    // found.
    const QString fallback = QStringLiteral("<default>");
    QTest::newRow("nominal: plain value") << QByteArray("[S]\r\nKey=value\r\n") << "S"
                                          << "Key"
                                          << "value";
    QTest::newRow("nominal: names ignore case") << QByteArray("[Header]\nTITLE=x\n") << "header"
                                                << "title"
                                                << "x";
    // The bytes come from windowsText, as in the Windows-1251 decoding rows, so case folding must
    // work on Cyrillic letters, not only ASCII.
    QTest::newRow("nominal: Cyrillic names ignore case")
        << windowsText(QStringLiteral("[Раздел]\nКлюч=да\n")) << QStringLiteral("РАЗДЕЛ") << QStringLiteral("ключ")
        << QStringLiteral("да");
    QTest::newRow("nominal: blanks around key and value trimmed") << QByteArray("[S]\n  Key \t=  a b \t\n") << "S"
                                                                  << "Key"
                                                                  << "a b";
    QTest::newRow("nominal: value keeps later equals signs") << QByteArray("[S]\nK=a=b\n") << "S"
                                                             << "K"
                                                             << "a=b";
    QTest::newRow("nominal: empty value is empty, not the default") << QByteArray("[S]\nK=\n") << "S"
                                                                    << "K"
                                                                    << "";
    QTest::newRow("nominal: double quotes removed") << QByteArray("[S]\nK=\" a \"\n") << "S"
                                                    << "K"
                                                    << " a ";
    QTest::newRow("nominal: single quotes removed") << QByteArray("[S]\nK='b'\n") << "S"
                                                    << "K"
                                                    << "b";
    // A value is unquoted only when its first and last characters are the same quote mark; here
    // they differ, and a lone quote in the next row stays because one character cannot be both.
    QTest::newRow("nominal: unmatched quotes kept") << QByteArray("[S]\nK=\"b'\n") << "S"
                                                    << "K"
                                                    << "\"b'";
    QTest::newRow("nominal: a lone quote kept") << QByteArray("[S]\nK=\"\n") << "S"
                                                << "K"
                                                << "\"";
    QTest::newRow("nominal: first key of a name wins") << QByteArray("[S]\nK=1\nk=2\n") << "S"
                                                       << "K"
                                                       << "1";
    // Lookups see only the first section named S; B sits in the second one, [s], so the default
    // comes back even though the key exists.
    QTest::newRow("nominal: first section of a name wins") << QByteArray("[S]\nA=1\n[s]\nA=2\nB=3\n") << "S"
                                                           << "B" << fallback;
    // The header name runs from the first '[' to the last ']' on the line, giving a]b, and the
    // text after it is dropped.
    QTest::newRow("nominal: section header closes at its last bracket") << QByteArray("[a]b] trailing\nK=v\n") << "a]b"
                                                                        << "K"
                                                                        << "v";
    QTest::newRow("nominal: indented section header") << QByteArray("  [S]\nK=v\n") << "S"
                                                      << "K"
                                                      << "v";
    QTest::newRow("robustness: missing key gives default") << QByteArray("[S]\nK=v\n") << "S"
                                                           << "X" << fallback;
    QTest::newRow("robustness: missing section gives default") << QByteArray("[S]\nK=v\n") << "T"
                                                               << "K" << fallback;
    QTest::newRow("robustness: line without equals is no key") << QByteArray("[S]\nK\n") << "S"
                                                               << "K" << fallback;
    // A line starting with ';' is a comment, so even asking for the key ';K' finds nothing.
    QTest::newRow("robustness: comment line is no key") << QByteArray("[S]\n;K=v\n") << "S"
                                                        << ";K" << fallback;
    QTest::newRow("robustness: keys before any section belong to none") << QByteArray("K=v\n[S]\n") << "S"
                                                                        << "K" << fallback;
    QTest::newRow("robustness: header without closing bracket is no section")
        << QByteArray("[S]\nA=1\n[T\nB=2\n") << "S"
        << "[T" << fallback;
    // 3000 characters are written but only the first 2047 come back.
    QTest::newRow("robustness: value cut at 2047 characters")
        << (QByteArray("[S]\nK=") + QByteArray(3000, 'x') + "\n") << "S"
        << "K" << QString(2047, QLatin1Char('x'));
    // The explicit length 10 keeps the NUL inside the QByteArray, since the literal alone would
    // stop there; the expected string is built with length 3 for the same reason.
    QTest::newRow("robustness: NUL byte is an ordinary character") << QByteArray("[S]\nK=a\0b\n", 10) << "S"
                                                                   << "K" << QString::fromLatin1("a\0b", 3);
}

void TestIniFile::readString()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // Each row writes its own content and builds a new reader on it.
    const TIniFile ini(write(content));
    QCOMPARE(ini.ReadString(section, key, QStringLiteral("<default>")), expected);
}

void TestIniFile::decoding_data()
{
    QTest::addColumn<QByteArray>("content");

    // The same text is stored in five byte forms and each must decode back to it; the guillemets
    // and numero sign need more than ASCII, and the '=' inside the value checks that only the
    // first '=' splits key from value.
    const QString text = QStringLiteral("[Заголовок]\nНазвание=Закон Ома «I = U/R» №1\n");
    QTest::newRow("Windows-1251, CR LF") << windowsText(text);
    QTest::newRow("UTF-8 after a byte order mark") << (QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    QTest::newRow("UTF-8 without byte order mark") << text.toUtf8();
    // windowsText yields CR LF line ends, which these rows rewrite to bare CR or to LF.
    QTest::newRow("Windows-1251, bare CR line ends") << windowsText(text).replace("\r\n", "\r");
    QTest::newRow("Windows-1251, LF line ends") << windowsText(text).replace("\r\n", "\n");
}

void TestIniFile::decoding()
{
    QFETCH(QByteArray, content);
    const TIniFile ini(write(content));
    // Section and key are asked in other case than in the file, and the default {} is an empty
    // string, so a failed decode cannot pass.
    QCOMPARE(ini.ReadString(QStringLiteral("заголовок"), QStringLiteral("НАЗВАНИЕ"), {}),
        QStringLiteral("Закон Ома «I = U/R» №1"));
}

void TestIniFile::missingOrUnusableFileReadsAsEmpty()
{
    // One path that does not exist and one that names a folder: constructing the reader must not
    // throw, and every reader must fall back to its default.
    for (const QString &path : { m_dir.filePath(QStringLiteral("absent.ini")), m_dir.path() }) {
        const TIniFile ini(path);
        QVERIFY(ini.ReadSections().isEmpty());
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
        QCOMPARE(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("K"), 7), 7);
    }
}

void TestIniFile::sectionNamesInFileOrder()
{
    // The input mixes a key without '=' (k2) and a comment (;c=1) among real keys, and has
    // sections B and b that differ only in case.
    const TIniFile ini(write("[B]\nk1=1\nk2\n;c=1\nK3=3\n[Header]\n[A]\n[b]\n"));
    // Every header is listed in file order, including those that repeat a name in other case; the
    // empty sections Header and A count as well.
    QCOMPARE(ini.ReadSections(), (QStringList { "B", "Header", "A", "b" }));
    // ReadSection answers from the first section matching b without regard to case, which is B,
    // and lists only lines holding '='.
    QCOMPARE(ini.ReadSection(QStringLiteral("b")), (QStringList { "k1", "K3" }));
    QVERIFY(ini.ReadSection(QStringLiteral("none")).isEmpty());
    QVERIFY(ini.SectionExists(QStringLiteral("a")));
    QVERIFY(ini.ValueExists(QStringLiteral("B"), QStringLiteral("k3")));
    QVERIFY(!ini.ValueExists(QStringLiteral("B"), QStringLiteral("k2")));
}

void TestIniFile::nameListsStopAtTheirByteLimit()
{
    // 16384 bytes hold the names, one terminating byte each, and one closing byte. 163 names of
    // 99 characters take 16300 bytes and leave 83: a name of 81 characters still fits whole,
    // one of 82 would be cut and is therefore no name; nothing after it is seen either.
    auto names = [](int lastLength) {
        QList<QByteArray> list;
        // 1000 + i gives four digits for i up to 162, so every filler name is 4 + 95 = 99
        // characters and the last one begins with 1162.
        for (int i = 0; i < 163; ++i)
            list.append(QByteArray::number(1000 + i) + QByteArray(95, 'n'));
        list.append(QByteArray(lastLength, 'x'));
        list.append("after");
        return list;
    };
    auto sections = [&](int lastLength) {
        QByteArray content;
        for (const QByteArray &name : names(lastLength))
            content += '[' + name + "]\n";
        return TIniFile(write(content)).ReadSections();
    };
    auto keys = [&](int lastLength) {
        QByteArray content = "[S]\n";
        for (const QByteArray &name : names(lastLength))
            content += name + "=v\n";
        return TIniFile(write(content)).ReadSection(QStringLiteral("S"));
    };
    // Section names and key names obey the same limit: 163 fillers plus the whole 81-character
    // name.
    for (const QStringList &list : { sections(81), keys(81) }) {
        QCOMPARE(list.size(), 164);
        QCOMPARE(list.last(), QString(81, QLatin1Char('x')));
    }
    for (const QStringList &list : { sections(82), keys(82) }) {
        // With 82 characters the long name and 'after' are both dropped, leaving only the 163
        // fillers.
        QCOMPARE(list.size(), 163);
        QVERIFY(list.last().startsWith(QLatin1String("1162")));
    }
}

void TestIniFile::numbersAndBooleans_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("integer");
    QTest::addColumn<bool>("boolean");
    QTest::addColumn<double>("decimal");

    // Defaults: integer -1, boolean false, decimal -9. A package is written once and read on
    // computers of any settings: a decimal reads the same under each.
    QTest::newRow("nominal: decimal") << QByteArray("12") << 12 << true << 12.0;
    QTest::newRow("nominal: zero") << QByteArray("0") << 0 << false << 0.0;
    // '$' marks a hexadecimal integer: 1F is 31, and a nonzero integer reads as true; ReadFloat
    // does not accept the form and returns -9.
    QTest::newRow("nominal: hexadecimal after $") << QByteArray("$1F") << 31 << true << -9.0;
    // ReadInteger refuses a fraction and gives -1, ReadBool then falls back to false, and
    // ReadFloat accepts a comma or a point as the decimal separator.
    QTest::newRow("nominal: comma decimal") << QByteArray("2,5") << -1 << false << 2.5;
    QTest::newRow("nominal: point decimal") << QByteArray("2.5") << -1 << false << 2.5;
    // -1,5E3 is -1.5 × 1000 = -1500.
    QTest::newRow("nominal: an exponent after a comma") << QByteArray("-1,5E3") << -1 << false << -1500.0;
    // A point and a comma together are refused rather than read as a thousands separator under
    // some locale.
    QTest::newRow("robustness: a point and a comma") << QByteArray("1.000,5") << -1 << false << -9.0;
    QTest::newRow("robustness: two commas") << QByteArray("2,5,1") << -1 << false << -9.0;
    QTest::newRow("robustness: a word") << QByteArray("yes") << -1 << false << -9.0;
    // Quotes are removed before conversion, so every reader sees 7.
    QTest::newRow("robustness: quoted number") << QByteArray("\"7\"") << 7 << true << 7.0;
}

void TestIniFile::numbersAndBooleans()
{
    QFETCH(QByteArray, value);
    QFETCH(int, integer);
    QFETCH(bool, boolean);
    QFETCH(double, decimal);
    const TIniFile ini(write("[S]\nK=" + value + "\n"));
    const QString s = QStringLiteral("S");
    const QString k = QStringLiteral("K");
    QCOMPARE(ini.ReadInteger(s, k, -1), integer);
    QCOMPARE(ini.ReadBool(s, k, false), boolean);
    // Under each of three default locales, set through DefaultLocale, the decimal must come out
    // the same.
    for (const QLocale &settings : { russian(), english(), QLocale::c() }) {
        const DefaultLocale used(settings);
        QCOMPARE(ini.ReadFloat(s, k, -9), decimal);
    }
}

void TestIniFile::oversizedFileIsRefused()
{
    QFile file(m_dir.filePath(QStringLiteral("huge.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is 65 × 1024 × 1024 = 68157440 bytes of zeros; building the reader on it must throw
    // EReadError instead of falling back to defaults as for a missing file.
    QVERIFY(file.resize(65ll * 1024 * 1024)); // sparse: cheap on disk
    file.close();
    QVERIFY_THROWS_EXCEPTION(EReadError, TIniFile(file.fileName()));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
