// The text box's layouts: each line's LineLayout, kept under the line's number through edits
// above it, its rows counted, and painting; the rest of the box is in TextBox.cpp.
#include "textbox/ui/TextBox.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Every line's style gets this tab stop, so all lines share it.
constexpr qreal tabStop = 80;
// Lines, and characters, laid out and kept beyond those shown; more are dropped at a paint.
constexpr size_t keptLayouts = 2000;
// keepLayoutsShown trims only once the map holds more than keptLayouts lines or their laid-out
// characters pass this; below both, nothing is dropped.
constexpr qsizetype keptCharacters = 256 * 1024;

} // namespace

qreal TextBox::layoutWidth() const
{
    // The viewport's width less a margin each side, never below 1, so a viewport narrower than two
    // margins still has a positive wrap width.
    return std::max(1, viewport()->width() - 2 * margin);
}

// Returns the cached layout of line, or builds one from the line's text and preedit and stores it
// under the line number. The method is const but fills the cache, so any call may add to
// m_layouts.
LineLayout &TextBox::layoutOf(qsizetype line) const
{
    const auto found = m_layouts.find(line);
    if (found != m_layouts.end())
        return *found->second;
    const LineLayout::Style style{font(), layoutWidth(), m_rowHeight, tabStop, m_averageCharWidth};
    auto layout = std::make_unique<LineLayout>(lines().line(line), style, preeditOf(line));
    // The reference points at the heap object the map owns, so it stays good across later inserts
    // until that entry is erased.
    LineLayout &made = *m_layouts.emplace(line, std::move(layout)).first->second;
    countRows(line, made);
    return made;
}

// Writes the layout's current row count into m_rows. Callers count again after asking a layout for
// rows or drawing it, since that may change rows().
void TextBox::countRows(qsizetype line, LineLayout &layout) const
{
    m_rows.setRows(line, layout.rows());
}

int TextBox::rowsOf(qsizetype line) const
{
    // A cached layout was counted when made; counting again keeps m_rows current if its rows
    // changed since.
    LineLayout &layout = layoutOf(line);
    countRows(line, layout);
    return layout.rows();
}

LineLayout::Row TextBox::rowOf(qsizetype line, int row) const
{
    LineLayout &layout = layoutOf(line);
    const LineLayout::Row found = layout.rowAt(row);
    countRows(line, layout);
    return found;
}

LineLayout::Row TextBox::rowShowing(qsizetype line, qint64 column) const
{
    LineLayout &layout = layoutOf(line);
    const LineLayout::Row found = layout.rowOf(column);
    countRows(line, layout);
    return found;
}

// Sums over every cached layout. keepLayoutsShown only calls it once the layout count is within
// its limit.
qsizetype TextBox::layoutCharacters() const
{
    qsizetype characters = 0;
    for (const auto &[line, layout] : m_layouts)
        characters += layout->laidOutCharacters();
    return characters;
}

void TextBox::forgetLayouts()
{
    m_layouts.clear();
    // Every line's row count is reset, since no layout remains to count wrapped rows.
    m_rows.reset(lines().lineCount());
}

void TextBox::forgetLayoutFrom(qint64 position)
{
    // A line with no cached layout is left to be built on demand.
    const qsizetype line = lines().lineAt(position);
    const auto found = m_layouts.find(line);
    if (found == m_layouts.end())
        return;
    // The old layout is moved out before erasing, so layoutOf finds no entry and builds anew. It
    // still hands the new one its segments before position's column, so work ahead of the edit is
    // reused.
    const std::unique_ptr<LineLayout> earlier = std::move(found->second);
    m_layouts.erase(found);
    LineLayout &layout = layoutOf(line);
    layout.takeSegmentsBefore(*earlier, position - lines().lineStart(line));
    countRows(line, layout);
}

