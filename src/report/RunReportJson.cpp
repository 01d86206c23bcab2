/*
 * Turns a run record into the JSON object that is saved beside the PDF report. The object holds a
 * fixed format tag and version, then the lab work, student, user, start and write times and the
 * finished flag. It ends with one object per chapter, in the record's order, each with its checks
 * in the order they were made. Times are written in ISO 8601 with their UTC offset.
 */
#include "report/RunReportJson.h"

#include "platform/LocalFileNames.h"
#include "report/RunRecord.h"
#include "text/Localization.h"

#include <QJsonArray>

namespace kelvo {

namespace {

// The path as a file URL of its bytes, percent-encoded: every byte of a name that is not UTF-8
// survives, in plain ASCII.
QString fileUrl(const QString &path)
{
    return QStringLiteral("file://") + QString::fromLatin1(encodeLocalFileName(path).toPercentEncoding("/"));
}

QString isoTime(const QDateTime &time)
{
    // Converts the time to a fixed offset equal to its own offset before formatting, so the
    // written text carries that offset with it instead of depending on the reader's time zone.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

QJsonObject checkToJson(const RunRecord::Check &check)
{
    return QJsonObject {
        { QStringLiteral("right"), check.right },
        { QStringLiteral("total"), check.total },
        { QStringLiteral("percent"), check.percent },
        { QStringLiteral("time"), isoTime(check.time) },
    };
}

// The index is zero-based, one less than the number the PDF table shows, and attempts always
// equals the number of entries in checks.
QJsonObject chapterToJson(int index, const RunRecord::Chapter &chapter)
{
    QJsonArray checks;
    for (const RunRecord::Check &check : chapter.checks)
        checks.append(checkToJson(check));
    return QJsonObject {
        { QStringLiteral("index"), index },
        { QStringLiteral("title"), withoutLoneSurrogates(chapter.title) },
        { QStringLiteral("kind"), chapter.kind },
        { QStringLiteral("opened"), chapter.opened },
        { QStringLiteral("passed"), chapter.passed },
        { QStringLiteral("attempts"), int(chapter.checks.size()) },
        { QStringLiteral("checks"), checks },
    };
}

// An unknown student becomes null rather than an object. A known student with an empty group gets
// a null group, so an absent group is not confused with an empty string.
QJsonValue studentToJson(const StudentIdentity &student)
{
    if (!student.isKnown())
        return QJsonValue::Null;
    return QJsonObject {
        { QStringLiteral("name"), withoutLoneSurrogates(student.name) },
        { QStringLiteral("group"),
            student.group.isEmpty() ? QJsonValue(QJsonValue::Null) : withoutLoneSurrogates(student.group) },
    };
}

} // namespace

// Every text goes through withoutLoneSurrogates: JSON is UTF-8, and a name taken from the file
// system or the command line may keep bytes that are not UTF-8 as lone surrogates.
QJsonObject runReportToJson(const RunRecord &record, const QDateTime &written, bool finished)
{
    // Each chapter gets its position in the record as its index, counting from 0.
    QJsonArray chapters;
    for (qsizetype i = 0; i < record.chapters().size(); ++i)
        chapters.append(chapterToJson(int(i), record.chapters().at(i)));
    // Every key is always present. sha256 is written as null until the digest is known, and
    // version 1 goes with the fixed format tag.
    return QJsonObject {
        { QStringLiteral("format"), QStringLiteral("kelvo-run-report") },
        { QStringLiteral("version"), 1 },
        { QStringLiteral("program"), Texts::ApplicationTitle },
        { QStringLiteral("labWork"),
            QJsonObject {
                { QStringLiteral("title"), withoutLoneSurrogates(record.labTitle()) },
                { QStringLiteral("author"), withoutLoneSurrogates(record.author()) },
                { QStringLiteral("package"), withoutLoneSurrogates(record.packagePath()) },
                { QStringLiteral("packageUrl"), fileUrl(record.packagePath()) },
                { QStringLiteral("sha256"),
                    record.labWorkDigest().isEmpty() ? QJsonValue() : QJsonValue(record.labWorkDigest()) },
            } },
        { QStringLiteral("student"), studentToJson(record.student()) },
        { QStringLiteral("user"), withoutLoneSurrogates(record.userName()) },
        { QStringLiteral("started"), isoTime(record.started()) },
        { QStringLiteral("written"), isoTime(written) },
        { QStringLiteral("finished"), finished },
        { QStringLiteral("chapters"), chapters },
    };
}

} // namespace kelvo
