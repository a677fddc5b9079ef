/*
 * Builds FileStamps from stat results and compares them. A final symbolic link is followed, with
 * link recording that one was there. of(path) also sets recent when the status-change time lies
 * within a margin of a coarse clock reading taken beforehand: 20 ms, or 2 s where both times have
 * no nanoseconds.
 */
#include "platform/FileStamp.h"

#include "platform/PathCodec.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr qint64 nsPerSecond = 1000000000;
// File times come from the kernel's coarse clock, which moves in ticks of at most 10 ms; a
// file system that keeps whole seconds (FAT keeps two) needs more.
constexpr qint64 tickMarginNs = 20 * 1000 * 1000;
constexpr qint64 wholeSecondsMarginNs = 2 * nsPerSecond;

qint64 nanoseconds(const struct timespec &time)
{
    return qint64(time.tv_sec) * nsPerSecond + time.tv_nsec;
}

} // namespace

bool FileStamp::operator==(const FileStamp &other) const
{
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size
        && modifiedNs == other.modifiedNs && changedNs == other.changedNs;
}

bool FileStamp::sameContentsAs(const FileStamp &other) const
{
    // A new mode, owner, group or link count moves changedNs by itself, so a differing
    // status-change time is forgiven then; with the status unchanged, a moved changedNs counts as
    // a change.
    const bool statusChanged = mode != other.mode || owner != other.owner || group != other.group
        || names != other.names;
    return exists == other.exists && link == other.link && folder == other.folder && device == other.device
        && inode == other.inode && size == other.size && modifiedNs == other.modifiedNs
        && (changedNs == other.changedNs || statusChanged);
}

FileStamp FileStamp::of(const struct stat &st)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.folder = S_ISDIR(st.st_mode);
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    stamp.modifiedNs = nanoseconds(st.st_mtim);
    stamp.changedNs = nanoseconds(st.st_ctim);
    stamp.mode = quint32(st.st_mode);
    stamp.owner = quint32(st.st_uid);
    stamp.group = quint32(st.st_gid);
    stamp.names = quint64(st.st_nlink);
    return stamp;
}

std::optional<FileStamp> FileStamp::at(int folder, const QByteArray &name)
{
    struct stat st;
    // A missing name gives a stamp with exists false; any other failure, such as EACCES, gives
    // nothing.
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? std::optional(FileStamp{}) : std::nullopt;
    const bool link = S_ISLNK(st.st_mode);
    // Any failure of this second look, not only a missing target, gives a stamp with link set and
    // exists false.
    if (link && ::fstatat(folder, name.constData(), &st, 0) != 0) {
        FileStamp dangling;
        dangling.link = true;
        return dangling;
    }
    FileStamp stamp = of(st);
    stamp.link = link;
    return stamp;
}

std::optional<FileStamp> FileStamp::of(const QString &path)
{
    // Read before the file is looked at: a change after this reading gets a later time.
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);

    const QByteArray name = PathCodec::encode(path);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return FileStamp{};
        return std::nullopt;
    }
    const bool link = S_ISLNK(st.st_mode);
    if (link && ::stat(name.constData(), &st) != 0) {
        // A link that leads nowhere: the name is taken, by no file.
        if (errno == ENOENT || errno == ENOTDIR) {
            FileStamp dangling;
            dangling.link = true;
            return dangling;
        }
        return std::nullopt;
    }
    FileStamp stamp = of(st);
    stamp.link = link;
    // Both fractions zero points to a file system keeping whole seconds, hence the wider margin.
    const bool wholeSeconds = st.st_mtim.tv_nsec == 0 && st.st_ctim.tv_nsec == 0;
    const qint64 margin = wholeSeconds ? wholeSecondsMarginNs : tickMarginNs;
    // Example: changed at 5.000 s, clock read at 5.015 s: 5.020 ≥ 5.015, so recent; read at 5.030
    // s, it is not.
    stamp.recent = stamp.changedNs + margin >= nanoseconds(now);
    return stamp;
}
