#pragma once

#include "platform/FileServices.h"
#include "platform/OwnedPath.h"
#include "platform/WritePolicy.h"

#include <QString>

#include <functional>

struct stat;

// One write of a file's contents, owned from the look at its name to the rename over it: every
// write of the program that replaces a file goes through here (a copy, a picture's Save As, the
// editor's save, a kept text put back, the settings file, a save's backup).
//
// The constructor looks once: the path is taken apart from open folders by OwnedPath's rule for
// links, and the name is looked at from its folder. The write then happens relative to that
// folder, so a name swapped for a link meanwhile is replaced, never followed. The new contents
// go to a temporary dot-file beside the name, on disk before it is renamed over the name, so a
// failure leaves the old file whole (only the temporary file goes). Where a new file cannot
// stand for the old one (the policy says when), the file is written in place instead, its old
// contents kept in a backup (SaveBackups) until the new ones are on disk.
//
// Given a check (FilePieces::check), the name is looked at again right before the new contents
// take the old ones' place; a file found changed is left as it is (WriteResult::changed). Written
// in place, the file is looked at once more after the write: what another program appended
// meanwhile is kept after the old contents, which go back.
class FileWrite
{
public:
    FileWrite(const QString &path, WritePolicy policy);

    // Whether the name leads to file, a link at it followed (as stat(2) would; false where
    // nothing is).
    bool leadsTo(const struct stat &file) const;

    // Writes the pieces. May go in place. A write that may not go on ends with why not
    // (FileErrors): 76, a folder on the way is missing; 75, a link the rule does not follow, a
    // name that is a folder, pipe or device, a file or folder this user may not write.
    WriteResult write(const FilePieces &pieces);
    // Writes what fill puts into the new file (given its descriptor; 0 or an errno value). Never
    // in place.
    WriteResult write(const std::function<int(int out)> &fill);

private:
    // The status of the file at the name (m_exists: a file, not a link kept there).
    const struct stat &existing() const { return m_place.fileStatus(); }
    WriteResult replace(const std::function<int(int out)> &fill, const FilePieces *pieces);
    WriteResult inPlace(const FilePieces &pieces);
    bool stillExpected(const FilePieces *pieces) const;
    bool ownedHere() const;
    int fillNew(int out, const std::function<int(int)> &fill, bool keepIdentity, bool &noIdentity) const;

    QString m_path;
    WritePolicy m_policy;
    OwnedPath m_place;
    int m_error = 0;
    bool m_exists = false;
};
