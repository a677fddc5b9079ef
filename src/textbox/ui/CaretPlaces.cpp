#include "textbox/ui/CaretPlaces.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Edges nearer than this are one (a kerned pair's overlap, rounding).
constexpr qreal sameEdge = 1;

// Whether the row's text may be shown out of its reading order: a right-to-left line, or a
// character that starts a right-to-left run.
bool mayReorder(const QTextLayout &layout, const QTextLine &row)
{
    if (layout.textOption().textDirection() == Qt::RightToLeft)
        return true;
    const QString text = layout.text();
    const qsizetype end = std::min<qsizetype>(text.size(), row.textStart() + row.textLength());
    for (qsizetype i = row.textStart(); i < end; ++i) {
        char32_t ch = text.at(i).unicode();
        if (QChar::isHighSurrogate(ch) && i + 1 < end && text.at(i + 1).isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        switch (QChar::direction(ch)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirFSI:
            return true;
        default:
            break;
        }
    }
    return false;
}

// Where a cluster's glyphs stand on the row, by their advances, and which way its run reads.
struct Extent
{
    qreal left = std::numeric_limits<qreal>::max();
    qreal right = std::numeric_limits<qreal>::lowest();
    bool rightToLeft = false;
    bool found = false;

    qreal start() const { return rightToLeft ? right : left; }
    qreal end() const { return rightToLeft ? left : right; }
};

Extent extentOf(const QTextLayout &layout, const QTextLine &row, int from, int to)
{
    Extent extent;
    // A tab's glyph does not have the tab's width: no edges from it.
    if (layout.text().mid(from, to - from).contains(QLatin1Char('\t')))
        return extent;
    for (const QGlyphRun &run : row.glyphRuns(from, to - from)) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(glyphs);
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size() && i < advances.size(); ++i) {
            extent.left = std::min(extent.left, positions.at(i).x());
            extent.right = std::max(extent.right, positions.at(i).x() + advances.at(i).x());
            extent.found = true;
        }
        extent.rightToLeft = run.isRightToLeft();
    }
    return extent;
}

} // namespace

namespace CaretPlaces {

qreal xOf(const QTextLayout &layout, const QTextLine &row, int position)
{
    const qreal shown = row.cursorToX(position);
    const int start = row.textStart();
    const int end = start + row.textLength();
    if (position < start || position > end || start == end || !mayReorder(layout, row))
        return shown;
    // As xToCursor and cursorToX keep a caret within the row.
    const auto onRow = [&](qreal x) { return std::clamp(x, qreal(0), row.x() + row.width()); };
    const int before = position > start ? layout.previousCursorPosition(position) : start;
    const int after = position < end ? layout.nextCursorPosition(position) : end;
    const Extent previous = position > start ? extentOf(layout, row, before, position) : Extent();
    const Extent next = position < end ? extentOf(layout, row, position, after) : Extent();
    if ((position > start && !previous.found) || (position < end && !next.found))
        return shown;
    // The place's two edges: where the character before it ends, where the one after it begins.
    // A row's ends are where the line's own direction begins and ends it.
    qreal ending = previous.end();
    qreal beginning = next.start();
    if (position == start || position == end) {
        const Extent whole = extentOf(layout, row, start, end);
        if (!whole.found)
            return shown;
        const bool rightToLeft = layout.textOption().textDirection() == Qt::RightToLeft;
        (position == start ? ending : beginning) = (position == start) == rightToLeft ? whole.right : whole.left;
    } else if (std::min(previous.right, next.right) - std::max(previous.left, next.left) >= sameEdge) {
        // One glyph for both characters (a ligature): within it, as QTextLine shares it out.
        const qreal left = std::min(previous.left, next.left);
        const qreal right = std::max(previous.right, next.right);
        return shown >= left && shown <= right ? shown : onRow((left + right) / 2);
    }
    if (std::abs(ending - beginning) < sameEdge)
        return onRow(position == end ? ending : beginning);
    // Apart, the characters between the two edges are a run embedded deeper than the text on
    // the place's other side, and all on one side of the place; at a row's ends they are the
    // ones beside the place. The caret stands at the edge beside the text of the lower level,
    // where a character typed in the line's direction would go: after a run embedded before
    // the place, at the next character's start; before one embedded after it, at the previous
    // character's end.
    if (position == start || position == end)
        return onRow(position == start ? ending : beginning);
    const int between = row.xToCursor(ending + (beginning > ending ? 0.5 : -0.5), QTextLine::CursorOnCharacter);
    return onRow(between < position ? beginning : ending);
}

int positionAt(const QTextLayout &layout, const QTextLine &row, qreal x)
{
    const int found = row.xToCursor(x);
    if (!mayReorder(layout, row))
        return found;
    const int start = row.textStart();
    // A row the next one continues leaves its end to that one, as xToCursor does.
    const bool continued = row.lineNumber() + 1 < layout.lineCount();
    const int last = start + row.textLength() - (continued ? 1 : 0);
    // Where the two agree, xToCursor's answer stands: places at one x (blanks hanging past a
    // wrapped row's end) give the one it gives.
    int best = found;
    qreal distance = found >= start && found <= last ? std::abs(xOf(layout, row, found) - x)
                                                     : std::numeric_limits<qreal>::max();
    for (int position = start; position <= last;) {
        const qreal off = std::abs(xOf(layout, row, position) - x);
        if (off < distance) {
            best = position;
            distance = off;
        }
        const int next = layout.nextCursorPosition(position);
        if (next <= position)
            break;
        position = next;
    }
    return best;
}

} // namespace CaretPlaces
