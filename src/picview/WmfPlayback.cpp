/*
 * Plays a metafile's drawing records onto a QPainter, or only measures them when no painter is
 * given. The constructor maps the header's frame onto the target and limits the work budget to the
 * part of the target that can show. run walks the records and dispatches each one through play's
 * table; records outside the table may create objects instead. Every player reads and changes
 * m_state, the device context. Any change to the window or clip is pushed to the painter through
 * applyTransform and applyClip, and every drawing goes through reachPixels first. reachPixels
 * records the drawn extent, charges the work and decides whether anything is painted.
 */
#include "picview/WmfPlayback.h"

#include "picview/WmfBitmap.h"
#include "picview/WmfFonts.h"
#include "picview/WmfText.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace {

// The record functions drawn or tracked here; the object-creating ones are listed in WmfObjects.h.
enum Function : quint16 {
    SaveDc = 0x001E, RestoreDc = 0x0127, SetWindowOrg = 0x020B, SetWindowExt = 0x020C,
    SetBkMode = 0x0102, SetBkColor = 0x0201, SetTextColor = 0x0209, SetPolyFillMode = 0x0106,
    SetTextAlign = 0x012E, MoveTo = 0x0214, LineTo = 0x0213, Rectangle = 0x041B, RoundRect = 0x061C,
    Ellipse = 0x0418, Arc = 0x0817, Pie = 0x081A, Chord = 0x0830, Polygon = 0x0324, Polyline = 0x0325,
    PolyPolygon = 0x0538, SetPixel = 0x041F, TextOut = 0x0521, ExtTextOut = 0x0A32, PatBlt = 0x061D,
    StretchDib = 0x0F43, DibStretchBlt = 0x0B41, DibBitBlt = 0x0940, IntersectClipRect = 0x0416,
    ExcludeClipRect = 0x0415, SelectObject = 0x012D, DeleteObject = 0x01F0,
};

// Further SaveDc records beyond this many saved states are ignored.
constexpr int maxSavedStates = 1024;
// Font sizes drawn are capped at this many pixels; measuring makes up the rest with a factor in
// text().
constexpr int maxFontPixels = 2000;

QColor colorRef(quint32 value)
{
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

} // namespace

// Between the constructor and run, m_transform stays default-built; run applies the first real
// mapping before any record is played.
WmfPlayback::WmfPlayback(const Wmf::Header &header, const QRectF &frame, const QRectF &target, QPainter *painter,
                         WmfFonts &fonts)
    : m_header(header), m_frame(frame), m_target(target), m_painter(painter), m_fonts(fonts),
      m_objects(header.objectCount), m_work(0)
{
    // The frame maps onto the target by separate scales and offsets. For a frame from 0 to 1000
    // across and a 200-pixel target at x 50, sx is 0.2 and a frame x of 500 lands at 150.
    const qreal sx = target.width() / frame.width();
    const qreal sy = target.height() / frame.height();
    m_frameToTarget = QTransform(sx, 0, 0, sy, target.left() - frame.left() * sx, target.top() - frame.top() * sy);
    m_area = target;
    if (m_painter) {
        m_base = m_painter->transform();
        const QPaintDevice *device = m_painter->device();
        const qreal ratio = device->devicePixelRatioF();
        // The device size is divided by its pixel ratio to get logical pixels, then brought into
        // the painter's base coordinates, so m_area is the part of the target that the device and
        // the painter's clip can show.
        QRectF onDevice = m_base.inverted().mapRect(QRectF(0, 0, device->width() / ratio, device->height() / ratio));
        if (m_painter->hasClipping())
            onDevice &= m_painter->clipBoundingRect();
        m_area &= onDevice;
    }
    // The budget is built from the cut-down area, so only pixels that can show are counted.
    m_work = WmfWork(m_area.width() * m_area.height());
    m_initialClip = QRegion(m_area.toAlignedRect());
    // Counted in frame units from the window origin, the records start at the frame's corner.
    if (header.mapping == Wmf::Mapping::WindowToFrame) {
        m_state.windowOrigin = frame.topLeft();
        m_state.windowExtent = frame.size();
    } else {
        m_state.windowExtent = QSizeF(1, 1);
    }
}

