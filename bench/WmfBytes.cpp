/*
 * Writes Windows Metafile bytes by hand: little-endian 16-bit words, records that begin with their
 * own size in words, and a placeable file that puts both headers and the end record around the
 * record bytes.
 */
#include "WmfBytes.h"

namespace WmfBytes {

// Keeps only the low 16 bits, low byte first. For example, -60 gives C4 FF.
void addWord(QByteArray &out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

void addRecord(QByteArray &out, quint16 function, std::initializer_list<int> words)
{
    // The size in words counts the two-word size field and the function word. For example, {5}
    // gives 4 words: 04 00 00 00, then the function, then 05 00.
    const quint32 size = quint32(3 + words.size());
    addWord(out, int(size & 0xffff));
    addWord(out, int(size >> 16));
    addWord(out, function);
    for (int word : words)
        addWord(out, word);
}

void addRawRecord(QByteArray &out, quint16 function, QByteArray params)
{
    // Pads an odd parameter length with one zero byte, so the size in words is exact. For example,
    // 5 bytes give 3 + 3 = 6 words.
    if (params.size() % 2)
        params.append('\0');
    const quint32 size = quint32(3 + params.size() / 2);
    addWord(out, int(size & 0xffff));
    addWord(out, int(size >> 16));
    addWord(out, function);
    out.append(params);
}

QByteArray placeable(const QByteArray &records, int width, int height, int unitsPerInch, int objects)
{
    QByteArray body = records;
    addRecord(body, 0x0000, {});
    QByteArray out;
    for (int word : {0xCDD7, 0x9AC6, 0, 0, 0, width, height, unitsPerInch, 0, 0})
        addWord(out, word);
    quint16 checksum = 0;
    // XOR of the first ten words, which are the 20 bytes written just above.
    for (int i = 0; i < 20; i += 2)
        checksum ^= quint16(quint8(out[i]) | (quint8(out[i + 1]) << 8));
    addWord(out, checksum);
    // The size of the whole metafile in words: the 9-word header plus the body, which always has
    // an even length because every record does.
    const quint32 words = quint32(9 + body.size() / 2);
    for (int word : {1, 9, 0x0300, int(words & 0xffff), int(words >> 16), objects, 8, 0, 0})
        addWord(out, word);
    return out + body;
}

} // namespace WmfBytes
