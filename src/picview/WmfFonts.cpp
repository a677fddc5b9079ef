#include "picview/WmfFonts.h"

#include "picview/WmfText.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>
#include <iterator>

namespace {

// A record's pitch and family byte: the pitch in the low two bits, the kind above.
constexpr int pitchMask = 0x03;
constexpr int fixedPitch = 1;
enum FaceKind { RomanFace = 1, SwissFace = 2, ModernFace = 3 };

// The size the faces' proportions and characters are measured at.
constexpr int measuringPixels = 256;

// Faces whose own encoding is a symbol set, for when the system lacks them.
constexpr const char *symbolFaces[] = {
    "symbol", "wingdings", "wingdings 2", "wingdings 3", "webdings", "marlett", "mt extra",
    "zapfdingbats", "zapf dingbats", "itc zapf dingbats", "dingbats", "bookshelf symbol 7", "ms outlook",
};

QFont::StyleHint styleHint(int pitchAndFamily)
{
    const int kind = pitchAndFamily >> 4;
    if ((pitchAndFamily & pitchMask) == fixedPitch || kind == ModernFace)
        return QFont::TypeWriter;
    return kind == RomanFace ? QFont::Serif : QFont::SansSerif;
}

// The system's plain family of a kind: fontconfig's generic names.
QString plainFamily(QFont::StyleHint hint)
{
    switch (hint) {
    case QFont::TypeWriter: return QStringLiteral("monospace");
    case QFont::Serif: return QStringLiteral("serif");
    default: return QStringLiteral("sans-serif");
    }
}

// Both count weights as CSS does: 400 normal, 700 bold; 0 is the default. Faces come in
// weights a hundred apart, and a weight between matches the nearest anyway.
int weightOf(const Wmf::FontObject &record)
{
    return record.weight <= 0 ? 400 : qBound(100, (record.weight + 50) / 100 * 100, 900);
}

QFont makeFont(const QString &family, const Wmf::FontObject &record)
{
    QFont font(family);
    font.setStyleHint(styleHint(record.pitchAndFamily));
    font.setWeight(QFont::Weight(weightOf(record)));
    font.setItalic(record.italic);
    return font;
}

// The family the system matches font with, with its foundry, as the font database names it.
QString matchedFamily(QFont font, QFont::StyleHint hint)
{
    font.setStyleHint(hint);
    return QFontInfo(font).family();
}

// What tells one record's face and style from another's: the size, character set, width and
// lines are the drawing's.
QByteArray matchKey(const Wmf::FontObject &record)
{
    QByteArray key = record.face;
    key.append('\0');
    for (const int value : {weightOf(record), int(record.italic), record.pitchAndFamily})
        key.append(QByteArray::number(value)).append(',');
    return key;
}

// The height of font's character cell for a character height of one.
qreal cellPerPixel(const QFontMetricsF &metrics)
{
    const qreal cell = (metrics.ascent() + metrics.descent()) / measuringPixels;
    return cell > 0 ? cell : 1;
}

} // namespace

WmfFonts::Text WmfFonts::text(const Wmf::FontObject &record, int pixels, const QByteArray &bytes)
{
    Match &found = match(record);
    const bool symbols = record.charset == Wmf::symbolCharset
        || (record.charset == Wmf::defaultCharset && isSymbolFace(record, found));
    Text text;
    text.characters = Wmf::decodeText(bytes, symbols ? Wmf::symbolCharset : record.charset);
    const bool named = (!found.symbolFont || symbols) && covers(found, text.characters);
    Face &face = sized(named ? found.named : found.plain, pixels, record.height > 0);
    text.face = &face;
    // The lines are the drawing's: the same font underneath.
    const int lines = (record.underline ? 1 : 0) | (record.strikeOut ? 2 : 0);
    if (lines && !face.lined[lines]) {
        QFont lined = face.font;
        lined.setUnderline(record.underline);
        lined.setStrikeOut(record.strikeOut);
        face.lined[lines] = lined;
    }
    text.font = lines ? &*face.lined[lines] : &face.font;
    return text;
}

