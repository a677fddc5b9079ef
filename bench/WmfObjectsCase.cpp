/*
 * Builds one metafile that creates 65535 pens and then deletes each of them. It times WmfPlayer's
 * inspect, once cold and then once per run. After that it takes turns timing a full play into a
 * 1000 x 1000 image against a minimal pass that only reads every record word. The read sum goes
 * into the notes, so the baseline pass has a result that is used.
 */
#include "WmfObjectsCase.h"

#include "BenchTools.h"
#include "WmfBytes.h"
#include "picview/WmfPlayer.h"
#include "picview/WmfReader.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

namespace {

// With the object table this many slots long, the count reaches the largest value a 16-bit field
// holds.
constexpr int objectCount = 65535;

// A placeable metafile of a 1 x 1 inch frame: every pen created, then every one deleted.
QByteArray makeMetafile()
{
    QByteArray records;
    for (int i = 0; i < objectCount; ++i)
        WmfBytes::addRecord(records, 0x02FA, {0, 1, 0, i & 0xff, 0}); // CREATEPENINDIRECT
    for (int i = 0; i < objectCount; ++i)
        WmfBytes::addRecord(records, 0x01F0, {i}); // DELETEOBJECT
    return WmfBytes::placeable(records, 1440, 1440, 1440, objectCount);
}

// Reads every record and every word of it, as the least any player must do.
quint64 readRecords(const QByteArray &bytes)
{
    WmfReader file(bytes.constData(), bytes.size());
    // Skips the placeable header and the standard header to reach the first record.
    file.skip(Wmf::placeableHeaderBytes + Wmf::metaHeaderBytes);
    quint64 sum = 0;
    while (!file.failed()) {
        const quint32 words = file.u32();
        const quint16 function = file.u16();
        // Stops at the end record (function 0), at a size below 3 (words - 3 would wrap around as
        // an unsigned value), or at a record that runs past the data.
        if (file.failed() || function == 0 || words < 3 || !file.has(qsizetype(words - 3) * 2))
            break;
        // A reader limited to this record's parameters, so a record cannot read into the next one.
        WmfReader record(file.here(), qsizetype(words - 3) * 2);
        while (record.remaining() >= 2)
            sum += record.u16();
        sum += function;
        file.skip(qsizetype(words - 3) * 2);
    }
    return sum;
}

} // namespace

namespace WmfObjectsCase {

BenchResult run(const Fixtures &, int runs)
{
    BenchResult result;
    const QByteArray bytes = makeMetafile();
    QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);

    QElapsedTimer timer;
    timer.start();
    std::optional<Wmf::Header> header = WmfPlayer::inspect(bytes);
    const double firstLoadMs = BenchTools::elapsedMs(timer);
    QList<double> loadMs;
    // Stops the repeats as soon as one inspect fails, and the error check below then reports it.
    for (int run = 0; run < runs && header; ++run) {
        timer.restart();
        header = WmfPlayer::inspect(bytes);
        loadMs.append(BenchTools::elapsedMs(timer));
    }
    if (!header) {
        result.error = QStringLiteral("the metafile is no picture");
        return result;
    }
    const auto play = [&] {
        // Clears the image before each play, so every play draws onto the same blank start.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        WmfPlayer::play(bytes, *header, painter, QRectF(image.rect()));
    };
    quint64 sum = 0;
    // Untimed first runs of both.
    play();
    sum += readRecords(bytes);
    // The order flips on each run: run 0 plays first, run 1 reads first. This spreads any effect
    // of going first across both sides.
    for (int run = 0; run < runs; ++run) {
        for (int side = 0; side < 2; ++side) {
            const bool ours = (run + side) % 2 == 0;
            timer.restart();
            if (ours)
                play();
            else
                sum += readRecords(bytes);
            (ours ? result.oursMs : result.baselineMs).append(BenchTools::elapsedMs(timer));
        }
    }
    // The record count includes the end record that placeable adds: 2 × 65535 + 1 = 131071.
    result.notes.append(QStringLiteral("%1 records, %2 bytes; the load (checking the file and measuring its work) "
                                       "took %3 ms the first time, then %4 ms (median); read sum %5")
                            .arg(2 * objectCount + 1)
                            .arg(bytes.size())
                            .arg(firstLoadMs, 0, 'f', 2)
                            .arg(BenchTools::median(loadMs), 0, 'f', 2)
                            .arg(sum));
    return result;
}

} // namespace WmfObjectsCase
