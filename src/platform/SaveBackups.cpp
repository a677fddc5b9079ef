#include "platform/SaveBackups.h"

#include "platform/FileErrors.h"
#include "platform/FileWrite.h"
#include "platform/OwnedPath.h"
#include "platform/PathCodec.h"

#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Posix::FileDescriptor;

// A whole backup kept this long is no longer looked for; an unfinished one, whose write would
// have ended long since.
constexpr time_t keptSeconds = 31 * 24 * 3600;
constexpr time_t unfinishedSeconds = 3600;
constexpr QByteArrayView magic = "Panoptra backup 1\n";
// A record is a few lines: a path longer than the system takes is no record.
constexpr qsizetype longestRecord = 8192;

// Which file a backup is of.
struct Subject
{
    QByteArray path;
    quint64 device = 0;
    quint64 inode = 0;
    // 0 where the filesystem keeps no birth time.
    qint64 bornNs = 0;

    bool isOf(const Subject &file) const
    {
        return path == file.path && device == file.device && inode == file.inode
            && (bornNs == 0 || file.bornNs == 0 || bornNs == file.bornNs);
    }
};

// The path as the system takes it, made absolute from the current folder.
QByteArray absolutePath(const QString &path)
{
    QByteArray bytes = PathCodec::encode(path);
    if (bytes.startsWith('/'))
        return bytes;
    char here[4096];
    return ::getcwd(here, sizeof here) ? Posix::join(QByteArray(here), bytes) : bytes;
}

qint64 birthNs(int fd)
{
    struct statx sx;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx) != 0 || !(sx.stx_mask & STATX_BTIME))
        return 0;
    return qint64(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec;
}

Subject subjectOf(const QString &path, int fd, const struct stat &st)
{
    return Subject{absolutePath(path), quint64(st.st_dev), quint64(st.st_ino), birthNs(fd)};
}

QByteArray recordOf(const Subject &subject)
{
    return magic.toByteArray() + QByteArray::number(subject.device) + ' ' + QByteArray::number(subject.inode) + ' '
        + QByteArray::number(subject.bornNs) + ' ' + QByteArray::number(subject.path.size()) + '\n' + subject.path
        + '\n';
}

// The record at the start of a backup, and where its contents start; nothing where there is none.
std::optional<Subject> readRecord(int fd, off_t &offset)
{
    QByteArray head(longestRecord, Qt::Uninitialized);
    const ssize_t got = ::pread(fd, head.data(), size_t(head.size()), 0);
    if (got <= 0)
        return std::nullopt;
    head.truncate(qsizetype(got));
    if (!head.startsWith(magic))
        return std::nullopt;
    const qsizetype lineEnd = head.indexOf('\n', magic.size());
    if (lineEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = head.mid(magic.size(), lineEnd - magic.size()).split(' ');
    if (fields.size() != 4)
        return std::nullopt;
    bool ok[4] = {};
    Subject subject;
    subject.device = fields.at(0).toULongLong(&ok[0]);
    subject.inode = fields.at(1).toULongLong(&ok[1]);
    subject.bornNs = fields.at(2).toLongLong(&ok[2]);
    const qsizetype length = fields.at(3).toLongLong(&ok[3]);
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) || length < 0
        || lineEnd + 1 + length + 1 > head.size() || head.at(lineEnd + 1 + length) != '\n')
        return std::nullopt;
    subject.path = head.mid(lineEnd + 1, length);
    offset = off_t(lineEnd + 1 + length + 1);
    return subject;
}

// "803-1a2b3-": how the names of a file's backups begin, so that a lookup opens only those.
QByteArray prefixOf(quint64 device, quint64 inode)
{
    return QByteArray::number(device, 16) + '-' + QByteArray::number(inode, 16) + '-';
}

QByteArray cacheFolderOf(const QByteArray &home)
{
    return Posix::join(Posix::join(home, ".cache"), "Panoptra");
}

