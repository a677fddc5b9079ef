// Text files to text and back: encodings, line ends and the final line end; the pieces a
// load reads a file in.

#include "textbox/TextCodec.h"
#include "textbox/TextLines.h"
#include "textbox/TextScan.h"
#include "platform/PathCodec.h"
#include "support/FuzzSeeds.h"
#include "support/TextFiles.h"
#include "support/TestCase.h"

#include <QStringDecoder>
#include <QTest>

namespace {

// The character that stands for a byte of no UTF-8 sequence, as the path codec reads it.
QString rawByte(int byte)
{
    // Adds the byte to 0xDC00, so a byte 0xFF gives U+DCFF, the character the save rows further
    // down type as a stray byte's character; for bytes 0x80 to 0xFF the result is a lone low
    // surrogate between U+DC80 and U+DCFF.
    return QString(QChar(char16_t(0xDC00 + byte)));
}

} // namespace

// Registering the two enums with the meta-type system lets QTest take them as column types in
// addColumn and read them back with QFETCH; without it the decoding and scan tables would not
// compile.
Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(LineEnd)

class TextCodecTest : public TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Each slot named with _data fills a table for the slot of the same name without it, and
    // QtTest runs that test once per row.
    void unchangedTextGivesTheSameBytes_data();
    void unchangedTextGivesTheSameBytes();
    // Has no table: it loops over all 256 byte values itself.
    void everyByteSurvivesWindows1252();
    void decoding_data();
    void decoding();
    void savingAddsALineEndOnlyWhereTheFileHadOne_data();
    void savingAddsALineEndOnlyWhereTheFileHadOne();
    void charactersTheEncodingCannotHoldFailTheSave_data();
    void charactersTheEncodingCannotHoldFailTheSave();
    void scanKnowsEncodingAndLinesFirst_data();
    void scanKnowsEncodingAndLinesFirst();
    void anyPiecesGiveTheSameText_data();
    void anyPiecesGiveTheSameText();
    void textPutInHasPlainBreaks_data();
    void textPutInHasPlainBreaks();
};

// Each row is a whole file. Decoding it and encoding the text in the decoded format must give back
// every byte, including its marks, mixed line ends, a missing final line end, NULs and stray
// bytes.
void TextCodecTest::unchangedTextGivesTheSameBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The empty file must come back empty, with no mark or line end added.
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("UTF-8") << QByteArray("gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80\n");
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFline one\nline two\n");
    QTest::newRow("BOM only") << QByteArray("\xEF\xBB\xBF");
    // Builds the 128 bytes 0x80 to 0xFF and adds CR LF, 130 bytes in all.
    QTest::newRow("Windows-1252 bytes 0x80-0xFF") << [] {
        QByteArray high;
        for (int b = 0x80; b <= 0xFF; ++b)
            high.append(char(b));
        return high + "\r\n";
    }();
    QTest::newRow("undefined 1252 bytes and no-break space")
        << QByteArray("a\x81" "b\x8D" "c\x8F\x90\x9D" "d\xA0" "e\r\n");
    QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n\r\nthree\r\n");
    QTest::newRow("LF") << QByteArray("one\ntwo\n\nthree\n");
    QTest::newRow("CR") << QByteArray("one\rtwo\r\rthree\r");
    QTest::newRow("mixed CR LF and LF") << QByteArray("a\r\nb\nc\r\n");
    QTest::newRow("lone CR in an LF file") << QByteArray("a\nb\rc\n");
    QTest::newRow("LF CR, not CR LF") << QByteArray("a\n\rb\n\r");
    QTest::newRow("no final line end") << QByteArray("one\r\ntwo");
    QTest::newRow("U+2029 and U+2028") << QByteArray("a\xE2\x80\xA9" "b\xE2\x80\xA8" "c\n");
    QTest::newRow("U+FDD0 and U+FDD1") << QByteArray("a\xEF\xB7\x90" "b\xEF\xB7\x91" "c");
    // The explicit length 4 is needed because the constructor taking only a char pointer stops at
    // the first NUL and would keep "a" alone; each row below with a length passed does the same
    // for its NUL bytes.
    QTest::newRow("NUL byte") << QByteArray("a\0b\n", 4);
    QTest::newRow("NUL in Windows-1252") << QByteArray("\xE9\0\xE8\n", 4);
    QTest::newRow("only line ends") << QByteArray("\r\n\r\n");
    QTest::newRow("no-break space in UTF-8") << QByteArray("a\xC2\xA0" "b\n");
    QTest::newRow("UTF-8 with stray bytes") << QByteArray("caf\xC3\xA9\xFF\r\n\xC3\xA8\x80\xE2\x82\r\n");
    QTest::newRow("UTF-8 mark and a stray byte") << QByteArray("\xEF\xBB\xBF\xC3\xA9\xFE\n");
    QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFEx\0\xE9\0\r\0\n\0\x3D\xD8\x00\xDE\r\0\n\0", 18);
    QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\0x\0\xE9\0\r\0\n\xD8\x3D\xDE\x00", 14);
    QTest::newRow("UTF-16 lone surrogates") << QByteArray("\xFF\xFE\x00\xDC\x00\xD8", 6);
    // No NUL byte here, so the two bytes need no explicit length.
    QTest::newRow("UTF-16 mark only") << QByteArray("\xFF\xFE");
    QTest::newRow("UTF-16LE without a mark") << QByteArray("x\0\xE9\0\r\0\n\0\x3D\xD8\x00\xDE\n\0", 14);
    QTest::newRow("UTF-16BE without a mark") << QByteArray("\0x\0\xE9\0\r\0\n\xD8\x3D\xDE\x00\0\n", 14);
    QTest::newRow("UTF-32LE") << QByteArray("\xFF\xFE\0\0x\0\0\0\r\0\0\0\n\0\0\0\x00\xF6\x01\0\n\0\0\0", 24);
    QTest::newRow("UTF-32BE") << QByteArray("\0\0\xFE\xFF\0\0\0x\0\0\x20\x29\0\x01\xF6\x00", 16);
    // Here the mark starts with NUL bytes, so the length 4 is what keeps the row from being empty.
    QTest::newRow("UTF-32 mark only") << QByteArray("\0\0\xFE\xFF", 4);
    QTest::newRow("UTF-32 mark, a unit past U+10FFFF") << QByteArray("\xFF\xFE\0\0x\0\0\0\0\0\x11\0", 12);
}

