#include "core/format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

Currency Money(double value)
{
    return Currency::fromDouble(value);
}

TEST(FormatMask, CurrencyThroughEveryMask)
{
    struct Case
    {
        double value;
        const char* mask;
        const char* expected;
    };
    // In a mask a '#' prints a digit only when it is significant, a '0' forces one, one or two
    // commas alike group thousands, and the point always prints. Zero in ### gives empty text.
    const Case cases[] = {
        {0, "###", ""},
        {0.4, "###", ""},
        {7, "###", "7"},
        {1234, "###", "1234"}, // all integer digits are printed
        {2.5, "###", "3"},     // a half away from zero
        {-2.5, "###", "-3"},
        {12, "####", "12"},
        {1, "00", "01"},
        {0, "00", "00"},
        {123, "00", "123"},
        {0.5, "###.00", ".50"},
        {0, "###.00", ".00"},
        {25, "###.00", "25.00"},
        {1.005, "###.00", "1.01"},
        {-1.005, "###.00", "-1.01"},
        {9.995, "###.00", "10.00"},
        {365, "###.##", "365."},
        {365.25, "###.##", "365.25"},
        {0.5, "###.##", ".5"},
        {0.0083, "0.########", "0.0083"},
        {0, "0.########", "0."},
        {0.5, "#.########", ".5"},
        {1, "#.########", "1."},
        {0.25, ".########", ".25"},
        {100000, "##,,###.00", "100,000.00"},
        {100000, "####,,###.00", "100,000.00"},
        {1877176.11, "###,,###.00", "1,877,176.11"},
        {999.99, "###,,###.00", "999.99"},
        {1000, "###,###.00", "1,000.00"},
        {0.01, "###,###.00", ".01"},
        {-1234567.5, "####,,###.00", "-1,234,567.50"},
        {-0.001, "###.00", ".00"}, // nothing but zeros left: no sign
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMask(Money(c.value), c.mask), c.expected) << c.value << " with " << c.mask;
}

