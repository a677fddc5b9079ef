#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

// A 64-bit hash of a file's bytes, taken as they pass by in pieces of any size: the same bytes
// give the same hash within one run however they were cut. It tells whether a file another
// program touched (its status-change time moved) still holds what was loaded; it is no
// checksum against a hostile file.
class ContentHash
{
public:
    void add(QByteArrayView bytes);
    quint64 result() const;

private:
    static constexpr qsizetype blockSize = 64 * 1024;

    void addBlock(QByteArrayView block);

    QByteArray m_partial;
    size_t m_hash = 0;
    qint64 m_length = 0;
};
