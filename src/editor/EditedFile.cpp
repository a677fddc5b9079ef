#include "editor/EditedFile.h"

#include "editor/EditorMessages.h"
#include "platform/ContentHash.h"
#include "platform/FileErrors.h"
#include "textbox/TextEncoder.h"
#include "platform/FileServices.h"
#include "platform/PathCodec.h"
#include "platform/SaveBackups.h"
#include "platform/ui/Dialogs.h"

EditedFile::EditedFile(FileServices &files, Dialogs &dialogs) : m_files(files), m_dialogs(dialogs) {}

void EditedFile::makeUntitled()
{
    m_caption = untitledCaption();
    m_path.clear();
    m_format = TextFormat();
    m_stamp.reset();
}

void EditedFile::belongTo(const QString &path, const QString &caption, const TextFormat &format,
                          std::optional<FileStamp> stamp, std::optional<quint64> contentHash)
{
    m_path = path;
    m_caption = caption;
    m_format = format;
    m_stamp = stamp;
    m_contentHash = contentHash;
}

void EditedFile::adoptPath(const QString &path, const QString &caption)
{
    m_path = path;
    m_caption = caption;
    const bool written = path == m_writtenPath;
    m_stamp = written ? m_written : FileStamp::of(path);
    m_contentHash = written ? m_writtenHash : std::nullopt;
}

bool EditedFile::holdsWhatWasSeen(const FileStamp &now) const
{
    if (now == *m_stamp && now.link == m_stamp->link && now.folder == m_stamp->folder)
        return true;
    if (!m_contentHash)
        return now.sameContentsAs(*m_stamp);
    // Only the status-change time moved, which a rewrite that sets the times back moves too.
    const bool sameFile = now.exists && m_stamp->exists && now.link == m_stamp->link && now.folder == m_stamp->folder
        && now.device == m_stamp->device && now.inode == m_stamp->inode;
    if (!sameFile || now.size != m_stamp->size || now.modifiedNs != m_stamp->modifiedNs)
        return false;
    ContentHash hash;
    const FileContents read = m_files.readFileInPieces(m_path, maxFileSize, [&hash](QByteArrayView piece) {
        hash.add(piece);
        return true;
    });
    return read.error == 0 && !read.tooLarge && hash.result() == *m_contentHash;
}

std::optional<EditorMessages::DiskChange> EditedFile::changeOnDisk(const std::optional<FileStamp> &now) const
{
    using EditorMessages::DiskChange;
    if (!m_stamp || !now || holdsWhatWasSeen(*now))
        return std::nullopt;
    if (now->link && !m_stamp->link)
        return DiskChange::NowALink;
    if (!now->exists)
        return DiskChange::Removed;
    if (!m_stamp->exists || now->device != m_stamp->device || now->inode != m_stamp->inode)
        return DiskChange::Replaced;
    return DiskChange::Changed;
}

namespace {

// Whether found, the file at the document's name right before the write, is the one looked at
// before it: the same file, as large, with the same times, where a name that was no link is
// no link still. (Opened through a link, the write looks at the file it leads to.)
bool sameAsLooked(const std::optional<FileStamp> &looked, const FileStamp &found)
{
    if (!looked)
        return true;
    return looked->exists == found.exists && (looked->link || !found.link) && looked->device == found.device
        && looked->inode == found.inode && looked->size == found.size && looked->modifiedNs == found.modifiedNs
        && looked->changedNs == found.changedNs;
}

} // namespace

void EditedFile::showWriteFailure(const WriteResult &result)
{
    const QString text = !result.backup.isEmpty()
        ? EditorMessages::writeFailedBackupKept(result.error, PathCodec::displayText(result.backup))
        : !result.noBackupIn.isEmpty() ? EditorMessages::writeFailedNoBackup(result.error, PathCodec::displayText(result.noBackupIn))
                                        : EditorMessages::writeFailed(result.error);
    m_dialogs.message(text, MessageIcon::Exclamation);
}

