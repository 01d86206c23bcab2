/*
 * Tests the examination chapter TTaskChapter and the QuestionFiles name lookup it relies on.
 * QuizFolder creates a temporary lab folder, makes it the working directory, writes question
 * files, and builds a chapter from a one-section descriptor. GetHTML assembles a page from a fixed
 * head, one block per question taken from a range file or a randomly drawn variant file, and a
 * fixed footer; it also fills Answers with the answer lines of the files it used. CheckAnswers
 * counts submitted entries that match those lines and records RightCount and AttemptCount. bodyOf
 * cuts the fixed frame away, so tests compare only the question blocks.
 */
#include "common/TestSupport.h"
#include "labwork/QuestionFiles.h"
#include "labwork/TaskChapter.h"
#include "platform/CodePages.h"
#include "platform/IniFile.h"
#include "platform/LabFolder.h"
#include "platform/Random.h"
#include "platform/RuntimeErrors.h"
#include "text/Localization.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kelvo;

using namespace Qt::StringLiterals;

using kelvo::test::messageOf;

namespace {

// A lab folder with one examination chapter and its question files.
class QuizFolder final
{
public:
    // m_cwd is built from m_dir's path, so m_dir must stay declared before m_cwd; the reverse
    // destruction order also restores the old working directory before the folder is removed.
    QuizFolder()
        : m_cwd(m_dir.path())
    {
    }

    // Files are given as name, content pairs; a name ending in "/" makes a folder. Contents are
    // written in Windows-1251 exactly as given (line ends included).
    void write(const QStringList &files)
    {
        // Entries are read in name/content pairs; an unpaired last name is ignored by the i + 1
        // bound.
        for (qsizetype i = 0; i + 1 < files.size(); i += 2) {
            // For a folder entry, the paired content is ignored.
            if (files[i].endsWith(u'/'))
                QDir(m_dir.path()).mkpath(files[i]);
            else
                kelvo::test::writeFile(QDir(m_dir.path()), files[i], kelvo::encodeWindows1251(files[i + 1]));
        }
    }

    QString path() const { return m_dir.path(); }

    void writeBytes(const QString &name, const QByteArray &bytes)
    {
        kelvo::test::writeFile(QDir(m_dir.path()), name, bytes);
    }

    // Each call rewrites the descriptor and replaces both the descriptor reader and the chapter.
    // The reference returned stays valid only until the next call or until the folder is
    // destroyed.
    TTaskChapter &chapter(const QString &keys)
    {
        // UTF-8 with a byte order mark, so that a heading may hold what Windows-1251 lacks.
        kelvo::test::writeFile(QDir(m_dir.path()), u"labwork.lbw"_s,
            "\xEF\xBB\xBF" + QString(u"[Quiz]\nType=Examination\n"_s + keys).toUtf8());
        // The old chapter goes first because it was given a raw pointer to the reader that the
        // next line replaces.
        m_chapter.reset();
        m_descriptor = std::make_unique<TIniFile>(m_dir.filePath(u"labwork.lbw"_s));
        m_chapter = std::make_unique<TTaskChapter>(u"Quiz"_s, m_descriptor.get(), LabFolder(m_dir.path()));
        return *m_chapter;
    }

private:
    QTemporaryDir m_dir;
    kelvo::test::CurrentDirectory m_cwd;
    // m_descriptor is declared before m_chapter, so at destruction the chapter is freed before the
    // reader it points to.
    std::unique_ptr<TIniFile> m_descriptor;
    std::unique_ptr<TTaskChapter> m_chapter;
};

// %1 takes the heading and %2 the attempt number; the page declares windows-1251 and opens the
// answer form.
const QString Head1
    = QStringLiteral("<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1251\">"
                     "<link rel=\"StyleSheet\" type=\"text/css\" href=\"quest.css\"></head><body><h1>%1</h1>"
                     "Попытка номер: %2<br><form action=\":quest\" method=\"post\">");

// The fixed close of every quiz page: the check button, a separate return form and the end tags.
const QString Footer = QStringLiteral(
    "<div align=\"center\">Будьте внимательны, необходимо указать все ответы, прежде, чем сдавать "
    "решение на проверку.<br><br><input type=\"submit\" id=\"submit_button\" value=\"   Проверить решение   \">"
    "</div></form><form action=\":return\" method=\"post\"><div class=\"return_button_div\" align=\"center\">"
    "<input id=\"return_button\" type=\"submit\" id=\"submit_button\" value=\"   Вернуться в меню    \">"
    "</div></form></body></html>");

// The questions of a page: what stands between the head and the footer.
QString bodyOf(const QByteArray &page)
{
    const QString text = kelvo::decodeWindows1251(page);
    // 14 is the length of method="post">. When the marker is absent, indexOf gives -1 and start
    // becomes 13, which the check below rejects.
    const qsizetype start = text.indexOf(u"method=\"post\">"_s) + 14;
    // lastIndexOf keeps a footer-like text inside a question from cutting the body short.
    const qsizetype end = text.lastIndexOf(Footer);
    if (start < 14 || end < start)
        return u"<no page frame>"_s;
    return text.mid(start, end - start);
}

} // namespace

