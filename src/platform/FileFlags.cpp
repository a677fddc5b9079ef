#include "platform/FileFlags.h"

#include "platform/Posix.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>

namespace {

// What an owner may set on a new, empty file. Append-only and immutable are not among them:
// such a file is never replaced (the rename over it is refused), nor written in place.
constexpr int keptFlags = FS_NODUMP_FL | FS_NOATIME_FL | FS_SYNC_FL | FS_NOCOW_FL | FS_COMPR_FL | FS_NOCOMP_FL;

bool noFlagsHere(int err)
{
    return err == ENOTTY || err == EOPNOTSUPP || err == ENOSYS || err == EINVAL;
}

} // namespace

namespace FileFlags {

int copy(const QByteArray &from, int to)
{
    const Posix::FileDescriptor old(::open(from.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!old.isOpen())
        return errno;
    int flags = 0;
    if (::ioctl(old.fd(), FS_IOC_GETFLAGS, &flags) != 0)
        return noFlagsHere(errno) ? 0 : errno;
    if ((flags & keptFlags) == 0)
        return 0;
    int own = 0;
    if (::ioctl(to, FS_IOC_GETFLAGS, &own) != 0)
        return errno;
    const int wanted = own | (flags & keptFlags);
    if (wanted != own && ::ioctl(to, FS_IOC_SETFLAGS, &wanted) != 0)
        return errno;
    return 0;
}

} // namespace FileFlags
