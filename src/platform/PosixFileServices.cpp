#include "platform/PosixFileServices.h"

#include "platform/FileAttributes.h"
#include "platform/FileErrors.h"
#include "platform/FileFlags.h"
#include "platform/FileWriting.h"
#include "platform/FileReader.h"
#include "platform/LongPath.h"
#include "platform/OwnedFile.h"
#include "platform/OwnedPath.h"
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

// Whether this user may write the file, or make and remove names in the folder, that name in
// folder is (st: its status; flags: AT_SYMLINK_NOFOLLOW where a link there is not followed).
// Root passes every permission check, so for root the owner-write bit is what tells a
// write-protected file or folder.
bool mayWriteAt(int folder, const char *name, const struct stat &st, int flags)
{
    if (::geteuid() == 0)
        return st.st_mode & S_IWUSR;
    const int access = S_ISDIR(st.st_mode) ? (W_OK | X_OK) : W_OK;
    return ::faccessat(folder, name, access, AT_EACCESS | flags) == 0;
}

// 0 when the folder exists and this user may write in it, else the error number.
int checkWritableFolder(const QByteArray &folder)
{
    struct stat st;
    if (::stat(folder.constData(), &st) != 0)
        return FileErrors::PathNotFound;
    if (!S_ISDIR(st.st_mode))
        return FileErrors::PathNotFound;
    if (!mayWriteAt(AT_FDCWD, folder.constData(), st, 0))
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


// Where a write goes, by the one rule for links (OwnedPath): 0, or the error number. A folder
// missing on the way is 76; a link the rule does not follow (on the way, or at the name where a
// write follows it) is 75, and so is a name that is a folder itself ("/", "..").
int resolvePlace(const QString &target, OwnedPath::LastLink last, OwnedPath &place)
{
    if (target.isEmpty())
        return FileErrors::PathNotFound;
    place = OwnedPath::resolve(target, false, last);
    switch (place.status()) {
    case OwnedPath::Status::Found:
        return place.name() == "." ? FileErrors::PathFileAccess : FileErrors::None;
    case OwnedPath::Status::Missing:
        return FileErrors::None;
    case OwnedPath::Status::Refused:
        return FileErrors::PathFileAccess;
    case OwnedPath::Status::Failed:
        break;
    }
    const int err = place.error();
    return err == ENOENT || err == ENOTDIR ? FileErrors::PathNotFound : FileErrors::fromErrno(err);
}

// 0 when this user may make and remove names in the place's folder, else 75.
int checkWritableFolder(const OwnedPath &place)
{
    return mayWriteAt(place.folder(), ".", place.folderStatus(), 0) ? FileErrors::None : FileErrors::PathFileAccess;
}

// 0 when this user may write the existing file at the place (a regular file), else 75:
// folders, devices and pipes are never replaced; nor is a write-protected file.
int checkWritableFile(const OwnedPath &place)
{
    const struct stat &st = place.fileStatus();
    if (!S_ISREG(st.st_mode) || !mayWriteAt(place.folder(), place.name().constData(), st, AT_SYMLINK_NOFOLLOW))
        return FileErrors::PathFileAccess;
    return FileErrors::None;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool refusedByFolder(int err)
{
    return err == EACCES || err == EPERM;
}

// Whether the file a copy replaces is this user's or its folder owner's, whose owner the new
// file may keep; another's (one planted in /tmp) gives nothing of its own to the copy.
bool ownedHere(const OwnedPath &place)
{
    const uid_t owner = place.fileStatus().st_uid;
    return owner == ::geteuid() || owner == place.folderStatus().st_uid;
}

void syncFolder(const OwnedPath &place)
{
    const FileDescriptor dir(::openat(place.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.isOpen())
        (void)::fsync(dir.fd());
}

// A new temporary file beside the place's name, filled through fill (which returns 0 or an
// errno value) and renamed over the name once complete, all relative to the place's folder;
// on any failure only the temporary file goes. What fill sees stays in st. lastLook, when
// given, is asked right before the rename whether the name still holds the file meant: ESTALE
// when not.
int replaceThroughTemporary(const OwnedPath &place, mode_t mode, const std::function<int(int)> &fill,
                            const WriteSteps &steps = {}, struct stat *st = nullptr,
                            const std::function<bool()> &lastLook = {})
{
    QByteArray temporary = OwnedFile::temporaryTemplate(place.name());
    FileDescriptor out(Posix::createUniqueAt(place.folder(), temporary, mode));
    if (!out.isOpen())
        return errno;
    int err = fill(out.fd());
    // On disk before the rename, so that a crash leaves the old file or the new one.
    if (err == 0 && ::fsync(out.fd()) != 0)
        err = errno;
    if (err == 0 && st && ::fstat(out.fd(), st) != 0)
        err = errno;
    // Some filesystems report a full disk only when the file is closed.
    if (!out.close() && err == 0)
        err = errno;
    if (err == 0 && steps)
        steps("temporary-written");
    if (err == 0 && lastLook && !lastLook())
        err = ESTALE;
    // The name as it is now, whatever it became since it was looked at: a link put there is
    // replaced, never followed.
    if (err == 0
        && ::renameat(place.folder(), temporary.constData(), place.folder(), place.name().constData()) != 0)
        err = errno;
    if (err != 0) {
        ::unlinkat(place.folder(), temporary.constData(), 0);
        return err;
    }
    syncFolder(place);
    return 0;
}

// Gives the new file out what makes the existing file at the place itself: owner and group,
// mode, attributes (the access control list among them), flags (nodump, noatime). False when
// one cannot be given, or the name holds another file now.
bool giveIdentity(int out, const OwnedPath &place)
{
    const struct stat &st = place.fileStatus();
    const FileDescriptor old(
        ::openat(place.folder(), place.name().constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat now;
    struct stat own;
    if (!old.isOpen() || ::fstat(old.fd(), &now) != 0 || !sameFile(now, st) || ::fstat(out, &own) != 0)
        return false;
    if ((own.st_uid != st.st_uid || own.st_gid != st.st_gid) && ::fchown(out, st.st_uid, st.st_gid) != 0)
        return false;
    // After the owner, whose change clears the set-user and set-group bits.
    if (::fchmod(out, st.st_mode & 07777) != 0)
        return false;
    // The attributes and flags of the file looked at, through its descriptor.
    const QByteArray looked = "/proc/self/fd/" + QByteArray::number(old.fd());
    return FileAttributes::copy(looked, out) == 0 && FileFlags::copy(looked, out) == 0;
}

WriteResult failed(int err)
{
    WriteResult result;
    result.error = err == ECANCELED ? FileErrors::PathFileAccess : FileErrors::fromErrno(err);
    return result;
}

// How a write takes what is at its path.
struct WriteHow
{
    // A link at the path is written where it leads (where the rule allows: else 75), not replaced.
    bool followLinks = true;
    // A copy of another file: an existing file keeps its identity only where it is this user's or
    // its folder owner's, and is never written in place.
    bool copy = false;
    // The new file's modification time, in nanoseconds since the epoch (a copy keeps its source's).
    std::optional<qint64> modifiedNs;
};

// writeFile, replaceFile and the pieces.
WriteResult writeContents(const QString &path, const FilePieces &pieces, const WriteHow &how, const WriteSteps &steps)
{
    WriteResult result;
    OwnedPath place;
    const auto last = how.followLinks ? OwnedPath::LastLink::Follow : OwnedPath::LastLink::Keep;
    if ((result.error = resolvePlace(path, last, place)))
        return result;
    // A link kept at the name is replaced by the new file.
    const bool exists = place.status() == OwnedPath::Status::Found && !S_ISLNK(place.fileStatus().st_mode);
    if (exists && (result.error = checkWritableFile(place)))
        return result;
    // The file meant (FilePieces::check) is looked for now, and right before the rename.
    const auto stillExpected = [&] {
        return FileWriting::stillExpected(pieces, place.folder(), place.name(), exists ? &place.fileStatus() : nullptr);
    };
    const auto changed = [&result] {
        result.changed = true;
        result.error = FileErrors::PathFileAccess;
        return result;
    };
    if (!stillExpected())
        return changed();
    const bool keepIdentity = exists && (!how.copy || ownedHere(place));
    const auto inPlace = [&] {
        return FileWriting::writeInPlace(place.folder(), place.name(), pieces, !how.followLinks, steps);
    };
    // In place where a new file could not stand for this one: the folder takes no new file (and
    // this user may still write the file itself), or the file has other names, which then see
    // the change too.
    const int folderError = checkWritableFolder(place);
    if (keepIdentity
        && (folderError == FileErrors::PathFileAccess || (how.followLinks && place.fileStatus().st_nlink > 1)))
        return inPlace();
    if ((result.error = folderError))
        return result;
    OwnedFile::removeLeftovers(place.folder(), place.name(), true);
    // A new file is made as any other (the umask or the folder's default access list gives its
    // mode); one that takes an existing file's place gets that file's identity before any of
    // its contents, or the file is written in place.
    bool noIdentity = false;
    struct stat st;
    const int err = replaceThroughTemporary(
        place, keepIdentity ? 0600 : 0666,
        [&](int out) {
            if (keepIdentity && !giveIdentity(out, place)) {
                noIdentity = true;
                return EPERM;
            }
            qint64 written = 0;
            int err = FileWriting::writePieces(out, pieces, written, steps);
            if (err == 0 && how.modifiedNs) {
                // Whole seconds rounded down, so that a time before 1970 keeps a positive part.
                constexpr qint64 second = 1000000000;
                const qint64 ns = *how.modifiedNs;
                const qint64 seconds = ns / second - (ns % second < 0 ? 1 : 0);
                const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(seconds), long(ns - seconds * second)}};
                if (::futimens(out, times) != 0)
                    err = errno;
            }
            return err;
        },
        steps, &st, stillExpected);
    if (err == ESTALE)
        return changed();
    if (err == 0) {
        // Looked at after the rename, which moves the file's status-change time.
        const std::optional<FileStamp> renamed = FileStamp::at(place.folder(), place.name());
        result.written = renamed && renamed->device == quint64(st.st_dev) && renamed->inode == quint64(st.st_ino)
            ? *renamed
            : FileStamp::of(st);
        result.written->link = place.followedLink();
        return result;
    }
    if (keepIdentity && (noIdentity || refusedByFolder(err)))
        return inPlace();
    return failed(err);
}

// data as the pieces of a write: all of it, then the end.
FilePieces wholeData(const QByteArray &data)
{
    auto given = std::make_shared<bool>(false);
    return FilePieces{[&data] { return qint64(data.size()); }, [&data, given]() -> std::optional<QByteArrayView> {
                          if (std::exchange(*given, true))
                              return QByteArrayView();
                          return QByteArrayView(data);
                      }, {}};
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

    OwnedPath place;
    if (const int targetError = resolvePlace(target, OwnedPath::LastLink::FollowElseKeep, place))
        return targetError;
    // A link the rule does not follow is replaced by the copy, and what it leads to stays.
    const bool keptLink = place.status() == OwnedPath::Status::Found && S_ISLNK(place.fileStatus().st_mode);
    const bool exists = place.status() == OwnedPath::Status::Found && !keptLink;
    struct stat through;
    const bool itself = keptLink ? ::fstatat(place.folder(), place.name().constData(), &through, 0) == 0
                                       && sameFile(through, sourceStat)
                                 : exists && sameFile(place.fileStatus(), sourceStat);
    if (itself)
        return FileErrors::PermissionDenied;
    if (exists)
        if (const int fileError = checkWritableFile(place))
            return fileError;
    if (const int folderError = checkWritableFolder(place))
        return folderError;
    // Root's copy over a file of the user whose folder it is stays that user's, and so does one
    // reached through a link the rule followed (which leads only to such a file).
    const bool keepOwner = exists && ::geteuid() == 0 && place.fileStatus().st_uid != 0
                           && (ownedHere(place) || place.followedLink());

    return FileErrors::fromErrno(replaceThroughTemporary(place, 0600, [&](int out) {
        int err = Posix::copyData(in.fd(), out);
        if (err == 0 && keepOwner && ::fchown(out, place.fileStatus().st_uid, place.fileStatus().st_gid) != 0)
            err = errno;
        if (err == 0 && ::fchmod(out, sourceStat.st_mode & 0777) != 0)
            err = errno;
        if (err == 0) {
            const struct timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
            if (::futimens(out, times) != 0)
                err = errno;
        }
        return err;
    }));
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
    return writeContents(path, wholeData(data), WriteHow{}, m_writeSteps).error;
}

int PosixFileServices::replaceFile(const QString &path, const QByteArray &data)
{
    return writeContents(path, wholeData(data), WriteHow{false, true, std::nullopt}, m_writeSteps).error;
}

int PosixFileServices::replaceFileDated(const QString &path, const QByteArray &data, qint64 modifiedNs)
{
    return writeContents(path, wholeData(data), WriteHow{false, true, modifiedNs}, m_writeSteps).error;
}

WriteResult PosixFileServices::writeFilePieces(const QString &path, const FilePieces &pieces, LinkAtPath link)
{
    return writeContents(path, pieces, WriteHow{link == LinkAtPath::Follow, false, std::nullopt}, m_writeSteps);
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
