/*
 * Wraps POSIX descriptors for folder-relative file work. FileDescriptor is a move-only owner that
 * closes its descriptor on destruction. FolderHandle keeps one descriptor on a folder and resolves
 * every entry name against it with the *at calls, so a later change to the folder's path does not
 * redirect them; most opens add O_NOFOLLOW. Failures return an invalid descriptor, false or an
 * empty value and leave errno set. lastError, lastErrorWasExisting and lastErrorWasNoRoom read
 * errno, so they must be called before anything else changes it.
 */
#include "platform/FolderHandle.h"

#include "platform/LocalFileNames.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kelvo {

namespace {

// Folder descriptors are used only as anchors for the *at calls and for locking.
constexpr int FolderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// createTemporaryFile gives up after this many random names that already exist.
constexpr int MaxNameAttempts = 100;

// Copies from stat the kind, the device and inode identity, and the owner check. Only the 0777
// permission bits are kept, so mode 0100644 gives 0644; set-group-id is reported separately.
EntryStatus statusFrom(const struct stat &info)
{
    EntryStatus status;
    if (S_ISREG(info.st_mode))
        status.kind = EntryKind::RegularFile;
    else if (S_ISDIR(info.st_mode))
        status.kind = EntryKind::Folder;
    else
        status.kind = EntryKind::Other;
    status.ownedByCurrentUser = info.st_uid == ::geteuid();
    status.device = quint64(info.st_dev);
    status.inode = quint64(info.st_ino);
    status.permissions = unsigned(info.st_mode) & 0777u;
    status.setGroupId = (info.st_mode & S_ISGID) != 0;
    return status;
}

// Repeats a call while it fails with EINTR; any other failure is returned with its errno
// untouched.
int retryOnInterrupt(auto call)
{
    int result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

} // namespace

FileDescriptor::~FileDescriptor()
{
    close();
}

// The source is left at -1, so only one of the two objects ever closes the descriptor.
FileDescriptor::FileDescriptor(FileDescriptor &&other) noexcept
    : m_descriptor(other.release())
{
}

// The self-check keeps a self-assignment from closing the descriptor it is about to keep.
FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    if (this != &other) {
        close();
        m_descriptor = other.release();
    }
    return *this;
}

// Hands the descriptor to the caller, who then owns it, and leaves this object at -1.
int FileDescriptor::release()
{
    return std::exchange(m_descriptor, -1);
}

// Closing nothing counts as success. release runs before ::close, so the descriptor can never be
// closed a second time.
bool FileDescriptor::close()
{
    if (m_descriptor < 0)
        return true;
    // On Linux the descriptor is gone even when close reports EINTR: never retry.
    return ::close(release()) == 0;
}

FolderHandle FolderHandle::open(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    return FolderHandle(FileDescriptor(retryOnInterrupt([&] { return ::open(encoded.constData(), FolderOpenFlags); })));
}

FolderHandle FolderHandle::openForCreating(const QString &path)
{
    // O_PATH needs no right to read the folder, only to search it.
    const QByteArray encoded = QFile::encodeName(path);
    return FolderHandle(FileDescriptor(
        retryOnInterrupt([&] { return ::open(encoded.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC); })));
}

// With O_NOFOLLOW, a symbolic link at `name` makes the open fail instead of opening its target.
FolderHandle FolderHandle::openSubfolder(const QByteArray &name) const
{
    return FolderHandle(FileDescriptor(retryOnInterrupt(
        [&] { return ::openat(m_descriptor.get(), name.constData(), FolderOpenFlags | O_NOFOLLOW); })));
}

QString FolderHandle::lastError()
{
    return qt_error_string(errno);
}

// If fstat fails, a value-initialized EntryStatus is returned.
EntryStatus FolderHandle::status() const
{
    struct stat info
    {
    };
    if (::fstat(m_descriptor.get(), &info) != 0)
        return {};
    return statusFrom(info);
}

