/*
 * Loads and decodes metafiles written without the placeable header, then checks the picture's
 * kind, its size in twips and colors sampled from the image it renders at 96 dpi. WmfBuilder
 * writes each file record by record, and plain() gives its bytes without the placeable header. The
 * sizes slot runs once per row of sizes_data; each row is a file, the expected size in twips and
 * up to three sample points. The other slots check the frame around text, the pixel limit and
 * files that must yield no picture.
 */
#include "WmfFixtures.h"

#include "picview/Picture.h"
#include "picview/PictureFile.h"
#include "platform/PosixFileServices.h"
#include "support/TestCase.h"
#include "support/TestDir.h"

#include <QTest>

// Metafiles without the placeable header: their frame comes from the window the records set,
// or else from what they draw, and their unit from the map mode. Without a map mode, a window
// extent is a picture of that extent in twips (the file is made to be played into an
// anisotropic frame); with no extent either, a unit is a pixel.
class TestWmfPlain : public TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void sizes_data();
    void sizes();
    void boundsHoldText();
    void pixelLimit_data();
    void pixelLimit();
    void noPicture_data();
    void noPicture();

private:
    // Handed to PictureFile::load, which reads the files each test writes into a TestDir.
    PosixFileServices m_files;
};

namespace {
// The values the map-mode record takes in these tests; 42 below is none of them.
enum MapMode { OnePixel = 1, TenthMillimetre = 2, HundredthMillimetre = 3, Twips = 6, Isotropic = 7, Anisotropic = 8 };

// Fills the rectangle with color, without an outline.
WmfBuilder &fill(WmfBuilder &wmf, const QColor &color, const QRect &rect)
{
    // Pen style 5 gives the missing outline. Removing each object right after selecting it frees
    // slot 0, so every object these calls make lands in slot 0 and select(0) always picks the one
    // just made. The red and blue samples depend on the selected pen and brush staying in effect
    // after their slot is freed.
    wmf.pen(5, 0, Qt::black).select(0).remove(0).brush(0, color).select(0).remove(0);
    // QRect's right() and bottom() are inclusive (left + width - 1), so adding 1 gives the outer
    // edge: QRect(150, 0, 150, 300) becomes the rectangle 150, 0, 300, 300.
    return wmf.rectangle(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
}
} // namespace

void TestWmfPlain::sizes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSizeF>("twips");
    // At the picture's own size: a point that is red, one that is blue (or none), one white.
    QTest::addColumn<QPoint>("red");
    QTest::addColumn<QPoint>("blue");
    QTest::addColumn<QPoint>("white");

