// Prints the first second from 1800000000 on whose ticket wins, and the win: with the clock
// fixed there, the game's every ticket is that winning one.
#include "ticket/draw.h"

#include <cstdio>
#include <ctime>

int main()
{
    for (std::time_t second = 1800000000;; ++second) {
        Generator generator;
        const TicketDraw draw = DrawTicket(generator, [second] { return second; });
        if (draw.win > 0) {
            std::printf("%lld %d\n", static_cast<long long>(second), static_cast<int>(draw.win));
            return 0;
        }
    }
}
