#pragma once

#include "platform/Posix.h"
#include "platform/WritePolicy.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

struct stat;

// The backups that a write in place keeps of a file's old contents until the new ones are on
// disk, in the user's cache folder (0700: no one else lists what is being edited). A backup
// begins with a record of the file it was made of (its path, device, inode and, where the
// filesystem keeps one, its birth time), followed by the old contents; it is offered only for
// that file, never for another that took its inode number after it, nor for a file whose
// record was put there by someone else (only this user's own backups are read). It gets its
// name only once it is whole and on disk, so a write killed at any step leaves the whole old
// contents under such a name, or no backup at all.
//
// The cache folder is reached and made by the rule for folders in a user's home (OwnedPath):
// root run with another user's HOME makes the folders that user's; but root's backup of a file
// that user may not read is kept in root's own cache folder instead.
namespace SaveBackups {

// $XDG_CACHE_HOME/Panoptra, or ~/.cache/Panoptra where XDG_CACHE_HOME is not set or is no
// absolute path.
QByteArray folder();

// One backup being made or kept: the descriptor of its contents, which start at offset.
struct Backup
{
    Posix::FileDescriptor folder;
    QByteArray name;
    QByteArray folderPath;
    Posix::FileDescriptor fd;
    off_t offset = 0;

    QByteArray path() const { return Posix::join(folderPath, name); }
};

// Copies the contents of the open file (of status st, reached by path) whole into a new backup
// and syncs it; 0, or the error number (FileErrors: the backup is gone then; folderPath says
// where it was to be).
int make(int file, const struct stat &st, const QString &path, Backup &backup, const WriteSteps &steps);
// Removes the backup.
void remove(Backup &backup);

// The whole backups kept of the file path names now, newest first. Those of any file left for
// longer than a month go, as do unfinished ones a killed write left.
QStringList of(const QString &path);
// The old contents a backup keeps (of() names it); nothing when it cannot be read, or holds
// more than maxSize bytes.
std::optional<QByteArray> keptText(const QString &backup, qint64 maxSize);
// Removes every backup of the file that path named while it had that device and inode: it is
// whole again.
void dropAll(const QString &path, quint64 device, quint64 inode);

} // namespace SaveBackups
