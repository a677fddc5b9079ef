// The text box's edits: replacing text, undo and redo, the clipboard and moving the selection;
// its text, layout and painting are in TextBox.cpp, its keys and mouse in TextBoxInput.cpp.
#include "textbox/ui/TextBox.h"

#include "textbox/TextCodec.h"
#include "platform/ui/Clipboard.h"

#include <QAccessible>

#include <algorithm>

void TextBox::contentsReplaced(qint64 position, QStringView removed, QStringView added)
{
    const qsizetype firstLine = lines().lineAt(position);
    const qsizetype removedLines = removed.count(QLatin1Char('\n')) + 1;
    const qsizetype addedLines = added.count(QLatin1Char('\n')) + 1;
    // The first line keeps what it had laid out before the edit; the lines after the edit keep
    // their layouts under their new numbers.
    const auto found = m_layouts.find(firstLine);
    const std::unique_ptr<LineLayout> earlier = found != m_layouts.end() ? std::move(found->second) : nullptr;
    renumberLayouts(firstLine, removedLines, addedLines);
    if (removedLines == 1 && addedLines == 1)
        m_rows.setRows(firstLine, 1);
    else
        m_rows.replace(firstLine, removedLines, addedLines);
    if (earlier) {
        LineLayout &layout = layoutOf(firstLine);
        layout.takeSegmentsBefore(*earlier, position - lines().lineStart(firstLine));
        countRows(firstLine, layout);
    }
    if (m_top.line >= lines().lineCount()) {
        m_top = {lines().lineCount() - 1, 0};
        m_topColumn = -1;
    }
    // Where a long top line's top row begins moves with the text typed before it.
    const qint64 column = position - lines().lineStart(firstLine);
    if (m_topColumn >= 0 && firstLine == m_top.line && removedLines == 1 && addedLines == 1 && column < m_topColumn)
        m_topColumn = std::max(column, m_topColumn + added.size() - removed.size());
    if (m_topColumn >= 0)
        m_topColumn = std::min(m_topColumn, lines().lineLength(m_top.line));
    followTop();
    // The top line laid out again at once: typing in a line shown from one of its later rows
    // keeps the view where it is.
    setTop({m_top.line, std::min(m_top.row, rowsOf(m_top.line) - 1)});
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, int(position), removed.toString(), added.toString());
        QAccessible::updateAccessibility(&event);
    }
    followChange(position, removed.size(), added.size());
}

void TextBox::followChange(qint64 position, qint64 removed, qint64 added)
{
    const auto follow = [&](qint64 at) {
        if (at < position)
            return at;
        return at < position + removed ? position + added : at + added - removed;
    };
    const qint64 anchor = follow(m_anchor);
    const qint64 caret = follow(m_position);
    viewport()->update();
    if (anchor == m_anchor && caret == m_position)
        return;
    m_anchor = anchor;
    m_position = caret;
    m_wantedX = -1;
    Q_EMIT cursorPositionChanged();
}

void TextBox::replace(qint64 from, qint64 to, QStringView text, bool typed)
{
    placeCaretAfterEdit(m_document->replace(from, to, text, typed ? TextBoxDocument::Kind::Typed : TextBoxDocument::Kind::Whole));
}

void TextBox::placeCaretAfterEdit(qint64 position)
{
    m_anchor = m_position = position;
    m_wantedX = -1;
    caretMoved();
}

void TextBox::aboutToChange(qint64 from, qint64 to)
{
    const qsizetype lastLine = lines().lineAt(to);
    for (auto it = m_layouts.lower_bound(lines().lineAt(from)); it != m_layouts.end() && it->first <= lastLine; ++it)
        it->second->releaseText();
}

void TextBox::insertText(QStringView text)
{
    if (!hasSelection() && text.isEmpty())
        return;
    replace(selectionStart(), selectionEnd(), text);
}

void TextBox::replaceText(qint64 from, qint64 to, QStringView text)
{
    from = std::clamp<qint64>(from, 0, characterCount());
    to = std::clamp<qint64>(to, 0, characterCount());
    if (from != to || !text.isEmpty())
        replace(from, to, text);
}

void TextBox::setModified(bool modified)
{
    m_document->setModified(modified);
}

void TextBox::moveSelectionTo(qint64 position)
{
    const qint64 start = selectionStart();
    const qint64 end = selectionEnd();
    if (m_readOnly || start == end || (position >= start && position <= end))
        return;
    const qint64 movedFrom = m_document->moveText(start, end, position);
    select(movedFrom, movedFrom + (end - start));
}

void TextBox::undo()
{
    if (m_readOnly)
        return;
    if (const std::optional<qint64> caret = m_document->undo())
        select(*caret, *caret);
}

void TextBox::redo()
{
    if (m_readOnly)
        return;
    if (const std::optional<qint64> caret = m_document->redo())
        select(*caret, *caret);
}

void TextBox::copy()
{
    if (hasSelection())
        m_clipboard.setText(selectedText());
}

void TextBox::cut()
{
    copy();
    if (!m_readOnly && hasSelection())
        insertText(QString());
}

void TextBox::paste()
{
    if (!m_readOnly)
        insertText(TextCodec::withPlainLineBreaks(m_clipboard.text()));
}

void TextBox::offerSelection()
{
    if (hasSelection() && m_clipboard.supportsSelection())
        m_clipboard.setSelectionText(selectedText());
}

void TextBox::pasteSelectionAt(qint64 position)
{
    if (m_readOnly || !m_clipboard.supportsSelection())
        return;
    // Put in where clicked, beside a selection there rather than over it.
    setCursorPosition(position);
    insertText(TextCodec::withPlainLineBreaks(m_clipboard.selectionText()));
}

void TextBox::deleteOrRemove(Move move)
{
    if (m_readOnly)
        return;
    if (hasSelection()) {
        insertText(QString());
        return;
    }
    const qint64 to = moved(move);
    if (to != m_position)
        replace(std::min(to, m_position), std::max(to, m_position), QString());
}

void TextBox::deleteBack()
{
    if (m_readOnly)
        return;
    if (hasSelection()) {
        insertText(QString());
        return;
    }
    if (m_position == 0)
        return;
    // One code point, as Qt's own boxes take: the last mark of a letter with marks, a pair whole,
    // a line break (whatever the file's ends) as one.
    const qint64 lineStart = lines().lineStart(lines().lineAt(m_position));
    qint64 from = m_position - 1;
    if (from > lineStart) {
        const QString before = lines().text(from - 1, m_position);
        if (before.at(0).isHighSurrogate() && before.at(1).isLowSurrogate())
            --from;
    }
    replace(from, m_position, QString());
}
