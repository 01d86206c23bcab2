/*
 * Tests how TLabWork reads a lab-work descriptor and builds its chapters. The helper load writes
 * the given bytes as labwork.lbw into the fixture's temporary folder and constructs TLabWork from
 * that path, so constructor errors reach the test. Most slots then inspect Chapters(), which holds
 * one chapter per section whose Type is known, in file order. The slots cover header keys,
 * rejection of files with no sections, identifier and RequiredChapters parsing, the access rule,
 * selection, and the HTML page an information chapter builds. Slots that read schema files or
 * chapter documents first switch the working directory with CurrentDirectory, because those names
 * are resolved against it, as the "./" in the expected error messages shows.
 */
#include "common/TestSupport.h"
#include "labwork/ExperimentChapter.h"
#include "labwork/InfoChapter.h"
#include "labwork/LabWork.h"
#include "labwork/SchemaFiles.h"
#include "platform/CodePages.h"
#include "platform/IniFile.h"
#include "platform/RuntimeErrors.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvo;

using namespace kelvo::test;

namespace {

// A descriptor whose chapter sections are given as (section, type, identifier, required).
QByteArray descriptor(
    const QList<std::array<const char *, 4>> &chapters, const QByteArray &header = "[Header]\nTitle=Lab\n")
{
    // The header comes first, then one section per chapter, each titled with its own section name.
    // An empty identifier or required string leaves that key out, so the chapter sees a missing
    // key rather than an empty value; { "c", "Information", "5", "" } adds
    // "[c]\nType=Information\nTitle=c\nIdentifier=5\n".
    QByteArray text = header;
    for (const auto &[section, type, identifier, required] : chapters) {
        text += QByteArray("[") + section + "]\nType=" + type + "\nTitle=" + section + "\n";
        // Dereferencing tests only the first character, so an empty C string, including
        // constData() of a null QByteArray, counts as absent.
        if (*identifier)
            text += QByteArray("Identifier=") + identifier + "\n";
        if (*required)
            text += QByteArray("RequiredChapters=") + required + "\n";
    }
    return text;
}

} // namespace

// All slots share one temporary folder for the object's lifetime, and load always writes the same
// name, labwork.lbw. Any other files a slot writes stay in that folder for the slots that run
// after it.
class TestLabWork final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Exceptions from the TLabWork constructor pass straight out, which is how
    // fileThatIsNoDescriptorIsRefused observes EReadError.
    std::unique_ptr<TLabWork> load(const QByteArray &content)
    {
        return std::make_unique<TLabWork>(writeFile(QDir(m_dir.path()), QStringLiteral("labwork.lbw"), content));
    }

private Q_SLOTS:
    void headerAndChapterKinds();
    void sectionsWithoutAKnownTypeGiveNoChapter();
    void withoutHeaderEverySectionIsACandidate();
    void missingDescriptorRaisesTheFileOpenError();
    void fileThatIsNoDescriptorIsRefused_data();
    void fileThatIsNoDescriptorIsRefused();
    void strayNulBytesAreReadLikeAnyOther_data();
    void strayNulBytesAreReadLikeAnyOther();
    void oneSchemaFileIsReadOncePerLoad();
    void schemaFilesOfOneLoadAreBounded();
    void identifiers_data();
    void identifiers();
    void requiredChapters_data();
    void requiredChapters();
    void accessRule();
    void selection();
    void documentPage_data();
    void documentPage();
    void documentFormFollowsTheDocumentsCharset_data();
    void documentFormFollowsTheDocumentsCharset();
    void documentErrors();
};

