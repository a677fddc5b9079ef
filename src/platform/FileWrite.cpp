#include "platform/FileWrite.h"

#include "platform/FileAttributes.h"
#include "platform/FileErrors.h"
#include "platform/FileFlags.h"
#include "platform/InPlaceWrite.h"
#include "platform/Posix.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Posix::FileDescriptor;

OwnedPath::LastLink lastLinkOf(WritePolicy::Link link)
{
    switch (link) {
    case WritePolicy::Link::Follow:
        return OwnedPath::LastLink::Follow;
    case WritePolicy::Link::FollowToExisting:
        return OwnedPath::LastLink::FollowElseKeep;
    case WritePolicy::Link::Replace:
        break;
    }
    return OwnedPath::LastLink::Keep;
}

// Where the write goes: 0, or the error number. A folder missing on the way is 76; a link the
// rule does not follow is 75, and so is a name that is a folder itself ("/", "..").
int errorOfPlace(const OwnedPath &place)
{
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

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

WriteResult failed(int err)
{
    WriteResult result;
    result.error = err == ECANCELED ? FileErrors::PathFileAccess : FileErrors::fromErrno(err);
    return result;
}

WriteResult changed()
{
    WriteResult result;
    result.changed = true;
    result.error = FileErrors::PathFileAccess;
    return result;
}

// Gives the new file out what makes the existing file at the place itself: owner and group,
// mode, attributes (the access control list among them), flags (nodump, noatime). False when
// one cannot be given, or the name holds another file now.
bool giveIdentity(int out, const OwnedPath &place)
{
    const struct stat &st = place.fileStatus();
    const FileDescriptor old(::openat(place.folder(), place.name().constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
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

int setModified(int out, qint64 ns)
{
    // Whole seconds rounded down, so that a time before 1970 keeps a positive part.
    constexpr qint64 second = 1000000000;
    const qint64 seconds = ns / second - (ns % second < 0 ? 1 : 0);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(seconds), long(ns - seconds * second)}};
    return ::futimens(out, times) == 0 ? 0 : errno;
}

constexpr qsizetype randomLetters = 6;

// The name a temporary file beside name takes while it is written, a dot-file so that folder
// lists never show it: ".name.panoptra-XXXXXX", the X's for Posix::createUniqueAt.
QByteArray temporaryTemplate(const QByteArray &name)
{
    // Leave room in NAME_MAX (255) for the dot and the suffix.
    return '.' + name.left(200) + ".panoptra-XXXXXX";
}

// Removes the temporary files of name that writes cut short left in folder. ownOnly: only this
// user's, where another user's write of the same name may be under way (a shared folder).
void removeLeftovers(int folder, const QByteArray &name, bool ownOnly)
{
    const QByteArray prefix = temporaryTemplate(name).chopped(randomLetters);
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArrayView entryName(entry->d_name);
        if (entryName.size() != prefix.size() + randomLetters || !entryName.startsWith(prefix))
            continue;
        const bool suffixOfOurs = std::all_of(entryName.cbegin() + prefix.size(), entryName.cend(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c));
        });
        struct stat st;
        if (suffixOfOurs && ::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && (!ownOnly || st.st_uid == ::geteuid()))
            (void)::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace

FileWrite::FileWrite(const QString &path, WritePolicy policy) : m_path(path), m_policy(std::move(policy))
{
    if (path.isEmpty()) {
        m_error = FileErrors::PathNotFound;
        return;
    }
    m_place = OwnedPath::resolve(path, m_policy.makeFolders, lastLinkOf(m_policy.link));
    if ((m_error = errorOfPlace(m_place)))
        return;
    const bool found = m_place.status() == OwnedPath::Status::Found;
    // A link kept at the name is replaced by the new file.
    m_exists = found && !S_ISLNK(existing().st_mode);
    if (m_exists && m_policy.newNameOnly) {
        m_error = FileErrors::FileAlreadyExists;
        return;
    }
    // Folders, devices and pipes are never replaced; nor is a write-protected file.
    if (m_exists
        && (!S_ISREG(existing().st_mode)
            || (m_policy.refuseWriteProtected
                && !Posix::mayWriteAt(m_place.folder(), m_place.name().constData(), existing(), AT_SYMLINK_NOFOLLOW))))
        m_error = FileErrors::PathFileAccess;
}

bool FileWrite::leadsTo(const struct stat &file) const
{
    if (m_place.status() != OwnedPath::Status::Found)
        return false;
    struct stat through;
    return ::fstatat(m_place.folder(), m_place.name().constData(), &through, 0) == 0 && sameFile(through, file);
}

bool FileWrite::ownedHere() const
{
    // A link the rule followed leads only to such a file, or is this user's own.
    const uid_t owner = existing().st_uid;
    return owner == ::geteuid() || owner == m_place.folderStatus().st_uid || m_place.followedLink();
}

bool FileWrite::stillExpected(const FilePieces *pieces) const
{
    return !pieces || InPlaceWrite::stillExpected(*pieces, m_place.folder(), m_place.name(),
                                                  m_exists ? &existing() : nullptr);
}

WriteResult FileWrite::write(const FilePieces &pieces)
{
    return replace(
        [&](int out) {
            qint64 written = 0;
            return InPlaceWrite::writePieces(out, pieces, written, m_policy.steps);
        },
        &pieces);
}

WriteResult FileWrite::write(const std::function<int(int)> &fill)
{
    return replace(fill, nullptr);
}

int FileWrite::fillNew(int out, const std::function<int(int)> &fill, bool keepIdentity, bool &noIdentity) const
{
    if (keepIdentity && !giveIdentity(out, m_place)) {
        noIdentity = true;
        return EPERM;
    }
    if (!keepIdentity) {
        if (const std::optional<OwnedPath::Owner> owner = m_policy.newFileToFolderOwner ? m_place.ownerOfNew()
                                                                                         : std::nullopt)
            if (::fchown(out, owner->user, owner->group) != 0)
                return errno;
    }
    int err = fill(out);
    if (err == 0 && m_policy.modifiedNs)
        err = setModified(out, *m_policy.modifiedNs);
    return err;
}

WriteResult FileWrite::replace(const std::function<int(int)> &fill, const FilePieces *pieces)
{
    if (m_error) {
        WriteResult result;
        result.error = m_error;
        return result;
    }
    // The file meant (FilePieces::check) is looked for now, and right before the rename.
    if (!stillExpected(pieces))
        return changed();
    bool keepIdentity = m_exists && (m_policy.keepIdentityOfOthers || ownedHere());
    const bool mayGoInPlace = keepIdentity && m_policy.mayWriteInPlace && pieces;
    // In place where a new file could not stand for this one: the folder takes no new file (and
    // this user may still write the file itself), or the file has other names, which then see
    // the change too.
    const bool folderTakesNoFile = !Posix::mayWriteAt(m_place.folder(), ".", m_place.folderStatus(), 0);
    if (mayGoInPlace && (folderTakesNoFile || (m_policy.reachOtherNames && existing().st_nlink > 1)))
        return inPlace(*pieces);
    if (folderTakesNoFile)
        return failed(EACCES);
    removeLeftovers(m_place.folder(), m_place.name(), !m_policy.removeOthersLeftovers);

    // A new file is made as any other (the umask or the folder's default access list narrows its
    // mode); one that takes an existing file's place gets that file's identity before any of its
    // contents, or the file is written in place.
    for (;;) {
        bool noIdentity = false;
        QByteArray temporary = temporaryTemplate(m_place.name());
        FileDescriptor out(Posix::createUniqueAt(m_place.folder(), temporary, keepIdentity ? 0600 : m_policy.newMode));
        if (!out.isOpen())
            return mayGoInPlace && (errno == EACCES || errno == EPERM) ? inPlace(*pieces) : failed(errno);
        int err = fillNew(out.fd(), fill, keepIdentity, noIdentity);
        // On disk before the rename, so that a crash leaves the old file or the new one.
        if (err == 0 && ::fsync(out.fd()) != 0)
            err = errno;
        struct stat st;
        if (err == 0 && ::fstat(out.fd(), &st) != 0)
            err = errno;
        // Some filesystems report a full disk only when the file is closed.
        if (!out.close() && err == 0)
            err = errno;
        if (err == 0 && m_policy.steps)
            m_policy.steps("temporary-written");
        if (err == 0 && !stillExpected(pieces))
            err = ESTALE;
        // The name as it is now, whatever it became since it was looked at: a link put there is
        // replaced, never followed.
        if (err == 0) {
            const int renamed = m_policy.newNameOnly
                ? ::renameat2(m_place.folder(), temporary.constData(), m_place.folder(), m_place.name().constData(),
                              RENAME_NOREPLACE)
                : ::renameat(m_place.folder(), temporary.constData(), m_place.folder(), m_place.name().constData());
            if (renamed != 0)
                err = errno;
        }
        if (err != 0) {
            ::unlinkat(m_place.folder(), temporary.constData(), 0);
            if (err == ESTALE)
                return changed();
            // An identity this user may not give stops the write before any contents are taken:
            // in place then, or (a copy) a file of its own. Contents already handed over cannot be
            // had again, so a rename the folder refuses fails the write.
            if (keepIdentity && noIdentity) {
                if (mayGoInPlace)
                    return inPlace(*pieces);
                keepIdentity = false;
                continue;
            }
            return failed(err);
        }
        const FileDescriptor folder(::openat(m_place.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.isOpen())
            (void)::fsync(folder.fd());
        WriteResult result;
        // Looked at after the rename, which moves the file's status-change time.
        const std::optional<FileStamp> renamed = FileStamp::at(m_place.folder(), m_place.name());
        result.written = renamed && renamed->device == quint64(st.st_dev) && renamed->inode == quint64(st.st_ino)
            ? *renamed
            : FileStamp::of(st);
        result.written->link = m_place.followedLink();
        return result;
    }
}

WriteResult FileWrite::inPlace(const FilePieces &pieces)
{
    return InPlaceWrite(m_path, m_place.folder(), m_place.name(), m_policy).write(pieces);
}
