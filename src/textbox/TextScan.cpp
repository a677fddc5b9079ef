/*
 * Counts the line breaks of a file under every reading it may still turn out to have, and picks
 * its encoding once all its bytes are in. Each piece goes to a UTF-8 reader, two UTF-16 readers
 * and, after a UTF-32 mark, a UTF-32 reader, each counting breaks on its own. A reading drops out
 * when its possible flag clears: UTF-32 at a non-character, and UTF-16 when the sample settles.
 * encoding() closes the scan, and lineCount() then takes the chosen reading's count.
 */
#include "textbox/TextScan.h"

#include "textbox/LineEnds.h"
#include "textbox/PlainBytes.h"
#include "textbox/TextCodec.h"

#include <algorithm>

void TextScan::character(char32_t ch, qint64 &breaks)
{
    // A character that joins the one before it into a single end adds no second break.
    if (LineEnds::startingWith(ch) && !LineEnds::joins(m_last, ch))
        ++breaks;
    m_last = ch;
}

void TextScan::endSequence()
{
    // The bytes seen of a sequence that ends unfinished count as stray, and m_last is cleared so
    // nothing after joins across them.
    m_strayBytes += m_seen;
    m_needed = 0;
    m_seen = 0;
    m_last = 0;
}

void TextScan::add(QByteArrayView piece)
{
    const auto *bytes = reinterpret_cast<const uchar *>(piece.data());
    const qsizetype size = piece.size();
    // offset is where this piece starts in the file, so the mark is skipped only in the piece that
    // holds the first four bytes.
    const qint64 offset = m_size;
    m_size += size;
    if (m_sample.size() < sampleBytes)
        m_sample.append(piece.first(std::min(size, sampleBytes - m_sample.size())));
    // The UTF-32 marks are four bytes long; the units are counted after the mark.
    const QByteArrayView mark = QByteArrayView(m_sample).first(std::min<qsizetype>(m_sample.size(), 4));
    // Decided by the piece that completes the first four bytes: a 2-byte piece leaves the question
    // open, and the next piece (offset 2) settles it.
    if (offset < 4 && mark.size() == 4) {
        m_utf32.bigEndian = mark == TextCodec::byteOrderMark(TextEncoding::Utf32BE);
        m_utf32.possible = m_utf32.bigEndian || mark == TextCodec::byteOrderMark(TextEncoding::Utf32LE);
    }
    if (m_utf32.possible) {
        // With offset 2, the first 2 bytes of this piece are the mark's rest; from offset 4 on,
        // nothing is skipped.
        const qsizetype skip = std::clamp<qsizetype>(4 - offset, 0, size);
        addUnits(m_utf32, bytes + skip, size - skip);
    }
    addUnits(m_utf16LE, bytes, size);
    addUnits(m_utf16BE, bytes, size);
    // Until then both UTF-16 readers count every unit, so their counts are ready if the sample
    // keeps them.
    if (!m_sampleSettled && m_sample.size() == sampleBytes)
        settleSample();
    addUtf8(bytes, size);
}

void TextScan::settleSample()
{
    m_sampleSettled = true;
    const auto *bytes = reinterpret_cast<const uchar *>(m_sample.constData());
    const qsizetype units = m_sample.size() / 2;
    qsizetype little = 0;
    qsizetype big = 0;
    for (qsizetype i = 0; i < units; ++i) {
        const uchar first = bytes[2 * i];
        const uchar second = bytes[2 * i + 1];
        // "A\0" counts as little-endian and "\0A" as big-endian; pairs of two nonzero or two zero
        // bytes count for neither.
        little += first != 0 && second == 0;
        big += first == 0 && second != 0;
    }
    const bool utf8Mark = m_sample.startsWith(TextCodec::byteOrderMark(TextEncoding::Utf8WithBom));
    const bool littleMark = m_sample.startsWith(TextCodec::byteOrderMark(TextEncoding::Utf16LE));
    const bool bigMark = m_sample.startsWith(TextCodec::byteOrderMark(TextEncoding::Utf16BE));
    // A mark decides it. Otherwise 4096 bytes give 2048 units, and more than 1024 must lean one
    // way.
    m_utf16LE.possible = littleMark || (!utf8Mark && !bigMark && 2 * little > units);
    m_utf16BE.possible = bigMark || (!utf8Mark && !littleMark && 2 * big > units);
}

void TextScan::addUnits(Units &units, const uchar *bytes, qsizetype size)
{
    if (!units.possible)
        return;
    qsizetype i = 0;
    // The unit cut off at the end of the previous piece is finished first; a piece too short to
    // finish it only adds to it.
    if (units.cutSize > 0) {
        while (units.cutSize < units.size && i < size)
            units.cut[size_t(units.cutSize++)] = bytes[i++];
        if (units.cutSize < units.size)
            return;
        units.cutSize = 0;
        unit(units, TextCodec::codeUnitAt(units.cut.data(), units.size, units.bigEndian));
    }
    for (; i + units.size <= size; i += units.size)
        unit(units, TextCodec::codeUnitAt(bytes + i, units.size, units.bigEndian));
    // Fewer bytes than a unit are left, and they wait in cut for the next piece.
    while (i < size)
        units.cut[size_t(units.cutSize++)] = bytes[i++];
}

