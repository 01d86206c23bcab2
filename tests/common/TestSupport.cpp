/*
 * Fixture helpers for tests: they write files and ZIP archives into test folders, read back a lone
 * JSON report, encode text as Windows-1251 with CR LF, and catch a runtime error's message.
 * DefaultLocale and CurrentDirectory capture the process-wide setting in their member initializer
 * before changing it, and restore it in the destructor, so a change lasts one scope. A fixture
 * that cannot be written ends the process through qFatal rather than leaving a test to run on a
 * missing file.
 */
#include "common/TestSupport.h"

#include "platform/CodePages.h"
#include "platform/RuntimeErrors.h"

#include <QFile>

#include <QFileInfo>
#include <QJsonDocument>
#include <zip.h>

using namespace kelvo;

namespace kelvo::test {

QString writeFile(const QDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.absoluteFilePath(name);
    // QFile creates no parent folders, and name may contain sub-folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure as well as a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write test fixture %s", qPrintable(path));
    return path;
}

void writeZip(const QString &path, const QList<QPair<QByteArray, QByteArray>> &entries)
{
    QFile::remove(path);
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        qFatal("cannot create test archive %s", qPrintable(path));
    for (const auto &[name, data] : entries) {
        // A freep of 0 means libzip never frees the bytes, which stay owned by the QByteArray in
        // entries.
        zip_source_t *source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        // With ZIP_FL_OVERWRITE, a repeated name replaces the earlier entry, and ZIP_FL_ENC_RAW
        // stores the name bytes as given.
        if (!source || zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE) < 0)
            qFatal("cannot add %s to the test archive", name.constData());
    }
    // The buffers must live until the archive is written, which zip_close does.
    if (zip_close(archive) != 0)
        qFatal("cannot write test archive %s", qPrintable(path));
}

QJsonObject onlyJsonIn(const QString &folder)
{
    // Only regular files match. No report, several reports, an unreadable file or invalid JSON all
    // give an empty object.
    const QStringList names = QDir(folder).entryList({ QStringLiteral("*.json") }, QDir::Files);
    if (names.size() != 1)
        return {};
    QFile file(QDir(folder).filePath(names.first()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QByteArray windowsText(const QString &text)
{
    QString crlf = text;
    // A text that already holds "\r\n" would come out with "\r\r\n".
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return encodeWindows1251(crlf);
}

QString messageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const ERuntimeError &error) {
        return error.message();
    }
    return QString();
}

DefaultLocale::DefaultLocale(const QLocale &locale)
    : m_previous(QLocale())
{
    QLocale::setDefault(locale);
}

DefaultLocale::~DefaultLocale()
{
    QLocale::setDefault(m_previous);
}

QString placeStartPath(const QDir &dir, const QString &name, const QByteArray &content)
{
    if (content == "-")
        return dir.filePath(name);
    // mkpath also creates any missing intermediate folders of name.
    if (content == "/") {
        dir.mkpath(name);
        return dir.filePath(name);
    }
    return writeFile(dir, name, content);
}

CurrentDirectory::CurrentDirectory(const QString &path)
    : m_previous(QDir::currentPath())
{
    QDir::setCurrent(path);
}

CurrentDirectory::~CurrentDirectory()
{
    QDir::setCurrent(m_previous);
}

} // namespace kelvo::test