    // (-1, -1) marks a column that is not checked; sizes skips any point equal to it.
    const QPoint none(-1, -1);
    {
        // Without a map mode, the window extent is the picture's size in twips.
        WmfBuilder wmf;
        wmf.windowExt(300, 300);
        fill(wmf, Qt::red, QRect(150, 0, 150, 300));
        // 300 twips at 15 twips a pixel give a 20 x 20 image. The red right half covers pixels
        // 10..19, so (15, 10) is red and (4, 10) is white.
        QTest::newRow("window extent 300 x 300, no map mode: 300 x 300 twips")
            << wmf.plain() << QSizeF(300, 300) << QPoint(15, 10) << none << QPoint(4, 10);
    }
    {
        // The size of such files met in use: 320 x 119 pixels, not 4800 x 1792.
        WmfBuilder wmf;
        wmf.windowExt(4800, 1792);
        // 4800 / 15 = 320 and 1792 / 15 is about 119.5, which toSize rounds to 119. The red fill
        // starts at 2400 units, which is pixel 160.
        fill(wmf, Qt::red, QRect(2400, 0, 2400, 1792));
        QTest::newRow("window extent 4800 x 1792, no map mode: twips")
            << wmf.plain() << QSizeF(4800, 1792) << QPoint(240, 60) << none << QPoint(80, 60);
    }
    {
        // The same window in the one-unit-a-pixel mode the file sets itself.
        WmfBuilder wmf;
        wmf.mapMode(OnePixel).windowExt(300, 300);
        fill(wmf, Qt::red, QRect(150, 0, 150, 300));
        // In pixel units the 300-unit window is 300 pixels, which is 4500 twips. Red starts at
        // pixel 150.
        QTest::newRow("window extent 300 x 300, one unit a pixel: 300 x 300 pixels")
            << wmf.plain() << QSizeF(4500, 4500) << QPoint(225, 150) << none << QPoint(75, 150);
    }
    {
        WmfBuilder wmf;
        // Both scaling modes still read the extent as twips: 3000 x 1500 gives 200 x 100 pixels,
        // with red from pixel 100.
        wmf.mapMode(Anisotropic).windowExt(3000, 1500);
        fill(wmf, Qt::red, QRect(1500, 0, 1500, 1500));
        QTest::newRow("window extent, anisotropic: twips") << wmf.plain() << QSizeF(3000, 1500) << QPoint(150, 50)
                                                           << none << QPoint(50, 50);
    }
    {
        WmfBuilder wmf;
        wmf.mapMode(Isotropic).windowExt(3000, 1500);
        fill(wmf, Qt::red, QRect(1500, 0, 1500, 1500));
        QTest::newRow("window extent, isotropic: twips") << wmf.plain() << QSizeF(3000, 1500) << QPoint(150, 50)
                                                         << none << QPoint(50, 50);
    }
    {
        WmfBuilder wmf;
        wmf.mapMode(42).windowExt(200, 100);
        fill(wmf, Qt::red, QRect(100, 0, 100, 100));
        // An unknown mode falls back to a unit a pixel: 200 x 100 units give 3000 x 1500 twips.
        QTest::newRow("a map mode there is none of: a unit a pixel") << wmf.plain() << QSizeF(3000, 1500)
                                                                     << QPoint(150, 50) << none << QPoint(50, 50);
    }
    {
        // The window origin still moves the drawing.
        WmfBuilder wmf;
        // Origin -1500 makes the window span -1500..1500, so the red fill at 0..1500 lands in the
        // right half, pixels 100..199.
        wmf.windowOrg(-1500, 0).windowExt(3000, 1500);
        fill(wmf, Qt::red, QRect(0, 0, 1500, 1500));
        QTest::newRow("window origin and extent, no map mode") << wmf.plain() << QSizeF(3000, 1500)
                                                               << QPoint(150, 50) << none << QPoint(50, 50);
    }
    {
        WmfBuilder wmf;
        // The window spans -1500..1500 across and -750..750 down, so red at x 0..1500, y -750..750
        // is exactly the right half.
        wmf.mapMode(Anisotropic).windowOrg(-1500, -750).windowExt(3000, 1500);
        fill(wmf, Qt::red, QRect(0, -750, 1500, 1500));
        QTest::newRow("window origin and extent") << wmf.plain() << QSizeF(3000, 1500) << QPoint(150, 50) << none
                                                  << QPoint(50, 50);
    }
    {
        WmfBuilder wmf;
        // Origin y 1500 with extent -1500 puts logical 1500 at the top and 0 at the bottom. Red at
        // 750..1500 is then the top half: (100, 20) is red and (100, 80) is white.
        wmf.mapMode(Anisotropic).windowOrg(0, 1500).windowExt(3000, -1500);
        fill(wmf, Qt::red, QRect(0, 750, 3000, 750));
        QTest::newRow("negative extent: y runs up") << wmf.plain() << QSizeF(3000, 1500) << QPoint(100, 20) << none
                                                    << QPoint(100, 80);
    }
    {
        WmfBuilder wmf;
        fill(wmf, Qt::red, QRect(20, 40, 50, 50));
        fill(wmf, Qt::blue, QRect(70, 40, 50, 50));
        // The frame is the union 20..120 x 40..90, which is 100 x 50 pixels. Pixel (2, 2) is
        // logical (22, 42) in the red; (97, 47) is logical (117, 87) in the blue. No point is
        // white because the two fills cover the frame.
        QTest::newRow("no extent: the bounds of what is drawn") << wmf.plain() << QSizeF(1500, 750) << QPoint(2, 2)
                                                                << QPoint(97, 47) << none;
    }
    {
        WmfBuilder wmf;
        fill(wmf, Qt::red, QRect(0, 0, 50, 50));
        fill(wmf, Qt::blue, QRect(150, 50, 50, 50));
        // The union is 0..200 x 0..100. Pixel (100, 50) falls in the gap above the blue square and
        // right of the red one.
        QTest::newRow("no extent, two shapes") << wmf.plain() << QSizeF(3000, 1500) << QPoint(25, 25)
                                               << QPoint(175, 75) << QPoint(100, 50);
    }
    {
        WmfBuilder wmf;
        // The frame is still the union 30..230 across and down, 200 x 200 pixels. Pixel (50, 50)
        // is logical (80, 80) in the red, and (150, 50) is logical (180, 80), which neither fill
        // covers.
        wmf.windowOrg(30, 30);
        fill(wmf, Qt::red, QRect(30, 30, 100, 100));
        fill(wmf, Qt::blue, QRect(130, 130, 100, 100));
        QTest::newRow("no extent, an origin: still the drawing") << wmf.plain() << QSizeF(3000, 3000)
                                                                 << QPoint(50, 50) << QPoint(150, 150)
                                                                 << QPoint(150, 50);
    }
    {
        WmfBuilder wmf;
        wmf.mapMode(OnePixel).windowExt(200, 100);
        fill(wmf, Qt::red, QRect(100, 0, 100, 100));
        QTest::newRow("one unit a pixel, extent") << wmf.plain() << QSizeF(3000, 1500) << QPoint(150, 50) << none
                                                  << QPoint(50, 50);
    }
    {
        WmfBuilder wmf;
        wmf.mapMode(OnePixel);
        fill(wmf, Qt::red, QRect(10, 10, 100, 50));
        // The frame is only the 100 x 50 fill, so its offset of 10 adds no margin.
        QTest::newRow("one unit a pixel, no extent") << wmf.plain() << QSizeF(1500, 750) << QPoint(50, 25) << none
                                                     << none;
    }
    {
        WmfBuilder wmf;
        wmf.mapMode(TenthMillimetre);
        fill(wmf, Qt::red, QRect(0, -127, 254, 127));
        fill(wmf, Qt::blue, QRect(0, -254, 254, 127));
        // 254 tenths of a millimetre are one inch: 1440 twips, 96 pixels. With y running up,
        // logical 0 is the top edge. The red band (-127..0) is the top half, sampled at (48, 20);
        // the blue band below it is sampled at (48, 76).
        QTest::newRow("tenths of a millimetre, y up") << wmf.plain() << QSizeF(1440, 1440) << QPoint(48, 20)
                                                      << QPoint(48, 76) << none;
    }
    {
        WmfBuilder wmf;
        wmf.mapMode(HundredthMillimetre);
        fill(wmf, Qt::red, QRect(0, -2540, 2540, 1270));
        // 2540 x 1270 hundredths of a millimetre are 1 x 0.5 inch. With no window, the frame is
        // the drawn rectangle alone.
        QTest::newRow("hundredths of a millimetre, y up") << wmf.plain() << QSizeF(1440, 720) << QPoint(48, 24)
                                                          << none << none;
    }
    {
        WmfBuilder wmf;
        wmf.mapMode(Twips).windowExt(3000, 1500);
        fill(wmf, Qt::red, QRect(0, -750, 3000, 750));
        // In twips y runs up, so red at y -750..0 is the top half of the 1500-high frame.
        QTest::newRow("twips, extent, y up") << wmf.plain() << QSizeF(3000, 1500) << QPoint(100, 20) << none
                                             << QPoint(100, 80);
    }
}