void TextScan::unit(Units &units, char32_t code)
{
    // UTF-32 holds nothing but characters.
    if (units.size == 4 && !TextCodec::isCharacter(code))
        units.possible = false;
    if (LineEnds::startingWith(code) && !LineEnds::joins(units.last, code))
        ++units.breaks;
    units.last = code;
}

void TextScan::addUtf8(const uchar *bytes, qsizetype size)
{
    qint64 breaks = 0;
    const std::array<bool, 256> &mayBeginEnd = LineEnds::firstBytes(TextEncoding::Utf8);
    for (qsizetype i = 0; i < size; ++i) {
        // Printable ASCII ends no line and no sequence is waiting for it.
        if (m_needed == 0 && i + PlainBytes::wordSize <= size && PlainBytes::isPlainWord(bytes + i)) {
            i += PlainBytes::wordSize - 1;
            m_last = bytes[i];
            continue;
        }
        const uchar byte = bytes[i];
        if (m_needed > 0) {
            // After the lead byte's narrower range (for example A0..BF after E0), every later byte
            // takes 80..BF.
            if (byte >= m_low && byte <= m_high) {
                m_code = (m_code << 6) | (byte & 0x3F);
                ++m_seen;
                m_low = 0x80;
                m_high = 0xBF;
                if (--m_needed == 0) {
                    ++m_sequences;
                    m_seen = 0;
                    character(m_code, breaks);
                }
                continue;
            }
            // The sequence ends unfinished; byte begins anew.
            endSequence();
        }
        if (byte < 0x80) {
            if (mayBeginEnd[byte])
                character(byte, breaks);
            else
                m_last = byte;
            continue;
        }
        // The bytes that may follow each lead byte, as the path codec takes them: no overlong
        // form, no surrogate, nothing above U+10FFFF.
        m_low = 0x80;
        m_high = 0xBF;
        if (byte >= 0xC2 && byte <= 0xDF) {
            m_needed = 1;
            m_code = byte & 0x1F;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            m_needed = 2;
            m_code = byte & 0x0F;
            m_low = byte == 0xE0 ? 0xA0 : 0x80;
            m_high = byte == 0xED ? 0x9F : 0xBF;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            m_needed = 3;
            m_code = byte & 0x07;
            m_low = byte == 0xF0 ? 0x90 : 0x80;
            m_high = byte == 0xF4 ? 0x8F : 0xBF;
        } else {
            // 80..C1 and F5..FF begin no valid sequence.
            ++m_strayBytes;
            m_last = 0;
            continue;
        }
        // The lead byte counts as seen, so a sequence cut off later makes it stray too.
        m_seen = 1;
    }
    m_breaks += breaks;
}

TextEncoding TextScan::encoding()
{
    if (m_ended)
        return m_encoding;
    m_ended = true;
    // A sequence cut off by the end of the file.
    if (m_needed > 0)
        endSequence();
    if (!m_sampleSettled)
        settleSample();
    // UTF-32 is tried before UTF-16, and UTF-16 before the UTF-8 mark; m_size counts the mark, so
    // whole units need a size that is a multiple of 4.
    if (m_utf32.possible && m_size % 4 == 0) {
        m_encoding = m_utf32.bigEndian ? TextEncoding::Utf32BE : TextEncoding::Utf32LE;
    } else if (m_size % 2 == 0 && (m_utf16LE.possible || m_utf16BE.possible)) {
        // When both byte orders are still possible, big-endian is taken.
        const bool big = m_utf16BE.possible;
        if (m_sample.startsWith(TextCodec::byteOrderMark(big ? TextEncoding::Utf16BE : TextEncoding::Utf16LE)))
            m_encoding = big ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
        else
            m_encoding = big ? TextEncoding::Utf16BEWithoutBom : TextEncoding::Utf16LEWithoutBom;
    } else if (m_sample.startsWith(TextCodec::byteOrderMark(TextEncoding::Utf8WithBom))) {
        m_encoding = TextEncoding::Utf8WithBom;
    } else if (m_strayBytes > 0 && m_sequences <= m_strayBytes) {
        m_encoding = TextEncoding::Windows1252;
    } else {
        m_encoding = TextEncoding::Utf8;
    }
    return m_encoding;
}

qint64 TextScan::breaksIn(TextEncoding encoding) const
{
    switch (TextCodec::codeUnitBytes(encoding)) {
    case 4:
        return m_utf32.breaks;
    case 2:
        return TextCodec::isBigEndian(encoding) ? m_utf16BE.breaks : m_utf16LE.breaks;
    // Encodings of one-byte units take the UTF-8 count.
    default:
        return m_breaks;
    }
}

qint64 TextScan::lineCount() const
{
    if (m_ended)
        return breaksIn(m_encoding) + 1;
    // Before the UTF-32 marks could be seen, any file may yet be UTF-32.
    if (m_size < 4)
        return 1;
    // Readings already ruled out no longer lower the count.
    qint64 fewest = m_breaks;
    for (const Units *units : {&m_utf16LE, &m_utf16BE, &m_utf32}) {
        if (units->possible)
            fewest = std::min(fewest, units->breaks);
    }
    return fewest + 1;
}