// A row passes only if the encode gives a value and that value equals the input to the byte.
void TextCodecTest::unchangedTextGivesTheSameBytes()
{
    QFETCH(QByteArray, bytes);
    // Each file here is a seed of the load's fuzz target, as are those of the tests below.
    QVERIFY(FuzzSeeds::write("PANOPTRA_TEXT_CORPUS", bytes));
    // Decoding picks the encoding, main line end and final line end. The encode gets exactly that
    // format back, so nothing the file's bytes said is lost on the way.
    const TextFiles::DecodedText decoded = TextFiles::decode(bytes);
    const std::optional<QByteArray> saved = TextCodec::encode(decoded.text, decoded.format);
    // An empty optional from encode means the text did not fit the format, so every row here must
    // be one its own format can hold.
    QVERIFY(saved);
    // Hex with spaces makes a failure print the two byte lists, so the differing byte can be
    // found.
    QCOMPARE(saved->toHex(' '), bytes.toHex(' '));
}

void TextCodecTest::everyByteSurvivesWindows1252()
{
    // Each byte between two that are never UTF-8 (and make no UTF-16 file of whole code
    // units), so the file is read as Windows-1252.
    for (int b = 0; b < 256; ++b) {
        // Three bytes, an odd count, so the file cannot be UTF-16 of whole 2-byte units. For b =
        // 0x41 the file is FF 41 FF.
        const QByteArray bytes = QByteArray(1, char(0xFF)) + char(b) + char(0xFF);
        const TextFiles::DecodedText decoded = TextFiles::decode(bytes);
        QCOMPARE(decoded.format.encoding, TextEncoding::Windows1252);
        // Three characters for three bytes: each byte maps to exactly one UTF-16 unit, the bytes
        // 0x00 and 0xFF included.
        QCOMPARE(decoded.text.size(), 3);
        // value_or("-") turns a failed encode into a mismatch that QCOMPARE reports, rather than a
        // read of an empty optional.
        QCOMPARE(TextCodec::encode(decoded.text, decoded.format).value_or("-"), bytes);
    }
}

