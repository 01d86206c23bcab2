/*
 * Holds the state that one check shares: the setup, the report, the player's own file resolver and
 * a few caches. The constructor indexes the package entries, if any. It maps flat names to entry
 * names so that shownName reports files by their package names, and it collects entry paths so
 * that findFile can tell a file the flat unpacking moved from one that never existed. findFile
 * resolves each name the lab work gives, and for a missing file it asks suggestionFor for a likely
 * meaning. suggestionFor caches its answers per name and draws from topLevelNames grouped by
 * suffix. Checkers call firstVisit so that they look at each file once.
 */
#include "check/CheckContext.h"

#include "check/NearestName.h"
#include "platform/LabFolder.h"
#include "platform/TextFormat.h"
#include "text/CheckTexts.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kelvo::check {

namespace {

// Brings a package entry name into the form that findFile compares against its joined parts:
// backslashes become slashes, then the name is split and rejoined with '/'. When nameParts yields
// nothing, the slashed name is kept as it is.
QString normalisedEntryName(const QString &name)
{
    QString normalised = name;
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const std::optional<QStringList> parts = kelvo::LabFolder::nameParts(normalised);
    return parts ? parts->join(QLatin1Char('/')) : normalised;
}

// Returns the text after the last dot, case-folded. For example, "Pic.BMP" gives "bmp" and
// "a.tar.gz" gives "gz"; a name with no dot gives an empty suffix.
QString suffixOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.sliced(dot + 1).toCaseFolded();
}

} // namespace

CheckContext::CheckContext(CheckSetup setup)
    : m_setup(std::move(setup))
    , m_folder(m_setup.labFolder)
{
    // From here on the root the resolver settled on replaces the given folder, so the relative
    // paths in shownName and findFile are computed against the folder the resolver searches.
    // m_folder is initialised from m_setup, which works because m_setup is declared before it.
    m_setup.labFolder = m_folder.root();
    if (m_setup.packageEntries) {
        for (const PackageEntry &entry : std::as_const(*m_setup.packageEntries)) {
            // The key is matched exactly and case-sensitively against the relative path that
            // shownName computes.
            m_entryByFlatName.insert(entry.flatName, entry.name);
            m_entryPaths.insert(normalisedEntryName(entry.name).toCaseFolded());
        }
    }
    // The report needs the descriptor's shown name so that it can sort the descriptor's findings
    // ahead of those of other files.
    m_report.setDescriptorName(shownName(m_setup.descriptorPath));
}

QString CheckContext::shownName(const QString &absolutePath) const
{
    const QString relative = QDir(m_setup.labFolder).relativeFilePath(absolutePath);
    // A relative path that matches a flat name is shown as its package entry name; any other path
    // is shown as the relative path itself.
    return m_entryByFlatName.value(relative, relative);
}

// Callers prefix their keys, such as "document:" or "style:", so that one path can be visited once
// by each kind of check.
bool CheckContext::firstVisit(const QString &key)
{
    if (m_visited.contains(key))
        return false;
    m_visited.insert(key);
    return true;
}

const QStringList &CheckContext::topLevelNames() const
{
    // The listing is taken once, on the first call, and cached for the life of the context, so
    // files that appear later are not seen. It includes hidden and system files and is sorted by
    // name.
    if (!m_topLevel) {
        m_topLevel = QDir(m_setup.labFolder)
                         .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    return *m_topLevel;
}

std::optional<QString> CheckContext::findFile(
    const QString &name, const QString &referrer, int line, const QString &what, Level missingLevel, bool nameIsWritten)
{
    const std::optional<QStringList> parts = kelvo::LabFolder::nameParts(name);
    const std::optional<QString> path = parts ? m_folder.resolve(name) : std::optional<QString>();

    // Fails when nameParts rejects the name, when the resolver finds nothing, or when the name has
    // no parts. parts is dereferenced only after path has a value, and path has a value only when
    // parts does.
    if (!path || parts->isEmpty()) {
        if (parts && parts->size() > 1) {
            const QString wanted = parts->join(QLatin1Char('/'));
            const QString &flat = parts->last();
            // The name points into a subfolder that the package holds but the flat unpacking did
            // not keep, so the player cannot open it. This is reported as its own error, naming
            // the flat name, instead of as a missing file.
            if (m_entryPaths.contains(wanted.toCaseFolded())) {
                m_report.error(referrer, line, QStringLiteral("subfolder"),
                    format(CheckTexts::SubfolderInPackage, { name, what, flat }));
                return std::nullopt;
            }
        }
        const QString code = QStringLiteral("missing-file");
        const QString suggestion
            = parts && !parts->isEmpty() && m_report.shows(referrer, code) ? suggestionFor(parts->last()) : QString();
        m_report.add(
            { referrer, line, missingLevel, code, format(CheckTexts::MissingFile, { name, what, suggestion }) });
        return std::nullopt;
    }
    if (!QFileInfo(*path).isFile()) {
        m_report.error(referrer, line, QStringLiteral("not-a-file"), format(CheckTexts::NotAFile, { name, what }));
        return std::nullopt;
    }
    // A name in a subfolder works here, but a package would not keep the subfolder, so a lab
    // folder that did not come from a package gets a warning.
    if (parts->size() > 1 && !fromPackage()) {
        m_report.warning(referrer, line, QStringLiteral("subfolder"),
            format(CheckTexts::SubfolderInPlace, { name, what, parts->last() }));
    }
    const QString relative = QDir(m_setup.labFolder).relativeFilePath(*path);
    // The resolver matches names in any letter case. If the file's real relative path differs from
    // the written one, for example "Intro.htm" written for "intro.htm", a file-case warning is
    // given.
    if (nameIsWritten && relative != parts->join(QLatin1Char('/'))) {
        m_report.warning(
            referrer, line, QStringLiteral("file-case"), format(CheckTexts::FileCase, { name, what, relative }));
    }
    return path;
}

// " (возможно, имелось в виду ...)" for a file name that is not there, or nothing.
QString CheckContext::suggestionFor(const QString &name)
{
    // Answers are cached, including the empty answer for "nothing near", so repeated references to
    // one missing name cost a single lookup.
    const auto known = m_suggestions.constFind(name);
    if (known != m_suggestions.cend())
        return *known;
    // Each suggestion looks at every file: a few hundred are plenty for an author, and keep a
    // document with countless broken references from taking long.
    constexpr qsizetype MostSuggestions = 256;
    // Once 256 distinct names have answers, any further new name gets an empty answer, and that
    // answer is not cached.
    if (m_suggestions.size() >= MostSuggestions)
        return {};
    const QStringList &names = topLevelNames();
    // A file that differs from the wanted name only in letter case is taken first, before any
    // nearest-name search.
    const auto same = std::find_if(names.cbegin(), names.cend(),
        [&](const QString &candidate) { return candidate.compare(name, Qt::CaseInsensitive) == 0; });
    // A name of another kind of file is no likely meaning.
    if (m_namesBySuffix.isEmpty()) {
        // The grouping is built once, on the first call that needs it.
        for (const QString &candidate : names)
            m_namesBySuffix[suffixOf(candidate)].append(candidate);
    }
    const std::optional<QString> near
        = same != names.cend() ? *same : nearestName(name, m_namesBySuffix.value(suffixOf(name)));
    const QString suggestion = near ? format(CheckTexts::Suggestion, { *near }) : QString();
    m_suggestions.insert(name, suggestion);
    return suggestion;
}

} // namespace kelvo::check
