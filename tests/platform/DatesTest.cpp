/*
 * Checks that local times become UTC moments and back with the offset in force at that time, right
 * beside a clock change too.
 */
#include "Platform/Clock.h"

#include <gtest/gtest.h>

namespace briscola {
namespace {

TEST(Dates, ALocalDateIsReadWithTheOffsetOfItsOwnMoment) {
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    // Either side of both changes of the Italian clocks.
    for (const auto& [date, hoursAhead] : {std::pair{Date{2024, 3, 31, 1, 59}, 1},
                                           {Date{2024, 3, 31, 3}, 2},
                                           {Date{2024, 10, 27, 1, 59}, 2},
                                           {Date{2024, 10, 27, 3}, 1}}) {
        // Read as UTC, 1:59 on 31 March is one hour later than the moment it names in Italy, 0:59
        // UTC.
        EXPECT_EQ(fromUtcDate(date) - fromLocalDate(date), std::chrono::hours(hoursAhead));
        EXPECT_EQ(localDate(fromLocalDate(date)), date);
    }
    unsetenv("TZ");
    tzset();
}

} // namespace
} // namespace briscola
