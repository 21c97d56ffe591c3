#pragma once

// One Mortgage Tables calculation as one value: the request of named entries goes in, and what
// comes back holds everything the screen, the printed report, the CSV, the chart series and the
// command line show of it.

#include "core/schedule.h"
#include "core/table_texts.h"

#include <string>
#include <string_view>

struct TableCalculation
{
    TableRequest request;
    std::string currencySymbol;
    // Outcome, how far it got (stage) and the results: payment, payments per year, years to the
    // final payment, total paid, interest savings, days text, periodic rate, applied payments.
    ScheduleResult result;
    // The table, rows 1..result.lastRow (payments, or years in the Annual Totals view).
    ScheduleTable schedule;
    // The seven result boxes, for how far the calculation got.
    ResultBoxTexts boxes;
    // The grid, the totals row, the list of applied payments and the report's list block; filled
    // only for a completed calculation.
    TableTexts table;

    bool completed() const { return result.outcome == ScheduleOutcome::Completed; }
};

// The Calculate of the Mortgage Tables screen: the schedule, then the result-box texts and, when it
// completed, the grid and report texts. Never throws: an arithmetic or index failure anywhere
// (the texts included) comes back as ScheduleOutcome::ArithmeticFailure with the boxes of what was
// found before it; the 40-year limit as ScheduleOutcome::TermLimit with no box texts.
TableCalculation CalculateMortgageTable(const TableRequest& request, std::string_view currencySymbol);
