// Two lab works loaded side by side in one process, as start-up loads them (a package unpacked
// into its run folder, a descriptor read in place in a folder whose name is no UTF-8), with the
// current directory elsewhere: each reads its own documents, question files and pictures, and
// nothing of the other's or of the current directory's.

#include "app/StartupLoader.h"
#include "common/TestSupport.h"
#include "labwork/ExperimentChapter.h"
#include "labwork/InfoChapter.h"
#include "labwork/LabWork.h"
#include "labwork/TaskChapter.h"
#include "pictures/SchemaPicture.h"
#include "platform/CodePages.h"
#include "platform/LocalFileNames.h"
#include "platform/RuntimeErrors.h"
#include "ui/PictureCache.h"

#include <QBuffer>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

using namespace kelvo;
using namespace kelvo::test;
using namespace Qt::StringLiterals;

namespace {

// The files of a lab work whose every text holds `word`, and whose schema picture is `size`.
QList<QPair<QByteArray, QByteArray>> labFiles(const QString &word, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    const QString descriptor
        = u"[Header]\nTitle=%1\n"
          "[intro]\nType=Information\nTitle=Intro\nIdentifier=1\nDocument=Intro.htm\n"
          "[quiz]\nType=Examination\nTitle=Quiz\nIdentifier=2\nQuestions=1\nHeading=Quiz\n"
          "[bench]\nType=Experiment\nTitle=Bench\nIdentifier=3\nSchemaFile=schema.ini\n"_s.arg(word);
    const QString schema = u"[SchemaHeader]\nImageFile=PIC.BMP\nTitle=Schema %1\n"
                           "[Lamp]\nClass=Area\nLeft=1\nTop=1\nWidth=1\nHeight=1\nHint=%1|lamp\n"_s.arg(word);
    return { { "labwork.lbw", windowsText(descriptor) },
        { "intro.htm", windowsText(u"<html><body><p>Document %1</p></body></html>\n"_s.arg(word)) },
        { "c002.q001.vA.q", windowsText(u"Question %1\n<!--END-->\n%1\n"_s.arg(word)) },
        { "schema.ini", windowsText(schema) }, { "pic.bmp", bitmap } };
}

// Writes a file by the bytes of its name, which Qt's own file functions could not name.
bool writeByBytes(const QByteArray &path, const QByteArray &bytes)
{
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0)
        return false;
    const bool written = ::write(file, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(file);
    return written;
}

template <typename Chapter> Chapter &chapterOf(const LoadedLabWork &loaded, int index)
{
    auto *chapter = dynamic_cast<Chapter *>(loaded.labWork->Chapters().Items(index));
    if (!chapter)
        throw std::logic_error("no chapter of that kind");
    return *chapter;
}

// What a lab work reads once the current directory is elsewhere.
struct Reading
{
    QString document;
    QString question;
    QString schema; // its first device and its title
    QSize picture;
    QSize cachedPicture;
};

QString textOf(const std::function<QByteArray()> &read)
{
    try {
        return decodeDataText(read());
    } catch (const ERuntimeError &error) {
        return error.message();
    }
}

} // namespace

class TestTwoLabWorks final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachReadsItsOwnFiles();
};

