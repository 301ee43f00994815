/*
 * Keeps the highscore table's sums, 20-byte names and run-win marks in step, so every move or
 * change touches all three arrays together. FillDefaults, InsertWin and the table form of
 * WriteName each end by notifying table.Changed, so listeners see every change. NameOf reads a
 * buffer back up to its zero.
 */
#include "scores/table_rules.h"

#include <algorithm>
#include <cstring>

void FillDefaults(HighscoreTable &table, Generator &generator, int firstPlace)
{
    for (int place = firstPlace; place < PlaceCount; ++place) {
        NameBuffer &buffer = table.HighscoreNames[place];
        buffer.fill(' ');
        const std::string_view name =
            DefaultNames[RandomBelow(generator, static_cast<std::int32_t>(DefaultNames.size()))];
        std::copy(name.begin(), name.end(), buffer.begin());
        buffer[name.size()] = '\0';
        table.HighscorePoints[place] = 0;
    }
    table.Changed.Notify();
}

int InsertWin(HighscoreTable &table, std::int32_t win)
{
    if (win < 1 || win < table.HighscorePoints[PlaceCount - 1]) {
        return -1;
    }
    int place = PlaceCount - 1;
    // Stops only below a strictly larger sum. Example: sums 500, 300, 300 and a win of 300 stop at
    // place 1, above both 300s.
    while (place > 0 && table.HighscorePoints[place - 1] <= win) {
        --place;
    }
    // Copies from the bottom up, so each entry is read before it is overwritten.
    for (int i = PlaceCount - 1; i > place; --i) {
        table.HighscorePoints[i] = table.HighscorePoints[i - 1];
        table.HighscoreNames[i] = table.HighscoreNames[i - 1];
        table.RunWins[i] = table.RunWins[i - 1];
    }
    table.HighscorePoints[place] = win;
    table.RunWins[place] = { RunWin::State::Unsaved, {} };
    table.Changed.Notify();
    return place;
}

int FindRunWin(const HighscoreTable &table, std::int32_t sum, const NameBuffer &name)
{
    for (int place = 0; place < PlaceCount; ++place) {
        if (table.RunWins[place].state != RunWin::State::None && table.HighscorePoints[place] == sum
            && table.HighscoreNames[place] == name) {
            return place;
        }
    }
    return -1;
}

void WriteName(NameBuffer &buffer, std::string_view name)
{
    // find gives npos when there is no zero, so min falls back to MaxNameLength; "Anna\0x" becomes
    // "Anna".
    name = name.substr(0, std::min(name.find('\0'), std::size_t(MaxNameLength)));
    std::copy(name.begin(), name.end(), buffer.begin());
    buffer[name.size()] = '\0';
}

void WriteName(HighscoreTable &table, int place, std::string_view name)
{
    WriteName(table.HighscoreNames[place], name);
    table.Changed.Notify();
}

std::string_view NameOf(const NameBuffer &buffer)
{
    return std::string_view(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

std::string SumText(std::int32_t sum)
{
    return std::to_string(sum) + "mk";
}
