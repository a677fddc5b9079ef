#pragma once

#include "textbox/TextCodec.h"
#include "textbox/TextLines.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A file's bytes read and written whole, as the editor reads and writes them in parts: what
// the tests and the fuzz target hold the editor's own reading and writing to.
namespace TextFiles {

struct DecodedText
{
    QString text; // as the file holds it, every line end as it was
    TextFormat format;
};

// The bytes read as the load reads them: the encoding the scan finds, the lines and their ends.
DecodedText decode(const QByteArray &bytes);
// What a save writes of lines in format, in one piece (TextEncoder gives it in pieces);
// nothing when the encoding cannot hold the text.
std::optional<QByteArray> encode(const TextLines &lines, const TextFormat &format);

} // namespace TextFiles
