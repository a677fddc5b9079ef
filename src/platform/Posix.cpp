/*
 * Wraps POSIX calls so that errors come back as errno values, with zero meaning success. It covers
 * a descriptor owner that closes without disturbing errno, reads retried on EINTR, writes looped
 * until every byte is out, and file copies that try copy_file_range, then sendfile, then plain
 * reads and writes. It also makes new files under random names, checks write rights, renames
 * without replacing, and finds the home folder. The byte-string path helpers at the end split and
 * join paths without touching the filesystem.
 */
#include "platform/Posix.h"

#include <QByteArray>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Posix {

// errno is restored, so a cleanup close never overwrites the error a caller is about to read.
FileDescriptor::~FileDescriptor()
{
    const int saved = errno;
    close();
    errno = saved;
}

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    if (this != &other) {
        const int saved = errno;
        close();
        errno = saved;
        // m_fd takes whatever other releases, after this object's own descriptor is closed.
        m_fd = other.release();
    }
    return *this;
}

bool FileDescriptor::close()
{
    const int fd = release();
    // A negative descriptor counts as already closed; otherwise the result is whether ::close
    // succeeded.
    return fd < 0 || ::close(fd) == 0;
}

ssize_t readSome(int fd, void *buffer, size_t size)
{
    ssize_t got;
    // Only EINTR is retried; other errors and end of file (zero) reach the caller as they are.
    while ((got = ::read(fd, buffer, size)) < 0 && errno == EINTR) {
    }
    return got;
}

namespace {

// One call of copy_file_range or sendfile moves at most this much; large chunks let the kernel
// (or the filesystem, for reflinks) do the work in few calls.
constexpr size_t copyChunk = size_t(1) << 30;
// The buffer size for the plain read and write copy, one mebibyte.
constexpr size_t bufferSize = size_t(1) << 20;

// writeAll (offset < 0) and writeAllAt.
int writeFrom(int fd, QByteArrayView data, off_t offset)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const char *from = data.data() + done;
        const size_t left = size_t(data.size() - done);
        // A negative offset writes at the descriptor's position; otherwise pwrite writes at offset
        // plus what is already done.
        const ssize_t put = offset < 0 ? ::write(fd, from, left) : ::pwrite(fd, from, left, offset + off_t(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return errno;
        // Nothing written and no error: the file takes no more, which a retry would not change.
        if (put == 0)
            return EIO;
        done += put;
    }
    return 0;
}

bool fallbackErrno(int err)
{
    // These errors mean the method does not work for this pair of files, so the next method is
    // tried.
    return err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == ENOTSUP;
}

// The path without the slashes it may end in; "/" stays "/".
QByteArray trimmed(const QByteArray &path)
{
    qsizetype size = path.size();
    // The loop stops at size 1, so "/" keeps its slash and "//" becomes "/".
    while (size > 1 && path.at(size - 1) == '/')
        --size;
    return path.left(size);
}

} // namespace

int writeAll(int fd, QByteArrayView data)
{
    return writeFrom(fd, data, -1);
}

int writeAllAt(int fd, QByteArrayView data, off_t offset)
{
    return writeFrom(fd, data, offset);
}

