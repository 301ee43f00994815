/*
 * Keeps a list of equal-sized palette pictures and draws them, or their 1-bit masks, into QImages.
 * A picture comes in either as a packed picture read in place or as a QImage copied into an owned
 * palette and 8-bit indices. PlainImage is the path by which Draw and Mask read an image; for
 * compressed rows it keeps the uncompressed rows in the entry. Both Draw and Mask use the same
 * test: alpha of 128 or more is opaque.
 */
#include "platform/image_list.h"

#include "platform/error.h"

#include <QHash>
#include <QPainter>

#include <stdexcept>
#include <vector>

namespace platform {

ImageList::ImageList(int width, int height, DrawingStyle style, ImageType type)
    : width_(width)
    , height_(height)
    , drawingStyle_(style)
    , imageType_(type)
{ }

void ImageList::CheckSize(int width, int height) const
{
    // Every image must match the size given to the constructor; the message names both sizes.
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
    images_.push_back({ picture, QByteArray() });
}

PackedPicture ImageList::PlainImage(std::size_t index) const
{
    PackedPicture picture = images_[index].picture;
    // Plain rows are returned as they are; compressed ones use the entry's cache.
    if (picture.compressedSize != 0) {
        QByteArray &rows = images_[index].unpacked;
        if (rows.isNull()) {
            // While the cache is still null, Plain works from the packed picture and that cache;
            // later calls point the copy at the kept rows and mark them uncompressed.
            return Plain(picture, rows);
        }
        picture.pixels = reinterpret_cast<const uchar *>(rows.constData());
        picture.compressedSize = 0;
    }
    return picture;
}

void ImageList::Add(const QImage &picture)
{
    CheckSize(picture.width(), picture.height());
    // ARGB32 lets each scan line be read as QRgb values whatever the source format.
    const QImage colours = picture.convertToFormat(QImage::Format_ARGB32);
    auto copy = std::make_unique<Copy>();
    // Reserved in full, so the pixel vector never reallocates and the pointer stored in the
    // picture stays valid.
    copy->pixels.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    QHash<QRgb, uchar> indices;
    for (int y = 0; y < height_; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(colours.constScanLine(y));
        for (int x = 0; x < width_; ++x) {
            auto found = indices.constFind(line[x]);
            if (found == indices.constEnd()) {
                // Palette entries follow the order in which colours first appear: red, blue, red
                // gives palette [red, blue] and pixels [0, 1, 0]; a 257th distinct colour throws.
                if (copy->palette.size() == 256) {
                    throw Error(QStringLiteral("Kuvalistan kuvassa on yli 256 väriä"));
                }
                found = indices.insert(line[x], static_cast<uchar>(copy->palette.size()));
                copy->palette.push_back(line[x]);
            }
            copy->pixels.push_back(found.value());
        }
    }
    images_.push_back({ { width_, height_, 8, width_, copy->palette.data(),
                          static_cast<int>(copy->palette.size()), copy->pixels.data() },
                        QByteArray() });
    // The Copy lives on the heap, so growing copies_ moves only the pointer and the palette and
    // pixels the picture points into stay put.
    copies_.push_back(std::move(copy));
}

void ImageList::Draw(QImage &target, int x, int y, int index) const
{
    if (index < 0 || index >= Count()) {
        return;
    }
    const PackedPicture picture = PlainImage(static_cast<std::size_t>(index));
    const bool maskAlone =
        drawingStyle_ == DrawingStyle::dsTransparent && imageType_ == ImageType::itMask;
    // What each palette entry draws: an opaque colour, or nothing (0).
    std::vector<QRgb> drawn(static_cast<std::size_t>(picture.colourCount));
    for (std::size_t c = 0; c < drawn.size(); ++c) {
        const QRgb colour = picture.palette[c];
        // Opaque black is 0xff000000, never 0, so 0 can stand for a transparent entry.
        drawn[c] = qAlpha(colour) < 128 ? 0U : maskAlone ? 0xff000000U : colour | 0xff000000U;
    }
    QImage *canvas = &target;
    QImage converted;
    const QImage::Format format = target.format();
    const bool direct = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied;
    // The zeroed premultiplied canvas is fully transparent, so only the opaque pixels show when
    // the painter composites it onto the target.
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
        if (picture.bitsPerPixel == 16) {
            const uchar *in =
                picture.pixels + (row - top) * picture.bytesPerLine + 2 * (area.left() - left);
            for (int column = area.left(); column <= area.right(); ++column, in += 2) {
                // Sixteen-bit indices are read high byte first: bytes 0x01, 0x02 give entry 258.
                const QRgb colour = drawn[static_cast<std::size_t>(in[0] << 8 | in[1])];
                if (colour != 0) {
                    line[column] = colour;
                }
            }
            continue;
        }
        for (int column = area.left(); column <= area.right(); ++column) {
            const QRgb colour =
                drawn[static_cast<std::size_t>(picture.Index(column - left, row - top))];
            if (colour != 0) {
                line[column] = colour;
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
    if (index < 0 || index >= Count()) {
        throw std::out_of_range("ImageList::Mask");
    }
    const PackedPicture picture = PlainImage(static_cast<std::size_t>(index));
    QImage mask(width_, height_, QImage::Format_Mono);
    // Bit 0 is white and bit 1 is black, and fill(0) starts every pixel transparent.
    mask.setColorTable({ 0xffffffffU, 0xff000000U });
    mask.fill(0);
    for (int y = 0; y < height_; ++y) {
        uchar *bits = mask.scanLine(y); // most significant bit first
        for (int x = 0; x < width_; ++x) {
            if (qAlpha(picture.Pixel(x, y)) >= 128) {
                // Bits run from the most significant one: x = 10 sets bit 0x20 of byte 1.
                bits[x >> 3] |= static_cast<uchar>(0x80U >> (x & 7));
            }
        }
    }
    return mask;
}

} // namespace platform