void WmfPlayback::run(const QByteArray &bytes)
{
    // Nothing visible means nothing to measure or draw, and no painter state is touched.
    if (m_area.isEmpty())
        return;
    if (m_painter) {
        m_painter->save();
        m_painter->setTransform(m_base);
        // The initial clip is intersected with any clip the caller already set, under the base
        // transform in which it was computed.
        m_painter->setClipRegion(m_initialClip, Qt::IntersectClip);
    }
    applyClip();
    applyTransform();
    WmfReader file(bytes.constData(), bytes.size());
    file.skip(m_header.recordsOffset);
    // The loop stops at the record limit, at a read failure or when the work budget is spent.
    for (int records = 0; records < Wmf::maxRecords && !file.failed() && !m_work.spent(); ++records) {
        const quint32 words = file.u32();
        const quint16 function = file.u16();
        // The size counts 16-bit words, including the six header bytes (three words); a smaller
        // size, or one that runs past the data, ends play.
        if (file.failed() || function == Wmf::EndOfFile || words < 3 || !file.has(qsizetype(words - 3) * 2))
            break;
        const qsizetype size = qsizetype(words - 3) * 2;
        // Each record gets its own reader bounded by its size, and the file reader then skips
        // exactly that size however much the player read. For example, words 5 gives 4 parameter
        // bytes.
        WmfReader record(file.here(), size);
        play(function, words, record);
        file.skip(size);
    }
    if (m_painter)
        m_painter->restore();
}

void WmfPlayback::applyTransform()
{
    const DcState &s = m_state;
    QTransform windowToFrame;
    if (m_header.mapping == Wmf::Mapping::FixedUnits) {
        const qreal ySign = m_header.yUp ? -1 : 1;
        // Under FixedUnits one window unit is one frame unit, flipped when y points up. With yUp
        // and origin (0, 1000), the point (10, 900) maps to (10, 100).
        windowToFrame = QTransform(1, 0, 0, ySign, -s.windowOrigin.x(), -ySign * s.windowOrigin.y());
    } else {
        // Otherwise the window extent stretches onto the frame, and a negative extent flips that
        // axis: an extent of 500 on a 1000-wide frame gives sx 2.
        const qreal sx = m_frame.width() / s.windowExtent.width();
        const qreal sy = m_frame.height() / s.windowExtent.height();
        windowToFrame = QTransform(sx, 0, 0, sy, m_frame.left() - s.windowOrigin.x() * sx,
                                   m_frame.top() - s.windowOrigin.y() * sy);
    }
    // The window-to-frame mapping is applied first, then frame to target; the painter also gets
    // the caller's base transform last.
    m_transform = windowToFrame * m_frameToTarget;
    if (m_painter)
        m_painter->setTransform(m_transform * m_base);
    // Pen widths depend on scale and brush tiles depend on m_transform, so both are rebuilt after
    // every mapping change.
    applyTools();
}

void WmfPlayback::applyTools()
{
    if (!m_painter)
        return;
    m_painter->setPen(Wmf::pen(m_state.pen, scale(), maxPenWidth()));
    m_painter->setBrush(currentBrush());
}

void WmfPlayback::applyClip()
{
    // Clips are kept in base coordinates, so the painter is switched to the base transform to set
    // one and then switched back.
    const QRegion &clip = m_state.clip ? *m_state.clip : m_initialClip;
    // m_clipBounds is kept even when measuring, because reachPixels cuts every shape to it.
    m_clipBounds = QRectF(clip.boundingRect());
    if (!m_painter)
        return;
    m_painter->setTransform(m_base);
    m_painter->setClipRegion(clip);
    m_painter->setTransform(m_transform * m_base);
}

qreal WmfPlayback::scale() const
{
    // m_transform holds only scales and offsets, so the larger axis scale stands for both; pens
    // are sized by it.
    return qMax(qAbs(m_transform.m11()), qAbs(m_transform.m22()));
}

qreal WmfPlayback::maxPenWidth() const
{
    // Never far wider than the target, whatever the pen asks.
    return 4 * qMax(m_target.width(), m_target.height()) + 1;
}

QBrush WmfPlayback::currentBrush() const
{
    // The tiles of a pattern lie in pixels from the target's corner, however the records scale.
    const QTransform tiles = QTransform::fromTranslate(m_target.left(), m_target.top()) * m_transform.inverted();
    return Wmf::brush(m_state.brush, {m_state.textColor, m_state.backColor, m_state.opaqueBack}, tiles);
}

