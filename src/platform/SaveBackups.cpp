#include "platform/SaveBackups.h"

#include "platform/OwnedPath.h"
#include "platform/PathCodec.h"

#include <QList>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace {

using Posix::FileDescriptor;

// A whole backup kept this long is no longer looked for; an unfinished one, whose write would
// have ended long since.
constexpr time_t keptSeconds = 31 * 24 * 3600;
constexpr time_t unfinishedSeconds = 3600;

void step(const WriteSteps &steps, const char *name)
{
    if (steps)
        steps(name);
}

// "803-1a2b3-": how the names of a file's backups begin.
QByteArray prefixOf(quint64 device, quint64 inode)
{
    return QByteArray::number(device, 16) + '-' + QByteArray::number(inode, 16) + '-';
}

// The cache folder, opened to list and write in: 0, or the errno value.
int openFolder(FileDescriptor &out, bool make)
{
    // The folder's own walk: every name of it a folder, made where missing.
    const QString inside = PathCodec::decode(Posix::join(SaveBackups::folder(), "backup"));
    const OwnedPath place = OwnedPath::resolveFolderOf(inside, make);
    if (place.status() == OwnedPath::Status::Refused)
        return EACCES;
    if (place.status() != OwnedPath::Status::Found)
        return place.error() ? place.error() : ENOENT;
    out = FileDescriptor(::openat(place.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return out.isOpen() ? 0 : errno;
}

struct Entry
{
    QByteArray name;
    struct timespec modified;
};

// This user's whole backups of the file whose names begin with prefix, newest first, with
// stale and unfinished ones of any file removed on the way.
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
        // Only this user's own: root run with a user's HOME never takes a file the user put
        // there for the old text of one of root's files.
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

} // namespace

namespace SaveBackups {

QByteArray folder()
{
    // The base-directory rules: a relative XDG_CACHE_HOME is not to be used.
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    if (cache.startsWith('/'))
        return Posix::join(cache, "Panoptra");
    QByteArray home = qgetenv("HOME");
    if (!home.startsWith('/')) {
        const struct passwd *user = ::getpwuid(::geteuid());
        home = user && user->pw_dir ? QByteArray(user->pw_dir) : QByteArrayLiteral("/");
    }
    return Posix::join(Posix::join(home, ".cache"), "Panoptra");
}

int make(int file, const struct stat &st, const QByteArray &path, Backup &backup, const WriteSteps &steps)
{
    if (const int err = openFolder(backup.folder, true))
        return err;
    QByteArray name = Posix::baseName(path);
    if (name.size() > 200)
        name.truncate(200);
    // A dot-name until it is whole, which no load takes for a backup.
    QByteArray unfinished = "." + prefixOf(quint64(st.st_dev), quint64(st.st_ino)) + name + ".XXXXXX";
    backup.fd = FileDescriptor(Posix::createUniqueAt(backup.folder.fd(), unfinished, 0600));
    if (!backup.fd.isOpen())
        return errno;
    step(steps, "backup-made");
    int err = ::lseek(file, 0, SEEK_SET) < 0 ? errno : Posix::copyData(file, backup.fd.fd());
    if (err == 0 && ::fsync(backup.fd.fd()) != 0)
        err = errno;
    backup.name = unfinished.mid(1);
    if (err == 0 && ::renameat(backup.folder.fd(), unfinished.constData(), backup.folder.fd(), backup.name.constData()) != 0)
        err = errno;
    if (err != 0) {
        ::unlinkat(backup.folder.fd(), unfinished.constData(), 0);
        backup.name.clear();
        return err;
    }
    // Its name on disk too, or a crash could leave the contents without it.
    (void)::fsync(backup.folder.fd());
    return 0;
}

void remove(Backup &backup)
{
    if (backup.folder.isOpen() && !backup.name.isEmpty())
        ::unlinkat(backup.folder.fd(), backup.name.constData(), 0);
}

QStringList of(quint64 device, quint64 inode)
{
    QStringList paths;
    FileDescriptor dir;
    if (openFolder(dir, false) != 0)
        return paths;
    const QByteArray base = folder();
    for (const Entry &entry : sweep(dir.fd(), prefixOf(device, inode)))
        paths.append(PathCodec::decode(Posix::join(base, entry.name)));
    return paths;
}

void dropAll(quint64 device, quint64 inode)
{
    FileDescriptor dir;
    if (openFolder(dir, false) != 0)
        return;
    for (const Entry &entry : sweep(dir.fd(), prefixOf(device, inode)))
        ::unlinkat(dir.fd(), entry.name.constData(), 0);
}

} // namespace SaveBackups
