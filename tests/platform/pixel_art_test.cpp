#include "platform/pixel_art.h"
#include "support/pixel_art_facts.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using platform::PicturePixelAt;
using platform::ScalePixelArt;

// 17 x 13 pixels of distinct colours, with one-pixel black strokes, so that every pixel and
// every edge can be told apart.
QImage Pattern()
{
    QImage picture(17, 13, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool stroke = x % 4 == 1 || y % 5 == 2;
            picture.setPixel(x, y, stroke ? qRgb(0, 0, 0) : qRgb(40 + 12 * x, 250 - 15 * y, 128));
        }
    }
    return picture;
}

class PixelArt : public ::testing::TestWithParam<double>
{
};

// Whole ratios give exact blocks; fractional ones the area average, nothing else.
TEST_P(PixelArt, FollowsThePictureAtEveryDevicePixel)
{
    const double ratio = GetParam();
    const QImage picture = Pattern();
    QRect device;
    const QImage scaled = ScalePixelArt(picture, picture.rect(), ratio, &device);
    EXPECT_EQ(scaled.devicePixelRatio(), ratio);
    EXPECT_EQ(device.topLeft(), QPoint(0, 0));
    EXPECT_EQ(device.size(), QSize(std::ceil(17 * ratio), std::ceil(13 * ratio)));
    EXPECT_EQ(PixelArtFault(scaled, picture, ratio), QString());
}

// A one-pixel stroke shows with the same ink wherever it stands, spread over at most one
// device pixel more than the ratio's whole part.
TEST_P(PixelArt, EqualStrokesShowEqual)
{
    const double ratio = GetParam();
    for (int x = 0; x < 8; ++x) {
        SCOPED_TRACE(x);
        QImage picture(8, 1, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.setPixel(x, 0, qRgb(0, 0, 0));
        const QImage scaled = ScalePixelArt(picture, picture.rect(), ratio);
        double ink = 0;
        int touched = 0;
        for (int d = 0; d < scaled.width(); ++d) {
            const int darkness = 255 - qRed(scaled.pixel(d, 0));
            ink += darkness / 255.0;
            touched += darkness > 0 ? 1 : 0;
        }
        EXPECT_NEAR(ink, ratio, 0.02);
        EXPECT_LE(touched, static_cast<int>(ratio) + 1);
    }
}

// A repaint of part of a picture (a scratch) shows exactly what a whole repaint shows there.
TEST_P(PixelArt, APartScalesAsTheWholeDoes)
{
    const double ratio = GetParam();
    const QImage picture = Pattern();
    const QImage whole = ScalePixelArt(picture, picture.rect(), ratio);
    for (const QRect part : { QRect(3, 2, 4, 3), QRect(0, 0, 1, 1), QRect(13, 9, 9, 9) }) {
        QRect device;
        const QImage scaled = ScalePixelArt(picture, part, ratio, &device);
        EXPECT_TRUE(QRectF(device.topLeft() / ratio, device.size() / ratio)
                        .contains(QRectF(part & picture.rect())));
        EXPECT_EQ(scaled, whole.copy(device)) << part.x() << "," << part.y();
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, PixelArt, ::testing::Values(1.0, 1.25, 1.5, 2.0, 3.0));

TEST(PixelArt, KeepsTransparencyAsPremultipliedAverages)
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 0, 0));
    const QImage scaled = ScalePixelArt(picture, picture.rect(), 1.5);
    ASSERT_EQ(scaled.width(), 3);
    EXPECT_EQ(scaled.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(scaled.pixel(1, 0)), 128);
    EXPECT_EQ(scaled.pixelColor(1, 0).red(), 255)
        << "the colour does not darken toward transparent";
    EXPECT_EQ(qAlpha(scaled.pixel(2, 0)), 0);
}

// Drawn through a painter on an image of a fractional ratio, the picture lands on whole device
// pixels, scaled as above.
TEST(PixelArt, DrawsOnThePaintersDevice)
{
    const QImage picture = Pattern();
    for (const double ratio : { 1.0, 1.5, 2.0 }) {
        SCOPED_TRACE(ratio);
        QImage target(QSize(40, 30) * ratio, QImage::Format_RGB32);
        target.setDevicePixelRatio(ratio);
        target.fill(Qt::white);
        {
            QPainter painter(&target);
            platform::DrawPixelArt(painter, QPoint(4, 2), picture, picture.rect());
        }
        const QPoint corner = QPoint(4, 2) * ratio;
        const QImage shown =
            target.copy(QRect(corner, QSize(std::ceil(17 * ratio), std::ceil(13 * ratio))));
        EXPECT_EQ(PixelArtFault(shown, picture, ratio), QString());
    }
}

// A picture in 8-bit indices is drawn as its colours (premultiplied where not opaque), every row
// and column of the part asked for and nothing beside it, at every ratio. 33 rows: drawn in
// strips, the last of one row.
TEST(PixelArt, DrawsAnIndexedPictureAsItsColours)
{
    QImage indexed(19, 33, QImage::Format_Indexed8);
    indexed.setColorTable(
        { qRgb(10, 20, 30), qRgb(200, 100, 0), qRgba(0, 0, 255, 128), qRgb(255, 255, 255) });
    for (int y = 0; y < indexed.height(); ++y) {
        for (int x = 0; x < indexed.width(); ++x) {
            indexed.setPixel(x, y, static_cast<uint>((x + 3 * y) % 4));
        }
    }
    const QImage colours = indexed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const double ratio : { 1.0, 1.5, 2.0 }) {
        for (const QRect &part : { indexed.rect(), QRect(3, 1, 7, 32) }) {
            SCOPED_TRACE(testing::Message() << ratio << " " << part.x() << "," << part.y());
            QImage drawn(QSize(30, 40) * ratio, QImage::Format_RGB32);
            drawn.setDevicePixelRatio(ratio);
            drawn.fill(Qt::green);
            QImage expected = drawn;
            {
                QPainter painter(&drawn);
                platform::DrawPixelArt(painter, QPoint(2, 3), indexed, part);
                QPainter reference(&expected);
                platform::DrawPixelArt(reference, QPoint(2, 3), colours, part);
            }
            EXPECT_EQ(drawn, expected);
        }
    }
}

// The pointer's device pixel decides the picture pixel: at ratio 2 device pixel 1 (position 0.5)
// still shows picture pixel 0; at 1.5 device pixel 301 (200.67) shows mostly pixel 201.
TEST(PixelArt, PointerPositionsMapToThePicturePixelUnderThem)
{
    struct Case
    {
        double position;
        double ratio;
        int pixel;
    };
    const Case cases[] = {
        { 3, 1, 3 },
        { 0.5, 2, 0 },
        { 1, 2, 1 },
        { 1.5, 2, 1 },
        { 300 / 1.5, 1.5, 200 },
        { 301 / 1.5, 1.5, 201 },
        { 302 / 1.5, 1.5, 201 },
        { 0.8, 1.25, 1 },
        { 2.4, 1.25, 2 },
        { 2 / 3.0, 3, 0 },
        { -0.5, 2, -1 },
        { -1, 1, -1 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PicturePixelAt(c.position, c.ratio), c.pixel) << c.position << " at " << c.ratio;
    }
}

} // namespace
