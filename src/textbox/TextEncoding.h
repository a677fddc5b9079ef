#pragma once

// How a text file's bytes stand for its text. UTF-8 reads a byte that is part of no valid
// sequence as a character of its own (as the path codec does), so such a byte is written back
// as it was. UTF-16 is read from a file that begins with its byte-order mark, or, without one,
// from a file whose code units are mostly Latin-1 characters in one byte order (the other byte
// of each zero); UTF-32 only from a file that begins with its mark and holds nothing but
// characters.
enum class TextEncoding {
    Utf8,
    Utf8WithBom,
    Windows1252,
    Utf16LE,
    Utf16BE,
    Utf16LEWithoutBom,
    Utf16BEWithoutBom,
    Utf32LE,
    Utf32BE,
};
