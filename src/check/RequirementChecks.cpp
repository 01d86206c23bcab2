/*
 * Finds faults in how a lab work's chapters refer to one another by identifier. The constructor
 * indexes the chapters once: for each of the 256 identifiers, the positions of the chapters
 * carrying it, and for each chapter its distinct required identifiers. run then reports
 * requirements that are unknown or met only by the chapter itself, computes which chapters can
 * ever open, explains each locked one, warns about shared identifiers where sharing matters, and
 * checks experiment links. findOpenableChapters must run before explainLockedChapters, which reads
 * m_openable. All findings go to the context's report under the descriptor's shown name.
 */
#include "check/RequirementChecks.h"

#include "check/CheckContext.h"
#include "check/IniChecks.h"
#include "labwork/ExperimentChapter.h"
#include "labwork/KindCast.h"
#include "labwork/LabWork.h"
#include "labwork/LabWorkKeys.h"
#include "platform/IniFile.h"
#include "platform/TextFormat.h"
#include "text/CheckTexts.h"

#include <QSet>

#include <array>
#include <deque>
#include <vector>

namespace kelvo::check {

namespace {

// Gives the descriptor's type name for a chapter's kind; checkLinks uses it to name the kind of a
// link's target in its warning.
QString typeOf(const TChapter *chapter)
{
    switch (chapter->kind()) {
    case ChapterKind::Info:
        return keys::chapter::Information;
    case ChapterKind::Task:
        return keys::chapter::Examination;
    case ChapterKind::Experiment:
        return keys::chapter::Experiment;
    }
    Q_UNREACHABLE();
    return {};
}

bool isExperiment(const TChapter *chapter)
{
    return chapter->kind() == ChapterKind::Experiment;
}

// The distinct identifiers a chapter requires, in the order listed.
QList<quint8> requiredOf(const TChapter *chapter)
{
    QList<quint8> required;
    // Each byte is taken as quint8, giving 0 to 255, the index range of the 256-entry tables in
    // RequirementCheck; bytes 3, 5, 3 give [3, 5].
    for (const char byte : chapter->RequiredChapters) {
        if (!required.contains(quint8(byte)))
            required.append(quint8(byte));
    }
    return required;
}

class RequirementCheck final
{
public:
    RequirementCheck(CheckContext &context, const TLabWork &labWork, const QString &shown)
        : m_report(context.report())
        , m_ini(labWork.IniFile())
        , m_shown(shown)
    {
        // A chapter's position in m_chapters is the index every table below uses; m_carriers lists
        // these positions in chapter order, so front() is the first chapter carrying an identifier
        // and back() the last.
        for (int i = 0; i < labWork.Chapters().Count(); ++i)
            m_chapters.push_back(labWork.Chapters().Items(i));
        for (size_t i = 0; i < m_chapters.size(); ++i) {
            m_carriers[m_chapters[i]->Identifier].push_back(int(i));
            m_required.push_back(requiredOf(m_chapters[i]));
        }
    }

    void run()
    {
        // findOpenableChapters fills m_openable, which explainLockedChapters reads, so these two
        // must keep this order; the other checks use only the tables built in the constructor.
        checkRequiredIdentifiers();
        findOpenableChapters();
        explainLockedChapters();
        checkSharedIdentifiers();
        checkLinks();
    }

private:
    // Findings about a chapter's requirements point at its RequiredChapters key, through
    // keyOrSectionLine.
    int requiredLine(int chapter) const
    {
        return keyOrSectionLine(m_ini, m_chapters[size_t(chapter)]->SectionName, keys::chapter::RequiredChapters.name);
    }

    const QString &sectionOf(int chapter) const { return m_chapters[size_t(chapter)]->SectionName; }

    void checkRequiredIdentifiers()
    {
        for (size_t i = 0; i < m_chapters.size(); ++i) {
            for (const quint8 identifier : m_required[i]) {
                const std::vector<int> &carriers = m_carriers[identifier];
                // No carrier means the requirement can never be met. When the chapter itself is
                // the only carrier, findOpenableChapters treats the requirement as met at once, so
                // it is reported as requiring itself rather than as blocking; when other chapters
                // also carry it, nothing is reported here.
                if (carriers.empty()) {
                    m_report.warning(m_shown, requiredLine(int(i)), QStringLiteral("unknown-required"),
                        format(CheckTexts::UnknownRequired, { qint64(identifier) }));
                } else if (carriers.size() == 1 && carriers.front() == int(i)) {
                    m_report.warning(m_shown, requiredLine(int(i)), QStringLiteral("unknown-required"),
                        format(CheckTexts::RequiresItself, { qint64(identifier) }));
                }
            }
        }
    }

