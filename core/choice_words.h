#pragma once

// The stable words that name the choices outside the program's lists: on the command line
// (--compounding, --frequency, --days, --view) and in saved scenario files. Each table is in the
// order of the core table it names (CompoundPeriod(), PaymentFrequency(), RateFactor()), so a
// word's position is the row, and the list index, it stands for.

#include <array>
#include <optional>
#include <string_view>

inline constexpr std::array<std::string_view, 5> CompoundingWords = {"monthly", "bimonthly", "quarterly", "semiannual",
                                                                     "annual"};
inline constexpr std::array<std::string_view, 6> FrequencyWords = {"monthly", "semimonthly",  "biweekly",
                                                                   "weekly",  "biweekly-acc", "weekly-acc"};
inline constexpr std::array<std::string_view, 7> DaysWords = {"365.25", "365", "364", "363", "362", "361", "360"};
// The Mortgage Tables views: Annual Totals, All.
inline constexpr std::array<std::string_view, 2> ViewWords = {"annual", "all"};

// The position of `word` in `words`; nothing when it is not one of them.
template <std::size_t N>
std::optional<int> WordIndex(const std::array<std::string_view, N>& words, std::string_view word)
{
    for (std::size_t i = 0; i < N; ++i)
        if (words[i] == word)
            return static_cast<int>(i);
    return std::nullopt;
}
