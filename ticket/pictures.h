#pragma once

#include "platform/image_list.h"
#include "random/random.h"
#include "ticket/draw.h"
#include "ticket/slots.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <vector>

// The picture side of a ticket: the image lists of the main window and what is drawn with them.
struct TicketImageLists
{
    // The ten symbols; only each image's mask is drawn, in black.
    platform::ImageList ilKuvat { SymbolWidth, SymbolHeight, platform::DrawingStyle::dsTransparent,
                                  platform::ImageType::itMask };
    // The two ticket designs, drawn through their masks.
    platform::ImageList ilBigpics { TicketWidth, TicketHeight };
    // The coating, drawn through its mask.
    platform::ImageList ilBigpics2 { TicketWidth, TicketHeight };

    // Fills the lists with the game's pictures (read where the program holds them).
    void Load();
};

// Paints the covered ticket: design over the whole of both pictures, and the coating over the
// visible one. Takes no random draws. A picture that is not 250 x 450 in one of the 32-bit
// formats is first replaced by one that is (RGB32).
// Precondition: design is 0 or 1.
void ComposeTicket(const TicketImageLists &lists, int design, QImage &visible, QImage &base);

// Stamps each slot's symbol in black at its place on the base picture.
// Precondition: every symbol 0 to 9.
void StampSymbols(const TicketImageLists &lists, const SymbolSlotTable &slotTable, QImage &base);

// The brush: 57 offsets, dx and dy each -4 to 4 with |dx| + |dy| at most 5.
inline constexpr int BrushReach = 4;

// Applies the brush at (x, y): for every brush pixel inside the picture, in the order dx outer,
// dy inner, one RandomBelow(3) decides, and on 1 or 2 the base pixel is copied onto the visible
// one. Returns the rectangle that may have changed (empty when the brush missed the picture).
QRect ApplyBrush(QImage &visible, const QImage &base, int x, int y, Generator &generator);

// Keyboard scratching stands for a mouse stroke that rubs area all over, StrokePasses times,
// while keeping the whole brush inside it: every pixel at least BrushReach inside every edge is
// a brush centre once a pass, row by row, to and fro. Such a stroke changes no pixel outside
// area; a pixel on its edge is under at least 3 brushes a pass, so it stays covered with chance
// at most 1 in 3^9, and only the 6 pixels at each corner that no brush inside reaches stay.
// Precondition: area at least 2 * BrushReach + 1 pixels wide and high.
inline constexpr int StrokePasses = 3;
std::vector<QPoint> StrokeOver(const QRect &area);

// The cell that slot's symbol lies in: its top-left corner and the symbol cell's size.
// Precondition: 0 <= slot < SlotCount.
QRect SlotCell(int slot);
// The coating's whole area: what scratching the whole ticket rubs.
QRect CoatingArea();

// Applies the brush at every point of StrokeOver(area), as mouse moves there would, with the
// same draws. Returns the rectangle that may have changed.
QRect ScratchArea(QImage &visible, const QImage &base, const QRect &area, Generator &generator);