void TestTwoLabWorks::eachReadsItsOwnFiles()
{
    const QTemporaryDir root;
    QVERIFY(root.isValid());
    // Every run folder goes into the test's own temporary folder.
    const QString temp = root.filePath(u"temp"_s);
    QVERIFY(QDir().mkpath(temp));
    const EnvironmentVariable tmpdir("TMPDIR", QFile::encodeName(temp));
    const EnvironmentVariable runtime("XDG_RUNTIME_DIR", QByteArray());

    // "alpha": a package.
    const QString package = root.filePath(u"alpha.lwz"_s);
    writeZip(package, labFiles(u"alpha"_s, QSize(3, 2)));

    // "beta": a descriptor read in place, in a folder named with the Windows-1251 bytes of "Пример".
    const QByteArray folderBytes = QFile::encodeName(root.path()) + "/\xCF\xF0\xE8\xEC\xE5\xF0";
    QVERIFY(::mkdir(folderBytes.constData(), 0700) == 0);
    const auto removeBeta = qScopeGuard([&] {
        for (const auto &[name, bytes] : labFiles(u"beta"_s, QSize(5, 4)))
            ::unlink(QByteArray(folderBytes + '/' + name).constData());
        ::rmdir(folderBytes.constData());
    });
    for (const auto &[name, bytes] : labFiles(u"beta"_s, QSize(5, 4)))
        QVERIFY(writeByBytes(folderBytes + '/' + name, bytes));
    const QString descriptor = decodeLocalFileName(QByteArray(folderBytes + "/labwork.lbw"));

    // The current directory holds files of the same names that belong to neither.
    const QDir elsewhere(root.filePath(u"elsewhere"_s));
    for (const auto &[name, bytes] : labFiles(u"stray"_s, QSize(7, 6)))
        writeFile(elsewhere, QString::fromLatin1(name), bytes);
    const CurrentDirectory keep(elsewhere.path());

    LoadedLabWork alpha = loadLabWork(package);
    const auto releaseAlpha = qScopeGuard([&] { releaseLabWork(alpha); });
    LoadedLabWork beta = loadLabWork(descriptor);
    const auto releaseBeta = qScopeGuard([&] { releaseLabWork(beta); });
    QVERIFY2(alpha.labWork, qPrintable(alpha.errorMessage));
    QVERIFY2(beta.labWork, qPrintable(beta.errorMessage));
    QVERIFY(QDir::setCurrent(elsewhere.path()));

    // One picture cache for both, as one page would keep it: the same name is two pictures.
    PictureCache cache(1000);
    const auto read = [&](const LoadedLabWork &loaded) {
        Reading reading;
        reading.document = textOf([&] { return chapterOf<TInfoChapter>(loaded, 0).GetHTML(); });
        reading.document = reading.document.section(u"<p>"_s, 1, 1).section(u"</p>"_s, 0, 0);
        reading.question = textOf([&] { return chapterOf<TTaskChapter>(loaded, 1).GetHTML(); });
        reading.question = reading.question.contains(u"Question "_s)
            ? reading.question.section(u"Question "_s, 1, 1).section(u'\r', 0, 0)
            : reading.question;
        const TExperimentChapter &bench = chapterOf<TExperimentChapter>(loaded, 2);
        reading.schema = bench.Devices.Count() > 0 ? bench.Devices.Device(0)->SectionName + u' ' + bench.SchemaTitle
                                                   : bench.SchemaTitle;
        try {
            reading.picture = SchemaPicture::load(bench.Folder, bench.ImageFile).size();
            reading.cachedPicture = cache.load(bench.Folder, bench.ImageFile).size();
        } catch (const ERuntimeError &error) {
            qWarning() << error.message();
        }
        return reading;
    };
    const auto check = [](const Reading &reading, const QString &word, QSize size) {
        QCOMPARE(reading.document, u"Document "_s + word);
        QCOMPARE(reading.question, word);
        QCOMPARE(reading.schema, u"Lamp Schema "_s + word);
        QCOMPARE(reading.picture, size);
        QCOMPARE(reading.cachedPicture, size);
    };
    // Read in turns, so that neither is the last one loaded while it reads.
    for (int round = 0; round < 2; ++round) {
        check(read(alpha), u"alpha"_s, QSize(3, 2));
        if (QTest::currentTestFailed())
            return;
        check(read(beta), u"beta"_s, QSize(5, 4));
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(QDir::current().canonicalPath(), QFileInfo(elsewhere.path()).canonicalFilePath());
}

QTEST_MAIN(TestTwoLabWorks)

#include "tst_twolabworks.moc"