// Whether user may read the file of status st, by its mode bits.
bool userMayRead(uid_t user, const struct stat &st)
{
    if (st.st_uid == user)
        return st.st_mode & S_IRUSR;
    const struct passwd *account = ::getpwuid(user);
    if (account) {
        int count = 64;
        QList<gid_t> groups(count);
        if (::getgrouplist(account->pw_name, account->pw_gid, groups.data(), &count) < 0) {
            groups.resize(count);
            ::getgrouplist(account->pw_name, account->pw_gid, groups.data(), &count);
        }
        groups.resize(count);
        if (groups.contains(st.st_gid))
            return st.st_mode & S_IRGRP;
    }
    return st.st_mode & S_IROTH;
}

// The folders backups of a file of status st may be kept in, the one a new backup goes to
// first. Root run with another user's HOME keeps its backup of a file that user may not read in
// root's own cache folder, never in theirs.
QList<QByteArray> foldersFor(const struct stat *st)
{
    const QByteArray base = SaveBackups::folder();
    if (::geteuid() != 0)
        return {base};
    const struct passwd *root = ::getpwuid(0);
    const QByteArray own = cacheFolderOf(root && root->pw_dir ? QByteArray(root->pw_dir) : QByteArrayLiteral("/root"));
    if (own == base)
        return {base};
    // Whose the cache folder is: the owner of its nearest folder that is there.
    struct stat home = {};
    QByteArray at = base;
    while (::stat(at.constData(), &home) != 0 && at != "/")
        at = Posix::parentOf(at);
    if (home.st_uid == 0)
        return {base};
    if (!st)
        return {own, base};
    if (userMayRead(home.st_uid, *st))
        return {base, own};
    return {own};
}

// The cache folder at path, opened to list and write in: 0, or the errno value. Made where
// missing (make), only its owner may list it.
int openFolder(const QByteArray &path, FileDescriptor &out, bool make)
{
    // The folder's own walk: every name of it a folder, made where missing.
    const OwnedPath place = OwnedPath::resolveFolderOf(PathCodec::decode(Posix::join(path, "backup")), make);
    if (place.status() == OwnedPath::Status::Refused)
        return EACCES;
    if (place.status() != OwnedPath::Status::Found)
        return place.error() ? place.error() : ENOENT;
    out = FileDescriptor(::openat(place.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!out.isOpen())
        return errno;
    const struct stat &st = place.folderStatus();
    if (make && (st.st_mode & 077))
        (void)::fchmod(out.fd(), st.st_mode & 0700);
    return 0;
}

struct Entry
{
    QByteArray name;
    struct timespec modified;
};

// This user's whole backups whose names begin with prefix, newest first, with stale and
// unfinished ones of any file removed on the way.
QList<Entry> sweep(int folder, const QByteArray &prefix)
{
    QList<Entry> found;
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return found;
    }
    const time_t now = ::time(nullptr);
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        struct stat st;
        // Only this user's own: a file another user put there is no backup of ours.
        if (name == "." || name == ".." || ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        const bool unfinished = name.startsWith('.');
        if (now - st.st_mtim.tv_sec > (unfinished ? unfinishedSeconds : keptSeconds)) {
            ::unlinkat(folder, name.constData(), 0);
            continue;
        }
        if (!unfinished && name.startsWith(prefix))
            found.append(Entry{name, st.st_mtim});
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(), [](const Entry &a, const Entry &b) {
        return a.modified.tv_sec != b.modified.tv_sec ? a.modified.tv_sec > b.modified.tv_sec
                                                      : a.modified.tv_nsec > b.modified.tv_nsec;
    });
    return found;
}

