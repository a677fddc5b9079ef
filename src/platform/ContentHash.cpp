/*
 * Hashes a byte stream in fixed 64 KiB blocks, keeping any tail in m_partial between add calls so
 * that block boundaries never depend on how the caller cut the stream. result folds in the held
 * tail and the total length without changing any state, so add may go on after it.
 */
#include "platform/ContentHash.h"

#include <QHashFunctions>

#include <algorithm>

void ContentHash::addBlock(QByteArrayView block)
{
    // Each block's hash seeds the next, so that their order counts.
    m_hash = qHashBits(block.data(), size_t(block.size()), m_hash);
}

void ContentHash::add(QByteArrayView bytes)
{
    m_length += bytes.size();
    // Whole blocks, wherever the pieces were cut.
    if (!m_partial.isEmpty()) {
        // Example: 10 bytes held and a 70000-byte piece: 65526 complete the block and 4474 are
        // held.
        const qsizetype taken = std::min(bytes.size(), blockSize - m_partial.size());
        m_partial.append(bytes.first(taken));
        bytes = bytes.sliced(taken);
        if (m_partial.size() < blockSize)
            return;
        addBlock(m_partial);
        m_partial.clear();
    }
    while (bytes.size() >= blockSize) {
        addBlock(bytes.first(blockSize));
        bytes = bytes.sliced(blockSize);
    }
    if (!bytes.isEmpty()) {
        m_partial.reserve(blockSize);
        m_partial.append(bytes);
    }
}

quint64 ContentHash::result() const
{
    size_t hash = m_hash;
    if (!m_partial.isEmpty())
        hash = qHashBits(m_partial.constData(), size_t(m_partial.size()), hash);
    return quint64(qHashMulti(hash, m_length));
}
