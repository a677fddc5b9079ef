#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

#include <sys/types.h>

// The named steps of a write, for tests that cut a write short where a crash could: the hook
// is called at each ("temporary-written", "backup-made", "backed-up", "writing", "written").
using WriteSteps = std::function<void(const char *step)>;

// What a caller of FileWrite states about its write: which link it may follow, whose the result
// is, and whether the file may be written in place. Given with designated initialisers, so that
// each choice is named where it is made.
struct WritePolicy
{
    // What becomes of a link at the name (links on the way are always judged by OwnedPath's rule).
    enum class Link {
        Follow,             // written where it leads, where the rule allows; else refused (75)
        FollowToExisting,   // written where it leads, where the rule allows and a file is there;
                            // else the link itself is replaced
        Replace,            // never followed: the link is replaced by the new file
    };
    Link link = Link::Follow;

    // Whose an existing file stays: the new contents take its owner, group, mode, access list,
    // attributes and flags. Only where it is this user's or its folder owner's (a copy, the
    // settings file); another's (one planted in a shared folder) is then replaced by a file
    // made as a new one is.
    bool keepIdentityOfOthers = true;
    // Where a new file cannot stand for the existing one (the folder takes no new file, the
    // file has other names that should see the change, an identity this user may not give),
    // the file is written in place, its old contents kept in a backup until the new ones are
    // on disk. Else such a write fails.
    bool mayWriteInPlace = true;
    // A file with other names is written in place, so that they see the change too. Else the
    // name written gets a file of its own.
    bool reachOtherNames = true;

    // A file this user may not write (as root: without the owner-write bit) is refused (75),
    // though its folder would take a new file in its place.
    bool refuseWriteProtected = true;

    // A new file's mode, before the file-creation mask narrows it.
    mode_t newMode = 0666;
    // A new file that root makes in another user's folder becomes that user's (OwnedPath::
    // ownerOfNew), as the settings file and its lock do; else it is the writer's.
    bool newFileToFolderOwner = false;
    // Never replace a file at the name: a new name only (EEXIST: 58).
    bool newNameOnly = false;
    // Folders missing on the way are made (OwnedPath::resolve).
    bool makeFolders = false;
    // Temporary files that earlier writes of the name cut short are removed before the write:
    // only this user's, or anyone's (only under a lock that keeps other writers of it away).
    bool removeOthersLeftovers = false;

    // The new file's modification time, nanoseconds since the epoch (a copy keeps its source's).
    std::optional<qint64> modifiedNs = std::nullopt;
    // For tests: called at each named step of the write.
    WriteSteps steps = {};
};