    // Which chapters a student can ever open: those whose required chapters can all be passed.
    // Information chapters and examinations are passed once opened; experiments never are. The
    // chapter an experiment's instructions button opens is opened without the access rule.
    void findOpenableChapters()
    {
        const size_t n = m_chapters.size();
        m_openable.assign(n, false);
        // For each chapter and required identifier: how many other carriers are not passed yet.
        std::vector<int> waitingFor(n * 256, 0);
        std::vector<int> unmet(n, 0);
        std::array<std::vector<int>, 256> requiredBy;
        for (size_t i = 0; i < n; ++i) {
            for (const quint8 identifier : m_required[i]) {
                int others = 0;
                for (const int carrier : m_carriers[identifier])
                    others += carrier != int(i) ? 1 : 0;
                // A requirement is met only once every other carrier is passed: with chapters 4
                // and 7 carrying identifier 2 and chapter 4 requiring it, the count is 1 and waits
                // on chapter 7 alone. A count of 0 is met from the start, so it adds nothing to
                // unmet and is not listed in requiredBy.
                waitingFor[i * 256 + identifier] = others;
                if (others > 0) {
                    ++unmet[i];
                    requiredBy[identifier].push_back(int(i));
                }
            }
        }
        std::deque<int> opened;
        auto open = [&](int chapter) {
            if (!m_openable[size_t(chapter)]) {
                m_openable[size_t(chapter)] = true;
                opened.push_back(chapter);
            }
        };
        // Chapters with no unmet requirement seed a breadth-first search; open queues each chapter
        // at most once, so each passed chapter lowers each count at most once.
        for (size_t i = 0; i < n; ++i) {
            if (unmet[i] == 0)
                open(int(i));
        }
        while (!opened.empty()) {
            const int chapter = opened.front();
            opened.pop_front();
            const TChapter *current = m_chapters[size_t(chapter)];
            if (const auto *experiment = kindCast<const TExperimentChapter>(current)) {
                const std::vector<int> &linked = m_carriers[experiment->LinkedChapter];
                // Identifier 0 means no link; otherwise the last chapter carrying the identifier
                // is opened, the same target checkLinks examines.
                if (experiment->LinkedChapter != 0 && !linked.empty())
                    open(linked.back());
                continue; // opened, never passed
            }
            // A passed chapter lowers the count of every chapter waiting on its identifier;
            // because of the short-circuit, a chapter's unmet total drops only when one of its
            // counts reaches 0. Example: A requires 2, carried by B and by experiment C; B's
            // passing leaves A's count at 1, C never lowers it, and A stays locked.
            for (const int waiting : requiredBy[current->Identifier]) {
                // Skipped because a chapter was left out of its own count.
                if (waiting == chapter)
                    continue;
                int &count = waitingFor[size_t(waiting) * 256 + current->Identifier];
                if (--count == 0 && --unmet[size_t(waiting)] == 0)
                    open(waiting);
            }
        }
    }

    bool passable(int chapter) const
    {
        // Passed in the sense of findOpenableChapters: opened and not an experiment.
        return m_openable[size_t(chapter)] && !isExperiment(m_chapters[size_t(chapter)]);
    }

    // The first required chapter that keeps `chapter` locked.
    int blockerOf(int chapter) const
    {
        // After findOpenableChapters, a locked chapter has a requirement whose count stayed above
        // 0, so some other carrier is either not openable or an experiment, and neither is
        // passable; this scan finds such a carrier.
        for (const quint8 identifier : m_required[size_t(chapter)]) {
            for (const int carrier : m_carriers[identifier]) {
                if (carrier != chapter && !passable(carrier))
                    return carrier;
            }
        }
        return -1;
    }

    void explainLockedChapters()
    {
        // All blockers are computed before anything is reported, because following a chain below
        // reads the blockers of other chapters; open chapters get -1.
        std::vector<int> blockers(m_chapters.size(), -1);
        for (int i = 0; i < int(m_chapters.size()); ++i)
            blockers[size_t(i)] = m_openable[size_t(i)] ? -1 : blockerOf(i);
        for (int i = 0; i < int(m_chapters.size()); ++i) {
            const int blocker = blockers[size_t(i)];
            if (blocker < 0)
                continue;
            // An experiment is never passed, so a first blocker that is an experiment keeps the
            // chapter locked for good.
            if (isExperiment(m_chapters[size_t(blocker)])) {
                m_report.error(m_shown, requiredLine(i), QStringLiteral("requires-experiment"),
                    format(CheckTexts::RequiresExperiment, { sectionOf(blocker) }));
                continue;
            }
            // Follow the chain of blockers: back to this chapter is a circle.
            std::vector<int> chain { i };
            QSet<int> seen { i };
            int next = blocker;
            // The walk stops at -1, at an experiment, or at a chapter already seen; only returning
            // to i makes a circle through this chapter. Each member of a circle therefore reports
            // the circle, starting from itself.
            while (next >= 0 && !seen.contains(next) && !isExperiment(m_chapters[size_t(next)])) {
                chain.push_back(next);
                seen.insert(next);
                next = blockers[size_t(next)];
            }
            if (next == i) {
                QStringList names;
                for (const int member : chain)
                    names.append(QLatin1Char('[') + sectionOf(member) + QLatin1Char(']'));
                // The start is appended again to close the loop: with A blocked by B and B blocked
                // by A, the text reads [A] → [B] → [A].
                names.append(QLatin1Char('[') + sectionOf(i) + QLatin1Char(']'));
                m_report.error(m_shown, requiredLine(i), QStringLiteral("requirement-cycle"),
                    format(CheckTexts::RequirementCycle, { names.join(QStringLiteral(" → ")) }));
            } else {
                // Here the chain ended at an experiment or joined a circle that does not pass
                // through i, so only the direct blocker is named.
                m_report.error(m_shown, requiredLine(i), QStringLiteral("never-opens"),
                    format(CheckTexts::NeverOpens, { sectionOf(blocker) }));
            }
        }
    }