class TestQuiz final : public QObject
{
    Q_OBJECT

private slots:
    void pageFrame();
    void questionFiles();
    void questions_data();
    void questions();
    void encodings();
    void errors_data();
    void errors();
    void variantChoice();
    void checkAnswers_data();
    void checkAnswers();
    void attemptCount();
};

// The heading is inserted as written, with '%' signs and HTML left untouched. Questions=0 gives an
// empty body and no answers, and a fresh chapter shows attempt 1.
void TestQuiz::pageFrame()
{
    QuizFolder folder;
    TTaskChapter &chapter = folder.chapter(u"Heading=100% <b>верно</b> %d\nQuestions=0\n"_s);
    const QByteArray page = chapter.GetHTML();
    // The two-argument arg fills %1 and %2 in one pass, so the "%d" inside the heading is not
    // substituted again.
    QCOMPARE(kelvo::decodeWindows1251(page), Head1.arg(u"100% <b>верно</b> %d"_s, u"1"_s) + Footer);
    QVERIFY(chapter.Answers.isEmpty());

    // Keys that are missing take their defaults.
    TTaskChapter &bare = folder.chapter(QString());
    // With no keys at all, the defaults are checked one by one, and the page body is empty.
    QCOMPARE(bare.Questions, 0);
    QCOMPARE(bare.Heading, Texts::ErrorReadingChapter);
    QCOMPARE(bare.Attempts, -1);
    QCOMPARE(bare.MessageStyle, 0);
    QCOMPARE(bodyOf(bare.GetHTML()), QString());
}

