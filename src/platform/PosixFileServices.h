/*
 * Declares the POSIX version of the file services. Each operation reports failure as a FileErrors
 * number or inside a result struct. Whole-file reads open only regular files and never wait on a
 * pipe. Every write goes through FileWrite with a WritePolicy that carries m_writeSteps, the only
 * state kept.
 */
#pragma once

#include "platform/FileServices.h"
#include "platform/WritePolicy.h"

#include <optional>

class PosixFileServices : public FileServices
{
public:
    int copyFile(const QString &source, const QString &target) override;
    // Fails with FileAlreadyExists rather than replace anything at to.
    int rename(const QString &from, const QString &to) override;
    int makeFolder(const QString &path) override;
    int removeFolder(const QString &path) override;
    // True for any name lstat finds, a dangling link included.
    bool exists(const QString &path) override;
    qint64 length(const QString &path) override;
    FileContents readFile(const QString &path, qint64 maxSize) override;
    FileContents readFileInPieces(const QString &path, qint64 maxSize,
                                  const std::function<bool(QByteArrayView)> &consume) override;
    std::shared_ptr<FileReader> reader() override;
    int writeFile(const QString &path, const QByteArray &data) override;
    int replaceFile(const QString &path, const QByteArray &data) override;
    int replaceFileDated(const QString &path, const QByteArray &data, qint64 modifiedNs) override;
    WriteResult writeFilePieces(const QString &path, const FilePieces &pieces, LinkAtPath link) override;
    bool isSameFile(const QString &a, const QString &b) override;

    // For tests that cut a write short where a crash could: steps is called at each named step
    // of every write from here on.
    void setWriteSteps(WriteSteps steps) { m_writeSteps = std::move(steps); }

private:
    // The policy that replaceFile and replaceFileDated share.
    WritePolicy copyPolicy(std::optional<qint64> modifiedNs) const;

    WriteSteps m_writeSteps;
};
