#include "platform/FileWriting.h"

#include "platform/FileErrors.h"
#include "platform/PathCodec.h"
#include "platform/Posix.h"
#include "platform/SaveBackups.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Posix::FileDescriptor;

void step(const WriteSteps &steps, const char *name)
{
    if (steps)
        steps(name);
}

using SaveBackups::Backup;

// Puts the backup's contents back into file, as long as they were: 0 or an errno value.
int restore(int file, Backup &backup, off_t size)
{
    if (::lseek(file, 0, SEEK_SET) < 0 || ::lseek(backup.fd.fd(), 0, SEEK_SET) < 0)
        return errno;
    if (const int err = Posix::copyData(backup.fd.fd(), file))
        return err;
    if (::ftruncate(file, size) != 0 || ::fsync(file) != 0)
        return errno;
    return 0;
}

// Puts the backup's contents (size bytes) back into file, followed by what another program
// appended while it was written: the bytes from ours (past the old contents and the new) to
// end. 0 or an errno value.
int putBackWithAppended(int file, Backup &backup, off_t size, off_t ours, off_t end)
{
    QByteArray appended(qsizetype(end - ours), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < appended.size()) {
        const ssize_t n = ::pread(file, appended.data() + got, size_t(appended.size() - got), ours + got);
        if (n <= 0)
            return n == 0 ? EIO : errno;
        got += n;
    }
    if (const int err = restore(file, backup, size))
        return err;
    if (const int err = Posix::writeAllAt(file, appended, size))
        return err;
    return ::fsync(file) == 0 ? 0 : errno;
}

} // namespace

namespace FileWriting {

int writePieces(int fd, const FilePieces &pieces, qint64 &written, const WriteSteps &steps)
{
    written = 0;
    for (;;) {
        const std::optional<QByteArrayView> piece = pieces.next();
        if (!piece)
            return ECANCELED;
        if (piece->isEmpty())
            return 0;
        if (const int err = Posix::writeAllAt(fd, *piece, off_t(written)))
            return err;
        const bool first = written == 0;
        written += piece->size();
        if (first)
            step(steps, "writing");
    }
}

void syncFolder(const QByteArray &folder)
{
    const FileDescriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.isOpen())
        (void)::fsync(dir.fd());
}

bool stillExpected(const FilePieces &pieces, int folder, const QByteArray &name, const struct stat *open)
{
    if (!pieces.check)
        return true;
    const std::optional<FileStamp> found = FileStamp::at(folder, name);
    if (!found)
        return false;
    // The name still leads to the file being written.
    if (open && !(found->exists && found->device == quint64(open->st_dev) && found->inode == quint64(open->st_ino)))
        return false;
    return pieces.check(*found);
}

WriteResult writeInPlace(int folder, const QByteArray &path, const FilePieces &pieces, bool oneNameOnly,
                         const WriteSteps &steps)
{
    WriteResult result;
    const int flags = O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
    FileDescriptor out(::openat(folder, path.constData(), flags));
    struct stat st;
    if (!out.isOpen()) {
        result.error = FileErrors::fromErrno(errno == ELOOP ? EACCES : errno);
        return result;
    }
    if (::fstat(out.fd(), &st) != 0) {
        result.error = FileErrors::fromErrno(errno);
        return result;
    }
    if (!S_ISREG(st.st_mode) || (oneNameOnly && st.st_nlink > 1)) {
        result.error = FileErrors::PathFileAccess;
        return result;
    }
    const auto changed = [&result] {
        result.changed = true;
        result.error = FileErrors::PathFileAccess;
        return result;
    };
    if (!stillExpected(pieces, folder, path, &st))
        return changed();
    Backup backup;
    if (const int err = SaveBackups::make(out.fd(), st, path, backup, steps)) {
        result.error = FileErrors::fromErrno(err);
        result.noBackupIn = PathCodec::decode(SaveBackups::folder());
        return result;
    }
    step(steps, "backed-up");
    // Copying the backup takes a while for a large file.
    if (!stillExpected(pieces, folder, path, &st)) {
        SaveBackups::remove(backup);
        return changed();
    }
    int err = 0;
    const qint64 size = pieces.size ? pieces.size() : -1;
    if (size > st.st_size && ::fallocate(out.fd(), FALLOC_FL_KEEP_SIZE, 0, off_t(size)) != 0) {
        err = errno;
        if (err == EOPNOTSUPP || err == ENOSYS || err == EINVAL)
            err = 0;
    }
    qint64 written = 0;
    if (err == 0)
        err = writePieces(out.fd(), pieces, written, steps);
    // Before the cut: what another program appended meanwhile lies past both ends.
    struct stat now;
    const off_t ours = std::max(st.st_size, off_t(written));
    if (err == 0 && pieces.check && ::fstat(out.fd(), &now) == 0 && now.st_size > ours) {
        if (putBackWithAppended(out.fd(), backup, st.st_size, ours, now.st_size) == 0)
            SaveBackups::remove(backup);
        else
            result.backup = PathCodec::decode(backup.path());
        return changed();
    }
    if (err == 0 && ::ftruncate(out.fd(), off_t(written)) != 0)
        err = errno;
    if (err == 0 && ::fsync(out.fd()) != 0)
        err = errno;
    if (err != 0) {
        // The old contents back as they were; what was taken past their end goes again.
        if (restore(out.fd(), backup, st.st_size) == 0)
            SaveBackups::remove(backup);
        else
            result.backup = PathCodec::decode(backup.path());
        result.error = err == ECANCELED ? FileErrors::PathFileAccess : FileErrors::fromErrno(err);
        return result;
    }
    step(steps, "written");
    SaveBackups::remove(backup);
    // Whole again: a backup an earlier write cut short left of it has served.
    SaveBackups::dropAll(quint64(st.st_dev), quint64(st.st_ino));
    if (::fstat(out.fd(), &st) == 0)
        result.written = FileStamp::of(st);
    if (!out.close())
        result.error = FileErrors::fromErrno(errno);
    return result;
}

} // namespace FileWriting
