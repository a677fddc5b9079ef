/*
 * Reads the records that create a metafile's objects into plain descriptions, and turns those
 * descriptions into the toolkit's pens and brushes when they are selected. readObject reads a
 * record's parameters through WmfReader. Pattern brushes also charge their bitmap's pixels to
 * WmfWork and decode them with WmfBitmap. A pen or pattern-brush record that fails yields an
 * OtherObject, so the object still takes its slot. The player then calls pen, penPixels and brush
 * with its current scale, colours and mode; the descriptions hold no scale, so one object can be
 * selected under any mapping.
 */
#include "picview/WmfObjects.h"

#include "picview/WmfBitmap.h"
#include "picview/WmfReader.h"
#include "picview/WmfWork.h"

#include <QList>
#include <QPainter>

namespace Wmf {

namespace {

// Only the style numbers this file tests for are named; any other pen style draws as a solid pen.
enum PenStyle { NullPen = 5 };
enum BrushStyle { SolidBrush = 0, HollowBrush = 1, HatchedBrush = 2, PatternBrush = 3, DibPatternPtBrush = 6 };
// The colour-usage value under which a device-independent bitmap's colours are palette indexes.
constexpr int paletteColors = 1;

// The low byte is red, the next green, the next blue, and the top byte is dropped: 0x00112233
// gives red 0x33, green 0x22, blue 0x11.
QRgb colorRef(quint32 value)
{
    return qRgb(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

bool isPattern(int style)
{
    return style == PatternBrush || style == 5 || style == DibPatternPtBrush;
}

// The dashes of the styles dash, dot, dash-dot and dash-dot-dot, in pixels.
const QList<qreal> &dashPattern(int style)
{
    // These lengths count in pen widths, as the toolkit takes a dash pattern; a width-0 (cosmetic)
    // pen counts them in pixels. The index is style - 1, so callers pass only 1 to 4.
    static const QList<qreal> patterns[] = {{18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
    return patterns[style - 1];
}

// The fields are read in the record's order; orientation and the three precision and quality bytes
// are read past so that pitchAndFamily and the face land at their offsets.
FontObject readFont(WmfReader &r)
{
    FontObject font;
    font.height = r.i16();
    font.width = r.i16();
    font.escapement = r.i16();
    r.i16(); // orientation
    font.weight = r.i16();
    font.italic = r.u8() != 0;
    font.underline = r.u8() != 0;
    font.strikeOut = r.u8() != 0;
    font.charset = r.u8();
    r.skip(3); // precisions, quality
    font.pitchAndFamily = r.u8();
    // At most 32 bytes of face name, cut at the first NUL; a name with no NUL keeps every byte
    // read.
    font.face = r.bytes(qMin<qsizetype>(32, r.remaining()));
    const qsizetype end = font.face.indexOf('\0');
    if (end >= 0)
        font.face.truncate(end);
    return font;
}

// A brush of a device-independent bitmap. One made from a monochrome bitmap, or whose one-bit
// colours are palette indexes there is no palette for, takes the text and background colours.
GdiObject readDibPatternBrush(WmfReader &r, WmfWork &work)
{
    BrushObject brush;
    // Only a pattern-brush style is kept; any other value becomes a DIB pattern brush.
    brush.style = r.u16() == PatternBrush ? PatternBrush : DibPatternPtBrush;
    const int colorUsage = r.u16();
    const std::optional<WmfBitmap::DibHeader> header = WmfBitmap::dibHeader(r.here(), r.remaining());
    // The header is checked and the pixel count charged before anything is decoded, so a bitmap
    // over the budget is never decoded.
    if (r.failed() || !header || !work.takeBitmap(header->pixels()))
        return OtherObject{};
    // A one-bit bitmap counts as monochrome when the style is PatternBrush or its colours are
    // palette indexes; otherwise its own colour table is used.
    brush.monochrome = header->bitCount == 1 && (brush.style == PatternBrush || colorUsage == paletteColors);
    brush.pattern = brush.monochrome ? WmfBitmap::decodeMonochromeDib(r.here(), r.remaining())
                                     : WmfBitmap::decodeDib(r.here(), r.remaining());
    return brush;
}

// A brush of an old device-dependent bitmap: only monochrome ones mean the same everywhere.
GdiObject readPatternBrush(WmfReader &r, WmfWork &work)
{
    r.u16(); // type
    const int width = r.i16();
    const int height = r.i16();
    const int rowBytes = r.i16();
    const int planes = r.u8();
    const int bitsPerPixel = r.u8();
    // The 22 bytes skipped leave the reader at the bitmap's rows.
    r.skip(4 + 18); // the bitmap's pointer and reserved bytes
    // Only one plane of one bit per pixel is read. The product is taken in 64 bits: 32767 by 32767
    // gives about 1.07e9 with no overflow.
    if (r.failed() || planes != 1 || bitsPerPixel != 1 || width <= 0 || height <= 0
        || !work.takeBitmap(qint64(width) * height))
        return OtherObject{};
    BrushObject brush;
    brush.style = PatternBrush;
    brush.monochrome = true;
    brush.pattern = WmfBitmap::monochromeRows(r.here(), r.remaining(), width, height, rowBytes);
    return brush;
}

} // namespace

bool createsObject(quint16 function)
{
    switch (function) {
    case CreatePen:
    case CreateBrush:
    case CreateFont:
    case CreatePalette:
    case CreatePatternBrush:
    case DibCreatePatternBrush:
    case CreateRegion:
        return true;
    default:
        return false;
    }
}

// Each object-creating record yields some object, so the object table's numbering stays in step
// with the file.
std::optional<GdiObject> readObject(quint16 function, WmfReader &r, WmfWork &work)
{
    if (!createsObject(function))
        return std::nullopt;
    switch (function) {
    case CreatePen: {
        PenObject pen;
        pen.style = r.u16();
        pen.width = r.i16();
        r.i16();
        pen.color = colorRef(r.u32());
        if (r.failed())
            return OtherObject{};
        return pen;
    }
    case CreateBrush: {
        BrushObject brush;
        brush.style = r.u16();
        brush.color = colorRef(r.u32());
        brush.hatch = r.u16();
        // A pattern needs a bitmap, which this record cannot carry: its colour fills.
        if (isPattern(brush.style))
            brush.style = SolidBrush;
        return brush;
    }
    case CreateFont:
        return readFont(r);
    case DibCreatePatternBrush:
        return readDibPatternBrush(r, work);
    case CreatePatternBrush:
        return readPatternBrush(r, work);
    default:
        // Palettes and regions.
        return OtherObject{};
    }
}

bool fills(const BrushObject &brush)
{
    // A hollow brush never fills, and neither does a pattern brush whose tile failed to decode.
    return brush.style != HollowBrush && !(isPattern(brush.style) && brush.pattern.isNull());
}

qreal penPixels(const PenObject &object, qreal scale, qreal maxWidth)
{
    // Only the low four bits hold the style; the bits above them hold the cap and join that pen()
    // reads.
    if ((object.style & 0xf) == NullPen)
        return 0;
    // The width counts as at least one pixel and at most maxWidth. For example, width 10000 at
    // scale 1 into a 100 by 50 target gives maxWidth 401, so 401 pixels.
    return qBound(1.0, qAbs(object.width) * scale, qMax(1.0, maxWidth));
}

QPen pen(const PenObject &object, qreal scale, qreal maxWidth)
{
    const int style = object.style & 0xf;
    if (style == NullPen)
        return QPen(Qt::NoPen);
    const bool thin = qAbs(object.width) * scale < 1;
    // The pixel width is divided back by scale because the painter's transform scales it again:
    // width 3 at scale 2 is 6 pixels, set as width 3. A width of 0 makes a cosmetic pen, one pixel
    // at any transform.
    QPen pen(QColor(object.color), thin ? 0 : penPixels(object, scale, maxWidth) / qMax(scale, 1e-9));
    // Dashes are set only for widths of at most one logical unit; wider pens stay solid whatever
    // their style.
    if (qAbs(object.width) <= 1 && style >= 1 && style <= 4)
        pen.setDashPattern(dashPattern(style));
    if (!thin) {
        static const Qt::PenCapStyle caps[] = {Qt::RoundCap, Qt::SquareCap, Qt::FlatCap};
        static const Qt::PenJoinStyle joins[] = {Qt::RoundJoin, Qt::BevelJoin, Qt::MiterJoin};
        // The cap sits in bits 8 to 11 and the join in bits 12 to 15. Index 0 is round, 1 is
        // square or bevel, 2 is flat or miter, and anything higher falls back to round.
        const int cap = (object.style >> 8) & 0xf;
        const int join = (object.style >> 12) & 0xf;
        pen.setCapStyle(cap < 3 ? caps[cap] : Qt::RoundCap);
        pen.setJoinStyle(join < 3 ? joins[join] : Qt::RoundJoin);
    }
    return pen;
}

bool usesBackground(const BrushObject &object)
{
    return object.monochrome || object.style == HatchedBrush;
}

QBrush brush(const BrushObject &object, const BrushBackground &background, const QTransform &patternTransform)
{
    if (!fills(object))
        return QBrush(Qt::NoBrush);
    if (object.style == HatchedBrush) {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // A hatch index outside 0 to 5 fills solid in the brush colour.
        const bool known = object.hatch >= 0 && object.hatch < 6;
        const QBrush lines(QColor(object.color), known ? hatches[object.hatch] : Qt::SolidPattern);
        // In transparent mode the toolkit's hatch brush already leaves the gaps unpainted.
        if (!known || !background.opaque)
            return lines;
        // The toolkit's hatches repeat every eight pixels: one tile of the lines over the
        // background colour.
        QImage tile(8, 8, QImage::Format_RGB32);
        tile.fill(background.back);
        QPainter painter(&tile);
        painter.fillRect(tile.rect(), lines);
        painter.end();
        QBrush opaque(tile);
        opaque.setTransform(patternTransform);
        return opaque;
    }
    if (!isPattern(object.style))
        return QBrush(QColor(object.color));
    // A monochrome tile is recoloured on each call, which is why the player rebuilds the brush
    // when the text or background colour changes.
    QBrush brush(object.monochrome ? WmfBitmap::twoColoured(object.pattern, background.text, background.back)
                                   : object.pattern);
    brush.setTransform(patternTransform);
    return brush;
}

} // namespace Wmf
