/*
 * Makes every edit one replace of a range: it tells watchers aboutToChange, changes the lines,
 * records the step, then tells contentsReplaced and emits contentsChange. moveText and
 * replaceBeside build one replacement from kept stretches so each stays one undo step, and undo
 * and redo are told the same way through takeStep.
 */
#include "textbox/TextBoxDocument.h"

#include <algorithm>

TextBoxDocument::TextBoxDocument(QObject *parent) : QObject(parent) {}

void TextBoxDocument::setLines(TextLines lines)
{
    // Taken before the lines go, for the signal's count of removed characters.
    const qint64 removed = m_lines.characterCount();
    const bool wasModified = isModified();
    // Assigned, not replaced: a view may hold on to the lines.
    m_lines = std::move(lines);
    // Clearing sets the saved state to state 0 with nothing done, so the new text reads as
    // unchanged.
    m_history.clear();
    for (size_t i = 0; i < m_watchers.size(); ++i)
        m_watchers[i]->textReset();
    Q_EMIT contentsChange(0, removed, m_lines.characterCount());
    if (wasModified)
        Q_EMIT modificationChanged(false);
}

qint64 TextBoxDocument::replace(qint64 from, qint64 to, QStringView text, Kind kind,
                                const std::vector<TextLines::End> &ends)
{
    from = std::clamp<qint64>(from, 0, characterCount());
    to = std::clamp<qint64>(to, 0, characterCount());
    if (from > to)
        std::swap(from, to);
    // An empty range with no text is no edit: nothing is recorded or told.
    if (from == to && text.isEmpty())
        return from;
    const bool wasModified = isModified();
    tellAboutToChange(from, to);
    TextLines::Removed removed = m_lines.replace(from, to, text, ends);
    // Shared, not copied: the history keeps it. The step is recorded before the change is
    // told, so that whoever hears of it finds the history as it now is.
    const QString removedText = removed.text;
    m_history.record(from, std::move(removed), text, kind == Kind::Typed);
    if (kind != Kind::Typed)
        m_history.closeTyping();
    told(from, removedText, text, wasModified);
    return from + text.size();
}

std::vector<TextLines::End> TextBoxDocument::endsBetween(qint64 from, qint64 to) const
{
    std::vector<TextLines::End> ends;
    // The breaks inside from..to end the lines from from's line up to the one before to's line.
    for (qsizetype line = m_lines.lineAt(from); line < m_lines.lineAt(to); ++line)
        ends.push_back(m_lines.lineEnd(line));
    return ends;
}

// When text already holds an earlier appendKept's stretch, its ends already match its breaks and
// the resize keeps them.
void TextBoxDocument::appendKept(qint64 from, qint64 to, QString &text, std::vector<TextLines::End> &ends) const
{
    // The breaks of the text before it take the main end, as new ones do.
    ends.resize(size_t(text.count(QLatin1Char('\n'))));
    text += m_lines.text(from, to);
    const std::vector<TextLines::End> kept = endsBetween(from, to);
    ends.insert(ends.end(), kept.begin(), kept.end());
}

qint64 TextBoxDocument::moveText(qint64 from, qint64 to, qint64 position)
{
    const qint64 start = std::clamp<qint64>(std::min(from, to), 0, characterCount());
    const qint64 end = std::clamp<qint64>(std::max(from, to), 0, characterCount());
    // A position inside the range, its edges included, moves nothing.
    if (start == end || (position >= start && position <= end))
        return start;
    // The stretch from the text to position replaced by the same text in the new order: one
    // step to undo, and the breaks in it keep their ends.
    const bool down = position > end;
    QString text;
    std::vector<TextLines::End> ends;
    // Example: start 2, end 5, position 9. Characters 5..9 then 2..5 replace 2..9, and the moved
    // text now starts at 9 - 3 = 6.
    if (down) {
        appendKept(end, position, text, ends);
        appendKept(start, end, text, ends);
        replace(start, position, text, Kind::Whole, ends);
        return position - (end - start);
    }
    appendKept(start, end, text, ends);
    appendKept(position, start, text, ends);
    replace(position, end, text, Kind::Whole, ends);
    return position;
}

