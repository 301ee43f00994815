#include "ticket/pictures.h"

#include "art/art.h"
#include "ticket/reading.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Symbols = std::array<std::int32_t, SlotCount>;

constexpr QRgb Black = 0xff000000;

QImage Blank(QRgb colour)
{
    QImage image(TicketWidth, TicketHeight, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class TicketPictures : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        lists_ = std::make_unique<TicketImageLists>();
        lists_->Load();
        // The lists keep only what they draw; the colours and masks to compare with come from
        // the same pictures.
        coating_ = platform::ToImage(art::CoatingPicture()).convertToFormat(QImage::Format_ARGB32);
        for (int symbol = 0; symbol < SymbolCount; ++symbol) {
            symbols_.push_back(platform::ToImage(art::SymbolPicture(symbol))
                                   .convertToFormat(QImage::Format_ARGB32));
        }
    }
    static void TearDownTestSuite()
    {
        lists_.reset();
        symbols_.clear();
        coating_ = QImage();
    }

    // A whole new ticket, as the purchase makes it.
    static void NewTicket(int design, const Symbols &symbols, SymbolSlotTable &slotTable,
                          QImage &visible, QImage &base)
    {
        FillSymbolSlots(slotTable, symbols);
        ComposeTicket(*lists_, design, visible, base);
        StampSymbols(*lists_, slotTable, base);
    }

    static bool CoatingOpaque(int x, int y) { return qAlpha(coating_.pixel(x, y)) >= 128; }

    // The symbol whose cell holds (x, y), or -1.
    static int SlotAt(const SymbolSlotTable &slotTable, int x, int y)
    {
        for (int slot = 0; slot < SlotCount; ++slot) {
            if (x >= slotTable[slot].x && x < slotTable[slot].x + SymbolWidth
                && y >= slotTable[slot].y && y < slotTable[slot].y + SymbolHeight) {
                return slot;
            }
        }
        return -1;
    }

    static std::unique_ptr<TicketImageLists> lists_;
    static QImage coating_;
    static std::vector<QImage> symbols_;
};

std::unique_ptr<TicketImageLists> TicketPictures::lists_;
QImage TicketPictures::coating_;
std::vector<QImage> TicketPictures::symbols_;

// The base picture is the design with each slot's glyph in solid black, and nothing else; the
// visible one is the design with the coating over it. Composing alone stamps no glyph.
TEST_F(TicketPictures, ComposesTheBaseAndTheVisibleTicket)
{
    const Symbols symbols = { 9, 0, 1, 2, 3, 4, 5, 6, 7, 8 };
    for (int design = 0; design < 2; ++design) {
        QImage visible = Blank(0xff123456);
        QImage base = Blank(0xff654321);
        SymbolSlotTable slotTable {};
        const QImage designImage =
            platform::ToImage(art::DesignPicture(design)).convertToFormat(QImage::Format_RGB888);
        FillSymbolSlots(slotTable, symbols);
        // Pictures of 32 bits and the ticket's size are drawn in place, not made anew.
        const uchar *visibleBits = visible.constBits();
        const uchar *baseBits = base.constBits();
        ComposeTicket(*lists_, design, visible, base);
        EXPECT_EQ(visible.constBits(), visibleBits);
        EXPECT_EQ(base.constBits(), baseBits);
        EXPECT_EQ(base.convertToFormat(QImage::Format_RGB888), designImage);
        StampSymbols(*lists_, slotTable, base);

        for (int slot = 0; slot < SlotCount; ++slot) {
            EXPECT_EQ(slotTable[slot].x, SlotPositions[slot].x);
            EXPECT_EQ(slotTable[slot].y, SlotPositions[slot].y);
            EXPECT_EQ(slotTable[slot].symbol, symbols[slot]);
        }
        int mismatches = 0;
        for (int y = 0; y < TicketHeight; ++y) {
            for (int x = 0; x < TicketWidth; ++x) {
                const QRgb designPixel = designImage.pixel(x, y) | Black;
                const int slot = SlotAt(slotTable, x, y);
                const bool glyph = slot >= 0
                    && qAlpha(symbols_[slotTable[slot].symbol].pixel(x - slotTable[slot].x,
                                                                     y - slotTable[slot].y))
                        >= 128;
                const QRgb expectedBase = glyph ? Black : designPixel;
                const QRgb expectedVisible =
                    CoatingOpaque(x, y) ? (coating_.pixel(x, y) | Black) : designPixel;
                mismatches += (base.pixel(x, y) | Black) != expectedBase ? 1 : 0;
                mismatches += (visible.pixel(x, y) | Black) != expectedVisible ? 1 : 0;
            }
        }
        EXPECT_EQ(mismatches, 0) << "design " << design;
    }
}

