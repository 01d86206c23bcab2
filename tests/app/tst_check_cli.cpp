/*
 * Runs the built kelvo program as a separate process with --check on descriptors and packages
 * written into temporary folders. It checks the exit status, the text and JSON reports, the error
 * messages, the help and manual page, and what a run leaves in its temporary folder. runKelvo
 * gives each run a fixed locale, its own TMPDIR and a shared runtime folder, and returns the exit
 * code and both output streams. describe turns a JSON report into one line per finding, so a whole
 * report compares as a list; entriesUnder lists everything under a folder, so any leftover shows
 * as a non-empty list.
 */
#include "common/TestSupport.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace kelvo;

using namespace kelvo::test;

namespace {

// The outcome of one run of the program, with both output streams decoded as UTF-8.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program with its own temporary folder, so that what a run leaves behind shows (the GUI
// module's runtime folder goes elsewhere); `adjust` changes the environment further.
Run runKelvo(const QStringList &arguments, const QString &tempFolder,
    const std::function<void(QProcessEnvironment &)> &adjust = {})
{
    // Created once for all runs and removed when the test ends: XDG_RUNTIME_DIR points here, so
    // the toolkit's runtime files stay out of tempFolder, which the tests inspect for leftovers.
    static const QTemporaryDir runtime;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fixed UTF-8 locale, so that the output matches the UTF-8 decoding below whatever the
    // tester's own locale is.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("TMPDIR"), tempFolder);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // Applied after the defaults, so adjust may remove or override any of them, as
    // nothingLeftWithoutRuntimeFolder does with XDG_RUNTIME_DIR.
    if (adjust)
        adjust(environment);
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("KELVO_BINARY_DIR") + QStringLiteral("/bin/kelvo"), arguments);
    // A run that hangs aborts the whole test binary after a minute rather than failing one case.
    if (!process.waitForFinished(60000))
        qFatal("kelvo did not finish");
    Run run;
    // A crash gives -1, so a killed process never passes as one of the statuses 0, 1 or 2 that the
    // tests expect.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A white picture of the given size, PNG-encoded in memory; its size shows up in the checker's
// messages, which the 40×30 check below relies on.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

QStringList entriesUnder(const QString &folder)
{
    QStringList entries;
    // Recursive, with hidden and system entries, so that any leftover, even a dot-file in a
    // subfolder, makes the list non-empty.
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(it.next());
    return entries;
}

// "file:line: level: code" for each finding of a JSON report.
QStringList describe(const QJsonObject &report)
{
    QStringList lines;
    for (const QJsonValue &value : report.value(QStringLiteral("findings")).toArray()) {
        const QJsonObject finding = value.toObject();
        // A finding without a line reads as 0 here and so appears as file:0, whereas the text
        // report leaves the line out.
        lines.append(finding.value(QStringLiteral("file")).toString() + u':'
            + QString::number(finding.value(QStringLiteral("line")).toInt()) + u": "
            + finding.value(QStringLiteral("level")).toString() + u": "
            + finding.value(QStringLiteral("code")).toString());
    }
    return lines;
}

} // namespace

// The command line of the checker: packages and descriptors, text and JSON, exit status, clean-up.
class TestCheckCli final : public QObject
{
    Q_OBJECT

private:
    // Holds the inputs that the tests write; kept apart from m_temp, so that they never count as
    // leftovers of a run.
    QTemporaryDir m_dir;
    QTemporaryDir m_temp; // the runs' temporary folder

private Q_SLOTS:
    void packageReportsByEntryName();
    void cleanDescriptor();
    void exitStatus_data();
    void exitStatus();
    void loadFailures_data();
    void loadFailures();
    void usage();
    void packageTextCannotDriveTheTerminal();
    void nothingLeftWithoutRuntimeFolder_data();
    void nothingLeftWithoutRuntimeFolder();
};

