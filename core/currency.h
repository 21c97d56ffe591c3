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
        Currency c;
        if (tryFromDoubleQuickly(value, c)) [[likely]]
            return c;
        return fromDoubleExactly(value);
    }
    // fromDouble's quick path alone: false (and `out` untouched) when the value needs the exact
    // path. Inline and free of calls, for loops that keep their running values in registers.
    static bool tryFromDoubleQuickly(double value, Currency& out)
    {
        const double scaled = value * Scale;
        const double magnitude = std::fabs(scaled);
        // Below 2^40 the product is off from the exact one by at most half a unit in its last
        // place, 2^-13. Adding and taking away 1.5 * 2^52 rounds it to the nearest whole number,
        // and `scaled - nearest` is exact. When that fraction is further than 2^-12 from a half,
        // the nearest whole number is the exact value's rounding (no tie to break). Otherwise
        // (near a half, large values, NaN, infinities) the exact path decides.
        const double nearest = (scaled + 0x1.8p52) - 0x1.8p52;
        const double fraction = scaled - nearest; // exact, within [-0.5, 0.5]
        if (!(magnitude < 0x1p40 && std::fabs(fraction) < 0.5 - 0x1p-12))
            return false;
        out.m_ticks = static_cast<std::int64_t>(nearest);
        return true;
    }
    static constexpr Currency fromTicks(std::int64_t ticks)
    {
        Currency c;
        c.m_ticks = ticks;
        return c;
    }
    static Currency fromWhole(std::int64_t units)
    {
        std::int64_t ticks = 0;
        if (__builtin_mul_overflow(units, Scale, &ticks))
            throwOverflow();
        return fromTicks(ticks);
    }

    constexpr std::int64_t ticks() const { return m_ticks; }
    // The double nearest to the exact amount. Below 2^53 ten-thousandths the count converts
    // exactly and one division rounds once; beyond, converting the count first would round twice.
    double toDouble() const
    {
        if (m_ticks > -ExactTicks && m_ticks < ExactTicks) [[likely]]
            return static_cast<double>(m_ticks) / Scale;
        return toDoubleExactly();
    }

    // Exact; throws ArithmeticError on overflow.
    Currency operator+(Currency other) const
    {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(m_ticks, other.m_ticks, &sum))
            throwOverflow();
        return fromTicks(sum);
    }
    Currency operator-(Currency other) const
    {
        std::int64_t difference = 0;
        if (__builtin_sub_overflow(m_ticks, other.m_ticks, &difference))
            throwOverflow();
        return fromTicks(difference);
    }
    Currency operator-() const;
    Currency& operator+=(Currency other) { return *this = *this + other; }
    Currency& operator-=(Currency other) { return *this = *this - other; }

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr bool operator==(Currency, Currency) = default;

private:
    [[noreturn]] static void throwOverflow();
    // fromDouble from the exact product of `value` and Scale.
    static Currency fromDoubleExactly(double value);
    // toDouble beyond 2^53 ten-thousandths, read from the amount's decimal text.
    double toDoubleExactly() const;

    static constexpr std::int64_t ExactTicks = std::int64_t(1) << 53;

    std::int64_t m_ticks = 0;
};
