// The score file's bytes: what a table becomes, how damaged files are read, and how the wins of a
// run are merged into a table that another game saved.
#include "scores/score_file.h"
#include "scores/table_rules.h"
#include "table_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

HighscoreTable Parse(std::string_view bytes)
{
    Generator generator;
    return ParseScoreFile(bytes, generator);
}

// One record as the game writes it.
std::string Record(std::string_view name, std::string_view sumField)
{
    std::string record(name);
    record.resize(NameBufferSize, '\0');
    return record + std::string(sumField);
}

TEST(ScoreFileBytes, RecordsAreTheWholeBufferThenSpaceNumberSpace)
{
    HighscoreTable table;
    table.HighscoreNames[0] = Buffer("Paappa");
    std::fill(table.HighscoreNames[0].begin() + 7, table.HighscoreNames[0].end(), ' ');
    table.HighscorePoints[1] = 350000;
    table.HighscorePoints[2] = -5;
    const std::string bytes = ScoreFileBytes(table);
    EXPECT_EQ(bytes.substr(0, 23), "Paappa"s + '\0' + std::string(13, ' ') + " 0 ");
    EXPECT_EQ(bytes.substr(23 + 20, 8), " 350000 ");
    EXPECT_EQ(bytes.substr(23 + 28 + 20, 4), " -5 ");
    EXPECT_EQ(bytes.size(), 230u + 5 + 1);
}

// Names and sums that must come back unchanged, every byte of the buffers included.
HighscoreTable AwkwardTable()
{
    const NameBuffer names[] = {
        Buffer(" space first"),        Buffer(""),
        Buffer("1234567890123456789"), Buffer("ab\0after the zero\x01\xFF"s),
        Buffer("El\xE4kel\xE4inen"),
    };
    const std::int32_t sums[] = { 0, 350000, -5, 2147483647, -2147483647 - 1 };
    HighscoreTable table;
    for (int place = 0; place < PlaceCount; ++place) {
        table.HighscoreNames[place] = names[place % 5];
        table.HighscorePoints[place] = sums[(place + place / 5) % 5];
    }
    table.HighscoreNames[4].fill('\0');
    table.HighscoreNames[9].fill(' ');
    table.HighscoreNames[9][5] = '\0';
    return table;
}

TEST(ScoreFileBytes, EveryNameAndSumComesBackFromTheBytes)
{
    const HighscoreTable table = AwkwardTable();
    EXPECT_EQ(Parse(ScoreFileBytes(table)), table);
}

struct DamageCase
{
    const char *what;
    std::string bytes;
    HighscoreTable expected;
};