// A new ticket over a scratched one is fully covered, and no glyph of the old one survives.
TEST_F(TicketPictures, ANewTicketLeavesNothingOfTheOldOne)
{
    QImage visible = Blank(0xffffffff);
    QImage base = Blank(0xffffffff);
    SymbolSlotTable slotTable {};
    NewTicket(0, { 9, 9, 9, 8, 8, 7, 7, 6, 6, 5 }, slotTable, visible, base);
    Generator generator(1);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < TicketHeight; y += 3) {
            for (int x = 0; x < TicketWidth; x += 3) {
                ApplyBrush(visible, base, x, y, generator);
            }
        }
    }

    const Symbols next = { 1, 1, 2, 2, 3, 3, 4, 4, 5, 0 };
    NewTicket(1, next, slotTable, visible, base);
    QImage freshVisible = Blank(0xff000000);
    QImage freshBase = Blank(0xff000000);
    SymbolSlotTable freshSlotTable {};
    NewTicket(1, next, freshSlotTable, freshVisible, freshBase);
    EXPECT_EQ(visible, freshVisible);
    EXPECT_EQ(base, freshBase);
}

struct BrushCase
{
    int x;
    int y;
    int draws; // the brush pixels inside the picture
};

// A draw is taken only for a brush pixel inside the picture.
TEST(Brush, TakesOneDrawPerBrushPixelInsideThePicture)
{
    const std::vector<BrushCase> cases = {
        { 125, 200, 57 }, { 0, 0, 19 },    { 249, 449, 19 }, { 249, 0, 19 },  { 0, 449, 19 },
        { 0, 200, 33 },   { -1, 200, 24 }, { -4, 200, 3 },   { 253, 200, 3 }, { 125, 453, 3 },
        { -5, 200, 0 },   { -3, -3, 0 },   { 125, -5, 0 },   { 254, 449, 0 }, { 3, 3, 51 },
    };
    const QImage base = Blank(0xff000000);
    for (const BrushCase &c : cases) {
        QImage visible = Blank(0xffffffff);
        Generator generator(11);
        Generator reference(11);
        ApplyBrush(visible, base, c.x, c.y, generator);
        for (int i = 0; i < c.draws; ++i) {
            reference.Draw31();
        }
        EXPECT_EQ(generator, reference) << "at " << c.x << ", " << c.y;
    }
}

// The brush copies base pixels, in the loop order dx outer, dy inner, each when its draw is 1
// or 2; it writes nothing else and reports the rectangle it changed.
TEST(Brush, CopiesTheBasePixelsThatItsDrawsChoose)
{
    QImage base = Blank(0xff000000);
    for (int y = 0; y < TicketHeight; ++y) {
        for (int x = 0; x < TicketWidth; ++x) {
            base.setPixel(x, y, qRgb(x, y % 256, 7));
        }
    }
    for (const QPoint at : { QPoint(125, 200), QPoint(2, 447) }) {
        QImage visible = Blank(0xffffffff);
        Generator generator(21);
        Generator reference(21);
        const QRect changed = ApplyBrush(visible, base, at.x(), at.y(), generator);

        QImage expected = Blank(0xffffffff);
        QRect expectedRect;
        for (int dx = -4; dx <= 4; ++dx) {
            for (int dy = -4; dy <= 4; ++dy) {
                const QPoint p = at + QPoint(dx, dy);
                if (std::abs(dx) + std::abs(dy) > 5 || !base.rect().contains(p)) {
                    continue;
                }
                if (RandomBelow(reference, 3) != 0) {
                    expected.setPixel(p, base.pixel(p));
                    expectedRect |= QRect(p, QSize(1, 1));
                }
            }
        }
        EXPECT_EQ(visible, expected);
        EXPECT_EQ(changed, expectedRect);
        EXPECT_TRUE(QRect(at - QPoint(4, 4), QSize(9, 9)).contains(changed));
    }
}

