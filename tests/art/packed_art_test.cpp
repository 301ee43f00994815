#include "art/art.h"
#include "art/pictures.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Every picture in the program shows exactly the pixels of its file (a pixel of alpha 0 shows
// nothing, whatever colour the file gives it), in the fewest bits that hold its colours,
// compressed; what the first frame shows (the start picture, the two icons and the window icon's
// small sizes) in plain 8-bit indices.
TEST(PackedPictures, ShowExactlyTheirFilesInTheFewestBits)
{
    namespace p = art::pictures;
    struct Case
    {
        const char *file;
        const platform::PackedPicture &picture;
        int bits;
    };
    const std::vector<Case> cases = {
        { "start.png", p::start, 8 },      { "design0.png", p::design0, 16 },
        { "design1.png", p::design1, 16 }, { "coating.png", p::coating, 16 },
        { "symbol0.png", p::symbol0, 1 },  { "symbol1.png", p::symbol1, 1 },
        { "symbol2.png", p::symbol2, 1 },  { "symbol3.png", p::symbol3, 1 },
        { "symbol4.png", p::symbol4, 1 },  { "symbol5.png", p::symbol5, 1 },
        { "symbol6.png", p::symbol6, 1 },  { "symbol7.png", p::symbol7, 1 },
        { "symbol8.png", p::symbol8, 1 },  { "symbol9.png", p::symbol9, 1 },
        { "icon.png", p::icon, 8 },        { "copyright.png", p::copyright, 8 },
        { "icon16.png", p::icon16, 8 },    { "icon24.png", p::icon24, 8 },
        { "icon48.png", p::icon48, 8 },    { "icon64.png", p::icon64, 4 },
        { "icon128.png", p::icon128, 4 },  { "icon256.png", p::icon256, 4 },
        { "rules.png", p::rules, 2 },
    };
    EXPECT_EQ(QDir(QStringLiteral(KIMALLUS_ART_PICTURES_DIR))
                  .entryList({ QStringLiteral("*.png") }, QDir::Files)
                  .size(),
              static_cast<qsizetype>(cases.size()));
    for (const Case &c : cases) {
        const QImage file =
            QImage(QStringLiteral(KIMALLUS_ART_PICTURES_DIR "/") + QLatin1String(c.file))
                .convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(file.isNull()) << c.file;
        const QImage shown = platform::ToImage(c.picture).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), file.size()) << c.file;
        EXPECT_EQ(c.picture.bitsPerPixel, c.bits) << c.file;
        EXPECT_LE(c.picture.colourCount, 1 << c.bits) << c.file;
        EXPECT_EQ(c.picture.compressedSize == 0, c.bits == 8) << c.file;
        int differences = 0;
        for (int y = 0; y < file.height(); ++y) {
            for (int x = 0; x < file.width(); ++x) {
                const QRgb want = file.pixel(x, y);
                const QRgb got = shown.pixel(x, y);
                if (got != want && (qAlpha(want) != 0 || qAlpha(got) != 0)) {
                    ++differences;
                }
            }
        }
        EXPECT_EQ(differences, 0) << c.file;
    }
    EXPECT_EQ(&art::DesignPicture(1), &p::design1);
    EXPECT_EQ(&art::SymbolPicture(9), &p::symbol9);
    EXPECT_EQ(&art::ApplicationIcon(256), &p::icon256);
}

} // namespace