void TestWmfPlain::sizes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSizeF, twips);
    QFETCH(QPoint, red);
    QFETCH(QPoint, blue);
    QFETCH(QPoint, white);

    TestDir dir;
    const std::optional<Picture> picture = PictureFile::load(m_files, dir.createFile(QStringLiteral("plain.wmf"), bytes));
    QVERIFY(picture);
    QCOMPARE(picture->kind(), Picture::Kind::Metafile);
    QCOMPARE(picture->twipsSize(), twips);
    const QImage image = picture->toImage();
    // At 96 dpi a pixel is 15 twips; toSize rounds, so 4800 x 1792 twips give 320 x 119 pixels.
    QCOMPARE(image.size(), (twips / 15).toSize());
    const QPoint none(-1, -1);
    if (red != none)
        QCOMPARE(image.pixelColor(red), QColor(Qt::red));
    if (blue != none)
        QCOMPARE(image.pixelColor(blue), QColor(Qt::blue));
    if (white != none)
        QCOMPARE(image.pixelColor(white), QColor(Qt::white));
}

void TestWmfPlain::boundsHoldText()
{
    // Text alone, a unit a pixel: the frame is the text's box, so it is wider than high and the
    // whole text shows.
    WmfBuilder wmf;
    // The text sits at (66, 66). The frame comes from the text's box, so that offset must not show
    // up as a margin.
    wmf.transparentText().font(20, "DejaVu Sans").select(0).textOut(66, 66, "Panoptra");
    const std::optional<Picture> picture = PictureFile::decode(wmf.plain());
    QVERIFY(picture);
    const QSizeF size = picture->twipsSize();
    // 300..600 twips are 20..40 pixels, which brackets the 20-unit font; eight letters make the
    // box more than three times as wide as it is high.
    QVERIFY2(size.width() > 3 * size.height() && size.height() >= 300 && size.height() < 600,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    const QImage image = picture->toImage();
    const int columns = image.width();
    int firstDark = columns, lastDark = -1;
    // Scans the columns for the first and last that hold any dark pixel.
    for (int x = 0; x < columns; ++x) {
        if (WmfTest::darkPixels(image, QRect(x, 0, 1, image.height())) > 0) {
            firstDark = qMin(firstDark, x);
            lastDark = x;
        }
    }
    // Ink within 3 pixels of both edges means the frame hugs the text and cuts none of it off.
    QVERIFY(firstDark <= 3);
    QVERIFY(lastDark >= columns - 4);
}

void TestWmfPlain::pixelLimit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("picture");

    // 16384 pixels is the widest picture accepted; one pixel more is rejected.
    QTest::newRow("16384 pixels wide") << 16384 << true;
    QTest::newRow("16385 pixels wide") << 16385 << false;
}

