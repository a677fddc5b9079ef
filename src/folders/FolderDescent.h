#pragma once

#include "folders/FolderId.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// A folder of a walk: its full path and, below the walk's top, the id its parent's listing saw.
struct DescentFolder
{
    QString path;
    std::optional<FolderReader::FolderId> listed;
};

// The folders of one walk, opened from its top down. Each folder below the top is opened
// relative to the folder that holds it, never through a link, and only while it is the very
// folder its parent's listing saw (the same device and inode): a folder swapped for a link, or
// for another folder, between its parent's listing and its own opening is not entered, so the
// walk cannot be led out of its tree. Paths are never handed to the system whole below the top,
// so depth has no limit. Used by one thread at a time.
//
// The folders on the way down to the one opened last (the trail) stay open as far as a bound
// allows, so that a depth-first walk opens each folder with one call however deep it goes.
// Past the bound some are closed: the deepest stay open, and above them ever fewer, spread so
// that the gaps widen with the distance from the deepest. A folder the walk comes back to that
// was closed is opened again by name from the nearest open one above it, each folder on the
// way checked against the id it had. So the walk's cost grows with its number of folders, not
// with their depth: climbing back through a chain of 20,000 folders reopens each a few times.
class FolderDescent
{
public:
    // top: the folder the walk starts from, as given (a link there is followed: it is the folder
    // asked for). maxOpen: how many folders below the top may stay open at once.
    explicit FolderDescent(const QString &top, int maxOpen = 64);
    ~FolderDescent();
    FolderDescent(const FolderDescent &) = delete;
    FolderDescent &operator=(const FolderDescent &) = delete;

    const QString &top() const { return m_top; }
    // Opens folder to read its entries from the start: the top, or a folder below it that is
    // still what folder.listed says. The descriptor stays the descent's and is good until the
    // next call. -1 when it cannot be opened, is no folder, is a link, is not below the top or
    // is not the folder listed.
    int open(const DescentFolder &folder);
    // The descriptors open now, the top's included.
    int openCount() const { return m_trail.empty() ? 0 : int(m_open.size()) + 1; }
    // How many folders were opened since the descent began, the top's included: what the walk's
    // depth costs.
    qint64 opened() const { return m_opened; }

private:
    struct Step
    {
        QByteArray name; // the top's: its full path
        FolderReader::FolderId id;
        int fd = -1;         // -1: closed, to be opened again from an open step above
        qsizetype pathEnd;   // where the step's path ends in m_path
    };

    // The deepest step of the trail whose folder holds path, or -1 when none does (path is not
    // below the top).
    qsizetype deepestHolder(const QString &path) const;
    // Where the names below step begin in a path it holds.
    qsizetype namesStart(size_t step) const;
    bool openTop();
    // Makes the last step of the trail open again; false (the trail cut there) when it cannot
    // be, or is no longer the folder it was.
    bool reopenLast();
    // Opens name in the last step's folder and adds it to the trail, its path ending at pathEnd
    // of m_path; false when it cannot be opened or (with expected) is another folder.
    bool descend(const QByteArray &name, qsizetype pathEnd, const std::optional<FolderReader::FolderId> &expected);
    // Counts step as open, the last of the trail, and closes another past the bound.
    void markOpen(size_t step);
    void cutTrail(size_t size);

    QString m_top;
    int m_maxOpen;
    // From the top (first) down to the folder opened last.
    std::vector<Step> m_trail;
    // The path of the trail's last step; each step's path is the start of it.
    QString m_path;
    // The steps below the top that are open, from the highest down; the last step always is.
    std::vector<size_t> m_open;
    qint64 m_opened = 0;
};
