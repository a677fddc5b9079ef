#pragma once

#include <QStringView>
#include <QtGlobal>

// What a view of a TextBoxDocument hears while the text changes, to keep what it has laid out
// in step with it. The calls come from inside the change, in the order the document makes it,
// so they cannot be queued as a signal could: the texts they pass are valid during the call
// only. A watcher neither edits the document nor adds or removes watchers from here.
class TextBoxDocumentWatcher
{
public:
    // The characters from..to are about to be replaced: whoever holds the texts of their lines
    // lets go of them, so that a long line changes where it lies instead of being copied.
    virtual void aboutToChange(qint64 from, qint64 to) = 0;
    // At position, removed gave way to added, the history already as it now is.
    virtual void contentsReplaced(qint64 position, QStringView removed, QStringView added) = 0;
    // A new text took the place of the old one.
    virtual void textReset() = 0;

protected:
    ~TextBoxDocumentWatcher() = default;
};
