/*
 * Derives a chapter's state for the menu. A passed chapter wins; otherwise the lab work's own
 * opening rule decides between open and locked. The other functions turn that state into the text
 * a screen reader hears and the glyph of the menu button.
 */
#include "app/ChapterAccess.h"

#include "labwork/LabWork.h"
#include "platform/TextFormat.h"
#include "text/Localization.h"

namespace kelvo {

ChapterAccess chapterAccess(const TLabWork &labWork, int index)
{
    // The index is checked before Items is read. An index out of range is left to CanOpen.
    if (index >= 0 && index < labWork.Chapters().Count() && labWork.Chapters().Items(index)->Passed)
        return ChapterAccess::Passed;
    return labWork.CanOpen(index) ? ChapterAccess::Open : ChapterAccess::Locked;
}

QString missingChapterTitles(const TLabWork &labWork, int index)
{
    QStringList titles;
    for (const int missing : labWork.MissingChapters(index)) {
        // An untitled chapter is named by its position counted from one, so index 2 becomes
        // chapter 3.
        const QString title = labWork.Chapters().Items(missing)->Title.trimmed();
        titles.append(format(Texts::ChapterQuoted,
            { title.isEmpty() ? format(Texts::ChapterUntitled, { qint64(missing) + 1 }) : title }));
    }
    return titles.join(Texts::ChapterListSeparator);
}

QString chapterAccessText(const TLabWork &labWork, int index)
{
    switch (chapterAccess(labWork, index)) {
    case ChapterAccess::Passed:
        return Texts::ChapterStatePassed;
    case ChapterAccess::Open:
        return Texts::ChapterStateOpen;
    case ChapterAccess::Locked:
        break;
    }
    // Only a locked chapter lists what is missing before it opens.
    return format(Texts::ChapterStateLocked, { missingChapterTitles(labWork, index) });
}

QString chapterAccessGlyph(ChapterAccess access)
{
    switch (access) {
    case ChapterAccess::Passed:
        return QStringLiteral("BUBBLE_PASSED");
    case ChapterAccess::Open:
        return QStringLiteral("BUBBLE_RED");
    case ChapterAccess::Locked:
        break;
    }
    return QStringLiteral("BUBBLE_GRY");
}

} // namespace kelvo
