// Bounded random checks with a fixed generator start, so every run checks the same cases: the
// Currency rounding against exact 128-bit arithmetic, the number readers and the display masks on
// random and extreme text and values, and the settings line through its decoder and encoder.

#include "core/currency.h"
#include "core/format.h"
#include "core/settings_codec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace {

// Every test below seeds its own generator from this value, so each test draws the same sequence
// on every run, and adding draws in one test does not shift the cases of another.
constexpr std::uint64_t GeneratorStart = 0x4E6F7276616E65ULL;

// The nearest ten-thousandth of `value`'s exact binary value, a half away from zero, worked out
// on 128-bit integers; false when it does not fit in 64 bits (or the value is not finite).
bool ExactTicks(double value, std::int64_t& ticks)
{
    // Infinities and NaN have no tick value, so the caller then expects Currency::fromDouble to
    // throw.
    if (!std::isfinite(value))
        return false;
    // The IEEE 754 fields are read from the raw bits, so the exact binary value is used and no
    // floating-point product or rounding can creep in.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = 0;
    // A subnormal has no implicit leading bit, and its value is mantissa * 2^-1074; denorm_min,
    // for example, is mantissa 1 with exponent -1074.
    if (biasedExponent == 0) {
        exponent = -1074;
    } else {
        // A normal value gets its implicit bit. The exponent is the biased one less 1023 and less
        // the 52 fraction bits: 1.0 has biased exponent 1023, so 2^52 * 2^-52.
        mantissa |= std::uint64_t{1} << 52;
        exponent = biasedExponent - 1075;
    }
    // |value| * 10000 = mantissa * 10000 * 2^exponent, with mantissa * 10000 below 2^67.
    const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * 10000u;
    unsigned __int128 magnitude = 0;
    if (exponent >= 0) {
        // A normal mantissa is at least 2^52, so with a shift above 60 the ticks are far past
        // 2^63; refusing here also keeps the shift from overflowing 128 bits.
        if (exponent > 60)
            return product == 0 ? (ticks = 0, true) : false;
        magnitude = product << exponent;
    } else if (-exponent >= 100) {
        magnitude = 0; // below a half
    } else {
        // Shifts of 1 to 99: floor of the quotient plus the bits cut off. The remainder is below
        // 2^shift, so doubling it stays within 128 bits. The sign is applied only afterwards, so
        // rounding a half up on the magnitude gives a half away from zero.
        const int shift = -exponent;
        magnitude = product >> shift;
        const unsigned __int128 remainder = product - (magnitude << shift);
        if (remainder * 2 >= (static_cast<unsigned __int128>(1) << shift))
            ++magnitude; // a half or more: away from zero
    }
    // A negative result may reach -2^63, which is int64 min, but a positive one must stay below
    // 2^63.
    const unsigned __int128 limit = static_cast<unsigned __int128>(1) << 63;
    if (negative ? magnitude > limit : magnitude >= limit)
        return false;
    // The negation is done on __int128, so a magnitude of 2^63 becomes int64 min without
    // overflowing a 64-bit int.
    ticks =
        negative ? static_cast<std::int64_t>(-static_cast<__int128>(magnitude)) : static_cast<std::int64_t>(magnitude);
    return true;
}

// The oracle decides the outcome. A value that fits must come back with exactly those ticks and
// must not throw, and a value that does not fit must throw ArithmeticError. std::hexfloat prints
// the failing double bit for bit.
void ExpectExact(double value)
{
    std::int64_t expected = 0;
    if (ExactTicks(value, expected)) {
        try {
            EXPECT_EQ(Currency::fromDouble(value).ticks(), expected) << std::hexfloat << value;
        } catch (const ArithmeticError&) {
            ADD_FAILURE() << "refused a value that fits: " << std::hexfloat << value;
        }
    } else {
        EXPECT_THROW(Currency::fromDouble(value), ArithmeticError) << std::hexfloat << value;
    }
}

