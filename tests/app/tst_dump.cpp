/*
 * Runs the built kelvo program as a child process and checks its exit code, standard output and
 * standard error for `--dump`, `--help` and `--version`. runKelvo starts the binary found under
 * KELVO_BINARY_DIR with a chosen LC_ALL locale and gathers the results into a Run. The descriptor
 * test writes a lab work and its schema with the locale's decimal separator, then parses the JSON
 * dump. The bad-input test places broken, missing or misnamed start files in the shared temporary
 * directory and expects exit code 1, empty output and the startup message with the path filled in.
 */
#include "common/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvo;

using namespace kelvo::test;

namespace {

struct Run
{
    // Stays -1 when the process crashed instead of exiting normally, so a crash never matches an
    // expected exit code.
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// The default C.UTF-8 gives the bad-input and help tests a fixed locale; LC_ALL overrides every
// other locale variable of the inherited environment.
Run runKelvo(const QStringList &arguments, const QString &localeName = QStringLiteral("C.UTF-8"))
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), localeName);
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("KELVO_BINARY_DIR") + QStringLiteral("/bin/kelvo"), arguments);
    // qFatal aborts the whole run after 60 s rather than going on to compare output from an
    // unfinished process.
    if (!process.waitForFinished(60000))
        qFatal("kelvo did not finish");
    Run run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class TestDump final : public QObject
{
    Q_OBJECT

private:
    // One directory serves all test functions and rows, so each row writes files under its own
    // distinct name.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void descriptorUnderBothRegionalSettings_data();
    void descriptorUnderBothRegionalSettings();
    void badInputGivesTheStartupMessage_data();
    void badInputGivesTheStartupMessage();
    void helpAndVersion();
};

void TestDump::descriptorUnderBothRegionalSettings_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("separator"); // the decimal separator of those settings
    // Each row pairs a locale with the separator the schema is written in; the program must read
    // numbers back under the same locale.
    QTest::newRow("Russian") << "ru_RU.UTF-8"
                             << ",";
    QTest::newRow("English") << "C"
                             << ".";
}

void TestDump::descriptorUnderBothRegionalSettings()
{
    QFETCH(QString, localeName);
    QFETCH(QString, separator);
    // The folder name is Cyrillic, so the dumped path contains non-ASCII characters.
    const QDir lab(m_dir.filePath(QStringLiteral("Лабораторная")));
    // Numbers of the schema are written as the author's regional settings write them (# is the
    // decimal separator).
    writeFile(lab, QStringLiteral("bench.ini"),
        windowsText(QStringLiteral("[SchemaHeader]\nImageFile=bench.bmp\nTitle=Схема\nStartFrom=__a\n"
                                   "[__a]\nTitle=А\nImageFile=bench.bmp\nV1=0#25\n"
                                   "[Supply]\nClass=Passive\nTitle=Напряжение\nUnit=В\nValue=12#5\nMin=0\nMax=24\n"
                                   "[V1]\nClass=Measurement\nUnit=В\n")
                        .replace(u'#', separator)));
    // Chapters are written as intro, exam and bench, which become indices 0, 1 and 2 of the
    // "Chapters" array.
    const QString path = writeFile(lab, QStringLiteral("labwork.lbw"),
        windowsText(
            QStringLiteral("[Header]\nTitle=Закон Ома\nAuthor=Иванов И. И.\nDescription=Для 8 класса\n"
                           "[intro]\nType=Information\nTitle=Введение\nIdentifier=1\nDocument=intro.htm\n"
                           "[exam]\nType=Examination\nTitle=Контроль\nIdentifier=2\nRequiredChapters=1\nQuestions=3\n"
                           "Heading=Проверка\nAttempts=5\n"
                           "[bench]\nType=Experiment\nTitle=Стенд\nIdentifier=3\nSchemaFile=bench.ini\n")));
    const Run run = runKelvo({ QStringLiteral("--dump"), path }, localeName);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(json.value(QStringLiteral("Title")).toString(), QStringLiteral("Закон Ома"));
    QCOMPARE(json.value(QStringLiteral("Author")).toString(), QStringLiteral("Иванов И. И."));
    // No chapter is selected in a freshly loaded lab work.
    QCOMPARE(json.value(QStringLiteral("CurrentIndex")).toInt(), -1);
    QVERIFY(!json.contains(QStringLiteral("ExtractedFiles")));
    const QJsonArray chapters = json.value(QStringLiteral("Chapters")).toArray();
    QCOMPARE(chapters.size(), 3);
    const QJsonObject intro = chapters[0].toObject();
    QCOMPARE(intro.value(QStringLiteral("Class")).toString(), QStringLiteral("TInfoChapter"));
    QCOMPARE(intro.value(QStringLiteral("Document")).toString(), QStringLiteral("intro.htm"));
    QCOMPARE(intro.value(QStringLiteral("CanOpen")).toBool(), true);
    const QJsonObject exam = chapters[1].toObject();
    QCOMPARE(exam.value(QStringLiteral("Class")).toString(), QStringLiteral("TTaskChapter"));
    // The exam requires the chapter with Identifier 1 (intro), which is not passed, so it cannot
    // be opened while intro can.
    QCOMPARE(exam.value(QStringLiteral("RequiredChapters")).toArray(), QJsonArray { 1 });
    QCOMPARE(exam.value(QStringLiteral("CanOpen")).toBool(), false);
    QCOMPARE(exam.value(QStringLiteral("Questions")).toInt(), 3);
    QCOMPARE(exam.value(QStringLiteral("Attempts")).toInt(), 5);
    QCOMPARE(exam.value(QStringLiteral("Passed")).toBool(), false);
    // Read with the separator of the settings the program runs under.
    const QJsonArray devices = chapters[2].toObject().value(QStringLiteral("Devices")).toArray();
    // Supply comes first, then V1, whose value comes from the "V1=0#25" line in section __a. Under
    // ru_RU the replacement gives "12,5" and "0,25", read back as 12.5 and 0.25.
    QCOMPARE(devices.size(), 2);
    QCOMPARE(devices[0].toObject().value(QStringLiteral("Value")).toDouble(), 12.5);
    QCOMPARE(devices[1].toObject().value(QStringLiteral("Value")).toDouble(), 0.25);
}

