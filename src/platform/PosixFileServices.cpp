#include "platform/PosixFileServices.h"

#include "platform/FileErrors.h"
#include "platform/FileWrite.h"
#include "platform/FileReader.h"
#include "platform/LongPath.h"
#include "platform/PathCodec.h"
#include "platform/PathHelper.h"
#include "platform/Posix.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

constexpr size_t bufferSize = size_t(1) << 20;

QByteArray encoded(const QString &path)
{
    return PathCodec::encode(path);
}

// The folder part of a path, as the kernel resolves it: "." for a bare name.
QByteArray folderOf(const QString &path)
{
    if (!path.contains(QLatin1Char('/')))
        return QByteArrayLiteral(".");
    return encoded(PathHelper::parentOf(path));
}

// 0 when the folder exists and this user may write in it, else the error number.
int checkWritableFolder(const QByteArray &folder)
{
    struct stat st;
    if (::stat(folder.constData(), &st) != 0)
        return FileErrors::PathNotFound;
    if (!S_ISDIR(st.st_mode))
        return FileErrors::PathNotFound;
    if (!Posix::mayWriteAt(AT_FDCWD, folder.constData(), st, 0))
        return FileErrors::PathFileAccess;
    return FileErrors::None;
}

// A name that cannot be found: 53 when its folder exists (only the file is missing), else 76.
int missingNameError(const QString &path)
{
    struct stat st;
    if (LongPath::stat(folderOf(path), st) == 0 && S_ISDIR(st.st_mode))
        return FileErrors::FileNotFound;
    return FileErrors::PathNotFound;
}

using Posix::FileDescriptor;