bool WmfPlayback::reachPixels(const QRectF &bounds, qreal outline, qreal width, bool filled)
{
    // An unfilled shape drawn with no pen width would show nothing.
    if (!filled && width <= 0)
        return false;
    const qreal half = width / 2;
    // The shape is grown by half the pen width, which sticks out past its edges, and cut to the
    // clip.
    const QRectF visible = bounds.normalized().adjusted(-half, -half, half, half) & m_clipBounds;
    if (visible.isEmpty())
        return false;
    // The extent is grown even when measuring, and even when the budget then refuses the drawing.
    m_drawn |= visible;
    const qreal area = visible.width() * visible.height();
    // A fill costs its visible area, and an outline costs its length times the pen width but never
    // more than that area. For an unfilled 100 by 100 box with a 2-pixel pen, the visible area is
    // 102 by 102 and the cost is min(400 × 2, 10404) = 800.
    if (!m_work.takePixels((filled ? area : 0) + qMin(outline * width, area)))
        return false;
    // True only with a painter, so a measuring pass records and charges the drawing but paints
    // nothing.
    return m_painter != nullptr;
}

bool WmfPlayback::reachShape(const QRectF &bounds, qreal outline, bool filled)
{
    // A shape counts as filled only when the current brush fills.
    return reachPixels(bounds, outline, Wmf::penPixels(m_state.pen, scale(), maxPenWidth()),
                       filled && Wmf::fills(m_state.brush));
}

bool WmfPlayback::reachArea(const QRectF &bounds)
{
    return reachPixels(bounds, 0, 0, true);
}

qreal WmfPlayback::perimeter(const QRectF &logical) const
{
    // Measured in target pixels, as reachPixels counts the outline.
    const QRectF box = toTarget(logical);
    return 2 * (box.width() + box.height());
}

qreal WmfPlayback::length(const QPolygonF &points, bool closed) const
{
    // Each axis is scaled separately; this holds because m_transform has no rotation or shear.
    const qreal sx = m_transform.m11();
    const qreal sy = m_transform.m22();
    qreal total = 0;
    for (qsizetype i = 1; i < points.size(); ++i)
        total += std::hypot((points[i].x() - points[i - 1].x()) * sx, (points[i].y() - points[i - 1].y()) * sy);
    // The closing edge is added only when there are more than two points.
    if (closed && points.size() > 2)
        total += std::hypot((points.first().x() - points.last().x()) * sx, (points.first().y() - points.last().y()) * sy);
    return total;
}

std::optional<QPolygonF> WmfPlayback::polygon(WmfReader &r, int count)
{
    // The bytes for all points (four each) and the point budget are checked before any point is
    // read.
    if (count < 0 || !r.has(qsizetype(count) * 4) || !m_work.takePoints(count))
        return std::nullopt;
    QPolygonF points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        const qreal x = r.i16();
        const qreal y = r.i16();
        points << QPointF(x, y);
    }
    return points;
}

void WmfPlayback::selectObject(int index)
{
    const Wmf::GdiObject *object = m_objects.at(index);
    // An index with no object leaves every tool as it was.
    if (!object)
        return;
    if (const auto *pen = std::get_if<Wmf::PenObject>(object)) {
        m_state.pen = *pen;
    } else if (const auto *brush = std::get_if<Wmf::BrushObject>(object)) {
        m_state.brush = *brush;
    } else if (const auto *font = std::get_if<Wmf::FontObject>(object)) {
        // A font is only copied into the state; it takes effect when text is drawn.
        m_state.font = *font;
    }
    applyTools();
}

void WmfPlayback::setClip(const QRectF &logical, bool exclude)
{
    // With no clip set yet, the record narrows or cuts into the initial clip.
    const QRegion current = m_state.clip.value_or(m_initialClip);
    // Only the part inside the current clip counts, which keeps the numbers in range.
    const QRectF limit = QRectF(current.boundingRect()).adjusted(-1, -1, 1, 1);
    // The logical box is cut to the current clip's bounds before being rounded to integers, so
    // huge coordinates cannot overflow the integer rectangle.
    const QRect area = boxTarget(logical).intersected(limit).toAlignedRect();
    const QRegion next = exclude ? current.subtracted(area) : current.intersected(area);
    // If the budget refuses the region's rectangle count, the clip stays as it was.
    if (!m_work.takeClip(next.rectCount()))
        return;
    m_state.clip = next;
    applyClip();
}

