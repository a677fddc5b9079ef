#pragma once

#include <QByteArray>
#include <QString>

// A file reached through OwnedPath (links followed only within their owner's files), read whole
// or replaced in one step. For a file of settings that a program run by root may find in another
// user's folder: what it writes there stays that user's, and it never writes anywhere else.
namespace OwnedFile {

struct Contents
{
    enum class Status { Read, Missing, Refused, Failed };
    Status status = Status::Failed;
    QByteArray data;
    // Failed because the file is longer than the reader accepts.
    bool tooLarge = false;
};

// Reads the whole regular file at path, of at most maxSize bytes (a pipe or device is Failed,
// opened without waiting). A missing file or folder is Missing. Where the file holds the same
// bytes as known, data is known itself (compared as it is read, not kept a second time).
Contents read(const QString &path, qint64 maxSize, const QByteArray *known = nullptr);

// Replaces the file's contents by data, or makes the file (and the folders missing on its way),
// through FileWrite: a failure (a full disk) leaves the old file whole. The file keeps its mode,
// owner and group where it is the user's or the folder owner's; a new file (and one that a third
// user planted there) gets the mode the file-creation mask gives and, where root makes it in
// another user's folder, the folder's owner and group. Where the folder takes no new file, such
// a file with no other name is written in place. False when it failed.
//
// Temporary files of an earlier write of the same file that was stopped midway (a program
// killed) are removed first: call it only while holding the file's lock (LockFile), so that no
// other write of it is under way.
bool write(const QString &path, const QByteArray &data);

} // namespace OwnedFile