void TestWmfPlain::pixelLimit()
{
    QFETCH(int, width);
    QFETCH(bool, picture);

    // A unit a pixel, the extent is the picture's size in pixels, held to the viewer's limit.
    WmfBuilder wmf;
    wmf.mapMode(OnePixel).windowExt(width, 10);
    fill(wmf, Qt::red, QRect(0, 0, 10, 10));
    const std::optional<Picture> decoded = PictureFile::decode(wmf.plain());
    QCOMPARE(bool(decoded), picture);
    if (decoded)
        QCOMPARE(decoded->twipsSize(), QSizeF(width * 15, 150));
}

void TestWmfPlain::noPicture_data()
{
    QTest::addColumn<QByteArray>("bytes");

    WmfBuilder nothing;
    nothing.pen(0, 0, Qt::black).select(0);
    QTest::newRow("draws nothing, sets no extent") << nothing.plain();
    WmfBuilder clipped;
    // Record 0x0416 intersects the clip; its parameters run bottom, right, top, left, so the clip
    // is (0, 0)-(10, 10) and the rectangle at 100..200 falls wholly outside it.
    clipped.record(0x0416, {10, 10, 0, 0}).rectangle(100, 100, 200, 200);
    QTest::newRow("draws only outside its clip") << clipped.plain();
    WmfBuilder square;
    fill(square, Qt::red, QRect(0, 0, 100, 100));
    QTest::newRow("no end record") << square.plain(8, false);
    QByteArray badHeader = square.plain();
    // Bytes 2 and 3 hold the header size in 16-bit words, low byte first. Here it becomes 10
    // instead of 9.
    badHeader[2] = 10;
    QTest::newRow("header size not 9 words") << badHeader;
    QByteArray badType = square.plain();
    // The first field is the type; only 1 and 2 are accepted.
    badType[0] = 3;
    QTest::newRow("type neither 1 nor 2") << badType;
    // 12 bytes are fewer than the 9-word, 18-byte header.
    QTest::newRow("header cut short") << square.plain().left(12);
}

void TestWmfPlain::noPicture()
{
    QFETCH(QByteArray, bytes);

    QVERIFY(!PictureFile::decode(bytes));
    // Played anyway, the rejected bytes leave the 100 x 100 target without a dark pixel.
    QCOMPARE(WmfTest::darkPixels(WmfTest::render(bytes), QRect(0, 0, 100, 100)), 0);
}

QTEST_MAIN(TestWmfPlain)
#include "tst_wmfplain.moc"
