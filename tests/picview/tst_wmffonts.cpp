#include "WmfFixtures.h"

#include "picview/Picture.h"
#include "picview/PictureFile.h"
#include "support/TestCase.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QBuffer>
#include <QPdfWriter>
#include <QTest>

// The fonts metafile text is drawn in, on this system's fonts: a face it lacks gets a stand-in
// that draws the text's characters, a symbol face takes the default character set's bytes as
// symbols, the record's width and cell height count, and each font is made once for all the
// paints of a picture.
class TestWmfFonts : public TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void standIns_data();
    void standIns();
    void symbolFaces_data();
    void symbolFaces();
    void widths_data();
    void widths();
    void cellHeights_data();
    void cellHeights();
    void fontsKeptBetweenPaints();
    void manyFontsMadeOnce();
};

namespace {
constexpr int ansiCharset = 0;
constexpr int defaultCharset = 1;
constexpr int symbolCharset = 2;
// Pitch and family bytes: variable pitch, and a serif, sans-serif or modern (fixed) face.
constexpr int romanFace = 0x12;
constexpr int swissFace = 0x22;
constexpr int modernFace = 0x31;

QString characters(std::initializer_list<char16_t> codes)
{
    QString text;
    for (char16_t code : codes)
        text += QChar(code);
    return text;
}

// The columns of dark pixels' leftmost and rightmost, and its rows' top and bottom.
QRect inkBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

bool matchesSymbolFont(const QString &family)
{
    return QFontDatabase::writingSystems(QFontInfo(QFont(family)).family()).contains(QFontDatabase::Symbol);
}
} // namespace

void TestWmfFonts::initTestCase()
{
    // What the stand-ins are tested against: faces this system lacks whose match is a symbol
    // font (the URW fonts that scripts/install-deps installs).
    QVERIFY2(matchesSymbolFont(QStringLiteral("Symbol")) && matchesSymbolFont(QStringLiteral("Impact")),
             "Symbol and Impact no longer match a symbol font here: the tests of stand-ins show nothing");
}

void TestWmfFonts::standIns_data()
{
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<int>("charset");
    QTest::addColumn<int>("pitchAndFamily");
    QTest::addColumn<QByteArray>("bytes");
    // The characters, and the family they are drawn in.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");

    const QString formula = characters({0x0394, ' ', 0x03C1, ' ', 0x2212, ' ', 0x03BC, ' ', 0x239B});
    QTest::newRow("Symbol: Greek, minus, a bracket's piece; a serif face")
        << QByteArray("Symbol") << symbolCharset << romanFace << QByteArray("D r - m \xE6") << formula
        << QStringLiteral("serif");
    QTest::newRow("Symbol, its kind not given: sans serif")
        << QByteArray("Symbol") << symbolCharset << 0 << QByteArray("D r - m \xE6") << formula
        << QStringLiteral("sans-serif");
    QTest::newRow("Impact: Latin text, not dingbats") << QByteArray("Impact") << 0 << swissFace
                                                      << QByteArray("Panoptra") << QStringLiteral("Panoptra")
                                                      << QStringLiteral("sans-serif");
    QTest::newRow("a symbol font named for Western text")
        << QByteArray("Standard Symbols PS") << 0 << romanFace << QByteArray("Panoptra")
        << QStringLiteral("Panoptra") << QStringLiteral("serif");
    QTest::newRow("Arial: its stand-in draws Latin") << QByteArray("Arial") << 0 << swissFace
                                                     << QByteArray("Panoptra") << QStringLiteral("Panoptra")
                                                     << QStringLiteral("Arial");
    QTest::newRow("Courier New: its stand-in draws Latin") << QByteArray("Courier New") << 0 << modernFace
                                                           << QByteArray("Panoptra") << QStringLiteral("Panoptra")
                                                           << QStringLiteral("Courier New");
    QTest::newRow("Symbol: digits it has") << QByteArray("Symbol") << symbolCharset << romanFace
                                           << QByteArray("1+2=3") << QStringLiteral("1+2=3")
                                           << QStringLiteral("Standard Symbols PS");
}

void TestWmfFonts::standIns()
{
    QFETCH(QByteArray, face);
    QFETCH(int, charset);
    QFETCH(int, pitchAndFamily);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, family);

    // 30 pixels high on a baseline at (10, 60), one unit a pixel.
    WmfBuilder wmf;
    wmf.transparentText().font(30, face, charset, 0, pitchAndFamily).select(0).textAlign(0x18);
    wmf.textOut(10, 60, bytes);
    const QImage image = WmfTest::render(wmf.build(QRect(0, 0, 300, 100), 1440), 300, 100);

    const QImage expected = WmfTest::boldText(QSize(300, 100), family, QPointF(10, 60), text);
    const int dark = WmfTest::darkPixels(expected, expected.rect());
    QVERIFY(dark > 200);
    const int differing = WmfTest::differingPixels(image, expected);
    QVERIFY2(differing <= dark / 50, qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(differing).arg(dark)));
}

