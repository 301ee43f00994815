#include "platform/error.h"
#include "platform/image_list.h"
#include "platform/packed_picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::DrawingStyle;
using platform::ImageList;
using platform::ImageType;

// A 4 x 2 picture: the left half opaque red, the right half transparent, one pixel
// half-transparent, which a 1-bit mask must make either opaque or transparent.
QImage HalfRed()
{
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 2; ++y) {
        image.setPixel(0, y, 0xffff0000);
        image.setPixel(1, y, 0xffff0000);
    }
    image.setPixel(2, 0, qRgba(0, 0, 255, 200));
    return image;
}

QImage Target()
{
    QImage target(6, 4, QImage::Format_RGB32);
    target.fill(0xff00ff00);
    return target;
}

TEST(ImageList, NormalStyleDrawsTheImageThroughItsMask)
{
    ImageList list(4, 2);
    list.Add(HalfRed());
    QImage target = Target();
    list.Draw(target, 1, 1, 0);
    EXPECT_EQ(target.pixel(1, 1), 0xffff0000U);
    EXPECT_EQ(target.pixel(2, 2), 0xffff0000U);
    EXPECT_EQ(target.pixel(3, 1), 0xff0000ffU) << "alpha 200 is opaque in the mask, drawn whole";
    EXPECT_EQ(target.pixel(4, 1), 0xff00ff00U);
    EXPECT_EQ(target.pixel(0, 0), 0xff00ff00U);
}

TEST(ImageList, MaskStyleDrawsTheMaskAloneInBlack)
{
    ImageList list(4, 2, DrawingStyle::dsTransparent, ImageType::itMask);
    list.Add(HalfRed());
    QImage target = Target();
    list.Draw(target, 0, 0, 0);
    EXPECT_EQ(target.pixel(0, 0), 0xff000000U);
    EXPECT_EQ(target.pixel(1, 1), 0xff000000U);
    EXPECT_EQ(target.pixel(2, 0), 0xff000000U);
    EXPECT_EQ(target.pixel(2, 1), 0xff00ff00U);
    EXPECT_EQ(target.pixel(3, 0), 0xff00ff00U);
}

// The mask is the same whichever form the list keeps.
TEST(ImageList, GivesTheOneBitMaskInEitherStyle)
{
    ImageList colours(4, 2);
    ImageList maskAlone(4, 2, DrawingStyle::dsTransparent, ImageType::itMask);
    for (ImageList *list : { &colours, &maskAlone }) {
        list->Add(HalfRed());
        const QImage mask = list->Mask(0);
        ASSERT_EQ(mask.format(), QImage::Format_Mono);
        ASSERT_EQ(mask.size(), QSize(4, 2));
        const int expected[2][4] = { { 1, 1, 1, 0 }, { 1, 1, 0, 0 } };
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(mask.pixelIndex(x, y), expected[y][x]) << x << "," << y;
            }
        }
    }
}

TEST(ImageList, DrawsNothingForAnIndexOutsideTheList)
{
    ImageList list(4, 2);
    list.Add(HalfRed());
    QImage target = Target();
    list.Draw(target, 0, 0, 1);
    list.Draw(target, 0, 0, -1);
    EXPECT_EQ(target, Target());
}

TEST(ImageList, RefusesAPictureOfTheWrongSizeOrOfMoreThan256Colours)
{
    ImageList list(4, 2);
    EXPECT_THROW(list.Add(QImage(4, 3, QImage::Format_ARGB32)), platform::Error);
    const QRgb palette[] = { 0xff000000U };
    const uchar pixels[] = { 0, 0, 0 };
    EXPECT_THROW(list.Add(platform::PackedPicture { 4, 3, 1, 1, palette, 1, pixels }),
                 platform::Error);
    ImageList wide(257, 1);
    QImage many(257, 1, QImage::Format_RGB32);
    for (int x = 0; x < 257; ++x) {
        many.setPixel(x, 0, qRgb(x & 0xff, x >> 8, 0));
    }
    EXPECT_THROW(wide.Add(many), platform::Error);
    many.setPixel(256, 0, many.pixel(0, 0));
    EXPECT_NO_THROW(wide.Add(many));
    EXPECT_EQ(list.Count(), 0);
}

// A packed picture is drawn as its colours say, into 32-bit pictures directly and into any
// other format all the same.
TEST(ImageList, DrawsAPackedPictureIntoEveryFormat)
{
    // HalfRed packed: 0 transparent, 1 red, 2 the half-transparent blue.
    const QRgb palette[] = { 0U, 0xffff0000U, qRgba(0, 0, 255, 200) };
    const uchar pixels[] = { 0b01011000, 0b01010000 };
    ImageList list(4, 2);
    list.Add(platform::PackedPicture { 4, 2, 2, 1, palette, 3, pixels });
    for (const QImage::Format format : { QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                         QImage::Format_RGB888, QImage::Format_RGB16 }) {
        QImage target = Target().convertToFormat(format);
        list.Draw(target, 1, 1, 0);
        QImage expected = Target();
        ImageList fromImage(4, 2);
        fromImage.Add(HalfRed());
        fromImage.Draw(expected, 1, 1, 0);
        EXPECT_EQ(target.convertToFormat(QImage::Format_RGB32), expected) << format;
        EXPECT_EQ(target.format(), format);
    }
}