// Names are built as c + three-digit chapter, q + three-digit question, then v<anything>.q for a
// variant or range.q. Only files whose full name fits that pattern count.
void TestQuiz::questionFiles()
{
    QuizFolder folder;
    for (const QString &name : { u"c003.q001.vA.q"_s, u"C003.Q001.VB.Q"_s, u"c003.q001.v.q"_s, u"c003.q001.v.a.q"_s,
             u"c003.q001.vA.qq"_s, u"c003.q001.vA.q.txt"_s, u"c003.q001.range.q"_s, u"c003.q001.range.q.bak"_s,
             u"c003.q0011.vA.q"_s, u"c003.q011.vA.q"_s, u"c004.q001.vA.q"_s, u"xc003.q001.vA.q"_s,
             u"c003.q002.range.q"_s, u"C003.Q002.RANGE.Q"_s, u"C003.Q003.Range.q"_s, u"c003.q1000.vA.q"_s })
        folder.write({ name, QString() });
    const kelvo::LabFolder lab(folder.path());
    const QuestionFiles files(lab, 3);

    QCOMPARE(files.variantPattern(1), u"c003.q001.v*.q"_s);
    // A question number above 999 is written with all its digits, not cut to three.
    QCOMPARE(files.rangeName(1000), u"c003.q1000.range.q"_s);
    // Sorted by name; the wildcard matches without regard to case and may stand for nothing or for dots.
    QCOMPARE(files.variantCandidates(1),
        (QStringList { u"C003.Q001.VB.Q"_s, u"c003.q001.v.a.q"_s, u"c003.q001.v.q"_s, u"c003.q001.vA.q"_s }));
    // "c003.q011.vA.q" belongs to question 11, not question 1, and "q0011" matches neither.
    QCOMPARE(files.variantCandidates(11), QStringList { u"c003.q011.vA.q"_s });
    QCOMPARE(files.variantCandidates(1000), QStringList { u"c003.q1000.vA.q"_s });
    // Question 2 has only range files, so it has no variant candidates.
    QCOMPARE(files.variantCandidates(2), QStringList());
    QCOMPARE(files.rangeFile(1), u"c003.q001.range.q"_s);
    QCOMPARE(files.rangeFile(2), u"c003.q002.range.q"_s); // the exact name before another case
    // When only a case variant exists, it is returned with its own spelling.
    QCOMPARE(files.rangeFile(3), u"C003.Q003.Range.q"_s);
    // No range file of any case gives an empty optional.
    QCOMPARE(files.rangeFile(4), std::nullopt);
}

