#include "core/currency.h"

#include <cmath>
#include <limits>

namespace {

// 2^63 as a double: the first value outside the 64-bit range.
constexpr double TwoTo63 = 9223372036854775808.0;

} // namespace

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw ArithmeticError("value is not a number");
    const double scaled = std::round(value * Scale); // a half away from zero
    if (!(scaled > -TwoTo63 && scaled < TwoTo63))
        throw ArithmeticError("currency overflow");
    return fromTicks(static_cast<std::int64_t>(scaled));
}

Currency Currency::fromWhole(std::int64_t units)
{
    std::int64_t ticks = 0;
    if (__builtin_mul_overflow(units, Scale, &ticks))
        throw ArithmeticError("currency overflow");
    return fromTicks(ticks);
}

Currency Currency::operator+(Currency other) const
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(m_ticks, other.m_ticks, &sum))
        throw ArithmeticError("currency overflow");
    return fromTicks(sum);
}

Currency Currency::operator-(Currency other) const
{
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(m_ticks, other.m_ticks, &difference))
        throw ArithmeticError("currency overflow");
    return fromTicks(difference);
}

Currency Currency::operator-() const
{
    if (m_ticks == std::numeric_limits<std::int64_t>::min())
        throw ArithmeticError("currency overflow");
    return fromTicks(-m_ticks);
}