// A slot counts as uncovered for screen readers from three quarters of its glyph's box on, not
// one pixel before: a box of 20 x 10 pixels reads as covered with 149 of its pixels shown and
// as uncovered with 150.
TEST(TicketReading, ASymbolIsUncoveredFromThreeQuartersOfItsGlyphBox)
{
    const QRect glyph(5, 6, 20, 10);
    QImage symbol(SymbolWidth, SymbolHeight, QImage::Format_ARGB32);
    symbol.fill(Qt::transparent);
    QPainter(&symbol).fillRect(glyph, Qt::black);
    platform::ImageList symbols(SymbolWidth, SymbolHeight);
    for (int n = 0; n < SymbolCount; ++n) {
        symbols.Add(symbol);
    }
    SymbolSlotTable slotTable;
    FillSymbolSlots(slotTable, { 1, 2, 2, 3, 3, 4, 4, 5, 5, 6 });
    QImage visible = Blank(0xffffffff);
    const QImage base = Blank(Black);
    TicketReading reading;
    reading.ReadNewTicket(visible, base, slotTable, symbols);
    const QString covered =
        QStringLiteral("Raaputtamaton arpa: kaikki kymmenen symbolia ovat peitossa.");
    ASSERT_EQ(reading.Description(), covered);

    // Slot 0's box uncovered one pixel at a time, from its bottom right corner.
    const QRect box = glyph.translated(slotTable[0].x, slotTable[0].y);
    const int threshold = box.width() * box.height() * 3 / 4;
    int shown = 0;
    for (int y = box.bottom(); y >= box.top(); --y) {
        for (int x = box.right(); x >= box.left(); --x) {
            visible.setPixel(x, y, base.pixel(x, y));
            ++shown;
            const bool changed = reading.ReadScratched(visible, base, QRect(x, y, 1, 1));
            EXPECT_EQ(changed, shown == threshold) << shown << " pixels shown";
            EXPECT_EQ(reading.Description(),
                      shown < threshold
                          ? covered
                          : QStringLiteral("Esiin raaputettu: 20 mk. Peitossa vielä 9 symbolia."))
                << shown << " pixels shown";
        }
    }
    // Pixels around the box, even all of the slot's cell, count for nothing.
    reading.ReadStart();
    QImage around = Blank(0xffffffff);
    reading.ReadNewTicket(around, base, slotTable, symbols);
    for (int y = slotTable[0].y; y < slotTable[0].y + SymbolHeight; ++y) {
        for (int x = slotTable[0].x; x < slotTable[0].x + SymbolWidth; ++x) {
            if (!box.contains(x, y)) {
                around.setPixel(x, y, base.pixel(x, y));
            }
        }
    }
    reading.ReadScratched(around, base, around.rect());
    EXPECT_EQ(reading.Description(), covered);
}

// Scratching a marker's cell by keyboard is a mouse stroke kept inside the cell: the same pixels
// and the same draws as the brush at each point of the stroke, no pixel outside the cell, and
// every pixel of the cell but the corners no brush inside it reaches. The whole ticket likewise
// over the coating.
TEST_F(TicketPictures, ScratchingAnAreaIsAStrokeOfTheBrushInsideIt)
{
    SymbolSlotTable slotTable {};
    QImage visible = Blank(0xffffffff);
    QImage base = Blank(0xffffffff);
    NewTicket(1, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 0 }, slotTable, visible, base);
    for (const QRect &area : { SlotCell(0), SlotCell(9), CoatingArea() }) {
        const std::vector<QPoint> stroke = StrokeOver(area);
        ASSERT_FALSE(stroke.empty());
        for (const QPoint &at : stroke) {
            EXPECT_TRUE(
                area.adjusted(BrushReach, BrushReach, -BrushReach, -BrushReach).contains(at))
                << at.x() << "," << at.y();
        }
        QImage expected = visible;
        Generator reference(5);
        for (const QPoint &at : stroke) {
            ApplyBrush(expected, base, at.x(), at.y(), reference);
        }
        QImage scratched = visible;
        Generator generator(5);
        const QRect changed = ScratchArea(scratched, base, area, generator);
        EXPECT_EQ(scratched, expected);
        EXPECT_EQ(generator, reference);
        EXPECT_TRUE(area.contains(changed));

        int outside = 0;
        int covered = 0;
        for (int y = 0; y < TicketHeight; ++y) {
            for (int x = 0; x < TicketWidth; ++x) {
                if (!area.contains(x, y)) {
                    outside += scratched.pixel(x, y) != visible.pixel(x, y);
                    continue;
                }
                // The corner pixels that no brush kept inside reaches: 6 at each corner.
                const int fromLeft = x - area.left();
                const int fromRight = area.right() - x;
                const int fromTop = y - area.top();
                const int fromBottom = area.bottom() - y;
                if (std::min(fromLeft, fromRight) + std::min(fromTop, fromBottom) < 3) {
                    continue;
                }
                covered += scratched.pixel(x, y) != base.pixel(x, y);
            }
        }
        EXPECT_EQ(outside, 0) << "pixels changed outside the area";
        EXPECT_EQ(covered, 0) << "pixels of the area left covered";
    }
}

// Before the first ticket both pictures are the start picture, kept in 8-bit indices where the
// program holds it: the brush takes its draws as on any ticket, changes nothing, copies nothing
// and warns of nothing (a colour written into an indexed picture is refused with a warning).
TEST(Brush, OnTheStartPictureTakesItsDrawsAndChangesNothing)
{
    static int messages = 0;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &) { ++messages; });
    const QImage start = platform::ToImage(art::StartPicture());
    QImage visible = start;
    const QImage base = start;
    QImage visible32 = start.convertToFormat(QImage::Format_RGB32);
    const QImage base32 = visible32;
    Generator generator;
    Generator generator32;
    for (int x = 20; x < 240; x += 3) {
        EXPECT_EQ(ApplyBrush(visible, base, x, 160, generator),
                  ApplyBrush(visible32, base32, x, 160, generator32));
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(generator, generator32);
    EXPECT_EQ(visible.constBits(), start.constBits());
    EXPECT_EQ(messages, 0);
}

} // namespace
