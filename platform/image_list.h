#pragma once

#include "platform/packed_picture.h"

#include <QByteArray>
#include <QImage>

#include <memory>
#include <vector>

namespace platform {

// How an image list draws: through each image's mask (dsNormal with itImage), or the mask
// alone, every opaque pixel in the text colour, black (dsTransparent with itMask).
enum class DrawingStyle { dsNormal, dsTransparent };
enum class ImageType { itImage, itMask };

// Equal-sized images with 1-bit masks: a pixel whose alpha is 128 or more is opaque. The images
// are packed pictures, read where they lie: the list keeps no copy of a picture that it is given
// as one, except that compressed rows are uncompressed at their first use and kept.
class ImageList
{
public:
    explicit ImageList(int width, int height, DrawingStyle style = DrawingStyle::dsNormal,
                       ImageType type = ImageType::itImage);

    int Count() const { return static_cast<int>(images_.size()); }

    // Adds a picture that outlives the list. Throws Error when it is not of the list's size.
    void Add(const PackedPicture &picture);
    // Adds a copy of an image of at most 256 colours. Throws Error when it is not of the list's
    // size or has more colours.
    void Add(const QImage &picture);

    // Draws image index with its top-left corner at (x, y) of target: the colours, or black,
    // where its mask is opaque; nothing where it is transparent. An index outside the list
    // draws nothing.
    void Draw(QImage &target, int x, int y, int index) const;

    // The mask of image index (Format_Mono, 1 = opaque), made anew on each call. Throws
    // std::out_of_range for an index outside the list.
    QImage Mask(int index) const;

private:
    // An image added as a QImage: its palette and 8-bit indices, which its picture points into.
    struct Copy
    {
        std::vector<QRgb> palette;
        std::vector<uchar> pixels;
    };

    void CheckSize(int width, int height) const;
    // Image index with plain rows. Precondition: 0 <= index < Count().
    PackedPicture PlainImage(std::size_t index) const;

    int width_;
    int height_;
    DrawingStyle drawingStyle_;
    ImageType imageType_;
    // An image, and its rows uncompressed once it has been used (empty before; plain rows are
    // never copied).
    struct Entry
    {
        PackedPicture picture;
        mutable QByteArray unpacked;
    };
    std::vector<Entry> images_;
    std::vector<std::unique_ptr<Copy>> copies_;
};

} // namespace platform
