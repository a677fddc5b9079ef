#include "WmfFixtures.h"

#include "picview/Picture.h"
#include "picview/PictureFile.h"
#include "support/TestCase.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

// The fonts metafile text is drawn in, on this system's fonts: a face it lacks gets a stand-in
// that draws the text's characters, and each font is made once for all the paints of a picture.
class TestWmfFonts : public TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void standIns_data();
    void standIns();
    void fontsKeptBetweenPaints();
};

namespace {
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

QTEST_MAIN(TestWmfFonts)
#include "tst_wmffonts.moc"
