#include "ticket/reading.h"

#include "ticket/draw.h"

#include <QStringList>

namespace {

// The smallest rectangle that holds every opaque pixel of a 1-bit mask (1 = opaque).
QRect MaskBox(const QImage &mask)
{
    QRect box;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            if (mask.pixelIndex(x, y) == 1) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

} // namespace

void TicketReading::ReadStart()
{
    ticket_ = false;
    uncovered_.fill(false);
}

void TicketReading::ReadNewTicket(const QImage &visible, const QImage &base,
                                  const SymbolSlotTable &slotTable,
                                  const platform::ImageList &symbols)
{
    ticket_ = true;
    for (int slot = 0; slot < SlotCount; ++slot) {
        symbols_[slot] = slotTable[slot].symbol;
        boxes_[slot] = MaskBox(symbols.Mask(slotTable[slot].symbol))
                           .translated(slotTable[slot].x, slotTable[slot].y)
                           .intersected(visible.rect());
        ReadSlot(visible, base, slot);
    }
}

bool TicketReading::ReadScratched(const QImage &visible, const QImage &base, const QRect &changed)
{
    if (!ticket_) {
        return false;
    }
    bool differs = false;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (boxes_[slot].intersects(changed)) {
            differs = ReadSlot(visible, base, slot) || differs;
        }
    }
    return differs;
}

bool TicketReading::ReadSlot(const QImage &visible, const QImage &base, int slot)
{
    const QRect &box = boxes_[slot];
    int shown = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const auto *seen = reinterpret_cast<const QRgb *>(visible.constScanLine(y));
        const auto *under = reinterpret_cast<const QRgb *>(base.constScanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) {
            shown += seen[x] == under[x] ? 1 : 0;
        }
    }
    const bool uncovered = !box.isEmpty() && shown * 4 >= box.width() * box.height() * 3;
    const bool changed = uncovered != uncovered_[slot];
    uncovered_[slot] = uncovered;
    return changed;
}

QString TicketReading::SymbolWords(int symbol)
{
    if (symbol < 0 || symbol >= SymbolCount) {
        return QString();
    }
    if (symbol == 0) {
        return QStringLiteral("tupla");
    }
    if (symbol == SymbolCount - 1) {
        return QStringLiteral("päävoitto");
    }
    // Without grouping, so that screen readers say the sum as one number.
    return QStringLiteral("%1 mk").arg(SymbolValue[symbol]);
}

QString TicketReading::Description() const
{
    if (!ticket_) {
        return QStringLiteral("Osta uusi arpa nuolen osoittamasta napista! "
                              "(Nuoli osoittaa nappia \u201dUusi arpa, kerpele!\u201d.)");
    }
    QStringList shown;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (uncovered_[slot]) {
            shown.append(SymbolWords(symbols_[slot]));
        }
    }
    const int covered = SlotCount - static_cast<int>(shown.size());
    if (shown.isEmpty()) {
        return QStringLiteral("Raaputtamaton arpa: kaikki kymmenen symbolia ovat peitossa.");
    }
    QString text = QStringLiteral("Esiin raaputettu: %1.").arg(shown.join(QStringLiteral(", ")));
    // Three equal prize symbols win; the double symbol beside them doubles the win.
    std::array<int, SymbolCount> counts {};
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (uncovered_[slot]) {
            ++counts[symbols_[slot]];
        }
    }
    for (int symbol = 1; symbol < SymbolCount; ++symbol) {
        if (counts[symbol] < 3) {
            continue;
        }
        if (counts[DoubleSymbol] > 0) {
            text += QStringLiteral(" Kolme kertaa %1 ja tupla: voitto %2 mk.")
                        .arg(SymbolWords(symbol))
                        .arg(2 * SymbolValue[symbol]);
        } else {
            text += QStringLiteral(" Kolme kertaa %1: voitto.").arg(SymbolWords(symbol));
        }
    }
    if (covered == 0) {
        text += QStringLiteral(" Kaikki symbolit ovat esillä.");
    } else if (covered == 1) {
        text += QStringLiteral(" Peitossa vielä 1 symboli.");
    } else {
        text += QStringLiteral(" Peitossa vielä %1 symbolia.").arg(covered);
    }
    return text;
}

QString TicketReading::MarkerText(int slot) const
{
    QString under;
    if (!ticket_) {
        under = QStringLiteral("ei arpaa");
    } else if (uncovered_[slot]) {
        under = SymbolWords(symbols_[slot]);
    } else {
        under = QStringLiteral("peitossa");
    }
    return QStringLiteral("Merkki %1 / %2: %3.").arg(slot + 1).arg(SlotCount).arg(under);
}
