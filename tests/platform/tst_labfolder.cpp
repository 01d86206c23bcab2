/*
 * Checks LabFolder, which maps names written in lab files, with backslashes, any letter case and
 * relative steps, to paths inside one root folder, together with the helpers wildcardMatch,
 * readLabFile and splitLines. initTestCase builds a shared tree: the root lab holds files
 * differing only in case, a Cyrillic sub-folder, and symbolic links that either stay inside the
 * root or lead out to files beside it. The resolve rows expect every name that would reach
 * outside, through .., an absolute path, a drive letter or a link, to give no result, while links
 * staying inside work. Other tests check match order and caching, error messages, a root that is
 * itself a link, and that lookups notice later changes to the folder.
 */
#include "common/TestSupport.h"
#include "platform/LabFolder.h"
#include "platform/RuntimeErrors.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvo;
using namespace kelvo::test;

class TestLabFolder final : public QObject
{
    Q_OBJECT

private:
    // Outer temporary folder; the lab root lies inside it next to secret.txt and outside/, the
    // targets that resolve must never reach.
    QTemporaryDir m_outer;
    // Absolute path of the lab root, set by initTestCase before any other test runs.
    QString m_root;

private Q_SLOTS:
    void initTestCase();
    void resolve_data();
    void resolve();
    void wildcardMatching_data();
    void wildcardMatching();
    void matchListsInStableOrder();
    void readLabFileReportsTheNameAsOpened();
    void rootReachedThroughALink();
    void resolverSeesChangesOfTheFolder();
    void splitLines_data();
    void splitLines();
};

void TestLabFolder::initTestCase()
{
    const QDir outer(m_outer.path());
    writeFile(outer, QStringLiteral("secret.txt"), "secret");
    m_root = outer.absoluteFilePath(QStringLiteral("lab"));
    const QDir root(m_root);
    writeFile(root, QStringLiteral("intro.htm"), "x");
    // Two files that differ only in case need a file system that keeps them apart.
    writeFile(root, QStringLiteral("Intro.HTM"), "y");
    writeFile(root, QStringLiteral("pictures/fig1.gif"), "g");
    writeFile(root, QStringLiteral("Документы/Схема.BMP"), "b");
    writeFile(outer, QStringLiteral("outside/passwd"), "root");
    // Links that lead out of the folder, and ones that stay inside it.
    QVERIFY(QFile::link(outer.absoluteFilePath(QStringLiteral("outside")), root.filePath(QStringLiteral("etc"))));
    QVERIFY(
        QFile::link(outer.absoluteFilePath(QStringLiteral("secret.txt")), root.filePath(QStringLiteral("key.txt"))));
    // A relative link in lab/pictures: two steps up lead to the outer folder and from there into
    // outside.
    QVERIFY(QFile::link(QStringLiteral("../../outside"), root.filePath(QStringLiteral("pictures/up"))));
    // Points at the file system root, so any absolute location would be reachable through it.
    QVERIFY(QFile::link(QStringLiteral("/"), root.filePath(QStringLiteral("system"))));
    // Relative targets are taken from the link's own folder, which keeps these two inside the
    // root.
    QVERIFY(QFile::link(QStringLiteral("pictures"), root.filePath(QStringLiteral("figures"))));
    QVERIFY(QFile::link(QStringLiteral("intro.htm"), root.filePath(QStringLiteral("start.htm"))));
}

void TestLabFolder::resolve_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found"); // relative to the root; empty: nothing found

    QTest::newRow("nominal: exact name wins over other case") << "Intro.HTM"
                                                              << "Intro.HTM";
    QTest::newRow("nominal: exact lower-case name") << "intro.htm"
                                                    << "intro.htm";
    // INTRO.htm matches both files only when case is ignored; the first in sorted order wins, and
    // Intro.HTM sorts first because 'I' precedes 'i'.
    QTest::newRow("nominal: other case, first in sorted order") << "INTRO.htm"
                                                                << "Intro.HTM";
    QTest::newRow("nominal: backslash and case") << "Pictures\\Fig1.GIF"
                                                 << "pictures/fig1.gif";
    QTest::newRow("nominal: dot-backslash prefix") << ".\\pictures\\fig1.gif"
                                                   << "pictures/fig1.gif";
    QTest::newRow("nominal: Cyrillic in other case")
        << QStringLiteral("документы/схема.bmp") << QStringLiteral("Документы/Схема.BMP");
    // The .. is applied inside the name and returns to the root.
    QTest::newRow("nominal: inner .. stays inside") << "pictures/../intro.htm"
                                                    << "intro.htm";
    QTest::newRow("nominal: empty name is the folder itself") << ""
                                                              << ".";
    QTest::newRow("robustness: missing file") << "absent.htm"
                                              << "";
    // The .. climbs from the root to the outer folder, where secret.txt does exist, yet nothing
    // may be found.
    QTest::newRow("robustness: .. cannot climb out") << "..\\secret.txt"
                                                     << "";
    // The leading slash is read from the root, which holds no secret.txt.
    QTest::newRow("robustness: absolute path stays inside") << "/secret.txt"
                                                            << "";
    QTest::newRow("robustness: drive letter") << "C:\\intro.htm"
                                              << "";
    QTest::newRow("robustness: file used as folder") << "intro.htm/x"
                                                     << "";
    QTest::newRow("robustness: linked folder outside") << "etc/passwd"
                                                       << "";
    QTest::newRow("robustness: linked folder outside, other case") << "ETC\\PASSWD"
                                                                   << "";
    // The link name itself must be refused, not only paths leading through it.
    QTest::newRow("robustness: the link to a folder outside itself") << "etc"
                                                                     << "";
    QTest::newRow("robustness: linked file outside") << "key.txt"
                                                     << "";
    QTest::newRow("robustness: relative link climbing out") << "pictures/up/passwd"
                                                            << "";
    QTest::newRow("robustness: link to the root of the system") << "system/etc/passwd"
                                                                << "";
    QTest::newRow("nominal: linked folder inside") << "Figures/FIG1.GIF"
                                                   << "figures/fig1.gif";
    QTest::newRow("nominal: linked file inside") << "start.htm"
                                                 << "start.htm";
}

