#include "platform/OwnedFile.h"

#include "platform/FileWrite.h"
#include "platform/OwnedPath.h"
#include "platform/Posix.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

using Posix::FileDescriptor;

namespace OwnedFile {

Contents read(const QString &path, qint64 maxSize, const QByteArray *known)
{
    Contents result;
    const OwnedPath place = OwnedPath::resolve(path, false);
    switch (place.status()) {
    case OwnedPath::Status::Refused:
        result.status = Contents::Status::Refused;
        return result;
    case OwnedPath::Status::Missing:
        result.status = Contents::Status::Missing;
        return result;
    case OwnedPath::Status::Failed:
        result.status = place.error() == ENOENT ? Contents::Status::Missing : Contents::Status::Failed;
        return result;
    case OwnedPath::Status::Found:
        break;
    }
    const FileDescriptor in(::openat(place.folder(), place.name().constData(),
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st;
    if (!in.isOpen()) {
        result.status = errno == ENOENT ? Contents::Status::Missing : Contents::Status::Failed;
        return result;
    }
    if (::fstat(in.fd(), &st) != 0 || !S_ISREG(st.st_mode))
        return result;
    if (st.st_size > maxSize) {
        result.tooLarge = true;
        return result;
    }
    // Where the file may be known already, it is compared piece by piece as it is read.
    qsizetype matched = 0;
    if (known && qint64(known->size()) == qint64(st.st_size)) {
        char piece[65536];
        for (;;) {
            const ssize_t got = Posix::readSome(in.fd(), piece, sizeof piece);
            if (got < 0)
                return result;
            if (got == 0 && matched == known->size()) {
                result.status = Contents::Status::Read;
                result.data = *known;
                return result;
            }
            if (got == 0 || matched + got > known->size()
                || std::memcmp(known->constData() + matched, piece, size_t(got)) != 0)
                break;
            matched += got;
        }
        // Another text after all: read it whole from the start.
        if (::lseek(in.fd(), 0, SEEK_SET) != 0)
            return result;
    }
    // Straight into a buffer of the file's size. The file may grow while it is read: read on to
    // its end, but never past maxSize.
    QByteArray data(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == data.size()) {
            if (data.size() >= maxSize) {
                char probe;
                const ssize_t more = Posix::readSome(in.fd(), &probe, 1);
                if (more == 0)
                    break;
                result.tooLarge = more > 0;
                return result;
            }
            data.resize(qMin(maxSize, qint64(data.size()) + 65536));
        }
        const ssize_t got = Posix::readSome(in.fd(), data.data() + filled, size_t(data.size() - filled));
        if (got < 0)
            return result;
        if (got == 0)
            break;
        filled += got;
    }
    data.truncate(filled);
    result.status = Contents::Status::Read;
    result.data = std::move(data);
    return result;
}

bool write(const QString &path, const QByteArray &data)
{
    // The file stays its owner's where it is the user's or the folder owner's; one another user
    // planted there, or a new one, is made as the folder's owner would make it.
    FileWrite write(path, WritePolicy{.link = WritePolicy::Link::Follow,
                                      .keepIdentityOfOthers = false,
                                      .reachOtherNames = false,
                                      .refuseWriteProtected = false,
                                      .newFileToFolderOwner = true,
                                      .makeFolders = true,
                                      .removeOthersLeftovers = true});
    return write.write(FilePieces::whole(data)).error == 0;
}

} // namespace OwnedFile
