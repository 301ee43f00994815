#include "ticket/pictures.h"

#include "art/art.h"

#include <cstdlib>
#include <cstring>

void TicketImageLists::Load()
{
    for (int symbol = 0; symbol < SymbolCount; ++symbol) {
        ilKuvat.Add(art::SymbolPicture(symbol));
    }
    for (int design = 0; design < DesignCount; ++design) {
        ilBigpics.Add(art::DesignPicture(design));
    }
    ilBigpics2.Add(art::CoatingPicture());
}

void ComposeTicket(const TicketImageLists &lists, int design, QImage &visible, QImage &base)
{
    // A picture that is not one of 32 bits of the ticket's size (the start picture, shown from
    // the program itself) gives way to one that is: the design covers all of it.
    for (QImage *picture : { &base, &visible }) {
        const QImage::Format format = picture->format();
        if (picture->size() != QSize(TicketWidth, TicketHeight)
            || (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
                && format != QImage::Format_ARGB32_Premultiplied)) {
            *picture = QImage(TicketWidth, TicketHeight, QImage::Format_RGB32);
        }
    }
    lists.ilBigpics.Draw(base, 0, 0, design);
    // The design is opaque everywhere, so the visible picture is the base's pixels as they are
    // now (alike in all three formats), and then the coating.
    std::memcpy(visible.bits(), base.constBits(), static_cast<std::size_t>(base.sizeInBytes()));
    lists.ilBigpics2.Draw(visible, 0, 0, 0);
}

void StampSymbols(const TicketImageLists &lists, const SymbolSlotTable &slotTable, QImage &base)
{
    for (const SymbolSlot &slot : slotTable) {
        lists.ilKuvat.Draw(base, slot.x, slot.y, slot.symbol);
    }
}

QRect ApplyBrush(QImage &visible, const QImage &base, int x, int y, Generator &generator)
{
    const int width = visible.width();
    const int height = visible.height();
    QRect changed;
    for (int dx = -BrushReach; dx <= BrushReach; ++dx) {
        for (int dy = -BrushReach; dy <= BrushReach; ++dy) {
            if (std::abs(dx) + std::abs(dy) >= 6) {
                continue;
            }
            const int px = x + dx;
            const int py = y + dy;
            if (px < 0 || py < 0 || px >= width || py >= height) {
                continue;
            }
            if (RandomBelow(generator, 3) == 0) {
                continue;
            }
            // A pixel that shows the base's colour already is left as it is: before the first
            // ticket both pictures are the start picture, in 8-bit indices read where they lie.
            const QRgb colour = base.pixel(px, py);
            if (visible.pixel(px, py) != colour) {
                if (visible.depth() != 32) {
                    visible = visible.convertToFormat(QImage::Format_RGB32);
                }
                visible.setPixel(px, py, colour);
            }
            changed |= QRect(px, py, 1, 1);
        }
    }
    return changed;
}

std::vector<QPoint> StrokeOver(const QRect &area)
{
    std::vector<QPoint> stroke;
    const int left = area.left() + BrushReach;
    const int right = area.right() - BrushReach;
    const int top = area.top() + BrushReach;
    const int bottom = area.bottom() - BrushReach;
    bool forward = true;
    for (int pass = 0; pass < StrokePasses; ++pass) {
        for (int y = top; y <= bottom; ++y) {
            for (int step = 0; step <= right - left; ++step) {
                stroke.emplace_back(forward ? left + step : right - step, y);
            }
            forward = !forward;
        }
    }
    return stroke;
}

QRect SlotCell(int slot)
{
    return QRect(SlotPositions[slot].x, SlotPositions[slot].y, SymbolWidth, SymbolHeight);
}

QRect CoatingArea()
{
    return QRect(QPoint(CoatingExtent.left, CoatingExtent.top),
                 QPoint(CoatingExtent.right, CoatingExtent.bottom));
}

QRect ScratchArea(QImage &visible, const QImage &base, const QRect &area, Generator &generator)
{
    QRect changed;
    for (const QPoint &at : StrokeOver(area)) {
        changed |= ApplyBrush(visible, base, at.x(), at.y(), generator);
    }
    return changed;
}