TEST(CurrencyFuzz, FromDoubleIsTheNearestTenThousandthOfTheExactValue)
{
    // Found from outside: the product was rounded before the half test and gave ...958.
    EXPECT_EQ(Currency::fromDouble(-41692721349.095749).ticks(), -416927213490957LL);

    // Signed zeros, values at and beside half a tick, the ends of the double range, non-finite
    // values, values at the 2^63-tick limit and just outside it, and powers of two near where
    // doubles stop holding fractional ticks.
    const double extremes[] = {0.0,
                               -0.0,
                               0.00005,
                               -0.00005,
                               0.00004999999999999999,
                               0.5e-4,
                               std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::max(),
                               -std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               922337203685477.5807,
                               922337203685477.58,
                               -922337203685477.5808,
                               -922337203685477.5809,
                               0x1p49,
                               0x1p52 / 10000,
                               0x1p53 / 10000,
                               0x1p63 / 10000,
                               -0x1p63 / 10000};
    for (const double value : extremes)
        ExpectExact(value);

    std::mt19937_64 generator(GeneratorStart);
    // ldexp of a unit in [-1, 1) gives magnitudes up to 2^50, which is about 1.1e15. Part of that
    // range is beyond the 2^63-tick limit of about 9.2e14, so the refusal path is reached too.
    std::uniform_int_distribution<int> exponent(-20, 50);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<std::int64_t> ticks(-(std::int64_t{1} << 62), std::int64_t{1} << 62);
    for (int i = 0; i < 200000; ++i) {
        // Values of every size, halves of a ten-thousandth and their neighbours, and raw bits.
        ExpectExact(std::ldexp(unit(generator), exponent(generator)));
        // Shifting by i % 40 spreads the sizes from 2^62 ticks down to a few. The sum ends in .5
        // of a tick, and dividing by 10000 rounds the double to just above or just below that
        // half.
        const double half = (static_cast<double>(ticks(generator) >> (i % 40)) + 0.5) / 10000;
        ExpectExact(half);
        // Each step of one ulp toward zero and away from it lands on the other side of the exact
        // half, which is where rounding errors show.
        ExpectExact(std::nextafter(half, 0.0));
        ExpectExact(std::nextafter(half, 1e300));
        // On every eighth pass, 64 raw bits make any double at all, including NaN payloads,
        // infinities and subnormals.
        if (i % 8 == 0)
            ExpectExact(std::bit_cast<double>(generator()));
        // The test stops at the first failing pass, so one fault does not print thousands of
        // messages.
        if (::testing::Test::HasFailure())
            return;
    }
}

// The alphabet must not be empty, since size() - 1 would wrap. A character listed twice is drawn
// twice as often, and multibyte sequences are drawn byte by byte, so the text can hold broken
// UTF-8.
std::string RandomText(std::mt19937_64& generator, std::string_view alphabet, std::size_t maxLength)
{
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text(length(generator), ' ');
    for (char& c : text)
        c = alphabet[pick(generator)];
    return text;
}