// The mask's edge: alpha 128 is opaque, 127 transparent, in the drawing and in the mask.
TEST(ImageList, Alpha128IsOpaqueAnd127Transparent)
{
    const QRgb palette[] = { qRgba(255, 0, 0, 127), qRgba(0, 0, 255, 128) };
    const uchar pixels[] = { 0b01000000 };
    ImageList list(2, 1);
    list.Add(platform::PackedPicture { 2, 1, 1, 1, palette, 2, pixels });
    QImage target(2, 1, QImage::Format_RGB32);
    target.fill(0xff00ff00);
    list.Draw(target, 0, 0, 0);
    EXPECT_EQ(target.pixel(0, 0), 0xff00ff00U);
    EXPECT_EQ(target.pixel(1, 0), 0xff0000ffU);
    EXPECT_EQ(list.Mask(0).pixelIndex(0, 0), 0);
    EXPECT_EQ(list.Mask(0).pixelIndex(1, 0), 1);
}

// One small picture at every depth, packed by hand: 5 pixels wide so that each row ends inside
// a byte, and rows one byte longer than they need at 8 bits.
struct PackedCase
{
    int bits;
    int bytesPerLine;
    std::vector<uchar> pixels;
    std::vector<int> indices; // row by row
};

QRgb CaseColour(int index)
{
    return qRgba(index & 0xff, index >> 8, 7, index % 3 == 0 ? 255 : 100);
}

TEST(PackedPicture, ReadsEveryDepthAndShowsItAsAnImage)
{
    const std::vector<PackedCase> cases = {
        { 1, 1, { 0b10110000, 0b01001000 }, { 1, 0, 1, 1, 0, 0, 1, 0, 0, 1 } },
        { 2,
          2,
          { 0b11000110, 0b11000000, 0b01101100, 0b01000000 },
          { 3, 0, 1, 2, 3, 1, 2, 3, 0, 1 } },
        { 4, 3, { 0xf0, 0x78, 0x10, 0x23, 0x45, 0x60 }, { 15, 0, 7, 8, 1, 2, 3, 4, 5, 6 } },
        { 8,
          6,
          { 200, 0, 17, 255, 1, 99, 2, 3, 4, 5, 6, 99 },
          { 200, 0, 17, 255, 1, 2, 3, 4, 5, 6 } },
        { 16,
          10,
          { 0x01, 0x2c, 0, 0, 0x01, 0x02, 0, 1, 0x01, 0x00, 0, 2, 0, 3, 0, 4, 0, 5, 0x01, 0x2b },
          { 300, 0, 258, 1, 256, 2, 3, 4, 5, 299 } },
    };
    std::vector<QRgb> palette;
    for (int index = 0; index <= 300; ++index) {
        palette.push_back(CaseColour(index));
    }
    for (const PackedCase &c : cases) {
        const int colours = c.bits == 16 ? 301 : 1 << c.bits;
        const platform::PackedPicture picture {
            5, 2, c.bits, c.bytesPerLine, palette.data(), colours, c.pixels.data()
        };
        const QImage image = platform::ToImage(picture);
        ASSERT_EQ(image.size(), QSize(5, 2)) << c.bits;
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 5; ++x) {
                const int expected = c.indices[static_cast<std::size_t>(y * 5 + x)];
                EXPECT_EQ(picture.Index(x, y), expected) << c.bits << ": " << x << "," << y;
                EXPECT_EQ(image.pixel(x, y), CaseColour(expected))
                    << c.bits << ": " << x << "," << y;
            }
        }
        // The same rows compressed give the same image.
        const QByteArray compressed = qCompress(reinterpret_cast<const uchar *>(c.pixels.data()),
                                                static_cast<qsizetype>(c.pixels.size()));
        platform::PackedPicture packed = picture;
        packed.pixels = reinterpret_cast<const uchar *>(compressed.constData());
        packed.compressedSize = static_cast<int>(compressed.size());
        EXPECT_EQ(platform::ToImage(packed).convertToFormat(QImage::Format_ARGB32),
                  image.convertToFormat(QImage::Format_ARGB32))
            << c.bits;
        ImageList list(5, 2);
        list.Add(packed);
        list.Add(picture);
        EXPECT_EQ(list.Mask(0), list.Mask(1)) << c.bits;
        // Rows that do not uncompress to the picture's size are refused.
        packed.compressedSize -= 1;
        EXPECT_THROW(platform::ToImage(packed), platform::Error) << c.bits;
        if (c.bits == 8 || c.bits == 1) {
            // Shown from the picture's own bytes; a change makes the image a copy of its own.
            EXPECT_EQ(image.constBits(), c.pixels.data()) << c.bits;
            QImage changed = image;
            changed.setPixel(0, 0, 0);
            EXPECT_NE(changed.constBits(), c.pixels.data());
            EXPECT_EQ(picture.Index(0, 0), c.indices[0]);
        }
    }
}

} // namespace
