#pragma once

#include "textbox/EditHistory.h"
#include "textbox/TextBoxDocumentWatcher.h"
#include "textbox/TextLines.h"

#include <QObject>

#include <optional>

// The text box's text as a document of its own: the lines, the steps to undo and redo, which
// state of the text is the saved one, and the edits, each one step to undo. It knows nothing
// of carets or widgets (a view keeps its caret and turns keys into these calls). Its views
// watch each change as it is made (TextBoxDocumentWatcher); anyone else hears of it as
// QTextDocument tells, by the number of characters replaced.
class TextBoxDocument : public QObject
{
    Q_OBJECT

public:
    explicit TextBoxDocument(QObject *parent = nullptr);

    const TextLines &lines() const { return m_lines; }
    // A new text: nothing to undo, and it is the unchanged one.
    void setLines(TextLines lines);
    void setPlainText(QStringView text) { setLines(TextLines(text)); }
    // The text, line breaks as "\n".
    QString toPlainText() const { return m_lines.text(); }
    QString text(qint64 from, qint64 to) const { return m_lines.text(from, to); }
    qint64 characterCount() const { return m_lines.characterCount(); }

    // A typed edit may join the typed step before it, so that undo takes a word at a time;
    // any other edit is a step of its own.
    enum class Kind { Whole, Typed };
    // Replaces the characters from..to (kept within the text, in either order) by text ("\n"
    // for line breaks, the i-th taking ends[i] where given, the main end otherwise). Returns
    // where the new text ends.
    qint64 replace(qint64 from, qint64 to, QStringView text, Kind kind = Kind::Whole,
                   const std::vector<TextLines::End> &ends = {});
    // The characters from..to moved to position, which lies outside them, every line keeping
    // its own end. Returns where they start now.
    qint64 moveText(qint64 from, qint64 to, qint64 position);
    // removeFrom..removeTo taken out and from..to, which lies outside it, replaced by text, as
    // one step: what an input method's commit over a selection with a range of its own does.
    // Returns where text ends.
    qint64 replaceBeside(qint64 removeFrom, qint64 removeTo, qint64 from, qint64 to, QStringView text);
    // The next typed character starts a step of its own (the caret moved, say).
    void closeTyping() { m_history.closeTyping(); }

    // Each returns where what it put back ends; nothing when there was no step.
    std::optional<qint64> undo();
    std::optional<qint64> redo();
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // Whether the text differs from the one marked unchanged (a new text is): undoing or
    // redoing back to that one makes it unchanged again.
    bool isModified() const { return m_history.isModified(); }
    // false: the text as it stands is the unchanged one; true: no text the history reaches is.
    void setModified(bool modified);
    const EditHistory &history() const { return m_history; }

    // watcher hears of every change from now on, after the watchers added before it, until it
    // is removed; the document does not own it.
    void addWatcher(TextBoxDocumentWatcher *watcher);
    void removeWatcher(TextBoxDocumentWatcher *watcher);

Q_SIGNALS:
    // Characters from position on were replaced, removed of them by added others, the watchers
    // told already; a new text is all of it replaced.
    void contentsChange(qint64 position, qint64 removed, qint64 added);
    void modificationChanged(bool modified);

private:
    // The ends of the line breaks between from and to.
    std::vector<TextLines::End> endsBetween(qint64 from, qint64 to) const;
    // The text and line ends of from..to, appended, for an edit that puts them back in place.
    void appendKept(qint64 from, qint64 to, QString &text, std::vector<TextLines::End> &ends) const;
    void tellAboutToChange(qint64 from, qint64 to);
    void told(qint64 position, QStringView removed, QStringView added, bool wasModified);
    // An undo, or with redo a redo, told of.
    std::optional<qint64> takeStep(bool redo);

    TextLines m_lines;
    EditHistory m_history;
    std::vector<TextBoxDocumentWatcher *> m_watchers;
};
