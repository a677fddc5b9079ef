// What a save writes, in pieces: the same bytes as the whole, in pieces of a bounded size, for
// files still as they were read, edited, in every encoding, and emptied.

#include "textbox/TextEncoder.h"
#include "textbox/TextLines.h"
#include "textbox/TextScan.h"
#include "support/TestCase.h"
#include "support/TextFiles.h"
#include "support/UnicodeFiles.h"

#include <QTest>

#include <functional>

namespace {

// Runs a TextScan over all the bytes first and hands its encoding and line count to
// TextLines::fromBytes, so every test here reads a file the way the scan judged it.
TextLines::Read load(const QByteArray &bytes)
{
    TextScan scan;
    scan.add(bytes);
    return TextLines::fromBytes(bytes, scan.encoding(), scan.lineCount());
}

// Builds count lines that differ only in their number, each followed by end; each is about forty
// bytes, so 120'000 lines come to the 5 MiB the log row notes.
QByteArray logLines(int count, const char *end)
{
    QByteArray bytes;
    for (int line = 0; line < count; ++line)
        bytes += "2026-12-10 09:30:00 request " + QByteArray::number(line) + " handled" + end;
    return bytes;
}

// ASCII bytes as UTF-16LE, after the mark.
QByteArray utf16le(const QByteArray &ascii)
{
    // Starts with FF FE and follows each input byte with a zero byte, so "ab" gives FF FE 61 00 62
    // 00; only ASCII input gives the UTF-16LE of the same text.
    QByteArray bytes("\xFF\xFE");
    for (const char c : ascii)
        bytes.append(c).append('\0');
    return bytes;
}

// The pieces of a save, each checked against the bound, joined.
QByteArray joined(TextEncoder &encoder, bool *failed = nullptr)
{
    QByteArray all;
    // Each piece but the last fills the buffer; none goes much past it (one slice of a line
    // at most three bytes a character, and a line end), but a run of the file's own bytes,
    // which is no copy.
    const qsizetype most = 8 * TextEncoder::pieceBytes;
    // Size of the previous piece, -1 before the first, so a short piece is reported only once
    // another piece comes after it.
    qsizetype last = -1;
    for (;;) {
        // next() gives nullopt when encoding fails, an empty view once everything is out, and
        // otherwise the next piece.
        const std::optional<QByteArrayView> piece = encoder.next();
        // A failure returns what was joined so far; *failed is set only when the caller passed a
        // flag.
        if (!piece) {
            if (failed)
                *failed = true;
            return all;
        }
        // The empty view ends the join and is never appended.
        if (piece->isEmpty())
            return all;
        // Only a piece that turned out not to be the last must have filled the buffer; the final
        // piece may be any size.
        if (last >= 0 && last < TextEncoder::pieceBytes)
            qWarning("a piece of %lld bytes before the last", qlonglong(last));
        // qWarning rather than a check, so the join goes on to the end and the whole result can
        // still be compared.
        if (piece->size() > most)
            qWarning("a piece of %lld bytes", qlonglong(piece->size()));
        last = piece->size();
        all += *piece;
    }
}

using Edit = std::function<void(TextLines &)>;

} // namespace

// Lets QTest data columns hold the encoding enum and the std::function edits.
Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(Edit)

class TextEncoderTest : public TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls init() before every test function, so each one runs with
    // failOnUnexpectedWarnings() in place.
    void init() { failOnUnexpectedWarnings(); }
    void piecesMakeTheWholeSave_data();
    void piecesMakeTheWholeSave();
    void aCharacterTheEncodingCannotHoldEndsThePieces();
    void anEditChangesOnlyItsOwnLine_data();
    void anEditChangesOnlyItsOwnLine();
    void anEmptiedTextSavesAsAnEmptyFile_data();
    void anEmptiedTextSavesAsAnEmptyFile();
};