// The header is matched here as "[header]" in lower case and gives no chapter. The three typed
// sections become chapters in file order: Information, Examination and Experiment map to the three
// class names checked below.
void TestLabWork::headerAndChapterKinds()
{
    const auto lab = load(
        windowsText(QStringLiteral("[Info]\nType=Information\nTitle=Введение\nDocument=intro.htm\n"
                                   "[header]\nTitle=Закон Ома\nAuthor=Иванов\nDescription=Описание\n"
                                   "[Exam]\nType=Examination\nTitle=Контроль\n[Lab]\nType=Experiment\nTitle=Опыт\n")));
    QCOMPARE(lab->Title, QStringLiteral("Закон Ома"));
    QCOMPARE(lab->Author, QStringLiteral("Иванов"));
    QCOMPARE(lab->Description, QStringLiteral("Описание"));
    // Both indexes start at -1 until a chapter is selected; selection shows that CurrentChapter()
    // is then null.
    QCOMPARE(lab->CurrentIndex, -1);
    QCOMPARE(lab->ReturnIndex, -1);
    QCOMPARE(lab->Chapters().Count(), 3);
    const QStringList classes { "TInfoChapter", "TTaskChapter", "TExperimentChapter" };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(chapterClassName(lab->Chapters().Items(i)->kind()), classes[i]);
        QVERIFY(!lab->Chapters().Items(i)->Passed);
    }
    QCOMPARE(lab->Chapters().Items(0)->Title, QStringLiteral("Введение"));
    QCOMPARE(static_cast<TInfoChapter *>(lab->Chapters().Items(0))->Document, QStringLiteral("intro.htm"));
    // An index equal to Count() throws EListError rather than returning null.
    QVERIFY_THROWS_EXCEPTION(EListError, lab->Chapters().Items(3));
}

// A Type must match exactly after trimming: "information" (case), "Experiments" (extra letter) and
// a section with no Type all give nothing.
void TestLabWork::sectionsWithoutAKnownTypeGiveNoChapter()
{
    const auto lab = load("[Header]\nTitle=T\n[a]\nType=information\n[b]\nTitle=x\n[c]\nType= Information \n"
                          "[d]\nType=Experiments\n[Header]\nType=Information\n");
    // "c" is trimmed by the reader and counts; the second "Header" section is a chapter
    // candidate, but its keys are read from the first section of that name.
    QCOMPARE(lab->Chapters().Count(), 1);
    // Only section "c" survives of the six candidates.
    QCOMPARE(lab->Chapters().Items(0)->SectionName, QStringLiteral("c"));
    // A descriptor with a header but no chapters loads without error.
    QCOMPARE(load("[Header]\nTitle=Only\n")->Chapters().Count(), 0);
}

// With no header section, every section with a known Type becomes a chapter.
void TestLabWork::withoutHeaderEverySectionIsACandidate()
{
    const auto lab = load("[One]\nType=Information\n[Two]\nType=Information\nTitle=Second\n");
    // A missing Title, for the work as for a chapter, reads as this fixed placeholder, and a
    // missing Author reads as empty.
    QCOMPARE(lab->Title, QStringLiteral("* Error reading chapter *"));
    QCOMPARE(lab->Author, QString());
    QCOMPARE(lab->Chapters().Count(), 2);
    QCOMPARE(lab->Chapters().Items(0)->Title, QStringLiteral("* Error reading chapter *"));
    QCOMPARE(lab->Chapters().Items(1)->Title, QStringLiteral("Second"));
}

// The error carries the requested path inside a fixed "TLabWork.Create: File not found" message.
void TestLabWork::missingDescriptorRaisesTheFileOpenError()
{
    const QString path = m_dir.filePath(QStringLiteral("absent.lbw"));
    try {
        TLabWork lab(path);
        QFAIL("no error raised");
    } catch (const EFOpenError &error) {
        QCOMPARE(
            error.message(), QStringLiteral("TLabWork.Create: File not found (\".\\") + path + QStringLiteral("\")."));
    }
    // A folder path raises the same EFOpenError type as a path that does not exist.
    QVERIFY_THROWS_EXCEPTION(EFOpenError, TLabWork(m_dir.path())); // a folder is no file
}

