// Buying a ticket (the draw, and the draw with the composition) and one scratch move, alone and
// with the re-reading of the slots it touched that keeps the ticket's text for screen readers;
// and unpacking the start picture, which the first frame shows.
#include "art/art.h"
#include "ticket/draw.h"
#include "ticket/pictures.h"
#include "ticket/reading.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_DrawTicket(benchmark::State &state)
{
    Generator generator;
    std::time_t second = 1765400000;
    for (auto _ : state) {
        const std::time_t now = second++;
        benchmark::DoNotOptimize(DrawTicket(generator, [now] { return now; }));
    }
}
BENCHMARK(BM_DrawTicket);

// The main window's ticket: its image lists, its two pictures and its slot table.
struct Ticket
{
    Ticket() { lists.Load(); }

    // Buys a ticket as the main window does, drawn at the given second.
    void Buy(Generator &generator, std::time_t now)
    {
        const TicketDraw draw = DrawTicket(generator, [now] { return now; });
        FillSymbolSlots(slotTable, draw.symbols);
        ComposeTicket(lists, draw.design, visible, base);
        StampSymbols(lists, slotTable, base);
    }

    TicketImageLists lists;
    QImage visible { TicketWidth, TicketHeight, QImage::Format_RGB32 };
    QImage base { TicketWidth, TicketHeight, QImage::Format_RGB32 };
    SymbolSlotTable slotTable {};
};

void BM_BuyTicket(benchmark::State &state)
{
    Ticket ticket;
    Generator generator;
    std::time_t second = 1765400000;
    for (auto _ : state) {
        ticket.Buy(generator, second++);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BuyTicket)->Unit(benchmark::kMicrosecond);

void BM_UnpackStartPicture(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::ToImage(art::StartPicture()));
    }
}
BENCHMARK(BM_UnpackStartPicture)->Unit(benchmark::kMicrosecond);

void BM_ScratchMove(benchmark::State &state)
{
    QImage visible(TicketWidth, TicketHeight, QImage::Format_RGB32);
    QImage base(TicketWidth, TicketHeight, QImage::Format_RGB32);
    visible.fill(Qt::white);
    base.fill(Qt::black);
    Generator generator;
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ApplyBrush(visible, base, 10 + x, 200, generator));
        x = (x + 1) % 230;
    }
}
BENCHMARK(BM_ScratchMove);

// A move over the slots of a real ticket, as the main window makes it: the brush, then the
// reading of the slots whose glyph boxes the brush touched.
void BM_ScratchMoveAndRead(benchmark::State &state)
{
    Ticket ticket;
    Generator generator;
    ticket.Buy(generator, 1765400000);
    TicketReading reading;
    reading.ReadNewTicket(ticket.visible, ticket.base, ticket.slotTable, ticket.lists.ilKuvat);
    int step = 0;
    for (auto _ : state) {
        // Back and forth along slot 4's row, through its glyph box.
        const int x = SlotPositions[4].x - 4 + step % 44;
        const QRect changed =
            ApplyBrush(ticket.visible, ticket.base, x, SlotPositions[4].y + 14, generator);
        benchmark::DoNotOptimize(reading.ReadScratched(ticket.visible, ticket.base, changed));
        ++step;
    }
}
BENCHMARK(BM_ScratchMoveAndRead);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