int copyData(int in, int out)
{
    bool tryRange = true;
    bool trySendfile = true;
    bool copiedAny = false;
    for (;;) {
        if (tryRange) {
            // Null offsets advance both descriptors' own positions, so each later method continues
            // where this one stopped.
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, copyChunk, 0);
            if (n > 0) {
                copiedAny = true;
                continue;
            }
            if (n == 0) {
                // Some pseudo files report no data through copy_file_range; read them plainly.
                if (copiedAny)
                    return 0;
                tryRange = false;
                continue;
            }
            if (errno == EINTR)
                continue;
            // Once data has been copied, a failure is returned rather than switching methods
            // partway through.
            if (!fallbackErrno(errno) || copiedAny)
                return errno;
            tryRange = false;
            continue;
        }
        if (trySendfile) {
            const ssize_t n = ::sendfile(out, in, nullptr, copyChunk);
            if (n > 0) {
                copiedAny = true;
                continue;
            }
            // Zero before any data was copied leaves sendfile and falls through to plain reads.
            if (n == 0 && copiedAny)
                return 0;
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (!fallbackErrno(errno) || copiedAny))
                return errno;
            trySendfile = false;
            continue;
        }
        break;
    }

    // Plain read and write from wherever the calls above stopped.
    QByteArray buffer(qsizetype(bufferSize), Qt::Uninitialized);
    for (;;) {
        const ssize_t got = Posix::readSome(in, buffer.data(), bufferSize);
        if (got <= 0)
            return got == 0 ? 0 : errno;
        if (const int err = Posix::writeAll(out, QByteArrayView(buffer.constData(), qsizetype(got))))
            return err;
    }
}

int createUniqueAt(int folder, QByteArray &pathTemplate, mode_t mode)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr qsizetype suffix = 6;
    if (!pathTemplate.endsWith("XXXXXX")) {
        errno = EINVAL;
        return -1;
    }
    // Only EEXIST tries another name, at most 100 times; any other error or a new descriptor
    // returns at once.
    for (int tries = 0; tries < 100; ++tries) {
        unsigned char random[suffix];
        if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) {
            // When getrandom fails or returns too few bytes, rand fills the suffix instead.
            for (qsizetype i = 0; i < suffix; ++i)
                random[i] = static_cast<unsigned char>(::rand());
        }
        char *name = pathTemplate.data() + pathTemplate.size() - suffix;
        // Each byte is taken modulo 62 into the letters; for example, byte 200 gives 200 % 62 =
        // 14, which is 'o'.
        for (qsizetype i = 0; i < suffix; ++i)
            name[i] = letters[random[i] % (sizeof letters - 1)];
        const int fd = ::openat(folder, pathTemplate.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool mayWriteAt(int folder, const char *name, const struct stat &st, int flags)
{
    // Root passes the kernel's permission checks, so for root only the owner write bit decides.
    if (::geteuid() == 0)
        return st.st_mode & S_IWUSR;
    // Making or removing names in a folder needs both write and search rights on it.
    const int access = S_ISDIR(st.st_mode) ? (W_OK | X_OK) : W_OK;
    return ::faccessat(folder, name, access, AT_EACCESS | flags) == 0;
}

int renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // The filesystem refuses the flag (or the rename itself is invalid, which the plain rename
    // below reports again): check by hand, then rename plainly.
    struct stat st;
    // lstat makes a link standing at the target name count as existing.
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

QByteArray homeFolder()
{
    const QByteArray home = qgetenv("HOME");
    // HOME is used only when it is absolute and not "/"; otherwise the password entry is used,
    // else "/".
    if (home.startsWith('/') && home != "/")
        return home;
    const struct passwd *user = ::getpwuid(::geteuid());
    return user && user->pw_dir && user->pw_dir[0] == '/' ? QByteArray(user->pw_dir) : QByteArrayLiteral("/");
}

QByteArray join(const QByteArray &folder, const QByteArray &name)
{
    // For example, join("/", "a") gives "/a" and join("/x", "a") gives "/x/a".
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QByteArray parentOf(const QByteArray &path)
{
    const QByteArray bare = trimmed(path);
    const qsizetype cut = bare.lastIndexOf('/');
    // For example, "/a/b/" trims to "/a/b" with the cut at 2, giving "/a"; "/a" and "a" both give
    // "/".
    return cut <= 0 ? QByteArrayLiteral("/") : bare.left(cut);
}

QByteArray baseName(const QByteArray &path)
{
    const QByteArray bare = trimmed(path);
    if (bare == "/")
        return QByteArray();
    // For example, "/a/b/" gives "b", and "a" (no slash, index -1 + 1 = 0) gives "a".
    return bare.mid(bare.lastIndexOf('/') + 1);
}

} // namespace Posix
