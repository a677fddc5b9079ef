/*
 * Maps each line end to its UTF-16 text and to its bytes in every text encoding; the bytes are
 * built once, on first use. It also tells which end, if any, a run of bytes or characters begins
 * with, trying ends in table order so that CRLF wins over its CR.
 */
#include "textbox/LineEnds.h"

#include "textbox/TextCodec.h"

#include <QByteArray>

#include <array>
#include <string_view>

namespace {

struct Form
{
    LineEnd end;
    std::u16string_view text;
    std::string_view utf8;
};

// Longer ends before the ends they begin with, so that a search takes the longest that fits.
constexpr std::array<Form, 6> table{{
    {LineEnd::CrLf, u"\r\n", "\r\n"},
    {LineEnd::Lf, u"\n", "\n"},
    {LineEnd::Cr, u"\r", "\r"},
    {LineEnd::ParagraphSeparator, u"\u2029", "\xE2\x80\xA9"},
    {LineEnd::Fdd0, u"\uFDD0", "\xEF\xB7\x90"},
    {LineEnd::Fdd1, u"\uFDD1", "\xEF\xB7\x91"},
}};

// Encodings are indexed from 0 through Utf32BE.
constexpr size_t encodingCount = size_t(TextEncoding::Utf32BE) + 1;

// An end not in the table is taken as Lf.
const Form &formOf(LineEnd end)
{
    for (const Form &form : table) {
        if (form.end == end)
            return form;
    }
    return table[1];
}

QStringView textOf(const Form &form)
{
    return QStringView(form.text.data(), qsizetype(form.text.size()));
}

// Every end's bytes in every encoding, and the bytes an end may begin with.
struct Encoded
{
    std::array<std::array<QByteArray, table.size()>, encodingCount> bytes;
    std::array<std::array<bool, 256>, encodingCount> firstBytes{};

    Encoded()
    {
        for (size_t e = 0; e < encodingCount; ++e) {
            const auto encoding = TextEncoding(e);
            for (size_t i = 0; i < table.size(); ++i) {
                const Form &form = table[i];
                QByteArray &out = bytes[e][i];
                // UTF-8 bytes come from the table and other encodings ask the codec. An end the
                // codec cannot encode stays empty, so it marks no first byte and at() never
                // matches it.
                if (encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8WithBom)
                    out = QByteArray(form.utf8.data(), qsizetype(form.utf8.size()));
                else
                    out = TextCodec::encodeText(textOf(form), encoding).value_or(QByteArray());
                // firstBytes lets a scan skip any byte that no end begins with in that encoding.
                if (!out.isEmpty())
                    firstBytes[e][uchar(out.at(0))] = true;
            }
        }
    }
};

const Encoded &encoded()
{
    // Built once, on the first call; every later call shares it.
    static const Encoded all;
    return all;
}

} // namespace

namespace LineEnds {

QStringView text(LineEnd end)
{
    return textOf(formOf(end));
}

QByteArrayView bytes(LineEnd end, TextEncoding encoding)
{
    // The end's index in the table, found from where its form lies.
    return encoded().bytes[size_t(encoding)][size_t(&formOf(end) - table.data())];
}

const std::array<bool, 256> &firstBytes(TextEncoding encoding)
{
    return encoded().firstBytes[size_t(encoding)];
}

// UTF-8 bytes "\r\nx" give CrLf with size 2, because CrLf is tried before Cr.
std::optional<Found> at(QByteArrayView bytes, TextEncoding encoding)
{
    const auto &forms = encoded().bytes[size_t(encoding)];
    for (size_t i = 0; i < table.size(); ++i) {
        const QByteArray &form = forms[i];
        if (!form.isEmpty() && bytes.startsWith(form))
            return Found{table[i].end, form.size()};
    }
    return std::nullopt;
}

bool mayBeginWith(char32_t ch)
{
    for (const Form &form : table) {
        if (form.text[0] == ch)
            return true;
    }
    return false;
}

// Only single-character ends match, so '\r' gives Cr; whether it begins a CrLf is left to joins.
std::optional<LineEnd> startingWith(char32_t ch)
{
    for (const Form &form : table) {
        if (form.text.size() == 1 && form.text[0] == ch)
            return form.end;
    }
    return std::nullopt;
}

bool joins(char32_t first, char32_t second)
{
    for (const Form &form : table) {
        if (form.text.size() == 2 && form.text[0] == first && form.text[1] == second)
            return true;
    }
    return false;
}

} // namespace LineEnds