// Rows give the bytes, the text decode must return, and the format it must infer: encoding, the
// line end that counts most, and whether the last line had an end.
void TextCodecTest::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<LineEnd>("lineEnd");
    QTest::addColumn<bool>("finalLineEnd");
    // With no line end in the file the format still says Lf, and the final line end is false.
    QTest::newRow("plain ASCII is UTF-8") << QByteArray("abc") << "abc" << TextEncoding::Utf8 << LineEnd::Lf << false;
    QTest::newRow("UTF-8 letters") << QByteArray("\xC3\xA9t\xC3\xA9\n") << QStringLiteral("\u00E9t\u00E9\n")
                                   << TextEncoding::Utf8 << LineEnd::Lf << true;
    // The mark is not part of the text, yet the encoding keeps it, so a save writes it again.
    QTest::newRow("BOM is not text") << QByteArray("\xEF\xBB\xBFx\r\n") << "x\r\n" << TextEncoding::Utf8WithBom
                                     << LineEnd::CrLf << true;
    QTest::newRow("Latin-1 letter is 1252") << QByteArray("caf\xE9") << QStringLiteral("caf\u00E9")
                                            << TextEncoding::Windows1252 << LineEnd::Lf << false;
    QTest::newRow("euro sign 0x80") << QByteArray("\x80 5") << QStringLiteral("\u20AC 5")
                                    << TextEncoding::Windows1252 << LineEnd::Lf << false;
    QTest::newRow("overlong UTF-8 is not UTF-8") << QByteArray("\xC0\xAF") << QStringLiteral("\u00C0\u00AF")
                                                 << TextEncoding::Windows1252 << LineEnd::Lf << false;
    QTest::newRow("encoded surrogate is not UTF-8") << QByteArray("\xED\xA0\x80")
                                                    << QStringLiteral("\u00ED\u00A0\u20AC")
                                                    << TextEncoding::Windows1252 << LineEnd::Lf << false;
    QTest::newRow("cut UTF-8 sequence") << QByteArray("ab\xE2\x82") << QStringLiteral("ab\u00E2\u201A")
                                        << TextEncoding::Windows1252 << LineEnd::Lf << false;
    QTest::newRow("line ends stay in the text") << QByteArray("a\r\nb\rc\n") << "a\r\nb\rc\n" << TextEncoding::Utf8
                                                << LineEnd::CrLf << true;
    // Two CR LF against one LF makes CR LF the main end. The final line end is false because the
    // text ends in d.
    QTest::newRow("mostly CR LF") << QByteArray("a\r\nb\r\nc\nd") << "a\r\nb\r\nc\nd" << TextEncoding::Utf8
                                  << LineEnd::CrLf << false;
    // One CR LF and one LF: on a tie CR LF is chosen.
    QTest::newRow("CR LF wins a tie") << QByteArray("a\r\nb\n") << "a\r\nb\n" << TextEncoding::Utf8
                                      << LineEnd::CrLf << true;
    // Three LF against one CR LF gives Lf.
    QTest::newRow("mostly LF") << QByteArray("a\nb\nc\r\nd\n") << "a\nb\nc\r\nd\n" << TextEncoding::Utf8
                               << LineEnd::Lf << true;
    // Two CR against one LF gives Cr. The final line end is true although the file ends in an LF,
    // not in its main end.
    QTest::newRow("mostly CR") << QByteArray("a\rb\rc\n") << "a\rb\rc\n" << TextEncoding::Utf8 << LineEnd::Cr
                               << true;
    QTest::newRow("mostly U+2029") << QByteArray("a\xE2\x80\xA9" "b\xE2\x80\xA9" "c\n")
                                   << QStringLiteral("a\u2029b\u2029c\n") << TextEncoding::Utf8
                                   << LineEnd::ParagraphSeparator << true;
    // U+2028 is not counted as a line end, so this file has none: Lf and false.
    QTest::newRow("U+2028 ends no line") << QByteArray("a\xE2\x80\xA8" "b") << QStringLiteral("a\u2028b")
                                         << TextEncoding::Utf8 << LineEnd::Lf << false;
    QTest::newRow("ends in U+2029") << QByteArray("a\xE2\x80\xA9") << QStringLiteral("a\u2029") << TextEncoding::Utf8
                                    << LineEnd::ParagraphSeparator << true;
    QTest::newRow("those bytes in 1252 are letters") << QByteArray("\xE9t\xE9\xE2\x80\xA9")
                                                     << QStringLiteral("\u00E9t\u00E9\u00E2\u20AC\u00A9")
                                                     << TextEncoding::Windows1252 << LineEnd::Lf << false;
    // One stray byte in otherwise valid UTF-8 keeps the file UTF-8, and the byte is kept as
    // rawByte(0xFF) so a save can write it back.
    QTest::newRow("UTF-8 with a stray byte is UTF-8") << QByteArray("d\xC3\xA9j\xC3\xA0 \xFF\n")
                                                      << (QStringLiteral("d\u00E9j\u00E0 ") + rawByte(0xFF) + QStringLiteral("\n")) << TextEncoding::Utf8
                                                      << LineEnd::Lf << true;
    // A pair of Windows-1252 letters may well be valid UTF-8: one such pair is no more than
    // one stray byte.
    QTest::newRow("as many stray bytes as sequences") << QByteArray("Gru\xDF\x85\nStra\xDF" "e\n")
                                                      << QStringLiteral("Gru\u00DF\u2026\nStra\u00DF" "e\n")
                                                      << TextEncoding::Windows1252 << LineEnd::Lf << true;
    // The mark says UTF-8; as Windows-1252 it would be three letters, and saved as UTF-8 six bytes.
    QTest::newRow("the UTF-8 mark and more stray bytes") << QByteArray("\xEF\xBB\xBF" "caf\xE9 na\xEFve")
                                                         << (QStringLiteral("caf") + rawByte(0xE9) + QStringLiteral(" na")
                                                             + rawByte(0xEF) + QStringLiteral("ve"))
                                                         << TextEncoding::Utf8WithBom << LineEnd::Lf << false;
    // With one valid sequence more than stray bytes the file stays UTF-8, its stray byte kept as a
    // raw-byte character.
    QTest::newRow("one sequence more than stray bytes") << QByteArray("\xC3\xA9\xE2\x82\xAC\xE9")
                                                        << (QStringLiteral("\u00E9\u20AC") + rawByte(0xE9))
                                                        << TextEncoding::Utf8 << LineEnd::Lf << false;
    // With more stray bytes than sequences the file is read as Windows-1252, the valid pair
    // included.
    QTest::newRow("more stray bytes than sequences") << QByteArray("\xC3\xA9\xE9\xE8")
                                                     << QStringLiteral("\u00C3\u00A9\u00E9\u00E8")
                                                     << TextEncoding::Windows1252 << LineEnd::Lf << false;
    // With a UTF-16 mark, the CR LF found in 16-bit units sets the main end and the final line
    // end.
    QTest::newRow("UTF-16LE mark") << QByteArray("\xFF\xFEx\0\r\0\n\0", 8) << QStringLiteral("x\r\n")
                                   << TextEncoding::Utf16LE << LineEnd::CrLf << true;
    QTest::newRow("UTF-16BE mark") << QByteArray("\xFE\xFF\0x\x20\x29", 6) << QStringLiteral("x\u2029")
                                   << TextEncoding::Utf16BE << LineEnd::ParagraphSeparator << true;
    QTest::newRow("UTF-16LE without a mark") << QByteArray("x\0\r\0\n\0", 6) << QStringLiteral("x\r\n")
                                             << TextEncoding::Utf16LEWithoutBom << LineEnd::CrLf << true;
    // No line end in these units, so the defaults Lf and false stand.
    QTest::newRow("UTF-16BE without a mark") << QByteArray("\0x\0\xE9\x4E\x2D", 6) << QStringLiteral("x\u00E9\u4E2D")
                                             << TextEncoding::Utf16BEWithoutBom << LineEnd::Lf << false;
    // The length is even, but the units do not look like UTF-16, so the bytes fall back to
    // Windows-1252 and the NUL byte stays a NUL character.
    QTest::newRow("half the units Latin-1 is not UTF-16") << QByteArray("x\0\xE9\xE9", 4)
                                                          << QStringLiteral("x\0\u00E9\u00E9")
                                                          << TextEncoding::Windows1252 << LineEnd::Lf << false;
    // Five bytes cannot be whole UTF-16 units, and NUL bytes are valid UTF-8, so the file is UTF-8
    // with its NULs kept.
    QTest::newRow("an odd length is not UTF-16") << QByteArray("x\0y\0z", 5) << QStringLiteral("x\0y\0z")
                                                 << TextEncoding::Utf8 << LineEnd::Lf << false;
    // A UTF-32 mark with whole 4-byte units gives one character per unit, a character above U+FFFF
    // becoming a surrogate pair in the QString.
    QTest::newRow("UTF-32LE mark") << QByteArray("\xFF\xFE\0\0x\0\0\0\x00\xF6\x01\0\n\0\0\0", 16)
                                   << QStringLiteral("x\U0001F600\n") << TextEncoding::Utf32LE << LineEnd::Lf << true;
    // A lone CR as the only line end makes Cr the main end. The file ends in x, so the final line
    // end is false.
    QTest::newRow("UTF-32BE mark") << QByteArray("\0\0\xFE\xFF\0\0\0\r\0\0\0x", 12) << QStringLiteral("\rx")
                                   << TextEncoding::Utf32BE << LineEnd::Cr << false;
    // Not UTF-32 but for its mark: the UTF-16 mark holds, every unit kept.
    QTest::newRow("UTF-32LE mark, a surrogate unit") << QByteArray("\xFF\xFE\0\0x\0\0\0\x00\xD8\0\0", 12)
                                                     << (QString(QChar(0)) + QStringLiteral("x") + QChar(0) + QChar(0xD800) + QChar(0))
                                                     << TextEncoding::Utf16LE << LineEnd::Lf << false;
    // Six bytes are not whole 4-byte units, so the first two bytes count as a UTF-16LE mark and
    // the remaining four are read as two 16-bit units.
    QTest::newRow("UTF-32 mark, cut unit") << QByteArray("\xFF\xFE\0\0x\0", 6) << (QString(QChar(0)) + QStringLiteral("x"))
                                           << TextEncoding::Utf16LE << LineEnd::Lf << false;
}