void TestWmfFonts::symbolFaces_data()
{
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<QByteArray>("bytes");
    // The face's own encoding is a symbol set: the default set's bytes draw as the symbol set's.
    QTest::addColumn<bool>("symbols");

    // The pieces of large brackets in the Symbol encoding, "éêëùúû" in the Western code page.
    const QByteArray brackets("\xE9\xEA\xEB\xF9\xFA\xFB");
    QTest::newRow("Symbol: the bracket pieces") << QByteArray("Symbol") << brackets << true;
    QTest::newRow("Symbol: Greek") << QByteArray("Symbol") << QByteArray("abgd") << true;
    QTest::newRow("the system's symbol font by its name") << QByteArray("Standard Symbols PS") << brackets << true;
    QTest::newRow("a dingbat face the system has") << QByteArray("ZapfDingbats") << QByteArray("abgd") << true;
    QTest::newRow("a dingbat face the system lacks") << QByteArray("Wingdings") << QByteArray("abgd") << true;
    // Matched with a symbol font only for want of the face, which draws letters.
    QTest::newRow("Impact: letters") << QByteArray("Impact") << QByteArray("abgd") << false;
    QTest::newRow("Arial: letters") << QByteArray("Arial") << brackets << false;
}

void TestWmfFonts::symbolFaces()
{
    QFETCH(QByteArray, face);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, symbols);

    auto play = [&](int charset) {
        WmfBuilder wmf;
        wmf.transparentText().font(30, face, charset).select(0).textAlign(0x18).textOut(10, 60, bytes);
        return WmfTest::render(wmf.build(QRect(0, 0, 300, 100), 1440), 300, 100);
    };
    const QImage byDefault = play(defaultCharset);
    const QImage symbol = play(symbolCharset);
    const QImage ansi = play(ansiCharset);
    QVERIFY(WmfTest::darkPixels(byDefault, byDefault.rect()) > 100);
    // The two other sets draw differently, and the default one draws as one of them.
    QVERIFY(WmfTest::differingPixels(symbol, ansi) > 100);
    QCOMPARE(byDefault, symbols ? symbol : ansi);
}

void TestWmfFonts::widths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("escapement");

    QTest::newRow("narrow") << 100 << 0;
    QTest::newRow("very narrow") << 40 << 0;
    QTest::newRow("wide") << 420 << 0;
    QTest::newRow("narrow, upright") << 100 << 900;
}

void TestWmfFonts::widths()
{
    QFETCH(int, width);
    QFETCH(int, escapement);

    // "((HHHH))" 600 units high, ten units a pixel, in Arial's stand-in; turned upright it
    // runs up from the foot of the picture.
    const bool upright = escapement != 0;
    auto play = [&](int averageWidth) {
        WmfBuilder wmf;
        wmf.transparentText().fontRecord(-600, averageWidth, "Arial", 0, escapement, 0x22).select(0);
        wmf.textAlign(0x18).textOut(upright ? 1000 : 100, upright ? 3900 : 1000, "((HHHH))");
        const QSize size = upright ? QSize(200, 400) : QSize(400, 200);
        return WmfTest::render(wmf.build(QRect(QPoint(0, 0), size * 10), 1440), size.width(), size.height());
    };
    const QRect own = inkBounds(play(0));
    const QRect asked = inkBounds(play(width));
    // The font's own average width, against the one asked for.
    QFont font(QStringLiteral("Arial"));
    font.setWeight(QFont::Bold);
    font.setPixelSize(60);
    const qreal stretch = width / 10.0 / QFontMetricsF(font).averageCharWidth();
    const int ownLength = upright ? own.height() : own.width();
    const int length = upright ? asked.height() : asked.width();
    QVERIFY(ownLength > 150);
    QVERIFY2(qAbs(length - ownLength * stretch) <= 3 + ownLength * stretch / 20,
             qPrintable(QStringLiteral("%1 long, its own %2, stretched by %3").arg(length).arg(ownLength).arg(stretch)));
    // As high as the font's own.
    QVERIFY(qAbs((upright ? asked.width() : asked.height()) - (upright ? own.width() : own.height())) <= 1);
}

void TestWmfFonts::cellHeights_data()
{
    QTest::addColumn<QByteArray>("face");

    QTest::newRow("Arial") << QByteArray("Arial");
    QTest::newRow("Times New Roman") << QByteArray("Times New Roman");
    QTest::newRow("Courier New") << QByteArray("Courier New");
}

