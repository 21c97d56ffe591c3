#include "core/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace {

// A number as an exact decimal: sign, integer digits and fraction digits (either may be empty).
struct Decimal
{
    bool negative = false;
    std::string intDigits;
    std::string fracDigits;
};

std::string UnsignedText(std::uint64_t magnitude)
{
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    (void)ec;
    return std::string(buffer, end);
}

std::uint64_t Magnitude(std::int64_t value)
{
    return value < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

Decimal FromCurrency(Currency value)
{
    const std::int64_t ticks = value.ticks();
    std::string digits = UnsignedText(Magnitude(ticks));
    if (digits.size() < 5)
        digits.insert(0, 5 - digits.size(), '0');
    Decimal d;
    d.negative = ticks < 0;
    d.intDigits = digits.substr(0, digits.size() - 4);
    d.fracDigits = digits.substr(digits.size() - 4);
    return d;
}

Decimal FromInteger(int value)
{
    Decimal d;
    d.negative = value < 0;
    d.intDigits = UnsignedText(Magnitude(value));
    return d;
}

// The decimal value a person reads from a binary floating number: its first `significant`
// significant digits.
Decimal FromFloating(double value, int significant)
{
    if (!std::isfinite(value))
        throw ArithmeticError("value is not a number");
    // std::to_chars writes the digits printf's "%.*e" writes in the "C" locale, whatever locale
    // the process runs under: a desktop with a decimal comma must not change a single figure.
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, significant - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));

    Decimal d;
    std::string digits;
    std::size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] != 'e'; ++i)
        if (text[i] != '.')
            digits += text[i];
    int exponent = 0;
    const std::size_t exponentStart = i + 1 < text.size() && text[i + 1] == '+' ? i + 2 : i + 1;
    std::from_chars(text.data() + exponentStart, text.data() + text.size(), exponent);

    const int pointAfter = exponent + 1; // digits before the decimal point
    if (pointAfter <= 0) {
        d.fracDigits = std::string(static_cast<std::size_t>(-pointAfter), '0') + digits;
    } else if (static_cast<std::size_t>(pointAfter) >= digits.size()) {
        d.intDigits = digits + std::string(pointAfter - digits.size(), '0');
    } else {
        d.intDigits = digits.substr(0, pointAfter);
        d.fracDigits = digits.substr(pointAfter);
    }
    return d;
}

struct MaskShape
{
    int minIntDigits = 0;   // "0" placeholders of the integer part, counted from the first one
    bool thousands = false; // a comma between integer placeholders
    bool hasPoint = false;
    int decimals = 0;    // placeholders after the point
    int minDecimals = 0; // decimals always printed (up to the last "0" after the point)
};

MaskShape ParseMask(std::string_view mask)
{
    MaskShape shape;
    const std::size_t point = mask.find('.');
    const std::string_view integerPart = mask.substr(0, point);
    const std::size_t firstZero = integerPart.find('0');
    if (firstZero != std::string_view::npos)
        for (std::size_t i = firstZero; i < integerPart.size(); ++i)
            if (integerPart[i] == '0' || integerPart[i] == '#')
                ++shape.minIntDigits;
    shape.thousands = integerPart.find(',') != std::string_view::npos;
    if (point != std::string_view::npos) {
        shape.hasPoint = true;
        const std::string_view fraction = mask.substr(point + 1);
        for (std::size_t i = 0; i < fraction.size(); ++i) {
            if (fraction[i] == '#' || fraction[i] == '0')
                ++shape.decimals;
            if (fraction[i] == '0')
                shape.minDecimals = shape.decimals;
        }
    }
    return shape;
}