// A variant file holds question lines, a "<!--END-->" line, then answer lines. A range file has
// header lines before a first separator, question lines, then a second separator. Each question's
// lines end in CR LF, and the question is closed by "<hr>".
void TestQuiz::questions_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("answers");

    const QString chapter3 = u"Identifier=3\nQuestions=1\n"_s;
    QTest::newRow("nominal: one variant file")
        << chapter3 << QStringList { u"c003.q001.vA.q"_s, u"<p>Q1</p>\n<input name=q1 value=b>\n<!--END-->\nq1=b\n"_s }
        << u"<p>Q1</p>\r\n<input name=q1 value=b>\r\n<hr>"_s << QStringList { u"q1=b"_s };
    QTest::newRow("nominal: range file, header skipped, two answer lines")
        << chapter3
        << QStringList { u"c003.q001.range.q"_s, u"x=RAND()\ny=2\n<!--END-->\nText\n<!--END-->\nq1=a\nq1=c"_s }
        << u"Text\r\n<hr>"_s << QStringList { u"q1=a"_s, u"q1=c"_s };
    // When both kinds exist, only the range file is used.
    QTest::newRow("nominal: range file takes precedence over a variant file")
        << chapter3
        << QStringList { u"c003.q001.vA.q"_s, u"Variant\n<!--END-->\nq1=v"_s, u"c003.q001.range.q"_s,
               u"<!--END-->\nRange\n<!--END-->\nq1=r"_s }
        << u"Range\r\n<hr>"_s << QStringList { u"q1=r"_s };
    // The trailing "/" makes a folder with the range name, and the lookup falls back to the
    // variant file.
    QTest::newRow("nominal: a folder of the range name is no range file")
        << chapter3 << QStringList { u"c003.q001.range.q/"_s, QString(), u"c003.q001.vA.q"_s, u"V\n<!--END-->\na=1"_s }
        << u"V\r\n<hr>"_s << QStringList { u"a=1"_s };
    // Files are written in reverse order, but questions and answers appear in question-number
    // order.
    QTest::newRow("nominal: two questions in order")
        << u"Identifier=3\nQuestions=2\n"_s
        << QStringList { u"c003.q002.vA.q"_s, u"Second\n<!--END-->\nq2=x"_s, u"c003.q001.vA.q"_s,
               u"First\n<!--END-->\nq1=y"_s }
        << u"First\r\n<hr>Second\r\n<hr>"_s << QStringList { u"q1=y"_s, u"q2=x"_s };
    QTest::newRow("line ends: CR LF, CR alone, last line without one")
        << chapter3 << QStringList { u"c003.q001.vA.q"_s, u"a\r\nb\rc\n<!--END-->\r\nq1=b"_s }
        << u"a\r\nb\r\nc\r\n<hr>"_s << QStringList { u"q1=b"_s };
    // The last question line gets a CR LF although the file has none, and nothing after the
    // separator means no answers.
    QTest::newRow("line ends: question line without line end before the separator")
        << chapter3 << QStringList { u"c003.q001.range.q"_s, u"<!--END-->\nonly line\n<!--END-->"_s }
        << u"only line\r\n<hr>"_s << QStringList {};
    // Only an exact "<!--END-->" line separates; a trailing blank or lower case keeps it as
    // question text.
    QTest::newRow("separator: with a trailing blank or in small letters it is text")
        << chapter3 << QStringList { u"c003.q001.vA.q"_s, u"A\n<!--END--> \n<!--end-->\n<!--END-->\nq1=b"_s }
        << u"A\r\n<!--END--> \r\n<!--end-->\r\n<hr>"_s << QStringList { u"q1=b"_s };
    QTest::newRow("separator: as the last line, no answer lines")
        << chapter3 << QStringList { u"c003.q001.vA.q"_s, u"Q\n<!--END-->\n"_s } << u"Q\r\n<hr>"_s << QStringList {};
    QTest::newRow("answers: kept as written, blanks and empty lines included")
        << chapter3 << QStringList { u"c003.q001.vA.q"_s, u"Q\n<!--END-->\nq1 = b\n\nQ1=B "_s } << u"Q\r\n<hr>"_s
        << QStringList { u"q1 = b"_s, QString(), u"Q1=B "_s };
    // After the separator, every line is an answer, including another separator.
    QTest::newRow("answers: a second separator among the answers is an answer line")
        << chapter3 << QStringList { u"c003.q001.vA.q"_s, u"Q\n<!--END-->\nq1=b\n<!--END-->"_s } << u"Q\r\n<hr>"_s
        << QStringList { u"q1=b"_s, u"<!--END-->"_s };
    QTest::newRow("names: a chapter without identifier uses c000")
        << u"Questions=1\n"_s << QStringList { u"c000.q001.vA.q"_s, u"Q\n<!--END-->\nq=0"_s } << u"Q\r\n<hr>"_s
        << QStringList { u"q=0"_s };
    // 259 − 256 = 3, so files are looked up under c003, and the range file is found in capitals.
    QTest::newRow("names: identifier reduced to 8 bits, file names in capitals")
        << u"Identifier=259\nQuestions=1\n"_s
        << QStringList { u"C003.Q001.RANGE.Q"_s, u"<!--END-->\nR\n<!--END-->\nr=1"_s } << u"R\r\n<hr>"_s
        << QStringList { u"r=1"_s };
    QTest::newRow("names: empty free part of a variant name")
        << chapter3 << QStringList { u"c003.q001.v.q"_s, u"E\n<!--END-->\ne=1"_s } << u"E\r\n<hr>"_s
        << QStringList { u"e=1"_s };
    QTest::newRow("names: files of other chapters and questions are not candidates")
        << chapter3
        << QStringList { u"c003.q001.vA.q"_s, u"Mine\n<!--END-->\nm=1"_s, u"c004.q001.vA.q"_s, u"X\n<!--END-->"_s,
               u"c003.q0011.vA.q"_s, u"X\n<!--END-->"_s, u"c003.q001.vA.qq"_s, u"X\n<!--END-->"_s, u"c003.q011.vA.q"_s,
               u"X\n<!--END-->"_s }
        << u"Mine\r\n<hr>"_s << QStringList { u"m=1"_s };
    // A negative count yields no questions rather than an error.
    QTest::newRow("questions: a negative count gives an empty quiz")
        << u"Identifier=3\nQuestions=-4\n"_s << QStringList {} << QString() << QStringList {};
}

