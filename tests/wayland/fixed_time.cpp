// Preloaded into the game by the Wayland test: time() answers the second given in
// KIMALLUS_FIXED_TIME, so that every ticket the game buys is the one drawn for that second.
// Nothing else of the game or the toolkit asks time() for the clock.
#include <cstdlib>
#include <time.h>

extern "C" time_t time(time_t *result) noexcept
{
    const char *fixed = std::getenv("KIMALLUS_FIXED_TIME");
    const time_t now = fixed != nullptr ? static_cast<time_t>(std::strtoll(fixed, nullptr, 10)) : 0;
    if (result != nullptr) {
        *result = now;
    }
    return now;
}