void WmfPlayback::text(const WmfRecords::Text &record)
{
    if (!m_work.takeGlyphs(record.bytes.size()))
        return;
    // The font height is turned into target pixels, rounded and capped: height -12 with a y scale
    // of 0.5 gives 6 pixels.
    const qreal wanted = qAbs(m_state.font.height) * qAbs(m_transform.m22());
    const int pixels = int(qBound(1.0, std::round(wanted), qreal(maxFontPixels)));
    // Measuring, the text counts at the size asked for, beyond what is ever drawn.
    const qreal factor = m_painter ? 1.0 : qMax(wanted, 1.0) / pixels;
    // Only the fonts and matches this call newly makes are charged to the budget.
    const int fontsBefore = m_fonts.made() + m_fonts.matched();
    const WmfFonts::Text drawn = m_fonts.text(m_state.font, pixels, record.bytes);
    if (!m_work.takeFonts(m_fonts.made() + m_fonts.matched() - fontsBefore))
        return;
    const QString &string = drawn.characters;
    const QFontMetricsF &metrics = drawn.face->metrics;
    // A width asked for condenses or widens the characters to that average width.
    qreal stretch = 1;
    if (m_state.font.width != 0) {
        const qreal averageWidth = metrics.averageCharWidth() * factor;
        if (averageWidth > 0)
            stretch = qBound(1.0 / 64, qAbs(m_state.font.width) * qAbs(m_transform.m11()) / averageWidth, 64.0);
    }
    // Where the metafile gives each character's width, each is drawn where it says, whatever
    // the width of the font that stands in for the one it was made with.
    const QList<qreal> starts = Wmf::characterStarts(record.widths, string.size(), qAbs(m_transform.m11()));
    const qreal width =
        starts.isEmpty() ? metrics.horizontalAdvance(string) * factor * stretch : qMax(qreal(0), starts.last());
    // A positive height is the cell's, its ascent and descent shared as the font shares them.
    const qreal fontHeight = (drawn.face->ascent + drawn.face->descent) * factor;
    const qreal cellAsked = m_painter ? qBound(1.0, wanted, qreal(maxFontPixels)) : qMax(wanted, 1.0);
    // A negative font height takes the font's own ascent plus descent as the cell.
    const qreal height = m_state.font.height > 0 ? cellAsked : fontHeight;
    // The ascent scales by the same ratio as the cell: ascent 9 and descent 3 in a 16-pixel cell
    // give ascent 12.
    const qreal ascent = fontHeight > 0 ? drawn.face->ascent * factor * height / fontHeight : 0;
    // Aligned on the current position, the text moves it on, drawn or not.
    const bool fromCurrent = m_state.textAlign & Wmf::UpdateCurrentPosition;
    // placed.cell maps the cell's own coordinates, top-left at the origin, into target
    // coordinates.
    const Wmf::TextPlacement placed = Wmf::placeText(m_transform.map(fromCurrent ? m_state.position : record.at),
                                                     width, ascent, height, m_state.textAlign,
                                                     m_state.font.escapement);
    if (fromCurrent) {
        bool invertible = false;
        const QTransform toLogical = m_transform.inverted(&invertible);
        // The position is moved only when the mapping can be inverted; otherwise it stays where it
        // was.
        if (invertible)
            m_state.position = toLogical.map(placed.next);
    }
    const QRectF cell(0, 0, width, height);
    const std::optional<QRectF> opaque = record.opaque ? std::optional(boxTarget(*record.opaque)) : std::nullopt;
    // reachArea is true only with a painter, so past the return below m_painter is set.
    const bool paintOpaque = opaque && reachArea(*opaque);
    const bool paintText = reachArea(placed.cell.mapRect(cell));
    if (!paintOpaque && !paintText)
        return;
    m_painter->save();
    m_painter->setTransform(m_base);
    // ExtTextOut's opaque box is filled in target coordinates, before the text.
    if (paintOpaque)
        m_painter->fillRect(*opaque, m_state.backColor);
    if (paintText) {
        m_painter->setTransform(placed.cell * m_base);
        // Without a box, opaque background mode fills only the text's cell, under the cell
        // transform and before stretching, because the cell's width already includes the stretch.
        if (!opaque && m_state.opaqueBack)
            m_painter->fillRect(cell, m_state.backColor);
        m_painter->setPen(m_state.textColor);
        m_painter->setFont(*drawn.font);
        // The stretch is applied last, only to the characters.
        m_painter->setTransform(QTransform::fromScale(stretch, 1) * placed.cell * m_base);
        if (starts.isEmpty()) {
            m_painter->drawText(QPointF(0, ascent), string);
        } else {
            for (qsizetype i = 0; i < string.size(); ++i)
                m_painter->drawText(QPointF(starts.at(i) / stretch, ascent), QString(string.at(i)));
        }
    }
    m_painter->restore();
}