bool EditedFile::write(const QString &path, const TextLines &lines, LinkAtPath link,
                         std::optional<TextEncoding> encoding)
{
    TextFormat format = m_format;
    if (encoding)
        format.encoding = *encoding;
    if (const std::optional<TextLines::Unencodable> stop = lines.firstUnencodable(format.encoding, format.lineEnd)) {
        m_dialogs.message(EditorMessages::cannotEncode(format.encoding, *stop), MessageIcon::Exclamation);
        return false;
    }
    const bool ownFile = isOwnFile(path);
    // The document's file under its own name is looked at once more right before the write
    // (FilePieces::check): a change or a link put there while the question below was open, or
    // while the write ran, asks again instead of being written over or through.
    const bool lookAgain = ownFile && path == m_path && m_stamp;
    bool foundOtherAtWrite = false;
    for (;;) {
        std::optional<FileStamp> looked;
        if (ownFile) {
            looked = FileStamp::of(m_path);
            std::optional<EditorMessages::DiskChange> change = changeOnDisk(looked);
            if (!change && foundOtherAtWrite)
                change = EditorMessages::DiskChange::Changed;
            if (change) {
                const MessageAnswer answer = m_dialogs.message(
                    MessageRequest{EditorMessages::saveOverChange(*change, PathCodec::displayText(m_path)),
                                   Dialogs::applicationTitle(), MessageButtons::YesNo, MessageIcon::Exclamation});
                if (answer != MessageAnswer::Yes)
                    return false;
                if (*change == EditorMessages::DiskChange::NowALink)
                    link = LinkAtPath::Replace;
            }
        }
        TextEncoder encoder(lines, format);
        ContentHash written;
        FilePieces pieces{[&encoder] { return encoder.size(); },
                          [&encoder, &written] {
                              const std::optional<QByteArrayView> piece = encoder.next();
                              if (piece)
                                  written.add(*piece);
                              return piece;
                          },
                          {}};
        if (lookAgain)
            pieces.check = [&looked](const FileStamp &found) { return sameAsLooked(looked, found); };
        // Only the line end added at the end is left that could fail to encode here, and no file
        // has one that its own encoding cannot hold.
        const WriteResult result = m_files.writeFilePieces(
            path, pieces, link == LinkAtPath::Replace ? FileServices::LinkAtPath::Replace : FileServices::LinkAtPath::Follow);
        if (result.changed) {
            foundOtherAtWrite = true;
            continue;
        }
        if (result.error) {
            showWriteFailure(result);
            return false;
        }
        m_writtenPath = path;
        m_written = result.written;
        m_writtenHash = written.result();
        if (ownFile) {
            // The file is whole again: what a save cut short kept of it has served.
            if (m_stamp && m_stamp->exists)
                SaveBackups::dropAll(m_path, m_stamp->device, m_stamp->inode);
            const bool samePath = path == m_path;
            m_stamp = samePath ? result.written : FileStamp::of(m_path);
            m_contentHash = samePath ? m_writtenHash : std::nullopt;
        }
        return true;
    }
}

void EditedFile::offerKeptText(const QString &path)
{
    const QStringList kept = SaveBackups::of(path);
    if (kept.isEmpty())
        return;
    const std::optional<QByteArray> old = SaveBackups::keptText(kept.first(), maxFileSize);
    if (!old)
        return;
    for (;;) {
        const std::optional<FileStamp> looked = FileStamp::of(path);
        if (!looked || !looked->exists || looked->folder)
            return;
        const FileContents now = m_files.readFile(path, maxFileSize);
        // Cut short before it changed the file: nothing to offer.
        if (!now.error && !now.tooLarge && now.data == *old) {
            SaveBackups::dropAll(path, looked->device, looked->inode);
            return;
        }
        const MessageAnswer answer = m_dialogs.message(MessageRequest{
            EditorMessages::keptTextFound(PathCodec::displayText(path), PathCodec::displayText(kept.first())),
            Dialogs::applicationTitle(), MessageButtons::YesNo, MessageIcon::Question});
        if (answer != MessageAnswer::Yes)
            return;
        // Put back over the file as it was when the question was asked: one changed while it was
        // open is looked at, and asked about, again.
        const FilePieces pieces = FilePieces::whole(
            *old, [&looked](const FileStamp &found) { return sameAsLooked(looked, found); });
        const WriteResult result = m_files.writeFilePieces(path, pieces, FileServices::LinkAtPath::Follow);
        if (result.changed)
            continue;
        if (result.error) {
            showWriteFailure(result);
            return;
        }
        SaveBackups::dropAll(path, looked->device, looked->inode);
        return;
    }
}

std::optional<TextEncoding> EditedFile::encodingForSaveAs(const TextLines &lines)
{
    const TextEncoding own = m_format.encoding;
    if (own != TextEncoding::Windows1252)
        return own;
    const std::optional<TextLines::Unencodable> stop = lines.firstUnencodable(own, m_format.lineEnd);
    if (!stop)
        return own;
    const MessageAnswer answer = m_dialogs.message(MessageRequest{EditorMessages::saveAsUtf8(own, *stop),
                                                                  Dialogs::applicationTitle(), MessageButtons::YesNo,
                                                                  MessageIcon::Question});
    if (answer != MessageAnswer::Yes)
        return std::nullopt;
    return TextEncoding::Utf8;
}

bool EditedFile::isOwnFile(const QString &path) const
{
    return !m_path.isEmpty() && (path == m_path || m_files.isSameFile(path, m_path));
}
