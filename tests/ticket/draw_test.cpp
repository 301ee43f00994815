#include "ticket/draw.h"

#include "geometry/prize_distribution.h"

#include "support/fixed_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

using Symbols = std::array<std::int32_t, SlotCount>;

// The draw value that a clock second gives: the first and third 15-bit draws after the seeding.
std::uint32_t DrawValueOfSecond(std::uint32_t second)
{
    Generator generator(second);
    const std::int32_t h = generator.Draw15();
    generator.Draw15();
    const std::int32_t l = generator.Draw15();
    return ReduceDrawValue(RawDrawValue(h, l));
}

std::int32_t WinOfValue(std::uint32_t v)
{
    const int row = PrizeRowIndex(v);
    return row < 0 ? 0 : PrizeTable[row].win;
}

// Of the 2^30 pairs (h, l) of 15-bit draws, how many give each prize row, and last, a loss.
constexpr std::uint64_t AllPairs = std::uint64_t { 1 } << 30;
constexpr std::array<std::uint64_t, PrizeRowCount + 1> PairsPerOutcome = {
    715,      4284,     42918,    376533,   2688757,  8059644,
    13417764, 26853443, 26852429, 53698102, 83235204, 858512031,
};

struct ValueCase
{
    std::uint32_t raw;
    std::uint32_t reduced;
    std::int32_t win;
};

TEST(DrawValue, ReducesAndPicksThePrizeRow)
{
    const std::vector<ValueCase> cases = {
        { 0, 0, 350000 },
        { 1, 1, 350000 },
        { 2, 2, 350000 },
        { 3, 3, 100000 },
        { 14, 14, 100000 },
        { 15, 15, 10000 },
        { 134, 134, 10000 },
        { 135, 135, 1000 },
        { 1184, 1184, 1000 },
        { 1185, 1185, 200 },
        { 8684, 8684, 200 },
        { 8685, 8685, 100 },
        { 31184, 31184, 100 },
        { 31185, 31185, 60 },
        { 68684, 68684, 60 },
        { 68685, 68685, 50 },
        { 143685, 143685, 40 },
        { 218685, 218685, 30 },
        { 368685, 368685, 20 },
        { 601184, 601184, 20 },
        { 601185, 601185, 0 },
        { 3000000, 3000000, 0 },
        { 3000001, 1, 350000 },
        { 6000000, 3000000, 0 },
        // h = 137, l = 21568 and 21569: 9000000 reduces to 3000000, never to 0.
        { RawDrawValue(137, 21568), 3000000, 0 },
        { RawDrawValue(137, 21569), 1, 350000 },
        { RawDrawValue(32767, 32767), 2147450879U % 3000000U, 0 },
    };
    for (const ValueCase &c : cases) {
        EXPECT_EQ(ReduceDrawValue(c.raw), c.reduced) << "raw " << c.raw;
        EXPECT_EQ(WinOfValue(c.reduced), c.win) << "V " << c.reduced;
    }
    EXPECT_EQ(RawDrawValue(0, 0), 0U);
}

// Counting every pair (h, l) of 15-bit draws gives each prize exactly its chance in 2^30.
TEST(DrawValue, EveryPairOfDrawsCountsToTheTabledChances)
{
    std::vector<std::uint32_t> perValue(DrawValueRange + 1, 0);
    for (std::int32_t h = 0; h < 32768; ++h) {
        for (std::int32_t l = 0; l < 32768; ++l) {
            ++perValue[ReduceDrawValue(RawDrawValue(h, l))];
        }
    }
    std::array<std::uint64_t, PrizeRowCount + 1> perRow {}; // the last one counts losses
    for (std::uint32_t v = 0; v <= DrawValueRange; ++v) {
        const int row = PrizeRowIndex(v);
        perRow[row < 0 ? PrizeRowCount : row] += perValue[v];
    }
    EXPECT_EQ(perRow, PairsPerOutcome);
}

// The clock seconds of real play, consecutive, give the prizes at the tabled frequencies:
// a chi-square over the twelve outcomes, at a bound that a fair generator exceeds once in a
// thousand seed ranges. The seeds are fixed, so the test is repeatable.
TEST(DrawValue, ConsecutiveSecondsGiveTheTabledFrequencies)
{
    constexpr std::uint32_t Seconds = 8000000;
    constexpr std::uint32_t FirstSecond = 1700000000;
    std::array<double, PrizeRowCount + 1> observed {};
    for (std::uint32_t s = 0; s < Seconds; ++s) {
        const int row = PrizeRowIndex(DrawValueOfSecond(FirstSecond + s));
        observed[row < 0 ? PrizeRowCount : row] += 1;
    }
    double chiSquare = 0;
    for (std::size_t i = 0; i < PairsPerOutcome.size(); ++i) {
        const double expected =
            Seconds * static_cast<double>(PairsPerOutcome[i]) / static_cast<double>(AllPairs);
        chiSquare += (observed[i] - expected) * (observed[i] - expected) / expected;
    }
    EXPECT_LT(chiSquare, 31.26); // chi-square, 11 degrees of freedom, p = 0.001
}