WmfFonts::Match &WmfFonts::match(const Wmf::FontObject &record)
{
    const QByteArray key = matchKey(record);
    if (const auto found = m_matchIndex.constFind(key); found != m_matchIndex.cend())
        return m_matches[size_t(*found)];
    if (int(qMax(m_matches.size(), m_resolved.size())) >= maxKept) {
        m_matchIndex.clear();
        m_matches.clear();
        m_resolvedIndex.clear();
        m_resolved.clear();
        m_sizes.clear();
    }
    const QFont::StyleHint hint = styleHint(record.pitchAndFamily);
    const QString family = QFontInfo(makeFont(QString::fromLatin1(record.face), record)).family();
    auto plain = m_plainFamilies.constFind(hint);
    if (plain == m_plainFamilies.cend())
        plain = m_plainFamilies.insert(hint, QFontInfo(QFont(plainFamily(hint))).family());
    // Each face asked for by the family matched, which the toolkit finds without matching again.
    Match made;
    made.named = resolve(makeFont(family, record));
    made.plain = resolve(makeFont(*plain, record));
    made.symbolFont = QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol);
    ++m_matched;
    m_matchIndex.insert(key, int(m_matches.size()));
    m_matches.push_back(std::move(made));
    return m_matches.back();
}

int WmfFonts::resolve(const QFont &font)
{
    QFont measured = font;
    measured.setPixelSize(measuringPixels);
    const QString asked = measured.key();
    if (const auto found = m_resolvedIndex.constFind(asked); found != m_resolvedIndex.cend())
        return *found;
    // A weight that draws in the same face as the normal or the bold weight is asked for as
    // that one, and shares its fonts; bold and above, as the bold the system makes of a face
    // that has none, below it as a face as it is.
    const QFont::Weight usual = measured.weight() >= QFont::Bold ? QFont::Bold : QFont::Normal;
    if (measured.weight() != usual) {
        QFont usualFont = measured;
        usualFont.setWeight(usual);
        const QString style = QFontInfo(measured).styleName();
        if (!style.isEmpty() && QFontInfo(usualFont).styleName() == style)
            measured = usualFont;
    }
    const QString key = measured.key();
    int index = m_resolvedIndex.value(key, -1);
    if (index < 0) {
        index = int(m_resolved.size());
        m_resolved.push_back({measured, cellPerPixel(QFontMetricsF(measured))});
        m_resolvedIndex.insert(key, index);
    }
    m_resolvedIndex.insert(asked, index);
    return index;
}

bool WmfFonts::isSymbolFace(const Wmf::FontObject &record, Match &match)
{
    if (match.symbolFace)
        return *match.symbolFace;
    const QByteArray name = record.face.toLower();
    const bool listed = std::any_of(std::begin(symbolFaces), std::end(symbolFaces),
                                    [&name](const char *face) { return name == face; });
    bool symbolFace = false;
    if (match.symbolFont || listed) {
        // A face the system has (or has a font of its own for) matches one font whatever kind
        // of face is asked for; a face it lacks matches the kind's, which may be a symbol font
        // for want of any other.
        const QFont asked = makeFont(QString::fromLatin1(record.face), record);
        const bool known = matchedFamily(asked, QFont::Serif) == matchedFamily(asked, QFont::TypeWriter);
        symbolFace = known ? match.symbolFont : listed;
    }
    match.symbolFace = symbolFace;
    return symbolFace;
}

bool WmfFonts::covers(Match &match, const QString &text) const
{
    const QFontMetricsF metrics(m_resolved[size_t(match.named)].font);
    // The font's own characters and those of the fonts the toolkit falls back on for it; the
    // same at every size.
    for (const char32_t character : text.toUcs4()) {
        if (!QChar::isPrint(character) || QChar::isSpace(character))
            continue;
        auto found = match.covered.constFind(character);
        if (found == match.covered.cend())
            found = match.covered.insert(character, metrics.inFontUcs4(character));
        if (!*found)
            return false;
    }
    return true;
}

WmfFonts::Face &WmfFonts::sized(int resolved, int pixels, bool cellHeight)
{
    const qint64 key = (qint64(resolved) << 32) | (qint64(pixels) << 1) | qint64(cellHeight);
    if (const auto found = m_sizes.find(key); found != m_sizes.end())
        return found->second;
    if (int(m_sizes.size()) >= maxKept)
        m_sizes.clear();
    const Resolved &font = m_resolved[size_t(resolved)];
    QFont sizedFont = font.font;
    // A cell height is the characters' height and the leading inside the cell.
    sizedFont.setPixelSize(cellHeight ? qMax(1, qRound(pixels / font.cell)) : pixels);
    const QFontMetricsF metrics(sizedFont);
    ++m_made;
    return m_sizes.emplace(key, Face{sizedFont, metrics, metrics.ascent(), metrics.descent(), {}}).first->second;
}
