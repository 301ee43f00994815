#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace platform {

// How an image list draws: through each image's mask (dsNormal with itImage), or the mask
// alone, every opaque pixel in the text colour, black (dsTransparent with itMask).
enum class DrawingStyle { dsNormal, dsTransparent };
enum class ImageType { itImage, itMask };

// Equal-sized images with 1-bit masks. Each image is kept only in the form that Draw uses, which
// the list's drawing style decides: the colours through the mask, or the mask alone in black.
class ImageList
{
public:
    explicit ImageList(int width, int height, DrawingStyle style = DrawingStyle::dsNormal,
                       ImageType type = ImageType::itImage);

    int Count() const { return static_cast<int>(drawn_.size()); }

    // Adds an image whose alpha channel is its mask: alpha 128 or more is opaque.
    // Throws Error when the picture is not of the list's size.
    void Add(QImage picture);
    // Adds the picture stored at path (a resource or a file). Throws Error when it cannot be read.
    void AddFromFile(const QString &path);

    // Draws image index with its top-left corner at (x, y) of target; an index outside the
    // list draws nothing. One whole-image operation.
    void Draw(QImage &target, int x, int y, int index) const;

    // The mask of image index (Format_Mono, 1 = opaque), made anew on each call.
    QImage Mask(int index) const;

private:
    bool DrawsMaskAlone() const;

    int width_;
    int height_;
    DrawingStyle drawingStyle_;
    ImageType imageType_;
    // Premultiplied ARGB, alpha 0 or 255: the colours, or black, where the mask is opaque.
    std::vector<QImage> drawn_;
};

// Reads a picture from a resource or file; throws Error when it cannot be read.
QImage LoadPicture(const QString &path);

// Tests replace the reader of LoadPicture to make a picture unreadable; an empty reader
// restores the real one. Returns the reader that was set before.
using PictureReader = std::function<QImage(const QString &path)>;
PictureReader SetPictureReader(PictureReader reader);

} // namespace platform