std::vector<DamageCase> DamageCases()
{
    const HighscoreTable good = NumberedTable({ 90, 80, 70, 60, 50, 40, 30, 20, 10, 0 });
    const std::string file = ScoreFileBytes(good);
    // Where record n begins in file.
    auto at = [&](int n) {
        std::size_t offset = 0;
        for (int i = 0; i < n; ++i) {
            offset += 20 + 2 + std::to_string(good.HighscorePoints[i]).size();
        }
        return offset;
    };
    auto withSum = [&](int place, std::int32_t sum) {
        HighscoreTable table = good;
        table.HighscorePoints[place] = sum;
        return table;
    };
    const std::string head = file.substr(0, at(2));
    const std::string tail = file.substr(at(3));
    const std::string name2 = file.substr(at(2), 20);
    auto sum2 = [&](std::string_view field) { return head + name2 + std::string(field) + tail; };

    HighscoreTable noZero = good;
    noZero.HighscoreNames[0] = Buffer("ABCDEFGHIJKLMNOPQRS");

    return {
        { "an empty file gives ten defaults", "", Defaults(0) },
        { "a file cut inside a name: defaults from that place", file.substr(0, at(3) + 7),
          Defaults(3, good) },
        { "a file cut after a name: the name stays with sum 0", file.substr(0, at(3) + 20),
          Defaults(4, withSum(3, 0)) },
        { "the last space missing changes nothing", file.substr(0, file.size() - 1), good },
        { "bytes after the tenth record are ignored", file + "ABC 123 junk", good },
        { "no number: name kept, sum 0, defaults after", sum2(" abc "),
          Defaults(3, withSum(2, 0)) },
        { "a sign alone is no number", sum2(" - "), Defaults(3, withSum(2, 0)) },
        { "0x without a hex digit is no number", sum2(" 0xg "), Defaults(3, withSum(2, 0)) },
        { "too large for 32 bits: sum 0, reading goes on", sum2(" 2147483648 "), withSum(2, 0) },
        { "too small for 32 bits: sum 0", sum2(" -2147483649 "), withSum(2, 0) },
        { "a hundred digits: sum 0", sum2(" " + std::string(100, '9') + " "), withSum(2, 0) },
        { "hex beyond 32 bits: sum 0", sum2(" 0xFFFFFFFF "), withSum(2, 0) },
        { "the smallest sum fits", sum2(" -2147483648 "), withSum(2, -2147483647 - 1) },
        { "white space before the number is skipped", sum2("\t\n\r\v\f 42 "), withSum(2, 42) },
        { "a plus sign", sum2(" +42 "), withSum(2, 42) },
        { "a leading 0 reads octal", sum2(" 017 "), withSum(2, 15) },
        { "0x reads hexadecimal", sum2(" -0x1F "), withSum(2, -31) },
        { "the byte after the number is taken whatever it is", sum2(" 77X"), withSum(2, 77) },
        { "an 8 ends an octal number and is the byte after it", sum2(" 078"), withSum(2, 7) },
        { "a name without a zero is cut to 19 bytes",
          Record("ABCDEFGHIJKLMNOPQRST", " 90 ") + file.substr(at(1)), noZero },
    };
}

TEST(ParseScoreFile, DamagedFilesGiveWholeNamesAndRealNumbers)
{
    for (const DamageCase &c : DamageCases()) {
        SCOPED_TRACE(c.what);
        const HighscoreTable table = Parse(c.bytes);
        EXPECT_EQ(table, c.expected);
        for (const NameBuffer &name : table.HighscoreNames) {
            EXPECT_NE(std::find(name.begin(), name.end(), '\0'), name.end());
        }
    }
}

constexpr RunWin::State N = RunWin::State::None;
constexpr RunWin::State U = RunWin::State::Unsaved;
constexpr RunWin::State S = RunWin::State::Saved;

struct MergeCase
{
    const char *what;
    std::array<std::int32_t, PlaceCount> ours;
    std::array<RunWin::State, PlaceCount> runWins;
    // For a saved win: the place of the disk's table whose name bytes it was saved with.
    std::array<int, PlaceCount> savedAs;
    std::array<std::int32_t, PlaceCount> onDisk;
    // The places of the result: a place of ours (0 to 9) or of the disk's table (10 to 19).
    std::array<int, PlaceCount> from;
};

