#pragma once

#include <QtGlobal>

class QTextLayout;
class QTextLine;

// Where the caret at a place of a row shows, and which place a click on the row gives, so that
// the two agree in a row of both directions.
//
// Qt 6.4's QTextLine::cursorToX shows a place where a run of the other direction begins or ends
// at one of the place's two edges (after the character before it, before the one after it), at
// times two places at one x and none at the other edge, and xToCursor often gives back the other
// place, a run's width away. Here the edges come from where the glyphs stand, and each place
// shows at an edge of its own: at a change of direction, the edge beside the text of the lower
// bidi level, where a character typed in the line's direction would go. A click gives the place
// whose caret shows nearest. Rows with no right-to-left text are QTextLine's alone; a tab's glyph
// has no tab's width, so a place beside a tab shows where QTextLine puts it.
namespace CaretPlaces {

// Where the caret at position (of the layout) shows on row, in the layout's coordinates.
qreal xOf(const QTextLayout &layout, const QTextLine &row, int position);
// The place on row whose caret shows nearest to x; the end of a row the next one continues is
// the next row's.
int positionAt(const QTextLayout &layout, const QTextLine &row, qreal x);

} // namespace CaretPlaces
