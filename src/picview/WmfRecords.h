#pragma once

#include "picview/WmfReader.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

// The parameters of the drawing records, read from a record's bytes: nothing where they do not
// fit them. Coordinates are logical units, as the records give them.
namespace WmfRecords {

// A point stored as y, then x.
std::optional<QPointF> point(WmfReader &r);
// A box stored as bottom, right, top, left; as given, not normalized.
std::optional<QRectF> box(WmfReader &r);

struct Text
{
    QPointF at;
    QByteArray bytes;
    std::optional<QRectF> opaque;
    // Each byte's character's width, where the record gives them.
    QList<qint16> widths;
};
std::optional<Text> textOut(WmfReader &r);
std::optional<Text> extTextOut(WmfReader &r);
// The longest text a record may draw.
constexpr int maxTextLength = 8192;

// ARC, PIE and CHORD: the box and the points the figure starts and ends towards.
struct ArcFigure
{
    QRectF box;
    QPointF start;
    QPointF end;
};
std::optional<ArcFigure> arcFigure(WmfReader &r);

struct PatternFill
{
    quint32 rop = 0;
    QRectF box;
};
std::optional<PatternFill> patternFill(WmfReader &r);

// The rectangles of a bitmap record; its bitmap follows at the reader's position. Nothing for
// the short form of the blits, which carries no bitmap.
struct Blit
{
    QRectF source;
    QRectF dest;
};
std::optional<Blit> stretchDib(WmfReader &r);
std::optional<Blit> dibBlit(quint16 function, quint32 words, WmfReader &r);

} // namespace WmfRecords