// The sum as C's own sscanf("%li") reads it (glibc here), for any amount of white space, leading
// zeros and digits: the same number where it fits a signed 32-bit sum, else 0, and the same bytes
// taken, which the next record's name shows. Fixed cases and random ones from a fixed seed.
TEST(ParseScoreFile, ReadsEverySumAsTheCLibrarysLiDoes)
{
    std::vector<std::string> texts = {
        std::string(1 << 20, ' ') + "42",
        " \t\n\v\f\r" + std::string(300000, '0') + "17",
        std::string(100000, '9'),
        "-" + std::string(50000, '0'),
        "+" + std::string(40000, '0') + "7",
        "0x" + std::string(60000, '0') + "7fffffff",
        "2147483647",
        "-2147483648",
        "2147483648",
        "-2147483649",
        "0x80000000",
        "-0x80000000",
        "017777777777",
        "020000000000",
        "9223372036854775808",
        "-9223372036854775809",
    };
    std::mt19937 random(20);
    auto pick = [&](int below) {
        return static_cast<int>(random() % static_cast<unsigned>(below));
    };
    auto run = [&](std::string_view from, int length) {
        std::string text;
        for (int i = 0; i < length; ++i) {
            text += from[static_cast<std::size_t>(pick(static_cast<int>(from.size())))];
        }
        return text;
    };
    for (int i = 0; i < 400; ++i) {
        // Mostly short runs, now and then a long one.
        auto length = [&](int shortest, int longest) {
            return pick(8) == 0 ? pick(longest) : shortest + pick(12);
        };
        std::string text = run(" \t\n\v\f\r", length(0, 200000));
        text += run("+-", pick(2));
        switch (pick(3)) {
        case 0: // decimal
            text += run("123456789", 1) + run("0123456789", length(0, 5000));
            break;
        case 1: // octal after leading zeros
            text += "0" + run("0", length(0, 100000)) + run("01234567", length(0, 40));
            break;
        default: // hexadecimal
            text += run("0", pick(2)) == "0" ? "0X" : "0x";
            text += run("0", length(0, 100000)) + run("0123456789abcdefABCDEF", 1 + pick(12));
        }
        texts.push_back(text);
    }
    const HighscoreTable rest = NumberedTable({ 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 });
    const std::string restBytes = ScoreFileBytes(rest);
    for (const std::string &text : texts) {
        SCOPED_TRACE(text.size() > 60 ? text.substr(0, 30) + "..." + text.substr(text.size() - 30)
                                      : text);
        long value = 0;
        int taken = -1;
        errno = 0;
        ASSERT_EQ(std::sscanf(text.c_str(), "%li%n", &value, &taken), 1);
        const bool range = errno == ERANGE;
        ASSERT_EQ(taken, static_cast<int>(text.size())) << "the case is one whole number";

        // The number is the first record's sum; the other nine records follow its space.
        const std::string bytes = restBytes.substr(0, NameBufferSize) + text + " "
            + restBytes.substr(restBytes.find(' ', NameBufferSize + 1) + 1);
        Generator generator;
        const HighscoreTable table = ParseScoreFile(bytes, generator);
        HighscoreTable expected = rest;
        expected.HighscorePoints[0] = !range && value >= INT32_MIN && value <= INT32_MAX
            ? static_cast<std::int32_t>(value)
            : 0;
        EXPECT_EQ(table, expected);
        EXPECT_FALSE(ScoreFileNeedsMore(bytes)) << "the ten records end within the bytes";
        EXPECT_TRUE(ScoreFileNeedsMore(bytes.substr(0, NameBufferSize + text.size())))
            << "a number cut at its last digit may go on";
    }
}

