#pragma once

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
        // 2^63, the first value outside the 64-bit range; also refuses NaN and infinities.
        if (!(scaled > -9223372036854775808.0 && scaled < 9223372036854775808.0))
            throwOverflow();
        std::int64_t ticks = static_cast<std::int64_t>(scaled); // toward zero
        // Exact: below 2^52 the fraction is representable, above it `scaled` is already whole.
        const double fraction = scaled - static_cast<double>(ticks);
        if (fraction >= 0.5)
            ++ticks;
        else if (fraction <= -0.5)
            --ticks;
        return fromTicks(ticks);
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

    std::int64_t m_ticks = 0;
};
