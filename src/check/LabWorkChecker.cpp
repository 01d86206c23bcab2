/*
 * Runs every check of a lab work in a fixed order, into one CheckContext built for the call, and
 * returns that context's report. Two checks on the package and folder are local to this file:
 * entries whose flattened names collide, and top-level names that differ only in case. Package
 * entries are checked only when the setup supplies them. The descriptor, requirement and quiz
 * checks follow, each given the descriptor's shown name.
 */
#include "check/LabWorkChecker.h"

#include "check/DescriptorChecks.h"
#include "check/QuestionChecks.h"
#include "check/RequirementChecks.h"
#include "platform/TextFormat.h"
#include "text/CheckTexts.h"

#include <QDir>
#include <QHash>

namespace kelvo::check {

namespace {

// Entries that the flat unpacking writes to one file: the last one wins, as the package format
// expects, which loses the others when they differ.
void checkPackageEntries(CheckContext &context)
{
    // Dereferenced without a test: checkLabWork calls this only when packageEntries is set.
    const QList<PackageEntry> &entries = *context.setup().packageEntries;
    // Maps each flattened name to its first entry's index. Every later entry of that name is
    // compared with the first one, not with the one just before it.
    QHash<QString, qsizetype> first;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const PackageEntry &entry = entries[i];
        const auto earlier = first.constFind(entry.flatName);
        if (earlier == first.cend()) {
            first.insert(entry.flatName, i);
            continue;
        }
        const PackageEntry &kept = entries[*earlier];
        // An equal CRC and size are taken as the same content, so the overwrite loses nothing and
        // goes unreported.
        if (kept.crc == entry.crc && kept.size == entry.size)
            continue;
        context.report().warning(entry.name, 0, QStringLiteral("duplicate-entry"),
            format(CheckTexts::DuplicateEntry, { kept.name, entry.name, entry.flatName }));
    }
}

// Names that Windows takes for one file.
void checkCaseCollisions(CheckContext &context)
{
    QHash<QString, QString> first;
    for (const QString &name : context.topLevelNames()) {
        const QString folded = name.toCaseFolded();
        const auto earlier = first.constFind(folded);
        if (earlier == first.cend()) {
            first.insert(folded, name);
            continue;
        }
        const QDir folder(context.setup().labFolder);
        context.report().warning(context.shownName(folder.filePath(name)), 0, QStringLiteral("case-collision"),
            format(CheckTexts::CaseCollision, { *earlier, name }));
    }
}

} // namespace

CheckReport checkLabWork(const TLabWork &labWork, const CheckSetup &setup)
{
    // Every call gets a fresh context, so no findings or visited keys carry over between lab
    // works.
    CheckContext context(setup);
    const QString descriptor = context.shownName(setup.descriptorPath);
    // The package and name checks run before the descriptor checks, so their findings come first
    // in the report.
    if (setup.packageEntries)
        checkPackageEntries(context);
    checkCaseCollisions(context);
    checkDescriptor(context, labWork, descriptor);
    checkRequirements(context, labWork, descriptor);
    checkQuizFiles(context, labWork, descriptor);
    return context.report();
}

} // namespace kelvo::check
