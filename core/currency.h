#pragma once

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

// Any division by zero, overflow or out-of-range table index inside a calculation.
// The calculation commands catch it and report "Wrong entry, try again".
class ArithmeticError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Money and rates as a 64-bit count of ten-thousandths: exact addition and subtraction,
// floating values rounded to the nearest ten-thousandth when stored.
class Currency
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;

    // Rounds to the nearest ten-thousandth (a half away from zero);
    // throws ArithmeticError when the value is not finite or does not fit.
    // Inline: the schedule stores six of these per payment.
    static Currency fromDouble(double value)
    {
        const double scaled = value * Scale;
        // Below 2^52 the product is off from the exact one by at most half a unit in its last
        // place; when its fraction is further than that from a half, the rounding it gives is the
        // exact value's. Otherwise (near a half, large values, NaN, infinities) work exactly.
        if (std::fabs(scaled) < 0x1p52) {
            std::int64_t ticks = static_cast<std::int64_t>(scaled); // toward zero
            const double fraction = scaled - static_cast<double>(ticks); // exact
            if (std::fabs(std::fabs(fraction) - 0.5) > std::fabs(scaled) * 0x1p-52) {
                if (fraction > 0.5)
                    ++ticks;
                else if (fraction < -0.5)
                    --ticks;
                return fromTicks(ticks);
            }
        }
        return fromDoubleExactly(value);
    }
    static constexpr Currency fromTicks(std::int64_t ticks)
    {
        Currency c;
        c.m_ticks = ticks;
        return c;
    }
    static Currency fromWhole(std::int64_t units);

    constexpr std::int64_t ticks() const { return m_ticks; }
    double toDouble() const { return static_cast<double>(m_ticks) / Scale; }

    // Exact; throws ArithmeticError on overflow.
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator-() const;
    Currency& operator+=(Currency other) { return *this = *this + other; }
    Currency& operator-=(Currency other) { return *this = *this - other; }

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr bool operator==(Currency, Currency) = default;

private:
    [[noreturn]] static void throwOverflow();
    // fromDouble from the exact product of `value` and Scale.
    static Currency fromDoubleExactly(double value);

    std::int64_t m_ticks = 0;
};