// The seed is written before the expected values are fetched, so a bad row still leaves its bytes
// in the corpus.
void TextCodecTest::decoding()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(FuzzSeeds::write("PANOPTRA_TEXT_CORPUS", bytes));
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    QFETCH(LineEnd, lineEnd);
    QFETCH(bool, finalLineEnd);
    const TextFiles::DecodedText decoded = TextFiles::decode(bytes);
    // Each field is compared on its own, so a failure names the one that differs.
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.format.encoding, encoding);
    QCOMPARE(decoded.format.lineEnd, lineEnd);
    QCOMPARE(decoded.format.finalLineEnd, finalLineEnd);
}

// Rows give a file, the text after an edit, and the bytes a save must write in the format read
// from that file.
void TextCodecTest::savingAddsALineEndOnlyWhereTheFileHadOne_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QByteArray>("saved");
    // The file ended in CR LF, so a save of text whose end was deleted writes that CR LF back.
    QTest::newRow("last line end deleted comes back") << QByteArray("a\r\nb\r\n") << "a\r\nb" << QByteArray("a\r\nb\r\n");
    QTest::newRow("line typed at the end gets one") << QByteArray("a\n") << "a\nb" << QByteArray("a\nb\n");
    // The file had no final line end, so none is added to text typed at its end.
    QTest::newRow("file without one stays without") << QByteArray("a\rb") << "a\rbc" << QByteArray("a\rbc");
    // The text already ends in a line end, so nothing more is added.
    QTest::newRow("saving twice adds nothing") << QByteArray("x\r\n") << "x\r\n" << QByteArray("x\r\n");
    // The text ends in a lone CR, which counts as a line end even in an LF file, so no LF follows
    // it.
    QTest::newRow("a text ending in a lone CR has one") << QByteArray("a\n") << "a\r" << QByteArray("a\r");
    // The file's main end is CR (two against one LF), so the end added is CR, not the LF the file
    // last had.
    QTest::newRow("the main end is the one added") << QByteArray("a\rb\rc\n") << "a\rb\rc" << QByteArray("a\rb\rc\r");
}