void TextEncoderTest::piecesMakeTheWholeSave_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<TextEncoding>("saveAs");
    // Leaves the lines exactly as read.
    const Edit none = [](TextLines &) {};
    const QByteArray log = logLines(120'000, "\n"); // about 5 MiB
    QTest::newRow("a log as it was read") << log << none << TextEncoding::Utf8;
    QTest::newRow("a log with a line typed in every thousand") << log << Edit([](TextLines &lines) {
        for (qsizetype line = 0; line < lines.lineCount(); line += 1000)
            lines.replace(lines.lineStart(line), lines.lineStart(line), QStringLiteral("\u00E9dit\u00E9 "));
    }) << TextEncoding::Utf8;
    QTest::newRow("a log with mixed ends, its main end given to new lines")
        << logLines(3, "\r\n") + logLines(2, "\r") + logLines(50'000, "\r\n") << Edit([](TextLines &lines) {
               lines.replace(lines.lineStart(2), lines.lineStart(2), QStringLiteral("new\nlines\n"));
           }) << TextEncoding::Utf8WithBom;
    QTest::newRow("a typed line of 3 MB, a pair at every slice's edge") << QByteArray("first\nlast\n")
                                                                         << Edit([](TextLines &lines) {
        QString typed;
        // Each round adds pieceBytes/4 - 1 letters and one surrogate pair, so the pair comes back
        // at the same spacing all through the line.
        while (typed.size() < 1'500'000)
            typed += QString(TextEncoder::pieceBytes / 4 - 1, QLatin1Char('x')) + QStringLiteral("\U0001F600");
        // Position 6 is just after "first\n", so the typed text goes at the start of "last".
        lines.replace(6, 6, typed);
    }) << TextEncoding::Utf8;
    QTest::newRow("UTF-16 with an edit") << utf16le(logLines(40'000, "\r\n")) << Edit([](TextLines &lines) {
        lines.replace(lines.lineStart(20'000), lines.lineStart(20'001), QStringLiteral("\u4E2D\U0001F600\n"));
    }) << TextEncoding::Utf16LE;
    // aCharacterTheEncodingCannotHoldEndsThePieces checks that these bytes read as Windows-1252;
    // saving them as UTF-8 re-encodes every line.
    QTest::newRow("Windows-1252 saved as UTF-8") << logLines(30'000, "\r\n").replace("request", "requ\xEAte")
                                                 << none << TextEncoding::Utf8;
    QTest::newRow("UTF-8 with stray bytes, edited") << logLines(30'000, "\n").replace("handled", "g\xC3\xA9r\xC3\xA9 \xFF")
                                                    << Edit([](TextLines &lines) {
                                                           lines.replace(lines.lineStart(7) + 3, lines.lineStart(7) + 3,
                                                                         QStringLiteral("\u2192"));
                                                       }) << TextEncoding::Utf8;
}

void TextEncoderTest::piecesMakeTheWholeSave()
{
    QFETCH(QByteArray, file);
    QFETCH(Edit, edit);
    QFETCH(TextEncoding, saveAs);
    TextLines::Read read = load(file);
    edit(read.lines);
    // Copies the read format and changes only the encoding, so line end and final line end stay as
    // read.
    TextFormat format = read.format;
    format.encoding = saveAs;
    // The reference: the whole file text with the main line end, encoded in one call.
    const std::optional<QByteArray> whole = TextCodec::encode(read.lines.fileText(format.lineEnd), format);
    QVERIFY(whole);
    TextEncoder encoder(read.lines, format);
    // The size must be known before any piece is taken.
    QCOMPARE(encoder.size(), whole->size());
    const QByteArray pieces = joined(encoder);
    QCOMPARE(pieces.size(), whole->size());
    // After the last piece next() must give an empty view; a nullopt there turns into "-", whose
    // size is 1, so it fails too.
    QVERIFY(pieces == *whole);
    // Once all is out, nothing more comes.
    QCOMPARE(encoder.next().value_or("-").size(), 0);
}

void TextEncoderTest::aCharacterTheEncodingCannotHoldEndsThePieces()
{
    TextLines::Read read = load(logLines(60'000, "\r\n").replace("request", "requ\xEAte"));
    QCOMPARE(read.format.encoding, TextEncoding::Windows1252);
    read.lines.replace(read.lines.lineStart(50'000), read.lines.lineStart(50'000), QStringLiteral("\u2192"));
    TextEncoder encoder(read.lines, read.format);
    bool failed = false;
    joined(encoder, &failed);
    QVERIFY(failed);
    // Once it has failed, the encoder keeps giving nullopt.
    QVERIFY(!encoder.next());
    // The whole-file encoder refuses the same text.
    QVERIFY(!TextFiles::encode(read.lines, read.format));
}

void TextEncoderTest::anEditChangesOnlyItsOwnLine_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<TextEncoding>("encoding");
    // typed at the end of the second line.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("saved");
    const QString lines = QStringLiteral("caf\u00E9 \U0001F600\r\nna\u00EFve\r\nend\r\n");
    const QString typed = QStringLiteral("\u00E9\U0001F600");
    const QString edited = QStringLiteral("caf\u00E9 \U0001F600\r\nna\u00EFve\u00E9\U0001F600\r\nend\r\n");
    // One row for each encoding in UnicodeFiles::all(), with the text before and after the edit
    // encoded the same way.
    for (const UnicodeFiles::Encoding &encoding : UnicodeFiles::all()) {
        QTest::newRow(encoding.name) << UnicodeFiles::bytes(lines, encoding) << encoding.encoding << typed
                                     << UnicodeFiles::bytes(edited, encoding);
    }
    // One valid pair and one stray byte: the pair is two letters of Windows-1252.
    QTest::newRow("as many pairs as stray bytes") << QByteArray("Gru\xDF\x85\nStra\xDF" "e\n")
                                                  << TextEncoding::Windows1252 << QStringLiteral("\u20AC")
                                                  << QByteArray("Gru\xDF\x85\nStra\xDF" "e\x80\n");
    // Two valid sequences against one stray byte make the file UTF-8: the typed U+20AC is written
    // in UTF-8 while the stray byte on its line stays as it was.
    QTest::newRow("a pair more than stray bytes") << QByteArray("Gru\xC3\x9F\xE2\x80\xA6\nStra\xDF" "e\n")
                                                  << TextEncoding::Utf8 << QStringLiteral("\u20AC")
                                                  << QByteArray("Gru\xC3\x9F\xE2\x80\xA6\nStra\xDF" "e\xE2\x82\xAC\n");
}

// Read as what it is, a file saves back as the same bytes; an edit changes its own line's bytes
// and nothing else, in the file's own encoding.
void TextEncoderTest::anEditChangesOnlyItsOwnLine()
{
    QFETCH(QByteArray, file);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);
    TextLines::Read read = load(file);
    // The scan must pick the row's encoding before any bytes are compared.
    QCOMPARE(read.format.encoding, encoding);
    TextEncoder unedited(read.lines, read.format);
    // Hex with spaces, so a mismatch shows which bytes differ.
    QCOMPARE(joined(unedited).toHex(' '), file.toHex(' '));

    TextLines &lines = read.lines;
    const qint64 end = lines.lineStart(1) + lines.lineLength(1);
    lines.replace(end, end, typed);
    TextEncoder encoder(lines, read.format);
    QCOMPARE(encoder.size(), saved.size());
    QCOMPARE(joined(encoder).toHex(' '), saved.toHex(' '));
}

void TextEncoderTest::anEmptiedTextSavesAsAnEmptyFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("emptied");
    QTest::addColumn<QByteArray>("saved");
    // The final CR LF goes with the text, and the save adds none to an empty text.
    QTest::newRow("lines, all deleted") << QByteArray("one\r\ntwo\r\n") << true << QByteArray();
    QTest::newRow("one line, deleted") << QByteArray("one") << true << QByteArray();
    QTest::newRow("an empty file as it was") << QByteArray() << false << QByteArray();
    QTest::newRow("a file of one line end as it was") << QByteArray("\n") << false << QByteArray("\n");
    QTest::newRow("UTF-8 with its mark, all deleted: the mark stays") << QByteArray("\xEF\xBB\xBFone\n") << true
                                                                      << QByteArray("\xEF\xBB\xBF");
    // Given a size of 6 because the bytes hold zeros.
    QTest::newRow("UTF-16, all deleted: the mark stays") << QByteArray("\xFE\xFF\0a\0\n", 6) << true
                                                         << QByteArray("\xFE\xFF");
}