struct Face
{
    std::array<int, SymbolCount> counts {};
};

Face FaceOf(const Symbols &symbols)
{
    Face face;
    for (const std::int32_t symbol : symbols) {
        EXPECT_GE(symbol, 0);
        EXPECT_LT(symbol, SymbolCount);
        ++face.counts[std::clamp(symbol, 0, SymbolCount - 1)];
    }
    return face;
}

// What a player reads off the face: the prize symbol shown three times, doubled when the double
// symbol shows; 0 when no symbol shows three times.
std::int32_t WinShownBy(const Face &face)
{
    for (int symbol = 1; symbol < SymbolCount; ++symbol) {
        if (face.counts[symbol] == 3) {
            return SymbolValue[symbol] * (face.counts[DoubleSymbol] > 0 ? 2 : 1);
        }
    }
    return 0;
}

// The face of every ticket tells its win: at most one triple, no symbol four times, the double
// symbol exactly when doubled on a win, and at most once on a loss.
void ExpectFaceTellsTheWin(const TicketDraw &draw)
{
    const Face face = FaceOf(draw.symbols);
    const int triples = static_cast<int>(std::count(face.counts.begin() + 1, face.counts.end(), 3));
    const int most = *std::max_element(face.counts.begin() + 1, face.counts.end());
    EXPECT_EQ(WinShownBy(face), draw.win);
    EXPECT_LE(face.counts[DoubleSymbol], 1);
    if (draw.win == 0) {
        EXPECT_LE(most, 2);
    } else {
        EXPECT_EQ(triples, 1);
        EXPECT_EQ(most, 3);
    }
}

// Seconds whose ticket falls into each prize row, both faces of the rows that toss a coin.
TEST(TicketDraw, EveryPrizeRowShowsItsWinOnTheFace)
{
    std::array<int, PrizeRowCount> found {};
    std::array<std::array<bool, 2>, PrizeRowCount> doubledSeen {};
    for (std::uint32_t second = 1;
         second < 40000000 && *std::min_element(found.begin(), found.end()) < 4; ++second) {
        const int row = PrizeRowIndex(DrawValueOfSecond(second));
        if (row < 0 || found[row] >= 40) {
            continue;
        }
        ++found[row];
        Generator generator;
        const TicketDraw draw = DrawTicket(generator, FixedClock(second));
        ASSERT_EQ(draw.win, PrizeTable[row].win) << "second " << second;
        ExpectFaceTellsTheWin(draw);
        const bool doubled = FaceOf(draw.symbols).counts[DoubleSymbol] == 1;
        doubledSeen[row][doubled ? 1 : 0] = true;
    }
    for (int row = 0; row < PrizeRowCount; ++row) {
        EXPECT_GE(found[row], 4) << "row " << row;
        const bool always = PrizeTable[row].face.doubled;
        if (PrizeTable[row].takesCoin) {
            EXPECT_TRUE(doubledSeen[row][0] && doubledSeen[row][1]) << "row " << row;
        } else {
            EXPECT_FALSE(doubledSeen[row][always ? 0 : 1]) << "row " << row;
        }
    }
}

// Losing tickets: no triple, and the double symbol on about 10 of 19.
TEST(TicketDraw, LosingTicketsShowNoTripleAndTheDoubleSymbolOnTenOfNineteen)
{
    int losses = 0;
    int withDouble = 0;
    for (std::uint32_t second = 0; second < 40000; ++second) {
        Generator generator(second);
        const TicketDraw draw = DrawTicket(generator, FixedClock(second));
        ExpectFaceTellsTheWin(draw);
        if (draw.win == 0) {
            ++losses;
            withDouble += FaceOf(draw.symbols).counts[DoubleSymbol];
        }
    }
    ASSERT_GT(losses, 30000);
    EXPECT_NEAR(static_cast<double>(withDouble) / losses, 10.0 / 19.0, 0.015);
}

struct DrawCountCase
{
    std::time_t second;
    int drawsAfterReseed; // three value draws, the coin, the shuffles
};

