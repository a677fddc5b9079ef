#pragma once

#include "textbox/TextLines.h"

#include <QAccessible>
#include <QString>

// The characters, words, sentences and lines (ends and all) that assistive tools read the text
// by, found as Qt's own text interface finds them in a whole text, but in the few lines around
// the offset asked about, at most a few hundred characters of them: a query costs that much,
// not a copy of a line or a text of hundreds of MiB.
class TextItems
{
public:
    enum class Side { Before, At, After };

    struct Item
    {
        // -1 where there is no such item.
        qint64 start = -1;
        qint64 end = -1;
        QString text;
    };

    // The item of type before, at or after offset (-1 for the text's end). Lines are the text's
    // lines here, each with its break; the box's rows are its own business.
    // An item is looked for in at most this many characters each side of the offset: one
    // longer than that (a word of a line without blanks) is given in part.
    static constexpr qint64 reach = 256;
    static Item find(const TextLines &lines, qint64 offset, QAccessible::TextBoundaryType type, Side side);
    // lower..upper cut to at most reach characters each side of from..to (which it holds),
    // never between the halves of a pair: a bounded stretch of text to look into.
    static std::pair<qint64, qint64> around(const TextLines &lines, qint64 lower, qint64 upper, qint64 from, qint64 to,
                                            qint64 reach);
};
