#pragma once

#include "picview/WmfObjects.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

// The fonts a metafile's text is drawn in, kept for every play of the same picture (the load's
// measuring, each paint, the clipboard's copy and the print-out).
//
// What the system matches a record's face with is found once for each distinct face and style
// (its name, weight, slant and kind): the matched family is then asked for by its own name at
// each pixel size drawn, so records that differ only in size, character set, width or lines,
// and faces that match the same family, share the toolkit's fonts. Matching is the costly part,
// and every font alive slows the making of the next in the toolkit's font cache: a file of
// thousands of font records makes few fonts, each once.
//
// The face a record names may be missing here, and the system's match for it may not do for
// the text. Text of a record whose character set is not the symbol one is never drawn in a
// symbol font (whose code points draw dingbats, or Greek for Latin): the system the file was
// made on gives no such font for that set either. Only the default set leaves it to the face:
// a face whose own encoding is a symbol set (the system's font of that name is a symbol font,
// or the face is a well-known symbol face the system lacks) takes its bytes as symbols. Nor
// is text drawn in a font that lacks one of its characters, counting the fonts the toolkit
// falls back on (symbol text is Unicode by then, which a symbol font does not draw, and the
// toolkit falls back on none for it). Either way the text is drawn in the plain face of the
// record's kind: serif, sans serif or fixed.
class WmfFonts
{
public:
    struct Face
    {
        QFont font;
        QFontMetricsF metrics;
        // Its metrics that every text asks for.
        qreal ascent = 0;
        qreal descent = 0;
        // The font underlined (1), struck out (2) or both (3), once drawn so.
        std::array<std::optional<QFont>, 4> lined;
    };
    // A text record's characters and the face to draw them in.
    struct Text
    {
        QString characters;
        const Face *face = nullptr;
        // The face's font with the record's lines.
        const QFont *font = nullptr;
    };

    // The characters that bytes stand for in the font of record, and the face they are drawn in
    // where the record's height is pixels (its character cell's height when the record's height
    // is positive, the characters' own height when it is negative).
    Text text(const Wmf::FontObject &record, int pixels, const QByteArray &bytes);
    // How many sized fonts have been made so far, and how many faces and styles matched.
    int made() const { return m_made; }
    int matched() const { return m_matched; }

    // Beyond this many sized fonts (or matched styles) kept, the ones kept are dropped and made
    // again as they are drawn: a bound for files of endless distinct fonts.
    static constexpr int maxKept = 2048;

private:
    // A font as the toolkit is asked for it, at the size its proportions are measured at.
    struct Resolved
    {
        QFont font;
        // The height of its character cell for a character height of one.
        qreal cell = 1;
    };
    // One face and style as the system matched it.
    struct Match
    {
        // The matched family by its own name, and the plain one of the record's kind (indexes
        // into m_resolved).
        int named = 0;
        int plain = 0;
        // The match is a symbol font.
        bool symbolFont = false;
        // The face's own encoding is a symbol set; found when a record asks for the default
        // character set.
        std::optional<bool> symbolFace;
        // The characters asked about so far, and whether the named font (or a font the
        // toolkit falls back on for it) draws them.
        QHash<char32_t, bool> covered;
    };

    Match &match(const Wmf::FontObject &record);
    static bool isSymbolFace(const Wmf::FontObject &record, Match &match);
    bool covers(Match &match, const QString &text) const;
    int resolve(const QFont &font);
    Face &sized(int resolved, int pixels, bool cellHeight);

    QHash<QByteArray, int> m_matchIndex;
    std::vector<Match> m_matches;
    // The families the plain faces' generic names match, by style hint.
    QHash<int, QString> m_plainFamilies;
    // The distinct fonts the matches ask for, and where each is.
    std::vector<Resolved> m_resolved;
    QHash<QString, int> m_resolvedIndex;
    // Each sized font by its font and size; references stay put as more are made.
    std::unordered_map<qint64, Face> m_sizes;
    int m_made = 0;
    int m_matched = 0;
};
