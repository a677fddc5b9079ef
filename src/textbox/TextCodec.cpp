/*
 * Converts between a document's text and file bytes in each TextEncoding, in both directions.
 * Encoding goes through appendEncoded, which hands the text to a per-encoding appender. Each
 * appender either appends all of the text or leaves the buffer at its old size and returns false.
 * encode and encodeText wrap that with a byte-order mark and an optional final line end. toText
 * dispatches the other way, and encodedSize and firstUnencodable predict, without encoding, the
 * byte count and the first character that would make appendEncoded fail.
 */
#include "textbox/TextCodec.h"

#include "platform/PathCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>

namespace {

// Windows-1252 at 0x80..0x9F; the five bytes the code page leaves undefined stand for the
// control characters of the same value, so that every byte reads back to itself.
constexpr std::array<char16_t, 32> windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The path codec's raw bytes: U+DC80..U+DCFF stands for the byte 0x80..0xFF of no valid
// sequence, where it is no second half of a pair.
constexpr char16_t rawByteBase = 0xDC00;

bool isRawByteAt(QStringView text, qsizetype i)
{
    const char16_t code = text.at(i).unicode();
    // A code unit in U+DC80..U+DCFF right after a high surrogate is the second half of a pair, so
    // it is a real character and not a raw byte: D83D DC80 is a pair, while a lone DC80 is the
    // byte 0x80.
    return code >= 0xDC80 && code <= 0xDCFF && !(i > 0 && text.at(i - 1).isHighSurrogate());
}

// The encoding that writes every character as encoding does, without a byte-order mark.
TextEncoding withoutMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8WithBom:
        return TextEncoding::Utf8;
    case TextEncoding::Utf16LE:
        return TextEncoding::Utf16LEWithoutBom;
    case TextEncoding::Utf16BE:
        return TextEncoding::Utf16BEWithoutBom;
    default:
        return encoding;
    }
}

// Windows-1252's byte for code, or -1.
int windows1252Byte(char16_t code)
{
    // Codes below 0x80 and 0xA0..0xFF are their own byte. A code in the table gives 0x80 plus its
    // index, so the entry at index 2 gives 0x82. Anything else has no byte.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return code;
    const auto *found = std::find(windows1252High.begin(), windows1252High.end(), code);
    return found == windows1252High.end() ? -1 : int(0x80 + (found - windows1252High.begin()));
}

bool appendWindows1252(QByteArray &out, QStringView text)
{
    const qsizetype old = out.size();
    // Every character takes exactly one byte, so the buffer is sized once. On failure it shrinks
    // back to old, which keeps the promise that out is left as it was.
    out.resize(old + text.size());
    char *to = out.data() + old;
    for (const QChar ch : text) {
        const int byte = windows1252Byte(ch.unicode());
        if (byte < 0) {
            out.resize(old);
            return false;
        }
        *to++ = char(byte);
    }
    return true;
}

void appendUtf16(QByteArray &out, QStringView text, bool bigEndian)
{
    const qsizetype old = out.size();
    // Each code unit is written as it stands, lone surrogates included, so UTF-16 can hold any
    // QString. 'A' (0x0041) becomes 41 00 little-endian and 00 41 big-endian.
    out.resize(old + 2 * text.size());
    char *to = out.data() + old;
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        const char low = char(code & 0xFF);
        const char high = char(code >> 8);
        *to++ = bigEndian ? high : low;
        *to++ = bigEndian ? low : high;
    }
}

// Runs of text through the UTF-8 encoder, each raw byte as itself.
bool appendUtf8(QByteArray &out, QStringView text)
{
    const qsizetype old = out.size();
    // The encoder's error state is checked once, after the last run, and decides whether the whole
    // append is undone.
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const auto appendRun = [&](QStringView run) {
        const qsizetype at = out.size();
        // requiredSpace is an upper bound. The resize after the append trims the buffer to where
        // the encoder actually stopped.
        out.resize(at + encoder.requiredSpace(run.size()));
        char *end = encoder.appendToBuffer(out.data() + at, run);
        out.resize(end - out.constData());
    };
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The cheap surrogate test skips ordinary characters before the pair check, which looks at
        // the previous unit.
        if (!QChar::isSurrogate(text.at(i).unicode()) || !isRawByteAt(text, i))
            continue;
        appendRun(text.sliced(runStart, i - runStart));
        // Subtracting the base gives the byte back, so U+DC9A is written as 0x9A.
        out.append(char(text.at(i).unicode() - rawByteBase));
        runStart = i + 1;
    }
    appendRun(text.sliced(runStart));
    // A lone surrogate that stands for no byte has no UTF-8 form.
    if (encoder.hasError()) {
        out.resize(old);
        return false;
    }
    return true;
}

QString fromUtf16(QByteArrayView bytes, bool bigEndian)
{
    // The division rounds down, so a final odd byte yields no character.
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    QChar *to = text.data();
    const auto *from = reinterpret_cast<const uchar *>(bytes.data());
    for (qsizetype i = 0; i < units; ++i, from += 2)
        *to++ = QChar(char16_t(bigEndian ? (from[0] << 8) | from[1] : (from[1] << 8) | from[0]));
    return text;
}

