// Any text through the number readers: never NaN, never negative, and what is read goes through
// Currency and the display masks without fault (a value too large for Currency is refused).

#include "core/currency.h"
#include "core/format.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the currency symbol; the rest is the field's text.
    static constexpr std::string_view Symbols[] = {"$", "", "\xE2\x82\xAC", "1", ".", " ", "kr", "\xC2\xA3"};
    const std::string_view symbol = Symbols[data[0] % std::size(Symbols)];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const double values[] = {ReadLeadingNumber(text), ReadShownNumber(text, symbol)};
    for (const double value : values) {
        if (std::isnan(value) || value < 0)
            std::abort();
        try {
            const Currency amount = Currency::fromDouble(value);
            const std::string shown = FormatMask(amount, "####,,###.00");
            // What a field shows reads back as the amount rounded to cents, for amounts a double
            // holds to far better than a ten-thousandth.
            const Currency back = Currency::fromDouble(ReadShownNumber("$" + shown, "$"));
            if (value < 1e11 && back.ticks() != (amount.ticks() + 50) / 100 * 100)
                std::abort();
        } catch (const ArithmeticError&) {
            if (std::isfinite(value) && value < 9e14)
                std::abort(); // an amount that fits was refused
        }
        for (const char* mask : {"###", "00", "###.##", "0.########", "###,###.00"}) {
            try {
                (void)FormatMask(value, mask);
            } catch (const ArithmeticError&) {
                if (std::isfinite(value))
                    std::abort();
            }
        }
    }
    return 0;
}
