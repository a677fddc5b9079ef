/*
 * Decoding scans the bytes for their encoding, splits them into lines, and rejoins them with each
 * line's own end. Encoding gathers the encoder's pieces into one array.
 */
#include "support/TextFiles.h"

#include "textbox/TextEncoder.h"
#include "textbox/TextScan.h"

namespace TextFiles {

DecodedText decode(const QByteArray &bytes)
{
    TextScan scan;
    scan.add(bytes);
    const TextLines::Read read = TextLines::fromBytes(bytes, scan.encoding());
    return {read.lines.fileText(read.format.lineEnd), read.format};
}

std::optional<QByteArray> encode(const TextLines &lines, const TextFormat &format)
{
    TextEncoder encoder(lines, format);
    QByteArray out;
    out.reserve(encoder.size());
    for (;;) {
        const std::optional<QByteArrayView> piece = encoder.next();
        // No piece at all means the encoding cannot hold the text.
        if (!piece)
            return std::nullopt;
        // An empty piece marks the end of the output.
        if (piece->isEmpty())
            return out;
        out += *piece;
    }
}

} // namespace TextFiles