// A pair is one character, one code unit; a lone surrogate has no UTF-32 form.
bool appendUtf32(QByteArray &out, QStringView text, bool bigEndian)
{
    const qsizetype old = out.size();
    // Only reserve, not resize: a pair takes one 4-byte unit for two code units, so 4 per code
    // unit is an upper bound.
    out.reserve(old + 4 * text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        if (QChar::isSurrogate(code)) {
            // A lone low surrogate, a high surrogate at the end, or a high surrogate not followed
            // by a low one fails the whole append, and out is restored.
            if (!QChar::isHighSurrogate(code) || i + 1 == text.size() || !text.at(i + 1).isLowSurrogate()) {
                out.resize(old);
                return false;
            }
            // For example, D83D DE00 gives 0x3D*0x400 + 0x200 + 0x10000 = U+1F600, and the low
            // half is skipped.
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        // U+1F600 becomes 00 01 F6 00 big-endian; the little-endian array reverses it to 00 F6 01
        // 00.
        const char big[4] = {char(code >> 24), char((code >> 16) & 0xFF), char((code >> 8) & 0xFF), char(code & 0xFF)};
        const char little[4] = {big[3], big[2], big[1], big[0]};
        out.append(bigEndian ? big : little, 4);
    }
    return true;
}

QString fromUtf32(QByteArrayView bytes, bool bigEndian)
{
    // One to three trailing bytes that make no whole unit are not read.
    const qsizetype units = bytes.size() / 4;
    QString text;
    text.reserve(units);
    const auto *from = reinterpret_cast<const uchar *>(bytes.data());
    for (qsizetype i = 0; i < units; ++i, from += 4) {
        // Each unit gives exactly one character, or two when it needs a pair. This matches
        // LineFinder's count for a line's length, where a non-character unit counts as 1.
        const char32_t unit = TextCodec::codeUnitAt(from, 4, bigEndian);
        // A load takes only a file of characters; anything else is one mark of its own.
        if (!TextCodec::isCharacter(unit))
            text += QChar(QChar::ReplacementCharacter);
        else if (QChar::requiresSurrogates(unit))
            text.append(QChar(QChar::highSurrogate(unit))).append(QChar(QChar::lowSurrogate(unit)));
        else
            text += QChar(char16_t(unit));
    }
    return text;
}

} // namespace

namespace TextCodec {

int codeUnitBytes(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf16LEWithoutBom:
    case TextEncoding::Utf16BEWithoutBom:
        return 2;
    case TextEncoding::Utf32LE:
    case TextEncoding::Utf32BE:
        return 4;
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom:
    case TextEncoding::Windows1252:
        break;
    }
    // UTF-8 and Windows-1252 leave the switch and take one byte per code unit.
    return 1;
}

bool isBigEndian(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16BE || encoding == TextEncoding::Utf16BEWithoutBom
        || encoding == TextEncoding::Utf32BE;
}

std::optional<QByteArray> encode(const QString &text, const TextFormat &format)
{
    // The mark is an empty view for encodings without one, so nothing is prepended for them.
    QByteArray bytes = byteOrderMark(format.encoding).toByteArray();
    if (!appendEncoded(bytes, text, format.encoding))
        return std::nullopt;
    // No line end is added to an empty text, or when its last character is one LineEnds counts as
    // starting a line end.
    const bool addLineEnd = format.finalLineEnd && !text.isEmpty() && !LineEnds::startingWith(text.back().unicode());
    // The added line end goes through the same encoder, so an encoding that cannot hold it drops
    // the whole result.
    if (addLineEnd && !appendEncoded(bytes, LineEnds::text(format.lineEnd), format.encoding))
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> encodeText(QStringView text, TextEncoding encoding)
{
    QByteArray bytes;
    if (!appendEncoded(bytes, text, encoding))
        return std::nullopt;
    return bytes;
}

bool appendEncoded(QByteArray &out, QStringView text, TextEncoding encoding)
{
    // UTF-16 cannot fail; the other encodings pass on their appender's result.
    switch (encoding) {
    case TextEncoding::Windows1252:
        return appendWindows1252(out, text);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf16LEWithoutBom:
    case TextEncoding::Utf16BEWithoutBom:
        appendUtf16(out, text, isBigEndian(encoding));
        return true;
    case TextEncoding::Utf32LE:
    case TextEncoding::Utf32BE:
        return appendUtf32(out, text, isBigEndian(encoding));
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom:
        break;
    }
    return appendUtf8(out, text);
}

qint64 encodedSize(QStringView text, TextEncoding encoding)
{
    // Windows-1252 takes one byte per character, and UTF-16 (below) two per code unit.
    if (encoding == TextEncoding::Windows1252)
        return text.size();
    const int unitBytes = codeUnitBytes(encoding);
    if (unitBytes == 2)
        return 2 * qint64(text.size());
    qint64 size = 0;
    if (unitBytes == 4) {
        // A valid pair counts 4 once. A lone surrogate also counts 4, so the result only matches
        // appendEncoded for text the encoding can hold.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            size += 4;
        }
        return size;
    }
    // Follows appendUtf8 character by character: "aé" gives 1 + 2 = 3, a pair gives 4, and a raw
    // byte gives 1.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = text.at(i).unicode();
        if (code < 0x80)
            size += 1;
        else if (code < 0x800)
            size += 2;
        else if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            size += 4, ++i;
        else if (isRawByteAt(text, i))
            size += 1;
        else
            size += 3;
    }
    return size;
}