// Adds one unit in the last place of a string of decimal digits.
void Increment(std::string& digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

std::string GroupThousands(const std::string& digits)
{
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string Apply(Decimal d, std::string_view mask)
{
    const MaskShape shape = ParseMask(mask);
    const std::size_t decimals = static_cast<std::size_t>(shape.decimals);

    // Round to the mask's decimals, a half away from zero (on the magnitude).
    if (d.fracDigits.size() > decimals) {
        const bool up = d.fracDigits[decimals] >= '5';
        d.fracDigits.resize(decimals);
        if (up) {
            std::string all = d.intDigits + d.fracDigits;
            Increment(all);
            d.intDigits = all.substr(0, all.size() - decimals);
            d.fracDigits = all.substr(all.size() - decimals);
        }
    } else {
        d.fracDigits.append(decimals - d.fracDigits.size(), '0');
    }

    const std::size_t firstNonZero = d.intDigits.find_first_not_of('0');
    d.intDigits = firstNonZero == std::string::npos ? std::string() : d.intDigits.substr(firstNonZero);
    const bool zero = d.intDigits.empty() && d.fracDigits.find_first_not_of('0') == std::string::npos;

    while (d.fracDigits.size() > static_cast<std::size_t>(shape.minDecimals) && d.fracDigits.back() == '0')
        d.fracDigits.pop_back();
    if (d.intDigits.size() < static_cast<std::size_t>(shape.minIntDigits))
        d.intDigits.insert(0, shape.minIntDigits - d.intDigits.size(), '0');
    if (shape.thousands)
        d.intDigits = GroupThousands(d.intDigits);

    std::string text;
    if (d.negative && !zero)
        text += '-';
    text += d.intDigits;
    if (shape.hasPoint) {
        text += '.';
        text += d.fracDigits;
    }
    return text;
}

// What Apply makes of an exact decimal with at most four decimals and a mask of at most four
// decimal places, worked in whole numbers: `magnitude` counts ten-thousandths. The grids format
// thousands of amounts a table, and this spares them Apply's digit strings.
std::string ApplyWhole(bool negative, std::uint64_t magnitude, const MaskShape& shape)
{
    static constexpr std::uint64_t Powers[] = {1, 10, 100, 1000, 10000};
    const int decimals = shape.decimals;
    // Round to the mask's decimals, a half away from zero (on the magnitude).
    const std::uint64_t dropped = Powers[4 - decimals];
    std::uint64_t kept = magnitude / dropped;
    if (dropped > 1 && magnitude % dropped >= dropped / 2)
        ++kept;
    std::uint64_t whole = kept / Powers[decimals];
    std::uint64_t fraction = kept % Powers[decimals];
    const bool zero = whole == 0 && fraction == 0;

    // The text is written from its last character back: at most 20 digits, 6 separators, the
    // sign, the point and 4 decimals, or the mask's own count of leading zeros.
    const int longest = 32 + std::max(shape.minIntDigits, 0) * 2;
    char stack[64];
    std::string spill;
    char* buffer = stack;
    if (longest > static_cast<int>(sizeof stack)) {
        spill.resize(static_cast<std::size_t>(longest));
        buffer = spill.data();
    }
    char* const end = buffer + longest;
    char* at = end;

    if (shape.hasPoint) {
        int shown = decimals;
        while (shown > shape.minDecimals && fraction % 10 == 0) {
            fraction /= 10;
            --shown;
        }
        for (int i = 0; i < shown; ++i) {
            *--at = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        *--at = '.';
    }
    int written = 0;
    while (whole != 0 || written < shape.minIntDigits) {
        if (shape.thousands && written > 0 && written % 3 == 0)
            *--at = ',';
        *--at = static_cast<char>('0' + whole % 10);
        whole /= 10;
        ++written;
    }
    if (negative && !zero)
        *--at = '-';
    return std::string(at, end);
}

bool IsSkippedBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The leading-number scan; in `shown` mode the currency symbol (before the first digit) and
// thousands separators (before the point) are passed over as well.
double Scan(std::string_view text, bool shown, std::string_view symbol)
{
    const bool skipSymbol = shown && !symbol.empty() && !IsDigit(symbol.front()) && symbol.front() != '.' &&
                            !IsSkippedBlank(symbol.front());
    std::string number;
    bool point = false;
    bool digitSeen = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (IsSkippedBlank(c)) {
            ++i;
        } else if (IsDigit(c)) {
            number += c;
            digitSeen = true;
            ++i;
        } else if (c == '.' && !point) {
            number += c;
            point = true;
            ++i;
        } else if (skipSymbol && !digitSeen && !point && text.substr(i).starts_with(symbol)) {
            i += symbol.size();
        } else if (shown && c == ',' && !point) {
            ++i;
        } else {
            break;
        }
    }
    if (!digitSeen)
        return 0.0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too large when a whole part other than zero was read, else too small to tell from 0.
        const std::size_t wholeEnd = std::min(number.find('.'), number.size());
        const bool wholePart = number.find_first_not_of('0') < wholeEnd;
        return wholePart ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

} // namespace

std::string FormatMask(Currency value, std::string_view mask)
{
    const MaskShape shape = ParseMask(mask);
    if (shape.decimals <= 4)
        return ApplyWhole(value.ticks() < 0, Magnitude(value.ticks()), shape);
    return Apply(FromCurrency(value), mask);
}

std::string FormatMask(double value, std::string_view mask)
{
    return Apply(FromFloating(value, 15), mask);
}

std::string FormatMask(float value, std::string_view mask)
{
    return Apply(FromFloating(static_cast<double>(value), 7), mask);
}

std::string FormatMask(int value, std::string_view mask)
{
    const MaskShape shape = ParseMask(mask);
    if (shape.decimals <= 4)
        return ApplyWhole(value < 0, Magnitude(value) * 10000, shape);
    return Apply(FromInteger(value), mask);
}

namespace {
// Texts are UTF-8: a field's width counts characters, not bytes, so a symbol such as the euro
// sign takes one place and is never cut in half.
std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

// Byte length of the first `characters` characters of `text`.
std::size_t PrefixBytes(std::string_view text, std::size_t characters)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == characters)
                return i;
            ++seen;
        }
    }
    return text.size();
}
} // namespace

std::string RightAlign(std::string_view text, int width)
{
    const std::size_t n = width > 0 ? static_cast<std::size_t>(width) : 0;
    const std::size_t length = CharacterCount(text);
    if (length >= n)
        return std::string(text.substr(0, PrefixBytes(text, n)));
    return std::string(n - length, ' ') + std::string(text);
}

std::string RightAlignWhole(std::string_view text, int width)
{
    const std::size_t n = width > 0 ? static_cast<std::size_t>(width) : 0;
    const std::size_t length = CharacterCount(text);
    if (length >= n)
        return std::string(text);
    return std::string(n - length, ' ') + std::string(text);
}

double ReadLeadingNumber(std::string_view text)
{
    return Scan(text, false, {});
}

double ReadShownNumber(std::string_view text, std::string_view currencySymbol)
{
    return Scan(text, true, currencySymbol);
}

std::string NumberToText(double value)
{
    if (!std::isfinite(value))
        throw ArithmeticError("value is not a number");
    // printf's "%.15g" in the "C" locale, whatever locale the process runs under.
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::general, 15);
    return (value < 0 ? "-" : " ") + std::string(buffer, written.ptr);
}

int ToInteger(double value)
{
    if (!std::isfinite(value))
        throw ArithmeticError("value is not a number");
    const double rounded = std::nearbyint(value); // the default rounding: a half to the even neighbour
    if (rounded < -32768.0 || rounded > 32767.0)
        throw ArithmeticError("integer overflow");
    return static_cast<int>(rounded);
}
