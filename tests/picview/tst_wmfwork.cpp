#include "WmfFixtures.h"

#include "picview/Picture.h"
#include "picview/PictureFile.h"
#include "picview/PictureRender.h"
#include "picview/WmfPlayer.h"
#include "picview/WmfReader.h"
#include "platform/PosixFileServices.h"
#include "support/TestCase.h"
#include "support/TestDir.h"

#include <QElapsedTimer>
#include <QTest>

// What drawing a metafile may cost: object slots found in constant time, a file over the work
// allowed is no picture, and the viewer draws a metafile once per size.
class TestWmfWork : public TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void manyObjects();
    void limits_data();
    void limits();
    void manyTextRecords();
    void playStopsAtItsLimit();
    void renderIsKept();
    void renderOfTheVisiblePart();

private:
    PosixFileServices m_files;
};

namespace {
const QRect frame(0, 0, 1500, 1500);
constexpr int maxObjects = 65535;

// A brush that fills without an outline.
WmfBuilder &noOutline(WmfBuilder &wmf)
{
    return wmf.pen(5, 0, Qt::black).select(0).remove(0);
}

// ExtTextOut records of perRecord letters each (the last one shorter), glyphs in all.
QByteArray textRecords(int glyphs, int perRecord)
{
    WmfBuilder wmf;
    wmf.record(0x0102, {1}).font(150, "DejaVu Sans").select(0);
    for (int done = 0; done < glyphs; done += perRecord) {
        const int here = qMin(perRecord, glyphs - done);
        QByteArray params;
        for (int word : {100, 0, here, 0})
            params.append(char(word & 0xff)).append(char(word >> 8));
        wmf.raw(0x0A32, params + QByteArray(here, 'x'));
    }
    return wmf.build(frame, 1440);
}

// Texts in count fonts of faces of different names, which all match one family at one size:
// each name is matched once and one font made for all.
QByteArray fontNames(int count)
{
    WmfBuilder wmf;
    wmf.transparentText();
    for (int i = 0; i < count; ++i)
        wmf.font(150, "Face" + QByteArray::number(i)).select(0).textOut(100, 750, "x").remove(0);
    return wmf.build(frame, 1440, 2);
}

// count rectangles filling the whole of a frame of 2000 x 2000 pixels.
QByteArray frameFills(int count)
{
    WmfBuilder wmf;
    noOutline(wmf);
    wmf.brush(0, Qt::red).select(0);
    for (int i = 0; i < count; ++i)
        wmf.rectangle(0, 0, 30000, 30000);
    return wmf.build(QRect(0, 0, 30000, 30000), 1440);
}

// Polylines of count points in all, 10,000 to a record.
QByteArray points(int count)
{
    WmfBuilder wmf;
    for (int done = 0; done < count;) {
        const int here = qMin(10000, count - done);
        QList<QPoint> line;
        for (int i = 0; i < here; ++i)
            line.append(QPoint(i % 1500, (i / 1500) * 10));
        wmf.polyline(line);
        done += here;
    }
    return wmf.build(frame, 1440);
}

// count monochrome bitmaps of 4096 x 4096 pixels.
QByteArray bitmaps(int count)
{
    const QByteArray dib =
        WmfBuilder::monochromeDib(4096, 4096, qRgb(0, 0, 0), qRgb(255, 255, 255), [](int, int) { return false; });
    QByteArray params;
    for (int word : {0x0020, 0x00CC, 0, 4096, 4096, 0, 0, 1500, 1500, 0, 0})
        params.append(char(word & 0xff)).append(char(word >> 8));
    params.append(dib);
    WmfBuilder wmf;
    for (int i = 0; i < count; ++i)
        wmf.raw(0x0F43, params);
    return wmf.build(frame, 1440);
}

QImage draw(const Picture &picture, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.draw(painter, QRectF(image.rect()));
    return image;
}
} // namespace

void TestWmfWork::manyObjects()
{
    // Every slot taken, then every one freed; then two freed in the middle of a full table:
    // the next object takes the lower of them.
    WmfBuilder wmf;
    for (int i = 0; i < maxObjects; ++i)
        wmf.pen(0, 0, QColor(i & 0xff, 0, 0));
    for (int i = 0; i < maxObjects; ++i)
        wmf.remove(i);
    for (int i = 0; i < maxObjects; ++i)
        wmf.brush(0, Qt::green);
    wmf.remove(40000).remove(30000).brush(0, Qt::red).pen(5, 0, Qt::black);
    wmf.select(40000).select(30000).rectangle(0, 0, 750, 1500).select(29999).rectangle(750, 0, 1500, 1500);
    const QByteArray bytes = wmf.build(frame, 1440, maxObjects);

    // How fast a full table plays is the bench's (wmf-objects): under the sanitizers a bound
    // in milliseconds here failed on a busy machine though nothing was wrong.
    const std::optional<Picture> picture = PictureFile::decode(bytes);
    QVERIFY(picture);
    const QImage image = draw(*picture, QSize(100, 100));
    QCOMPARE(image.pixelColor(25, 50), QColor(Qt::red));
    QCOMPARE(image.pixelColor(75, 50), QColor(Qt::green));
}