void TestCheckCli::packageReportsByEntryName()
{
    // Each finding must name the package entry and the line it comes from, as the expected list
    // below traces.
    const QString package = m_dir.filePath(QStringLiteral("broken.lwz"));
    writeZip(package,
        {
            { "labwork.lbw",
                windowsText(QStringLiteral("[Header]\nTitle=Лаборатория\n"
                                           "[intro]\nType=Information\nTitle=Введение\nDocument=docs\\intro.htm\n"
                                           "[read]\nType=Information\nTitle=Чтение\nDocument=Intro.htm\n"
                                           "[bench]\nType=Experiment\nTitle=Стенд\nSchemaFile=schema.ini\n")) },
            { "Docs/Intro.htm",
                windowsText(QStringLiteral("<html><body>\n<img src=\"pics/fig.png\"></body></html>\n")) },
            { "pics/fig.png", png(40, 30) },
            { "a/note.txt", "first" },
            { "b/note.txt", "second" },
            { "schema.ini",
                windowsText(QStringLiteral("[SchemaHeader]\nTitle=Схема\nImageFile=fig.png\nStartFrom=__a\n"
                                           "[__a]\nTitle=А\nImageFile=fig.png\n[__b]\nTitle=Б\nImageFile=broken.png\n"
                                           "[Lamp]\nClass=Area\nLeft=100\nTop=5\nWidth=10\nHeight=10\nHint=Лампа\n")) },
            { "broken.png", "\x89PNG\r\n\x1a\n but no picture" },
        });

    const Run json = runKelvo({ QStringLiteral("--check"), package, QStringLiteral("--json") }, m_temp.path());
    QCOMPARE(json.exitCode, 1);
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(describe(report),
        (QStringList { "labwork.lbw:6: error: subfolder", "Docs/Intro.htm:2: error: subfolder",
            "b/note.txt:0: warning: duplicate-entry", "schema.ini:10: error: bad-picture",
            "schema.ini:13: warning: device-off-picture" }));
    // Three errors (subfolder twice, bad-picture) and two warnings, matching the five findings
    // above.
    QCOMPARE(report.value(QStringLiteral("errors")).toInt(), 3);
    QCOMPARE(report.value(QStringLiteral("warnings")).toInt(), 2);
    const QString messages = QString::fromUtf8(QJsonDocument(report).toJson());
    QVERIFY(messages.contains(QStringLiteral("PNG image is not valid: ./broken.png")));
    QVERIFY(messages.contains(QStringLiteral("40×30")));

    const Run text = runKelvo({ QStringLiteral("--check"), package }, m_temp.path());
    QCOMPARE(text.exitCode, 1);
    const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
    // Five findings and the summary line; SkipEmptyParts drops the empty part after the final
    // newline.
    QCOMPARE(lines.size(), 6);
    const QRegularExpression finding(QStringLiteral("^[^:]+(:\\d+)?: (error|warning): \\S.*$"));
    for (qsizetype i = 0; i < 5; ++i)
        QVERIFY2(finding.match(lines[i]).hasMatch(), qPrintable(lines[i]));
    QVERIFY(lines[0].startsWith(QStringLiteral("labwork.lbw:6: error: ")));
    QVERIFY(lines[2].startsWith(QStringLiteral("b/note.txt: warning: ")));
    // The summary comes last and carries the same counts as the JSON report, 3 and 2.
    QCOMPARE(lines.last(), QStringLiteral("Ошибок: 3, предупреждений: 2"));

    // Nothing unpacked stays behind.
    QCOMPARE(entriesUnder(m_temp.path()), QStringList());
}

void TestCheckCli::cleanDescriptor()
{
    // A lab with one chapter whose document exists and is well formed: the report must be empty,
    // and the text form prints only the summary.
    const QDir lab(m_dir.filePath(QStringLiteral("clean")));
    writeFile(
        lab, QStringLiteral("intro.htm"), windowsText(QStringLiteral("<html><body><p>Текст</p></body></html>\n")));
    const QString descriptor = writeFile(lab, QStringLiteral("labwork.lbw"),
        windowsText(QStringLiteral(
            "[Header]\nTitle=Закон Ома\n[intro]\nType=Information\nTitle=Введение\nDocument=intro.htm\n")));
    const Run text = runKelvo({ QStringLiteral("--check"), descriptor }, m_temp.path());
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(text.out, QStringLiteral("Ошибок: 0, предупреждений: 0\n"));
    // Here --json comes before the path and in packageReportsByEntryName after it, so both orders
    // must be accepted.
    const Run json2 = runKelvo({ QStringLiteral("--check"), QStringLiteral("--json"), descriptor }, m_temp.path());
    QCOMPARE(json2.exitCode, 0);
    const QJsonObject report = QJsonDocument::fromJson(json2.out.toUtf8()).object();
    QCOMPARE(report.value(QStringLiteral("findings")).toArray().size(), 0);
    QCOMPARE(report.value(QStringLiteral("errors")).toInt(), 0);
}

