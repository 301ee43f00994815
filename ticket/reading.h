#pragma once

#include "platform/image_list.h"
#include "ticket/slots.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <array>

// What a sighted player can read off the visible ticket, as text for screen readers: the start
// picture's instruction, a covered ticket, or the symbols whose glyphs have been scratched free.
// A slot counts as uncovered only when the visible ticket shows it: at least three quarters of
// the pixels in its glyph's box (the glyph and the holes inside it) equal the base picture's.
// The pictures passed in are the ticket's two pictures: the same size, 32 bits a pixel.
class TicketReading
{
public:
    // The start picture is on the ticket: no ticket has been bought.
    void ReadStart();
    // A new ticket has been composed: reads all ten slots afresh. symbols is the list whose
    // masks were stamped (image n is symbol n).
    void ReadNewTicket(const QImage &visible, const QImage &base, const SymbolSlotTable &slotTable,
                       const platform::ImageList &symbols);
    // Scratching changed pixels within changed (ticket pixels): reads again only the slots whose
    // glyph boxes meet it. Returns whether what the ticket tells has changed.
    bool ReadScratched(const QImage &visible, const QImage &base, const QRect &changed);

    // The whole ticket: a win that the uncovered symbols show (three equal prize symbols, with
    // the double symbol or without) or, with all ten uncovered and no win, that it has lost;
    // then the symbols uncovered and how many are still covered.
    QString Description() const;
    // What the last ReadScratched changed (call it after one), news first: a win that has just come
    // out, the symbols just uncovered, a ticket just seen to have lost, and last how many are still
    // covered. Empty when the last read changed nothing.
    QString News() const;
    // One marker, for the player who moves among them by keyboard: its place among the ten and
    // what shows under it. Precondition: 0 <= slot < SlotCount.
    QString MarkerText(int slot) const;

    // The sum a symbol stands for, in words: "tupla", "20 mk"... "päävoitto 350000 mk".
    static QString SymbolWords(int symbol);

private:
    bool ReadSlot(const QImage &visible, const QImage &base, int slot);
    // The wins that the uncovered symbols show, in words; empty for none.
    QString WinWords() const;
    // Lost when all ten are uncovered without a win; how many are still covered otherwise.
    QString CoveredWords() const;

    bool ticket_ = false;
    std::array<QRect, SlotCount> boxes_ {};
    std::array<int, SlotCount> symbols_ {};
    std::array<bool, SlotCount> uncovered_ {};
    // What the last ReadScratched uncovered, and the wins shown before it.
    std::array<bool, SlotCount> fresh_ {};
    QString winBefore_;
};
