/*
 * Checks the key=value text exchanged with the server, the reading of its values as numbers, and
 * the escaping of text for display.
 */
#include "common/Variables.h"

#include "common/Text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace briscola {
namespace {

TEST(Variables, AnyTextSurvivesTheWire) {
    const Variables sent{{"name", "Niccolò & C. = 100% +1"}, {"-1", 0}, {"id", 1234567890123.0}, {"empty", ""}};
    const auto received = Variables::parse(sent.encode());
    EXPECT_EQ(received, sent);
    EXPECT_EQ((*received)[-1], "0");
    EXPECT_EQ((*received)["id"], "1234567890123");
    // A bare plus reads as a space, so a real plus has to be sent encoded, as the name above
    // requires.
    EXPECT_EQ((*Variables::parse("a=x+y&"))["a"], "x y");
}

TEST(Variables, BrokenEncodingsDoNotParse) {
    // A sign after the percent is refused too, though a number parser might take it.
    for (const char* broken : {"Bad Gateway", "a=1&b", "=1", "a=%", "a=%4", "a=%zz", "a=%-1"})
        EXPECT_FALSE(Variables::parse(broken)) << broken;
}

TEST(Value, ReadsAsIntegerOrRealAbsentIncluded) {
    EXPECT_EQ(Value("-7.9").integer(), -7);
    EXPECT_EQ(Value(" 12\n").integer(), 12);
    EXPECT_EQ(Value("1e99").integer(), 2147483647);
    // The default stands in for an absent value alone; unreadable or empty text gives 0.
    EXPECT_EQ(Value("12x").integer(700), 0);
    EXPECT_EQ(Value("").integer(700), 0);
    EXPECT_EQ(Value().integer(700), 700);
    EXPECT_TRUE(std::isnan(Value().real()));
    EXPECT_TRUE(std::isnan(Value("inf").real()));
}

TEST(Text, EscapedTextHoldsNoMarkup) {
    EXPECT_EQ(escapeHtml("<a href='x'>\"&lt;"), "&lt;a href=&#39;x&#39;&gt;&quot;&amp;lt;");
}

} // namespace
} // namespace briscola
