#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

// The high-score table: ten places, place 0 the best, each a 20-byte name buffer (a
// zero-terminated Windows-1252 string of at most 19 bytes; the bytes after the zero travel with
// it) and a signed sum in marks. The sums stay non-increasing from place 0 down.
inline constexpr int PlaceCount = 10;
inline constexpr int NameBufferSize = 20;
inline constexpr int MaxNameLength = NameBufferSize - 1;

using NameBuffer = std::array<char, NameBufferSize>;

// What the score file holds of the win of this run that stands at a place. A win is written
// once; a name given to it after that replaces the name it was written with.
struct RunWin
{
    enum class State : std::uint8_t {
        // The place holds no win of this run.
        None,
        // A win that no save has written yet.
        Unsaved,
        // A win that a save wrote with the name bytes savedName.
        Saved,
    };
    State state = State::None;
    NameBuffer savedName {};

    bool operator==(const RunWin &) const = default;
};

// The one listener of a table: told after each change of the table, so that whatever shows the
// table shows it anew without any caller having to remember to tell it. It belongs to its
// table: a copy of a table starts without one, and assigning a whole table to another keeps the
// target's listener and tells it. Listening changes nothing in the table, so a const table can
// be listened to.
class TableListener
{
public:
    TableListener() = default;
    TableListener(const TableListener &) { }
    TableListener &operator=(const TableListener &)
    {
        Notify();
        return *this;
    }
    ~TableListener() = default;

    // An empty listener stops listening.
    void Listen(std::function<void()> listener) const { listener_ = std::move(listener); }
    void Notify() const
    {
        if (listener_) {
            listener_();
        }
    }

private:
    mutable std::function<void()> listener_;
};

struct HighscoreTable
{
    std::array<NameBuffer, PlaceCount> HighscoreNames {};
    std::array<std::int32_t, PlaceCount> HighscorePoints {};
    // The places that hold a win redeemed in this run, with what the file holds of each; the
    // marks move with their entries. A save merges these wins into a file that another game has
    // changed: the unsaved ones are entered, the saved ones get the names given since.
    std::array<RunWin, PlaceCount> RunWins {};
    // Told of every change that the table rules make (InsertWin, WriteName of a place,
    // FillDefaults) and of every assignment of a whole table. Last, so that an assignment tells
    // it once every place has been assigned.
    TableListener Changed;

    // Tables are equal when their places are; RunWins is only this run's bookkeeping.
    bool operator==(const HighscoreTable &other) const
    {
        return HighscoreNames == other.HighscoreNames && HighscorePoints == other.HighscorePoints;
    }
};
