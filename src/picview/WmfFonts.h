#pragma once

#include "picview/WmfObjects.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <vector>

// The fonts a metafile's text is drawn in. Each distinct font record becomes a font once, at
// each pixel size it is drawn at, and stays for every later play of the same picture: a file
// of many thousand font records costs their matching at its first paint only.
//
// The face a record names may be missing here, and the system's match for it may not do for
// the text. Text of a record whose character set is not the symbol one is never drawn in a
// symbol font (whose code points draw dingbats, or Greek for Latin): the system the file was
// made on gives no such font for that set either. Nor is text drawn in a font that lacks one
// of its characters, counting the fonts the toolkit falls back on (symbol text is Unicode by
// then, which a symbol font does not draw, and the toolkit falls back on none for it). Either
// way the text is drawn in the plain face of the record's kind: serif, sans serif or fixed.
class WmfFonts
{
public:
    struct Face
    {
        QFont font;
        QFontMetricsF metrics;
    };

    // The face to draw text (its characters as drawn) in the font of record, pixels high.
    const Face &face(const Wmf::FontObject &record, int pixels, const QString &text);
    // How many fonts have been made so far.
    int made() const { return m_made; }

    // Beyond this many fonts kept, the ones kept are dropped and made again as they are drawn:
    // every font alive slows the making of the next in the toolkit's font cache.
    static constexpr int maxKept = 512;

private:
    // A record's two faces, the one it names and the plain one of its kind, each at the sizes
    // drawn so far.
    struct Family
    {
        QFont named;
        QFont plain;
        // The system's match for the named face is a symbol font.
        bool symbolFont = false;
        QHash<int, Face> namedSizes;
        QHash<int, Face> plainSizes;
    };

    Family &family(const Wmf::FontObject &record);
    const Face &sized(QHash<int, Face> &sizes, const QFont &font, int pixels);
    static bool covers(const QFontMetricsF &metrics, const QString &text);

    QHash<QByteArray, int> m_index;
    std::vector<Family> m_families;
    int m_kept = 0;
    int m_made = 0;
};