std::optional<qsizetype> firstUnencodable(QStringView text, TextEncoding encoding)
{
    // UTF-16 writes any code unit, so nothing in the text is unencodable.
    if (codeUnitBytes(encoding) == 2)
        return std::nullopt;
    const bool windows1252 = encoding == TextEncoding::Windows1252;
    const bool utf32 = codeUnitBytes(encoding) == 4;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = text.at(i).unicode();
        if (windows1252) {
            if (windows1252Byte(code) < 0)
                return i;
            continue;
        }
        if (!QChar::isSurrogate(code))
            continue;
        // A valid pair is skipped as a whole, so its low half is never looked at alone.
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        // In UTF-8 a lone surrogate is written only when it stands for a raw byte; UTF-32 writes
        // none.
        if (utf32 || !isRawByteAt(text, i))
            return i;
    }
    return std::nullopt;
}

QString toText(QByteArrayView bytes, TextEncoding encoding, bool validUtf8)
{
    switch (encoding) {
    case TextEncoding::Windows1252:
        return fromWindows1252(bytes);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf16LEWithoutBom:
    case TextEncoding::Utf16BEWithoutBom:
        return fromUtf16(bytes, isBigEndian(encoding));
    case TextEncoding::Utf32LE:
    case TextEncoding::Utf32BE:
        return fromUtf32(bytes, isBigEndian(encoding));
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom:
        break;
    }
    // Bytes not known to be valid go through the path codec, which reads a byte of no sequence as
    // U+DC80 plus its value, the form appendUtf8 writes back.
    if (!validUtf8)
        return PathCodec::decode(bytes.data(), bytes.size());
    // A byte-order mark within the text is a character (the file's own lies before it).
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QByteArrayView byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8WithBom:
        return "\xEF\xBB\xBF";
    case TextEncoding::Utf16LE:
        return "\xFF\xFE";
    case TextEncoding::Utf16BE:
        return "\xFE\xFF";
    // Spelt with their length: they hold zero bytes.
    case TextEncoding::Utf32LE:
        return QByteArrayView("\xFF\xFE\0\0", 4);
    case TextEncoding::Utf32BE:
        return QByteArrayView("\0\0\xFE\xFF", 4);
    case TextEncoding::Utf8:
    case TextEncoding::Windows1252:
    case TextEncoding::Utf16LEWithoutBom:
    case TextEncoding::Utf16BEWithoutBom:
        break;
    }
    // Returned for encodings without a mark. encode then prepends nothing, and
    // TextLines::fromBytes finds a match of length 0, so no bytes are skipped.
    return {};
}

bool writesAlike(TextEncoding a, TextEncoding b)
{
    // Utf16LE and Utf16LEWithoutBom both reduce to Utf16LEWithoutBom, so they write alike; Utf8
    // and Windows1252 do not.
    return withoutMark(a) == withoutMark(b);
}

QString withPlainLineBreaks(const QString &text)
{
    const auto otherEnd = [](QChar ch) { return ch != QLatin1Char('\n') && LineEnds::mayBeginWith(ch.unicode()); };
    // When no line end other than LF appears, the string is returned as it is, with no new copy
    // built.
    if (std::none_of(text.cbegin(), text.cend(), otherEnd))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if (!LineEnds::startingWith(ch)) {
            out += QChar(ch);
            continue;
        }
        // An end of two characters is one break.
        if (i + 1 < text.size() && LineEnds::joins(ch, text.at(i + 1).unicode()))
            ++i;
        // Every line end, a lone LF included, becomes exactly one "\n", so the output has one
        // break per line end.
        out += QLatin1Char('\n');
    }
    return out;
}

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16LEWithoutBom:
        return QStringLiteral("UTF-16LE");
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf16BEWithoutBom:
        return QStringLiteral("UTF-16BE");
    case TextEncoding::Utf32LE:
        return QStringLiteral("UTF-32LE");
    case TextEncoding::Utf32BE:
        return QStringLiteral("UTF-32BE");
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom:
        break;
    }
    // Encodings with and without a mark share a name, since they write characters alike.
    return QStringLiteral("UTF-8");
}

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0x80..0x9F are looked up in the table, and every other byte is its own code. This
        // is the inverse of windows1252Byte, so every byte value reads back and writes out as
        // itself.
        out->unicode() = (byte >= 0x80 && byte < 0xA0) ? windows1252High[byte - 0x80] : char16_t(byte);
        ++out;
    }
    return text;
}

} // namespace TextCodec
