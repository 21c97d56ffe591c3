#pragma once

// The Mortgage Comparisons screen's running state between Calculates, and the comparison row
// calculation that fills it. The screen only places the texts this produces.

#include <array>
#include <string>

struct ComparisonState
{
    static constexpr int MaxRows = 12;
    static constexpr int Groups = 12;
    static constexpr int GroupLines = 41;  // line 0 heading, lines 1..40 applied payments

    int RowsCompared = 0;
    int GroupIndex = 0;
    int GroupColumn = 0;
    int MaxAppliedCount = 0;
    int MaxGroupIndex = 0;
    int LowerGridCols = 5;
    int LowerGridRows = 9;
    std::array<int, 3> BlockLines{};  // groups 0..4, 5..9, 10..11
    std::array<std::array<std::string, GroupLines>, Groups> AppliedYearText{};
    std::array<std::array<std::string, GroupLines>, Groups> AppliedAmountText{};

    // The load's reset: no rows, no groups, empty texts.
    void reset() { *this = ComparisonState{}; }
};

// The comparison row calculation itself (CalculateComparison's screen-independent part) is
// declared below this line by the comparison module.
