/*
 * Keeps decoded schema pictures in a list ordered from most to least recently used and keyed by
 * resolved path. An entry is reused only while the file's size and modification time match. New
 * pictures push out the oldest entries so the total stays within the pixel budget.
 */
#include "ui/PictureCache.h"

#include "platform/LabFolder.h"

#include <QFileInfo>

namespace kelvo {

PictureCache::PictureCache(qint64 pixelBudget)
    : m_budget(pixelBudget)
{
}

qint64 PictureCache::pixels(const kelvo::SchemaPicture &picture)
{
    return qint64(picture.size().width()) * picture.size().height();
}

kelvo::SchemaPicture PictureCache::load(const kelvo::LabFolder &folder, const QString &fileName)
{
    const std::optional<QString> path
        = kelvo::SchemaPicture::formatOf(fileName) ? folder.resolve(fileName) : std::nullopt;
    // A file with no known format, or one the folder cannot resolve, bypasses the cache.
    if (!path)
        return kelvo::SchemaPicture::load(folder, fileName); // raises the loader's own error

    const QFileInfo file(*path);
    const qint64 size = file.size();
    const QDateTime modified = file.lastModified();
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
        if (entry->path != *path)
            continue;
        // A hit moves to the front; a stale entry is dropped and the file is decoded again.
        if (entry->size == size && entry->modified == modified) {
            m_entries.splice(m_entries.begin(), m_entries, entry);
            return entry->picture;
        }
        m_entries.erase(entry);
        break;
    }

    kelvo::SchemaPicture picture = kelvo::SchemaPicture::load(folder, fileName);
    qint64 held = pixels(picture);
    // A picture larger than the whole budget is returned uncached, and the existing entries stay.
    if (held > m_budget)
        return picture;
    auto kept = m_entries.begin();
    // Keeps the most recent entries while their sum plus the new picture fits. For example, with a
    // budget of 100, a new picture of 40 and entries of 30, 30 and 20, the first two are kept
    // (total 100) and the 20 is dropped.
    while (kept != m_entries.end() && held + pixels(kept->picture) <= m_budget) {
        held += pixels(kept->picture);
        ++kept;
    }
    m_entries.erase(kept, m_entries.end());
    m_entries.push_front({ *path, size, modified, picture });
    return picture;
}

} // namespace kelvo
