#include "picview/WmfRecords.h"

namespace WmfRecords {

namespace {
constexpr quint16 dibStretchBlt = 0x0B41;
constexpr quint16 dibBitBlt = 0x0940;
// EXTTEXTOUT options: a clipping or an opaque rectangle follows; the opaque one is filled.
constexpr int rectangleOptions = 0x6;
constexpr int opaqueOption = 0x2;

// Four values stored bottom, right, top, left.
QRectF corners(WmfReader &r)
{
    const qreal bottom = r.i16(), right = r.i16(), top = r.i16(), left = r.i16();
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Four values stored height, width, y, x.
QRectF sized(WmfReader &r)
{
    const qreal h = r.i16(), w = r.i16(), y = r.i16(), x = r.i16();
    return QRectF(x, y, w, h);
}
} // namespace

std::optional<QPointF> point(WmfReader &r)
{
    const qreal y = r.i16();
    const qreal x = r.i16();
    return r.failed() ? std::nullopt : std::optional(QPointF(x, y));
}

std::optional<QRectF> box(WmfReader &r)
{
    const QRectF result = corners(r);
    return r.failed() ? std::nullopt : std::optional(result);
}

std::optional<Text> textOut(WmfReader &r)
{
    const int length = r.i16();
    if (length <= 0 || length > maxTextLength || !r.has(length + (length & 1)))
        return std::nullopt;
    Text text;
    text.bytes = r.bytes(length);
    r.skip(length & 1);
    const std::optional<QPointF> at = point(r);
    if (!at)
        return std::nullopt;
    text.at = *at;
    return text;
}

std::optional<Text> extTextOut(WmfReader &r)
{
    Text text;
    const std::optional<QPointF> at = point(r);
    const int length = r.i16();
    const int options = r.u16();
    if (options & rectangleOptions) {
        const qreal left = r.i16(), top = r.i16(), right = r.i16(), bottom = r.i16();
        if (options & opaqueOption)
            text.opaque = QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    if (r.failed() || !at || length <= 0 || length > maxTextLength || !r.has(length))
        return std::nullopt;
    text.at = *at;
    text.bytes = r.bytes(length);
    // The width of each byte's character may follow, after the string's padding byte.
    r.skip(length & 1);
    if (r.has(2 * qsizetype(length))) {
        text.widths.reserve(length);
        for (int i = 0; i < length; ++i)
            text.widths.append(r.i16());
    }
    return text;
}

std::optional<ArcFigure> arcFigure(WmfReader &r)
{
    // Points come as (y, x), the box as bottom, right, top, left.
    ArcFigure figure;
    const std::optional<QPointF> end = point(r);
    const std::optional<QPointF> start = point(r);
    figure.box = corners(r).normalized();
    if (r.failed() || !end || !start)
        return std::nullopt;
    figure.start = *start;
    figure.end = *end;
    return figure;
}

std::optional<PatternFill> patternFill(WmfReader &r)
{
    PatternFill fill;
    fill.rop = r.u32();
    fill.box = sized(r).normalized();
    return r.failed() ? std::nullopt : std::optional(fill);
}

std::optional<Blit> stretchDib(WmfReader &r)
{
    r.u32(); // raster operation
    r.u16(); // colour use
    Blit blit;
    blit.source = sized(r);
    blit.dest = sized(r);
    return r.failed() ? std::nullopt : std::optional(blit);
}

std::optional<Blit> dibBlit(quint16 function, quint32 words, WmfReader &r)
{
    // The short form of these records carries no bitmap.
    if (words == quint32((function >> 8) + 3))
        return std::nullopt;
    r.u32(); // raster operation
    Blit blit;
    if (function == dibStretchBlt) {
        blit.source = sized(r);
    } else {
        const qreal y = r.i16(), x = r.i16();
        blit.source.moveTo(x, y);
    }
    blit.dest = sized(r);
    if (function == dibBitBlt)
        blit.source.setSize(blit.dest.size());
    return r.failed() ? std::nullopt : std::optional(blit);
}

} // namespace WmfRecords
