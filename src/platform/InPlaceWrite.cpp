#include "platform/InPlaceWrite.h"

#include "platform/FileErrors.h"
#include "platform/PathCodec.h"
#include "platform/Posix.h"
#include "platform/SaveBackups.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

using Posix::FileDescriptor;
using SaveBackups::Backup;

// Puts the backup's contents back into file, as long as they were: 0 or an errno value.
int restore(int file, Backup &backup, off_t size)
{
    if (::lseek(file, 0, SEEK_SET) < 0 || ::lseek(backup.fd.fd(), backup.offset, SEEK_SET) < 0)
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

// Makes the file length bytes long before it is written, the room taken (so a full disk changes
// nothing): another program's append then lands past what is written. 0 or an errno value.
int growTo(int file, off_t length)
{
    if (::fallocate(file, 0, 0, length) == 0)
        return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
        return errno;
    return ::ftruncate(file, length) == 0 ? 0 : errno;
}

} // namespace

InPlaceWrite::InPlaceWrite(const QString &path, int folder, const QByteArray &name, const WritePolicy &policy)
    : m_path(path), m_folder(folder), m_name(name), m_policy(policy)
{
}

void InPlaceWrite::step(const char *name) const
{
    if (m_policy.steps)
        m_policy.steps(name);
}

int InPlaceWrite::writePieces(int fd, const FilePieces &pieces, qint64 &written, const WriteSteps &steps)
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
        if (first && steps)
            steps("writing");
    }
}

bool InPlaceWrite::stillExpected(const FilePieces &pieces, int folder, const QByteArray &name, const struct stat *open)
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

WriteResult InPlaceWrite::write(const FilePieces &given)
{
    // The file is grown to the new length before the first piece: pieces that do not tell it
    // are gathered first.
    QByteArray gathered;
    bool made = false;
    const bool toldSize = given.size && given.size() >= 0;
    if (!toldSize) {
        for (std::optional<QByteArrayView> piece = given.next(); piece; piece = given.next()) {
            if (piece->isEmpty()) {
                made = true;
                break;
            }
            gathered += *piece;
        }
    }
    // Pieces that could not all be made stay so.
    const FilePieces sized = made ? FilePieces::whole(gathered, given.check)
                                  : FilePieces{{}, [] { return std::optional<QByteArrayView>(); }, given.check};
    const FilePieces &pieces = toldSize ? given : sized;

    WriteResult result;
    const auto failed = [&result](int err) {
        result.error = err == ECANCELED ? FileErrors::PathFileAccess : FileErrors::fromErrno(err);
        return result;
    };
    const auto changed = [&result] {
        result.changed = true;
        result.error = FileErrors::PathFileAccess;
        return result;
    };
    FileDescriptor out(::openat(m_folder, m_name.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    struct stat st;
    if (!out.isOpen())
        return failed(errno == ELOOP ? EACCES : errno);
    if (::fstat(out.fd(), &st) != 0)
        return failed(errno);
    if (!S_ISREG(st.st_mode) || (!m_policy.reachOtherNames && st.st_nlink > 1))
        return failed(EACCES);
    if (!stillExpected(pieces, m_folder, m_name, &st))
        return changed();
    Backup backup;
    if (const int err = SaveBackups::make(out.fd(), st, m_path, backup, m_policy.steps)) {
        result.error = err;
        result.noBackupIn = PathCodec::decode(backup.folderPath);
        return result;
    }
    step("backed-up");
    // Copying the backup takes a while for a large file; so may another program's append.
    struct stat now;
    if (!stillExpected(pieces, m_folder, m_name, &st) || ::fstat(out.fd(), &now) != 0 || now.st_size != st.st_size) {
        SaveBackups::remove(backup);
        return changed();
    }
    const qint64 size = pieces.size ? pieces.size() : -1;
    const off_t ours = std::max(st.st_size, off_t(size));
    int err = size > st.st_size ? growTo(out.fd(), off_t(size)) : 0;
    qint64 written = 0;
    if (err == 0)
        err = writePieces(out.fd(), pieces, written, m_policy.steps);
    // Before the cut: what another program appended meanwhile lies past both ends.
    const off_t end = std::max(ours, off_t(written));
    if (err == 0 && ::fstat(out.fd(), &now) == 0 && now.st_size > end) {
        if (putBackWithAppended(out.fd(), backup, st.st_size, end, now.st_size) == 0)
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
        return failed(err);
    }
    step("written");
    SaveBackups::remove(backup);
    // Whole again: a backup an earlier write cut short left of it has served.
    SaveBackups::dropAll(m_path, quint64(st.st_dev), quint64(st.st_ino));
    if (::fstat(out.fd(), &st) == 0)
        result.written = FileStamp::of(st);
    if (!out.close())
        return failed(errno);
    return result;
}