// None of these rows contains a line that opens a section, and every one must be refused with
// EReadError, whether empty, plain text, binary or very long.
void TestLabWork::fileThatIsNoDescriptorIsRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text without sections") << QByteArray("Title=x\nsome words\n");
    // The explicit length of 21 keeps the embedded NUL bytes; without it QByteArray would stop at
    // the first one. The '[' inside does not start a line, so it opens no section.
    QTest::newRow("binary without a section") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01[\0", 21);
    // A single 4 MiB line with no section is refused like the shorter rows.
    QTest::newRow("one huge line") << QByteArray(4 * 1024 * 1024, 'x');
}

void TestLabWork::fileThatIsNoDescriptorIsRefused()
{
    QFETCH(QByteArray, content);
    QVERIFY_THROWS_EXCEPTION(EReadError, load(content));
}

// Each row holds NUL bytes and must still load, with the title and chapter count read as if they
// were ordinary bytes.
void TestLabWork::strayNulBytesAreReadLikeAnyOther_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("chapters");

    const QByteArray chapter = "[intro]\nType=Information\nTitle=Intro\n";
    // The length 19 keeps the NUL, and the expected title is the three characters a, NUL, b, so
    // the NUL neither ends the value nor the line.
    QTest::newRow("in a value") << QByteArray("[Header]\nTitle=a\0b\n", 19) + chapter << QString::fromLatin1("a\0b", 3)
                                << 1;
    // Length 26 keeps the NUL in the comment line; the section after it is still found.
    QTest::newRow("in a comment") << QByteArray("; saved\0\n[Header]\nTitle=t\n", 26) + chapter << "t" << 1;
    QTest::newRow("at the very end") << "[Header]\nTitle=t\n" + chapter + QByteArray(1, '\0') << "t" << 1;
    // Bytes before the first section, NULs included, are skipped, and the length 24 keeps them in
    // the array.
    QTest::newRow("before the first section")
        << QByteArray("\x89PNG\0\0\n[Header]\nTitle=x\n", 24) + chapter << "x" << 1;
}

// The chapter count confirms that the text after each NUL was still parsed.
void TestLabWork::strayNulBytesAreReadLikeAnyOther()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    QFETCH(int, chapters);
    const std::unique_ptr<TLabWork> lab = load(content);
    QCOMPARE(lab->Title, title);
    QCOMPARE(lab->Chapters().Count(), chapters);
}

// Names that differ only in case or by a ".\" prefix must yield one shared schema reader (pointer
// equality), while other.ini gets its own. The chapters stay distinct and build their own device
// objects.
void TestLabWork::oneSchemaFileIsReadOncePerLoad()
{
    const QTemporaryDir dir;
    // Schema file names are resolved against the working directory, so it must be the lab folder
    // before the TLabWork is built.
    const CurrentDirectory inLab(dir.path());
    writeFile(QDir(dir.path()), QStringLiteral("lamp.ini"),
        "[SchemaHeader]\nTitle=Lamp\nImageFile=lamp.bmp\n[V1]\nClass=Measurement\n");
    writeFile(QDir(dir.path()), QStringLiteral("other.ini"), "[SchemaHeader]\nTitle=Other\n");
    QByteArray descriptor = "[Header]\nTitle=t\n";
    // Each section is named after its SchemaFile value, so the six section names stay distinct and
    // give six chapters.
    for (const char *name : { "lamp.ini", "LAMP.INI", ".\\lamp.ini", "other.ini", "absent.ini", "gone.ini" })
        descriptor += "[" + QByteArray(name) + "]\nType=Experiment\nSchemaFile=" + name + "\n";
    const TLabWork lab(writeFile(QDir(dir.path()), QStringLiteral("labwork.lbw"), descriptor));
    QCOMPARE(lab.Chapters().Count(), 6);
    const auto schemaOf = [&](int index) {
        return dynamic_cast<const TExperimentChapter &>(*lab.Chapters().Items(index)).Schema.get();
    };
    // One reader for every name of one file, each chapter with devices of its own.
    QCOMPARE(schemaOf(1), schemaOf(0));
    QCOMPARE(schemaOf(2), schemaOf(0));
    QVERIFY(schemaOf(3) != schemaOf(0));
    QCOMPARE(schemaOf(0)->ReadString(QStringLiteral("SchemaHeader"), QStringLiteral("Title"), {}), u"Lamp");
    QVERIFY(lab.Chapters().Items(0) != lab.Chapters().Items(1));
    // The single [V1] section with Class=Measurement gives chapter 1 exactly one device.
    QCOMPARE(dynamic_cast<const TExperimentChapter &>(*lab.Chapters().Items(1)).Devices.Count(), 1);
    QVERIFY(dynamic_cast<const TExperimentChapter &>(*lab.Chapters().Items(0)).Devices.Device(0)
        != dynamic_cast<const TExperimentChapter &>(*lab.Chapters().Items(1)).Devices.Device(0));
    // A schema file that does not exist yields a reader with no sections rather than an error.
    QVERIFY(schemaOf(4)->AllSections().empty());
}

