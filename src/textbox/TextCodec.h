#pragma once

#include "textbox/LineEnds.h"
#include "textbox/TextEncoding.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What a document remembers of the file it came from beside its text.
struct TextFormat
{
    TextEncoding encoding = TextEncoding::Utf8;
    // The file's main line end: the one a new line gets.
    LineEnd lineEnd = LineEnd::Lf;
    // Whether a save ends the text with a line end when it does not end in one already: a
    // file that ended without one keeps ending without one. An empty text gets none.
    bool finalLineEnd = true;

    bool operator==(const TextFormat &) const = default;
};

// Bytes to text and back. A file that begins with a UTF-32 or UTF-16 byte-order mark is that,
// and so is UTF-16 without its mark that TextScan knows by its zero bytes; a file that begins
// with the UTF-8 mark is UTF-8 (the mark is remembered), and so is valid UTF-8, and UTF-8 with
// fewer bytes that are part of no sequence than sequences of two bytes or more, each such byte
// read as a character of its own and written back as that byte (the path codec's scheme);
// other bytes are Windows-1252 with every byte kept, so all 256 byte values come back as they
// were. Line ends are text like any other: nothing is converted either way.
namespace TextCodec {

// How many bytes a code unit of encoding takes: 1 for UTF-8 and Windows-1252, 2 for UTF-16,
// 4 for UTF-32.
int codeUnitBytes(TextEncoding encoding);
// Whether the encoding's code units go high byte first.
bool isBigEndian(TextEncoding encoding);
// The code unit at bytes, of unitBytes bytes in that order.
inline char32_t codeUnitAt(const uchar *bytes, int unitBytes, bool bigEndian)
{
    if (unitBytes == 2)
        return bigEndian ? char32_t((bytes[0] << 8) | bytes[1]) : char32_t((bytes[1] << 8) | bytes[0]);
    return bigEndian ? (char32_t(bytes[0]) << 24) | (char32_t(bytes[1]) << 16) | (char32_t(bytes[2]) << 8) | bytes[3]
                     : (char32_t(bytes[3]) << 24) | (char32_t(bytes[2]) << 16) | (char32_t(bytes[1]) << 8) | bytes[0];
}
// Whether a UTF-32 code unit is a character: no surrogate, nothing past U+10FFFF.
inline bool isCharacter(char32_t unit)
{
    return unit <= 0x10FFFF && (unit < 0xD800 || unit > 0xDFFF);
}

// The bytes of text (its line ends as they stand) in format, with the main line end added
// at the end where the format asks for one; nothing when the encoding cannot hold a
// character of the text.
std::optional<QByteArray> encode(const QString &text, const TextFormat &format);
// The bytes of text in encoding and nothing more (no byte-order mark, no line end added);
// nothing when the encoding cannot hold a character of it.
std::optional<QByteArray> encodeText(QStringView text, TextEncoding encoding);
// Appends the bytes of text in encoding to out; false, and out as it was, when the encoding
// cannot hold a character of it.
bool appendEncoded(QByteArray &out, QStringView text, TextEncoding encoding);
// How many bytes appendEncoded makes of text (which encoding can hold).
qint64 encodedSize(QStringView text, TextEncoding encoding);
// Where the first character of text stands that encoding cannot hold (a character outside
// Windows-1252; in UTF-8 a lone surrogate that stands for no byte; in UTF-32 any lone
// surrogate); nothing when it holds them all.
std::optional<qsizetype> firstUnencodable(QStringView text, TextEncoding encoding);
// Bytes of a file in encoding to text, without the file's byte-order mark (which lies before
// them). validUtf8: the bytes are known to be valid UTF-8, so no byte needs looking at.
QString toText(QByteArrayView bytes, TextEncoding encoding, bool validUtf8 = false);
// The byte-order mark a file in encoding begins with; empty for none.
QByteArrayView byteOrderMark(TextEncoding encoding);
// Whether both encodings write every character alike (with and without a byte-order mark).
bool writesAlike(TextEncoding a, TextEncoding b);
// Every line end (CR LF, a lone CR, U+2029, ...) turned into "\n", the one line break of the
// text box, so that text put in reads back as the lines it shows.
QString withPlainLineBreaks(const QString &text);
QString encodingName(TextEncoding encoding);

// Windows-1252, the five bytes the code page leaves undefined read as the control characters
// of the same value.
QString fromWindows1252(QByteArrayView bytes);

} // namespace TextCodec