void WmfPlayback::drawDib(WmfReader &r, const WmfRecords::Blit &blit)
{
    const std::optional<WmfBitmap::DibHeader> header = WmfBitmap::dibHeader(r.here(), r.remaining());
    // The header is checked and the budget charged before the pixels are decoded.
    if (!header || !m_work.takeBitmap(header->pixels()) || !reachArea(boxTarget(blit.dest)))
        return;
    const QImage image = WmfBitmap::decodeDib(r.here(), r.remaining());
    if (image.isNull())
        return;
    QRectF from = blit.source;
    // Example: a 100-row image with a source top of 10 and height 20 reads rows from 70.
    if (header->height > 0) // bottom-up: the source's y counts from the bottom row
        from.moveTop(image.height() - blit.source.top() - blit.source.height());
    from = from.intersected(QRectF(image.rect()));
    // A source outside the image falls back to the whole image.
    if (from.isEmpty())
        from = QRectF(image.rect());
    // The destination is in logical units, placed by the painter's transform.
    m_painter->drawImage(blit.dest, image, from);
}

void WmfPlayback::play(quint16 function, quint32 words, WmfReader &r)
{
    using Player = void (WmfPlayback::*)(quint16, quint32, WmfReader &);
    struct RecordPlayer
    {
        quint16 function;
        Player play;
    };
    static constexpr RecordPlayer players[] = {
        {SaveDc, &WmfPlayback::playDcState},        {RestoreDc, &WmfPlayback::playDcState},
        {SetWindowOrg, &WmfPlayback::playWindow},   {SetWindowExt, &WmfPlayback::playWindow},
        {SetBkMode, &WmfPlayback::playMode},        {SetPolyFillMode, &WmfPlayback::playMode},
        {SetTextAlign, &WmfPlayback::playMode},     {SetBkColor, &WmfPlayback::playColor},
        {SetTextColor, &WmfPlayback::playColor},    {IntersectClipRect, &WmfPlayback::playClip},
        {ExcludeClipRect, &WmfPlayback::playClip},  {SelectObject, &WmfPlayback::playObject},
        {DeleteObject, &WmfPlayback::playObject},   {TextOut, &WmfPlayback::playText},
        {ExtTextOut, &WmfPlayback::playText},       {MoveTo, &WmfPlayback::playLine},
        {LineTo, &WmfPlayback::playLine},           {Rectangle, &WmfPlayback::playBox},
        {Ellipse, &WmfPlayback::playBox},           {RoundRect, &WmfPlayback::playBox},
        {Arc, &WmfPlayback::playArc},               {Pie, &WmfPlayback::playArc},
        {Chord, &WmfPlayback::playArc},             {Polygon, &WmfPlayback::playPoly},
        {Polyline, &WmfPlayback::playPoly},         {PolyPolygon, &WmfPlayback::playPolyPolygon},
        {SetPixel, &WmfPlayback::playPixel},        {PatBlt, &WmfPlayback::playPatternFill},
        {StretchDib, &WmfPlayback::playDib},        {DibStretchBlt, &WmfPlayback::playDib},
        {DibBitBlt, &WmfPlayback::playDib},
    };
    // A record not in the table goes on to readObject, which ignores any function that creates no
    // object.
    for (const RecordPlayer &player : players) {
        if (player.function == function) {
            (this->*player.play)(function, words, r);
            return;
        }
    }
    if (std::optional<Wmf::GdiObject> object = Wmf::readObject(function, r, m_work))
        m_objects.add(std::move(*object));
}