qint64 TextBoxDocument::replaceBeside(qint64 removeFrom, qint64 removeTo, qint64 from, qint64 to, QStringView text)
{
    if (removeFrom > removeTo)
        std::swap(removeFrom, removeTo);
    if (from > to)
        std::swap(from, to);
    // One replace over both, the characters between them put back as they were.
    QString put;
    std::vector<TextLines::End> ends;
    // The new text lies before the removal: text, then the kept characters up to removeFrom,
    // replace from..removeTo.
    if (to < removeFrom) {
        put = text.toString();
        appendKept(to, removeFrom, put, ends);
        replace(from, removeTo, put, Kind::Whole, ends);
        return from + text.size();
    }
    if (from > removeTo) {
        // Example: remove 2..4 and put "xy" over 6..7. The kept 4..6 then "xy" replace 2..7, and
        // "xy" ends at 2 + 4 = 6.
        appendKept(removeTo, from, put, ends);
        put += text;
        replace(removeFrom, to, put, Kind::Whole, ends);
        return removeFrom + put.size();
    }
    // When the ranges overlap or touch, the whole span between their outer ends is replaced by
    // text.
    const qint64 start = std::min(from, removeFrom);
    return replace(start, std::max(to, removeTo), text);
}

std::optional<qint64> TextBoxDocument::undo()
{
    return takeStep(false);
}

std::optional<qint64> TextBoxDocument::redo()
{
    return takeStep(true);
}

std::optional<qint64> TextBoxDocument::takeStep(bool redo)
{
    // The range is taken before the change, so watchers hear it in the text as it still stands.
    const std::optional<std::pair<qint64, qint64>> range = redo ? m_history.rangeToRedo() : m_history.rangeToUndo();
    if (!range)
        return std::nullopt;
    const bool wasModified = isModified();
    tellAboutToChange(range->first, range->second);
    const std::optional<EditHistory::Change> change = redo ? m_history.redo(m_lines) : m_history.undo(m_lines);
    if (!change)
        return std::nullopt;
    told(change->position, change->removed, change->inserted, wasModified);
    return change->position + change->inserted.size();
}

void TextBoxDocument::setModified(bool modified)
{
    const bool wasModified = isModified();
    if (modified)
        m_history.forgetSaved();
    else
        m_history.markSaved();
    if (isModified() != wasModified)
        Q_EMIT modificationChanged(isModified());
}

void TextBoxDocument::addWatcher(TextBoxDocumentWatcher *watcher)
{
    // A watcher added twice is kept once, so it hears each change once.
    if (std::find(m_watchers.begin(), m_watchers.end(), watcher) == m_watchers.end())
        m_watchers.push_back(watcher);
}

void TextBoxDocument::removeWatcher(TextBoxDocumentWatcher *watcher)
{
    m_watchers.erase(std::remove(m_watchers.begin(), m_watchers.end(), watcher), m_watchers.end());
}

void TextBoxDocument::tellAboutToChange(qint64 from, qint64 to)
{
    for (size_t i = 0; i < m_watchers.size(); ++i)
        m_watchers[i]->aboutToChange(from, to);
}

void TextBoxDocument::told(qint64 position, QStringView removed, QStringView added, bool wasModified)
{
    for (size_t i = 0; i < m_watchers.size(); ++i)
        m_watchers[i]->contentsReplaced(position, removed, added);
    // The signal follows the watchers, so views have caught up first. modificationChanged goes out
    // only when the flag flipped.
    Q_EMIT contentsChange(position, removed.size(), added.size());
    if (isModified() != wasModified)
        Q_EMIT modificationChanged(isModified());
}
