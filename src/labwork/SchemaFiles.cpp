/*
 * Caches parsed schema files by canonical path and charges each newly read file's size against one
 * total byte budget, so a file opened again costs nothing.
 */
#include "labwork/SchemaFiles.h"

#include "platform/IniFile.h"

#include <QFileInfo>

#include <algorithm>

namespace kelvo {

std::shared_ptr<const TIniFile> SchemaFiles::open(const QString &path)
{
    const QFileInfo info(path);
    // Qt gives an empty canonical path for a missing file, so such files share the empty path's
    // entry.
    const QString key = path.isEmpty() ? QString() : info.canonicalFilePath();
    if (const auto known = m_files.constFind(key); known != m_files.cend())
        return *known;
    const qint64 room = std::min(TIniFile::MaxFileBytes, MaxTotalBytes - m_bytes);
    auto file = std::make_shared<const TIniFile>(path, room, std::nothrow);
    if (!file->TooLarge() && info.isFile())
        m_bytes += info.size();
    m_files.insert(key, file);
    return file;
}

} // namespace kelvo