void TestLabWork::schemaFilesOfOneLoadAreBounded()
{
    // Three files of 3 MiB: the third would take the load past its bound, and reads as too large.
    const QTemporaryDir dir;
    const CurrentDirectory inLab(dir.path());
    const QByteArray schema = "[SchemaHeader]\nTitle=T\n[D]\nClass=Area\n";
    // The padding follows a line end and starts with ';', so it reads as one comment line, and
    // each file is exactly 3 MiB.
    const QByteArray padding(3 * 1024 * 1024 - schema.size(), ';');
    QByteArray descriptor = "[Header]\nTitle=t\n";
    for (const char *name : { "a.ini", "b.ini", "c.ini", "a.ini" }) {
        writeFile(QDir(dir.path()), QString::fromLatin1(name), schema + padding);
        // Appending the current descriptor size keeps section names unique even for the repeated
        // a.ini; the first is "a.ini17", because "[Header]\nTitle=t\n" is 17 bytes. Duplicate
        // section names would otherwise read their keys from the first one.
        descriptor += "[" + QByteArray(name) + QByteArray::number(descriptor.size())
            + "]\nType=Experiment\nSchemaFile=" + name + "\n";
    }
    static_assert(3 * 3 * 1024 * 1024 > kelvo::SchemaFiles::MaxTotalBytes);
    static_assert(2 * 3 * 1024 * 1024 <= kelvo::SchemaFiles::MaxTotalBytes);
    const TLabWork lab(writeFile(QDir(dir.path()), QStringLiteral("labwork.lbw"), descriptor));
    QCOMPARE(lab.Chapters().Count(), 4);
    QList<bool> tooLarge;
    QList<int> devices;
    for (int i = 0; i < lab.Chapters().Count(); ++i) {
        const auto &chapter = dynamic_cast<const TExperimentChapter &>(*lab.Chapters().Items(i));
        tooLarge.append(chapter.Schema->TooLarge());
        devices.append(chapter.Devices.Count());
    }
    // The second a.ini reuses the reader loaded for the first, so it adds nothing to the total and
    // keeps its device. The rejected c.ini reads as too large and has no devices.
    QCOMPARE(tooLarge, QList<bool>({ false, false, true, false }));
    QCOMPARE(devices, QList<int>({ 1, 1, 0, 1 }));
}

// Identifier values are parsed as integers with "0x" for hexadecimal and reduced to one byte; text
// that is not a number, or a missing key, gives 0.
void TestLabWork::identifiers_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("identifier");

    QTest::newRow("hexadecimal") << QByteArray("0x10") << 16;
    QTest::newRow("not a number") << QByteArray("abc") << 0;
    // 300 − 256 = 44.
    QTest::newRow("reduced to 8 bits") << QByteArray("300") << 44;
    // −1 wraps to 255 in 8 bits.
    QTest::newRow("negative") << QByteArray("-1") << 255;
    QTest::newRow("missing") << QByteArray() << 0;
}