void WmfPlayback::playDcState(quint16 function, quint32, WmfReader &r)
{
    if (function == SaveDc) {
        // SaveDc records beyond the cap are ignored, and a later RestoreDc then counts only the
        // states kept.
        if (m_saved.size() < maxSavedStates)
            m_saved.push_back(m_state);
        return;
    }
    const int n = r.i16();
    // A negative n counts back from the latest state (-1 is the last saved); a positive n is
    // absolute (1 is the first). n 0 gives -1 and is ignored.
    const qsizetype keep = n < 0 ? qsizetype(m_saved.size()) + n : n - 1;
    if (r.failed() || keep < 0 || size_t(keep) >= m_saved.size())
        return;
    m_state = m_saved[size_t(keep)];
    // The restored state and all states saved after it are dropped.
    m_saved.resize(size_t(keep));
    // The clip is applied first; applyTransform then sets the restored transform and tools.
    applyClip();
    applyTransform();
}

void WmfPlayback::playWindow(quint16 function, quint32, WmfReader &r)
{
    const std::optional<QPointF> value = WmfRecords::point(r);
    if (!value)
        return;
    if (function == SetWindowOrg)
        m_state.windowOrigin = *value;
    else if (value->x() != 0 && value->y() != 0)
        m_state.windowExtent = QSizeF(value->x(), value->y());
    applyTransform();
}

void WmfPlayback::playMode(quint16 function, quint32, WmfReader &r)
{
    const int mode = r.u16();
    if (function == SetBkMode) {
        // Mode 2 is opaque; any other value is transparent.
        m_state.opaqueBack = mode == 2;
        // The tools are rebuilt only when the brush's look depends on the mode.
        if (Wmf::usesBackground(m_state.brush))
            applyTools();
    } else if (function == SetPolyFillMode)
        m_state.fillRule = mode == 2 ? Qt::WindingFill : Qt::OddEvenFill;
    else
        m_state.textAlign = mode;
}

void WmfPlayback::playColor(quint16 function, quint32, WmfReader &r)
{
    const QColor color = colorRef(r.u32());
    (function == SetBkColor ? m_state.backColor : m_state.textColor) = color;
    // Monochrome pattern brushes and hatches are drawn in these colours.
    if (Wmf::usesBackground(m_state.brush))
        applyTools();
}

void WmfPlayback::playClip(quint16 function, quint32, WmfReader &r)
{
    if (const std::optional<QRectF> box = WmfRecords::box(r))
        setClip(*box, function == ExcludeClipRect);
}

void WmfPlayback::playObject(quint16 function, quint32, WmfReader &r)
{
    const int index = r.u16();
    if (function == SelectObject)
        selectObject(index);
    else if (!r.failed())
        m_objects.remove(index);
}

void WmfPlayback::playText(quint16 function, quint32, WmfReader &r)
{
    const std::optional<WmfRecords::Text> record =
        function == TextOut ? WmfRecords::textOut(r) : WmfRecords::extTextOut(r);
    if (record)
        text(*record);
}

void WmfPlayback::playLine(quint16 function, quint32, WmfReader &r)
{
    const std::optional<QPointF> to = WmfRecords::point(r);
    if (!to)
        return;
    // MoveTo and LineTo both move the current position; only LineTo draws, from the old position.
    const QPointF from = std::exchange(m_state.position, *to);
    if (function == LineTo && reachShape(toTarget(QRectF(from, *to)), length({from, *to}, false), false))
        m_painter->drawLine(from, *to);
}

void WmfPlayback::playBox(quint16 function, quint32, WmfReader &r)
{
    // RoundRect's corner height and width come before the box.
    const qreal cornerHeight = function == RoundRect ? r.i16() : 0;
    const qreal cornerWidth = function == RoundRect ? r.i16() : 0;
    const std::optional<QRectF> given = WmfRecords::box(r);
    if (!given)
        return;
    const QRectF box = given->normalized();
    if (!reachShape(toTarget(box), perimeter(box), true))
        return;
    if (function == Rectangle)
        m_painter->drawRect(box);
    else if (function == Ellipse)
        m_painter->drawEllipse(box);
    else
        m_painter->drawRoundedRect(box, qAbs(cornerWidth) / 2, qAbs(cornerHeight) / 2);
}