void TestQuiz::questions()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, files);
    QFETCH(QString, body);
    QFETCH(QStringList, answers);

    QuizFolder folder;
    folder.write(files);
    TTaskChapter &chapter = folder.chapter(keys + u"Heading=H\n"_s);
    // Answers is preset so the test shows that GetHTML replaces the list rather than appending to
    // it.
    chapter.Answers = QStringList { u"left from an earlier page"_s };
    QCOMPARE(bodyOf(chapter.GetHTML()), body);
    QCOMPARE(chapter.Answers, answers);
}

// Windows-1251 question files are read as is, and a file starting with the UTF-8 mark is read as
// UTF-8. Characters the page charset lacks, like Ω in the heading and the text, are written as the
// reference &#937;.
void TestQuiz::encodings()
{
    QuizFolder folder;
    // Windows-1251 as authored; UTF-8 after a byte order mark, with a letter Windows-1251 lacks.
    folder.writeBytes(u"c001.q001.vA.q"_s, kelvo::encodeWindows1251(u"Сила тока?\r\n<!--END-->\r\nq1=Ампер"_s));
    folder.writeBytes(u"c001.q002.vA.q"_s, "\xEF\xBB\xBF" + u"Ω и Ом\n<!--END-->\nq2=Ом"_s.toUtf8());
    TTaskChapter &chapter = folder.chapter(u"Identifier=1\nQuestions=2\nHeading=Проверка Ω\n"_s);

    const QByteArray page = chapter.GetHTML();
    QVERIFY(page.contains(QByteArray(kelvo::encodeWindows1251(u"<h1>Проверка "_s) + "&#937;</h1>")));
    QVERIFY(page.contains(kelvo::encodeWindows1251(u"Сила тока?\r\n<hr>"_s)));
    QVERIFY(page.contains(QByteArray("&#937; " + kelvo::encodeWindows1251(u"и Ом\r\n<hr>"_s))));
    // Answers are decoded text, whatever the file's encoding.
    QCOMPARE(chapter.Answers, (QStringList { u"q1=Ампер"_s, u"q2=Ом"_s }));
}

// A failure in the second question is reported by message. The number in "List index out of
// bounds" equals the count of lines in the failing file, or 0 when there is no candidate. Answers
// gathered for the first question remain afterwards.
void TestQuiz::errors_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("answersBefore");

    const QStringList first { u"c003.q001.vA.q"_s, u"Q1\n<!--END-->\nq1=a"_s };
    QTest::newRow("missing: no file for the second question")
        << first << u"List index out of bounds (0)"_s << QStringList { u"q1=a"_s };
    // Three lines and no separator give index 3.
    QTest::newRow("separator: variant file without one")
        << first + QStringList { u"c003.q002.vA.q"_s, u"a\nb\nc\n"_s } << u"List index out of bounds (3)"_s
        << QStringList { u"q1=a"_s };
    QTest::newRow("separator: empty variant file") << first + QStringList { u"c003.q002.vA.q"_s, QString() }
                                                   << u"List index out of bounds (0)"_s << QStringList { u"q1=a"_s };
    // Four lines with one separator, where a range file needs two, give index 4.
    QTest::newRow("separator: range file with only the first")
        << first + QStringList { u"c003.q002.range.q"_s, u"h=1\n<!--END-->\ntext\nmore"_s }
        << u"List index out of bounds (4)"_s << QStringList { u"q1=a"_s };
    // "<!--END--> " has a trailing blank and does not separate, so both lines are read and the
    // index is 2.
    QTest::newRow("separator: range file with none")
        << first + QStringList { u"c003.q002.range.q"_s, u"<!--END--> \ntext"_s } << u"List index out of bounds (2)"_s
        << QStringList { u"q1=a"_s };
    // A folder that matches the variant pattern is drawn as a candidate, then fails to open.
    QTest::newRow("open: the chosen candidate is a folder")
        << first + QStringList { u"c003.q002.vX.q/"_s, QString() } << u"Cannot open file ./c003.q002.vX.q"_s
        << QStringList { u"q1=a"_s };
}

