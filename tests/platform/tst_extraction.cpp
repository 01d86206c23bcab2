/*
 * Tests for unpacking a package into a folder: small ZIP archives are built in memory with libzip,
 * some are patched byte by byte, then placed beside a nested destination and passed to
 * extractPackage, PackageExtractor or isPlainZipArchive. Each case compares the result, the
 * reported paths and the files left on disk with what it expects. TestExtraction holds the
 * data-driven cases and the single checks; main runs it twice, once with the calling thread alone
 * and once with up to three threads, then runs TestRewrittenPackage. TestRewrittenPackage rewrites
 * the package through a hook while a helper thread is about to open it. A temporary folder outside
 * every fixture catches any file that escapes the destination and is checked empty after each
 * test.
 */
#include "common/TestSupport.h"
#include "platform/PackageExtractor.h"
#include "platform/RunFolder.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#include <zip.h>

#include <optional>

#include <csignal>

#include <fcntl.h>
#include <poll.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kelvo;
using namespace kelvo::test;

using FileMap = QMap<QString, QByteArray>;
// Lets ExtractionLimits be a column of the data tables in limits_data, which QTest keeps as
// QVariant values.
Q_DECLARE_METATYPE(kelvo::ExtractionLimits)

namespace {

// One entry of an archive to build; zipOf reads each field, and only name and data are required.
struct TestEntry
{
    // Leaves method empty, so zipOf picks deflate or store from the flag; bzip2() sets method
    // afterwards.
    TestEntry(QByteArray name, QByteArray data, bool deflate = false, std::optional<zip_uint32_t> unixMode = {})
        : name(std::move(name))
        , data(std::move(data))
        , deflate(deflate)
        , unixMode(unixMode)
    {
    }

    QByteArray name; // stored as given
    QByteArray data;
    bool deflate;
    // A Unix mode that zipOf puts in the high 16 bits of the external attributes, where Unix
    // archivers keep st_mode; empty leaves libzip's default.
    std::optional<zip_uint32_t> unixMode;
    std::optional<zip_int32_t> method; // another method than deflate or store
};

// A stored entry whose method is then set to bzip2, which wins over the deflate flag in zipOf.
TestEntry bzip2(QByteArray name, QByteArray data)
{
    TestEntry entry(std::move(name), std::move(data));
    entry.method = ZIP_CM_BZIP2;
    return entry;
}

// The file type bits of a symbolic link plus all permission bits, as st_mode holds them.
constexpr zip_uint32_t SymbolicLinkMode = 0120777;

// An archive as libzip writes it (libzip sets the UTF-8 flag on every valid UTF-8 name).
QByteArray zipOf(const QList<TestEntry> &entries)
{
    // The fixture file lives in a temporary folder that is removed when this function returns,
    // after its bytes were read back.
    const QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("fixture.zip")));
    int error = 0;
    zip_t *archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        qFatal("cannot create a test archive (libzip error %d)", error);
    for (const TestEntry &entry : entries) {
        // The buffer is not handed over (last argument 0), so each entry's data must outlive
        // zip_close; the caller's list keeps it alive.
        zip_source_t *source = zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        // The name's bytes are passed as they are; a failed add ends the whole test process
        // through qFatal.
        const zip_int64_t index = zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_GUESS);
        if (index < 0)
            qFatal("cannot add %s: %s", entry.name.constData(), zip_strerror(archive));
        // A method set in the entry wins; otherwise deflate or store by the flag. Flags 0 ask
        // libzip for its default level, and the return value is not checked.
        zip_set_file_compression(
            archive, zip_uint64_t(index), entry.method.value_or(entry.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE), 0);
        // For example, 0120777 << 16 puts the link type and mode in the upper half, with
        // ZIP_OPSYS_UNIX as the host system, so readers take the entry for a link.
        if (entry.unixMode)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, *entry.unixMode << 16);
    }
    // The archive is written only here, so a libzip error in any entry's data shows at this point.
    if (zip_close(archive) != 0)
        qFatal("cannot write a test archive: %s", zip_strerror(archive));
    QFile file(dir.filePath(QStringLiteral("fixture.zip")));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the test archive back");
    return file.readAll();
}

// Changes what no archiver writes: each field is set in the local header and in the central
// directory alike, so libzip sees one consistent (but lying) entry.
class ZipPatch final
{
public:
    explicit ZipPatch(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
    }

    const QByteArray &bytes() const { return m_bytes; }