    void checkSharedIdentifiers()
    {
        // A shared identifier is reported only when it matters: when it is required somewhere,
        // when an experiment links to it, or when two examinations carry it.
        QSet<int> required;
        for (const QList<quint8> &list : m_required) {
            for (const quint8 identifier : list)
                required.insert(identifier);
        }
        QSet<int> linked;
        for (const TChapter *chapter : m_chapters) {
            if (const auto *experiment = kindCast<const TExperimentChapter>(chapter)) {
                if (experiment->LinkedChapter != 0)
                    linked.insert(experiment->LinkedChapter);
            }
        }
        for (int identifier = 0; identifier < 256; ++identifier) {
            const std::vector<int> &carriers = m_carriers[size_t(identifier)];
            // Chapters of one section name are copies of one section, reported as such.
            std::vector<int> distinct;
            QSet<QString> sections;
            for (const int carrier : carriers) {
                // Names compare case-folded, so [Lab] and [lab] count as one section, represented
                // by its first carrier.
                const QString section = sectionOf(carrier).toCaseFolded();
                if (!sections.contains(section)) {
                    sections.insert(section);
                    distinct.push_back(carrier);
                }
            }
            if (distinct.size() < 2)
                continue;
            // Two or more examinations carrying one identifier are a reason on their own; a single
            // examination sharing it with chapters of other kinds is not.
            int examinations = 0;
            for (const int carrier : distinct)
                examinations += m_chapters[size_t(carrier)]->kind() == ChapterKind::Task ? 1 : 0;
            QStringList reasons;
            if (examinations >= 2)
                reasons.append(format(CheckTexts::SharedQuestionFiles, { qint64(identifier) }));
            if (required.contains(identifier))
                reasons.append(CheckTexts::SharedRequirement);
            if (linked.contains(identifier))
                reasons.append(CheckTexts::SharedLink);
            if (reasons.isEmpty())
                continue;
            // The first distinct carrier is the reference; each later one is warned about at its
            // own Identifier key, so three sections sharing identifier 5 give two warnings.
            for (size_t k = 1; k < distinct.size(); ++k) {
                const QString &section = sectionOf(distinct[k]);
                m_report.warning(m_shown, keyOrSectionLine(m_ini, section, keys::chapter::Identifier.name),
                    QStringLiteral("duplicate-identifier"),
                    format(CheckTexts::DuplicateIdentifier,
                        { qint64(identifier), sectionOf(distinct.front()),
                            reasons.join(CheckTexts::ReasonSeparator) }));
            }
        }
    }

    void checkLinks()
    {
        for (const TChapter *chapter : m_chapters) {
            const auto *experiment = kindCast<const TExperimentChapter>(chapter);
            if (!experiment || experiment->LinkedChapter == 0)
                continue;
            const int line = keyOrSectionLine(m_ini, experiment->SectionName, keys::experiment::LinkedChapter.name);
            // The target is the last carrier, as in findOpenableChapters.
            const std::vector<int> &carriers = m_carriers[experiment->LinkedChapter];
            if (carriers.empty()) {
                m_report.error(m_shown, line, QStringLiteral("missing-link"),
                    format(CheckTexts::MissingLink, { qint64(experiment->LinkedChapter) }));
                continue;
            }
            const TChapter *target = m_chapters[size_t(carriers.back())];
            // The link opens the target whatever its kind, so a target that is not an information
            // chapter is only a warning.
            if (target->kind() != ChapterKind::Info) {
                m_report.warning(m_shown, line, QStringLiteral("link-not-information"),
                    format(CheckTexts::LinkNotInformation, { target->SectionName, typeOf(target) }));
            }
        }
    }

    CheckReport &m_report;
    const TIniFile &m_ini;
    const QString m_shown;
    std::vector<const TChapter *> m_chapters;
    // For each identifier 0 to 255, the indices into m_chapters of the chapters carrying it, in
    // chapter order.
    std::array<std::vector<int>, 256> m_carriers;
    // Parallel to m_chapters: each chapter's distinct required identifiers.
    std::vector<QList<quint8>> m_required;
    // Filled by findOpenableChapters: true for each chapter a student can ever open.
    std::vector<bool> m_openable;
};

} // namespace

void checkRequirements(CheckContext &context, const TLabWork &labWork, const QString &shown)
{
    // A fresh RequirementCheck is built for each call, so none of its tables outlives one lab
    // work.
    RequirementCheck(context, labWork, shown).run();
}

} // namespace kelvo::check
