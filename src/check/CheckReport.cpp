/*
 * Collects the findings of one check. Exact repeats are dropped, and each (file, code) kind shows
 * at most MostShownOfKind findings; the rest are only counted. findings() returns a sorted copy
 * that adds one summary finding for each kind that was cut, and the error and warning counts
 * include the cut ones. formatFinding, formatSummary and reportToJson turn the report into text
 * lines or a JSON object.
 */
#include "check/CheckReport.h"

#include "platform/TextFormat.h"
#include "text/CheckTexts.h"

#include <QJsonArray>

#include <algorithm>
#include <limits>

namespace kelvo::check {

namespace {

// How many findings are remembered to leave out their repetitions; past that, counting goes on
// without.
constexpr qsizetype MostRemembered = 1'000'000;

} // namespace

// operator[] creates an all-zero Kind for a (file, code) pair the first time it is used.
CheckReport::Kind &CheckReport::kindOf(const QString &file, const QString &code)
{
    return m_kinds[{ file, code }];
}

void CheckReport::add(Finding finding)
{
    // A repeat is found through a hash of the file, line, code and message, so the same text at
    // the same place is kept only once.
    const size_t key = qHashMulti(0, finding.file, finding.line, finding.code, finding.message);
    if (m_seen.contains(key))
        return;
    // Once MostRemembered hashes are stored, further findings are no longer remembered, so repeats
    // of those findings are counted again. This keeps the memory used bounded.
    if (m_seen.size() < MostRemembered)
        m_seen.insert(key);
    Kind &kind = kindOf(finding.file, finding.code);
    // Past the cap, the finding is only counted, under its own level, and shows up later in the
    // kind's summary finding.
    if (kind.shown >= MostShownOfKind) {
        addUnshown(finding.file, finding.code, finding.level, 1);
        return;
    }
    ++kind.shown;
    // The summary finding of a kind takes its line and level from the last finding shown.
    kind.lastLine = finding.line;
    kind.level = finding.level;
    m_findings.append(std::move(finding));
}

void CheckReport::addUnshown(const QString &file, const QString &code, Level level, qint64 count)
{
    // A count of zero or less changes nothing.
    if (count <= 0)
        return;
    Kind &kind = kindOf(file, code);
    kind.unshown += count;
    // The level given here is used only when no finding of the kind was shown; otherwise the level
    // of the last shown finding stays.
    if (kind.shown == 0)
        kind.level = level;
    (level == Level::Error ? m_unshownErrors : m_unshownWarnings) += count;
}

bool CheckReport::shows(const QString &file, const QString &code) const
{
    // value() returns a zero Kind for an unknown pair without adding it, so a kind never seen is
    // always shown.
    return m_kinds.value({ file, code }).shown < MostShownOfKind;
}

void CheckReport::error(const QString &file, int line, const QString &code, const QString &message)
{
    add({ file, line, Level::Error, code, message });
}

void CheckReport::warning(const QString &file, int line, const QString &code, const QString &message)
{
    add({ file, line, Level::Warning, code, message });
}

QList<Finding> CheckReport::findings() const
{
    QList<Finding> sorted = m_findings;
    // Each kind that had findings cut gets one added finding that states how many were left out,
    // placed at the kind's last shown line.
    for (auto it = m_kinds.cbegin(); it != m_kinds.cend(); ++it) {
        if (it->unshown > 0) {
            sorted.append({ it.key().first, it->lastLine, it->level, it.key().second,
                format(CheckTexts::MoreOfKind, { it->unshown }) });
        }
    }
    // The descriptor's findings come first, then the other files by name, then by line. The sort
    // is stable, so findings at the same place keep the order they were added in, and a summary
    // finding therefore follows the shown findings at its line.
    std::stable_sort(sorted.begin(), sorted.end(), [this](const Finding &a, const Finding &b) {
        const bool aFirst = a.file == m_descriptor;
        const bool bFirst = b.file == m_descriptor;
        if (aFirst != bFirst)
            return aFirst;
        if (a.file != b.file)
            return a.file < b.file;
        return a.line < b.line;
    });
    return sorted;
}

int CheckReport::errorCount() const
{
    const qint64 shown = std::count_if(
        m_findings.cbegin(), m_findings.cend(), [](const Finding &finding) { return finding.level == Level::Error; });
    // Shown and unshown errors are added in 64 bits and clamped to the largest int.
    return int(std::min<qint64>(shown + m_unshownErrors, std::numeric_limits<int>::max()));
}

int CheckReport::warningCount() const
{
    const qint64 shown = std::count_if(
        m_findings.cbegin(), m_findings.cend(), [](const Finding &finding) { return finding.level == Level::Warning; });
    return int(std::min<qint64>(shown + m_unshownWarnings, std::numeric_limits<int>::max()));
}

namespace {

const QString &levelWord(Level level)
{
    return level == Level::Error ? CheckTexts::LevelError : CheckTexts::LevelWarning;
}

} // namespace

QString formatFinding(const Finding &finding)
{
    QString place = finding.file;
    if (finding.line > 0)
        place += QLatin1Char(':') + QString::number(finding.line);
    return place + QStringLiteral(": ") + levelWord(finding.level) + QStringLiteral(": ") + finding.message;
}

QString formatSummary(const CheckReport &report)
{
    return format(CheckTexts::Summary, { qint64(report.errorCount()), qint64(report.warningCount()) });
}

QJsonObject reportToJson(const CheckReport &report)
{
    QJsonArray findings;
    for (const Finding &finding : report.findings()) {
        QJsonObject json;
        json.insert(QStringLiteral("file"), finding.file);
        // As in the text form, a line of 0 is left out of the JSON.
        if (finding.line > 0)
            json.insert(QStringLiteral("line"), finding.line);
        json.insert(QStringLiteral("level"), levelWord(finding.level));
        json.insert(QStringLiteral("code"), finding.code);
        json.insert(QStringLiteral("message"), finding.message);
        findings.append(json);
    }
    QJsonObject json;
    json.insert(QStringLiteral("findings"), findings);
    // Both totals include the findings left out by the per-kind cap.
    json.insert(QStringLiteral("errors"), report.errorCount());
    json.insert(QStringLiteral("warnings"), report.warningCount());
    return json;
}

} // namespace kelvo::check