EntryStatus FolderHandle::entryStatus(const QByteArray &name) const
{
    struct stat info
    {
    };
    // With AT_SYMLINK_NOFOLLOW a link describes itself, so it reports EntryKind::Other.
    if (::fstatat(m_descriptor.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    return statusFrom(info);
}

// Lists the entry names in readdir order, without "." and "..". A failure to open the listing
// gives an empty list.
QList<QByteArray> FolderHandle::entryNames() const
{
    QList<QByteArray> names;
    // fdopendir takes over the descriptor it is given, so it gets its own, at the folder's start.
    const int listing = ::openat(m_descriptor.get(), ".", FolderOpenFlags);
    if (listing < 0)
        return names;
    DIR *folder = ::fdopendir(listing);
    if (!folder) {
        ::close(listing);
        return names;
    }
    // readdir returns null both at the end and on error, so an error ends the list early.
    while (const dirent *entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(folder);
    return names;
}

// Opens an existing entry for reading only if it is a regular file. O_NONBLOCK keeps a FIFO from
// blocking the open, and O_NOFOLLOW refuses a link. Any other kind returns an empty descriptor,
// and the opened one is closed as `file` goes out of scope.
FileDescriptor FolderHandle::openFile(const QByteArray &name) const
{
    FileDescriptor file(retryOnInterrupt([&] {
        return ::openat(
            m_descriptor.get(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    }));
    struct stat info
    {
    };
    if (!file.isValid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return file;
}

// Truncates an existing file. The 0600 mode applies only when the file is created, and a link at
// `name` is refused.
FileDescriptor FolderHandle::createFile(const QByteArray &name) const
{
    return FileDescriptor(retryOnInterrupt([&] {
        return ::openat(
            m_descriptor.get(), name.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    }));
}

FileDescriptor FolderHandle::createNewFile(const QByteArray &name, unsigned permissions) const
{
    // O_EXCL fails on any existing entry, a dangling link included; fchmod then sets the mode
    // that the umask may have narrowed, and nothing wider is ever visible.
    FileDescriptor file(retryOnInterrupt([&] {
        return ::openat(m_descriptor.get(), name.constData(),
            O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600 & permissions);
    }));
    // For permissions 0644, the file is created with 0600 & 0644 = 0600 and then widened by fchmod
    // to 0644. If fchmod fails, the new file is removed.
    if (file.isValid() && ::fchmod(file.get(), mode_t(permissions)) != 0) {
        const int error = errno;
        file.close();
        ::unlinkat(m_descriptor.get(), name.constData(), 0);
        // close and unlinkat may overwrite errno, so the fchmod error is restored for the caller.
        errno = error;
        return {};
    }
    return file;
}

// `name` is written only on success. A failure other than EEXIST stops at once with errno intact;
// after MaxNameAttempts collisions errno stays EEXIST.
FileDescriptor FolderHandle::createTemporaryFile(const QByteArray &prefix, unsigned permissions, QByteArray *name) const
{
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        const QByteArray candidate = prefix + randomNameSuffix();
        FileDescriptor file = createNewFile(candidate, permissions);
        if (file.isValid()) {
            *name = candidate;
            return file;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// Both names are resolved in this folder; renameat replaces an existing `to`.
bool FolderHandle::renameEntry(const QByteArray &from, const QByteArray &to) const
{
    return ::renameat(m_descriptor.get(), from.constData(), m_descriptor.get(), to.constData()) == 0;
}

// The 0700 mode is further narrowed by the umask.
bool FolderHandle::createSubfolder(const QByteArray &name) const
{
    return ::mkdirat(m_descriptor.get(), name.constData(), 0700) == 0;
}

// `target` is stored as given and is neither resolved nor checked.
bool FolderHandle::createSymbolicLink(const QByteArray &name, const QByteArray &target) const
{
    return ::symlinkat(target.constData(), m_descriptor.get(), name.constData()) == 0;
}

bool FolderHandle::lastErrorWasExisting()
{
    return errno == EEXIST;
}

// Counts a full disk, an exhausted quota and an exceeded file size limit alike.
bool FolderHandle::lastErrorWasNoRoom()
{
    return errno == ENOSPC || errno == EDQUOT || errno == EFBIG;
}

bool FolderHandle::removeFile(const QByteArray &name) const
{
    return ::unlinkat(m_descriptor.get(), name.constData(), 0) == 0;
}

// AT_REMOVEDIR fails on a folder that still has entries.
bool FolderHandle::removeEmptySubfolder(const QByteArray &name) const
{
    return ::unlinkat(m_descriptor.get(), name.constData(), AT_REMOVEDIR) == 0;
}

bool FolderHandle::setOwnerOnlyPermissions(const QByteArray &name) const
{
    return ::fchmodat(m_descriptor.get(), name.constData(), 0700, AT_SYMLINK_NOFOLLOW) == 0;
}

FolderHandle::LockResult FolderHandle::tryLock() const
{
    // The exclusive flock lasts as long as the descriptor stays open. LOCK_NB makes a lock held
    // elsewhere fail at once with EWOULDBLOCK.
    if (retryOnInterrupt([&] { return ::flock(m_descriptor.get(), LOCK_EX | LOCK_NB); }) == 0)
        return LockResult::Locked;
    return errno == EWOULDBLOCK ? LockResult::HeldElsewhere : LockResult::Unsupported;
}

std::optional<quint64> FolderHandle::freeBytes() const
{
    struct statvfs info
    {
    };
    if (::fstatvfs(m_descriptor.get(), &info) != 0)
        return std::nullopt;
    // Blocks available to unprivileged users times the fragment size: 1000 blocks of 4096 bytes
    // give 4,096,000.
    return quint64(info.f_bavail) * quint64(info.f_frsize);
}

// Loops over short writes until every byte is written. It returns false on the first error with
// errno set, and true at once for size 0.
bool writeAll(int descriptor, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool syncFile(int descriptor)
{
    return retryOnInterrupt([&] { return ::fsync(descriptor); }) == 0;
}

QByteArray randomNameSuffix()
{
    // sizeof counts the terminating null, hence the - 1: there are 62 symbols, giving 62^6
    // possible suffixes.
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(6, Qt::Uninitialized);
    for (char &c : suffix)
        c = Alphabet[QRandomGenerator::system()->bounded(int(sizeof(Alphabet) - 1))];
    return suffix;
}

// Opens a path only if it names a regular file. A folder sets EISDIR and any other kind sets
// EINVAL.
FileDescriptor openRegularFileForReading(const QString &path)
{
    const QByteArray encoded = encodeLocalFileName(path);
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused just below.
    FileDescriptor file(
        retryOnInterrupt([&] { return ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); }));
    if (!file.isValid())
        return file;
    struct stat info
    {
    };
    if (::fstat(file.get(), &info) != 0)
        return {};
    if (!S_ISREG(info.st_mode)) {
        file.close();
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return {};
    }
    // O_NONBLOCK is cleared once the file is known to be regular, so later reads behave normally.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return {};
    return file;
}

// Returns device, inode and size; a negative st_size is treated as a failure.
std::optional<FileIdentity> fileIdentity(int descriptor)
{
    struct stat info
    {
    };
    if (::fstat(descriptor, &info) != 0 || info.st_size < 0)
        return std::nullopt;
    return FileIdentity { quint64(info.st_dev), quint64(info.st_ino), quint64(info.st_size) };
}

// Reads up to `size` bytes from offset 0 with pread, so the descriptor's position does not matter
// and is not moved. End of file or an error ends the loop early, and the result is cut to the
// bytes actually read.
QByteArray readFileStart(int descriptor, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::pread(descriptor, bytes.data() + got, size_t(size - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

} // namespace kelvo
