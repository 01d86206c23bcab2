/*
 * Builds a report file stem as title, start time and student (or user) name, joined by
 * underscores. Each name part is cut to a length, and characters other than letters, digits, '-'
 * and '.' become '_'.
 */
#include "report/ReportFileName.h"

#include "report/RunRecord.h"

#include <QFileInfo>

namespace kelvo {

QString fileNamePart(const QString &text, qsizetype maxLength)
{
    QString part;
    // The text is cut before replacement, so the part is never longer than maxLength.
    for (const QChar c : text.left(maxLength)) {
        const bool safe = c.isLetterOrNumber() || c == u'-' || c == u'.';
        part += safe ? c : u'_';
    }
    // Leading dots go, so the name is neither hidden nor "." or "..": "..x" becomes "x".
    while (part.startsWith(u'.'))
        part.remove(0, 1);
    return part.isEmpty() ? QStringLiteral("labwork") : part;
}

QString reportFileStem(const RunRecord &record)
{
    // A blank title falls back to the package's file name without its last suffix.
    const QString title = record.labTitle().trimmed().isEmpty() ? QFileInfo(record.packagePath()).completeBaseName()
                                                                : record.labTitle();
    const QString who = record.student().isKnown() ? record.student().name : record.userName();
    return fileNamePart(title, 60) + u'_' + record.started().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + u'_'
        + fileNamePart(who, 32);
}

} // namespace kelvo
