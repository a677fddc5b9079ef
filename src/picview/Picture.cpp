/*
 * Makes pictures either from a decoded image or from a metafile's header, and records each one's
 * size in twips. A raster picture draws by scaling its image. A metafile draws by replaying its
 * records with a font set that all copies of the picture share. Every other size, and the
 * clipboard image, is derived from the twips size.
 */
#include "picview/Picture.h"

#include "picview/WmfFonts.h"
#include "picview/WmfPlayer.h"

#include <QPainter>

Picture Picture::raster(Kind kind, const QImage &image, const QByteArray &bytes)
{
    Picture picture;
    if (image.isNull())
        return picture;
    picture.m_kind = kind;
    picture.m_image = image;
    picture.m_bytes = bytes;
    // At 96 dots per inch a pixel is 15 twips, so a 100×50 image is 1500×750 twips.
    const double twipsPerPixel = twipsPerInch / dotsPerInch;
    picture.m_twips = QSizeF(image.width() * twipsPerPixel, image.height() * twipsPerPixel);
    return picture;
}

Picture Picture::metafile(const QByteArray &bytes, const Wmf::Header &header, std::shared_ptr<WmfFonts> fonts)
{
    Picture picture;
    const QSize frameUnits = header.bounds.size();
    // An empty frame or a non-positive unitsPerInch gives the null picture, which also keeps the
    // division below from dividing by zero.
    if (frameUnits.isEmpty() || header.unitsPerInch <= 0)
        return picture;
    picture.m_kind = Kind::Metafile;
    picture.m_bytes = bytes;
    picture.m_header = header;
    // A metafile always has a font set, so draw can dereference m_fonts.
    picture.m_fonts = fonts ? std::move(fonts) : std::make_shared<WmfFonts>();
    // For example, a 2880×1440 frame at 576 units per inch is 7200×3600 twips.
    picture.m_twips = QSizeF(frameUnits.width() * twipsPerInch / header.unitsPerInch,
                             frameUnits.height() * twipsPerInch / header.unitsPerInch);
    return picture;
}

QSize Picture::himetricSize() const
{
    // One inch, which is 1440 twips, becomes 2540 hundredths of a millimetre.
    const double perTwip = himetricPerInch / twipsPerInch;
    return QSize(qRound(m_twips.width() * perTwip), qRound(m_twips.height() * perTwip));
}

void Picture::draw(QPainter &painter, const QRectF &target) const
{
    if (isNull() || target.isEmpty())
        return;
    if (m_kind == Kind::Metafile) {
        WmfPlayer::play(m_bytes, m_header, painter, target, *m_fonts);
        return;
    }
    painter.save();
    // Reduced pictures are smoothed; enlarged ones keep their pixels sharp.
    const bool reducing = target.width() < m_image.width() || target.height() < m_image.height();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, reducing);
    painter.drawImage(target, m_image);
    painter.restore();
}

int Picture::fontsMade() const
{
    return m_fonts ? m_fonts->made() : 0;
}

QImage Picture::toImage() const
{
    if (m_kind != Kind::Metafile)
        return m_image;
    const double pixelsPerTwip = dotsPerInch / twipsPerInch;
    QSizeF size(m_twips.width() * pixelsPerTwip, m_twips.height() * pixelsPerTwip);
    // The size is scaled, keeping its proportions: 32768×8192 pixels becomes 16384×4096.
    if (size.width() > maxImageSide || size.height() > maxImageSide)
        size.scale(maxImageSide, maxImageSide, Qt::KeepAspectRatio);
    // Each side is at least one pixel, and the image is painted white before the metafile is drawn
    // onto it.
    QImage image(qMax(1, qRound(size.width())), qMax(1, qRound(size.height())), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter, QRectF(image.rect()));
    return image;
}