void TextCodecTest::savingAddsALineEndOnlyWhereTheFileHadOne()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, edited);
    QFETCH(QByteArray, saved);
    const TextFormat format = TextFiles::decode(file).format;
    // Only the format comes from the file; the edited text is encoded as given.
    QCOMPARE(TextCodec::encode(edited, format).value_or("-"), saved);
    // A new document ends in a line end, in the form of this system.
    QCOMPARE(TextCodec::encode(QStringLiteral("new"), TextFormat()).value_or("-"), QByteArray("new\n"));
}

// The fits column says whether encode gives a value once the typed text is added to what the file
// held.
void TextCodecTest::charactersTheEncodingCannotHoldFailTheSave_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("fits");
    QTest::newRow("CJK in 1252") << QByteArray("caf\xE9") << QStringLiteral("\u4E2D") << false;
    // U+0080 fails in Windows-1252 while the euro sign fits: the encoding takes a character only
    // where its table has one, not by its Latin-1 code.
    QTest::newRow("C1 control that 1252 has a letter for") << QByteArray("caf\xE9") << QStringLiteral("\u0080") << false;
    QTest::newRow("euro in 1252") << QByteArray("caf\xE9") << QStringLiteral("\u20AC") << true;
    QTest::newRow("CJK in UTF-8") << QByteArray("plain") << QStringLiteral("\u4E2D") << true;
    // A lone surrogate cannot be written as UTF-8, whether it comes at the end or before another
    // character.
    QTest::newRow("lone surrogate at the end") << QByteArray("plain") << QString(QChar(0xD800)) << false;
    QTest::newRow("lone surrogate inside") << QByteArray("plain") << QString(QChar(0xDC00)) + QLatin1Char('x') << false;
    // U+DCFF, a stray byte's character from rawByte, does fit UTF-8: it is written back as the
    // byte it came from.
    QTest::newRow("a stray byte's character in UTF-8") << QByteArray("plain") << QString(QChar(0xDCFF)) << true;
    // The same character has no place in Windows-1252.
    QTest::newRow("a stray byte's character in 1252") << QByteArray("caf\xE9") << QString(QChar(0xDCFF)) << false;
    QTest::newRow("CJK in UTF-16") << QByteArray("\xFF\xFE") << QStringLiteral("\u4E2D") << true;
    // In UTF-16 a lone surrogate is written as the 16-bit unit it is, so the save succeeds.
    QTest::newRow("lone surrogate in UTF-16") << QByteArray("\xFE\xFF") << QString(QChar(0xD800)) << true;
    // Two bytes holding a letter and a NUL decode as UTF-16LE without a mark, and that format also
    // keeps a lone surrogate.
    QTest::newRow("lone surrogate in UTF-16 without a mark") << QByteArray("a\0", 2) << QString(QChar(0xDC00)) << true;
    QTest::newRow("a pair in UTF-32") << QByteArray("\xFF\xFE\0\0", 4) << QStringLiteral("\U0001F600") << true;
    // UTF-32 takes a proper pair as one code point, but neither a lone surrogate nor a stray
    // byte's character.
    QTest::newRow("lone surrogate in UTF-32") << QByteArray("\0\0\xFE\xFF", 4) << QString(QChar(0xD800)) << false;
    QTest::newRow("a stray byte's character in UTF-32") << QByteArray("\xFF\xFE\0\0", 4) << QString(QChar(0xDCFF))
                                                        << false;
}