void TestDump::badInputGivesTheStartupMessage_data()
{
    QTest::addColumn<QString>("name");
    // Any other content is written as the file's bytes.
    QTest::addColumn<QByteArray>("content"); // "-" : no file at all; "/": a folder
    QTest::addColumn<QString>("message"); // %1: the path

    const QString descriptorMessage
        = QStringLiteral("Ошибка чтения файла данных.\nФайл: \"%1\".\nЗавершение работы программы.\n");
    const QString damagedMessage
        = QStringLiteral("Ошибка загрузки: поврежден файл данных \"%1\".\nЗавершение работы программы.\n");
    const QString cannotOpenMessage = QStringLiteral("Cannot open file %1\n");
    // The generator is seeded with 7, so every run writes the same 64 KiB of bytes.
    QByteArray garbage(64 * 1024, '\0');
    QRandomGenerator random(7);
    for (char &b : garbage)
        b = char(random.bounded(256));
    QTest::newRow("missing descriptor") << "absent.lbw" << QByteArray("-") << descriptorMessage;
    QTest::newRow("binary garbage descriptor") << "garbage.lbw" << garbage << descriptorMessage;
    // 8 MiB of 'a' with no newline and no section header.
    QTest::newRow("huge lines without sections") << "huge.lbw" << QByteArray(8 * 1024 * 1024, 'a') << descriptorMessage;
    QTest::newRow("empty descriptor") << "empty.lbw" << QByteArray() << descriptorMessage;
    // The upper-case extension gets the package message, not the descriptor one: it is not treated
    // as a descriptor.
    QTest::newRow("upper-case extension is a package") << "LABWORK.LBW" << QByteArray("[Header]\n") << damagedMessage;
    QTest::newRow("missing package") << "absent.lwz" << QByteArray("-") << cannotOpenMessage;
    QTest::newRow("folder for a package") << "folder.lwz" << QByteArray("/") << cannotOpenMessage;
    // The content begins with the two bytes a zip file starts with, but is not an archive.
    QTest::newRow("package that is no archive") << "notzip.lwz" << QByteArray("PK but not really") << damagedMessage;
}

void TestDump::badInputGivesTheStartupMessage()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = placeStartPath(QDir(m_dir.path()), name, content);
    const Run run = runKelvo({ QStringLiteral("--dump"), path });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    // The path in the message must match the argument exactly, since %1 is replaced with the same
    // string.
    QCOMPARE(run.err, message.arg(path));
}

void TestDump::helpAndVersion()
{
    const Run help = runKelvo({ QStringLiteral("--help") });
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains("--dump PATH"));
    const Run version = runKelvo({ QStringLiteral("--version") });
    QCOMPARE(version.exitCode, 0);
    QVERIFY(version.out.startsWith("Kelvo 1.0"));
    // A missing argument to `--dump` exits with 2, apart from the 1 given for unreadable input.
    QCOMPARE(runKelvo({ QStringLiteral("--dump") }).exitCode, 2);
}

// A GUI-less main is enough: the tests only start processes and parse their output.
QTEST_GUILESS_MAIN(TestDump)
#include "tst_dump.moc"
