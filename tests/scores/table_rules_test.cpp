// The table's rules: the insertion of a redeemed win, the default entries, writing a name.
#include "scores/table_rules.h"
#include "table_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Sums = std::array<std::int32_t, PlaceCount>;
// For each place of the expected table, the place of the starting table whose name it holds.
using NameSources = std::array<int, PlaceCount>;

// One row of the insertion table: the ten starting sums, the win offered, the place InsertWin must
// return, and the sums and name sources of the table it must leave.
struct InsertCase
{
    const char *what;
    Sums before;
    std::int32_t win;
    int place; // -1: the table stays as it was
    Sums after;
    NameSources names;
};

// Worked case, "a win in the middle": 300 equals places 2 to 4, so it lands at place 2. The old
// rows 2 to 8 shift down one, and place 9's 50 falls off. The new row keeps the name already at
// place 2, and places 3 to 9 take names 2 to 8.
const InsertCase InsertCases[] = {
    { "zeros: the first win goes to place 0, the old place 0 name stands twice",
      { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
      20,
      0,
      { 20, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
      { 0, 0, 1, 2, 3, 4, 5, 6, 7, 8 } },
    { "a win equal to places 8 and 9 goes above both",
      { 1000, 200, 100, 100, 50, 50, 40, 30, 20, 20 },
      20,
      8,
      { 1000, 200, 100, 100, 50, 50, 40, 30, 20, 20 },
      { 0, 1, 2, 3, 4, 5, 6, 7, 8, 8 } },
    { "a win equal to place 0 goes above it",
      { 500, 400, 300, 200, 100, 90, 80, 70, 60, 50 },
      500,
      0,
      { 500, 500, 400, 300, 200, 100, 90, 80, 70, 60 },
      { 0, 0, 1, 2, 3, 4, 5, 6, 7, 8 } },
    { "a win in the middle goes above every equal sum",
      { 500, 400, 300, 300, 300, 90, 80, 70, 60, 50 },
      300,
      2,
      { 500, 400, 300, 300, 300, 300, 90, 80, 70, 60 },
      { 0, 1, 2, 2, 3, 4, 5, 6, 7, 8 } },
    { "a win equal to place 9 alone replaces it and keeps its name",
      { 500, 400, 300, 200, 100, 90, 80, 70, 60, 50 },
      50,
      9,
      { 500, 400, 300, 200, 100, 90, 80, 70, 60, 50 },
      { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
    { "a win below place 9 changes nothing",
      { 500, 400, 300, 200, 100, 90, 80, 70, 60, 50 },
      49,
      -1,
      { 500, 400, 300, 200, 100, 90, 80, 70, 60, 50 },
      { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
    { "a win of 0 never enters, even above negative sums",
      { -5, -5, -5, -5, -5, -5, -5, -5, -5, -5 },
      0,
      -1,
      { -5, -5, -5, -5, -5, -5, -5, -5, -5, -5 },
      { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
    { "a win of 1 goes above negative sums",
      { 10, -5, -5, -5, -5, -5, -5, -5, -5, -5 },
      1,
      1,
      { 10, 1, -5, -5, -5, -5, -5, -5, -5, -5 },
      { 0, 1, 1, 2, 3, 4, 5, 6, 7, 8 } },
};

// Each case starts from a numbered table whose run-win marks are all Saved and labelled with their
// own place. After the insertion, each label shows which old entry a mark followed.
TEST(InsertWin, PlacesAndShiftsAsTheRulesSay)
{
    for (const InsertCase &c : InsertCases) {
        SCOPED_TRACE(c.what);
        HighscoreTable before = NumberedTable(c.before);
        for (int place = 0; place < PlaceCount; ++place) {
            // The label is the place as text, so the mark expected at each place can be looked up
            // in the starting table through the case's name map.
            before.RunWins[place] = { RunWin::State::Saved, Buffer(std::to_string(place)) };
        }
        // The insertion runs on a copy, so the starting table stays available for building the
        // expected names and marks.
        HighscoreTable table = before;
        EXPECT_EQ(InsertWin(table, c.win), c.place);
        HighscoreTable expected = NumberedTable(c.after);
        for (int place = 0; place < PlaceCount; ++place) {
            // Expected names are copied from the starting table through the case's map, so the
            // check holds whatever names NumberedTable gives.
            expected.HighscoreNames[place] = before.HighscoreNames[c.names[place]];
            // The marks of the run's wins move with their entries; the new place is unsaved.
            EXPECT_EQ(table.RunWins[place],
                      (place == c.place ? RunWin { RunWin::State::Unsaved, {} }
                                        : before.RunWins[c.names[place]]))
                << place;
        }
        EXPECT_EQ(table, expected);
    }
}

// A copy of the generator taken before the call replays the same draws. Drawing from it in place
// order gives the name each place must hold: the name, then a zero, over a buffer of spaces. Every
// sum must be 0.
TEST(FillDefaults, DrawsOneNamePerPlaceInOrderOverSpaces)
{
    // The draw RandomBelow(…, 5) indexes this list, so its order must match the order FillDefaults
    // uses.
    const std::string_view names[] = { "Mummeli", "Paappa", "El\xE4kel\xE4inen", "Mummo",
                                       "Ukkeli" };
    Generator generator;
    Generator expectedDraws = generator;
    HighscoreTable table = NumberedTable({ 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 });
    FillDefaults(table, generator);
    for (int place = 0; place < PlaceCount; ++place) {
        SCOPED_TRACE(place);
        NameBuffer expected;
        expected.fill(' ');
        const std::string_view name = names[RandomBelow(expectedDraws, 5)];
        name.copy(expected.data(), name.size());
        expected[name.size()] = '\0';
        EXPECT_EQ(table.HighscoreNames[place], expected);
        EXPECT_EQ(table.HighscorePoints[place], 0);
    }
    // Generator equality shows the call made the same number of draws as the loop, ten, and not
    // one more.
    EXPECT_EQ(generator, expectedDraws) << "exactly ten draws";
}

// Starting at place 7, the rows above keep their names and sums, and only three names are drawn.
TEST(FillDefaults, FromAPlaceOnLeavesThePlacesAbove)
{
    Generator generator;
    Generator expectedDraws = generator;
    const HighscoreTable before = NumberedTable({ 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 });
    HighscoreTable table = before;
    FillDefaults(table, generator, 7);
    for (int place = 0; place < 7; ++place) {
        EXPECT_EQ(table.HighscoreNames[place], before.HighscoreNames[place]);
        EXPECT_EQ(table.HighscorePoints[place], before.HighscorePoints[place]);
    }
    // One draw for each of places 7, 8 and 9.
    for (int i = 0; i < 3; ++i) {
        RandomBelow(expectedDraws, 5);
    }
    EXPECT_EQ(generator, expectedDraws);
}

// Each buffer starts filled with '#', so the comparison also shows that every byte after the
// written zero is left as it was.
TEST(WriteName, WritesAtMostNineteenBytesAndAZeroOverTheStart)
{
    struct Case
    {
        const char *what;
        std::string_view name;
        std::string_view stored; // the bytes before the zero
    };
    const Case cases[] = {
        { "short", "Ville", "Ville" },
        { "empty", "", "" },
        { "exactly nineteen", "1234567890123456789", "1234567890123456789" },
        { "longer, cut", "12345678901234567890123", "1234567890123456789" },
        { "a zero inside ends it", std::string_view("ab\0cd", 5), "ab" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        NameBuffer buffer;
        buffer.fill('#');
        WriteName(buffer, c.name);
        NameBuffer expected;
        expected.fill('#');
        c.stored.copy(expected.data(), c.stored.size());
        expected[c.stored.size()] = '\0';
        EXPECT_EQ(buffer, expected) << "the bytes after the zero stay";
        EXPECT_EQ(NameOf(buffer), c.stored);
    }
}

TEST(SumText, DigitsWithoutGroupingThenMk)
{
    EXPECT_EQ(SumText(350000), "350000mk");
    EXPECT_EQ(SumText(0), "0mk");
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in
    // int, so negating it would not give an int.
    EXPECT_EQ(SumText(-2147483647 - 1), "-2147483648mk");
}

// Whatever shows a table is told of each change the rules make to it, once, and of nothing
// else: not of a win that does not qualify, nor of a change to a copy of the table.
TEST(TableListener, IsToldOfEveryChangeOfItsOwnTable)
{
    HighscoreTable table = NumberedTable({ 90, 80, 70, 60, 50, 40, 30, 20, 10, 5 });
    int told = 0;
    const HighscoreTable &shown = table;
    // The listener is attached through a const reference, which shows that whatever only reads the
    // table can still listen to it.
    shown.Changed.Listen([&told] { ++told; });

    struct Case
    {
        const char *what;
        std::function<void()> change;
        int told;
    };
    const Case cases[] = {
        { "a win that enters the table", [&] { InsertWin(table, 55); }, 1 },
        { "a win below place 9", [&] { InsertWin(table, 4); }, 0 },
        { "a name written into a place", [&] { WriteName(table, 3, "Ville"); }, 1 },
        { "default entries",
          [&] {
              Generator generator;
              FillDefaults(table, generator, 7);
          },
          1 },
        { "a whole table assigned", [&] { table = NumberedTable({}); }, 1 },
        { "a copy changed",
          [&] {
              // The copy does not tell the original's listener of its changes, and assigning the
              // original back into the copy tells it nothing either: the case expects a count of
              // 0.
              HighscoreTable copy = table;
              InsertWin(copy, 1000);
              WriteName(copy, 0, "Ville");
              copy = table;
          },
          0 },
    };
    for (const Case &c : cases) {
        // The count is reset so each case's expectation counts only its own change.
        told = 0;
        c.change();
        EXPECT_EQ(told, c.told) << c.what;
    }

    // A table assigned from another keeps its own listener.
    HighscoreTable other;
    // This listener fails the test if it fires. After table = other, the insertion must reach only
    // table's own listener.
    other.Changed.Listen([] { FAIL() << "the other table's listener"; });
    table = other;
    told = 0;
    InsertWin(table, 1);
    EXPECT_EQ(told, 1);
    // Clearing it before other goes away keeps it from firing later.
    other.Changed.Listen({});

    // An empty function detaches the listener, so the next insertion leaves the count at 1.
    shown.Changed.Listen({});
    InsertWin(table, 2);
    EXPECT_EQ(told, 1) << "no longer listening";
}

} // namespace
