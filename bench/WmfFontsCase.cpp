#include "WmfFontsCase.h"

#include "BenchTools.h"
#include "WmfBytes.h"
#include "picview/WmfFonts.h"
#include "picview/WmfPlayer.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <memory>

namespace {

constexpr int textCount = 24000;
constexpr int distinctFonts = 3600;
// Steps through every distinct font, in an order far from the records'.
constexpr int fontStride = 7919;
constexpr int frameUnits = 12000;
constexpr int unitsPerInch = 1440;

// Faces, their character set and four bytes of text in it.
struct FaceText
{
    const char *face;
    int charset;
    const char *bytes;
};
constexpr FaceText faceTexts[] = {
    {"Arial", 0, "Ab12"},
    {"Times New Roman", 0, "Qy34"},
    {"Courier New", 0, "Wg56"},
    {"Tahoma", 238, "Zj78"},
    {"MS Mincho", 128, "\x93\xfa\x96\x7b"},
    {"SimSun", 134, "\xd6\xd0\xce\xc4"},
    {"Batang", 129, "\xc7\xd1\xb1\xdb"},
    {"MingLiU", 136, "\xa4\xa4\xa4\xe5"},
};
constexpr int faceCount = int(std::size(faceTexts));
constexpr int heights = 25;
// The reference's one font: the East Asian face's of the middle height, upright, regular, so
// that it draws the same kinds of characters at the records' usual size.
constexpr int referenceFont = 4 + faceCount * (heights / 2);

// CREATEFONTINDIRECT of distinct font number index.
QByteArray fontRecord(int index)
{
    const FaceText &face = faceTexts[index % faceCount];
    const int rest = index / faceCount;
    const int height = 60 + 12 * (rest % heights);
    const int style = rest / heights;
    QByteArray params;
    for (int word : {-height, 0, 0, 0, 400 + 300 * (style % 3)})
        WmfBytes::addWord(params, word);
    params.append(char((style / 3) % 2));  // italic
    params.append(char(style / 6 == 1));   // underline
    params.append(char(style / 6 == 2));   // strike-out
    params.append(char(face.charset));
    params.append(QByteArray(4, '\0'));
    params.append(QByteArray(face.face).leftJustified(32, '\0', true));
    QByteArray record;
    WmfBytes::addRawRecord(record, 0x02FB, params);
    return record;
}

// Each text made, selected, drawn and deleted in its own font record: font number fontOf(i).
template<typename FontOf>
QByteArray makeMetafile(FontOf fontOf)
{
    QByteArray records;
    WmfBytes::addRecord(records, 0x0102, {1}); // SETBKMODE transparent
    for (int i = 0; i < textCount; ++i) {
        const int font = fontOf(i);
        records.append(fontRecord(font));
        WmfBytes::addRecord(records, 0x012D, {0}); // SELECTOBJECT
        QByteArray params;
        WmfBytes::addWord(params, 4);
        params.append(faceTexts[i % faceCount].bytes, 4);
        WmfBytes::addWord(params, 300 + (i / 40) % 39 * 300); // y
        WmfBytes::addWord(params, (i % 40) * 300);            // x
        WmfBytes::addRawRecord(records, 0x0521, params);       // TEXTOUT
        WmfBytes::addRecord(records, 0x01F0, {0});             // DELETEOBJECT
    }
    return WmfBytes::placeable(records, frameUnits, frameUnits, unitsPerInch, 2);
}

// A loaded picture: its bytes, header and the fonts the load made.
struct Loaded
{
    QByteArray bytes;
    std::optional<Wmf::Header> header;
    std::shared_ptr<WmfFonts> fonts = std::make_shared<WmfFonts>();
};

Loaded load(const QByteArray &bytes, double &ms)
{
    QElapsedTimer timer;
    timer.start();
    Loaded loaded{bytes, std::nullopt};
    loaded.header = WmfPlayer::inspect(bytes, *loaded.fonts);
    ms = BenchTools::elapsedMs(timer);
    return loaded;
}

double play(const Loaded &picture, QImage &image)
{
    QElapsedTimer timer;
    timer.start();
    image.fill(Qt::white);
    QPainter painter(&image);
    WmfPlayer::play(picture.bytes, *picture.header, painter, QRectF(image.rect()), *picture.fonts);
    painter.end();
    return BenchTools::elapsedMs(timer);
}

// A play onto a PDF page the size of the picture at 1200 dots per inch, as a print-out.
double print(const Loaded &picture)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setResolution(1200);
    QElapsedTimer timer;
    timer.start();
    QPainter painter(&writer);
    const qreal side = qreal(frameUnits) / unitsPerInch * 1200;
    WmfPlayer::play(picture.bytes, *picture.header, painter, QRectF(0, 0, side, side), *picture.fonts);
    painter.end();
    return BenchTools::elapsedMs(timer);
}

} // namespace

namespace WmfFontsCase {

BenchResult run(const Fixtures &, int runs)
{
    BenchResult result;
    double manyFirstLoadMs = 0;
    double oneFirstLoadMs = 0;
    const Loaded many = load(makeMetafile([](int i) { return (i * fontStride) % distinctFonts; }), manyFirstLoadMs);
    const Loaded one = load(makeMetafile([](int) { return referenceFont; }), oneFirstLoadMs);
    if (!many.header || !one.header) {
        result.error = QStringLiteral("the metafile is no picture");
        return result;
    }
    QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    // Untimed first plays of both.
    play(many, image);
    play(one, image);
    for (int run = 0; run < runs; ++run) {
        for (int side = 0; side < 2; ++side) {
            const bool ours = (run + side) % 2 == 0;
            (ours ? result.oursMs : result.baselineMs).append(play(ours ? many : one, image));
        }
    }
    // Loads of fresh pictures, the system's own font caches warm by now.
    QList<double> manyLoadMs;
    QList<double> oneLoadMs;
    for (int run = 0; run < qMin(runs, 3); ++run) {
        double ms = 0;
        load(many.bytes, ms);
        manyLoadMs.append(ms);
        load(one.bytes, ms);
        oneLoadMs.append(ms);
    }
    const double manyFirstPrintMs = print(many);
    const double manyPrintMs = print(many);
    const double onePrintMs = print(one);
    result.notes.append(QStringLiteral("%1 texts in %2 distinct fonts, %3 bytes; the first load took %4 ms (one "
                                       "font: %5 ms), a fresh load %6 ms (one font: %7 ms)")
                            .arg(textCount)
                            .arg(distinctFonts)
                            .arg(many.bytes.size())
                            .arg(manyFirstLoadMs, 0, 'f', 1)
                            .arg(oneFirstLoadMs, 0, 'f', 1)
                            .arg(BenchTools::median(manyLoadMs), 0, 'f', 1)
                            .arg(BenchTools::median(oneLoadMs), 0, 'f', 1));
    result.notes.append(QStringLiteral("a print-sized play at 1200 dpi took %1 ms the first time, then %2 ms (one "
                                       "font: %3 ms); %4 fonts made in all")
                            .arg(manyFirstPrintMs, 0, 'f', 1)
                            .arg(manyPrintMs, 0, 'f', 1)
                            .arg(onePrintMs, 0, 'f', 1)
                            .arg(many.fonts->made()));
    return result;
}

} // namespace WmfFontsCase