void TestWmfFonts::cellHeights()
{
    QFETCH(QByteArray, face);

    // Lines of "Igq" 300 units apart in a font of cell height 300, ten units a pixel, each on
    // an opaque yellow box from its top.
    auto play = [&](int lines) {
        WmfBuilder wmf;
        wmf.backColor(Qt::yellow).fontRecord(300, 0, face).select(0);
        for (int line = 0; line < lines; ++line)
            wmf.textOut(100, 100 + 300 * line, "Igq");
        return WmfTest::render(wmf.build(QRect(0, 0, 1000, 1200), 1440), 100, 120);
    };
    const QImage one = play(1);
    const QImage three = play(3);
    // Each line's box is the cell: from its top to the next line's.
    for (int line = 0; line < 3; ++line) {
        const int top = 10 + 30 * line;
        QCOMPARE(three.pixelColor(12, top), QColor(Qt::yellow));
        QCOMPARE(three.pixelColor(12, top + 29), QColor(Qt::yellow));
    }
    QCOMPARE(three.pixelColor(12, 9), QColor(Qt::white));
    QCOMPARE(three.pixelColor(12, 100), QColor(Qt::white));
    // The next line's box leaves the descenders of the first whole.
    const QRect firstLine(0, 10, 100, 30);
    const int descenders = WmfTest::darkPixels(one, QRect(0, 30, 100, 10));
    QVERIFY(descenders > 5);
    QCOMPARE(WmfTest::darkPixels(three, firstLine), WmfTest::darkPixels(one, firstLine));
}

void TestWmfFonts::fontsKeptBetweenPaints()
{
    // 3000 font records of six kinds, each made, used for a line and deleted.
    const QList<QByteArray> faces{"DejaVu Sans", "Impact", "Symbol"};
    WmfBuilder wmf;
    for (int i = 0; i < 3000; ++i) {
        const QByteArray &face = faces.at(i % faces.size());
        const int height = i % 2 ? 20 : 30;
        wmf.font(height, face, face == "Symbol" ? symbolCharset : 0).select(0);
        wmf.textOut((i * 37) % 900, (i * 53) % 900, "Panoptra").remove(0);
    }
    const std::optional<Picture> picture = PictureFile::decode(wmf.build(QRect(0, 0, 1000, 1000), 480));
    QVERIFY(picture);
    // Each kind in the face it names and in the plain one, at the one size the picture has.
    const int kinds = 6;
    QVERIFY(picture->fontsMade() > 0);
    QVERIFY(picture->fontsMade() <= 2 * kinds);

    const QImage first = picture->toImage();
    QCOMPARE(first.size(), QSize(200, 200));
    QVERIFY(WmfTest::darkPixels(first, first.rect()) > 5000);
    const int atOwnSize = picture->fontsMade();
    QVERIFY(atOwnSize <= 2 * kinds);
    QCOMPARE(picture->toImage(), first);
    QCOMPARE(picture->fontsMade(), atOwnSize);

    // Another size makes its fonts once; a copy of the picture draws with the same ones.
    auto drawTwiceTheSize = [](const Picture &drawn) {
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        drawn.draw(painter, QRectF(image.rect()));
    };
    drawTwiceTheSize(*picture);
    const int atTwice = picture->fontsMade();
    QVERIFY(atTwice > atOwnSize);
    const Picture copy = *picture;
    drawTwiceTheSize(copy);
    copy.toImage();
    QCOMPARE(picture->fontsMade(), atTwice);
}

void TestWmfFonts::manyFontsMadeOnce()
{
    // 2400 distinct font records: four faces, 200 heights and three character sets, each in a
    // record of its own for a text of its own.
    const QList<QByteArray> faces{"Arial", "Times New Roman", "Courier New", "NoSuchFace"};
    WmfBuilder wmf;
    wmf.transparentText();
    for (int i = 0; i < 2400; ++i) {
        const int height = 100 + (i / 4) % 200;
        wmf.fontRecord(-height, 0, faces.at(i % 4), (i / 800) % 2 ? 0 : 1).select(0);
        wmf.textOut((i * 37) % 1900, (i * 53) % 1900 + 100, "Hg").remove(0);
    }
    const std::optional<Picture> picture = PictureFile::decode(wmf.build(QRect(0, 0, 2000, 2000), 480));
    QVERIFY(picture);
    // At the picture's own size, a fifth of a pixel a unit, the heights make 41 pixel sizes:
    // each face's match is made once at each.
    const int loaded = picture->fontsMade();
    QVERIFY(loaded > 0);
    QVERIFY2(loaded <= faces.size() * 41, qPrintable(QString::number(loaded)));

    // A paint at the picture's own size makes none; nor does another at a size drawn before.
    const QImage first = picture->toImage();
    QVERIFY(WmfTest::darkPixels(first, first.rect()) > 5000);
    QCOMPARE(picture->fontsMade(), loaded);
    auto print = [&picture] {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        writer.setResolution(1200);
        QPainter painter(&writer);
        picture->draw(painter, QRectF(0, 0, 5000, 5000));
    };
    print();
    const int printed = picture->fontsMade();
    QVERIFY(printed > loaded);
    print();
    picture->toImage();
    QCOMPARE(picture->fontsMade(), printed);
}

QTEST_MAIN(TestWmfFonts)
#include "tst_wmffonts.moc"