void WmfPlayback::playArc(quint16 function, quint32, WmfReader &r)
{
    const std::optional<WmfRecords::ArcFigure> figure = WmfRecords::arcFigure(r);
    if (!figure || figure->box.isEmpty())
        return;
    const QRectF &box = figure->box;
    const QPointF centre = box.center();
    auto angle = [&centre](const QPointF &point) {
        // y is negated so the angle counts counterclockwise on screen, as QPainterPath's arc
        // angles do.
        return qRadiansToDegrees(std::atan2(-(point.y() - centre.y()), point.x() - centre.x()));
    };
    const qreal from = angle(figure->start);
    qreal span = angle(figure->end) - from;
    // The arc runs counterclockwise from start to end. Start 90° and end 0° give a 270° span, and
    // equal points give a full ellipse.
    if (span <= 0)
        span += 360;
    QPainterPath path;
    // A pie starts at the centre; a chord starts on the arc, and closing the path adds its
    // straight edge.
    if (function == Pie)
        path.moveTo(centre);
    else
        path.arcMoveTo(box, from);
    path.arcTo(box, from, span);
    if (function != Arc)
        path.closeSubpath();
    // An arc is only stroked, so it is neither charged for nor painted with a fill.
    if (!reachShape(toTarget(path.boundingRect()), perimeter(box), function != Arc))
        return;
    if (function == Arc)
        m_painter->strokePath(path, m_painter->pen());
    else
        m_painter->drawPath(path);
}

void WmfPlayback::playPoly(quint16 function, quint32, WmfReader &r)
{
    const std::optional<QPolygonF> points = polygon(r, r.i16());
    const bool closed = function == Polygon;
    if (!points || !reachShape(toTarget(points->boundingRect()), length(*points, closed), closed))
        return;
    if (closed)
        m_painter->drawPolygon(*points, m_state.fillRule);
    else
        m_painter->drawPolyline(*points);
}

void WmfPlayback::playPolyPolygon(quint16, quint32, WmfReader &r)
{
    const int count = r.i16();
    // All the counts must be present before any is read.
    if (count <= 0 || !r.has(qsizetype(count) * 2))
        return;
    std::vector<int> sizes;
    for (int i = 0; i < count; ++i)
        sizes.push_back(r.i16());
    QPainterPath path;
    // All polygons share one path, so the fill rule works across them and overlaps can leave
    // holes.
    path.setFillRule(m_state.fillRule);
    qreal outline = 0;
    for (int size : sizes) {
        const std::optional<QPolygonF> points = polygon(r, size);
        // One bad polygon drops the whole record.
        if (!points)
            return;
        outline += length(*points, true);
        path.addPolygon(*points);
        path.closeSubpath();
    }
    if (reachShape(toTarget(path.boundingRect()), outline, true))
        m_painter->drawPath(path);
}

void WmfPlayback::playPixel(quint16, quint32, WmfReader &r)
{
    const QColor color = colorRef(r.u32());
    const std::optional<QPointF> point = WmfRecords::point(r);
    if (!point)
        return;
    // One pixel, at any scale.
    const QPointF at = m_transform.map(*point);
    // The point is snapped to the pixel grid and filled under the base transform, so it covers one
    // pixel at any scale; the transform is restored afterwards.
    const QRectF pixel(std::floor(at.x()), std::floor(at.y()), 1, 1);
    if (!reachArea(pixel))
        return;
    m_painter->setTransform(m_base);
    m_painter->fillRect(pixel, color);
    m_painter->setTransform(m_transform * m_base);
}

void WmfPlayback::playPatternFill(quint16, quint32, WmfReader &r)
{
    const std::optional<WmfRecords::PatternFill> fill = WmfRecords::patternFill(r);
    if (!fill || !reachArea(toTarget(fill->box)))
        return;
    // These two raster operations fill black and white; any other fills with the current brush.
    if (fill->rop == 0x00000042)
        m_painter->fillRect(fill->box, Qt::black);
    else if (fill->rop == 0x00FF0062)
        m_painter->fillRect(fill->box, Qt::white);
    else
        m_painter->fillRect(fill->box, m_painter->brush());
}

void WmfPlayback::playDib(quint16 function, quint32 words, WmfReader &r)
{
    const std::optional<WmfRecords::Blit> blit =
        function == StretchDib ? WmfRecords::stretchDib(r) : WmfRecords::dibBlit(function, words, r);
    if (blit)
        drawDib(r, *blit);
}