void TextCodecTest::charactersTheEncodingCannotHoldFailTheSave()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, typed);
    QFETCH(bool, fits);
    const TextFiles::DecodedText decoded = TextFiles::decode(file);
    // Only whether encode gives a value is compared, not the bytes it gives.
    QCOMPARE(TextCodec::encode(decoded.text + typed, decoded.format).has_value(), fits);
}

// Rows give the encoding the scan must find and its line count, which is one more than the number
// of line ends.
void TextCodecTest::scanKnowsEncodingAndLinesFirst_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<qint64>("lines");
    // An empty file is UTF-8 with one, empty, line.
    QTest::newRow("empty file") << QByteArray() << TextEncoding::Utf8 << qint64(1);
    QTest::newRow("CR LF and LF") << QByteArray("a\r\nb\nc") << TextEncoding::Utf8 << qint64(3);
    // Three lone CRs end three lines, so four lines.
    QTest::newRow("lone CR") << QByteArray("a\rb\r\r") << TextEncoding::Utf8 << qint64(4);
    QTest::newRow("line ends only") << QByteArray("\n\n\n") << TextEncoding::Utf8 << qint64(4);
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF" "a\n") << TextEncoding::Utf8WithBom << qint64(2);
    // U+2029 and U+FDD0 each end a line, so this file has three.
    QTest::newRow("U+2029 and U+FDD0 end lines") << QByteArray("a\xE2\x80\xA9" "b\xEF\xB7\x90")
                                                 << TextEncoding::Utf8 << qint64(3);
    QTest::newRow("U+2028 does not") << QByteArray("a\xE2\x80\xA8" "b") << TextEncoding::Utf8 << qint64(1);
    // A sequence cut at the end of the file makes it Windows-1252; its one LF gives two lines.
    QTest::newRow("a cut sequence at the end") << QByteArray("ab\n\xE2\x82") << TextEncoding::Windows1252
                                               << qint64(2);
    QTest::newRow("a lone continuation byte") << QByteArray("a\x80") << TextEncoding::Windows1252 << qint64(1);
    // A single stray byte after valid sequences leaves the file UTF-8; one LF gives two lines.
    QTest::newRow("UTF-8 but for a stray byte") << QByteArray("\xC3\xA9\xC3\xA8\n\xFF") << TextEncoding::Utf8 << qint64(2);
    QTest::newRow("UTF-16LE, CR LF counted once") << QByteArray("\xFF\xFE\r\0\n\0\n\0\x0A\x0D", 10)
                                                  << TextEncoding::Utf16LE << qint64(3);
    QTest::newRow("UTF-16BE ends") << QByteArray("\xFE\xFF\0\r\x20\x29\xFD\xD0\x0D\x0A", 10)
                                   << TextEncoding::Utf16BE << qint64(4);
    // One byte after the mark makes an odd length that cannot be UTF-16, so the file is
    // Windows-1252 and its LF gives two lines.
    QTest::newRow("an odd byte after a UTF-16 mark") << QByteArray("\xFF\xFE\n") << TextEncoding::Windows1252
                                                     << qint64(2);
    QTest::newRow("UTF-16LE without a mark") << QByteArray("a\0\r\0\n\0\n\0\x0A\x0D", 10)
                                             << TextEncoding::Utf16LEWithoutBom << qint64(3);
    QTest::newRow("UTF-16BE without a mark") << QByteArray("\0a\0\r\x20\x29\0b\0\n", 10)
                                             << TextEncoding::Utf16BEWithoutBom << qint64(4);
    QTest::newRow("UTF-32LE, CR LF counted once") << QByteArray("\xFF\xFE\0\0\r\0\0\0\n\0\0\0\n\0\0\0\x0A\x0D\0\0", 20)
                                                  << TextEncoding::Utf32LE << qint64(3);
    QTest::newRow("UTF-32BE ends") << QByteArray("\0\0\xFE\xFF\0\0\0\r\0\0\x20\x29\0\0\xFD\xD1\0\0\x0D\x0A", 20)
                                   << TextEncoding::Utf32BE << qint64(4);
    // Read as UTF-16 after the mark: the units 0A 00 00 00 hold one line end, not three.
    QTest::newRow("UTF-32 mark, a unit that is no character") << QByteArray("\xFF\xFE\0\0\n\0\0\0\0\0\0\xFF", 12)
                                                              << TextEncoding::Utf16LE << qint64(2);
}

