#include "core/currency.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

// A double has 53 significant bits and Scale = 625 * 2^4 needs 10 more: their product is exact
// in a long double of at least 64 significant bits.
static_assert(std::numeric_limits<long double>::digits >= 64);

void Currency::throwOverflow()
{
    throw ArithmeticError("currency overflow");
}

Currency Currency::fromDoubleExactly(double value)
{
    if (!std::isfinite(value))
        throwOverflow();
    const long double scaled = static_cast<long double>(value) * Scale;
    const long double rounded = std::round(scaled); // a half away from zero
    if (!(rounded >= -0x1p63L && rounded < 0x1p63L))
        throwOverflow();
    return fromTicks(static_cast<std::int64_t>(rounded));
}

Currency Currency::operator-() const
{
    if (m_ticks == std::numeric_limits<std::int64_t>::min())
        throw ArithmeticError("currency overflow");
    return fromTicks(-m_ticks);
}

double Currency::toDoubleExactly() const
{
    // "-922337203685477.5808" at most: the count's digits with the point before the last four.
    const std::uint64_t magnitude =
        m_ticks < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(m_ticks) : static_cast<std::uint64_t>(m_ticks);
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, magnitude);
    const std::size_t count = static_cast<std::size_t>(written.ptr - digits);
    char text[32];
    std::size_t n = 0;
    if (m_ticks < 0)
        text[n++] = '-';
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 4 == count)
            text[n++] = '.';
        text[n++] = digits[i];
    }
    double value = 0.0;
    std::from_chars(text, text + n, value); // correctly rounded, in every locale
    return value;
}