// The number of draws a ticket takes after its reseed: a loss 3 + 500; a plain win 3 + 140 + 100;
// a coin row adds one, a doubled win one more. Found by the golden seconds below.
TEST(TicketDraw, TakesItsDrawsInTheRightNumber)
{
    const std::vector<DrawCountCase> cases = {
        { 1765400000, 3 + 500 }, // a loss
        { 1765400312, 3 + 1 + 140 + 100 }, // 100 mk, coin 1: three 4s
        { 1765400016, 3 + 1 + 140 + 1 + 100 }, // 100 mk, coin 0: three 3s and the double
    };
    for (const DrawCountCase &c : cases) {
        Generator generator(3);
        DrawTicket(generator, FixedClock(c.second));
        Generator reference;
        Reseed(reference, FixedClock(c.second));
        for (int i = 0; i < c.drawsAfterReseed; ++i) {
            reference.Draw31();
        }
        EXPECT_EQ(generator, reference) << "second " << c.second;
    }
}

struct GoldenCase
{
    std::uint32_t generatorSeed; // the state before the ticket (the design is drawn from it)
    std::time_t second;
    std::int32_t design;
    std::int32_t win;
    Symbols symbols;
};

// Pins the generator and the order of the draws: any change to either shows here.
TEST(TicketDraw, GoldenTickets)
{
    const std::vector<GoldenCase> cases = {
        { 3, 1765400000, 1, 0, { 0, 9, 5, 4, 1, 3, 7, 3, 1, 2 } }, // a loss
        { 4, 1765400016, 0, 100, { 3, 6, 3, 9, 0, 3, 2, 8, 5, 5 } }, // three 3s and the double
        { 5, 1765400154, 0, 200, { 8, 4, 7, 4, 9, 3, 4, 7, 0, 1 } }, // three 4s and the double
        { 6, 1765400312, 0, 100, { 9, 1, 8, 4, 5, 6, 3, 4, 4, 2 } }, // three 4s
        { 7, 0, 0, 0, { 3, 5, 1, 5, 0, 4, 7, 9, 6, 3 } },
        { 8, 1841665, 1, 350000, { 8, 4, 9, 3, 9, 3, 9, 1, 7, 1 } }, // the top prize
    };
    for (const GoldenCase &c : cases) {
        Generator generator(c.generatorSeed);
        const TicketDraw draw = DrawTicket(generator, FixedClock(c.second));
        EXPECT_EQ(draw.design, c.design) << "second " << c.second;
        EXPECT_EQ(draw.win, c.win) << "second " << c.second;
        EXPECT_EQ(draw.symbols, c.symbols) << "second " << c.second;
    }
}

// Two tickets in one clock second carry the same prize and symbols; only the design, drawn
// before the reseed, may differ.
TEST(TicketDraw, TheSameSecondGivesTheSameTicket)
{
    Generator generator;
    const TicketDraw first = DrawTicket(generator, FixedClock(1765400154));
    bool designsDiffered = false;
    for (int i = 0; i < 20; ++i) {
        const TicketDraw again = DrawTicket(generator, FixedClock(1765400154));
        EXPECT_EQ(again.win, first.win);
        EXPECT_EQ(again.symbols, first.symbols);
        designsDiffered = designsDiffered || again.design != first.design;
    }
    EXPECT_TRUE(designsDiffered);
}

// The distribution printed on the rules page names the draw's prizes, each once, the best first,
// over a print run as large as the draw's range, and its winners are the draw's winning values;
// only the counts of 100 mk and 20 mk differ from the draw's bands.
TEST(PrintedDistribution, NamesTheDrawsPrizesAndWinners)
{
    ASSERT_EQ(PrizeDistribution.size(), PrizeTable.size());
    for (std::size_t row = 0; row < PrizeTable.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(PrizeDistribution[row].prize, PrizeTable[row].win);
        const std::uint32_t width =
            PrizeTable[row].bound - (row == 0 ? 0 : PrizeTable[row - 1].bound);
        const bool differs = PrizeTable[row].win == 100 || PrizeTable[row].win == 20;
        EXPECT_EQ(PrizeDistribution[row].tickets == static_cast<std::int32_t>(width), !differs);
    }
    EXPECT_EQ(TopPrize, SymbolValue[SymbolCount - 1]);
    EXPECT_EQ(PrintRun, static_cast<std::int32_t>(DrawValueRange));
    EXPECT_EQ(PrintedWinners, static_cast<std::int32_t>(PrizeTable.back().bound));
}

} // namespace