void TextBox::renumberLayouts(qsizetype first, qsizetype removed, qsizetype added)
{
    // Lines first to first+removed-1 were replaced by added lines. Their layouts go, and each
    // later one moves up by added-removed: first 10, removed 2, added 5 drops 10 and 11 and makes
    // 12 into 15.
    m_layouts.erase(m_layouts.lower_bound(first), m_layouts.lower_bound(first + removed));
    const qsizetype shift = added - removed;
    if (shift == 0)
        return;
    // Map keys cannot be changed in place. Moving every later entry out first keeps a positive
    // shift from landing on an entry still to move.
    std::vector<std::pair<qsizetype, std::unique_ptr<LineLayout>>> after;
    for (auto it = m_layouts.lower_bound(first + removed); it != m_layouts.end(); it = m_layouts.erase(it))
        after.emplace_back(it->first + shift, std::move(it->second));
    for (auto &[line, layout] : after)
        m_layouts.emplace_hint(m_layouts.end(), line, std::move(layout));
}

void TextBox::layOutAnew()
{
    // The top line stays on top, shown from its first row.
    const qsizetype top = m_top.line;
    forgetLayouts();
    setTop({top, 0});
}

void TextBox::keepLayoutsShown(const std::vector<ShownRows> &shown)
{
    // Nothing is trimmed when no line was shown, or while both limits still hold.
    if (shown.empty() || (m_layouts.size() <= keptLayouts && layoutCharacters() <= keptCharacters))
        return;
    const qsizetype first = shown.front().line;
    const qsizetype last = shown.back().line;
    // The shown lines run in order from first to last, so this keeps exactly their layouts.
    for (auto it = m_layouts.begin(); it != m_layouts.end();)
        it = it->first < first || it->first > last ? m_layouts.erase(it) : std::next(it);
    for (const ShownRows &rows : shown) {
        if (const auto found = m_layouts.find(rows.line); found != m_layouts.end())
            found->second->dropSegmentsOutside(rows.first, rows.last);
    }
}

void TextBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const QRect area = event->rect();
    const int height = viewport()->height();
    const qint64 selFrom = selectionStart();
    const qint64 selTo = selectionEnd();
    const bool caret = hasFocus() && m_caretShown && !m_readOnly;
    LineLayout::Marks marks;
    marks.highlight = palette().brush(QPalette::Highlight);
    marks.highlightedText = palette().brush(QPalette::HighlightedText);
    marks.breakWidth = QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' '));
    // Lines laid out since the last paint may have more rows than counted, and the text's end
    // may have come up.
    keepTextInView();
    std::vector<ShownRows> shown;
    // The top line starts m_top.row rows above the margin, so its shown row lands at the margin.
    qreal y = margin - qreal(m_top.row) * m_rowHeight;
    for (qsizetype line = m_top.line; line < lines().lineCount() && y < height; ++line) {
        LineLayout &layout = layoutOf(line);
        const qint64 start = lines().lineStart(line);
        const qint64 end = start + lines().lineLength(line);
        marks.selectionFrom = selFrom - start;
        marks.selectionTo = selTo - start;
        // The line's end counts as its own, so a caret after the last character is drawn on this
        // line.
        marks.caret = caret && m_position >= start && m_position <= end ? m_position - start : -1;
        marks.drop = m_dropAt >= start && m_dropAt <= end ? m_dropAt - start : -1;
        layout.draw(painter, QPointF(margin, y), area, marks);
        countRows(line, layout);
        // Rows above the margin are not shown: y -30, margin 4 and row height 17 give first row 2.
        // The last row is rounded up, so a partly shown bottom row counts.
        const int firstShown = int(std::max<qreal>(0, (margin - y) / m_rowHeight));
        const int lastShown = int(std::ceil((height - y) / m_rowHeight));
        shown.push_back({line, firstShown, lastShown});
        // The rows are read after drawing, which may have laid out more of the line.
        y += qreal(layout.rows()) * m_rowHeight;
    }
    // Laying out what is shown may have changed the rows of the text: the bar follows.
    updateScrollBar();
    // Trimming comes after the loop, so the layouts built during this paint are among those kept.
    keepLayoutsShown(shown);
}
