/*
 * Builds and updates the in-memory record of one run. The constructor copies the lab work's title,
 * author and chapter list, with every chapter's open count starting at zero. Later calls count
 * chapter openings, copy passed flags back from the lab work and append quiz checks. Chapter
 * indexes are positions in the lab work's chapter list, and a call with an index outside the
 * record's list is ignored.
 */
#include "report/RunRecord.h"

#include "labwork/LabWork.h"
#include "labwork/QuizScore.h"

#include <pwd.h>
#include <unistd.h>

namespace kelvo {

namespace {

// Maps the chapter kind to one of the three lower-case tokens that the PDF's kind column and the
// JSON file compare against; any other kind reaches Q_UNREACHABLE.
QString kindOf(const TChapter *chapter)
{
    switch (chapter->kind()) {
    case ChapterKind::Info:
        return QStringLiteral("information");
    case ChapterKind::Task:
        return QStringLiteral("examination");
    case ChapterKind::Experiment:
        return QStringLiteral("experiment");
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace

RunRecord::RunRecord(
    const TLabWork &labWork, const QString &packagePath, const QDateTime &started, const QString &userName)
    : m_labTitle(labWork.Title)
    , m_author(labWork.Author)
    , m_packagePath(packagePath)
    , m_started(started)
    , m_userName(userName)
{
    const TChapterList &list = labWork.Chapters();
    for (int i = 0; i < list.Count(); ++i) {
        const TChapter *chapter = list.Items(i);
        m_chapters.append(Chapter { chapter->Title, kindOf(chapter), 0, chapter->Passed, {} });
    }
}

void RunRecord::chapterOpened(int index)
{
    if (index >= 0 && index < m_chapters.size())
        ++m_chapters[index].opened;
}

// Copies flags by position and stops at the shorter of the two lists, so chapters beyond either
// end keep their recorded state.
void RunRecord::updatePassed(const TLabWork &labWork)
{
    const TChapterList &list = labWork.Chapters();
    for (int i = 0; i < list.Count() && i < m_chapters.size(); ++i)
        m_chapters[i].passed = list.Items(i)->Passed;
}

void RunRecord::checked(int index, int right, int total, const QDateTime &time)
{
    if (index < 0 || index >= m_chapters.size())
        return;
    m_chapters[index].checks.append(Check { right, total, quizPercent(right, total), time });
    // A check passes a quiz whatever its score.
    m_chapters[index].passed = true;
}

// Tries the login name from the password database first, then the USER variable, and last the
// numeric user ID as text, for example "1001".
QString currentUserName()
{
    if (const passwd *entry = getpwuid(getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    const QString fromEnvironment = qEnvironmentVariable("USER");
    return fromEnvironment.isEmpty() ? QString::number(getuid()) : fromEnvironment;
}

} // namespace kelvo
