#include "app/process_end.h"

#include "platform/application.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The process ends with the status it was given, and what the game wrote into a buffered
// standard error still comes out.
TEST(ProcessEndDeathTest, EndsWithTheStatusAndFlushesWhatWasWritten)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int status : { 0, 3 }) {
        EXPECT_EXIT(
            {
                static char buffer[BUFSIZ];
                std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
                std::fputs("held line", stderr);
                EndProcess(nullptr, status);
            },
            ::testing::ExitedWithCode(status), "held line");
    }
}

} // namespace
