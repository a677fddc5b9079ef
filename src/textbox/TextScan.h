#pragma once

#include "textbox/TextEncoding.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>

// A first pass over a file's bytes, piece by piece as they are read, that learns what must be
// known before any of its text is shown: the encoding that reads it and how many lines it has.
class TextScan
{
public:
    // The first bytes of a file, that tell UTF-16 without its byte-order mark.
    static constexpr qsizetype sampleBytes = 4096;

    void add(QByteArrayView piece);

    // Asked after the last piece. UTF-32 for a file of whole code units, each a character,
    // that begins with their byte-order mark; UTF-16 for a file of whole code units that
    // begins with their mark, or that has none but in whose first sampleBytes more than half
    // the code units are a Latin-1 character other than NUL in one byte order (their other
    // byte zero: no 8-bit text looks so); UTF-8 when the file begins with its mark (which says
    // what the file is meant to be, and would be three letters of Windows-1252), holds no byte
    // outside a valid sequence, or holds more sequences of two bytes or more than such bytes
    // (as many is not enough: such a pair may as well be two letters of Windows-1252);
    // Windows-1252 otherwise.
    TextEncoding encoding();
    // The lines the text box will hold: one more than the line breaks it will see (every end
    // of LineEnds, counted in their UTF-8 form whatever else the encoding turns out to be, and
    // as code units in a file of UTF-16 or UTF-32). Until the encoding is asked for, the
    // fewest of the counts of every reading the file may still turn out to have: a read
    // stopped early at a limit is then over it whatever the file is.
    qint64 lineCount() const;

private:
    // The line breaks of the file read as code units of two or four bytes.
    struct Units
    {
        int size = 2;
        bool bigEndian = false;
        // The file may still turn out to be read so.
        bool possible = true;
        qint64 breaks = 0;
        char32_t last = 0;
        // The first bytes of a code unit cut off at the end of a piece.
        std::array<uchar, 4> cut{};
        int cutSize = 0;
    };

    void addUtf8(const uchar *bytes, qsizetype size);
    void addUnits(Units &units, const uchar *bytes, qsizetype size);
    void unit(Units &units, char32_t code);
    void character(char32_t ch, qint64 &breaks);
    // A sequence cut off counts as that many bytes of no sequence.
    void endSequence();
    // Once the sample is whole (or the file ends before): which byte order of UTF-16 the file
    // may still have.
    void settleSample();
    qint64 breaksIn(TextEncoding encoding) const;

    qint64 m_size = 0;
    QByteArray m_sample;
    bool m_sampleSettled = false;

    // Read as UTF-8: the sequence being read (the bytes it still needs, those seen, the range
    // its next byte must lie in), the valid sequences of two bytes or more and the bytes of
    // none, the line breaks, and the last character.
    int m_needed = 0;
    int m_seen = 0;
    uchar m_low = 0x80;
    uchar m_high = 0xBF;
    char32_t m_code = 0;
    qint64 m_sequences = 0;
    qint64 m_strayBytes = 0;
    qint64 m_breaks = 0;
    char32_t m_last = 0;

    // Read as UTF-16 from the first byte (a byte-order mark is a unit that ends no line), and
    // as UTF-32 after its mark.
    Units m_utf16LE{2, false};
    Units m_utf16BE{2, true};
    Units m_utf32{4, false, false};

    bool m_ended = false;
    TextEncoding m_encoding = TextEncoding::Utf8;
};