TEST(NumberReaderFuzz, ReadsEveryTextToANumberThatIsNeverNegativeOrNaN)
{
    // Found from outside: a number too long for a double read as 0, so a field would store 0.
    EXPECT_EQ(ReadShownNumber(std::string(400, '9'), "$"), std::numeric_limits<double>::infinity());
    // 400 nines overflow a double, so the readers must give infinity, not 0.
    EXPECT_EQ(ReadLeadingNumber(std::string(400, '9')), std::numeric_limits<double>::infinity());
    // Such an amount goes no further than Currency, which refuses the infinity.
    EXPECT_THROW(Currency::fromDouble(ReadShownNumber("$" + std::string(400, '9') + ".00", "$")), ArithmeticError);
    // Zeros after the point push the digit below the smallest subnormal, so the result is 0; the
    // 400 leading zeros on the next line must not count toward any length limit.
    EXPECT_EQ(ReadLeadingNumber("0." + std::string(400, '0') + "1"), 0.0);
    EXPECT_EQ(ReadLeadingNumber(std::string(400, '0') + "12.5"), 12.5);

    std::mt19937_64 generator(GeneratorStart);
    const std::string_view symbols[] = {"$", "", "\xE2\x82\xAC", "1", ".", " ", "kr"};
    for (int i = 0; i < 20000; ++i) {
        // One text in ten may reach 500 characters. The alphabet holds signs, exponent letters and
        // the euro bytes, so sign and exponent forms are tried too.
        const std::string text = RandomText(generator, "0123456789.,$% \t\n-+eE\xE2\x82\xACx", i % 10 == 0 ? 500 : 30);
        for (const std::string_view symbol : symbols) {
            // Every symbol, including an empty one and one made of a digit or a point, must still
            // give a finite or infinite number that is neither NaN nor below zero.
            const double shown = ReadShownNumber(text, symbol);
            EXPECT_FALSE(std::isnan(shown)) << text;
            EXPECT_GE(shown, 0.0) << text;
        }
        const double leading = ReadLeadingNumber(text);
        EXPECT_FALSE(std::isnan(leading)) << text;
        EXPECT_GE(leading, 0.0) << text;

        // Plain digits with at most one point read as the correctly rounded number.
        const std::string digits = RandomText(generator, "0000123456789", i % 10 == 0 ? 400 : 25) + (i % 2 ? "." : "") +
                                   RandomText(generator, "0123456789", 12);
        // The digits have no sign, exponent or letters, so std::strtod reads all of them and gives
        // the reference value.
        const double expected = std::strtod(digits.c_str(), nullptr);
        EXPECT_EQ(ReadLeadingNumber(digits), expected) << digits;
        // A "$" before the digits and a "%" after them must not change the value read.
        EXPECT_EQ(ReadShownNumber("$" + digits + "%", "$"), expected) << digits;
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(NumberReaderFuzz, EveryMaskTakesEveryValueAndAmountsReadBack)
{
    const char* const masks[] = {"###",        "####",      "00",         "###.00",      "###.##",       "0.########",
                                 "#.########", ".########", "##,,###.00", "###,,###.00", "####,,###.00", "###,###.00"};
    const double extremes[] = {0.0,
                               -0.0,
                               1e-300,
                               -1e-300,
                               0.5,
                               1e15,
                               -1e15,
                               1e300,
                               -1e300,
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    const Currency currencyExtremes[] = {Currency(), Currency::fromTicks(1), Currency::fromTicks(-1),
                                         Currency::fromTicks(std::numeric_limits<std::int64_t>::max()),
                                         Currency::fromTicks(std::numeric_limits<std::int64_t>::min())};
    const int integerExtremes[] = {
        0, 1, -1, 32767, -32768, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // A mask either gives text or refuses a value that is not a number; nothing else.
    const auto formats = [](auto value, const char* mask) {
        // Only ArithmeticError is let through, so any other exception fails the test. The lambda
        // is generic, so each value type calls its own FormatMask overload.
        try {
            (void)FormatMask(value, mask);
        } catch (const ArithmeticError&) {
        }
    };
    for (const char* mask : masks) {
        for (const double value : extremes) {
            formats(value, mask);
            formats(static_cast<float>(value), mask);
        }
        for (const Currency value : currencyExtremes)
            formats(value, mask);
        for (const int value : integerExtremes)
            formats(value, mask);
    }

    std::mt19937_64 generator(GeneratorStart);
    // Amounts run to 1e15 ticks, and only non-negative amounts are drawn, which the cents formula
    // below relies on.
    std::uniform_int_distribution<std::int64_t> amount(0, 1'000'000'000'000'000LL); // up to 1e11 money units
    std::uniform_int_distribution<int> exponent(-30, 60);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const char* const amountMasks[] = {"###.00", "##,,###.00", "###,,###.00", "####,,###.00", "###,###.00"};
    for (int i = 0; i < 4000; ++i) {
        const double value = std::ldexp(unit(generator), exponent(generator));
        for (const char* mask : masks) {
            formats(value, mask);
            formats(static_cast<float>(value), mask);
        }
        // An amount shown in cents reads back as the amount rounded to cents, a half away from zero.
        const Currency money = Currency::fromTicks(amount(generator) >> (i % 48));
        // A cent is 100 ticks, and adding 50 before the division rounds to the nearest cent, a
        // half up; for amounts that are not negative, that is a half away from zero. For example,
        // 12350 ticks give 124 cents, and 12349 ticks give 123.
        const std::int64_t cents = (money.ticks() + 50) / 100;
        for (const char* mask : amountMasks) {
            const std::string shown = "$" + FormatMask(money, mask);
            EXPECT_EQ(Currency::fromDouble(ReadShownNumber(shown, "$")).ticks(), cents * 100) << shown;
        }
        if (::testing::Test::HasFailure())
            return;
    }
}

// A random settings value: numbers of any size, texts from a mix of plain letters, the
// characters the line uses itself, characters Windows-1252 holds and ones it cannot.
PersonalSettings RandomSettings(std::mt19937_64& generator)
{
    // ASCII letters, the quote, comma, CR and LF that the line's syntax uses, multibyte UTF-8
    // characters, and lone bytes that are not valid UTF-8.
    static const std::string_view pieces[] = {"a",
                                              "Z",
                                              " ",
                                              ",",
                                              "\"",
                                              "\r",
                                              "\n",
                                              "\t",
                                              "1",
                                              ".",
                                              "-",
                                              "+",
                                              "$",
                                              "\xC2\xA3",
                                              "\xE2\x82\xAC",
                                              "\xC3\xAB",
                                              "\xC2\xA0",
                                              "\xE2\x82\xB9",
                                              "\xF0\x9F\x98\x80",
                                              "\xC2\x81",
                                              "\xFF",
                                              "\x80",
                                              "\0"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> number(-100000, 100000);
    std::uniform_int_distribution<int> length(0, 120);
    // Each text takes from 0 to maxPieces pieces. A piece is up to 4 bytes, so names can run well
    // past any limit.
    const auto text = [&](int maxPieces) {
        std::string out;
        for (int n = std::uniform_int_distribution<int>(0, maxPieces)(generator); n > 0; --n) {
            const std::string_view piece = pieces[pick(generator)];
            // A string_view made from "\0" stops at the NUL and is empty, so the empty piece is
            // swapped for a single NUL byte.
            out.append(piece.empty() ? std::string_view("\0", 1) : piece);
        }
        return out;
    };
    // A braced list is evaluated left to right, so the order of the draws, and with it each run,
    // is fixed. Numbers of ±100000 go beyond the 16-bit range, and a symbol may hold up to three
    // characters.
    return {number(generator), text(length(generator)), text(3), number(generator)};
}

void ExpectSame(const PersonalSettings& read, const PersonalSettings& expected)
{
    EXPECT_EQ(read.PrinterFontChoice, expected.PrinterFontChoice);
    EXPECT_EQ(read.UserName, expected.UserName);
    EXPECT_EQ(read.CurrencySymbol, expected.CurrencySymbol);
    EXPECT_EQ(read.DefaultCompoundIndex, expected.DefaultCompoundIndex);
}

// Counts UTF-8 characters by counting the bytes that are not continuation bytes (10xxxxxx). The
// euro sign, E2 82 AC, counts as 1, and each stray byte counts as one.
std::size_t Characters(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

TEST(SettingsCodecFuzz, WhatIsWrittenReadsBackWholeAsTextAndAsBytes)
{
    // Found from outside: a long name from a hand-edited file was written whole, and the next
    // reading, which stops at 64 KiB, lost the name, the symbol and the compounding.
    const PersonalSettings longName{1, std::string(100000, 'n'), "\xE2\x82\xAC", 3};
    const std::string bytes = PersonalSettingsFileBytes(longName);
    // The 100000-character name must not reach the file whole, so the whole line stays under 200
    // bytes.
    EXPECT_LT(bytes.size(), 200u);
    PersonalSettings read;
    // The decoder returns the last field it read, so DefaultCompoundIndex means all four fields
    // were read.
    EXPECT_EQ(DecodePersonalSettingsFileBytes(bytes, read), SettingsField::DefaultCompoundIndex);
    // The name comes back cut to 82 characters, while the symbol and the compounding survive.
    ExpectSame(read, {1, std::string(82, 'n'), "\xE2\x82\xAC", 3});

    std::mt19937_64 generator(GeneratorStart);
    for (int i = 0; i < 5000; ++i) {
        const PersonalSettings written = RandomSettings(generator);
        const PersonalSettings storable = StorablePersonalSettings(written);
        // On a failure, the encoded line is printed with it.
        SCOPED_TRACE(EncodePersonalSettings(written));

        // Storable settings are within the boxes' rules and stay as they are.
        EXPECT_LE(Characters(storable.UserName), UserNameMaxCharacters);
        EXPECT_LE(Characters(storable.CurrencySymbol), 1u);
        EXPECT_GE(storable.PrinterFontChoice, -32768);
        EXPECT_LE(storable.PrinterFontChoice, 32767);
        // Making storable settings storable again changes nothing.
        ExpectSame(StorablePersonalSettings(storable), storable);

        // Starting from values that differ from any drawn ones shows a field the decoder failed to
        // write.
        PersonalSettings fromText{9, "x", "y", 9};
        EXPECT_EQ(DecodePersonalSettings(EncodePersonalSettings(written), fromText),
                  SettingsField::DefaultCompoundIndex);
        // What is read back is the storable form, not what was written, because the encoder stores
        // only what the rules allow.
        ExpectSame(fromText, storable);

        const std::string fileBytes = PersonalSettingsFileBytes(written);
        // This needs at least two bytes; a written line always ends in CR LF.
        EXPECT_EQ(fileBytes.substr(fileBytes.size() - 2), "\r\n");
        PersonalSettings fromBytes{9, "x", "y", 9};
        EXPECT_EQ(DecodePersonalSettingsFileBytes(fileBytes, fromBytes), SettingsField::DefaultCompoundIndex);
        ExpectSame(fromBytes, storable);
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(SettingsCodecFuzz, AnyLineDecodesToStorableSettingsWithoutFault)
{
    std::mt19937_64 generator(GeneratorStart);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::string_view alphabet = "0123456789,\" \t\r\n-+.$abc\xE2\x82\xAC\xC2\xA3\x80\xFF";
    for (int i = 0; i < 15000; ++i) {
        std::string line;
        // The passes take turns among text from a syntax-heavy alphabet, up to 39 random bytes,
        // and a written line that has been damaged.
        if (i % 3 == 0) {
            line = RandomText(generator, alphabet, 60);
        } else if (i % 3 == 1) {
            line.resize(static_cast<std::size_t>(byte(generator) % 40));
            for (char& c : line)
                c = static_cast<char>(byte(generator));
        } else {
            // A written line with one byte changed, cut or repeated.
            line = PersonalSettingsFileBytes(RandomSettings(generator));
            if (!line.empty()) {
                std::uniform_int_distribution<std::size_t> at(0, line.size() - 1);
                line[at(generator)] = static_cast<char>(byte(generator));
                // Two more draws of `at` set the cut. When the second draw is not above the first,
                // the bytes between them are repeated; when it is above the first plus one, bytes
                // are dropped; when it is exactly the first plus one, the line is unchanged.
                line = line.substr(0, at(generator) + 1) + line.substr(at(generator));
            }
        }
        // Zeros and empty texts to start, so whatever the decoder leaves unread stays plain.
        PersonalSettings read{0, "", "", 0};
        const SettingsField last = DecodePersonalSettingsFileBytes(line, read);
        // Whatever the line, the field the decoder returns is at most 4 when read as an integer.
        EXPECT_LE(static_cast<int>(last), 4);
        EXPECT_TRUE(IsValidUtf8(read.UserName));
        EXPECT_TRUE(IsValidUtf8(read.CurrencySymbol));
        // Decoded settings must already be storable, since storing them again changes nothing.
        ExpectSame(StorablePersonalSettings(read), read);
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(SettingsCodec, FileBytesAreWindows1252AndReadAsUtf8OrWindows1252)
{
    // UTF-8 text is written as Windows-1252 bytes: ë becomes EB, the euro sign 80 and the pound
    // sign A3.
    EXPECT_EQ(PersonalSettingsFileBytes({1, "Zo\xC3\xAB", "\xE2\x82\xAC", 2}), "1,\"Zo\xEB\",\"\x80\",2\r\n");
    EXPECT_EQ(PersonalSettingsFileBytes({0, "Ann", "\xC2\xA3", 0}), "0,\"Ann\",\"\xA3\",0\r\n");
    // "Ã©" in Windows-1252 is the UTF-8 of "é": that line is written in UTF-8 to read back whole.
    EXPECT_EQ(PersonalSettingsFileBytes({0, "\xC3\x83\xC2\xA9", "$", 0}), "0,\"\xC3\x83\xC2\xA9\",\"$\",0\r\n");
    // One file line, with the name and symbol it must decode to, given as UTF-8.
    struct Case
    {
        const char* bytes;
        const char* name;
        const char* symbol;
    };
    // Both encodings and a leading BOM are accepted. Undefined Windows-1252 bytes are dropped from
    // a name, a character Windows-1252 cannot hold is dropped from a name, and a symbol that is
    // refused falls back to "$". Symbols that could read as part of an amount are refused, an
    // empty symbol stays empty, and a longer symbol keeps its first character.
    const Case cases[] = {
        {"0,\"Zo\xEB\",\"\x80\",0\r\n", "Zo\xC3\xAB", "\xE2\x82\xAC"},             // Windows-1252
        {"0,\"Zo\xC3\xAB\",\"\xE2\x82\xAC\",0\r\n", "Zo\xC3\xAB", "\xE2\x82\xAC"}, // UTF-8 of earlier versions
        {"\xEF\xBB\xBF"
         "0,\"Ann\",\"\xC2\xA3\",0\r\n",
         "Ann", "\xC2\xA3"},
        {"0,\"A\x81n\x8Dn\",\"\x9D\",0\r\n", "Ann", "$"},               // undefined bytes
        {"0,\"Ann \xE2\x82\xB9\",\"\xE2\x82\xB9\",0\r\n", "Ann ", "$"}, // not in Windows-1252
        // A symbol that would read back as part of an amount is refused.
        {"0,\"\",\"1\",0\r\n", "", "$"},
        {"0,\"\",\".\",0\r\n", "", "$"},
        {"0,\"\",\",\",0\r\n", "", "$"},
        {"0,\"\",\"-\",0\r\n", "", "$"},
        {"0,\"\",\"+\",0\r\n", "", "$"},
        {"0,\"\",\" \",0\r\n", "", "$"},
        {"0,\"\",\"\",0\r\n", "", ""},
        {"0,\"\",\"US$\",0\r\n", "", "U"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        PersonalSettings read;
        // Every case must read all four fields, even when a text in it was refused.
        EXPECT_EQ(DecodePersonalSettingsFileBytes(c.bytes, read), SettingsField::DefaultCompoundIndex);
        EXPECT_EQ(read.UserName, c.name);
        EXPECT_EQ(read.CurrencySymbol, c.symbol);
    }
    EXPECT_TRUE(IsCurrencySymbolCharacter(U'$'));
    EXPECT_TRUE(IsCurrencySymbolCharacter(U'\u20AC'));
    // The rupee sign, U+20B9, is missing from Windows-1252, so it cannot be a symbol.
    EXPECT_FALSE(IsCurrencySymbolCharacter(U'\u20B9'));
    EXPECT_TRUE(IsWindows1252Character(U'\u0178'));
    // U+0081 is one of the Windows-1252 bytes left undefined, while U+0178 is mapped.
    EXPECT_FALSE(IsWindows1252Character(U'\u0081'));
}

} // namespace
