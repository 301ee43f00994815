#include "ticket/reading.h"

#include "ticket/draw.h"

#include <QStringList>

#include <algorithm>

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
    fresh_.fill(false);
    if (!ticket_) {
        return false;
    }
    winBefore_ = WinWords();
    bool differs = false;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (boxes_[slot].intersects(changed) && ReadSlot(visible, base, slot)) {
            differs = true;
            fresh_[slot] = uncovered_[slot];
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
    // Without grouping, so that screen readers say the sum as one number.
    if (symbol == SymbolCount - 1) {
        return QStringLiteral("päävoitto %1 mk").arg(SymbolValue[symbol]);
    }
    return QStringLiteral("%1 mk").arg(SymbolValue[symbol]);
}

QString TicketReading::WinWords() const
{
    // Three equal prize symbols win; the double symbol beside them doubles the win.
    std::array<int, SymbolCount> counts {};
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (uncovered_[slot]) {
            ++counts[symbols_[slot]];
        }
    }
    QStringList wins;
    for (int symbol = 1; symbol < SymbolCount; ++symbol) {
        if (counts[symbol] < 3) {
            continue;
        }
        if (counts[DoubleSymbol] > 0) {
            wins << QStringLiteral("Kolme kertaa %1 ja tupla: voitto %2 mk.")
                        .arg(SymbolWords(symbol))
                        .arg(2 * SymbolValue[symbol]);
        } else {
            wins << QStringLiteral("Kolme kertaa %1: voitto %2 mk.")
                        .arg(SymbolWords(symbol))
                        .arg(SymbolValue[symbol]);
        }
    }
    return wins.join(QLatin1Char(' '));
}

QString TicketReading::CoveredWords() const
{
    const auto covered = static_cast<int>(std::count(uncovered_.begin(), uncovered_.end(), false));
    if (covered == 0) {
        return WinWords().isEmpty() ? QStringLiteral("Ei voittoa, arpa hävisi.")
                                    : QStringLiteral("Kaikki symbolit ovat esillä.");
    }
    return covered == 1 ? QStringLiteral("Peitossa vielä 1 symboli.")
                        : QStringLiteral("Peitossa vielä %1 symbolia.").arg(covered);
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
    if (shown.isEmpty()) {
        return QStringLiteral("Raaputtamaton arpa: kaikki kymmenen symbolia ovat peitossa.");
    }
    QStringList parts;
    if (const QString wins = WinWords(); !wins.isEmpty()) {
        parts << wins;
    }
    parts << QStringLiteral("Esiin raaputettu: %1.").arg(shown.join(QStringLiteral(", ")))
          << CoveredWords();
    return parts.join(QLatin1Char(' '));
}

QString TicketReading::News() const
{
    QStringList fresh;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (fresh_[slot]) {
            fresh.append(SymbolWords(symbols_[slot]));
        }
    }
    if (fresh.isEmpty()) {
        return QString();
    }
    QStringList parts;
    if (const QString wins = WinWords(); !wins.isEmpty() && wins != winBefore_) {
        parts << wins;
    }
    parts << QStringLiteral("Esiin %1.").arg(fresh.join(QStringLiteral(", "))) << CoveredWords();
    return parts.join(QLatin1Char(' '));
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
