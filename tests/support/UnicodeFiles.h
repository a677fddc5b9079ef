#pragma once

#include "textbox/TextEncoding.h"

#include <QByteArray>
#include <QString>
#include <QStringConverter>

#include <vector>

// Text files in the Unicode encodings the editor reads, made by Qt's own encoder, so that a
// fixture does not come from the code it tests.
namespace UnicodeFiles {

struct Encoding
{
    const char *name;
    QStringConverter::Encoding qt;
    bool mark;
    // What the editor reads such a file as.
    TextEncoding encoding;
};

// Each encoding, with its byte-order mark and without it where the editor can tell it so.
const std::vector<Encoding> &all();
QByteArray bytes(const QString &text, const Encoding &encoding);

} // namespace UnicodeFiles
