#include "platform/image_list.h"

#include "platform/error.h"

#include <QHash>
#include <QPainter>

namespace platform {

ImageList::ImageList(int width, int height, DrawingStyle style, ImageType type)
    : width_(width)
    , height_(height)
    , drawingStyle_(style)
    , imageType_(type)
{ }

void ImageList::CheckSize(int width, int height) const
{
    if (width != width_ || height != height_) {
        throw Error(
            QStringLiteral("Kuvalistan kuva on väärän kokoinen (%1 x %2, pitäisi olla %3 x %4)")
                .arg(width)
                .arg(height)
                .arg(width_)
                .arg(height_));
    }
}

void ImageList::Add(const PackedPicture &picture)
{
    CheckSize(picture.width, picture.height);
    images_.push_back(picture);
}

void ImageList::Add(const QImage &picture)
{
    CheckSize(picture.width(), picture.height());
    const QImage colours = picture.convertToFormat(QImage::Format_ARGB32);
    auto copy = std::make_unique<Copy>();
    copy->pixels.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    QHash<QRgb, uchar> indices;
    for (int y = 0; y < height_; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(colours.constScanLine(y));
        for (int x = 0; x < width_; ++x) {
            auto found = indices.constFind(line[x]);
            if (found == indices.constEnd()) {
                if (copy->palette.size() == 256) {
                    throw Error(QStringLiteral("Kuvalistan kuvassa on yli 256 väriä"));
                }
                found = indices.insert(line[x], static_cast<uchar>(copy->palette.size()));
                copy->palette.push_back(line[x]);
            }
            copy->pixels.push_back(found.value());
        }
    }
    images_.push_back({ width_, height_, 8, width_, copy->palette.data(),
                        static_cast<int>(copy->palette.size()), copy->pixels.data() });
    copies_.push_back(std::move(copy));
}

void ImageList::Draw(QImage &target, int x, int y, int index) const
{
    if (index < 0 || index >= Count()) {
        return;
    }
    QByteArray storage;
    const PackedPicture picture = Plain(images_[static_cast<std::size_t>(index)], storage);
    const bool maskAlone =
        drawingStyle_ == DrawingStyle::dsTransparent && imageType_ == ImageType::itMask;
    QImage *canvas = &target;
    QImage converted;
    const QImage::Format format = target.format();
    const bool direct = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied;
    if (!direct) {
        // Other formats are drawn through a picture of 32 bits.
        converted = QImage(width_, height_, QImage::Format_ARGB32_Premultiplied);
        converted.fill(0);
        canvas = &converted;
    }
    const int left = direct ? x : 0;
    const int top = direct ? y : 0;
    // Opaque pixels are the same in all three 32-bit formats: alpha 255 and the colour.
    const QRect area = QRect(left, top, width_, height_) & canvas->rect();
    for (int row = area.top(); row <= area.bottom(); ++row) {
        auto *line = reinterpret_cast<QRgb *>(canvas->scanLine(row));
        for (int column = area.left(); column <= area.right(); ++column) {
            const QRgb colour = picture.Pixel(column - left, row - top);
            if (qAlpha(colour) >= 128) {
                line[column] = maskAlone ? 0xff000000U : colour | 0xff000000U;
            }
        }
    }
    if (!direct) {
        QPainter painter(&target);
        painter.drawImage(x, y, converted);
    }
}

QImage ImageList::Mask(int index) const
{
    QByteArray storage;
    const PackedPicture picture = Plain(images_.at(static_cast<std::size_t>(index)), storage);
    QImage mask(width_, height_, QImage::Format_Mono);
    mask.setColorTable({ 0xffffffffU, 0xff000000U });
    mask.fill(0);
    for (int y = 0; y < height_; ++y) {
        uchar *bits = mask.scanLine(y); // most significant bit first
        for (int x = 0; x < width_; ++x) {
            if (qAlpha(picture.Pixel(x, y)) >= 128) {
                bits[x >> 3] |= static_cast<uchar>(0x80U >> (x & 7));
            }
        }
    }
    return mask;
}

} // namespace platform