void TestLabWork::identifiers()
{
    QFETCH(QByteArray, value);
    QFETCH(int, identifier);
    const auto lab = load(descriptor({ { "c", "Information", value.constData(), "" } }));
    // The int() cast makes both sides of QCOMPARE the same type as the int column.
    QCOMPARE(int(lab->Chapters().Items(0)->Identifier), identifier);
}

// RequiredChapters is a comma-separated list, each entry parsed to one byte and appended in order.
// "$" marks hexadecimal here, unlike "0x" for Identifier.
void TestLabWork::requiredChapters_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("list") << QByteArray("1,2,3") << QByteArray("\x01\x02\x03");
    QTest::newRow("blank after comma allowed") << QByteArray("1, 2") << QByteArray("\x01\x02");
    // "1 " fails to parse and is dropped, while " 2" is accepted, so a blank is allowed only
    // before an entry.
    QTest::newRow("blank before comma spoils the entry") << QByteArray("1 ,2") << QByteArray("\x02");
    QTest::newRow("bad and empty entries skipped") << QByteArray("1,x,,3") << QByteArray("\x01\x03");
    QTest::newRow("trailing comma adds nothing") << QByteArray("1,2,") << QByteArray("\x01\x02");
    QTest::newRow("reduced to 8 bits") << QByteArray("257") << QByteArray("\x01");
    QTest::newRow("hexadecimal") << QByteArray("$10") << QByteArray("\x10");
    // The explicit length keeps the two zero bytes, which would otherwise end the literal.
    QTest::newRow("zero and duplicates stay") << QByteArray("0,0") << QByteArray("\x00\x00", 2);
}

void TestLabWork::requiredChapters()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, bytes);
    const auto lab = load(descriptor({ { "c", "Information", "", value.constData() } }));
    QCOMPARE(lab->Chapters().Items(0)->RequiredChapters, bytes);
}

// CanOpen(i) holds when every other chapter whose Identifier appears in chapter i's
// RequiredChapters is Passed. MissingChapters returns the indexes of those not yet passed.
void TestLabWork::accessRule()
{
    // 0 and 1 share identifier 5; 2 requires 5; 3 requires itself (7); 4 requires 9 (nobody);
    // 5 is an experiment (identifier 8) that 6 requires.
    const auto lab = load(descriptor({ { "a", "Information", "5", "" }, { "b", "Information", "5", "" },
        { "c", "Examination", "6", "5" }, { "d", "Information", "7", "7" }, { "e", "Information", "1", "9" },
        { "f", "Experiment", "8", "" }, { "g", "Information", "2", "8,6" } }));
    TChapterList &chapters = lab->Chapters();
    QVERIFY(!lab->CanOpen(2));
    QCOMPARE(lab->MissingChapters(2), QList<int>({ 0, 1 }));
    // Chapter 6 requires 8 (chapter f, index 5) and 6 (chapter c, index 2); the result lists
    // chapter indexes in chapter order, {2, 5}, not in the order of the list.
    QCOMPARE(lab->MissingChapters(6), QList<int>({ 2, 5 }));
    chapters.Items(0)->Passed = true;
    QVERIFY2(!lab->CanOpen(2), "both chapters that carry identifier 5 must be passed");
    QCOMPARE(lab->MissingChapters(2), QList<int>({ 1 }));
    chapters.Items(1)->Passed = true;
    QVERIFY(lab->CanOpen(2));
    QCOMPARE(lab->MissingChapters(2), QList<int>());
    QVERIFY2(lab->CanOpen(3), "a chapter never blocks itself");
    QCOMPARE(lab->MissingChapters(3), QList<int>());
    QVERIFY2(lab->CanOpen(4), "an identifier nobody carries imposes nothing");
    QCOMPARE(lab->MissingChapters(4), QList<int>());
    chapters.Items(2)->Passed = true;
    // After c passes, only the experiment at index 5 still blocks chapter 6.
    QVERIFY2(!lab->CanOpen(6), "an experiment is never passed");
    QCOMPARE(lab->MissingChapters(6), QList<int>({ 5 }));
    // Indexes -1 and 7, which equals Count(), are out of range: CanOpen is false and
    // MissingChapters is empty.
    QVERIFY(!lab->CanOpen(-1));
    QVERIFY(!lab->CanOpen(7));
    QCOMPARE(lab->MissingChapters(7), QList<int>());
}

