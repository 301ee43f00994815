#pragma once

#include <array>
#include <cstdint>

// The prize distribution printed on the rules page, which the help window also reads out: for
// each prize, how many tickets of a print run of 3 000 000 win it, the top prize first. These are
// the printed counts; the draw gives the 100 mk and 20 mk prizes 22 500 and 232 500 of its
// 3 000 001 values instead.
struct PrintedPrize
{
    std::int32_t prize; // in marks
    std::int32_t tickets;
};

inline constexpr std::int32_t PrintRun = 3000000;
inline constexpr std::int32_t TopPrize = 350000;

inline constexpr std::array<PrintedPrize, 11> PrizeDistribution = { {
    { TopPrize, 3 },
    { 100000, 12 },
    { 10000, 120 },
    { 1000, 1050 },
    { 200, 7500 },
    { 100, 30000 },
    { 60, 37500 },
    { 50, 75000 },
    { 40, 75000 },
    { 30, 150000 },
    { 20, 225000 },
} };

// The winning tickets of the print run, the distribution's total.
inline constexpr std::int32_t PrintedWinners = [] {
    std::int32_t total = 0;
    for (const PrintedPrize &row : PrizeDistribution) {
        total += row.tickets;
    }
    return total;
}();
