#pragma once

#include "platform/Posix.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <optional>

// Where a path leads, every link on its way judged by one rule before it is followed, the one
// every write of the program takes. A link is trusted as the kernel trusts it in a sticky
// folder (fs.protected_symlinks): when it is this user's, root's, or the link of the folder
// holding it's owner. A trusted link is then followed only where it leads to this user's own
// file or the link owner's (for root: the file of the owner of the folder holding the link;
// where it leads nowhere, the folder that would hold it counts). So another user's link planted
// in a shared folder (/tmp) is never followed, and a program run by root over another user's
// folder (sudo keeping HOME) never reaches beyond that user's files through a link the user
// planted: at the file, at its folder or at any folder on the way. Links of the system, a home
// that is root's link to a data disk, and a user's links among their own files are followed.
//
// The path is taken apart one name at a time from open folders, never looked up whole again,
// so a link swapped in after a folder was opened is not followed; the caller writes relative
// to folder(), with O_NOFOLLOW and renameat, so the name it was given is the one written.
class OwnedPath
{
public:
    enum class Status {
        Found,   // the last name is there (and no link): folder() holds it
        Missing, // folder() exists, the last name in it does not
        Refused, // a link on the way leads to another owner's file or folder
        Failed,  // error() says why (ENOENT: a folder on the way is missing)
    };

    // What becomes of a link at the last name.
    enum class LastLink {
        Follow,         // followed where the rule allows, else Refused
        FollowElseKeep, // followed where the rule allows and its target exists, else the link
                        // itself is the result (Found, fileStatus() a link's): a copy replaces it
        Keep,           // never followed: the link itself is the result
    };

    // makeFolders: folders missing on the way are made; where root makes one in a folder of
    // another user, it is given that folder's owner and group.
    static OwnedPath resolve(const QString &path, bool makeFolders, LastLink last = LastLink::Follow);
    // The folder that would hold path's last name, which is not looked at: status() Found with
    // folder() and name() set, or why not. For a name that must not be followed even where the
    // rule allows (a lock file, made with O_EXCL).
    static OwnedPath resolveFolderOf(const QString &path, bool makeFolders);

    Status status() const { return m_status; }
    int error() const { return m_error; }
    // The folder that holds the last name (Found and Missing), opened with O_PATH.
    int folder() const { return m_folder.fd(); }
    const struct stat &folderStatus() const { return m_folderStatus; }
    // The last name as it stands in folder() (where a link was followed: its target's name).
    const QByteArray &name() const { return m_name; }
    // The last name's status (Found), not followed: a link's own where one is kept.
    const struct stat &fileStatus() const { return m_fileStatus; }
    // A link at the last name was followed: name() is its target's.
    bool followedLink() const { return m_followedLink; }

    struct Owner
    {
        uid_t user;
        gid_t group;
    };
    // Whose a file or folder that this user makes in folder() is to be, where not this user's:
    // root's in another user's folder becomes that user's, so that root run with a user's HOME
    // never leaves them a file they cannot replace. Nothing: this user's.
    std::optional<Owner> ownerOfNew() const;

private:
    friend class OwnedPathWalk;

    Status m_status = Status::Failed;
    int m_error = 0;
    Posix::FileDescriptor m_folder;
    struct stat m_folderStatus = {};
    QByteArray m_name;
    struct stat m_fileStatus = {};
    bool m_followedLink = false;
};