// Wins of this run are entered into the table another game saved, with their names, by the rule
// of redeeming, and a win saved before is found by its sum and the name bytes it was saved with
// and gets its new name, never a second entry; the entries of the disk's table keep their names
// and order.
TEST(MergeRunWins, EntersEachWinOfTheRunOnceWithItsName)
{
    const MergeCase cases[] = {
        { "no win in this run: the disk's table",
          { 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 },
          {},
          {},
          { 90, 80, 70, 60, 50, 40, 30, 20, 10, 0 },
          { 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 } },
        { "a win goes above the disk's equal sums",
          { 50, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
          { U },
          {},
          { 90, 80, 70, 60, 50, 40, 30, 20, 10, 0 },
          { 10, 11, 12, 13, 0, 14, 15, 16, 17, 18 } },
        { "two equal wins of the run keep their order",
          { 100, 100, 20, 0, 0, 0, 0, 0, 0, 0 },
          { U, U, N },
          {},
          { 100, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
          { 0, 1, 10, 11, 12, 13, 14, 15, 16, 17 } },
        { "a win too small for the disk's table drops out",
          { 30, 20, 0, 0, 0, 0, 0, 0, 0, 0 },
          { U, U },
          {},
          { 90, 80, 70, 60, 50, 40, 30, 25, 25, 25 },
          { 10, 11, 12, 13, 14, 15, 0, 16, 17, 18 } },
        { "a saved win, moved down by another game's, gets its name where it stands",
          { 50, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
          { S },
          { 2 },
          { 90, 80, 50, 0, 0, 0, 0, 0, 0, 0 },
          { 10, 11, 0, 13, 14, 15, 16, 17, 18, 19 } },
        { "a newer equal win goes above a saved one, which is not entered again",
          { 50, 50, 0, 0, 0, 0, 0, 0, 0, 0 },
          { U, S },
          { 0, 0 },
          { 50, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
          { 0, 1, 11, 12, 13, 14, 15, 16, 17, 18 } },
        { "a saved win that better wins pushed out is not entered again",
          { 50, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
          { S },
          { 9 },
          { 90, 90, 90, 90, 90, 90, 90, 90, 90, 90 },
          { 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 } },
        { "saved and unsaved wins together, the unsaved pushing the disk's last ones out",
          { 80, 60, 40, 20, 0, 0, 0, 0, 0, 0 },
          { S, U, S, U },
          { 1, 0, 4 },
          { 100, 80, 70, 50, 40, 30, 20, 10, 5, 1 },
          { 10, 0, 12, 1, 13, 2, 15, 3, 16, 17 } },
    };
    for (const MergeCase &c : cases) {
        SCOPED_TRACE(c.what);
        const HighscoreTable onDisk = NumberedTable(c.onDisk);
        HighscoreTable ours = NumberedTable(c.ours);
        for (int place = 0; place < PlaceCount; ++place) {
            ours.HighscoreNames[place][0] = 'R';
            ours.RunWins[place].state = c.runWins[place];
            if (c.runWins[place] == S) {
                ours.RunWins[place].savedName = onDisk.HighscoreNames[c.savedAs[place]];
            }
        }
        const HighscoreTable merged = MergeRunWins(ours, onDisk);
        for (int place = 0; place < PlaceCount; ++place) {
            SCOPED_TRACE(place);
            const HighscoreTable &source = c.from[place] < PlaceCount ? ours : onDisk;
            const int sourcePlace = c.from[place] % PlaceCount;
            EXPECT_EQ(merged.HighscoreNames[place], source.HighscoreNames[sourcePlace]);
            EXPECT_EQ(merged.HighscorePoints[place], source.HighscorePoints[sourcePlace]);
            // The run's wins in the result are saved as they stand; a later merge finds them so.
            const RunWin expected = c.from[place] < PlaceCount
                ? RunWin { S, source.HighscoreNames[sourcePlace] }
                : RunWin {};
            EXPECT_EQ(merged.RunWins[place], expected);
        }
    }
}

// Two saved wins of one sum saved with the same name bytes (two unnamed wins under one
// placeholder) each take one entry, in their order, and neither is entered anew.
TEST(MergeRunWins, SavedWinsWithTheSameBytesTakeOneEntryEach)
{
    HighscoreTable onDisk = NumberedTable({ 90, 50, 50, 0, 0, 0, 0, 0, 0, 0 });
    onDisk.HighscoreNames[2] = onDisk.HighscoreNames[1];
    HighscoreTable ours = NumberedTable({ 50, 50, 0, 0, 0, 0, 0, 0, 0, 0 });
    ours.HighscoreNames[0] = Buffer("first");
    ours.HighscoreNames[1] = Buffer("second");
    ours.RunWins[0] = { S, onDisk.HighscoreNames[1] };
    ours.RunWins[1] = { S, onDisk.HighscoreNames[1] };
    const HighscoreTable merged = MergeRunWins(ours, onDisk);
    EXPECT_EQ(merged.HighscorePoints, onDisk.HighscorePoints);
    EXPECT_EQ(merged.HighscoreNames[1], Buffer("first"));
    EXPECT_EQ(merged.HighscoreNames[2], Buffer("second"));
}

// A save into a file that no other game changed writes the table as it is and marks each win of
// the run as saved with the name it has.
TEST(MarkRunWinsSaved, MarksEachWinOfTheRunWithItsName)
{
    HighscoreTable table = NumberedTable({ 50, 40, 30, 0, 0, 0, 0, 0, 0, 0 });
    table.RunWins[0] = { U, {} };
    table.RunWins[2] = { S, Buffer("old") };
    const HighscoreTable marked = MarkRunWinsSaved(table);
    EXPECT_EQ(marked, table);
    for (int place = 0; place < PlaceCount; ++place) {
        EXPECT_EQ(
            marked.RunWins[place],
            (place == 0 || place == 2 ? RunWin { S, table.HighscoreNames[place] } : RunWin {}))
            << place;
    }
}

} // namespace