// Identifier 3 is carried by chapters 1 and 3, and selecting by it picks index 3, the last match.
// A failed selection, by identifier or by index, leaves CurrentIndex unchanged.
void TestLabWork::selection()
{
    const auto lab = load(descriptor({ { "a", "Information", "1", "" }, { "b", "Information", "3", "" },
        { "c", "Information", "2", "" }, { "d", "Information", "3", "" } }));
    QCOMPARE(lab->CurrentChapter(), nullptr);
    QVERIFY(lab->SelectByIdentifier(3));
    QCOMPARE(lab->CurrentIndex, 3);
    QVERIFY(!lab->SelectByIdentifier(9));
    QCOMPARE(lab->CurrentIndex, 3);
    QVERIFY(lab->SelectChapter(0));
    QCOMPARE(lab->CurrentChapter(), lab->Chapters().Items(0));
    QVERIFY(!lab->SelectChapter(4));
    QVERIFY(!lab->SelectChapter(-1));
    QCOMPARE(lab->CurrentIndex, 0);
}

// The form goes right before the first lower-case "</body>", or at the very top when there is
// none. Every line break (CR, LF or CR LF) becomes CR LF, and a CR LF follows the last line.
void TestLabWork::documentPage_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("page"); // "FORM" stands for the read-confirmation form

    QTest::newRow("before the closing body tag") << QByteArray("<html><body>\nText\n</body></html>")
                                                 << QByteArray("<html><body>\r\nText\r\nFORM</body></html>\r\n");
    // No closing body tag, so the form comes first.
    QTest::newRow("no closing body tag: at the very top")
        << QByteArray("<p>Text</p>") << QByteArray("FORM<p>Text</p>\r\n");
    // "</BODY>" does not match, so the form goes to the top.
    QTest::newRow("upper-case tag is not seen") << QByteArray("<P>x</BODY>") << QByteArray("FORM<P>x</BODY>\r\n");
    QTest::newRow("before the first of two")
        << QByteArray("a</body>b</body>") << QByteArray("aFORM</body>b</body>\r\n");
    // The four breaks of "a\rb\nc\r\n\r\nd" each become CR LF, and a fifth is added after "d".
    QTest::newRow("line ends normalised")
        << QByteArray("a\rb\nc\r\n\r\nd") << QByteArray("FORMa\r\nb\r\nc\r\n\r\nd\r\n");
    // An empty document yields only the form, with no trailing CR LF.
    QTest::newRow("empty document") << QByteArray() << QByteArray("FORM");
    // The literal is split because "F" is a hex digit: written as "\xBFFORM", the escape would
    // swallow the following letters.
    QTest::newRow("byte order mark stays first") << QByteArray("\xEF\xBB\xBF<p>x</p>")
                                                 << QByteArray("\xEF\xBB\xBF"
                                                               "FORM<p>x</p>\r\n");
    // Notepad's "Unicode": read as text, handed on as UTF-8 with its mark.
    const QString text = QStringLiteral("<p>Ом</p>\n</body>");
    QByteArray utf16le("\xFF\xFE");
    QByteArray utf16be("\xFE\xFF");
    // Each UTF-16 unit is written by hand, low byte first for little-endian and high byte first
    // for big-endian, after the matching mark.
    for (const QChar c : text) {
        utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    const QByteArray utf8Page = QByteArray("\xEF\xBB\xBF") + QStringLiteral("<p>Ом</p>\r\nFORM</body>\r\n").toUtf8();
    QTest::newRow("UTF-16 little-endian with its mark") << utf16le << utf8Page;
    QTest::newRow("UTF-16 big-endian with its mark") << utf16be << utf8Page;
}

