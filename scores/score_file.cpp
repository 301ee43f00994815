#include "scores/score_file.h"

#include "scores/table_rules.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

constexpr int EndOfInput = -1;

// Bytes from memory.
class MemorySource
{
public:
    explicit MemorySource(std::string_view bytes)
        : bytes_(bytes)
    { }
    int Peek()
    {
        if (position_ < bytes_.size()) {
            return static_cast<unsigned char>(bytes_[position_]);
        }
        reachedEnd_ = true;
        return EndOfInput;
    }
    // Whether a look went past the last byte.
    bool ReachedEnd() const { return reachedEnd_; }
    void Take()
    {
        if (position_ < bytes_.size()) {
            ++position_;
        }
    }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
    bool reachedEnd_ = false;
};

bool IsWhiteSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int DigitValue(int c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    return 99;
}

enum class Number { Read, OutOfRange, Missing };

// Reads a signed integer as the "%li" conversion does: white space skipped, an optional sign,
// then 0x or 0X for hexadecimal, a leading 0 for octal, else decimal. The longest run of digits
// is taken; a sign or a "0x" with no digit after it is no number.
template<typename Source> Number ReadNumber(Source &source, std::int32_t &value)
{
    while (IsWhiteSpace(source.Peek())) {
        source.Take();
    }
    bool negative = false;
    if (source.Peek() == '+' || source.Peek() == '-') {
        negative = source.Peek() == '-';
        source.Take();
    }
    int base = 10;
    bool haveDigit = false;
    if (source.Peek() == '0') {
        source.Take();
        if (source.Peek() == 'x' || source.Peek() == 'X') {
            source.Take();
            base = 16;
        } else {
            base = 8;
            haveDigit = true;
        }
    }
    // The magnitude stops growing past the limit, so that any number of digits is safe.
    const std::uint64_t limit = negative ? std::uint64_t(INT32_MAX) + 1 : std::uint64_t(INT32_MAX);
    std::uint64_t magnitude = 0;
    bool outOfRange = false;
    for (int digit = DigitValue(source.Peek()); digit < base; digit = DigitValue(source.Peek())) {
        source.Take();
        haveDigit = true;
        magnitude = magnitude * base + digit;
        if (magnitude > limit) {
            outOfRange = true;
            magnitude = limit + 1;
        }
    }
    if (!haveDigit) {
        return Number::Missing;
    }
    if (outOfRange) {
        return Number::OutOfRange;
    }
    value = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                     : static_cast<std::int32_t>(magnitude);
    return Number::Read;
}

template<typename Source> HighscoreTable Parse(Source &source, Generator &generator)
{
    HighscoreTable table;
    for (int place = 0; place < PlaceCount; ++place) {
        NameBuffer &name = table.HighscoreNames[place];
        for (char &byte : name) {
            const int c = source.Peek();
            if (c == EndOfInput) {
                FillDefaults(table, generator, place);
                return table;
            }
            byte = static_cast<char>(c);
            source.Take();
        }
        if (std::memchr(name.data(), '\0', name.size()) == nullptr) {
            name[MaxNameLength] = '\0';
        }
        std::int32_t sum = 0;
        const Number number = ReadNumber(source, sum);
        table.HighscorePoints[place] = number == Number::Read ? sum : 0;
        if (number == Number::Missing) {
            FillDefaults(table, generator, place + 1);
            return table;
        }
        source.Take(); // the one byte after the number, normally a space
    }
    return table;
}

} // namespace

std::string ScoreFileBytes(const HighscoreTable &table)
{
    std::string bytes;
    bytes.reserve(PlaceCount * (NameBufferSize + 13));
    for (int place = 0; place < PlaceCount; ++place) {
        bytes.append(table.HighscoreNames[place].data(), NameBufferSize);
        bytes += ' ';
        bytes += std::to_string(table.HighscorePoints[place]);
        bytes += ' ';
    }
    return bytes;
}

bool ScoreFileNeedsMore(std::string_view bytes)
{
    MemorySource source(bytes);
    Generator unused;
    Parse(source, unused);
    return source.ReachedEnd();
}

HighscoreTable ParseScoreFile(std::string_view bytes, Generator &generator)
{
    MemorySource source(bytes);
    return Parse(source, generator);
}

HighscoreTable MarkRunWinsSaved(HighscoreTable table)
{
    for (int place = 0; place < PlaceCount; ++place) {
        if (table.RunWins[place].state != RunWin::State::None) {
            table.RunWins[place] = { RunWin::State::Saved, table.HighscoreNames[place] };
        }
    }
    return table;
}

HighscoreTable MergeRunWins(const HighscoreTable &ours, HighscoreTable onDisk)
{
    onDisk.RunWins = {};
    // The saved wins first, best first, each to the first entry on disk that is still as the save
    // wrote it and not taken by a better one of ours: it gets the name given since.
    for (int place = 0; place < PlaceCount; ++place) {
        const RunWin &win = ours.RunWins[place];
        if (win.state != RunWin::State::Saved) {
            continue;
        }
        for (int entry = 0; entry < PlaceCount; ++entry) {
            if (onDisk.RunWins[entry].state == RunWin::State::None
                && onDisk.HighscorePoints[entry] == ours.HighscorePoints[place]
                && onDisk.HighscoreNames[entry] == win.savedName) {
                onDisk.HighscoreNames[entry] = ours.HighscoreNames[place];
                onDisk.RunWins[entry] = { RunWin::State::Saved, {} };
                break;
            }
        }
    }
    // Then the unsaved ones by the rule of redeeming, the lowest place first so that they keep
    // their order.
    for (int place = PlaceCount - 1; place >= 0; --place) {
        if (ours.RunWins[place].state == RunWin::State::Unsaved) {
            const int entered = InsertWin(onDisk, ours.HighscorePoints[place]);
            if (entered >= 0) {
                onDisk.HighscoreNames[entered] = ours.HighscoreNames[place];
            }
        }
    }
    return MarkRunWinsSaved(std::move(onDisk));
}
