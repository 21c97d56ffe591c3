#include "core/settings_codec.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SettingsCodec, WritesTheOneLineWithQuotedTextsAndCrLf)
{
    struct Case
    {
        PersonalSettings settings;
        std::string line;
    };
    const Case cases[] = {
        {{1, "Ann Lee", "$", 2}, "1,\"Ann Lee\",\"$\",2\r\n"},
        {{0, "", "", 0}, "0,\"\",\"\",0\r\n"},
        {{0, "Lee, Ann, Jr.", "£", 4}, "0,\"Lee, Ann, Jr.\",\"£\",4\r\n"},
        {{-1, "x", "$", -3}, "-1,\"x\",\"$\",-3\r\n"},
        // The format cannot hold a double quote inside a quoted field: it is left out.
        {{0, "Ann \"Nan\" Lee", "\"", 1}, "0,\"Ann Nan Lee\",\"\",1\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodePersonalSettings(c.settings), c.line);
}

TEST(SettingsCodec, ReadsBackWhatItWrites)
{
    const PersonalSettings written[] = {
        {1, "Ann Lee", "$", 2},
        {0, "", "", 0},
        {0, "Lee, Ann, Jr.", "€", 4},
        {7, "  leading and trailing blanks kept inside quotes  ", "£", 9},
        {-32768, std::string(82, 'n'), "$", 32767},
    };
    for (const PersonalSettings& w : written) {
        PersonalSettings read;
        EXPECT_EQ(DecodePersonalSettings(EncodePersonalSettings(w), read), SettingsField::DefaultCompoundIndex);
        EXPECT_EQ(read.PrinterFontChoice, w.PrinterFontChoice);
        EXPECT_EQ(read.UserName, w.UserName);
        EXPECT_EQ(read.CurrencySymbol, w.CurrencySymbol);
        EXPECT_EQ(read.DefaultCompoundIndex, w.DefaultCompoundIndex);
    }
}

// Every case starts from the same earlier values; fields not read keep them.
TEST(SettingsCodec, ReadsLenientlyAndKeepsWhatItCouldNotRead)
{
    const PersonalSettings before{5, "before", "B", 6};
    struct Case
    {
        const char* text;
        SettingsField last;
        PersonalSettings after;
    };
    const Case cases[] = {
        {"1,\"Ann Lee\",\"$\",2\r\n", SettingsField::DefaultCompoundIndex, {1, "Ann Lee", "$", 2}},
        {"1,\"Ann Lee\",\"$\",2", SettingsField::DefaultCompoundIndex, {1, "Ann Lee", "$", 2}},
        {"  1,   \"Ann\", \t\"$\",   3\r\n", SettingsField::DefaultCompoundIndex, {1, "Ann", "$", 3}},
        {"0,\"\",\"\",0\r\n", SettingsField::DefaultCompoundIndex, {0, "", "", 0}},
        // A file with two fields.
        {"1,\"Ann\"\r\n", SettingsField::UserName, {1, "Ann", "B", 6}},
        {"1,\"Ann\"", SettingsField::UserName, {1, "Ann", "B", 6}},
        {"1\r\n", SettingsField::PrinterFontChoice, {1, "before", "B", 6}},
        // Nothing after the fourth field matters.
        {"1,\"Ann\",\"$\",2,\"more\",junk\r\nsecond line\r\n", SettingsField::DefaultCompoundIndex, {1, "Ann", "$", 2}},
        {"1,\"Ann\",\"$\",2 trailing\r\n", SettingsField::CurrencySymbol, {1, "Ann", "$", 6}},
        // Text after a closing quote up to the comma is not part of the value.
        {"1,\"Ann\"xyz,\"$\",2\r\n", SettingsField::DefaultCompoundIndex, {1, "Ann", "$", 2}},
        // Texts written without quotes (edited by hand) run to the comma.
        {"1,Ann Lee  ,$,2\r\n", SettingsField::DefaultCompoundIndex, {1, "Ann Lee", "$", 2}},
        // Out-of-range values are kept as read; the screens decide what they mean.
        {"9,\"\",\"$\",-4\r\n", SettingsField::DefaultCompoundIndex, {9, "", "$", -4}},
        {"1.5,\"\",\"$\",2.5\r\n", SettingsField::DefaultCompoundIndex, {2, "", "$", 2}},
        // Damage stops the reading at the damaged field.
        {"", SettingsField::None, before},
        {"\r\n", SettingsField::None, before},
        {"garbage", SettingsField::None, before},
        {"\x01\xff\xfe\x7f,,,", SettingsField::None, before},
        {"70000,\"Ann\",\"$\",1\r\n", SettingsField::None, before},
        {",\"Ann\",\"$\",1\r\n", SettingsField::None, before},
        // (The symbol read here, "1", would read back as part of an amount: it gives "$".)
        {"1,\"Ann,\"$\",1\r\n", SettingsField::CurrencySymbol, {1, "Ann,", "$", 6}},
        {"1,\"Ann\",\"$\",x\r\n", SettingsField::CurrencySymbol, {1, "Ann", "$", 6}},
        {"1,\"Ann\",\"$\",\r\n", SettingsField::CurrencySymbol, {1, "Ann", "$", 6}},
        {"1,\"unterminated name\r\n", SettingsField::PrinterFontChoice, {1, "before", "B", 6}},
        // A line break ends the line: no field is taken from the next one.
        {"1,\"Ann\"\r\n\"$\",2\r\n", SettingsField::UserName, {1, "Ann", "B", 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PersonalSettings read = before;
        EXPECT_EQ(DecodePersonalSettings(c.text, read), c.last);
        EXPECT_EQ(read.PrinterFontChoice, c.after.PrinterFontChoice);
        EXPECT_EQ(read.UserName, c.after.UserName);
        EXPECT_EQ(read.CurrencySymbol, c.after.CurrencySymbol);
        EXPECT_EQ(read.DefaultCompoundIndex, c.after.DefaultCompoundIndex);
    }
}

TEST(SettingsCodec, NeverReadsPastTheEndOfDamagedInput)
{
    // Every prefix of a full line, and of a line with broken quotes, reads without fault
    // (the sanitizer build checks the bounds).
    const std::string lines[] = {"12,\"Lee, Ann\",\"$\",3\r\n", "1,\"a\"\"b\",\"\"\",\"\r\n"};
    for (const std::string& line : lines) {
        for (std::size_t n = 0; n <= line.size(); ++n) {
            PersonalSettings read;
            const std::string prefix = line.substr(0, n);
            const SettingsField last = DecodePersonalSettings(prefix, read);
            EXPECT_LE(static_cast<int>(last), 4);
        }
    }
}

TEST(SettingsCodec, MovesBetweenTheSharedStoreAndTheSettings)
{
    SharedState state;
    StorePersonalSettings(state, {1, "Ann", "€", 3});
    EXPECT_EQ(state.PrinterFontChoice, 1);
    EXPECT_EQ(state.UserName, "Ann");
    EXPECT_EQ(state.CurrencySymbol, "€");
    EXPECT_EQ(state.defaultCompounding.storedNumber(), 3);
    EXPECT_EQ(EncodePersonalSettings(PersonalSettingsOf(state)), "1,\"Ann\",\"€\",3\r\n");
}

// A file's compounding number that names no compounding chooses none (the screens preselect
// Monthly) and is written back as it was read.
TEST(SettingsCodec, ANumberNamingNoCompoundingIsKeptThroughTheSharedStore)
{
    for (const int number : {-4, 5, 9}) {
        SharedState state;
        StorePersonalSettings(state, {0, "", "$", number});
        EXPECT_EQ(state.defaultCompounding.value(), std::nullopt) << number;
        EXPECT_EQ(DefaultCompounding(state), Compounding::Monthly) << number;
        EXPECT_EQ(EncodePersonalSettings(PersonalSettingsOf(state)), "0,\"\",\"$\"," + std::to_string(number) + "\r\n");
    }
    SharedState state;
    StorePersonalSettings(state, {0, "", "$", 4});
    EXPECT_EQ(state.defaultCompounding.value(), Compounding::Annual);
}

// The one rule for a currency symbol, shared by the Personalize screen and norvane-cli's --symbol.
// Found from outside: the command line took "1" (so "No. of payments each year" read 2), overlong
// and surrogate UTF-8 (which then ended the program in the JSON writer) and control characters.
TEST(SettingsCodec, CurrencySymbolTextIsOneCharacterThatCannotReadAsPartOfAnAmount)
{
    using namespace std::string_literals;
    const std::string taken[] = {"", "$", "\xC2\xA3", "\xE2\x82\xAC", "\xC2\xA5", "#", "*", "\xC3\xAB"};
    for (const std::string& text : taken)
        EXPECT_TRUE(IsCurrencySymbolText(text)) << text;
    const std::string refused[] = {
        "1",
        "2",
        "0",
        ".",
        ",",
        "-",
        "+",
        " ",
        "\t",
        "\xC2\xA0", // parts of an amount
        "\0"s,
        "\x01",
        "\x1B",
        "\r",
        "\n",
        "\x7F", // control characters
        "\xC0\xAF",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "\xF8\x88\x80\x80",
        "\xC3",
        "\x80",
        "\xFF", // not UTF-8
        "$$",
        "USD",
        "$ ",
        "\xE2\x82\xAC\xE2\x82\xAC", // more than one character
        "\xE2\x82\xB9",
        "\xF0\x9F\x98\x80", // not in Windows-1252
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_FALSE(IsCurrencySymbolText(text));
    }
    for (const char32_t c : {U'\0', U'\x01', U'\x1F', U'\x7F'}) {
        EXPECT_FALSE(IsCurrencySymbolCharacter(c)) << static_cast<int>(c);
        EXPECT_FALSE(IsUserNameCharacter(c)) << static_cast<int>(c);
    }
    EXPECT_TRUE(IsUserNameCharacter(U' '));
    EXPECT_TRUE(IsUserNameCharacter(U'\u00EB'));
}

// Found from outside: the file gave a NUL or a control character as the symbol and kept a NUL
// inside the name. Read, such a symbol is refused ("$") and such characters leave the name.
TEST(SettingsCodec, ControlCharactersFromTheFileAreRefused)
{
    using namespace std::string_literals;
    struct Case
    {
        std::string text;
        std::string name;
        std::string symbol;
    };
    const Case cases[] = {
        {"0,\"Ann\0Lee\",\"\0\",1\r\n"s, "AnnLee", "$"},
        {"0,\"Ann\x01\x1B[2J\",\"\x01\",1\r\n", "Ann[2J", "$"},
        {"0,\"\x7F\",\"\x7F\",1\r\n", "", "$"},
        {"0,\"Ann\tLee\",\"\x0B\",1\r\n", "AnnLee", "$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        PersonalSettings read;
        EXPECT_EQ(DecodePersonalSettingsFileBytes(c.text, read), SettingsField::DefaultCompoundIndex);
        EXPECT_EQ(read.UserName, c.name);
        EXPECT_EQ(read.CurrencySymbol, c.symbol);
        EXPECT_EQ(read.DefaultCompoundIndex, 1);
        // What is written reads back the same, without them.
        PersonalSettings again;
        EXPECT_EQ(DecodePersonalSettings(EncodePersonalSettings(read), again), SettingsField::DefaultCompoundIndex);
        EXPECT_EQ(again.UserName, c.name);
        EXPECT_EQ(again.CurrencySymbol, c.symbol);
    }
}

} // namespace
