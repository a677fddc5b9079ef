#include "picview/WmfFonts.h"

#include "picview/WmfText.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace {

// A record's pitch and family byte: the pitch in the low two bits, the kind above.
constexpr int pitchMask = 0x03;
constexpr int fixedPitch = 1;
enum FaceKind { RomanFace = 1, SwissFace = 2, ModernFace = 3 };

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

QFont makeFont(const QString &family, const Wmf::FontObject &record)
{
    QFont font(family);
    font.setStyleHint(styleHint(record.pitchAndFamily));
    // Both count weights as CSS does: 400 normal, 700 bold; 0 is the default.
    font.setWeight(QFont::Weight(record.weight <= 0 ? 400 : qMin(record.weight, 1000)));
    font.setItalic(record.italic);
    font.setUnderline(record.underline);
    font.setStrikeOut(record.strikeOut);
    return font;
}

// What tells one record's font from another's; the height is the size drawn at, the turn is
// the drawing's.
QByteArray recordKey(const Wmf::FontObject &record)
{
    QByteArray key = record.face;
    key.append('\0');
    for (const int value : {record.weight, int(record.italic), int(record.underline), int(record.strikeOut),
                            record.charset, record.pitchAndFamily})
        key.append(QByteArray::number(value)).append(',');
    return key;
}

} // namespace

const WmfFonts::Face &WmfFonts::face(const Wmf::FontObject &record, int pixels, const QString &text)
{
    if (m_kept >= maxKept) {
        m_index.clear();
        m_families.clear();
        m_kept = 0;
    }
    Family &fonts = family(record);
    if (!fonts.symbolFont || record.charset == Wmf::symbolCharset) {
        const Face &named = sized(fonts.namedSizes, fonts.named, pixels);
        if (covers(named.metrics, text))
            return named;
    }
    return sized(fonts.plainSizes, fonts.plain, pixels);
}

WmfFonts::Family &WmfFonts::family(const Wmf::FontObject &record)
{
    const QByteArray key = recordKey(record);
    if (const auto found = m_index.constFind(key); found != m_index.cend())
        return m_families[size_t(*found)];
    Family fonts;
    fonts.named = makeFont(QString::fromLatin1(record.face), record);
    fonts.plain = makeFont(plainFamily(styleHint(record.pitchAndFamily)), record);
    // The family the system matched, with its foundry, as the font database names it.
    const QString matched = QFontInfo(fonts.named).family();
    fonts.symbolFont = QFontDatabase::writingSystems(matched).contains(QFontDatabase::Symbol);
    m_index.insert(key, int(m_families.size()));
    m_families.push_back(std::move(fonts));
    return m_families.back();
}

const WmfFonts::Face &WmfFonts::sized(QHash<int, Face> &sizes, const QFont &font, int pixels)
{
    if (const auto found = sizes.constFind(pixels); found != sizes.cend())
        return *found;
    QFont sizedFont = font;
    sizedFont.setPixelSize(pixels);
    ++m_made;
    ++m_kept;
    return *sizes.insert(pixels, Face{sizedFont, QFontMetricsF(sizedFont)});
}

bool WmfFonts::covers(const QFontMetricsF &metrics, const QString &text)
{
    // The font's own characters and those of the fonts the toolkit falls back on for it.
    for (const char32_t character : text.toUcs4()) {
        if (QChar::isPrint(character) && !QChar::isSpace(character) && !metrics.inFontUcs4(character))
            return false;
    }
    return true;
}