void TestQuiz::errors()
{
    QFETCH(QStringList, files);
    QFETCH(QString, message);
    QFETCH(QStringList, answersBefore);

    QuizFolder folder;
    folder.write(files);
    TTaskChapter &chapter = folder.chapter(u"Identifier=3\nQuestions=2\n"_s);
    // messageOf runs the call and returns the message of the error it raises.
    QCOMPARE(messageOf([&] { chapter.GetHTML(); }), message);
    QCOMPARE(chapter.Answers, answersBefore);
}

// Question 1 has four variant files, question 2 one, and question 3 only a range file. Every page
// must take exactly one random draw per variant question, spread evenly over the candidates.
void TestQuiz::variantChoice()
{
    QuizFolder folder;
    const QStringList letters { u"A"_s, u"B"_s, u"C"_s, u"D"_s };
    for (const QString &letter : letters)
        folder.write({ u"c002.q001.v"_s + letter + u".q"_s, u"Q\n<!--END-->\nq1="_s + letter });
    folder.write({ u"c002.q002.vOnly.q"_s, u"Q\n<!--END-->\nq2=only"_s });
    folder.write({ u"c002.q003.range.q"_s, u"<!--END-->\nQ\n<!--END-->\nq3=range"_s });
    TTaskChapter &chapter = folder.chapter(u"Identifier=2\nQuestions=3\n"_s);

    // A fixed seed makes the draws, and so the counts below, the same on every run.
    SeedRandom(20240601);
    constexpr int Pages = 400;
    QHash<QString, int> drawn;
    QStringList firstPages;
    // 400 pages over four candidates gives an expected 100 each.
    for (int page = 0; page < Pages; ++page) {
        const quint64 before = RandomDrawCount();
        chapter.GetHTML();
        // One draw for each question answered from variant files, also for a single candidate.
        QCOMPARE(RandomDrawCount() - before, quint64(2));
        QCOMPARE(chapter.Answers.size(), 3);
        // The single variant and the range file give the same answers on every page.
        QCOMPARE(chapter.Answers.mid(1), (QStringList { u"q2=only"_s, u"q3=range"_s }));
        ++drawn[chapter.Answers.first()];
        if (page < 20)
            firstPages.append(chapter.Answers.first());
    }
    for (const QString &letter : letters) {
        const int count = drawn.value(u"q1="_s + letter);
        // Every candidate is reachable, and none is favoured (expected 100 each; 4.6 sigma is 40).
        QVERIFY2(count > 60 && count < 140, qPrintable(letter + u": "_s + QString::number(count)));
    }

    // The same seed draws the same questions again.
    SeedRandom(20240601);
    QStringList again;
    for (int page = 0; page < 20; ++page) {
        chapter.GetHTML();
        again.append(chapter.Answers.first());
    }
    // After reseeding, the first 20 drawn variants repeat in the same order.
    QCOMPARE(again, firstPages);
}