    // Per the ZIP format the general-purpose flags sit at byte 8 of a central record and byte 6 of
    // a local header. The new value is derived from the central copy and written to both, so a
    // local flag that differed is overwritten.
    ZipPatch &setFlag(int entry, quint16 bit, bool on)
    {
        const quint16 flags = on ? (u16(central(entry) + 8) | bit) : (u16(central(entry) + 8) & ~bit);
        setU16(central(entry) + 8, flags);
        setU16(local(entry) + 6, flags);
        return *this;
    }
    // The method field, at byte 10 of the central record and byte 8 of the local header. Only the
    // number changes; the data stays packed as it was.
    ZipPatch &setMethod(int entry, quint16 method)
    {
        setU16(central(entry) + 10, method);
        setU16(local(entry) + 8, method);
        return *this;
    }
    // The CRC-32 field, at byte 16 of the central record and byte 14 of the local header.
    ZipPatch &setCrc(int entry, quint32 crc)
    {
        setU32(central(entry) + 16, crc);
        setU32(local(entry) + 14, crc);
        return *this;
    }
    // The uncompressed size, at byte 24 central and byte 22 local. The compressed size, at 20 and
    // 18, is left, so the packed stream still ends where it did.
    ZipPatch &setSize(int entry, quint32 size)
    {
        setU32(central(entry) + 24, size);
        setU32(local(entry) + 22, size);
        return *this;
    }
    // A self-extracting program: the archive behind a stub, its offsets moved as "zip -A" does,
    // so that it still opens as an archive.
    ZipPatch &prependProgram(const QByteArray &stub)
    {
        // The end of central directory record, found by its signature from the back. Its byte 10
        // holds the total count of entries and byte 16 the offset of the central directory.
        const qsizetype end = m_bytes.lastIndexOf("PK\x05\x06");
        // Each central record's local header offset (byte 42) moves by the stub's size. This loop
        // must run before the end record's offset changes, because central() finds the records
        // through that offset, which still has to match the unshifted bytes.
        for (int i = 0; i < u16(end + 10); ++i)
            setU32(central(i) + 42, u32(central(i) + 42) + quint32(stub.size()));
        setU32(end + 16, u32(end + 16) + quint32(stub.size()));
        // Prepended last, once every offset has been computed against the old layout; the 512-byte
        // programStub moves each offset up by 512.
        m_bytes.prepend(stub);
        return *this;
    }
    // Central records that point at the data of `entry` once more, each under a name of its own,
    // as an archive bomb that unpacks one small stream many times has them.
    ZipPatch &shareData(int entry, int copies)
    {
        const qsizetype end = m_bytes.lastIndexOf("PK\x05\x06");
        const qsizetype record = central(entry);
        // A central record is 46 fixed bytes plus its name, extra field and comment, whose lengths
        // sit at bytes 28, 30 and 32.
        const qsizetype recordSize = 46 + u16(record + 28) + u16(record + 30) + u16(record + 32);
        QByteArray added;
        for (int i = 0; i < copies; ++i) {
            QByteArray copy = m_bytes.mid(record, recordSize);
            // The name starts at byte 46, and its first two characters become a two-letter
            // counter, so copies get distinct names: i = 0 gives "aa", i = 27 gives "bb". The name
            // needs at least two bytes. Every copy keeps byte 42, so all point at the same local
            // header.
            copy[46] = char('a' + i % 26);
            copy[47] = char('a' + i / 26 % 26);
            added += copy;
        }
        // Inserted just before the end record, so the central directory grows at its end and its
        // start offset stays valid.
        m_bytes.insert(end, added);
        const qsizetype newEnd = end + added.size();
        // The end record's counts, on this disk (byte 8) and in total (byte 10), grow by the
        // copies, and its directory size (byte 12) grows by the bytes added; 50 copies of a
        // 54-byte record would add 2700.
        setU16(newEnd + 8, u16(newEnd + 8) + copies);
        setU16(newEnd + 10, u16(newEnd + 10) + copies);
        setU32(newEnd + 12, u32(newEnd + 12) + quint32(added.size()));
        return *this;
    }
    ZipPatch &flipDataByte(int entry, qsizetype at)
    {
        // The data begins after the 30-byte local header, its name and its extra field, whose
        // lengths are at bytes 26 and 28. XOR with 0x5A changes four bits of that one byte, and
        // `at` must lie within the entry's packed data.
        const qsizetype start = local(entry) + 30 + u16(local(entry) + 26) + u16(local(entry) + 28);
        m_bytes[start + at] = char(m_bytes[start + at] ^ 0x5A);
        return *this;
    }

private:
    // Little-endian reads and writes at a byte offset, as every ZIP field is stored; the offset
    // must lie within m_bytes.
    quint16 u16(qsizetype at) const { return qFromLittleEndian<quint16>(m_bytes.constData() + at); }
    quint32 u32(qsizetype at) const { return qFromLittleEndian<quint32>(m_bytes.constData() + at); }
    void setU16(qsizetype at, quint16 value) { qToLittleEndian(value, m_bytes.data() + at); }
    void setU32(qsizetype at, quint32 value) { qToLittleEndian(value, m_bytes.data() + at); }

    // Walks the central directory from its start, skipping one variable-length record per earlier
    // entry, so entry n costs n steps and every call searches for the end record again.
    qsizetype central(int entry) const
    {
        const qsizetype end = m_bytes.lastIndexOf("PK\x05\x06");
        qsizetype at = u32(end + 16);
        for (int i = 0; i < entry; ++i)
            at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
        return at;
    }
    // Byte 42 of each central record holds the offset of its local header from the start of the
    // file.
    qsizetype local(int entry) const { return u32(central(entry) + 42); }

    QByteArray m_bytes;
};

// Bit 0 of the general-purpose flags marks encryption; bit 11 marks a UTF-8 name.
constexpr quint16 EncryptedFlag = 0x0001;
constexpr quint16 Utf8Flag = 0x0800;

// The 22-byte end record alone, signature then zeros: no entries, and a central directory of size
// 0 at offset 0.
QByteArray emptyArchive()
{
    return QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
}

QByteArray zeros(qsizetype size)
{
    return QByteArray(size, '\0');
}

// 512 bytes that begin with "MZ", the start of a DOS/Windows executable, to put before an archive
// as a self-extracting program has it.
QByteArray programStub()
{
    return QByteArray("MZ") + zeros(510);
}

// 400 CRLF lines of 38 bytes plus the line number's digits: 400 × 38 + 1090 digits = 16290 bytes,
// varied enough that deflate does not shrink it to almost nothing.
QByteArray someText()
{
    QByteArray text;
    for (int i = 0; i < 400; ++i)
        text += "Line " + QByteArray::number(i) + " of a document about Ohm's law.\r\n";
    return text;
}

// Every file and link below `root` (folders themselves not listed), relative to it, sorted.
QStringList treeOf(const QString &root)
{
    QStringList found;
    // The Hidden and System flags bring in dot files, pipes and sockets too.
    QDirIterator it(
        root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        // Real folders are left out, but a link to a folder is listed like a file.
        if (!info.isDir() || info.isSymLink())
            found.append(QDir(root).relativeFilePath(info.filePath()));
    }
    found.sort();
    return found;
}

// A missing or unreadable file yields empty bytes, so it compares equal to an empty one.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How the package path is made; the data tables carry it as an int and the tests cast it back.
enum class Source { Bytes, Missing, Folder, Fifo };

// A fixture: the package beside a nested destination folder, so that a climb of one level
// ("../x") would still land inside the fixture and show up.
struct Fixture
{
    // Declared first: the two paths below are built from it, and members are initialised in
    // declaration order.
    QTemporaryDir root;
    QString archive = root.filePath(QStringLiteral("package.lwz"));
    QString destination = root.filePath(QStringLiteral("unpacked/here"));

    // Only the destination is made; nothing exists at the package path until place().
    Fixture() { QDir().mkpath(destination); }

