// The text box and an input method: the text it commits, replaces and is still composing, with
// the composing text's caret and looks; the keys and mouse are in TextBoxInput.cpp.
#include "textbox/ui/TextBox.h"

#include "textbox/TextCodec.h"
#include "textbox/ui/TextItems.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>

#include <algorithm>

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    const QString commit = TextCodec::withPlainLineBreaks(event->commitString());
    const bool input = !commit.isEmpty() || event->preeditString() != m_preedit || event->replacementLength() > 0;
    if (!input && event->attributes().isEmpty()) {
        event->ignore();
        return;
    }
    // What was being composed goes; the event says what is composed now.
    if (!m_preedit.isEmpty()) {
        m_preedit.clear();
        forgetLayoutFrom(m_position);
    }
    // Input replaces the selection, and what the input method commits the range it names,
    // counted from the caret within the text it was told of: one step to undo.
    const qint64 start = selectionStart();
    const qint64 end = selectionEnd();
    if (input && (start != end || !commit.isEmpty() || event->replacementLength() > 0)) {
        // The range is counted as if the selection were gone already.
        const std::pair<qint64, qint64> told = surroundingOf(start, end);
        const qint64 before = start - told.first;
        const qint64 after = told.second - end;
        const qint64 from = std::clamp<qint64>(event->replacementStart(), -before, after);
        const qint64 to = std::clamp<qint64>(from + event->replacementLength(), from, after);
        const auto inText = [&](qint64 offset) { return offset <= 0 ? start + offset : end + offset; };
        if (start != end || from != to || !commit.isEmpty())
            placeCaretAfterEdit(m_document->replaceBeside(start, end, inText(from), inText(to), commit));
    }
    m_preedit = event->preeditString();
    m_preeditCaret = int(m_preedit.size());
    m_preeditCaretShown = true;
    m_preeditFormats.clear();
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        switch (attribute.type) {
        case QInputMethodEvent::Cursor:
            m_preeditCaret = std::clamp(attribute.start, 0, int(m_preedit.size()));
            m_preeditCaretShown = attribute.length != 0;
            break;
        case QInputMethodEvent::TextFormat: {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid() && attribute.length > 0)
                m_preeditFormats.append({attribute.start, attribute.length, format});
            break;
        }
        case QInputMethodEvent::Selection: {
            // Counted from the start of the surrounding text.
            const qint64 from = surroundingOf(m_position, m_position).first;
            select(from + attribute.start, from + attribute.start + attribute.length);
            break;
        }
        default:
            break;
        }
    }
    // Laid out in order of their starts, as QTextLayout wants them.
    std::stable_sort(m_preeditFormats.begin(), m_preeditFormats.end(),
                     [](const QTextLayout::FormatRange &a, const QTextLayout::FormatRange &b) { return a.start < b.start; });
    forgetLayoutFrom(m_position);
    viewport()->update();
    updateMicroFocus();
    event->accept();
}

void TextBox::commitPreedit()
{
    if (m_preedit.isEmpty())
        return;
    QGuiApplication::inputMethod()->commit();
    if (m_preedit.isEmpty())
        return;
    m_preedit.clear();
    m_preeditFormats.clear();
    forgetLayoutFrom(m_position);
    viewport()->update();
}

LineLayout::Preedit TextBox::preeditOf(qsizetype line) const
{
    if (m_preedit.isEmpty() || line != lines().lineAt(m_position))
        return {};
    return {m_position - lines().lineStart(line), m_preedit, m_preeditCaret, m_preeditCaretShown, m_preeditFormats};
}

std::pair<qint64, qint64> TextBox::surroundingOf(qint64 from, qint64 to) const
{
    const qsizetype last = lines().lineAt(to);
    return TextItems::around(lines(), lines().lineStart(lines().lineAt(from)),
                             lines().lineStart(last) + lines().lineLength(last), from, to, surroundingReach);
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Input methods are told of the text near the caret, never of the whole of a long line.
    const std::pair<qint64, qint64> surrounding = surroundingOf(m_position, m_position);
    switch (query) {
    case Qt::ImCursorRectangle:
        // Within text being composed, at the input method's caret.
        return cursorRect(m_position);
    case Qt::ImCursorPosition:
        return int(m_position - surrounding.first);
    case Qt::ImAnchorPosition:
        return int(std::clamp<qint64>(m_anchor, surrounding.first, surrounding.second) - surrounding.first);
    case Qt::ImSurroundingText:
        return lines().text(surrounding.first, surrounding.second);
    case Qt::ImCurrentSelection:
        // As much of it as lies in the surrounding text.
        return lines().text(std::clamp(selectionStart(), surrounding.first, surrounding.second),
                            std::clamp(selectionEnd(), surrounding.first, surrounding.second));
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}