void TestLabFolder::resolve()
{
    QFETCH(QString, name);
    QFETCH(QString, found);
    const std::optional<QString> path = LabFolder(m_root).resolve(name);
    // An empty found column means the lookup must fail; the failure message shows any path that
    // came back.
    if (found.isEmpty()) {
        QVERIFY2(!path, qPrintable(path.value_or(QString())));
        return;
    }
    QVERIFY(path);
    // Comparing canonical paths proves the right file is reached; the exact comparison after it
    // checks that the returned path keeps the names as they lie under the root, link names
    // included, not their targets.
    QCOMPARE(QDir(*path).canonicalPath(), QDir(m_root + u'/' + found).canonicalPath());
    // The root itself is compared only in canonical form, since its spelling may differ.
    if (found != u".")
        QCOMPARE(*path, m_root + u'/' + found);
}

void TestLabFolder::wildcardMatching_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");

    QTest::newRow("star") << "c003.q001.v*.q"
                          << "c003.q001.vA.q" << true;
    QTest::newRow("star matches empty") << "c003.q001.v*.q"
                                        << "c003.q001.v.q" << true;
    QTest::newRow("case ignored") << "c003.q001.v*.q"
                                  << "C003.Q001.VB.Q" << true;
    QTest::newRow("other question") << "c003.q001.v*.q"
                                    << "c003.q011.vA.q" << false;
    // The whole name must match, so text after the pattern's end fails.
    QTest::newRow("longer suffix") << "c003.q001.v*.q"
                                   << "c003.q001.vA.q.bak" << false;
    // The star has to give back characters: the first .q is not at the end, so the match must
    // retry at the last one.
    QTest::newRow("star backtracks") << "*.q"
                                     << "a.q.q" << true;
    QTest::newRow("question mark") << "a?c"
                                   << "abc" << true;
    QTest::newRow("question mark needs a character") << "a?c"
                                                     << "ac" << false;
}

void TestLabFolder::wildcardMatching()
{
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(wildcardMatch(pattern, name), matches);
}

void TestLabFolder::matchListsInStableOrder()
{
    QTemporaryDir dir;
    // Three names fit the pattern in different case, one differs in the question number and one
    // not at all; a folder that fits is added next.
    for (const char *name : { "c001.q001.vB.q", "c001.q001.va.q", "C001.Q001.VC.Q", "c001.q002.vA.q", "other" })
        writeFile(QDir(dir.path()), QString::fromLatin1(name), "x");
    QDir(dir.path()).mkdir(QStringLiteral("c001.q001.vDir.q"));
    const LabFolder folder(dir.path());
    // Case-sensitive code order: upper-case C before lower-case c, then B and D before a; the
    // folder is listed along with the files.
    const QStringList expected { "C001.Q001.VC.Q", "c001.q001.vB.q", "c001.q001.vDir.q", "c001.q001.va.q" };
    QCOMPARE(folder.match(u"c001.q001.v*.q"), expected);
    // The listing is taken once: a file added later is not seen by the same object.
    writeFile(QDir(dir.path()), QStringLiteral("c001.q001.vZ.q"), "x");
    QCOMPARE(folder.match(u"c001.q001.v*.q"), expected);
    // A new object takes a new listing and sees the fifth match, vZ.
    QCOMPARE(LabFolder(dir.path()).match(u"c001.q001.v*.q").size(), 5);
}

