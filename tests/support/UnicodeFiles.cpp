/*
 * Fixture files are made with Qt's QStringEncoder, independent of the editor's codec. Each entry
 * pairs a Qt encoding and a byte-order-mark choice with the TextEncoding the editor should detect
 * for such bytes.
 */
#include "support/UnicodeFiles.h"

#include <QStringEncoder>

namespace UnicodeFiles {

const std::vector<Encoding> &all()
{
    // The table is built once, on the first call, and the returned reference stays valid for the
    // rest of the run.
    static const std::vector<Encoding> encodings = {
        {"UTF-8", QStringConverter::Utf8, false, TextEncoding::Utf8},
        {"UTF-8 with its mark", QStringConverter::Utf8, true, TextEncoding::Utf8WithBom},
        {"UTF-16LE with its mark", QStringConverter::Utf16LE, true, TextEncoding::Utf16LE},
        {"UTF-16BE with its mark", QStringConverter::Utf16BE, true, TextEncoding::Utf16BE},
        {"UTF-16LE without a mark", QStringConverter::Utf16LE, false, TextEncoding::Utf16LEWithoutBom},
        {"UTF-16BE without a mark", QStringConverter::Utf16BE, false, TextEncoding::Utf16BEWithoutBom},
        {"UTF-32LE with its mark", QStringConverter::Utf32LE, true, TextEncoding::Utf32LE},
        {"UTF-32BE with its mark", QStringConverter::Utf32BE, true, TextEncoding::Utf32BE},
    };
    return encodings;
}

QByteArray bytes(const QString &text, const Encoding &encoding)
{
    // WriteBom puts the byte-order mark before the text, so "A" in UTF-16LE becomes FF FE 41 00;
    // Default writes only 41 00.
    QStringEncoder encoder(encoding.qt, encoding.mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

} // namespace UnicodeFiles
