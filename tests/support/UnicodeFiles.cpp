#include "support/UnicodeFiles.h"

#include <QStringEncoder>

namespace UnicodeFiles {

const std::vector<Encoding> &all()
{
    static const std::vector<Encoding> encodings = {
        {"UTF-8", QStringConverter::Utf8, false, TextEncoding::Utf8},
        {"UTF-8 with its mark", QStringConverter::Utf8, true, TextEncoding::Utf8WithBom},
        {"UTF-16LE with its mark", QStringConverter::Utf16LE, true, TextEncoding::Utf16LE},
        {"UTF-16BE with its mark", QStringConverter::Utf16BE, true, TextEncoding::Utf16BE},
    };
    return encodings;
}

QByteArray bytes(const QString &text, const Encoding &encoding)
{
    QStringEncoder encoder(encoding.qt, encoding.mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

} // namespace UnicodeFiles
