#include "ticket/pictures.h"

#include "art/art.h"

#include <cstdlib>

void TicketImageLists::Load()
{
    for (int symbol = 0; symbol < SymbolCount; ++symbol) {
        ilKuvat.AddFromFile(art::SymbolPicture(symbol));
    }
    for (int design = 0; design < DesignCount; ++design) {
        ilBigpics.AddFromFile(art::DesignPicture(design));
    }
    ilBigpics2.AddFromFile(art::CoatingPicture);
}

void ComposeTicket(const TicketImageLists &lists, int design, QImage &visible, QImage &base)
{
    lists.ilBigpics.Draw(base, 0, 0, design);
    lists.ilBigpics.Draw(visible, 0, 0, design);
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
            visible.setPixel(px, py, base.pixel(px, py));
            changed |= QRect(px, py, 1, 1);
        }
    }
    return changed;
}
