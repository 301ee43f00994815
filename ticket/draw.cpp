#include "ticket/draw.h"

#include <utility>

std::int32_t TicketWin = 0;
SymbolSlotTable SymbolSlots {};

const std::array<PrizeRow, PrizeRowCount> PrizeTable = { {
    { 3, 350000, false, { 9, false }, { 9, false } },
    { 15, 100000, false, { 8, false }, { 8, false } },
    { 135, 10000, false, { 7, false }, { 7, false } },
    { 1185, 1000, false, { 6, false }, { 6, false } },
    { 8685, 200, true, { 5, false }, { 4, true } },
    { 31185, 100, true, { 4, false }, { 3, true } },
    { 68685, 60, false, { 2, true }, { 2, true } },
    { 143685, 50, false, { 3, false }, { 3, false } },
    { 218685, 40, false, { 1, true }, { 1, true } },
    { 368685, 30, false, { 2, false }, { 2, false } },
    { 601185, 20, false, { 1, false }, { 1, false } },
} };

std::uint32_t RawDrawValue(std::int32_t h, std::int32_t l)
{
    // h fills bits 16 to 30, l bits 0 to 14.
    constexpr std::uint32_t HighDrawFactor = 1U << 16;
    return static_cast<std::uint32_t>(h) * HighDrawFactor + static_cast<std::uint32_t>(l);
}

std::uint32_t ReduceDrawValue(std::uint32_t raw)
{
    if (raw <= DrawValueRange) {
        return raw;
    }
    // The same as subtracting 3000000 until the value is at most 3000000.
    return (raw - 1U) % DrawValueRange + 1U;
}

int PrizeRowIndex(std::uint32_t v)
{
    for (int row = 0; row < PrizeRowCount; ++row) {
        if (v < PrizeTable[row].bound) {
            return row;
        }
    }
    return -1;
}

namespace {

// The symbol pool: two of each prize symbol in places 0 to 17, and a last place that the draw
// fills (the double symbol on a losing ticket, the third winning symbol on a winning one). The
// first SlotCount places are the ticket's slots.
constexpr int PairedPlaces = 2 * (SymbolCount - 1);
constexpr int LastPlace = PairedPlaces;
constexpr int PoolSize = LastPlace + 1;
using Pool = std::array<std::int32_t, PoolSize>;

// A losing ticket shuffles the whole pool.
constexpr int LosingRounds = 250;
// A winning ticket holds its three winning symbols in places 0 to 2 while the other places
// are shuffled among themselves...
constexpr int WinnersInFront = 3;
constexpr int OthersRounds = 70;
// ...then the double symbol, when the win is doubled, replaces one of the shown others...
constexpr int DoubleSymbolPlaces = SlotCount - WinnersInFront;
// ...and the shown places are shuffled, which scatters the three among the ten slots.
constexpr int ShownRounds = 50;

// The coin that chooses between the two faces of the rows of 200 and 100 mk.
constexpr std::int32_t CoinSides = 2;

void Exchange(Pool &pool, std::int32_t i, std::int32_t j)
{
    std::swap(pool[i], pool[j]);
}

// rounds exchanges of two positions drawn from first .. first + count - 1, the first index
// of each exchange drawn before the second.
void Shuffle(Generator &generator, Pool &pool, int rounds, std::int32_t first, std::int32_t count)
{
    for (int round = 0; round < rounds; ++round) {
        const std::int32_t i = RandomBelow(generator, count) + first;
        const std::int32_t j = RandomBelow(generator, count) + first;
        Exchange(pool, i, j);
    }
}

} // namespace

TicketDraw DrawTicket(Generator &generator, const Clock &clock)
{
    TicketDraw draw;
    draw.design = RandomBelow(generator, DesignCount);

    // Two of each prize symbol; the last place is filled below.
    Pool pool {};
    for (std::int32_t q = 0; q < PairedPlaces; ++q) {
        pool[q] = q / 2 + 1;
    }

    Reseed(generator, clock);
    const std::int32_t h = generator.Draw15();
    generator.Draw15(); // drawn and discarded
    const std::int32_t l = generator.Draw15();
    const std::uint32_t v = ReduceDrawValue(RawDrawValue(h, l));

    const int row = PrizeRowIndex(v);
    if (row < 0) {
        draw.win = 0;
        pool[LastPlace] = DoubleSymbol;
        Shuffle(generator, pool, LosingRounds, 0, PoolSize);
    } else {
        const PrizeRow &prize = PrizeTable[row];
        PrizeFace face = prize.face;
        if (prize.takesCoin && RandomBelow(generator, CoinSides) == 0) {
            face = prize.faceForCoinZero;
        }
        draw.win = prize.win;
        const std::int32_t s = face.symbol;
        pool[LastPlace] = s;
        // Bring the pair of s to the front and the third s to place 2.
        Exchange(pool, 0, 2 * s - 2);
        Exchange(pool, 1, 2 * s - 1);
        Exchange(pool, 2, LastPlace);
        Shuffle(generator, pool, OthersRounds, WinnersInFront, PoolSize - WinnersInFront);
        if (face.doubled) {
            pool[RandomBelow(generator, DoubleSymbolPlaces) + WinnersInFront] = DoubleSymbol;
        }
        Shuffle(generator, pool, ShownRounds, 0, SlotCount);
    }

    for (int slot = 0; slot < SlotCount; ++slot) {
        draw.symbols[slot] = pool[slot];
    }
    return draw;
}

void FillSymbolSlots(SymbolSlotTable &slotTable, const std::array<std::int32_t, SlotCount> &symbols)
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        slotTable[slot] = { SlotPositions[slot].x, SlotPositions[slot].y, symbols[slot] };
    }
}
