#include "core/currency.h"

#include <cmath>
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
