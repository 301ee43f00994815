#include "platform/image_list.h"

#include "platform/error.h"

#include <QPainter>

#include <utility>

namespace platform {

ImageList::ImageList(int width, int height, DrawingStyle style, ImageType type)
    : width_(width)
    , height_(height)
    , drawingStyle_(style)
    , imageType_(type)
{ }

bool ImageList::DrawsMaskAlone() const
{
    return drawingStyle_ == DrawingStyle::dsTransparent && imageType_ == ImageType::itMask;
}

void ImageList::Add(QImage picture)
{
    if (picture.width() != width_ || picture.height() != height_) {
        throw Error(
            QStringLiteral("Kuvalistan kuva on väärän kokoinen (%1 x %2, pitäisi olla %3 x %4)")
                .arg(picture.width())
                .arg(picture.height())
                .arg(width_)
                .arg(height_));
    }
    // A picture of 32 bits that no one else holds is converted in place, without a copy.
    QImage drawn = std::move(picture).convertToFormat(QImage::Format_ARGB32);
    const bool maskAlone = DrawsMaskAlone();
    for (int y = 0; y < height_; ++y) {
        QRgb *pixel = reinterpret_cast<QRgb *>(drawn.scanLine(y));
        for (int x = 0; x < width_; ++x) {
            const bool opaque = qAlpha(pixel[x]) >= 128;
            pixel[x] = !opaque ? 0U : maskAlone ? 0xff000000U : pixel[x] | 0xff000000U;
        }
    }
    // Alpha is 0 or 255 throughout, so the pixels are already premultiplied.
    drawn.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    drawn_.push_back(std::move(drawn));
}

void ImageList::AddFromFile(const QString &path)
{
    Add(LoadPicture(path));
}

void ImageList::Draw(QImage &target, int x, int y, int index) const
{
    if (index < 0 || index >= Count()) {
        return;
    }
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(x, y, drawn_[static_cast<std::size_t>(index)]);
}

QImage ImageList::Mask(int index) const
{
    const QImage &drawn = drawn_.at(static_cast<std::size_t>(index));
    QImage mask(width_, height_, QImage::Format_Mono);
    mask.setColorTable({ 0xffffffffU, 0xff000000U });
    mask.fill(0);
    for (int y = 0; y < height_; ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        uchar *bits = mask.scanLine(y); // most significant bit first
        for (int x = 0; x < width_; ++x) {
            if (qAlpha(in[x]) != 0) {
                bits[x >> 3] |= static_cast<uchar>(0x80U >> (x & 7));
            }
        }
    }
    return mask;
}

namespace {

PictureReader &Reader()
{
    static PictureReader reader;
    return reader;
}

} // namespace

QImage LoadPicture(const QString &path)
{
    const QImage image = Reader() ? Reader()(path) : QImage(path);
    if (image.isNull()) {
        throw Error(QStringLiteral("Kuvaa %1 ei voitu lukea").arg(path));
    }
    return image;
}

PictureReader SetPictureReader(PictureReader reader)
{
    return std::exchange(Reader(), std::move(reader));
}

} // namespace platform