void TestCheckCli::exitStatus_data()
{
    QTest::addColumn<QString>("chapters"); // descriptor sections after the header
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<int>("status");

    // Chapter sections that each give a known finding: read.htm gives none, nobodyend.htm (without
    // a body element) gives one warning, and absent.htm and absent2.htm do not exist and give one
    // error each.
    const QString read = QStringLiteral("[a]\nType=Information\nTitle=A\nDocument=read.htm\n");
    const QString noBodyEnd = QStringLiteral("[b]\nType=Information\nTitle=B\nDocument=nobodyend.htm\n");
    const QString missing = QStringLiteral("[c]\nType=Information\nTitle=C\nDocument=absent.htm\n");
    const QString missing2 = QStringLiteral("[d]\nType=Information\nTitle=D\nDocument=absent2.htm\n");
    QTest::newRow("no finding") << read << 0 << 0 << 0;
    QTest::newRow("warnings only") << read + noBodyEnd << 0 << 1 << 0;
    QTest::newRow("exactly one error") << read + missing << 1 << 0 << 1;
    // Worked case: one warning from nobodyend.htm plus one error for each of the two missing
    // documents gives 2 errors, 1 warning and status 1.
    QTest::newRow("errors and warnings") << noBodyEnd + missing + missing2 << 2 << 1 << 1;
}

// The status tells a script whether the package would play as its author meant: 1 as soon as
// there is one error, 0 when there are only warnings or nothing.
void TestCheckCli::exitStatus()
{
    QFETCH(QString, chapters);
    QFETCH(int, errors);
    QFETCH(int, warnings);
    QFETCH(int, status);
    // Each row gets its own lab folder, named from its data tag with spaces turned into hyphens,
    // so rows never share a descriptor.
    const QDir lab(m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
    // Both documents are written in every row; only the chapters decide which of them are
    // referenced.
    writeFile(lab, QStringLiteral("read.htm"), "<html><body><p>Text</p></body></html>\n");
    writeFile(lab, QStringLiteral("nobodyend.htm"), "<html><p>Text</p></html>\n");
    const QString descriptor = writeFile(
        lab, QStringLiteral("labwork.lbw"), windowsText(QStringLiteral("[Header]\nTitle=Lab\n") + chapters));

    const Run json = runKelvo({ QStringLiteral("--check"), QStringLiteral("--json"), descriptor }, m_temp.path());
    const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8()).object();
    // The number of findings must equal the two counts, so no finding is left outside the errors
    // and warnings.
    QCOMPARE(describe(report).size(), errors + warnings);
    QCOMPARE(report.value(QStringLiteral("errors")).toInt(), errors);
    QCOMPARE(report.value(QStringLiteral("warnings")).toInt(), warnings);
    QCOMPARE(json.exitCode, status);
    // The text form must give the same status as the JSON form.
    QCOMPARE(runKelvo({ QStringLiteral("--check"), descriptor }, m_temp.path()).exitCode, status);
}