void TestWmfWork::limits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("picture");

    QTest::newRow("100,000 glyphs") << textRecords(100000, 4000) << true;
    QTest::newRow("100,001 glyphs") << textRecords(100001, 4000) << false;
    QTest::newRow("1,000,000 points") << points(1000000) << true;
    QTest::newRow("1,000,001 points") << points(1000001) << false;
    QTest::newRow("the frame filled 60 times") << frameFills(60) << true;
    QTest::newRow("the frame filled 70 times") << frameFills(70) << false;
    QTest::newRow("4,000 faces matched") << fontNames(4000) << true;
    QTest::newRow("4,100 faces matched") << fontNames(4100) << false;
    QTest::newRow("64 M bitmap pixels") << bitmaps(4) << true;
    QTest::newRow("80 M bitmap pixels") << bitmaps(5) << false;
}

void TestWmfWork::limits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, picture);

    QVERIFY(Wmf::readHeader(bytes));
    QCOMPARE(PictureFile::decode(bytes).has_value(), picture);
}

void TestWmfWork::manyTextRecords()
{
    // 4,000 records of 8,000 glyphs, 32 MB: refused at once, as no picture.
    const QByteArray bytes = textRecords(4000 * 8000, 8000);
    QVERIFY(bytes.size() > 32000000);
    TestDir dir;
    const QString path = dir.createFile(QStringLiteral("text.wmf"), bytes);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!PictureFile::load(m_files, path));
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
}

void TestWmfWork::playStopsAtItsLimit()
{
    // Played anyway, a file over the fill limit stops where the work is spent: the red fills
    // are drawn, the blue ones after them never.
    WmfBuilder wmf;
    noOutline(wmf);
    wmf.brush(0, Qt::red).select(0);
    for (int i = 0; i < 100; ++i)
        wmf.rectangle(0, 0, 30000, 30000);
    wmf.brush(0, Qt::blue).select(1);
    for (int i = 0; i < 100; ++i)
        wmf.rectangle(0, 0, 30000, 30000);
    const QByteArray bytes = wmf.build(QRect(0, 0, 30000, 30000), 1440);
    const std::optional<Wmf::Header> header = Wmf::readHeader(bytes);
    QVERIFY(header);
    QVERIFY(!WmfPlayer::inspect(bytes));
    QImage image(1000, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    WmfPlayer::play(bytes, *header, painter, QRectF(image.rect()));
    painter.end();
    QCOMPARE(image.pixelColor(500, 500), QColor(Qt::red));
}

void TestWmfWork::renderIsKept()
{
    WmfBuilder wmf;
    noOutline(wmf).brush(0, Qt::red).select(0).rectangle(0, 0, 750, 1500);
    const std::optional<Picture> picture = PictureFile::decode(wmf.build(frame, 1440));
    QVERIFY(picture);
    PictureRender render;
    const QRect all(0, 0, 1000, 1000);
    const QImage first = render.draw(*picture, QSize(200, 100), all, 1).image;
    QCOMPARE(first.size(), QSize(200, 100));
    QCOMPARE(first.pixelColor(50, 50), QColor(Qt::red));
    // Outside the figure the drawing is clear, so the control's background shows.
    QCOMPARE(first.pixelColor(150, 50).alpha(), 0);
    // The same size again: the same drawing, not a new one.
    QCOMPARE(render.draw(*picture, QSize(200, 100), all, 1).image.cacheKey(), first.cacheKey());
    const QImage larger = render.draw(*picture, QSize(400, 200), all, 1).image;
    QVERIFY(larger.cacheKey() != first.cacheKey());
    QCOMPARE(larger.size(), QSize(400, 200));
    // Twice the pixels on a screen of twice the density.
    const QImage dense = render.draw(*picture, QSize(400, 200), all, 2).image;
    QCOMPARE(dense.size(), QSize(800, 400));
    QCOMPARE(dense.devicePixelRatio(), 2.0);
    render.clear();
    QVERIFY(render.draw(*picture, QSize(400, 200), all, 2).image.cacheKey() != dense.cacheKey());
}

void TestWmfWork::renderOfTheVisiblePart()
{
    // Left half red, right half blue, enlarged far past what is drawn whole: only the part
    // that shows is drawn, and drawn again when another part comes into view.
    WmfBuilder wmf;
    noOutline(wmf).brush(0, Qt::red).select(0).rectangle(0, 0, 750, 1500);
    wmf.brush(0, Qt::blue).select(1).rectangle(750, 0, 1500, 1500);
    const std::optional<Picture> picture = PictureFile::decode(wmf.build(frame, 1440));
    QVERIFY(picture);
    PictureRender render;
    const QSize huge(20000, 20000);
    const QRect left(9000, 5000, 800, 600);
    const PictureRender::Drawing first = render.draw(*picture, huge, left, 1);
    QCOMPARE(first.at, left.topLeft());
    QCOMPARE(first.image.size(), left.size());
    QCOMPARE(first.image.pixelColor(10, 10), QColor(Qt::red));
    QCOMPARE(first.image.pixelColor(790, 10), QColor(Qt::red));
    // A part inside the drawn one is shown from it.
    QCOMPARE(render.draw(*picture, huge, left.adjusted(10, 10, -10, -10), 1).image.cacheKey(),
             first.image.cacheKey());
    const QRect across(9800, 5000, 400, 600);
    const PictureRender::Drawing second = render.draw(*picture, huge, across, 1);
    QCOMPARE(second.at, across.topLeft());
    QCOMPARE(second.image.pixelColor(100, 10), QColor(Qt::red));
    QCOMPARE(second.image.pixelColor(300, 10), QColor(Qt::blue));
}

QTEST_MAIN(TestWmfWork)
#include "tst_wmfwork.moc"
