/*
 * Checks a metafile's bytes once and then plays them onto a painter. inspect reads the header;
 * when it has no frame, a measuring play over a large logical plane supplies one. A second
 * measuring play at the picture's own pixel size rejects files whose drawing would use up the
 * allowed work. play then draws with the frame filling the target, reusing the fonts that inspect
 * made.
 */
#include "picview/WmfPlayer.h"

#include "picview/WmfFonts.h"
#include "picview/WmfPlayback.h"

namespace WmfPlayer {

namespace {
constexpr qreal pixelsPerInch = 96;
}

QSizeF pixelSize(const Wmf::Header &header)
{
    // For example, bounds of 2880 by 1440 at 1440 units per inch give 192 by 96 pixels.
    return QSizeF(header.bounds.size()) * (pixelsPerInch / header.unitsPerInch);
}

std::optional<Wmf::Header> inspect(const QByteArray &bytes, WmfFonts &fonts)
{
    std::optional<Wmf::Header> header = Wmf::readHeader(bytes);
    if (!header)
        return std::nullopt;
    if (header->bounds.isEmpty()) {
        // Played over the whole logical plane, in pixels at the picture's own size, what the
        // records draw is its frame.
        const qreal pixelsPerUnit = pixelsPerInch / header->unitsPerInch;
        // The plane runs from -2^20 to 2^20 units on each axis, centred on the logical origin.
        const QRectF plane(-qreal(1 << 20), -qreal(1 << 20), qreal(1 << 21), qreal(1 << 21));
        const QRectF planePixels(plane.topLeft() * pixelsPerUnit, plane.size() * pixelsPerUnit);
        WmfPlayback measure(*header, plane, planePixels, nullptr, fonts);
        measure.run(bytes);
        const QRectF drawn = measure.drawnBounds();
        // Converts back to frame units, rounded outward to whole units by toAlignedRect.
        header->bounds = QRectF(drawn.topLeft() / pixelsPerUnit, drawn.size() / pixelsPerUnit).toAlignedRect();
        if (measure.spent() || header->bounds.isEmpty())
            return std::nullopt;
    }
    const QSizeF pixels = pixelSize(*header);
    // The target is at least one pixel on each side, so a tiny picture still has a non-empty
    // target.
    WmfPlayback measure(*header, header->bounds, QRectF(0, 0, qMax(1.0, pixels.width()), qMax(1.0, pixels.height())),
                        nullptr, fonts);
    measure.run(bytes);
    if (measure.spent())
        return std::nullopt;
    return header;
}

std::optional<Wmf::Header> inspect(const QByteArray &bytes)
{
    WmfFonts fonts;
    return inspect(bytes, fonts);
}

void play(const QByteArray &bytes, const Wmf::Header &header, QPainter &painter, const QRectF &target,
          WmfFonts &fonts)
{
    if (header.bounds.isEmpty() || header.unitsPerInch <= 0 || target.isEmpty() || !target.isValid())
        return;
    WmfPlayback playback(header, header.bounds, target, &painter, fonts);
    playback.run(bytes);
}

void play(const QByteArray &bytes, const Wmf::Header &header, QPainter &painter, const QRectF &target)
{
    WmfFonts fonts;
    play(bytes, header, painter, target, fonts);
}

void play(const QByteArray &bytes, QPainter &painter, const QRectF &target)
{
    WmfFonts fonts;
    if (const std::optional<Wmf::Header> header = inspect(bytes, fonts))
        play(bytes, *header, painter, target, fonts);
}

} // namespace WmfPlayer