// Opens a backup of this user's to read, with the record it begins with.
FileDescriptor openBackup(int folder, const QByteArray &name, std::optional<Subject> &subject, off_t &offset)
{
    FileDescriptor in(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st;
    if (!in.isOpen() || ::fstat(in.fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return FileDescriptor();
    subject = readRecord(in.fd(), offset);
    return subject ? std::move(in) : FileDescriptor();
}

// Each backup in the folders for st whose record is of file: its folder's path and name.
template<typename Found>
void forEachOf(const Subject &file, const struct stat *st, const Found &found)
{
    for (const QByteArray &path : foldersFor(st)) {
        FileDescriptor dir;
        if (openFolder(path, dir, false) != 0)
            continue;
        for (const Entry &entry : sweep(dir.fd(), prefixOf(file.device, file.inode))) {
            std::optional<Subject> subject;
            off_t offset = 0;
            if (openBackup(dir.fd(), entry.name, subject, offset).isOpen() && subject->isOf(file))
                found(dir.fd(), path, entry.name);
        }
    }
}

} // namespace

namespace SaveBackups {

QByteArray folder()
{
    // The base-directory rules: a relative XDG_CACHE_HOME is not to be used.
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    if (cache.startsWith('/'))
        return Posix::join(cache, "Panoptra");
    return cacheFolderOf(Posix::homeFolder());
}

int make(int file, const struct stat &st, const QString &path, Backup &backup, const WriteSteps &steps)
{
    const Subject subject = subjectOf(path, file, st);
    backup.folderPath = foldersFor(&st).first();
    if (const int err = openFolder(backup.folderPath, backup.folder, true))
        return FileErrors::fromErrno(err);
    QByteArray name;
    WriteResult written;
    // A name no backup has yet: a forked program shares its parent's random numbers, so they are
    // the system's.
    for (int tries = 0; tries < 10; ++tries) {
        name = prefixOf(subject.device, subject.inode) + Posix::baseName(subject.path).left(180) + '.'
            + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        // Never followed, never over another file, and the name only once it is whole.
        FileWrite write(PathCodec::decode(Posix::join(backup.folderPath, name)),
                        WritePolicy{.link = WritePolicy::Link::Replace,
                                    .keepIdentityOfOthers = false,
                                    .mayWriteInPlace = false,
                                    .reachOtherNames = false,
                                    .newMode = 0600,
                                    .newNameOnly = true});
        written = write.write([&](int out) {
            if (steps)
                steps("backup-made");
            if (const int err = Posix::writeAll(out, recordOf(subject)))
                return err;
            return ::lseek(file, 0, SEEK_SET) < 0 ? errno : Posix::copyData(file, out);
        });
        if (written.error != FileErrors::FileAlreadyExists)
            break;
    }
    if (written.error)
        return written.error;
    std::optional<Subject> kept;
    backup.fd = openBackup(backup.folder.fd(), name, kept, backup.offset);
    struct stat made;
    if (!backup.fd.isOpen() || ::fstat(backup.fd.fd(), &made) != 0 || !written.written
        || quint64(made.st_ino) != written.written->inode) {
        backup.fd.close();
        return FileErrors::PathFileAccess;
    }
    backup.name = name;
    return 0;
}

void remove(Backup &backup)
{
    if (backup.folder.isOpen() && !backup.name.isEmpty())
        ::unlinkat(backup.folder.fd(), backup.name.constData(), 0);
}

QStringList of(const QString &path)
{
    QStringList paths;
    const FileDescriptor file(::open(PathCodec::encode(path).constData(), O_PATH | O_CLOEXEC));
    struct stat st;
    if (!file.isOpen() || ::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode))
        return paths;
    forEachOf(subjectOf(path, file.fd(), st), &st, [&](int, const QByteArray &folder, const QByteArray &name) {
        paths.append(PathCodec::decode(Posix::join(folder, name)));
    });
    return paths;
}

std::optional<QByteArray> keptText(const QString &backup, qint64 maxSize)
{
    const QByteArray path = PathCodec::encode(backup);
    const FileDescriptor dir(::open(Posix::parentOf(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::optional<Subject> subject;
    off_t offset = 0;
    const FileDescriptor in = dir.isOpen() ? openBackup(dir.fd(), Posix::baseName(path), subject, offset)
                                           : FileDescriptor();
    struct stat st;
    if (!in.isOpen() || ::fstat(in.fd(), &st) != 0 || st.st_size - offset > maxSize)
        return std::nullopt;
    QByteArray text(qsizetype(st.st_size - offset), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < text.size()) {
        const ssize_t n = ::pread(in.fd(), text.data() + got, size_t(text.size() - got), offset + got);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    text.truncate(got);
    return text;
}

void dropAll(const QString &path, quint64 device, quint64 inode)
{
    const Subject file{absolutePath(path), device, inode, 0};
    forEachOf(file, nullptr, [](int folder, const QByteArray &, const QByteArray &name) {
        ::unlinkat(folder, name.constData(), 0);
    });
}

} // namespace SaveBackups