qint64 nanoseconds(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// Opens path to read a whole regular file of at most maxSize bytes, and gives its size; none
// when it cannot, result saying why: an error number (folders, pipes and devices are 75, opened
// without waiting so a pipe cannot stall the program), or too large.
FileDescriptor openWholeFile(const QString &path, qint64 maxSize, qint64 &size, FileContents &result)
{
    if (path.isEmpty()) {
        result.error = FileErrors::PathNotFound;
        return FileDescriptor();
    }
    // A device is not even opened: opening some does something (a tape rewinds).
    struct stat before;
    if (LongPath::stat(encoded(path), before) == 0 && (S_ISCHR(before.st_mode) || S_ISBLK(before.st_mode))) {
        result.error = FileErrors::PathFileAccess;
        return FileDescriptor();
    }
    // The path may be longer than one call takes (a deep search's result).
    FileDescriptor in(LongPath::open(encoded(path), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!in.isOpen()) {
        result.error = (errno == ENOENT || errno == ENOTDIR) ? missingNameError(path) : FileErrors::fromErrno(errno);
        return in;
    }
    struct stat st;
    if (::fstat(in.fd(), &st) != 0)
        result.error = FileErrors::fromErrno(errno);
    else if (!S_ISREG(st.st_mode))
        result.error = FileErrors::PathFileAccess;
    else if (st.st_size > maxSize)
        result.tooLarge = true;
    if (result.error != 0 || result.tooLarge)
        return FileDescriptor();
    size = st.st_size;
    return in;
}


} // namespace

int PosixFileServices::copyFile(const QString &source, const QString &target)
{
    if (source.isEmpty())
        return FileErrors::PathNotFound;
    // Opened before anything is looked at, and without waiting, so that a pipe put in the
    // source's place cannot stall the copy; only regular files are copied. A source found deep
    // below a search's folder may have a path longer than one call takes.
    const FileDescriptor in(LongPath::open(encoded(source), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!in.isOpen()) {
        if (errno == ENOENT || errno == ENOTDIR)
            return missingNameError(source);
        return FileErrors::fromErrno(errno);
    }
    struct stat sourceStat;
    if (::fstat(in.fd(), &sourceStat) != 0)
        return FileErrors::fromErrno(errno);
    if (!S_ISREG(sourceStat.st_mode))
        return FileErrors::PathFileAccess;

    // As cp: a new file gets the source's mode under the file-creation mask, a replaced one
    // (this user's or its folder owner's) keeps its own mode and owner. A link the rule does not
    // follow is replaced by the copy, and what it leads to stays.
    FileWrite write(target, WritePolicy{.link = WritePolicy::Link::FollowToExisting,
                                        .keepIdentityOfOthers = false,
                                        .mayWriteInPlace = false,
                                        .reachOtherNames = false,
                                        .newMode = sourceStat.st_mode & 0777,
                                        .modifiedNs = nanoseconds(sourceStat.st_mtim),
                                        .steps = m_writeSteps});
    if (write.leadsTo(sourceStat))
        return FileErrors::PermissionDenied;
    return write.write([&](int out) { return Posix::copyData(in.fd(), out); }).error;
}

FileContents PosixFileServices::readFile(const QString &path, qint64 maxSize)
{
    FileContents result;
    qint64 size = 0;
    const FileDescriptor in(openWholeFile(path, maxSize, size, result));
    if (!in.isOpen())
        return result;
    // Straight into a buffer of the file's size, with no copy. The file may grow while it is
    // read: what comes after that size is read on to its end, but never past maxSize.
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    qsizetype filled = 0;
    char more[4096];
    for (;;) {
        const bool inPlace = filled < data.size();
        char *into = inPlace ? data.data() + filled : more;
        const ssize_t got = Posix::readSome(in.fd(), into, inPlace ? size_t(data.size() - filled) : sizeof more);
        if (got == 0)
            break;
        if (got < 0) {
            result.error = FileErrors::fromErrno(errno);
            return result;
        }
        if (!inPlace) {
            if (data.size() + got > maxSize) {
                result.tooLarge = true;
                return result;
            }
            data.append(more, qsizetype(got));
        }
        filled += got;
    }
    data.truncate(filled);
    result.data = std::move(data);
    return result;
}

FileContents PosixFileServices::readFileInPieces(const QString &path, qint64 maxSize,
                                                 const std::function<bool(QByteArrayView)> &consume)
{
    FileContents result;
    qint64 size = 0;
    const FileDescriptor in(openWholeFile(path, maxSize, size, result));
    if (!in.isOpen())
        return result;
    // The file may grow while it is read: read to its end, but never past maxSize.
    QByteArray buffer(qsizetype(bufferSize), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t got = Posix::readSome(in.fd(), buffer.data(), bufferSize);
        if (got == 0)
            break;
        if (got < 0) {
            result.error = FileErrors::fromErrno(errno);
            return result;
        }
        total += got;
        if (total > maxSize) {
            result.tooLarge = true;
            return result;
        }
        if (!consume(QByteArrayView(buffer.constData(), qsizetype(got))))
            break;
    }
    return result;
}

namespace {

// The services keep no state, so a reader of its own is a set of them of its own.
class PosixFileReader : public FileReader
{
public:
    qint64 length(const QString &path) override { return m_files.length(path); }
    FileContents readFileInPieces(const QString &path, qint64 maxSize,
                                  const std::function<bool(QByteArrayView)> &consume) override
    {
        return m_files.readFileInPieces(path, maxSize, consume);
    }

private:
    PosixFileServices m_files;
};

} // namespace

std::shared_ptr<FileReader> PosixFileServices::reader()
{
    return std::make_shared<PosixFileReader>();
}

int PosixFileServices::writeFile(const QString &path, const QByteArray &data)
{
    return FileWrite(path, WritePolicy{.steps = m_writeSteps}).write(FilePieces::whole(data)).error;
}

int PosixFileServices::replaceFile(const QString &path, const QByteArray &data)
{
    return FileWrite(path, copyPolicy(std::nullopt)).write(FilePieces::whole(data)).error;
}

int PosixFileServices::replaceFileDated(const QString &path, const QByteArray &data, qint64 modifiedNs)
{
    return FileWrite(path, copyPolicy(modifiedNs)).write(FilePieces::whole(data)).error;
}

WriteResult PosixFileServices::writeFilePieces(const QString &path, const FilePieces &pieces, LinkAtPath link)
{
    const bool follow = link == LinkAtPath::Follow;
    return FileWrite(path, WritePolicy{.link = follow ? WritePolicy::Link::Follow : WritePolicy::Link::Replace,
                                       .reachOtherNames = follow,
                                       .steps = m_writeSteps})
        .write(pieces);
}

// A file's own copy at path: a link there is replaced, a file with other names gets a new one,
// and only a file of this user's or its folder owner's keeps its identity.
WritePolicy PosixFileServices::copyPolicy(std::optional<qint64> modifiedNs) const
{
    return WritePolicy{.link = WritePolicy::Link::Replace,
                       .keepIdentityOfOthers = false,
                       .reachOtherNames = false,
                       .modifiedNs = modifiedNs,
                       .steps = m_writeSteps};
}

bool PosixFileServices::isSameFile(const QString &a, const QString &b)
{
    struct stat first;
    struct stat second;
    return !a.isEmpty() && !b.isEmpty() && ::stat(encoded(a).constData(), &first) == 0
        && ::stat(encoded(b).constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

int PosixFileServices::rename(const QString &from, const QString &to)
{
    const QByteArray fromPath = encoded(from);
    const QByteArray toPath = encoded(to);
    struct stat st;
    if (from.isEmpty() || ::lstat(fromPath.constData(), &st) != 0)
        return missingNameError(from);
    if (to.isEmpty())
        return FileErrors::PathNotFound;
    if (::lstat(toPath.constData(), &st) == 0)
        return FileErrors::FileAlreadyExists;
    if (errno != ENOENT)
        return FileErrors::fromErrno(errno);
    if (const int folderError = checkWritableFolder(folderOf(from)))
        return folderError;
    if (const int folderError = checkWritableFolder(folderOf(to)))
        return folderError;

    const int err = Posix::renameNoReplace(fromPath, toPath);
    // EINVAL: a folder renamed into itself.
    if (err == EINVAL)
        return FileErrors::PathFileAccess;
    return FileErrors::fromErrno(err);
}

int PosixFileServices::makeFolder(const QString &path)
{
    const QByteArray folderPath = encoded(path);
    struct stat st;
    if (path.isEmpty())
        return FileErrors::PathNotFound;
    if (::lstat(folderPath.constData(), &st) == 0)
        return FileErrors::PathFileAccess;
    if (const int folderError = checkWritableFolder(folderOf(path)))
        return folderError;
    if (::mkdir(folderPath.constData(), 0777) == 0)
        return FileErrors::None;
    if (errno == EEXIST)
        return FileErrors::PathFileAccess;
    return FileErrors::fromErrno(errno);
}

int PosixFileServices::removeFolder(const QString &path)
{
    const QByteArray folderPath = encoded(path);
    struct stat st;
    if (path.isEmpty() || ::lstat(folderPath.constData(), &st) != 0)
        return FileErrors::PathNotFound;
    if (!S_ISDIR(st.st_mode))
        return FileErrors::PathNotFound;
    // "/" and the root of a mounted volume are never removed.
    struct stat parentStat;
    const QByteArray parent = folderPath + "/..";
    if (::stat(parent.constData(), &parentStat) != 0 || parentStat.st_dev != st.st_dev
        || parentStat.st_ino == st.st_ino)
        return FileErrors::PathFileAccess;
    if (const int folderError = checkWritableFolder(folderOf(path)))
        return folderError;
    if (::rmdir(folderPath.constData()) == 0)
        return FileErrors::None;
    switch (errno) {
    case ENOTEMPTY:
    case EEXIST:
    case EBUSY:
    case EINVAL:
        return FileErrors::PathFileAccess;
    default:
        return FileErrors::fromErrno(errno);
    }
}

bool PosixFileServices::exists(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && ::lstat(encoded(path).constData(), &st) == 0;
}

qint64 PosixFileServices::length(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(encoded(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return -1;
    return qint64(st.st_size);
}