void TestLabFolder::readLabFileReportsTheNameAsOpened()
{
    const LabFolder lab(m_root);
    // Backslashes and other case are resolved as by resolve.
    QCOMPARE(readLabFile(lab, u"PICTURES\\FIG1.gif"), QByteArray("g"));
    try {
        readLabFile(lab, u"docs\\absent.htm");
        QFAIL("no error raised");
    } catch (const EFOpenError &error) {
        // The message shows the name as requested, with slashes for backslashes and ./ in front,
        // not a path on disk.
        QCOMPARE(error.message(), QStringLiteral("Cannot open file ./docs/absent.htm"));
    }
    QVERIFY_THROWS_EXCEPTION(EFOpenError, readLabFile(lab, u"pictures")); // a folder
    QVERIFY_THROWS_EXCEPTION(EFOpenError, readLabFile(lab, u""));
    // A link leading outside fails with the same message as a missing file.
    QCOMPARE(messageOf([&] { readLabFile(lab, u"etc\\passwd"); }), QStringLiteral("Cannot open file ./etc/passwd"));
}

void TestLabFolder::rootReachedThroughALink()
{
    // A descriptor read in place may sit in a folder that is itself a link: its files are inside.
    const QString linkedRoot = QDir(m_outer.path()).filePath(QStringLiteral("linked-lab"));
    // linked-lab beside the real root points at it, so the root path is itself a link.
    QVERIFY(QFile::link(m_root, linkedRoot));
    const LabFolder folder(linkedRoot);
    // Results keep linkedRoot as given rather than its target, and names in other case still
    // resolve.
    QCOMPARE(folder.resolve(u"PICTURES/fig1.gif"), std::optional<QString>(linkedRoot + u"/pictures/fig1.gif"));
    QCOMPARE(folder.resolve(u"figures/fig1.gif"), std::optional<QString>(linkedRoot + u"/figures/fig1.gif"));
    // The link leading out is still refused when the root is reached through a link.
    QVERIFY(!folder.resolve(u"etc/passwd"));
}

void TestLabFolder::resolverSeesChangesOfTheFolder()
{
    // Listings are kept between lookups: a name added, renamed or removed must still be seen.
    QTemporaryDir dir;
    const QDir root(dir.path());
    writeFile(root, QStringLiteral("a.htm"), "a");
    const LabFolder folder(dir.path());
    // Both lookups run before the folder changes, so the kept listings already exist.
    QVERIFY(!folder.resolve(u"NEW.HTM"));
    QVERIFY(folder.resolve(u"A.HTM"));
    writeFile(root, QStringLiteral("New.htm"), "n");
    // A file created after a failed lookup must be found.
    QCOMPARE(folder.resolve(u"NEW.HTM"), std::optional<QString>(root.filePath(QStringLiteral("New.htm"))));
    QVERIFY(QFile::rename(root.filePath(QStringLiteral("New.htm")), root.filePath(QStringLiteral("Renamed.htm"))));
    // After the rename the old name must no longer resolve.
    QVERIFY(!folder.resolve(u"NEW.HTM"));
    QCOMPARE(LabFolder(dir.path()).resolve(u"renamed.HTM"),
        std::optional<QString>(root.filePath(QStringLiteral("Renamed.htm"))));
    QVERIFY(QFile::remove(root.filePath(QStringLiteral("a.htm"))));
    // Removal is seen as well.
    QVERIFY(!folder.resolve(u"A.HTM"));
    // In a sub-folder as well.
    writeFile(root, QStringLiteral("Sub/b.gif"), "b");
    // A sub-folder created after the listings were taken is found, and so is a file added to it
    // later.
    QVERIFY(folder.resolve(u"sub/B.GIF"));
    writeFile(root, QStringLiteral("Sub/C.gif"), "c");
    QVERIFY(folder.resolve(u"sub/c.GIF"));
}

void TestLabFolder::splitLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("lines");

    // A final line end adds no empty line.
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QList<QByteArray> { "a", "b" };
    QTest::newRow("LF and CR mixed") << QByteArray("a\nb\rc") << QList<QByteArray> { "a", "b", "c" };
    QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\nb") << QList<QByteArray> { "a", "", "b" };
    // The lone CR ends a, and the following CR LF ends an empty line.
    QTest::newRow("CR CR LF is two breaks") << QByteArray("a\r\r\nb") << QList<QByteArray> { "a", "", "b" };
    // Empty text gives no lines, while a lone break gives one empty line.
    QTest::newRow("empty text") << QByteArray() << QList<QByteArray> {};
    QTest::newRow("only a break") << QByteArray("\n") << QList<QByteArray> { "" };
}

void TestLabFolder::splitLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, lines);
    QList<QByteArray> got;
    for (const QByteArrayView line : kelvo::splitLines(QByteArrayView(text)))
        got.append(line.toByteArray());
    QCOMPARE(got, lines);
    QStringList expectedText;
    for (const QByteArray &line : lines)
        expectedText.append(QString::fromLatin1(line));
    // fromLatin1 maps each byte to one character, so the text version must split exactly as the
    // byte version.
    QCOMPARE(kelvo::splitLines(QStringView(QString::fromLatin1(text))), expectedText);
}

QTEST_GUILESS_MAIN(TestLabFolder)
#include "tst_labfolder.moc"