    // A failing QVERIFY here returns from place() alone, though the failure is still recorded for
    // the running test.
    void place(Source source, const QByteArray &bytes) const
    {
        switch (source) {
        case Source::Bytes:
            writeFile(QDir(root.path()), QStringLiteral("package.lwz"), bytes);
            break;
        case Source::Missing:
            break;
        case Source::Folder:
            QDir().mkpath(archive);
            break;
        // A named pipe with no writer: code that waited for data from it would block.
        case Source::Fifo:
            QVERIFY(::mkfifo(QFile::encodeName(archive).constData(), 0600) == 0);
            break;
        }
    }
    // What the tree holds besides the package.
    QStringList written() const
    {
        QStringList tree = treeOf(root.path());
        // Only the package's own path is taken out; a file that climbed out of the destination
        // into the fixture still shows.
        tree.removeAll(QStringLiteral("package.lwz"));
        return tree;
    }
};

// A package rewritten in place while its helper thread is about to open it: the calling thread
// has taken the first entry, whose file in the destination is a pipe that no one drains until the
// helper thread has ended, so that the helper thread takes the second entry, changed.
struct RewriteInPlace
{
    // Path of the package that the hook overwrites.
    QString archive;
    QByteArray rewritten; // of the package's own size
    int pipe = -1; // the reading end, not blocking
};

// The hook takes no argument, so its state reaches it through this pointer, set only around the
// one extraction that needs it.
RewriteInPlace *rewriteInPlace = nullptr;

// Reads the pipe to its end, when the thread that made it ends.
struct DrainAtThreadEnd
{
    int pipe;
    // Clears O_NONBLOCK, then reads until end of file, which comes once the extraction has closed
    // its writing end; the calling thread, blocked writing, can then go on.
    ~DrainAtThreadEnd()
    {
        ::fcntl(pipe, F_SETFL, ::fcntl(pipe, F_GETFL) & ~O_NONBLOCK);
        char buffer[64 * 1024];
        while (::read(pipe, buffer, sizeof buffer) > 0) { }
    }
};

// Runs as the hook just before a helper thread opens the package.
void rewriteBeforeHelperOpens()
{
    // The calling thread writes the first entry: it has taken it.
    pollfd written { rewriteInPlace->pipe, POLLIN, 0 };
    ::poll(&written, 1, 20000);
    QFile file(rewriteInPlace->archive);
    // ReadWrite without truncation overwrites the bytes in place; as the rewritten archive has the
    // same size, the file keeps its device, inode and size.
    if (file.open(QIODevice::ReadWrite))
        file.write(rewriteInPlace->rewritten);
    // Constructed the first time each thread reaches this line and destroyed when that thread
    // ends, so the FIFO is drained only after the helper thread has finished.
    thread_local const DrainAtThreadEnd drain { rewriteInPlace->pipe };
}

} // namespace

// A package changed while helper threads unpack it: each entry is checked against the plan.
class TestRewrittenPackage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entryChangedInPlaceFailsThePackage();
};

// Rewritten in place, the package keeps its file's identity (device, inode, size): the helper
// thread opens it all the same, and only the entry's CRC, against the plan's, shows the change.
void TestRewrittenPackage::entryChangedInPlaceFailsThePackage()
{
    const Fixture fixture;
    // 1 MiB in the first entry is far more than a pipe buffers by default, so the calling thread
    // stays blocked writing first.bin while the helper takes the second entry.
    const QByteArray original = zipOf({ { "first.bin", QByteArray(1 << 20, 'f') }, { "second.htm", "the old text" } });
    // Both second texts are 12 bytes and stored, so the two archives have the same size and differ
    // only in that entry's data and CRC.
    const QByteArray rewritten = zipOf({ { "first.bin", QByteArray(1 << 20, 'f') }, { "second.htm", "a new text!!" } });
    QCOMPARE(rewritten.size(), original.size());
    fixture.place(Source::Bytes, original);
    const QByteArray firstFile = QFile::encodeName(QDir(fixture.destination).filePath(QStringLiteral("first.bin")));
    QVERIFY(::mkfifo(firstFile.constData(), 0600) == 0);
    // Opened for reading without blocking, so the open does not wait for a writer and the
    // extraction's later open for writing finds a reader.
    RewriteInPlace rewrite { fixture.archive, rewritten, ::open(firstFile.constData(), O_RDONLY | O_NONBLOCK) };
    QVERIFY(rewrite.pipe >= 0);
    rewriteInPlace = &rewrite;
    setHelperOpeningHook(rewriteBeforeHelperOpens);

    // parallelFromBytes = 0 with two threads gives this small package a helper thread.
    const ExtractionResult result = extractPackage(
        fixture.archive, fixture.destination, {}, ExtractionLimits { .parallelFromBytes = 0, .maxThreads = 2 });
    // Hook and pointer are cleared before any check, since a failing check returns from the test
    // at once.
    setHelperOpeningHook(nullptr);
    rewriteInPlace = nullptr;
    ::close(rewrite.pipe);

    QVERIFY2(!result.ok, "the changed entry was unpacked");
    QCOMPARE(result.problem, QStringLiteral("entry \"second.htm\" changed while the package was unpacked"));
    QCOMPARE(result.writtenFiles, QStringList());
    // Nothing may stay, not even first.bin, the FIFO made in the destination before the
    // extraction.
    QCOMPARE(fixture.written(), QStringList());
}

// Runs once with the calling thread alone and once with helper threads, which every package
// here, however small, is given.
class TestExtraction final : public QObject
{
    Q_OBJECT

public:
    // Only the two thread fields of `threads` are used, through withThreads().
    explicit TestExtraction(const ExtractionLimits &threads)
        : m_threads(threads)
    {
    }

private:
    // The limits of a test, with the threads of this run.
    ExtractionLimits withThreads(ExtractionLimits limits = {}) const
    {
        // Every other cap keeps the value the test gave or its default.
        limits.parallelFromBytes = m_threads.parallelFromBytes;
        limits.maxThreads = m_threads.maxThreads;
        return limits;
    }