// The file is written as Docs/Intro.HTM but named docs\intro.htm in the descriptor, so the lookup
// must ignore case and accept a backslash.
void TestLabWork::documentPage()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, page);
    const QDir dir(m_dir.path());
    writeFile(dir, QStringLiteral("Docs/Intro.HTM"), document);
    const auto lab = load("[c]\nType=Information\nDocument=docs\\intro.htm\n");
    // The working directory changes only after loading, because GetHTML resolves the document
    // against it, not against the descriptor's folder.
    const CurrentDirectory inLab(m_dir.path());
    // The expected form follows the page's encoding: UTF-8 when the page starts with the UTF-8
    // mark, windowsText otherwise.
    const QByteArray form = kelvo::hasUtf8ByteOrderMark(page)
        ? QStringLiteral("<div align=\"center\"><form action=\"?system\"><input type=\"submit\" "
                         "value=\"   Все прочитано, назад.   \"></form></div>")
              .toUtf8()
        : windowsText(QStringLiteral("<div align=\"center\"><form action=\"?system\"><input "
                                     "type=\"submit\" value=\"   Все прочитано, назад.   \">"
                                     "</form></div>"));
    QCOMPARE(lab->Chapters().Items(0)->GetHTML(), QByteArray(page).replace("FORM", form));
    // An information chapter counts no right answers, whatever is submitted.
    QCOMPARE(lab->Chapters().Items(0)->CheckAnswers({ QStringLiteral("a=b") }), 0);
}

// The button caption must be written in the charset the document declares or appears to use. For
// KOI8-R it is written as numeric character references, and only the first six characters are
// compared.
void TestLabWork::documentFormFollowsTheDocumentsCharset_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("caption"); // the button caption as it must stand in the page

    const QString caption = QStringLiteral("Все прочитано");
    // This document declares no charset.
    QTest::newRow("Windows-1251 by default") << QByteArray("<p>\xCE\xEC</p></body>") << windowsText(caption);
    QTest::newRow("declared UTF-8") << QByteArray("<meta charset=\"UTF-8\"><p>x</p></body>") << caption.toUtf8();
    QTest::newRow("declared in http-equiv") << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                                                          "charset=utf-8\"></body>")
                                            << caption.toUtf8();
    // Nothing is declared, but the Cyrillic bytes are valid UTF-8, and the caption follows them.
    QTest::newRow("undeclared but UTF-8") << QStringLiteral("<p>Ом</p></body>").toUtf8() << caption.toUtf8();
    QTest::newRow("declared KOI8-R: character references")
        << QByteArray("<meta charset=koi8-r></body>") << QByteArray("&#1042;&#1089;&#1077; &#1087;&#1088;");
}

void TestLabWork::documentFormFollowsTheDocumentsCharset()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, caption);
    writeFile(QDir(m_dir.path()), QStringLiteral("page.htm"), document);
    const auto lab = load("[c]\nType=Information\nDocument=page.htm\n");
    const CurrentDirectory inLab(m_dir.path());
    const QByteArray page = lab->Chapters().Items(0)->GetHTML();
    // On failure, the page is printed as the message.
    QVERIFY2(page.contains(caption), page.constData());
}

// A missing file, a chapter with no Document key and an absolute path are all opened under "./".
// The empty name gives "./", and "/etc/hostname" becomes ".//etc/hostname".
void TestLabWork::documentErrors()
{
    const auto lab = load("[a]\nType=Information\nDocument=absent.htm\n[b]\nType=Information\n"
                          "[c]\nType=Information\nDocument=/etc/hostname\n");
    const CurrentDirectory inLab(m_dir.path());
    const QStringList expected { "Cannot open file ./absent.htm", "Cannot open file ./",
        "Cannot open file .//etc/hostname" };
    for (int i = 0; i < 3; ++i) {
        try {
            lab->Chapters().Items(i)->GetHTML();
            QFAIL("no error raised");
        } catch (const EFOpenError &error) {
            QCOMPARE(error.message(), expected[i]);
        }
    }
}

// The macro runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestLabWork)
#include "tst_labwork.moc"