void TextCodecTest::scanKnowsEncodingAndLinesFirst()
{
    QFETCH(QByteArray, bytes);
    // The seed is written before the rest is fetched, as in the decoding test.
    QVERIFY(FuzzSeeds::write("PANOPTRA_TEXT_CORPUS", bytes));
    QFETCH(TextEncoding, encoding);
    QFETCH(qint64, lines);
    // Whole, and a byte at a time: a BOM, a CR LF or a sequence cut between two reads.
    TextScan whole;
    // One add with the whole file is compared below with a scan fed one byte at a time.
    whole.add(bytes);
    // This scan sees every CR LF, mark and multi-byte sequence split across add calls.
    TextScan bytewise;
    // Each byte is passed as its own one-byte view.
    for (const char c : bytes)
        bytewise.add(QByteArrayView(&c, 1));
    // The encoding first: until it is known, a file that may be UTF-16 counts the fewer lines.
    for (TextScan *scan : {&whole, &bytewise}) {
        // Both scans must agree with the row, not only with each other.
        QCOMPARE(scan->encoding(), encoding);
        QCOMPARE(scan->lineCount(), lines);
    }
}

// Rows mix marks, every line break, stray bytes and marks inside the text, so each piece size
// below cuts through some of them.
void TextCodecTest::anyPiecesGiveTheSameText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\rd\r\n\r\re\n");
    QTest::newRow("ends in a CR") << QByteArray("a\nb\r");
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\r\n\xF0\x9F\x98\x80\r\n");
    // Only the mark at the file's start is the encoding's; a later one is text.
    QTest::newRow("a second BOM is text") << QByteArray("\xEF\xBB\xBF" "a\xEF\xBB\xBF");
    QTest::newRow("a BOM starting a line is text") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a\n\xEF\xBB\xBF" "b\n");
    QTest::newRow("Windows-1252") << QByteArray("caf\xE9\r\n\x80\x81\r\x9F\n");
    // U+2028 is included but ends no line, so it must stay in the line's text.
    QTest::newRow("every break the box knows") << QByteArray("a\xE2\x80\xA9" "b\xEF\xB7\x90" "c\xEF\xB7\x91" "d\xE2\x80\xA8");
    QTest::newRow("UTF-8 with stray bytes") << QByteArray("\xC3\xA9\xC3\xA9\xC3\xA9\r\xF0\x9F\x98\r\n\xE2\x80\xA9\xFF\xC3\xA8\n");
    QTest::newRow("UTF-16LE, every break") << QByteArray("\xFF\xFE" "a\0\r\0\n\0\r\0\r\0\n\0\x29\x20\xD0\xFD\xD1\xFD" "b\0", 22);
    QTest::newRow("UTF-16BE, every break") << QByteArray("\xFE\xFF\0\r\0\n\0\n\0\r\x20\x29\xFD\xD0\xFD\xD1\0b", 18);
    QTest::newRow("UTF-16LE without a mark, every break") << QByteArray("a\0\r\0\n\0\r\0\r\0\n\0\x29\x20\xD0\xFD\xD1\xFD" "b\0c\0d\0", 24);
    // A mark inside a file without a mark at its start is text, not a change of byte order.
    QTest::newRow("UTF-16BE without a mark, a mark inside") << QByteArray("\0a\xFE\xFF\0\n\0b\0\r", 10);
    QTest::newRow("UTF-32LE, every break") << QByteArray("\xFF\xFE\0\0" "a\0\0\0\r\0\0\0\n\0\0\0\r\0\0\0\x29\x20\0\0\xD0\xFD\0\0\xD1\xFD\0\0\x00\xF6\x01\0", 36);
    QTest::newRow("UTF-32BE, a mark inside") << QByteArray("\0\0\xFE\xFF\0\0\xFE\xFF\0\0\0\n\0\x10\xFF\xFF", 16);
}