    ExtractionLimits m_threads;
    QTemporaryDir m_outside; // where an absolute entry name points
    // An absolute path into m_outside, used as an entry name and as a link target in
    // unpacksFlat_data.
    QString m_absoluteName;

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void recognisesPlainZipArchives_data();
    void recognisesPlainZipArchives();
    void unpacksFlat_data();
    void unpacksFlat();
    void refusesDamagedPackages_data();
    void refusesDamagedPackages();
    void limits_data();
    void limits();
    void reportsEachFileOnceInOrderWritten();
    void failureRemovesWhatItWroteAndNothingElse();
    void firstDamagedEntryInArchiveOrderIsTold();
    void laterOfManySameNamesWins();
    void fullDestinationIsToldFromADamagedPackage();
    void linkPlantedInDestinationIsNotFollowed();
    void runFolderIsGoneAfterShutdown();
};

// Runs once before any test, so the data functions can use m_absoluteName.
void TestExtraction::initTestCase()
{
    QVERIFY(m_outside.isValid());
    m_absoluteName = m_outside.filePath(QStringLiteral("absolute.txt"));
}

// QTest calls this after each test function; nothing may ever land in m_outside.
void TestExtraction::cleanup()
{
    QCOMPARE(treeOf(m_outside.path()), QStringList());
}

void TestExtraction::recognisesPlainZipArchives_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<bool>("unreadable"); // the file itself, whatever it holds

    // A valid archive whose bytes the other rows cut, prefix or patch.
    const QByteArray valid = zipOf({ { "labwork.lbw", "[Header]\r\n" } });
    const auto bytes = int(Source::Bytes);
    // plain holds only for an archive that starts at byte 0 of the file; unreadable only where the
    // file itself cannot be read.
    QTest::newRow("nominal: archive") << bytes << valid << true << false;
    QTest::newRow("nominal: archive without entries") << bytes << emptyArchive() << true << false;
    // A missing file and a folder cannot be read as a file at all, so unreadable is true.
    QTest::newRow("robustness: missing file") << int(Source::Missing) << QByteArray() << false << true;
    QTest::newRow("robustness: folder") << int(Source::Folder) << QByteArray() << false << true;
    // A FIFO without a writer: the check must return rather than block on open or read.
    QTest::newRow("robustness: FIFO (must not wait for a writer)")
        << int(Source::Fifo) << QByteArray() << false << true;
    // An empty file is readable but is no archive.
    QTest::newRow("robustness: empty file") << bytes << QByteArray() << false << false;
    QTest::newRow("robustness: text file") << bytes << QByteArray("[Header]\r\nTitle=x\r\n") << false << false;
    // Offsets moved, so a reader that tolerates a prefix would open it; it must still not count as
    // plain.
    QTest::newRow("robustness: self-extracting program")
        << bytes << ZipPatch(valid).prependProgram(programStub()).bytes() << false << false;
    // The same stub before an archive whose offsets were not moved.
    QTest::newRow("robustness: archive behind other data") << bytes << programStub() + valid << false << false;
    // One byte off the end already cuts the end record.
    QTest::newRow("robustness: truncated by one byte") << bytes << valid.first(valid.size() - 1) << false << false;
    QTest::newRow("robustness: truncated to half") << bytes << valid.first(valid.size() / 2) << false << false;
}

void TestExtraction::recognisesPlainZipArchives()
{
    QFETCH(int, source);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, plain);
    QFETCH(bool, unreadable);

    const Fixture fixture;
    fixture.place(Source(source), bytes);
    // The free check, the constructor and problem() must agree: open exactly when plain, and a
    // problem text exactly when not.
    QCOMPARE(isPlainZipArchive(fixture.archive), plain);
    const PackageExtractor package(fixture.archive);
    QCOMPARE(package.isOpen(), plain);
    QCOMPARE(package.isUnreadable(), unreadable);
    QCOMPARE(package.problem().isEmpty(), plain);
}