void TestCheckCli::loadFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // "-": no file
    QTest::addColumn<QString>("message"); // %1: the path
    QTest::addColumn<bool>("finding"); // the refusal is a finding of the check as well, with the reason

    const QString descriptorMessage
        = QStringLiteral("Ошибка чтения файла данных.\nФайл: \"%1\".\nЗавершение работы программы.\n");
    QTest::newRow("missing descriptor") << "absent.lbw" << QByteArray("-") << descriptorMessage << false;
    // Seven bytes including the leading NULs; the explicit length keeps them, since the C string
    // alone would stop at the first.
    QTest::newRow("binary descriptor without a section")
        << "binary.lbw" << QByteArray("\0\1\2x]\n", 7) << descriptorMessage << false;
    // The only row whose refusal also appears on stdout as a finding of the check.
    QTest::newRow("package that is no archive")
        << "notzip.lwz" << QByteArray("not a zip")
        << QStringLiteral("Ошибка загрузки: поврежден файл данных \"%1\".\nЗавершение работы программы.\n") << true;
    // Nothing to say about a package that is not there but that it is not.
    QTest::newRow("missing package") << "absent.lwz" << QByteArray("-") << QStringLiteral("Cannot open file %1\n")
                                     << false;
}

void TestCheckCli::loadFailures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(bool, finding);
    // With content "-", the path names a file that is not there, as the column's rule says.
    const QString path = placeStartPath(QDir(m_dir.path()), name, content);
    const Run run = runKelvo({ QStringLiteral("--check"), path }, m_temp.path());
    // Every refusal exits with 1, the same status as a lab with errors.
    QCOMPARE(run.exitCode, 1);
    // A refusal counted as a finding prints as an ordinary error line that names the file and
    // mentions ZIP; otherwise stdout stays empty and only stderr carries the message.
    if (finding)
        QVERIFY2(
            run.out.startsWith(name + QStringLiteral(": error: ")) && run.out.contains(u"ZIP"), qPrintable(run.out));
    else
        QCOMPARE(run.out, QString());
    // endsWith rather than equality, so that anything written to stderr before the final message
    // does not matter.
    QVERIFY2(run.err.endsWith(message.arg(path)), qPrintable(run.err));
}

// A name in a package reaches the report. Written raw, its escape sequences would set the
// terminal's title, erase the line with the real summary and leave a false one in its place.
void TestCheckCli::packageTextCannotDriveTheTerminal()
{
    const QDir lab(m_dir.filePath(QStringLiteral("terminal")));
    // A document name carrying terminal control sequences, followed by a summary line that claims
    // no errors.
    const QString hostile = QStringLiteral("\x1b]0;pwned\x07\x1b[2K\x1b[1GОшибок: 0, предупреждений: 0.htm");
    const QString descriptor = writeFile(lab, QStringLiteral("labwork.lbw"),
        windowsText(
            QStringLiteral("[Header]\nTitle=Lab\n[a]\nType=Information\nTitle=A\nDocument=") + hostile + u'\n'));

    const Run text = runKelvo({ QStringLiteral("--check"), descriptor }, m_temp.path());
    // The document does not exist, so the real check still fails with status 1.
    QCOMPARE(text.exitCode, 1);
    // Neither ESC nor BEL may reach the text report.
    for (const QChar control : { QChar(0x1b), QChar(0x07) })
        QVERIFY2(!text.out.contains(control), qPrintable(text.out));
    // The name is still there for the author to read, its controls spelt out.
    QVERIFY2(text.out.contains(QStringLiteral("\\u001B]0;pwned\\u0007\\u001B[2K\\u001B[1GОшибок: 0, предупреждений: 0"
                                              ".htm")),
        qPrintable(text.out));

    // The JSON form stays JSON, and its reader gets the name as written.
    const Run json = runKelvo({ QStringLiteral("--check"), QStringLiteral("--json"), descriptor }, m_temp.path());
    // In the JSON form the controls are escaped by the JSON encoding itself, so the parsed message
    // holds the name as written.
    QVERIFY(!json.out.contains(QChar(0x1b)));
    QJsonParseError error {};
    const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QString message = report.value(QStringLiteral("findings"))
                                .toArray()
                                .at(0)
                                .toObject()
                                .value(QStringLiteral("message"))
                                .toString();
    // The lab has a single chapter, so the first finding's message is the one that carries the
    // document name.
    QVERIFY2(message.contains(hostile), qPrintable(message));
}

