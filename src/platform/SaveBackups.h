#pragma once

#include "platform/FileWriting.h"
#include "platform/Posix.h"

#include <QByteArray>
#include <QStringList>

#include <sys/stat.h>

// The backups that a write in place keeps of a file's old contents until the new ones are on
// disk, in the user's cache folder. Each is named for the file it was made of: its device and
// inode (which a write in place keeps), then its name. It gets that name only once it is whole
// and on disk, so a write killed at any step leaves the whole old contents under such a name,
// or no backup at all; a later load finds it by the file's device and inode.
//
// The cache folder is reached and made by the rule for folders in a user's home (OwnedPath):
// root run with another user's HOME makes the folders that user's, and follows no link there
// that leads to another owner's folder.
namespace SaveBackups {

// $XDG_CACHE_HOME/Panoptra, or ~/.cache/Panoptra where XDG_CACHE_HOME is not set or is no
// absolute path.
QByteArray folder();

// One backup being made or kept.
struct Backup
{
    Posix::FileDescriptor folder;
    QByteArray name;
    Posix::FileDescriptor fd;

    QByteArray path() const { return Posix::join(SaveBackups::folder(), name); }
};

// Copies the contents of the open file (of status st, named path) whole into a new backup and
// syncs it; 0, or the errno value (the backup is gone then).
int make(int file, const struct stat &st, const QByteArray &path, Backup &backup, const WriteSteps &steps);
// Removes the backup.
void remove(Backup &backup);

// The paths of the whole backups kept of the file with device and inode, newest first. Those
// of any file left for longer than a month go, as do unfinished ones a killed write left.
QStringList of(quint64 device, quint64 inode);
// Removes every whole backup of the file with device and inode: it is whole again.
void dropAll(quint64 device, quint64 inode);

} // namespace SaveBackups