void TestExtraction::unpacksFlat_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<FileMap>("expected");

    // Each entry lands in the destination under the last part of its name, and no folders are
    // made.
    QTest::newRow("nominal: nested folders flattened")
        << zipOf({ { "labwork.lbw", "[Header]" }, { "docs/intro.htm", "<p>" }, { "pics/a/b/schema.bmp", "BM" } })
        << FileMap { { "labwork.lbw", "[Header]" }, { "intro.htm", "<p>" }, { "schema.bmp", "BM" } };
    QTest::newRow("nominal: Windows separators")
        << zipOf({ { "docs\\sub\\intro.htm", "<p>" } }) << FileMap { { "intro.htm", "<p>" } };
    QTest::newRow("nominal: deflated entries")
        << zipOf({ { "text.htm", someText(), true }, { "zeros.bin", zeros(100'000), true } })
        << FileMap { { "text.htm", someText() }, { "zeros.bin", zeros(100'000) } };
    // A name ending in "/" is a folder entry and writes nothing.
    QTest::newRow("nominal: folder entries skipped")
        << zipOf({ { "docs/", "" }, { "docs/a.htm", "a" } }) << FileMap { { "a.htm", "a" } };
    // Both names flatten to doc.htm; the entry later in the archive is the one that stays.
    QTest::newRow("nominal: later of two same names wins")
        << zipOf({ { "a/doc.htm", "first" }, { "b/doc.htm", "second" } }) << FileMap { { "doc.htm", "second" } };
    QTest::newRow("nominal: empty entry") << zipOf({ { "empty.txt", "" } }) << FileMap { { "empty.txt", "" } };
    QTest::newRow("nominal: archive without entries") << emptyArchive() << FileMap {};

    // "Пример.htm" in CP866, as DOS-era Cyrillic archivers store it.
    QTest::newRow("names: CP866") << zipOf({ { "\x8F\xE0\xA8\xAC\xA5\xE0.htm", "x" } })
                                  << FileMap { { "Пример.htm", "x" } };
    // Valid UTF-8, so zipOf's archive carries the UTF-8 flag for it.
    const QByteArray utf8Name = QStringLiteral("Пример.htm").toUtf8();
    QTest::newRow("names: UTF-8 with the UTF-8 flag")
        << zipOf({ { utf8Name, "x" } }) << FileMap { { "Пример.htm", "x" } };
    // With the flag cleared, the same bytes must still come out as UTF-8 rather than as CP866.
    QTest::newRow("names: UTF-8 without the UTF-8 flag")
        << ZipPatch(zipOf({ { utf8Name, "x" } })).setFlag(0, Utf8Flag, false).bytes()
        << FileMap { { "Пример.htm", "x" } };

    // Neither the bare name nor one under a folder may produce the run folder's marker file.
    QTest::newRow("robustness: the run folder's marker is never written")
        << zipOf({ { ".kelvo-run-folder", "forged" }, { "docs/.kelvo-run-folder", "forged" }, { "a.htm", "a" } })
        << FileMap { { "a.htm", "a" } };
    // Climbing parts go with the rest of the path; with the destination two levels deep, any climb
    // would show in the fixture's tree.
    QTest::newRow("robustness: climbing with ../")
        << zipOf({ { "../escaped.txt", "1" }, { "../../../../escaped2.txt", "2" } })
        << FileMap { { "escaped.txt", "1" }, { "escaped2.txt", "2" } };
    QTest::newRow("robustness: climbing with ..\\")
        << zipOf({ { "..\\escaped.txt", "1" }, { "a\\..\\..\\b.txt", "2" } })
        << FileMap { { "escaped.txt", "1" }, { "b.txt", "2" } };
    // Only the last part of the absolute path is kept; cleanup() then checks that nothing reached
    // m_outside.
    QTest::newRow("robustness: absolute name")
        << zipOf({ { QFile::encodeName(m_absoluteName), "1" } }) << FileMap { { "absolute.txt", "1" } };
    // Drive prefixes are stripped; "C:" alone leaves no name and writes nothing.
    QTest::newRow("robustness: drive prefix")
        << zipOf({ { "C:\\evil.txt", "1" }, { "D:evil2.txt", "2" }, { "C:", "3" } })
        << FileMap { { "evil.txt", "1" }, { "evil2.txt", "2" } };
    // A path that starts with ":" names one of Qt's resources: the file would stay behind.
    QTest::newRow("robustness: names that start with a colon")
        << zipOf({ { ":intro.htm", "1" }, { "d\\:Crive.txt", "2" } })
        << FileMap { { ":intro.htm", "1" }, { ":Crive.txt", "2" } };
    // Each of these ends in a dot part and is skipped; only ok is written.
    QTest::newRow("robustness: dot names skipped")
        << zipOf({ { ".", "1" }, { "a/..", "2" }, { "..\\..", "3" }, { "ok", "4" } }) << FileMap { { "ok", "4" } };
    // A control character anywhere, even in a folder part that flattening would drop, skips the
    // whole entry.
    QTest::newRow("robustness: control characters skipped") << zipOf({ { "bell\x07.txt", "1" }, { "tab\t.txt", "2" },
        { "del\x7F.txt", "3" }, { "dir\x01/x.txt", "4" }, { "ok.txt", "5" } })
                                                            << FileMap { { "ok.txt", "5" } };
    // The link's data is the path of a file outside; the entry is skipped, written neither as a
    // link nor as a file.
    QTest::newRow("robustness: symbolic link entry never written")
        << zipOf({ { "link.htm", QFile::encodeName(m_absoluteName), false, SymbolicLinkMode }, { "ok.txt", "5" } })
        << FileMap { { "ok.txt", "5" } };
    // The link entry flattens to doc.htm as well; the later plain entry must still be written as a
    // real file with its own content.
    QTest::newRow("robustness: symbolic link entry, then a file of its name") << zipOf(
        { { "link/doc.htm", QFile::encodeName(m_absoluteName), false, SymbolicLinkMode }, { "doc.htm", "content" } })
                                                                              << FileMap { { "doc.htm", "content" } };
    // Unix modes for a folder, a character device and a regular file: only the regular file is
    // written.
    QTest::newRow("robustness: folder and device entries skipped") << zipOf(
        { { "folder", "", false, 0040755 }, { "device", "", false, 0020644 }, { "file", "f", false, 0100644 } })
                                                                   << FileMap { { "file", "f" } };
}

void TestExtraction::unpacksFlat()
{
    QFETCH(QByteArray, archive);
    QFETCH(FileMap, expected);

    const Fixture fixture;
    fixture.place(Source::Bytes, archive);
    QStringList reported;
    const ExtractionResult result = extractPackage(
        fixture.archive, fixture.destination, [&](const QString &path) { reported.append(path); }, withThreads());

    QVERIFY2(result.ok, qPrintable(result.problem));
    // The callback must see the same paths in the same order as writtenFiles.
    QCOMPARE(reported, result.writtenFiles);
    QStringList expectedTree, expectedPaths;
    const QDir destination(fixture.destination);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QString path = destination.absolutePath() + u'/' + it.key();
        expectedTree.append(QStringLiteral("unpacked/here/") + it.key());
        expectedPaths.append(path);
        QCOMPARE(contentOf(path), it.value());
        // Every file gets owner read and write only, whatever mode its entry carried.
        QCOMPARE(
            QFileInfo(path).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }
    expectedTree.sort();
    // The tree must hold exactly the expected files, with nothing at the fixture's root or
    // elsewhere.
    QCOMPARE(fixture.written(), expectedTree);
    // Both lists are sorted, so this compares the set of paths, not their order.
    QStringList sortedReport = result.writtenFiles;
    sortedReport.sort();
    expectedPaths.sort();
    QCOMPARE(sortedReport, expectedPaths);
}

void TestExtraction::refusesDamagedPackages_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("reason"); // what the problem says, in part

    // The damaged entry comes second, so that the first one has been written when it fails.
    const TestEntry first { "first.txt", "written before the damage" };
    // The same two entries, once with second.txt stored and once deflated, as bases for the
    // patches.
    const QByteArray stored = zipOf({ first, { "second.txt", someText() } });
    const QByteArray deflated = zipOf({ first, { "second.txt", someText(), true } });
    const auto bytes = int(Source::Bytes);

    QTest::newRow("not a ZIP: missing file")
        << int(Source::Missing) << QByteArray() << QStringLiteral("cannot open the package");
    QTest::newRow("not a ZIP: folder") << int(Source::Folder) << QByteArray()
                                       << QStringLiteral("cannot open the package");
    QTest::newRow("not a ZIP: text file")
        << bytes << QByteArray("[Header]\r\n") << QStringLiteral("not a plain ZIP archive");
    QTest::newRow("not a ZIP: self-extracting program")
        << bytes << ZipPatch(stored).prependProgram(programStub()).bytes() << QStringLiteral("not a plain ZIP archive");
    // Ten bytes off the end cut into the 22-byte end record, so it is no longer found whole.
    QTest::newRow("truncated archive") << bytes << stored.first(stored.size() - 10)
                                       << QStringLiteral("not a readable ZIP archive");
    QTest::newRow("encrypted entry") << bytes << ZipPatch(stored).setFlag(1, EncryptedFlag, true).bytes()
                                     << QStringLiteral("\"second.txt\" is encrypted");
    // Method numbers the extractor does not accept; the data itself is left as it was.
    QTest::newRow("unsupported method: Deflate64") << bytes << ZipPatch(deflated).setMethod(1, 9).bytes()
                                                   << QStringLiteral("\"second.txt\" uses compression method 9,");
    QTest::newRow("unsupported method: PPMd") << bytes << ZipPatch(stored).setMethod(1, 98).bytes()
                                              << QStringLiteral("\"second.txt\" uses compression method 98,");
    // A CRC that no longer matches the stored data.
    QTest::newRow("corrupt: CRC field") << bytes << ZipPatch(stored).setCrc(1, 0x12345678).bytes()
                                        << QStringLiteral("\"second.txt\" is damaged");
    // Byte 100 of the 16290 stored bytes changes, so the data no longer matches its CRC.
    QTest::newRow("corrupt: stored data")
        << bytes << ZipPatch(stored).flipDataByte(1, 100).bytes() << QStringLiteral("\"second.txt\" is damaged");
    // Byte 40 of the deflated stream changes; it then either fails to inflate or inflates to data
    // whose CRC differs.
    QTest::newRow("corrupt: deflated data")
        << bytes << ZipPatch(deflated).flipDataByte(1, 40).bytes() << QStringLiteral("\"second.txt\" is damaged");
    // The libzip error text is expected inside the problem.
    QTest::newRow("corrupt: UTF-8 flag on a name that is not UTF-8")
        << bytes << ZipPatch(zipOf({ first, { "\x8F\xE0.htm", "x" } })).setFlag(1, Utf8Flag, true).bytes()
        << QStringLiteral("not a readable ZIP archive: Zip archive inconsistent");
    // Declared one byte longer (16291) than the 16290 bytes stored.
    QTest::newRow("sizes: data shorter than declared")
        << bytes << ZipPatch(stored).setSize(1, quint32(someText().size() + 1)).bytes()
        << QStringLiteral("\"second.txt\" is damaged");
    // 4 MiB of zeros deflate to about 4 KiB; the entry says it holds 1,000 bytes.
    QTest::newRow("bomb: inflates far beyond its declared size")
        << bytes << ZipPatch(zipOf({ first, { "bomb.bin", zeros(4 << 20), true } })).setSize(1, 1000).bytes()
        << QStringLiteral("\"bomb.bin\" holds more data than its declared 1000 bytes");

    // 50 entries of 1 MiB each, all unpacking the same 1 KiB of deflated zeros.
    QTest::newRow("bomb: entries that share one packed stream")
        << bytes << ZipPatch(zipOf({ first, { "bomb.bin", zeros(1 << 20), true } })).shareData(1, 50).bytes()
        << QStringLiteral("packed data overlap");

    QList<TestEntry> many;
    // i runs from 0 to maxEntries inclusive, so the archive holds one entry more than the default
    // cap, which the expected text takes to be 20000.
    for (int i = 0; i <= ExtractionLimits().maxEntries; ++i)
        many.append({ "f" + QByteArray::number(i), "" });
    QTest::newRow("bomb: more entries than the cap") << bytes << zipOf(many) << QStringLiteral("more than 20000");
}

void TestExtraction::refusesDamagedPackages()
{
    QFETCH(int, source);
    QFETCH(QByteArray, archive);
    QFETCH(QString, reason);

    const Fixture fixture;
    fixture.place(Source(source), archive);
    bool reported = false;
    // The callback only records that it was called at all.
    const ExtractionResult result = extractPackage(
        fixture.archive, fixture.destination, [&](const QString &) { reported = true; }, withThreads());

    QVERIFY(!result.ok);
    QVERIFY2(result.problem.contains(reason), qPrintable(result.problem));
    // No path reported and nothing left, though first.txt was written before the damage was met.
    QVERIFY(result.writtenFiles.isEmpty());
    QVERIFY(!reported);
    QCOMPARE(fixture.written(), QStringList());
}

void TestExtraction::limits_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<ExtractionLimits>("limits");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("reason"); // of a refusal, in part

    // The folder entry c/ counts toward the entry cap though it writes nothing.
    const QByteArray three = zipOf({ { "a", "1" }, { "b", "2" }, { "c/", "" } });
    QTest::newRow("entries: as many as the cap (folders count)")
        << three << ExtractionLimits { .maxEntries = 3 } << true << QString();
    QTest::newRow("entries: one more than the cap")
        << three << ExtractionLimits { .maxEntries = 2 } << false << QStringLiteral("holds 3 entries, more than 2");

    // 600 stored plus 600 deflated: 1200 bytes unpacked.
    const QByteArray twice600 = zipOf({ { "a", zeros(600) }, { "b", zeros(600), true } });
    QTest::newRow("bytes: as many as the cap")
        << twice600 << ExtractionLimits { .maxTotalBytes = 1200 } << true << QString();
    QTest::newRow("bytes: one more than the cap") << twice600 << ExtractionLimits { .maxTotalBytes = 1199 } << false
                                                  << QStringLiteral("unpacks to more than 1199 bytes");
    // The cap counts what is written; a duplicate name is written twice.
    QTest::newRow("bytes: duplicates count twice")
        << zipOf({ { "a", zeros(600) }, { "x/a", zeros(600) } }) << ExtractionLimits { .maxTotalBytes = 1000 } << false
        << QStringLiteral("unpacks to more than 1000 bytes");

    // 2 MiB of zeros deflate at about 1000 : 1, near the best deflate can do.
    const QByteArray packed = zipOf({ { "blank.bmp", zeros(2 << 20), true } });
    // Default limits accept the ratio deflate reaches on zeros.
    QTest::newRow("ratio: the best deflate can do passes") << packed << ExtractionLimits {} << true << QString();
    QTest::newRow("ratio: beyond the limit")
        << packed << ExtractionLimits { .maxCompressionRatio = 100 } << false << QStringLiteral("\"blank.bmp\" claims");
    // The declared size becomes 1 GiB, and the byte cap is raised to 2 GiB, so that only the ratio
    // check can refuse it.
    QTest::newRow("ratio: a lie beyond what deflate can do")
        << ZipPatch(packed).setSize(0, 1u << 30).bytes() << ExtractionLimits { .maxTotalBytes = quint64(2) << 30 }
        << false << QStringLiteral("\"blank.bmp\" claims");

    // bzip2 packs zeros far better than deflate can: held to the same ratio, entry by entry and
    // for the whole package.
    QByteArray numbers;
    // Varied numbers separated by spaces: text that bzip2 packs at an ordinary ratio.
    for (int i = 0; i < 100'000; ++i)
        numbers += QByteArray::number(i * 7919 % 100'003) + ' ';
    QTest::newRow("ratio: bzip2 of ordinary text passes")
        << zipOf({ bzip2("numbers.htm", numbers) }) << ExtractionLimits {} << true << QString();
    QTest::newRow("ratio: bzip2 beyond what deflate can do")
        << zipOf({ bzip2("blank.bmp", zeros(4 << 20)) }) << ExtractionLimits {} << false
        << QStringLiteral("\"blank.bmp\" claims");
    // 40 entries of 1 MiB of zeros, each packed by bzip2.
    QList<TestEntry> megabytes;
    for (int i = 0; i < 40; ++i)
        megabytes.append(bzip2("blank" + QByteArray::number(i), zeros(1 << 20)));
    QTest::newRow("ratio: 40 bzip2 entries of 1 MiB, each too small to be checked alone")
        << zipOf(megabytes) << ExtractionLimits {} << false << QStringLiteral("the package unpacks to");
    QList<TestEntry> deflatedMegabytes;
    for (int i = 0; i < 40; ++i)
        deflatedMegabytes.append({ "blank" + QByteArray::number(i), zeros(1 << 20), true });
    // The same 40 MiB deflated stays within the whole-package ratio.
    QTest::newRow("ratio: 40 deflated entries of 1 MiB pass")
        << zipOf(deflatedMegabytes) << ExtractionLimits {} << true << QString();
}

void TestExtraction::limits()
{
    QFETCH(QByteArray, archive);
    QFETCH(ExtractionLimits, limits);
    QFETCH(bool, ok);
    QFETCH(QString, reason);

    const Fixture fixture;
    fixture.place(Source::Bytes, archive);
    // withThreads(limits) keeps the row's caps and sets this run's threads.
    const ExtractionResult result = extractPackage(fixture.archive, fixture.destination, {}, withThreads(limits));
    QVERIFY2(result.ok == ok, qPrintable(result.problem));
    if (!ok) {
        QVERIFY2(result.problem.contains(reason), qPrintable(result.problem));
        // A refusal leaves nothing, whichever cap caused it.
        QCOMPARE(fixture.written(), QStringList());
    }
}

void TestExtraction::reportsEachFileOnceInOrderWritten()
{
    const Fixture fixture;
    // a/x.htm and b/x.htm both flatten to x.htm.
    fixture.place(Source::Bytes, zipOf({ { "a/x.htm", "1" }, { "y.htm", "2" }, { "b/x.htm", "3" }, { "w.htm", "4" } }));
    QStringList reported;
    const ExtractionResult result = extractPackage(
        fixture.archive, fixture.destination, [&](const QString &path) { reported.append(path); }, withThreads());

    QVERIFY2(result.ok, qPrintable(result.problem));
    const QDir destination(fixture.destination);
    // x.htm is reported once, at the place of its first write, though it is written twice.
    const QStringList expected = { destination.absoluteFilePath(QStringLiteral("x.htm")),
        destination.absoluteFilePath(QStringLiteral("y.htm")), destination.absoluteFilePath(QStringLiteral("w.htm")) };
    QCOMPARE(reported, expected);
    QCOMPARE(result.writtenFiles, expected);
    // The later entry's content, "3", is what x.htm holds.
    QCOMPARE(contentOf(expected[0]), QByteArray("3"));
}

void TestExtraction::failureRemovesWhatItWroteAndNothingElse()
{
    const Fixture fixture;
    const QDir destination(fixture.destination);
    // Files already in the destination: one the package does not name, and one it overwrites.
    writeFile(destination, QStringLiteral("unrelated.txt"), "stays");
    writeFile(destination, QStringLiteral("overwritten.txt"), "old");
    fixture.place(Source::Bytes,
        ZipPatch(zipOf({ { "overwritten.txt", "new" }, { "new.txt", "x" }, { "bad.txt", someText() } }))
            .setCrc(2, 0)
            .bytes());

    const ExtractionResult result = extractPackage(fixture.archive, fixture.destination, {}, withThreads());
    QVERIFY(!result.ok);
    // A file the extraction truncated is as damaged as one it made: it goes too.
    QCOMPARE(fixture.written(), QStringList { QStringLiteral("unpacked/here/unrelated.txt") });
    QCOMPARE(contentOf(destination.filePath(QStringLiteral("unrelated.txt"))), QByteArray("stays"));
}

// A large entry damaged at its end fails after a small damaged one behind it has: the package's
// first damage is told, whichever thread met it, and no file of either thread stays.
void TestExtraction::firstDamagedEntryInArchiveOrderIsTold()
{
    // Entries 0 to 39 come before large.bmp at index 40, and 41 to 80 after it.
    QList<TestEntry> entries;
    for (int i = 0; i < 40; ++i)
        entries.append({ "before" + QByteArray::number(i) + ".htm", someText(), true });
    // About 4.9 MB (300 × 16290 bytes), so its damage, found at its end, comes long after that of
    // the small entries behind it.
    entries.append({ "large.bmp", someText().repeated(300), true });
    for (int i = 0; i < 40; ++i)
        entries.append({ "after" + QByteArray::number(i) + ".htm", someText(), true });
    ZipPatch patch(zipOf(entries));
    // CRC 1 on large.bmp and on every entry after it; the 40 entries before stay intact.
    for (int i = 40; i < entries.size(); ++i)
        patch.setCrc(i, 1);
    const Fixture fixture;
    fixture.place(Source::Bytes, patch.bytes());

    const ExtractionResult result = extractPackage(fixture.archive, fixture.destination, {}, withThreads());
    QVERIFY(!result.ok);
    QVERIFY2(result.problem.startsWith(QStringLiteral("entry \"large.bmp\" is damaged")), qPrintable(result.problem));
    QCOMPARE(fixture.written(), QStringList());
}

// Pairs of entries that flatten to one name, one after the other, so that two threads would take
// the two of a pair at once.
void TestExtraction::laterOfManySameNamesWins()
{
    QList<TestEntry> entries;
    FileMap expected;
    // 600 entries in all: each first/ entry is deflated and longer, each second/ entry stored and
    // short, so the second can finish before the first when two threads take them at once.
    for (int i = 0; i < 300; ++i) {
        const QByteArray name = "doc" + QByteArray::number(i) + ".htm";
        entries.append({ "first/" + name, someText() + "first", true });
        entries.append({ "second/" + name, "second" });
        expected.insert(QString::fromLatin1(name), "second");
    }
    const Fixture fixture;
    fixture.place(Source::Bytes, zipOf(entries));

    const ExtractionResult result = extractPackage(fixture.archive, fixture.destination, {}, withThreads());
    QVERIFY2(result.ok, qPrintable(result.problem));
    // Each flattened name is reported once: 300 paths.
    QCOMPARE(result.writtenFiles.size(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(contentOf(QDir(fixture.destination).filePath(it.key())), it.value());
}

void TestExtraction::fullDestinationIsToldFromADamagedPackage()
{
    // No room for the files (here the limit on file sizes, which fails a write as a full disk
    // does): the package is not to blame, and nothing is left.
    const Fixture fixture;
    fixture.place(Source::Bytes, zipOf({ { "small.htm", "x" }, { "big.bmp", zeros(1 << 20), true } }));
    const ExtractionResult full = [&] {
        // The size limit object lives only inside this lambda, for this one extraction.
        const FileSizeLimit small(64 * 1024);
        return extractPackage(fixture.archive, fixture.destination, {}, withThreads());
    }();
    QVERIFY(!full.ok);
    // The failure must be reported as a full destination.
    QVERIFY2(full.destinationFull, qPrintable(full.problem));
    QCOMPARE(fixture.written(), QStringList());

    // With room it unpacks; a damaged package is no full disk.
    QVERIFY(extractPackage(fixture.archive, fixture.destination, {}, withThreads()).ok);
    // A new package replaces the old one at the same path, and its only entry fails its CRC.
    fixture.place(Source::Bytes, ZipPatch(zipOf({ { "a.htm", "text" } })).setCrc(0, 1).bytes());
    const ExtractionResult damaged = extractPackage(fixture.archive, fixture.destination, {}, withThreads());
    QVERIFY(!damaged.ok);
    // Damage must not be taken for lack of room.
    QVERIFY(!damaged.destinationFull);
}

void TestExtraction::linkPlantedInDestinationIsNotFollowed()
{
    const Fixture fixture;
    // The target lies outside the destination, in the fixture's root.
    const QString target = writeFile(QDir(fixture.root.path()), QStringLiteral("target.txt"), "original");
    const QString link = QDir(fixture.destination).filePath(QStringLiteral("doc.htm"));
    // A link planted under the name an entry will use.
    QVERIFY(QFile::link(target, link));
    fixture.place(Source::Bytes, zipOf({ { "first.txt", "1" }, { "doc.htm", "overwrite through the link" } }));

    const ExtractionResult result = extractPackage(fixture.archive, fixture.destination, {}, withThreads());
    // The package must fail rather than write through the link or replace it.
    QVERIFY(!result.ok);
    QCOMPARE(contentOf(target), QByteArray("original"));
    QVERIFY(QFileInfo(link).isSymLink());
    // first.txt, written before the link was met, is removed as well.
    QVERIFY(!QFileInfo::exists(QDir(fixture.destination).filePath(QStringLiteral("first.txt"))));
}

// The whole life of a run: unpack into the run's folder, then the shutdown deletes the reported
// files and the folder goes with them.
void TestExtraction::runFolderIsGoneAfterShutdown()
{
    const QTemporaryDir temp;
    // The package lies in temp, and RunFolder makes its folder there as well.
    const QString archive = writeFile(QDir(temp.path()), QStringLiteral("data.lwz"),
        zipOf({ { "labwork.lbw", "[Header]" }, { "docs/intro.htm", "<p>" } }));
    RunFolder folder(temp.path());
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QStringList extractedFiles;
    // The reported paths are the ones the shutdown deletes.
    QVERIFY(extractPackage(
        archive, folder.path(), [&](const QString &path) { extractedFiles.append(path); }, withThreads())
                .ok);
    QCOMPARE(extractedFiles.size(), 2);

    // Removing the reported files must leave the folder empty, so that removeIfEmpty succeeds.
    for (const QString &path : std::as_const(extractedFiles))
        QVERIFY(QFile::remove(path));
    QVERIFY(folder.removeIfEmpty());
    // Nothing but the package remains in temp.
    QCOMPARE(treeOf(temp.path()), QStringList { QStringLiteral("data.lwz") });
    QVERIFY(!QFileInfo::exists(folder.path()));
}

int main(int argc, char *argv[])
{
    // QTest needs a core application for the test objects.
    const QCoreApplication application(argc, argv);
    // maxThreads = 1: the calling thread alone.
    TestExtraction oneThread(ExtractionLimits { .maxThreads = 1 });
    // parallelFromBytes = 0 with up to three threads gives even the smallest package helper
    // threads.
    TestExtraction threads(ExtractionLimits { .parallelFromBytes = 0, .maxThreads = 3 });
    TestRewrittenPackage rewritten;
    const int failedAlone = QTest::qExec(&oneThread, argc, argv);
    const int failedWithThreads = QTest::qExec(&threads, argc, argv);
    // qExec returns the count of failed tests, so the exit code is the sum of the three runs'
    // failures.
    return failedAlone + failedWithThreads + QTest::qExec(&rewritten, argc, argv);
}
#include "tst_extraction.moc"