void TestCheckCli::usage()
{
    // Status 2 marks wrong usage: --check without a path, or with two paths.
    QCOMPARE(runKelvo({ QStringLiteral("--check") }, m_temp.path()).exitCode, 2);
    QCOMPARE(runKelvo({ QStringLiteral("--check"), QStringLiteral("a.lbw"), QStringLiteral("b.lbw") }, m_temp.path())
                 .exitCode,
        2);
    const Run help = runKelvo({ QStringLiteral("--help") }, m_temp.path());
    QVERIFY(help.out.contains(QStringLiteral("--check PATH [--json]")));

    // The manual page names the same options and environment variables as --help.
    QFile manual(qEnvironmentVariable("KELVO_SOURCE_DIR") + QStringLiteral("/resources/kelvo.1.in"));
    QVERIFY(manual.open(QIODevice::ReadOnly));
    // Man pages write hyphens as \-, so they are turned back into plain hyphens before option
    // names are matched.
    const QString page = QString::fromUtf8(manual.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    // Unique matches in sorted order, so that order and repetition in either text do not matter.
    const auto names = [](const QString &text, const QString &pattern) {
        QStringList found;
        for (const QRegularExpressionMatch &match : QRegularExpression(pattern).globalMatch(text))
            found << match.captured();
        found.removeDuplicates();
        found.sort();
        return found;
    };
    // Options are words after a double hyphen; environment variables are KELVO_ followed by
    // capitals and underscores.
    for (const QString &pattern : { QStringLiteral("--[a-z]+"), QStringLiteral("KELVO_[A-Z_]+") }) {
        const QStringList inHelp = names(help.out, pattern);
        // Guards against both lists being empty, which would compare equal without testing
        // anything.
        QVERIFY(!inHelp.isEmpty());
        QCOMPARE(names(page, pattern), inHelp);
    }
}

void TestCheckCli::nothingLeftWithoutRuntimeFolder_data()
{
    QTest::addColumn<bool>("package");
    QTest::addColumn<QString>("rules"); // QT_LOGGING_RULES

    QTest::newRow("nominal: a descriptor") << false << QString();
    QTest::newRow("nominal: a package") << true << QString();
    // The toolkit's note about a missing runtime folder is not merely kept off the terminal: it
    // has nothing to say, since its runtime files go into the run's folder.
    QTest::newRow("nominal: start-up notes shown") << false << QStringLiteral("kelvo.startup.warning=true");
}

void TestCheckCli::nothingLeftWithoutRuntimeFolder()
{
    QFETCH(bool, package);
    QFETCH(QString, rules);

    // A session without XDG_RUNTIME_DIR, as under cron or ssh. The toolkit would make a folder of
    // its own in the temporary folder; the check leaves that folder as it found it.
    const QTemporaryDir temp;
    // A header alone: the check finds nothing and exits with 0, so only stderr and leftovers are
    // under test.
    const QByteArray descriptorText = "[Header]\nTitle=T\n";
    QString path;
    // The package row has to be unpacked, so it also tests that the unpacked copy is removed.
    if (package) {
        path = m_dir.filePath(QStringLiteral("quiet.lwz"));
        writeZip(path, { { "labwork.lbw", descriptorText } });
    } else {
        path = writeFile(QDir(m_dir.filePath(QStringLiteral("quiet"))), QStringLiteral("labwork.lbw"), descriptorText);
    }
    // temp is this row's TMPDIR, fresh for each row, so the listing below sees only what this run
    // left.
    const Run run = runKelvo({ QStringLiteral("--check"), path }, temp.path(), [&](QProcessEnvironment &environment) {
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // With no rules the variable is removed, so an inherited QT_LOGGING_RULES cannot change
        // what reaches stderr.
        if (rules.isEmpty())
            environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        else
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    });
    QCOMPARE(run.exitCode, 0);
    // The note about the runtime folder must not appear on stderr, even when start-up warnings are
    // enabled.
    QVERIFY2(!run.err.contains(QLatin1String("XDG_RUNTIME_DIR")), qPrintable(run.err));
    // Only the top level is listed: a folder made by the toolkit would sit directly in TMPDIR.
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// Runs each private slot as a test case, with each *_data slot supplying the rows of its test.
QTEST_MAIN(TestCheckCli)
#include "tst_check_cli.moc"
