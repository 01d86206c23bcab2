/*
 * Computes the SHA-256 of a regular file as a lowercase hex string, streaming it through a 1 MiB
 * buffer. Any failure to open or read the file gives nullopt.
 */
#include "platform/FileDigest.h"

#include "platform/FolderHandle.h"

#include <QCryptographicHash>

#include <cerrno>

#include <unistd.h>

namespace kelvo {

std::optional<QString> fileSha256(const QString &path)
{
    const FileDescriptor file = openRegularFileForReading(path);
    if (!file.isValid())
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer.data(), size_t(buffer.size()));
        // An interrupted read is retried; a read of 0 bytes means end of file.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        hash.addData(QByteArrayView(buffer.constData(), got));
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace kelvo
