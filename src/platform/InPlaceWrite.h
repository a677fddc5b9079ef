#pragma once

#include "platform/FileServices.h"
#include "platform/WritePolicy.h"

#include <QByteArray>
#include <QString>

struct stat;

// FileWrite's road for a file that keeps its inode: the existing regular file is overwritten,
// keeping its names, owner, mode and attributes. Its old contents go first, whole and synced, to
// a backup (SaveBackups); the file is then grown to the new length before the first piece, so
// that what another program appends meanwhile lands past the new contents; once written, the
// file is looked at again: where it grew, the old contents go back with what was appended after
// them and the write ends as WriteResult::changed. The file is cut to the new length and synced,
// and the backup removed. A failure on the way puts the old contents back from the backup; only
// when that fails too is the backup kept, and named in the result.
class InPlaceWrite
{
public:
    // name, relative to the open folder (an O_PATH descriptor will do), is never followed: a
    // link there is refused. path is how the caller named it, for the backup's record.
    InPlaceWrite(const QString &path, int folder, const QByteArray &name, const WritePolicy &policy);

    // Pieces that do not tell their whole length are gathered first.
    WriteResult write(const FilePieces &pieces);

    // Writes every piece to fd from offset 0 on; written gets their length. 0, or the errno
    // value (ECANCELED: the pieces could not be made).
    static int writePieces(int fd, const FilePieces &pieces, qint64 &written, const WriteSteps &steps);
    // Whether the file at name in folder is the one pieces are meant for (FilePieces::check;
    // true where pieces have no check), and, where open is given, still the file of that status.
    static bool stillExpected(const FilePieces &pieces, int folder, const QByteArray &name, const struct stat *open);

private:
    void step(const char *name) const;

    const QString &m_path;
    int m_folder;
    const QByteArray &m_name;
    const WritePolicy &m_policy;
};
