#include "core/currency.h"

#include <limits>

void Currency::throwOverflow()
{
    throw ArithmeticError("currency overflow");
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