TEST(FormatMask, DoubleRoundsOnItsDecimalValue)
{
    struct Case
    {
        double value;
        const char* mask;
        const char* expected;
    };
    // 2.675 is stored in binary just below, yet still gives 2.68. 1e-9 leaves only the point in a
    // mask with no forced digit, and -0.5 keeps its sign because .50 is not all zeros.
    const Case cases[] = {
        {0.008333333333, "0.########", "0.00833333"},
        {0.0083333350, "#.########", ".00833334"},
        {0.082939951, "#.########", ".08293995"},
        {1.005, "###.00", "1.01"}, // binary 1.00499999999999989...
        {2.675, "###.00", "2.68"},
        {0.125, "###.##", ".13"},
        {908.6997, "###,,###.00", "908.70"},
        {123456789.125, "###,,###.00", "123,456,789.13"},
        {1e20, "###", "100000000000000000000"},
        {1e-9, "#.########", "."},
        {-0.5, "###.00", "-.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMask(c.value, c.mask), c.expected) << c.value << " with " << c.mask;
}

TEST(FormatMask, FloatReadToSevenDigits)
{
    struct Case
    {
        float value;
        const char* mask;
        const char* expected;
    };
    // A float is taken to seven significant digits before rounding, so 18.769230f gives 18.77.
    const Case cases[] = {
        {17.583333f, "###.00", "17.58"}, {25.0f, "###.00", "25.00"},
        {18.769230f, "###.00", "18.77"}, {0.005f, "###.00", ".01"}, // 0.004999999888 as a binary float
        {365.25f, "###.##", "365.25"},   {365.0f, "###", "365"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMask(c.value, c.mask), c.expected) << c.value << " with " << c.mask;
}

TEST(FormatMask, Integers)
{
    EXPECT_EQ(FormatMask(12, "###"), "12");
    // Zero in a mask of '#' only prints nothing, just as a Currency zero does.
    EXPECT_EQ(FormatMask(0, "###"), "");
    EXPECT_EQ(FormatMask(3, "00"), "03");
    EXPECT_EQ(FormatMask(2080, "####"), "2080");
    EXPECT_EQ(FormatMask(-4, "###"), "-4");
}

TEST(FormatMask, ExtremeCurrency)
{
    // The extremes of the 64-bit tick count print whole, with the fourth decimal rounded into the
    // cents: the minimum's .5808 becomes .58.
    EXPECT_EQ(FormatMask(Currency::fromTicks(std::numeric_limits<std::int64_t>::min()), "###,###.00"),
              "-922,337,203,685,477.58");
    EXPECT_EQ(FormatMask(Currency::fromTicks(std::numeric_limits<std::int64_t>::max()), "###.##"),
              "922337203685477.58");
}

// Amounts and whole numbers are formatted in whole numbers, doubles through their decimal digits:
// for every value a double holds exactly to 15 digits both routes must give the same text, in
// every mask (rounding halves, carries into a new digit, signs that round away, groups).
TEST(FormatMask, WholeNumberRouteAgreesWithDecimalRoute)
{
    const char* const masks[] = {"###",        "####",      "00",         "###.00",      "###.##",       "0.########",
                                 "#.########", ".########", "##,,###.00", "###,,###.00", "####,,###.00", "###,###.00"};
    // A fixed seed makes every run test the same values.
    std::mt19937_64 generator(20261213);
    // The hand-picked ticks sit on rounding halves and carries (50, 5000, 9950, 99995) and on the
    // widest 14-digit values.
    std::vector<std::int64_t> ticks = {
        0,    1,    -1,    49,     50,        -50,        51,          4999,           5000,           -5000,
        9949, 9950, 99995, -99995, 999999950, 9999999950, -9999999950, 99999999999999, -99999999999999};
    for (int i = 0; i < 200000; ++i) {
        // 1 to 14 digits keeps every value within the 15 digits a double holds exactly.
        const int digits = 1 + static_cast<int>(generator() % 14);
        std::int64_t bound = 1;
        for (int d = 0; d < digits; ++d)
            bound *= 10;
        const auto value = static_cast<std::int64_t>(generator() % static_cast<std::uint64_t>(bound));
        ticks.push_back(generator() % 2 == 0 ? value : -value);
    }
    for (const std::int64_t t : ticks)
        for (const char* mask : masks)
            ASSERT_EQ(FormatMask(Currency::fromTicks(t), mask), FormatMask(static_cast<double>(t) / 10000.0, mask))
                << t << " ten-thousandths with " << mask;
    // The list includes the int limits, max and min + 1.
    for (const int whole :
         {0, 1, -1, 7, 999, 1000, -1000, 123456, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() + 1})
        for (const char* mask : masks)
            ASSERT_EQ(FormatMask(whole, mask), FormatMask(static_cast<double>(whole), mask))
                << whole << " with " << mask;
}

TEST(FormatMask, NonFiniteIsAnArithmeticError)
{
    EXPECT_THROW(FormatMask(std::numeric_limits<double>::infinity(), "###.00"), ArithmeticError);
    EXPECT_THROW(FormatMask(std::numeric_limits<double>::quiet_NaN(), "###.00"), ArithmeticError);
}

TEST(RightAlign, PadsOrCuts)
{
    struct Case
    {
        const char* text;
        int width;
        const char* cut;
        const char* whole;
    };
    // RightAlign cuts longer text from the right and keeps its start, while RightAlignWhole never
    // cuts. At width 0 the cutting form gives empty text.
    const Case cases[] = {
        {"12", 12, "          12", "          12"},
        {"$908.70", 12, "     $908.70", "     $908.70"},
        {"$1,877,176.11", 12, "$1,877,176.1", "$1,877,176.11"},
        {"123", 3, "123", "123"},
        {"", 3, "   ", "   "},
        {"abc", 0, "", "abc"},
        // A symbol of several UTF-8 bytes takes one place and is never cut in half.
        {"\u20AC908.70", 12, "     \u20AC908.70", "     \u20AC908.70"},
        {"\u20AC1,877,176.11", 12, "\u20AC1,877,176.1", "\u20AC1,877,176.11"},
        {"\u00A3\u00A3", 1, "\u00A3", "\u00A3\u00A3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RightAlign(c.text, c.width), c.cut) << c.text;
        EXPECT_EQ(RightAlignWhole(c.text, c.width), c.whole) << c.text;
    }
}

TEST(ReadLeadingNumber, Table)
{
    struct Case
    {
        const char* text;
        double expected;
    };
    // Reading stops at the first character that is not a blank, a digit or the first point, and
    // what was read so far is the value. Nothing read gives 0.
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {".", 0},
        {"100000", 100000},
        {"  10.5", 10.5},
        {"1 000", 1000}, // blanks skipped wherever they stand
        {"\t2\n5", 25},
        {"1.2.3", 1.2},      // a second point ends the number
        {"100,000.00", 100}, // a thousands separator ends it
        {"$100", 0},         // so does a currency symbol
        {"10.00%", 10},
        {".00833333", 0.00833333},
        {"0.08293995", 0.08293995},
        {"25\r", 25},
        {"-5", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ReadLeadingNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ReadShownNumber, Table)
{
    struct Case
    {
        const char* text;
        const char* symbol;
        double expected;
    };
    // Unlike ReadLeadingNumber, the given symbol and group commas before the point are passed
    // over, and a trailing percent sign ends the number.
    const Case cases[] = {
        {"$100,000.00", "$", 100000},
        {"     $908.70", "$", 908.7},
        {"         10.00%", "$", 10},
        {"£1,234.5", "£", 1234.5}, // a symbol of more than one byte
        {"$1,877,176.11", "$", 1877176.11},
        {"25", "", 25},
        {"1100.00", "1", 1100}, // a digit is never taken for the symbol
        {"", "$", 0},
        {"$", "$", 0},
        {"1.5,5", "$", 1.5}, // no separators after the point
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ReadShownNumber(c.text, c.symbol), c.expected) << '"' << c.text << '"';
}

// What a field shows is read back as the same amount: leaving an untouched principal, or one edited
// in place, never changes it. Checked over many cent amounts and the symbols a user may choose.
TEST(ReadShownNumber, ReadsBackEveryShownPrincipal)
{
    const char* symbols[] = {"$", "", "\u20AC", "\u00A3", "R"};
    // A linear congruential generator with fixed constants repeats the same 20,000 amounts on each
    // run.
    std::uint64_t lcg = 12345;
    for (int i = 0; i < 20000; ++i) {
        lcg = lcg * 6364136223846793005ULL + 1442695040888963407ULL;
        const std::int64_t cents = static_cast<std::int64_t>((lcg >> 11) % 100000000000ULL); // up to 999,999,999.99
        const Currency amount = Currency::fromTicks(cents * 100);
        const std::string symbol = symbols[i % 5];
        // The text is built the way a principal field shows it: symbol and grouped amount, right
        // aligned in 16 places without cutting.
        const std::string shown = RightAlignWhole(symbol + FormatMask(amount, "####,,###.00"), 16);
        // Going through fromDouble means the value read must round back to the exact ticks.
        EXPECT_EQ(Currency::fromDouble(ReadShownNumber(shown, symbol)), amount) << '"' << shown << '"';
    }
}

TEST(NumberToText, SignPlace)
{
    // A sign place comes first: a blank before a number that is not negative, which gives the
    // double blank in Row  3.
    EXPECT_EQ(NumberToText(3), " 3");
    EXPECT_EQ(NumberToText(10), " 10");
    EXPECT_EQ(NumberToText(0), " 0");
    EXPECT_EQ(NumberToText(-7), "-7");
    EXPECT_EQ(NumberToText(2.5), " 2.5");
    EXPECT_EQ("Row " + NumberToText(3), "Row  3");
}

TEST(ToInteger, HalfToEven)
{
    struct Case
    {
        double value;
        int expected;
    };
    // Halves go to the even neighbour (0.5 to 0, 2.5 to 2), and the result must fit in -32768 to
    // 32767.
    const Case cases[] = {
        {0.5, 0},    {1.5, 2},    {2.5, 2},         {-0.5, 0},          {-1.5, -2},
        {24.49, 24}, {24.51, 25}, {32767.4, 32767}, {-32768.0, -32768}, {25.49, 25},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToInteger(c.value), c.expected) << c.value;
}

TEST(ToInteger, OverflowIsAnArithmeticError)
{
    EXPECT_THROW(ToInteger(32767.5), ArithmeticError); // rounds to 32768
    EXPECT_THROW(ToInteger(-32769), ArithmeticError);
    EXPECT_THROW(ToInteger(1e10), ArithmeticError);
    EXPECT_THROW(ToInteger(std::numeric_limits<double>::quiet_NaN()), ArithmeticError);
}

TEST(Currency, RoundsAndAddsExactly)
{
    // fromDouble rounds to the nearest ten-thousandth, halves away from zero: 908.69966 gives
    // 9,086,997 ticks, and 0.00005 either way gives one tick.
    EXPECT_EQ(Currency::fromDouble(908.69966).ticks(), 9086997);
    EXPECT_EQ(Currency::fromDouble(0.00005).ticks(), 1);
    EXPECT_EQ(Currency::fromDouble(-0.00005).ticks(), -1);
    EXPECT_EQ(Currency::fromWhole(100000).ticks(), 1000000000);
    Currency sum;
    // Each 0.1 is exactly 1,000 ticks, so ten of them add to exactly 1.
    for (int i = 0; i < 10; ++i)
        sum += Currency::fromDouble(0.1);
    EXPECT_EQ(sum, Currency::fromWhole(1));
    // 5 less one tick is 49,999 ticks, that is 4.9999.
    EXPECT_EQ((Currency::fromWhole(5) - Currency::fromDouble(0.0001)).ticks(), 49999);
}

// An amount as a double is the double nearest to its exact decimal value, at every size: beyond
// 2^53 ten-thousandths (about 9e11) converting the count first and dividing after rounded twice.
TEST(Currency, ToDoubleIsTheNearestDouble)
{
    auto nearest = [](Currency value) {
        // from_chars reads the exact decimal text and gives the correctly rounded double to
        // compare against.
        std::string text = FormatMask(value, "0.0000"); // the exact decimal text
        double parsed = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), parsed);
        return parsed;
    };
    std::mt19937_64 generator(0x546F446F75ULL);
    // 2^53 - 1 and 2^53 sit where tick counts stop being exact as doubles.
    std::vector<std::int64_t> ticks = {0,
                                       1,
                                       -1,
                                       9087000,
                                       (std::int64_t(1) << 53) - 1,
                                       std::int64_t(1) << 53,
                                       8641955708016300,
                                       std::numeric_limits<std::int64_t>::max(),
                                       std::numeric_limits<std::int64_t>::min()};
    for (int i = 0; i < 20000; ++i) {
        const int bits = 40 + i % 23; // 2^40 to 2^62 ten-thousandths
        std::int64_t t = std::uniform_int_distribution<std::int64_t>(0, (std::int64_t(1) << bits) - 1)(generator);
        // Every other value is negated, so both signs are covered.
        ticks.push_back(i % 2 ? t : -t);
    }
    for (const std::int64_t t : ticks) {
        const Currency value = Currency::fromTicks(t);
        ASSERT_EQ(value.toDouble(), nearest(value)) << FormatMask(value, "0.0000");
    }
}

TEST(Currency, OverflowIsAnArithmeticError)
{
    const Currency largest = Currency::fromTicks(std::numeric_limits<std::int64_t>::max());
    const Currency smallest = Currency::fromTicks(std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(largest + Currency::fromTicks(1), ArithmeticError);
    EXPECT_THROW(smallest - Currency::fromTicks(1), ArithmeticError);
    EXPECT_THROW(-smallest, ArithmeticError);
    // fromDouble refuses 1e15 but accepts 9e14, so its bound lies between the two.
    EXPECT_THROW(Currency::fromDouble(1e15), ArithmeticError);
    EXPECT_THROW(Currency::fromDouble(-1e15), ArithmeticError);
    EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::infinity()), ArithmeticError);
    EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()), ArithmeticError);
    // This whole number overflows once it is scaled to ticks.
    EXPECT_THROW(Currency::fromWhole(std::numeric_limits<std::int64_t>::max() / 1000), ArithmeticError);
    EXPECT_NO_THROW(Currency::fromDouble(9e14));
}

} // namespace