// Each submitted entry that equals some answer line counts once. Letter case is ignored for Latin
// and Cyrillic, blanks count, and entries that match nothing subtract nothing.
void TestQuiz::checkAnswers_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<int>("right");

    const QStringList three { u"q1=b"_s, u"q2=a"_s, u"q3=c"_s };
    QTest::newRow("nominal: all three right") << three << three << 3;
    QTest::newRow("nominal: nothing selected") << three << QStringList {} << 0;
    QTest::newRow("nominal: two of three, order plays no role")
        << three << QStringList { u"q3=c"_s, u"q2=b"_s, u"q1=b"_s } << 2;
    QTest::newRow("case: Latin capitals in the answer line")
        << QStringList { u"Q1=B"_s } << QStringList { u"q1=b"_s } << 1;
    QTest::newRow("case: Cyrillic capitals typed by the student")
        << QStringList { u"q1=сопротивление"_s } << QStringList { u"q1=СОПРОТИВЛЕНИЕ"_s } << 1;
    // Ё and ё fold into each other, but not into Е.
    QTest::newRow("case: Cyrillic Ё and ё") << QStringList { u"q1=ёж"_s } << QStringList { u"q1=ЁЖ"_s } << 1;
    QTest::newRow("case: Е is not Ё") << QStringList { u"q1=ёж"_s } << QStringList { u"q1=еж"_s } << 0;
    QTest::newRow("blanks: around the equals sign count")
        << QStringList { u"q1 = b"_s } << QStringList { u"q1=b"_s } << 0;
    QTest::newRow("blanks: a trailing blank counts") << QStringList { u"q1=b "_s } << QStringList { u"q1=b"_s } << 0;
    // A repeated entry is counted each time it is submitted.
    QTest::newRow("count: the same entry twice counts twice")
        << QStringList { u"q1=b"_s } << QStringList { u"q1=b"_s, u"q1=b"_s } << 2;
    QTest::newRow("count: several check boxes of one question")
        << QStringList { u"c1=on"_s, u"c2=on"_s, u"c3=on"_s } << QStringList { u"c1=on"_s, u"c2=on"_s, u"c3=on"_s }
        << 3;
    // Of the three submitted entries, only q1=b matches, so the score is 1.
    QTest::newRow("count: the check button and unknown entries cost nothing")
        << three << QStringList { u"q1=b"_s, u"x=1"_s, u"submit_button=check"_s } << 1;
    // An empty answer line is not matched even by an empty submitted entry.
    QTest::newRow("robustness: empty answer lines never match")
        << QStringList { QString(), u"q1=b"_s } << QStringList { QString(), u"q1=b"_s } << 1;
    QTest::newRow("robustness: no answers at all") << QStringList {} << QStringList { u"q1=b"_s } << 0;
}

// The folder holds no question files: Answers is set directly, and CheckAnswers needs no page
// first.
void TestQuiz::checkAnswers()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, results);
    QFETCH(int, right);

    QuizFolder folder;
    TTaskChapter &chapter = folder.chapter(u"Questions=3\n"_s);
    chapter.Answers = answers;
    QCOMPARE(chapter.CheckAnswers(results), right);
    QCOMPARE(chapter.RightCount, right);
    // One check means one attempt.
    QCOMPARE(chapter.AttemptCount, 1);
}

// The page shows the attempt number as AttemptCount + 1. Only CheckAnswers raises it; GetHTML
// alone does not.
void TestQuiz::attemptCount()
{
    QuizFolder folder;
    folder.write({ u"c000.q001.vA.q"_s, u"Q\n<!--END-->\nq1=b"_s });
    TTaskChapter &chapter = folder.chapter(u"Questions=1\nHeading=H\n"_s);
    const QString first = Head1.arg(u"H"_s, u"1"_s);
    QVERIFY(kelvo::decodeWindows1251(chapter.GetHTML()).startsWith(first));
    // Leaving through the return button checks nothing: the next page is attempt 1 again.
    QVERIFY(kelvo::decodeWindows1251(chapter.GetHTML()).startsWith(first));

    QCOMPARE(chapter.CheckAnswers({ u"q1=b"_s }), 1);
    // RightCount keeps only the latest check's score, 0 here, not a sum.
    QCOMPARE(chapter.CheckAnswers({ u"q1=a"_s }), 0);
    QCOMPARE(chapter.RightCount, 0);
    QCOMPARE(chapter.AttemptCount, 2);
    // Two checks make the next page attempt 3.
    QVERIFY(kelvo::decodeWindows1251(chapter.GetHTML()).startsWith(Head1.arg(u"H"_s, u"3"_s)));
}

// The macro runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestQuiz)
#include "tst_quiz.moc"
