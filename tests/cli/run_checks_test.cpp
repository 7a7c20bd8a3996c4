/*
 * Tests which bit depths CheckBpp accepts for an output extension, as a table of extension, depth
 * and verdict.
 */
#include "cli/run_checks.h"
#include "cli_state.h"

#include <gtest/gtest.h>

TEST(RunChecksTest, CheckBpp)
{
    FreshCommandLineState();
    struct Case {
        const char *extension;
        int bpp;
        bool allowed;
    };
    // An unknown extension passes with 0 but is refused with 8.
    const Case cases[] = {
        {"jpg", 0, true}, {"jpg", 8, true},  {"jpg", 24, true},  {"jpg", 16, false},
        {"jpg", 2, false}, {"png", 48, true}, {"png", 16, false}, {"nope", 8, false},
        {"nope", 0, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckBpp(c.extension, c.bpp), c.allowed) << c.extension << " " << c.bpp;
}