// What a load shows and saves does not depend on how the reads cut the file: the scan learns
// the same encoding and line count from any pieces, and the lines read from the bytes are
// the text decode gives, every byte-order mark after the file's own one kept.
void TextCodecTest::anyPiecesGiveTheSameText()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(FuzzSeeds::write("PANOPTRA_TEXT_CORPUS", bytes));
    // decode is the reference: the lines read from the bytes must give its format and text.
    const TextFiles::DecodedText decoded = TextFiles::decode(bytes);
    TextScan whole;
    whole.add(bytes);
    // fromBytes gets the encoding the scan found rather than finding one itself, so the scan and
    // decode must agree on it.
    const TextEncoding encoding = whole.encoding();
    const TextLines::Read read = TextLines::fromBytes(bytes, encoding);
    // Comparing whole formats checks the encoding, main line end and final line end together.
    QCOMPARE(read.format, decoded.format);
    // Given only the main line end, the lines must rebuild decode's exact text, mixed line ends
    // included.
    QCOMPARE(read.lines.fileText(read.format.lineEnd), decoded.text);
    // The line count known from the scan before reading must equal the count of lines read.
    QCOMPARE(whole.lineCount(), qint64(read.lines.lineCount()));

    // The text as decoders that know nothing of lines read it.
    const QByteArray fileText = bytes.sliced(TextCodec::byteOrderMark(encoding).size());
    // The reference decoder is chosen by encoding and code-unit size. ConvertInitialBom makes Qt
    // keep a leading mark as U+FEFF, so a mark right after the file's own one stays text, as
    // decode keeps it.
    QString plain;
    if (encoding == TextEncoding::Windows1252)
        plain = TextCodec::fromWindows1252(fileText);
    else if (TextCodec::codeUnitBytes(encoding) == 2)
        plain = QStringDecoder(TextCodec::isBigEndian(encoding) ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                               QStringConverter::Flag::ConvertInitialBom)
                    .decode(fileText);
    else if (TextCodec::codeUnitBytes(encoding) == 4)
        plain = QStringDecoder(TextCodec::isBigEndian(encoding) ? QStringConverter::Utf32BE : QStringConverter::Utf32LE,
                               QStringConverter::Flag::ConvertInitialBom)
                    .decode(fileText);
    else
        plain = PathCodec::decode(fileText);
    // The text equals what decoders with no idea of lines produce: decode neither drops nor adds
    // characters beyond the file's own mark.
    QCOMPARE(decoded.text, plain);
    // Unlike fileText, text joins the lines with LF alone.
    const QString text = read.lines.text();
    // One LF between each two lines gives the line count: three lines hold two LFs.
    QCOMPARE(text.count(QLatin1Char('\n')) + 1, read.lines.lineCount());
    // No other line break character may survive in the lines' text. U+2028 is not checked, as it
    // ends no line.
    for (const QChar other : {QChar(u'\r'), QChar(0x2029), QChar(0xFDD0), QChar(0xFDD1)})
        QVERIFY(!text.contains(other));

    // Sizes 1, 3 and 5 are odd, so their cuts fall inside 2- and 4-byte units as well as inside
    // UTF-8 sequences; size 2 cuts every 4-byte unit in half.
    for (const qsizetype size : {1, 2, 3, 5}) {
        TextScan pieces;
        // The last piece is shorter when the size does not divide the length: an 18-byte file in
        // pieces of 5 is read as 5, 5, 5 and 3.
        for (qsizetype from = 0; from < bytes.size(); from += size)
            pieces.add(QByteArrayView(bytes).sliced(from, std::min(size, bytes.size() - from)));
        // Every split must give the encoding and line count of the single whole add.
        QCOMPARE(pieces.encoding(), encoding);
        QCOMPARE(pieces.lineCount(), whole.lineCount());
    }
}

// Rows give text as it may come in and the same text with each line break turned into one LF.
void TextCodecTest::textPutInHasPlainBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    // U+2028 is not a line break, so it is left as it is.
    QTest::newRow("none") << QStringLiteral("a\u2028b") << QStringLiteral("a\u2028b");
    QTest::newRow("LF stays") << QStringLiteral("a\nb\n") << QStringLiteral("a\nb\n");
    // A CR LF becomes one LF, a lone CR becomes one LF, and the final CR becomes a final LF.
    QTest::newRow("CR LF and a lone CR") << QStringLiteral("a\r\nb\rc\n\r") << QStringLiteral("a\nb\nc\n\n");
    // U+2029, U+FDD0, U+FDD1, a lone CR and a CR LF each become one LF.
    QTest::newRow("every end of the table") << QStringLiteral("a\u2029b\uFDD0c\uFDD1d\r\r\n")
                                            << QStringLiteral("a\nb\nc\nd\n\n");
}

// Whatever ends a line in a file ends one in the box: put in, it reads back as those lines.
void TextCodecTest::textPutInHasPlainBreaks()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    // The conversion is checked first, on its own.
    QCOMPARE(TextCodec::withPlainLineBreaks(text), plain);
    TextLines lines(plain);
    // Saved in the default format and read back as UTF-8, the plain text must give the same lines.
    const TextLines::Read again = TextLines::fromBytes(TextFiles::encode(lines, TextFormat()).value_or("-"), TextEncoding::Utf8);
    QCOMPARE(again.lines.text(), lines.text() + (plain.endsWith(QLatin1Char('\n')) || plain.isEmpty() ? QString() : QStringLiteral("\n")));
}

// Runs the tests with a QCoreApplication, as nothing here needs widgets.
QTEST_GUILESS_MAIN(TextCodecTest)
#include "tst_textcodec.moc"