void TextEncoderTest::anEmptiedTextSavesAsAnEmptyFile()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, emptied);
    QFETCH(QByteArray, saved);
    TextLines::Read read = load(file);
    // Removes every character, from 0 to characterCount().
    if (emptied)
        read.lines.replace(0, read.lines.characterCount(), QString());
    // Whether the file ended in a line end or not: a text with no characters gets none.
    for (const bool finalLineEnd : {true, false}) {
        TextFormat format = read.format;
        // The first round forces a final line end on and the second keeps the file's own, so both
        // settings must give the same bytes.
        format.finalLineEnd = finalLineEnd || read.format.finalLineEnd;
        // value_or("-") makes a failed encode differ from every expected value, the empty one
        // included.
        QCOMPARE(TextFiles::encode(read.lines, format).value_or("-"), saved);
        TextEncoder encoder(read.lines, format);
        QCOMPARE(encoder.size(), saved.size());
        // The one-call codec on fileText must agree with TextFiles::encode and with the encoder's
        // size.
        QCOMPARE(TextCodec::encode(read.lines.fileText(format.lineEnd), format).value_or("-"), saved);
    }
    // A new document too.
    QCOMPARE(TextFiles::encode(TextLines(), TextFormat()).value_or("-"), QByteArray());
}

// Runs the test class with a QCoreApplication instead of a GUI application.
QTEST_GUILESS_MAIN(TextEncoderTest)
#include "tst_textencoder.moc"
